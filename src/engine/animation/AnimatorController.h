#pragma once
// The state machine of an Animator, as data. Content files describe it in JSON:
//
// {
//   "parameters": [ {"name": "Catch", "type": "trigger"}, {"name": "Running", "type": "bool", "default": false} ],
//   "defaultState": "Idle",                       (optional: the first state)
//   "states": [
//     {"name": "Idle", "length": 1.0, "loop": true},
//     {"name": "Catch", "length": 1.2, "speed": 1.0,
//      "events": [ {"time": 0.1, "function": "DisableMovement"},
//                  {"time": 0.6, "function": "AnimationEvent", "string": "grab", "int": 1, "float": 0.5},
//                  {"time": 1.1, "function": "EnableMovement"} ]}
//   ],
//   "transitions": [
//     {"from": "AnyState", "to": "Catch", "conditions": [ {"parameter": "Catch"} ]},
//     {"from": "Catch", "to": "Idle", "exitTime": 1.0},
//     {"from": "Idle", "to": "Run", "conditions": [ {"parameter": "Running", "mode": "if"} ]},
//     {"from": "Run", "to": "Idle", "conditions": [ {"parameter": "Speed", "mode": "less", "value": 0.1} ]}
//   ]
// }
//
// Parameter types: float, int, bool, trigger. Condition modes: "if" / "ifNot" (bool; "if" only for
// a trigger, and the default for both), "greater" / "less" (int, float), "equals" / "notEqual" (int).
// Unknown keys are refused, so a misspelt optional field cannot silently fall back to its default.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

struct AnimatorController {
    enum class ParameterType : uint8_t { Float, Int, Bool, Trigger };
    // "float", "int", "bool" or "trigger", as the controller files spell the types.
    static std::string_view TypeName(ParameterType type);
    enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;  // a bool or trigger is on when non-zero; an int is whole
    };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;  // unused by If / IfNot
    };
    struct Transition {
        std::string from;  // a state name, or kAnyState
        std::string to;
        // All must hold. Triggers among them are consumed when the transition is taken.
        std::vector<Condition> conditions;
        // With an exit time the transition is taken the moment the state's normalised time (since
        // entering it: 2.0 is the end of a looping clip's second loop) reaches exitTime, if its
        // conditions hold then. Without one it is taken at the end of any frame its conditions hold.
        bool hasExitTime = false;
        float exitTime = 1.0f;
        // An AnyState transition leaves a state for itself only with this set.
        bool canTransitionToSelf = false;
    };
    struct State {
        std::string name;
        AnimationClip clip;
        float speed = 1.0f;  // multiplies the Animator's speed; >= 0
    };

    static constexpr std::string_view kAnyState = "AnyState";

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;  // checked in this order; AnyState ones before a state's own
    std::string defaultState;             // empty: the first state

    const State* FindState(std::string_view name) const;
    int StateIndex(std::string_view name) const;  // -1 when absent
    const Parameter* FindParameter(std::string_view name) const;
    // The state the animator starts in; -1 for a controller without states.
    int DefaultStateIndex() const;

    // Checks that names resolve and values are in range; one "file: path: expectation" line per
    // problem, empty when the controller is sound.
    std::string Validate(std::string_view file) const;

    // None of these throw. On failure they return nothing and errors holds one line per problem.
    static std::optional<AnimatorController> FromJson(const nlohmann::json& json, std::string_view file,
                                                      std::string& errors);
    static std::optional<AnimatorController> Parse(std::string_view text, std::string_view file, std::string& errors);
    static std::optional<AnimatorController> LoadFile(const std::filesystem::path& path, std::string& errors);
};

}  // namespace engine
