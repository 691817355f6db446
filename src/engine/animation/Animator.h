#pragma once
// Plays an AnimatorController on its object: parameters, the current state and its clip's
// timeline, transitions, and the clip's events delivered to the object's components.
//
// Time: each Update advances the current state by Time::deltaTime() × speed × the state's speed.
// An Update that would advance by nothing (speed 0, a paused game) leaves everything as it is:
// no events, no transitions, triggers stay set.
//
// Events: every event whose moment the frame crossed fires exactly once, in timeline order, also
// when one frame crosses several events or several loops. A frame covers (previous time, new time];
// the first frame of a state also covers its starting moment, so an event at 0 fires on the first
// Update after the state was entered. An event goes first to the listeners added for its function
// name (in the order they were added), then to every AnimationEventHandler component on the object.
// A receiver may Play, set parameters or deactivate the object; the rest of that frame's events
// of the old state are then dropped.
//
// Transitions: an exit-time transition is taken at its exact moment and the rest of the frame's
// time carries into the next state (whose events fire in that same frame). Conditional transitions
// are checked at the end of each Update, AnyState ones first; the first that holds is taken and
// the next state starts from 0.
//
// Parameters: reading a name the animator does not have gives false / 0 and logs a warning once
// per name. Setting one creates it with the setter's type (logged once, as it is usually a typo);
// setting an existing parameter through another type's setter is refused with a warning.
// Parameters and state go back to the controller's defaults when the animator is enabled again after
// being disabled (with its object or on its own), unless keepAnimatorStateOnDisable is set.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/ui/Event.h"

namespace engine {

class Animator : public Component {
public:
    using EventCallback = std::function<void(const AnimationEvent&)>;

    float speed = 1.0f;  // negative speeds play nothing, like 0
    bool keepAnimatorStateOnDisable = false;

    // Refused (kept as before, with the problems logged) if the controller does not validate.
    // Resets parameters to the controller's defaults and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    // Where a parameter was found (or found missing) by a read through it; see GetBool below.
    struct ParameterCache;
    // GetBool(name) for a caller that reads the same optional flag every frame: a name the animator
    // does not have reads false without the warning, and the lookup by name happens again only
    // after this animator's parameters changed (a reset, a parameter created by a setter) or when
    // the cache was filled by another animator. One cache per name.
    bool GetBool(std::string_view name, ParameterCache& cache) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // SetFloat(name, value) for a caller that sets the same parameter every frame: the lookup by
    // name happens again only after this animator's parameters changed or when the cache was filled
    // by another animator; a name that is not a float parameter goes the way of SetFloat(name, value).
    void SetFloat(std::string_view name, float value, ParameterCache& cache);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Switches to a state at once. Without a time, asking for the state already playing keeps it
    // playing where it is; with one, the state (re)starts at that normalised time. An unknown
    // state is refused with a warning.
    void Play(std::string_view stateName, std::optional<float> normalizedTime = std::nullopt);

    // Empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const { return controller_ && currentStateName() == stateName; }
    // Seconds since the state was entered divided by its clip length: it keeps counting past 1
    // (a looping clip's loop count is its whole part; a clip that does not loop has ended at 1).
    float normalizedTime() const;
    float currentClipLength() const;

    // Listeners are not copied by Instantiate: a component on the copy adds its own when it wakes.
    ListenerId AddEventListener(std::string_view functionName, EventCallback callback);
    bool RemoveEventListener(std::string_view functionName, ListenerId id);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Value {
        AnimatorController::ParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

public:
    struct ParameterCache {
        const Animator* of = nullptr;
        unsigned version = 0;
        const Value* value = nullptr;  // null: the animator has no parameter of that name
    };

private:
    void ResetToDefaults();
    void Enter(int stateIndex, double stateTime);
    // Fires the events of the current state whose moments lie in the window; false when a receiver
    // changed the state or turned the animator off.
    bool FireEvents(double from, double to, bool includeFrom);
    void Dispatch(const AnimationEvent& event);
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    // The parameter each condition of transition `t` reads (null: no such parameter), found by
    // name once and again only after the parameters changed.
    const Value* const* ConditionValues(const AnimatorController::Transition& t) const;
    void Take(const AnimatorController::Transition& t, double stateTime);
    // The first conditional transition (AnyState ones first) that holds now, or null.
    const AnimatorController::Transition* PendingConditional() const;
    const AnimatorController::State& CurrentState() const { return controller_->states[static_cast<size_t>(state_)]; }
    void IndexTransitions();

    Value* Find(std::string_view name, AnimatorController::ParameterType type, bool create, std::string_view setter);
    const Value* Read(std::string_view name) const;
    void WarnOnce(std::string key, std::string_view message) const;

    std::shared_ptr<const AnimatorController> controller_;
    // Pointers into *controller_, which never changes while it is held.
    std::vector<const AnimatorController::Transition*> anyState_;
    std::vector<std::vector<const AnimatorController::Transition*>> outgoing_;  // per state
    std::vector<int> targets_;  // state index of controller_->transitions[i].to
    std::map<std::string, Value, std::less<>> params_;  // nodes stay in place until cleared
    // Changes whenever params_ is cleared or gains a parameter; taken from a count shared by all
    // animators, so two animators' versions differ unless one is a copy of the other.
    unsigned paramsVersion_ = 0;
    static inline unsigned nextParamsVersion_ = 0;
    // ConditionValues' table: transition i's conditions from conditionFirst_[i]. Valid while
    // conditionsOf_ is this animator (a copy made by Instantiate finds it stale).
    std::vector<size_t> conditionFirst_;
    mutable std::vector<const Value*> conditionValues_;
    mutable const Animator* conditionsOf_ = nullptr;
    // Per function name; std::map keeps entries in place while a listener adds another name.
    std::map<std::string, Event<const AnimationEvent&>, std::less<>> listeners_;
    mutable std::set<std::string, std::less<>> warned_;
    int state_ = -1;
    double stateTime_ = 0.0;  // seconds of clip time since the state was entered
    bool fresh_ = true;       // the state has not been advanced yet: its starting moment still fires
    unsigned generation_ = 0;  // bumped on every state change, so event delivery notices a switch
    // Counts parameter writes (every setter call) and state changes; the count and controller at
    // which no conditional transition held.
    unsigned changes_ = 0;
    unsigned quietSince_ = ~0u;
    const AnimatorController* quietController_ = nullptr;
    bool resetOnEnable_ = false;
};

}  // namespace engine
