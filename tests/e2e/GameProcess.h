#pragma once
// Runs the built game as a separate process and collects what it prints on standard output.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace hideseek::e2e {

inline const std::string kGame = std::string(HIDESEEK_TEST_HELPER_DIR) + "/hideseek";

struct ProcessRun {
    int status = -1;  // exit status, -1 when the process did not exit normally
    std::vector<std::string> lines;
};

// `command` is a shell command line.
inline ProcessRun RunProcess(const std::string& command) {
    ProcessRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace hideseek::e2e
