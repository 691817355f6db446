// Cost of the game while a match runs: one frame of game logic on the real scene, and whole
// headless matches in simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include "BulletBaseline.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include <spdlog/spdlog.h>

#include "content/ContentLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/GameplaySceneBuilder.h"
#include "runner/HeadlessRunner.h"
#include "shared/PrefKeys.h"

using namespace hideseek;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const content::ContentLibrary& Content() {
    static const content::ContentLibrary library = content::ContentLibrary::Load();
    return library;
}

// A seeker match on level 1 just after the start: five computer hiders running, the computer
// seeker idle, the clock and the catches live.
struct RunningMatch {
    std::unique_ptr<engine::Scene> scene;
    GameplayScene made;

    bool Start() {
        made = {};
        scene.reset();
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::CurrentLevel.Set(1);
        engine::Time::Reset();
        engine::Random::InitState(7);
        scene = std::make_unique<engine::Scene>("gameplay");
        engine::Scene::SetCurrent(scene.get());
        made = GameplaySceneBuilder::Build(*scene, Content());
        for (int i = 0; i < 36; ++i) scene->Step(kFrame);
        if (!made.ui->BtnSeek || !made.ui->BtnSeek->Invoke()) return false;
        for (int i = 0; i < 600 && !made.manager->isGameStarted; ++i) scene->Step(kFrame);
        return made.manager->isGameStarted;
    }
    bool Running() const { return made.manager->isGameStarted && !made.manager->GameOverCheck; }
};

// Frames of a seeker match; `drawn` adds what the window runs before it draws each one
// (Scene::RunWillRender: the vision cones' fans, the characters' shown pieces), without the GL work.
void MatchFrames(benchmark::State& state, bool drawn) {
    RunningMatch match;
    if (!match.Start()) {
        state.SkipWithError("the match did not start");
        return;
    }
    int restarts = 0;
    for (auto _ : state) {
        if (!match.Running()) {
            // A match lasts a few hundred frames; the next one starts outside the timing.
            state.PauseTiming();
            ++restarts;
            const bool started = match.Start();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError("the match did not restart");
                break;
            }
        }
        match.scene->Step(kFrame);
        if (drawn) match.scene->RunWillRender();
    }
    state.counters["restarts"] = restarts;
    match.scene.reset();
    engine::Scene::SetCurrent(nullptr);
}

// The game's frame as a run without a window plays it.
void BM_MatchFrame(benchmark::State& state) { MatchFrames(state, false); }
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);
// The same frame as the window plays it, up to the drawing.
void BM_DrawnMatchFrame(benchmark::State& state) { MatchFrames(state, true); }
BENCHMARK(BM_DrawnMatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMatchFrame)->Name("BM_DrawnMatchFrame/frames:2000")->Iterations(2000)->Unit(benchmark::kMicrosecond);
// The same frames, a fixed count of them: the run to compare under callgrind, whose instruction
// counts do not depend on how loaded the machine is.
BENCHMARK(BM_MatchFrame)->Name("BM_MatchFrame/frames:2000")->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The baseline for the ratios: one raw Bullet ray in the first arena, 3 m long and across it.
void BM_BulletRay(benchmark::State& state) { bench_baseline::BM_BulletRay(state, Content().levels().front()); }
BENCHMARK(BM_BulletRay)->Arg(3)->Arg(0)->ArgName("metres")->Unit(benchmark::kNanosecond);

// Three matches from a fresh save with the autopilot, menus included.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_HeadlessPlay(benchmark::State& state) {
    double simulated = 0.0;
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        runner::RunnerOptions options;
        options.matches = 3;
        options.seed = 1;
        options.role = state.range(0) == 0 ? runner::PlayRole::hider : runner::PlayRole::seeker;
        const runner::RunResult result = runner::HeadlessRunner::Run(options, Content());
        if (result.status != runner::kRunOk) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        simulated += engine::Time::timeAsDouble();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // On a shared machine the wall clock counts the time other processes held the core.
    state.counters["sim_s_per_cpu_s"] = simulated / std::max(CpuSeconds() - cpuStart, 1e-9);
}
BENCHMARK(BM_HeadlessPlay)->Arg(0)->Arg(1)->ArgName("seeker")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The game logs every catch and level load; at info level the log would be what is measured.
int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::warn);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
