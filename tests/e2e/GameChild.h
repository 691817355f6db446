#pragma once
// The built game as a child process the test keeps a hand on: its standard output read line by
// line as it comes, its standard error kept in a file, an optional file size limit (as a full disk
// stops files from growing), and SIGKILL at a moment of the test's choosing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace hideseek::e2e {

class GameChild {
public:
    struct Options {
        std::vector<std::string> arguments;  // after the program name
        std::filesystem::path stderrFile;    // standard error goes here
        std::optional<rlim_t> fileSizeLimit;  // bytes; writes past it fail with EFBIG
    };

    explicit GameChild(const Options& options) : stderrFile_(options.stderrFile) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::vector<std::string> args{kGame};
        args.insert(args.end(), options.arguments.begin(), options.arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            const int err = ::open(options.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0) ::dup2(err, STDERR_FILENO);
            if (options.fileSizeLimit) {
                ::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = *options.fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execv(kGame.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        readFd_ = fds[0];
    }
    ~GameChild() {
        Kill();
        if (readFd_ >= 0) ::close(readFd_);
    }
    GameChild(const GameChild&) = delete;
    GameChild& operator=(const GameChild&) = delete;

    bool started() const { return pid_ > 0; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return true;
        if (r == pid_) Reaped(status);
        return false;
    }

    // Reads standard output until `until` (complete lines into lines()); stops early when
    // `enough` lines have come or the output closed. False when it closed.
    bool ReadFor(std::chrono::milliseconds until, size_t enough = static_cast<size_t>(-1)) {
        const auto deadline = std::chrono::steady_clock::now() + until;
        while (lines_.size() < enough) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return true;
            pollfd p{readFd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) continue;
            if (!ReadSome()) return false;
        }
        return true;
    }
    // Everything still in the pipe (after a kill or an exit), then waits for the exit.
    void Drain() {
        while (ReadSome()) {
        }
        Wait();
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        Wait();
    }
    // Waits for the end; returns the exit status, or -1 when it died of a signal.
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            Reaped(status);
        }
        return exitStatus_;
    }
    bool killed() const { return killed_; }

    const std::vector<std::string>& lines() const { return lines_; }
    std::string Stderr() const {
        std::ifstream in(stderrFile_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    bool ReadSome() {
        char buf[4096];
        const ssize_t n = ::read(readFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) return true;
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                partial_ += buf[i];
                continue;
            }
            lines_.push_back(std::move(partial_));
            partial_.clear();
        }
        return true;
    }
    void Reaped(int status) {
        pid_ = -1;
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path stderrFile_;
    pid_t pid_ = -1;
    int readFd_ = -1;
    int exitStatus_ = -1;
    bool killed_ = false;
    std::vector<std::string> lines_;
    std::string partial_;
};

}  // namespace hideseek::e2e
