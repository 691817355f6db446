#pragma once

namespace engine {

// The frame clock, advanced by Scene::Step. Scaled values stop while timeScale is 0 (a paused
// game, an advert on screen); unscaled ones keep going. Inside FixedUpdate, deltaTime reads
// the fixed step, as the gameplay code expects.
class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
    static double realtimeAsDouble() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static int frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }
    // Frames longer than this are clamped for the scaled clock so physics never has to catch up
    // with more than a third of a second at once.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kFixedStep = 0.02f;

    // Back to a fresh start (tests, a new run of the headless runner).
    static void Reset();

private:
    friend class Scene;
    static void BeginFrame(float unscaledDt);
    static inline double time_ = 0.0;
    static inline double unscaledTime_ = 0.0;
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float fixedDeltaTime_ = kFixedStep;
    static inline float timeScale_ = 1.0f;
    static inline int frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
