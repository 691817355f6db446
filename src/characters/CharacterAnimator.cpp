/*
 * Builds the state machine for character models in code: parameters first, then states, then the
 * transitions that tie both together by name. Idle and Run follow movement, while Catch and the
 * hit states can be entered from any state by a trigger and fall back to Idle when their clip is
 * over. Controller builds it once and hands the same read-only object to every caller, so
 * per-character values cannot live in it.
 */
#include "characters/CharacterAnimator.h"

#include <spdlog/spdlog.h>

namespace hideseek {

engine::AnimatorController CharacterAnimator::Build() {
    using C = engine::AnimatorController;
    C c;
    auto param = [&](const char* name, C::ParameterType type) { c.parameters.push_back({name, type, 0.0f}); };
    param("Speed", C::ParameterType::Float);
    param("Look", C::ParameterType::Int);
    // Of these only AIRun appears in a transition below; setting the others changes no state here.
    for (const char* b : {"Acquire", "Throw", "SpeedBooster", "FloatGhost", "Swimming", "loose", "Celebration",
                          "Rifle", "RifleFire", "AIRun"})
        param(b, C::ParameterType::Bool);
    for (const char* t : {"Catch", "Hit", "Freeze", "Trap", "Stun"}) param(t, C::ParameterType::Trigger);
    // Each throwable hits with its own trigger; they share the four hit states.
    struct ThrowHit {
        const char* trigger;
        const char* state;
    };
    // BombHit, for example, plays the Hit state. The state names must be among those added below.
    static constexpr ThrowHit kThrowHits[] = {{"HitBack", "Hit"},   {"BombHit", "Hit"},   {"SlimeHit", "Stun"},
                                              {"MouseTrap", "Trap"}, {"BearTrap", "Trap"}, {"Frozen", "Freeze"}};
    for (const ThrowHit& h : kThrowHits) param(h.trigger, C::ParameterType::Trigger);

    auto loopState = [&](const char* name, float length) {
        C::State s;
        s.name = name;
        s.clip.length = length;
        s.clip.loop = true;
        c.states.push_back(std::move(s));
    };
    loopState("Idle", 1.0f);
    loopState("Run", 0.8f);
    C::State catchState;
    catchState.name = "Catch";
    catchState.clip.length = kCatchLength;
    // Given in time order within the 1.2 s clip. The function names must match the strings
    // AnimationEventReceiver compares, or the event is ignored.
    catchState.clip.events = {
        {kCatchDisableMovement, "DisableMovement", "", 0, 0.0f},
        {kCatchAnimationEvent, "AnimationEvent", "", 0, 0.0f},
        {kCatchEnableMovement, "EnableMovement", "", 0, 0.0f},
    };
    c.states.push_back(std::move(catchState));
    for (const char* hit : {"Hit", "Freeze", "Trap", "Stun"}) {
        C::State s;
        s.name = hit;
        s.clip.length = 1.0f;
        c.states.push_back(std::move(s));
    }
    c.defaultState = "Idle";

    c.transitions.push_back({std::string(C::kAnyState), "Catch", {{"Catch", C::ConditionMode::If, 0.0f}}, false,
                             1.0f, false});
    for (const char* hit : {"Hit", "Freeze", "Trap", "Stun"}) {
        c.transitions.push_back(
            {std::string(C::kAnyState), hit, {{hit, C::ConditionMode::If, 0.0f}}, false, 1.0f, false});
        // No condition: the state is left once its clip has played through.
        c.transitions.push_back({hit, "Idle", {}, true, 1.0f, false});
    }
    for (const ThrowHit& h : kThrowHits)
        c.transitions.push_back(
            {std::string(C::kAnyState), h.state, {{h.trigger, C::ConditionMode::If, 0.0f}}, false, 1.0f, false});
    c.transitions.push_back({"Catch", "Idle", {}, true, 1.0f, false});
    // The player runs by its stick ("Speed"), a computer character while it heads somewhere ("AIRun").
    c.transitions.push_back({"Idle", "Run", {{"Speed", C::ConditionMode::Greater, 0.1f}}, false, 1.0f, false});
    // A second transition rather than a second condition: either one starts the run, while the way
    // back needs both to be at rest.
    c.transitions.push_back({"Idle", "Run", {{"AIRun", C::ConditionMode::If, 0.0f}}, false, 1.0f, false});
    c.transitions.push_back({"Run", "Idle",
                             {{"Speed", C::ConditionMode::Less, 0.1f}, {"AIRun", C::ConditionMode::IfNot, 0.0f}},
                             false, 1.0f, false});
    return c;
}

std::shared_ptr<const engine::AnimatorController> CharacterAnimator::Controller() {
    static const std::shared_ptr<const engine::AnimatorController> shared = [] {
        auto c = std::make_shared<engine::AnimatorController>(Build());
        // Problems are only logged; the controller is still used.
        if (auto problems = c->Validate("character animator"); !problems.empty())
            spdlog::error("character animator does not validate: {}", problems);
        return c;
    }();
    return shared;
}

}  // namespace hideseek
