/*
 * Advances one state machine per object: Update plays the current state's clip, fires the events
 * it crosses, and moves between states by exit time or by parameter conditions. Setters write into
 * a parameter map, which the transitions read through a table of cached pointers. Each state
 * change goes through Enter, whose counters tell event delivery and the idle check that something
 * moved. A controller has to be set, and its transitions indexed, before Update does any work.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/animation/AnimationEventHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

using ParameterType = AnimatorController::ParameterType;
constexpr auto* TypeName = &AnimatorController::TypeName;
using Transition = AnimatorController::Transition;

// Exit-time transitions that chain without time passing (A -> B -> A at exit time 0) stop here.
constexpr int kMaxTransitionsPerFrame = 8;
// A looping clip far shorter than the frame fires each loop's events at most this many times.
constexpr long long kMaxLoopsPerFrame = 64;

// currentStateName returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNoState;

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) {
        spdlog::warn("Animator on '{}': null controller ignored", gameObject().name);
        return;
    }
    // Validation comes before any member is touched, so a refused controller leaves the running
    // state, parameters and index as they were.
    if (std::string problems = controller->Validate("animator controller"); !problems.empty()) {
        spdlog::error("Animator on '{}': controller refused, keeping the previous one:\n{}", gameObject().name, problems);
        return;
    }
    controller_ = std::move(controller);
    // The index must be rebuilt before anything reads it again: its pointers still lead into the
    // previous controller, which may have been freed by the assignment above.
    IndexTransitions();
    ResetToDefaults();
}

// Splits the transitions into AnyState ones and lists per source state, keeping their order in the
// controller, which decides priority. conditionFirst_ is a running sum: transitions with 2, 0 and
// 3 conditions get the starts 0, 2 and 2.
void Animator::IndexTransitions() {
    anyState_.clear();
    targets_.clear();
    conditionFirst_.clear();
    conditionsOf_ = nullptr;
    outgoing_.assign(controller_->states.size(), {});
    size_t conditions = 0;
    for (const Transition& t : controller_->transitions) {
        conditionFirst_.push_back(conditions);
        conditions += t.conditions.size();
        targets_.push_back(controller_->StateIndex(t.to));
        if (t.from == AnimatorController::kAnyState) anyState_.push_back(&t);
        else outgoing_[static_cast<size_t>(controller_->StateIndex(t.from))].push_back(&t);
    }
}

void Animator::ResetToDefaults() {
    params_.clear();
    // Clearing the map frees the values that parameter caches and the condition table point to.
    // The new version and the null conditionsOf_ force both to look the names up again.
    paramsVersion_ = ++nextParamsVersion_;
    conditionsOf_ = nullptr;
    for (const AnimatorController::Parameter& p : controller_->parameters) {
        Value v{p.type};
        // The default is stored in each representation: 2.5 becomes 2.5 as a float, 2 as an int
        // and true as a bool. A trigger starts unset whatever its default.
        v.f = p.defaultValue;
        v.i = static_cast<int>(p.defaultValue);
        v.b = p.type != ParameterType::Trigger && p.defaultValue != 0.0f;
        params_.emplace(p.name, v);
    }
    Enter(controller_->DefaultStateIndex(), 0.0);
}

// Entering the state already playing counts as a change too, so a receiver that restarts its own
// state still ends the old event walk.
void Animator::Enter(int stateIndex, double stateTime) {
    state_ = stateIndex;
    ++changes_;
    stateTime_ = stateTime;
    fresh_ = true;
    ++generation_;
}

void Animator::WarnOnce(std::string key, std::string_view message) const {
    // The key names the kind of problem as well as the parameter or state, so different mistakes
    // with one name are each logged. Keys stay in the set when the controller is replaced.
    if (!warned_.insert(std::move(key)).second) return;
    spdlog::warn("Animator on '{}': {}", gameObject().name, message);
}

Animator::Value* Animator::Find(std::string_view name, ParameterType type, bool create, std::string_view setter) {
    // Counted even if the write is refused or stores the same value. That costs at most one
    // needless check of the conditional transitions.
    ++changes_;  // every setter comes here
    auto it = params_.find(name);
    if (it == params_.end()) {
        if (!create) return nullptr;
        WarnOnce("new:" + std::string(name),
                 fmt::format("parameter '{}' does not exist; {} creates it as a {}", name, setter, TypeName(type)));
        it = params_.emplace(std::string(name), Value{type}).first;
        // Existing map nodes do not move on insertion, but a cache or condition may have recorded
        // this name as missing. The new version makes them find it.
        paramsVersion_ = ++nextParamsVersion_;
        conditionsOf_ = nullptr;
        return &it->second;
    }
    if (it->second.type != type) {
        WarnOnce("type:" + std::string(name) + ":" + std::string(setter),
                 fmt::format("parameter '{}' is a {}, {} ignored", name, TypeName(it->second.type), setter));
        return nullptr;
    }
    return &it->second;
}

const Animator::Value* Animator::Read(std::string_view name) const {
    auto it = params_.find(name);
    if (it != params_.end()) return &it->second;
    WarnOnce("read:" + std::string(name), fmt::format("parameter '{}' does not exist, read as false / 0", name));
    return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Find(name, ParameterType::Bool, true, "SetBool")) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Read(name);
    if (!v) return false;
    // Reading a trigger does not use it up; Take or ResetTrigger clears it.
    if (v->type == ParameterType::Bool || v->type == ParameterType::Trigger) return v->b;
    WarnOnce("get:" + std::string(name), fmt::format("parameter '{}' is a {}, GetBool reads false", name, TypeName(v->type)));
    return false;
}

bool Animator::GetBool(std::string_view name, ParameterCache& cache) const {
    // The version alone is not enough: a copied animator carries the same version while its values
    // live in its own map, so the owner is compared too.
    if (cache.of != this || cache.version != paramsVersion_) {
        cache.of = this;
        cache.version = paramsVersion_;
        const auto it = params_.find(name);
        cache.value = it == params_.end() ? nullptr : &it->second;
    }
    const Value* v = cache.value;
    if (!v) return false;
    if (v->type == ParameterType::Bool || v->type == ParameterType::Trigger) return v->b;
    // A parameter of another type goes through the lookup by name, which logs the mismatch and
    // returns false.
    return GetBool(name);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Find(name, ParameterType::Int, true, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Read(name);
    if (!v) return 0;
    if (v->type == ParameterType::Int) return v->i;
    WarnOnce("get:" + std::string(name), fmt::format("parameter '{}' is a {}, GetInteger reads 0", name, TypeName(v->type)));
    return 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Find(name, ParameterType::Float, true, "SetFloat")) v->f = value;
}

void Animator::SetFloat(std::string_view name, float value, ParameterCache& cache) {
    if (cache.of != this || cache.version != paramsVersion_) {
        cache.of = this;
        cache.version = paramsVersion_;
        const auto it = params_.find(name);
        cache.value = it == params_.end() ? nullptr : &it->second;
    }
    if (!cache.value || cache.value->type != ParameterType::Float) {
        // If this creates the parameter, the version changes, and the next call refills the cache
        // with the new value's address.
        SetFloat(name, value);  // creates it or says why not, as a setter by name does
        return;
    }
    // Without this, Update could take the animator for unchanged and skip a transition that waits
    // on this float.
    ++changes_;  // as every setter by name counts
    // The animator's own parameter, found above: it may be written.
    const_cast<Value*>(cache.value)->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Read(name);
    if (!v) return 0.0f;
    if (v->type == ParameterType::Float) return v->f;
    WarnOnce("get:" + std::string(name), fmt::format("parameter '{}' is a {}, GetFloat reads 0", name, TypeName(v->type)));
    return 0.0f;
}

void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, true, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Find(name, ParameterType::Trigger, true, "ResetTrigger")) v->b = false;
}

// Enters the state directly, without looking at transitions and without clearing triggers.
void Animator::Play(std::string_view stateName, std::optional<float> normalizedTime) {
    if (!controller_) {
        WarnOnce("play:" + std::string(stateName), fmt::format("Play('{}') without a controller ignored", stateName));
        return;
    }
    const int index = controller_->StateIndex(stateName);
    if (index < 0) {
        WarnOnce("play:" + std::string(stateName), fmt::format("Play('{}'): no such state, ignored", stateName));
        return;
    }
    if (index == state_ && !normalizedTime) return;
    const double length = controller_->states[static_cast<size_t>(index)].clip.length;
    const float t = normalizedTime ? *normalizedTime : 0.0f;
    // A time that is negative, NaN or infinite starts the state at 0. Time 0.25 in a 2-second clip
    // starts at 0.5 s: an event at exactly 0.5 still fires, earlier ones do not.
    Enter(index, std::isfinite(t) && t > 0.0f ? t * length : 0.0);
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return kNoState;
    return CurrentState().name;
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    // Relies on a clip length above 0. Three seconds into a 2-second clip gives 1.5.
    return static_cast<float>(stateTime_ / CurrentState().clip.length);
}

float Animator::currentClipLength() const {
    if (!controller_ || state_ < 0) return 0.0f;
    return CurrentState().clip.length;
}

ListenerId Animator::AddEventListener(std::string_view functionName, EventCallback callback) {
    auto it = listeners_.find(functionName);
    // Looking up first avoids building a std::string for a name that already has an entry.
    if (it == listeners_.end()) it = listeners_.try_emplace(std::string(functionName)).first;
    return it->second.AddListener(std::move(callback));
}

bool Animator::RemoveEventListener(std::string_view functionName, ListenerId id) {
    auto it = listeners_.find(functionName);
    return it != listeners_.end() && it->second.RemoveListener(id);
}

void Animator::OnEnable() {
    // The flag is set only by OnDisable, so the first enable does not reset a state chosen before
    // it.
    if (!resetOnEnable_) return;
    resetOnEnable_ = false;
    if (controller_) ResetToDefaults();
}

void Animator::OnDisable() { resetOnEnable_ = !keepAnimatorStateOnDisable; }

const Animator::Value* const* Animator::ConditionValues(const Transition& t) const {
    if (conditionsOf_ != this) {
        conditionValues_.clear();
        for (const Transition& each : controller_->transitions)
            for (const AnimatorController::Condition& c : each.conditions) {
                auto it = params_.find(c.parameter);
                conditionValues_.push_back(it == params_.end() ? nullptr : &it->second);
            }
        conditionsOf_ = this;
    }
    // The position comes from pointer arithmetic, so t must be an element of the controller's own
    // transitions vector, never a copy.
    return conditionValues_.data() + conditionFirst_[static_cast<size_t>(&t - controller_->transitions.data())];
}

// All conditions must hold, so a transition without conditions holds at once. One that reads a
// missing parameter does not hold.
bool Animator::ConditionsHold(const Transition& t) const {
    const Value* const* values = ConditionValues(t);
    for (const AnimatorController::Condition& c : t.conditions) {
        const Value* found = *values++;
        if (!found) return false;
        const Value& v = *found;
        using Mode = AnimatorController::ConditionMode;
        const float value = v.type == ParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case Mode::If: holds = v.b; break;
            case Mode::IfNot: holds = !v.b; break;
            case Mode::Greater: holds = value > c.threshold; break;
            case Mode::Less: holds = value < c.threshold; break;
            // The cast drops the threshold's fraction: 2.7 compares as 2.
            case Mode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
            case Mode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

// Uses up only the triggers named by the transition taken; other triggers stay set. The direct
// write skips the change count, but Enter raises it.
void Animator::Take(const Transition& t, double stateTime) {
    for (const AnimatorController::Condition& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == ParameterType::Trigger) it->second.b = false;
    }
    Enter(targets_[static_cast<size_t>(&t - controller_->transitions.data())], stateTime);
}

const Transition* Animator::PendingConditional() const {
    for (const Transition* t : anyState_) {
        // Without canTransitionToSelf, a condition that stays true would restart its target state
        // every frame.
        if (targets_[static_cast<size_t>(t - controller_->transitions.data())] == state_ && !t->canTransitionToSelf)
            continue;
        if (ConditionsHold(*t)) return t;
    }
    // Exit-time transitions are left out because Update tests them against the played time.
    for (const Transition* t : outgoing_[static_cast<size_t>(state_)])
        if (!t->hasExitTime && ConditionsHold(*t)) return t;
    return nullptr;
}

void Animator::Dispatch(const AnimationEvent& event) {
    bool received = false;
    // RemoveEventListener leaves an empty entry behind, so finding the name does not prove that
    // anyone listens.
    if (auto it = listeners_.find(event.functionName); it != listeners_.end() && it->second.ListenerCount() > 0) {
        received = true;
        it->second.Invoke(event);
    }
    // Gathered first: a receiver may add components to the object while it runs.
    std::vector<AnimationEventHandler*> handlers;
    // The gathering runs after the listeners, so a handler component added by a listener gets this
    // event as well.
    for (const auto& c : gameObject().components())
        if (!c->IsDestroyPending())
            if (auto* h = dynamic_cast<AnimationEventHandler*>(c.get())) handlers.push_back(h);
    for (AnimationEventHandler* h : handlers) h->OnAnimationEvent(event);
    if (!received && handlers.empty())
        WarnOnce("event:" + event.functionName,
                 fmt::format("animation event '{}' has no receiver", event.functionName));
}

// The window is open at from, so an event on a frame boundary does not fire twice; includeFrom
// closes it for a newly entered state.
bool Animator::FireEvents(double from, double to, bool includeFrom) {
    const AnimatorController::State& state = CurrentState();
    const std::vector<AnimationEvent>& events = state.clip.events;
    if (events.empty()) return true;
    const unsigned generation = generation_;
    auto inWindow = [&](double moment) { return (includeFrom ? moment >= from : moment > from) && moment <= to; };
    auto fire = [&](const AnimationEvent& e, double moment) {
        stateTime_ = moment;  // receivers that read normalizedTime see the event's own moment
        Dispatch(e);
        // Any state change, restart or controller swap goes through Enter and alters the
        // generation. Returning false stops the walk before it reads events of a state no longer
        // current.
        return generation == generation_ && isActiveAndEnabled();
    };
    if (!state.clip.loop) {
        for (const AnimationEvent& e : events)
            if (inWindow(e.time) && !fire(e, e.time)) return false;
        return true;
    }
    const double length = state.clip.length;
    // With length 2 and a window from 3 to 6.5, loops 1 to 3 are walked. An event at 0.5 has the
    // moments 2.5, 4.5 and 6.5; the first lies before the window and the other two fire.
    long long first = static_cast<long long>(std::floor(from / length));
    const long long last = static_cast<long long>(std::floor(to / length));
    if (last - first > kMaxLoopsPerFrame) {
        WarnOnce("loops:" + state.name, fmt::format("state '{}' loops more than {} times a frame; the extra loops fire no events",
                                                    state.name, kMaxLoopsPerFrame));
        // Keeps the latest loops and drops the earliest.
        first = last - kMaxLoopsPerFrame;
    }
    for (long long loop = first; loop <= last; ++loop) {
        for (const AnimationEvent& e : events) {
            const double moment = static_cast<double>(loop) * length + e.time;
            if (inWindow(moment) && !fire(e, moment)) return false;
        }
    }
    return true;
}

void Animator::Update() {
    if (!controller_ || state_ < 0) return;
    const double advance = static_cast<double>(Time::deltaTime()) * static_cast<double>(speed);
    // Written as a negation so that a NaN advance also returns here.
    if (!(advance > 0.0)) return;
    // Held so a receiver that swaps the controller cannot free the events being walked.
    const std::shared_ptr<const AnimatorController> hold = controller_;

    double left = advance;  // animator seconds still to play this frame
    for (int hop = 0;; ++hop) {
        if (hop == kMaxTransitionsPerFrame) {
            WarnOnce("hops", fmt::format("more than {} exit-time transitions in one frame; the rest waits for the next",
                                         kMaxTransitionsPerFrame));
            return;
        }
        const AnimatorController::State& state = CurrentState();
        const double rate = state.speed;
        // A state with speed 0 plays no time and fires no events, yet breaking out still reaches
        // the conditional transitions, so it can be left.
        if (!(rate > 0.0)) break;
        const double from = stateTime_;
        const double to = from + left * rate;
        const bool includeFrom = fresh_;

        const Transition* exit = nullptr;
        double exitAt = to;
        for (const Transition* t : outgoing_[static_cast<size_t>(state_)]) {
            if (!t->hasExitTime) continue;
            // The moment counts from entering the state and is not repeated per loop: exitTime 1.5
            // means halfway through the second loop. If the conditions fail when it is crossed, it
            // does not come round again until the state is re-entered or restarted.
            const double moment = static_cast<double>(t->exitTime) * state.clip.length;
            const bool inWindow = (includeFrom ? moment >= from : moment > from) && moment <= to;
            // The earliest moment wins; at equal moments the one listed first.
            if (inWindow && (exit ? moment < exitAt : true) && ConditionsHold(*t)) {
                exit = t;
                exitAt = moment;
            }
        }

        const double end = exit ? exitAt : to;
        // Stops before writing stateTime_, because a receiver may have entered another state whose
        // time must stay. The exit was chosen before these events ran, so parameters they set do
        // not alter it.
        if (!FireEvents(from, end, includeFrom)) return;
        stateTime_ = end;
        fresh_ = false;
        if (!exit) break;
        // Converts unused clip time back to animator seconds. From 0.9 with 0.3 s left at rate 2,
        // to is 1.5; an exit at 1.0 leaves 0.5 / 2 = 0.25 s for the next state.
        left = (to - end) / rate;
        Take(*exit, 0.0);
        if (!(left > 0.0)) {
            // Reached the exit moment exactly: the next state starts next frame, its start still to fire.
            break;
        }
    }
    // The conditional transitions read only the parameters and the state: while neither changed
    // since none of them held, none holds.
    if (changes_ == quietSince_ && controller_.get() == quietController_) return;
    // At most one conditional transition is taken per Update, so a chain of two needs two frames.
    if (const Transition* t = PendingConditional()) {
        Take(*t, 0.0);
    } else {
        // Recorded only when nothing held; after a Take the count has moved on, and the new state
        // is checked in the next Update.
        quietSince_ = changes_;
        quietController_ = controller_.get();
    }
}

}  // namespace engine
