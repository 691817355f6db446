// Cost of one engine frame with many live components, timed sequences and tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// A component that does a little work in every callback the frame makes.
struct Spinner : Component {
    float angle = 0;
    void FixedUpdate() override { angle += 0.1f; }
    void Update() override { transform().SetLocalRotation(Quat::Euler(0, angle, 0)); }
    void LateUpdate() override { angle = Mathf::Repeat(angle, 360.0f); }
};

Coroutine Blink(GameObject* go) {
    for (;;) {
        co_await WaitForSeconds{0.25f};
        go->SetLayer((go->layer() + 1) % 4);
    }
}

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Time::Reset();
    Scene scene("bench");
    scene.System<TweenManager>();
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateGameObject("o");
        auto* s = go->AddComponent<Spinner>();
        s->StartCoroutine(Blink(go));
        Tween::Move(go->transform(), {static_cast<float>(i % 17), 0, 5}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    scene.Step(1 / 60.f);
    for (auto _ : state) scene.Step(1 / 60.f);
    state.counters["components"] = n;
    state.counters["sequences"] = static_cast<double>(scene.coroutines().RunningCount());
}
BENCHMARK(BM_Frame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
