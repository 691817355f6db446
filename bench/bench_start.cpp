// Cold start and memory: the game process from exec to its first frame next to `--help` (the
// cost of loading the program and its libraries alone), and the resident memory of one long
// headless run, sampled after its first matches and at its end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/prefs/Prefs.h"
#include "runner/HeadlessRunner.h"

extern char** environ;

namespace {

std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "hideseek";
}

// Starts the game with `args` and waits for it; false when it could not start or failed.
bool RunGame(const std::vector<std::string>& args) {
    const std::string exe = GameBinary().string();
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HelpStart(benchmark::State& state) {
    for (auto _ : state)
        if (!RunGame({"--help"})) state.SkipWithError("hideseek --help failed");
}
BENCHMARK(BM_HelpStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Content loaded and checked, the save opened and the whole gameplay scene built: what stands
// before the first frame (the run stops there with --matches 0). Every start but a save folder's
// first finds the arenas' navmeshes kept in it; one untimed start keeps them.
void BM_HeadlessStart(benchmark::State& state) {
    const std::string dir = "/tmp/hideseek-bench-start-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::vector<std::string> args{"--headless", "--matches", "0", "--quiet", "--save-dir", dir};
    if (!RunGame(args)) state.SkipWithError("hideseek --headless --matches 0 failed");
    for (auto _ : state)
        if (!RunGame(args)) state.SkipWithError("hideseek --headless --matches 0 failed");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStart)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first start in a new save folder: the content check builds every arena's navmesh.
void BM_HeadlessFirstStart(benchmark::State& state) {
    const std::string base = "/tmp/hideseek-bench-first-" + std::to_string(getpid());
    int run = 0;
    for (auto _ : state) {
        const std::string dir = base + "-" + std::to_string(run++);
        if (!RunGame({"--headless", "--matches", "0", "--quiet", "--save-dir", dir}))
            state.SkipWithError("hideseek --headless --matches 0 failed");
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HeadlessFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime();

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One headless run of state.range(0) matches as seeker (menus, results and level changes
// included): resident memory after its 20th match and after its last, and the growth between.
void BM_MemoryOverMatches(benchmark::State& state) {
    static const hideseek::content::ContentLibrary content = hideseek::content::ContentLibrary::Load();
    long early = 0, late = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        hideseek::runner::RunnerOptions options;
        options.matches = static_cast<int>(state.range(0));
        options.seed = 1;
        options.role = hideseek::runner::PlayRole::seeker;
        int played = 0;
        const auto result = hideseek::runner::HeadlessRunner::Run(options, content, [&](const auto&) {
            if (++played == 20) early = ResidentKb();
        });
        late = ResidentKb();
        if (result.status != hideseek::runner::kRunOk) state.SkipWithError(result.error.c_str());
    }
    state.counters["rss_kb_match20"] = static_cast<double>(early);
    state.counters["rss_kb_end"] = static_cast<double>(late);
    state.counters["growth_kb"] = static_cast<double>(late - early);
}
BENCHMARK(BM_MemoryOverMatches)->Arg(1000)->ArgName("matches")->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
