/*
 * Turns JSON text into an AnimatorController, or into a list of messages saying where the input is
 * wrong. LoadFile hands its text to Parse, which hands the parsed JSON to FromJson, so errors from
 * the three come back through the same string. FromJson works in two stages: the Read helpers
 * check shape and value types one element at a time, then Validate checks ranges and the names
 * that elements use to refer to one another. The helpers share one Problems object and carry on
 * after a mistake, so a single load can report several. The second stage runs only when the first
 * found nothing, because it relies on fully read elements.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

using json = nlohmann::json;
using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// Collects "file: path: expectation" lines.
class Problems {
public:
    // Copies the file name, so the view passed in need not outlive the constructor call.
    explicit Problems(std::string_view file) : file_(file) {}
    // The newline goes before a line rather than after it, so the text has no trailing newline.
    // Adding "expected a number" at states[0].length for a.json gives "a.json: states[0].length:
    // expected a number".
    void Add(const std::string& path, std::string_view expectation) {
        if (!text_.empty()) text_ += '\n';
        text_ += file_;
        text_ += ": ";
        text_ += path;
        text_ += ": ";
        text_ += expectation;
    }
    // Works as the "nothing went wrong" test because Add writes at least its separators, so one
    // call is enough to make the text non-empty.
    bool empty() const { return text_.empty(); }
    const std::string& text() const { return text_; }

private:
    std::string file_;
    std::string text_;
};

// An empty path means the top level, where the key stands alone without a leading dot: "" and
// "states" give "states", while "states[1]" and "events" give "states[1].events".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
// Indexes are zero-based, as in the vectors. Combined with Join it builds nested paths such as
// "states[1].events[0]".
std::string At(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// Matching is exact and case-sensitive, so "Float" yields nothing and the caller reports it. The
// spellings have to stay in step with TypeName, which writes them back into messages.
std::optional<ParameterType> ParseType(std::string_view s) {
    if (s == "float") return ParameterType::Float;
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionMode> ParseMode(std::string_view s) {
    if (s == "if") return ConditionMode::If;
    if (s == "ifNot") return ConditionMode::IfNot;
    if (s == "greater") return ConditionMode::Greater;
    if (s == "less") return ConditionMode::Less;
    if (s == "equals") return ConditionMode::Equals;
    if (s == "notEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

// The rule for which comparisons make sense per type. Float has no equals or notEqual, and a
// trigger can only be tested for being set. ModesFor puts the same table into words for the error
// text, so a change here needs the matching change there.
bool ModeFits(ParameterType type, ConditionMode mode) {
    switch (type) {
        case ParameterType::Trigger: return mode == ConditionMode::If;
        case ParameterType::Bool: return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case ParameterType::Int: return mode != ConditionMode::If && mode != ConditionMode::IfNot;
        case ParameterType::Float: return mode == ConditionMode::Greater || mode == ConditionMode::Less;
    }
    return false;
}

std::string_view ModesFor(ParameterType type) {
    switch (type) {
        case ParameterType::Trigger: return "if";
        case ParameterType::Bool: return "if or ifNot";
        case ParameterType::Int: return "greater, less, equals or notEqual";
        case ParameterType::Float: return "greater or less";
    }
    return "";
}

// Refuses keys outside the allowed list.
void CheckKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> allowed,
               Problems& problems) {
    for (const auto& [key, value] : object.items()) {
        // The key is compared against a handful of names, so a linear search will do. Unknown keys
        // are reported and the loop goes on, so two misspelt keys in one object give two lines.
        if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
        std::string expected = "unknown key, expected one of";
        for (std::string_view a : allowed) {
            expected += ' ';
            expected += a;
        }
        problems.Add(Join(path, key), expected);
    }
}

// The return value says whether the caller may go on with out, not whether the key was present: an
// absent optional key returns true and leaves out as it was. Callers therefore put the default in
// out beforehand. A present but empty string is refused even when the key is optional.
bool ReadString(const json& object, const std::string& path, std::string_view key, bool required, std::string& out,
                Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) problems.Add(Join(path, key), "expected a non-empty string");
        return !required;
    }
    // The type test must come first, since get_ref on a value that is not a string raises an
    // exception.
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        problems.Add(Join(path, key), "expected a non-empty string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Follows the same contract as ReadString: true with out untouched for an absent optional key.
// Whole and fractional JSON numbers are both accepted, so "length": 1 reads as 1.0.
bool ReadNumber(const json& object, const std::string& path, std::string_view key, bool required, float& out,
                Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) problems.Add(Join(path, key), "expected a number");
        return !required;
    }
    if (!it->is_number()) {
        problems.Add(Join(path, key), "expected a number");
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const json& object, const std::string& path, std::string_view key, bool& out, Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    // Only the JSON literals true and false pass; 0 and 1 are numbers and are refused.
    if (!it->is_boolean()) {
        problems.Add(Join(path, key), "expected true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// An optional array; absent reads as empty.
const json* ReadArray(const json& object, const std::string& path, std::string_view key, Problems& problems) {
    // Static so that the pointer handed back for an absent key stays valid after the return.
    // Callers then loop zero times without a special case, and a null result is left to mean
    // "present but not an array, already reported".
    static const json kEmpty = json::array();
    auto it = object.find(key);
    if (it == object.end()) return &kEmpty;
    if (!it->is_array()) {
        problems.Add(Join(path, key), "expected an array");
        return nullptr;
    }
    // Points into the caller's JSON, so it is usable only while that object lives unchanged.
    return &*it;
}

void ReadParameter(const json& j, const std::string& path, AnimatorController& out, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(path, "expected an object with name and type");
        return;
    }
    CheckKeys(j, path, {"name", "type", "default"}, problems);
    AnimatorController::Parameter p;
    ReadString(j, path, "name", true, p.name, problems);
    std::string type;
    if (ReadString(j, path, "type", true, type, problems)) {
        if (auto t = ParseType(type)) p.type = *t;
        else problems.Add(Join(path, "type"), "expected float, int, bool or trigger");
    }
    // Read after the type, because the type decides which JSON values are acceptable. Without a
    // default the parameter starts at 0, which is off for a bool.
    if (auto it = j.find("default"); it != j.end()) {
        const std::string where = Join(path, "default");
        switch (p.type) {
            case ParameterType::Bool:
                // Values of all types are held in one float, so true becomes 1.0 and false 0.0.
                if (it->is_boolean()) p.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
                else problems.Add(where, "expected true or false");
                break;
            case ParameterType::Int:
                // Tests how the number is written, not just its value: 3 is accepted, but 3.0 is
                // parsed as a floating-point number and refused.
                if (it->is_number_integer()) p.defaultValue = static_cast<float>(it->get<int>());
                else problems.Add(where, "expected a whole number");
                break;
            case ParameterType::Float:
                if (it->is_number()) p.defaultValue = it->get<float>();
                else problems.Add(where, "expected a number");
                break;
            case ParameterType::Trigger: problems.Add(where, "a trigger has no default (it starts unset)"); break;
        }
    }
    // Appended even when some field failed, since reading continues only to find more problems.
    out.parameters.push_back(std::move(p));
}

void ReadEvent(const json& j, const std::string& path, AnimationClip& clip, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(path, "expected an object with time and function");
        return;
    }
    CheckKeys(j, path, {"time", "function", "string", "int", "float"}, problems);
    AnimationEvent e;
    ReadNumber(j, path, "time", true, e.time, problems);
    ReadString(j, path, "function", true, e.functionName, problems);
    // Not read through ReadString, which would refuse an empty string; here an empty one is
    // allowed.
    if (auto it = j.find("string"); it != j.end()) {
        if (it->is_string()) e.stringParameter = it->get<std::string>();
        else problems.Add(Join(path, "string"), "expected a string");
    }
    if (auto it = j.find("int"); it != j.end()) {
        if (it->is_number_integer()) e.intParameter = it->get<int>();
        else problems.Add(Join(path, "int"), "expected a whole number");
    }
    ReadNumber(j, path, "float", false, e.floatParameter, problems);
    clip.events.push_back(std::move(e));
}

void ReadState(const json& j, const std::string& path, AnimatorController& out, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(path, "expected an object with name and length");
        return;
    }
    CheckKeys(j, path, {"name", "length", "loop", "speed", "events"}, problems);
    AnimatorController::State s;
    ReadString(j, path, "name", true, s.name, problems);
    ReadNumber(j, path, "length", true, s.clip.length, problems);
    ReadBool(j, path, "loop", s.clip.loop, problems);
    ReadNumber(j, path, "speed", false, s.speed, problems);
    // A null result means the wrong type was already reported, so the events are skipped while the
    // state's other fields still count.
    if (const json* events = ReadArray(j, path, "events", problems)) {
        for (size_t i = 0; i < events->size(); ++i) ReadEvent((*events)[i], At(Join(path, "events"), i), s.clip, problems);
    }
    out.states.push_back(std::move(s));
}

void ReadCondition(const json& j, const std::string& path, AnimatorController::Transition& t, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(path, "expected an object with parameter");
        return;
    }
    CheckKeys(j, path, {"parameter", "mode", "value"}, problems);
    AnimatorController::Condition c;
    ReadString(j, path, "parameter", true, c.parameter, problems);
    // Preset because ReadString leaves it alone when "mode" is absent; {"parameter": "Catch"} thus
    // parses as an If condition.
    std::string mode = "if";
    if (ReadString(j, path, "mode", false, mode, problems)) {
        if (auto m = ParseMode(mode)) c.mode = *m;
        else problems.Add(Join(path, "mode"), "expected if, ifNot, greater, less, equals or notEqual");
    }
    // Decides whether "value" is mandatory or forbidden, with no third option. Mode "less" with
    // value 0.1 stores a threshold of 0.1, "less" without a value is an error, and "if" with a
    // value is an error too. Whether the mode suits the parameter's type is left to Validate,
    // since the parameter has to be looked up by name.
    const bool needsValue = c.mode != ConditionMode::If && c.mode != ConditionMode::IfNot;
    if (needsValue) ReadNumber(j, path, "value", true, c.threshold, problems);
    else if (j.contains("value")) problems.Add(Join(path, "value"), "not used by mode " + mode + ": leave it out");
    t.conditions.push_back(std::move(c));
}

void ReadTransition(const json& j, const std::string& path, AnimatorController& out, Problems& problems) {
    if (!j.is_object()) {
        problems.Add(path, "expected an object with from and to");
        return;
    }
    CheckKeys(j, path, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"}, problems);
    AnimatorController::Transition t;
    ReadString(j, path, "from", true, t.from, problems);
    ReadString(j, path, "to", true, t.to, problems);
    // The presence of the key is what switches exit timing on; there is no separate flag in the
    // JSON. When it is absent, exitTime keeps its initial 1.0 and hasExitTime stays false.
    if (j.contains("exitTime")) {
        t.hasExitTime = true;
        ReadNumber(j, path, "exitTime", true, t.exitTime, problems);
    }
    ReadBool(j, path, "canTransitionToSelf", t.canTransitionToSelf, problems);
    if (const json* conditions = ReadArray(j, path, "conditions", problems)) {
        for (size_t i = 0; i < conditions->size(); ++i)
            ReadCondition((*conditions)[i], At(Join(path, "conditions"), i), t, problems);
    }
    out.transitions.push_back(std::move(t));
}

}  // namespace

// The pointer refers into states, so adding or removing states may invalidate it. An unknown name
// gives null.
const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
    const int i = StateIndex(name);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// Exact match, first hit wins. Validate refuses repeated names because a later state with the same
// name could not be reached through this lookup.
int AnimatorController::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Also returns -1 when defaultState names no existing state, a case Validate reports.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return StateIndex(defaultState);
}

// Needs no JSON, so it can equally check a controller filled in by code. That is why it repeats
// tests the Read helpers already make, such as empty names and whole-number defaults.
std::string AnimatorController::Validate(std::string_view file) const {
    Problems problems(file);
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string path = At("parameters", i);
        const Parameter& p = parameters[i];
        if (p.name.empty()) problems.Add(Join(path, "name"), "expected a non-empty string");
        // Compares with earlier entries only, so each clashing pair is reported once, at the later
        // index. Three parameters with one name give three lines: 1 against 0, 2 against 0 and 2
        // against 1. Empty names are left out because they were reported just above.
        for (size_t k = 0; k < i; ++k)
            if (parameters[k].name == p.name && !p.name.empty())
                problems.Add(Join(path, "name"), "expected a name not used before, \"" + p.name + "\" is parameters[" +
                                                     std::to_string(k) + "]");
        if (p.type == ParameterType::Int && p.defaultValue != std::floor(p.defaultValue))
            problems.Add(Join(path, "default"), "expected a whole number");
    }
    if (states.empty()) problems.Add("states", "expected at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string path = At("states", i);
        const State& s = states[i];
        if (s.name.empty()) problems.Add(Join(path, "name"), "expected a non-empty string");
        // The name is reserved: a transition whose from is AnyState would otherwise be ambiguous
        // between this state and all of them.
        if (s.name == kAnyState) problems.Add(Join(path, "name"), "expected a name other than AnyState (it stands for every state)");
        for (size_t k = 0; k < i; ++k)
            if (states[k].name == s.name && !s.name.empty())
                problems.Add(Join(path, "name"),
                             "expected a name not used before, \"" + s.name + "\" is states[" + std::to_string(k) + "]");
        // Below a millisecond a looping clip would have to fire its events hundreds of times a frame.
        if (!(s.clip.length >= 0.001f) || !std::isfinite(s.clip.length))
            problems.Add(Join(path, "length"), "expected a length in seconds of at least 0.001");
        // Written as a negated comparison so that NaN is refused as well, since any comparison
        // with NaN is false. Zero is allowed.
        if (!(s.speed >= 0.0f) || !std::isfinite(s.speed)) problems.Add(Join(path, "speed"), "expected a number >= 0");
        for (size_t e = 0; e < s.clip.events.size(); ++e) {
            const AnimationEvent& ev = s.clip.events[e];
            const std::string epath = At(Join(path, "events"), e);
            // Both ends are included: with a length of 1.2, an event at 1.2 passes and one at 1.3
            // does not.
            if (!(ev.time >= 0.0f && ev.time <= s.clip.length))
                problems.Add(Join(epath, "time"), "expected seconds between 0 and the clip length " +
                                                      fmt::format("{}", s.clip.length));
            if (ev.functionName.empty()) problems.Add(Join(epath, "function"), "expected a non-empty string");
        }
        // Events sharing a time count as sorted, since the comparison is strict.
        if (!std::is_sorted(s.clip.events.begin(), s.clip.events.end(),
                            [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; }))
            problems.Add(Join(path, "events"), "expected events in time order");
    }
    if (!defaultState.empty() && StateIndex(defaultState) < 0)
        problems.Add("defaultState", "expected the name of a state, \"" + defaultState + "\" is none");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string path = At("transitions", i);
        const Transition& t = transitions[i];
        // AnyState is accepted as a source only. As a target it goes through the plain state
        // lookup, which finds nothing because no state may carry that name.
        if (t.from != kAnyState && StateIndex(t.from) < 0)
            problems.Add(Join(path, "from"), "expected a state name or AnyState, \"" + t.from + "\" is neither");
        if (StateIndex(t.to) < 0) problems.Add(Join(path, "to"), "expected a state name, \"" + t.to + "\" is none");
        if (!t.hasExitTime && t.conditions.empty())
            problems.Add(path, "expected conditions or an exitTime (a transition needs something to wait for)");
        if (t.hasExitTime && t.from == kAnyState)
            problems.Add(Join(path, "exitTime"), "expected no exitTime on an AnyState transition (it has no clip to time)");
        // There is no upper limit, since a looping state's normalised time runs past 1; an
        // exitTime of 2.0 is valid.
        if (t.hasExitTime && (!(t.exitTime >= 0.0f) || !std::isfinite(t.exitTime)))
            problems.Add(Join(path, "exitTime"), "expected a normalised time >= 0");
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            const Condition& cond = t.conditions[c];
            const std::string cpath = At(Join(path, "conditions"), c);
            const Parameter* p = FindParameter(cond.parameter);
            if (!p) {
                problems.Add(Join(cpath, "parameter"), "expected a declared parameter, \"" + cond.parameter + "\" is none");
                // Without the parameter there is no type to judge the mode or threshold by.
                continue;
            }
            // The whole-number test is reached only when the mode fits, so a condition gets at
            // most one of these two messages. An int compared with 2.5 is refused, with 2
            // accepted.
            if (!ModeFits(p->type, cond.mode))
                problems.Add(Join(cpath, "mode"), "expected " + std::string(ModesFor(p->type)) + " for " +
                                                      std::string(TypeName(p->type)) + " parameter \"" + p->name + "\"");
            else if (p->type == ParameterType::Int && cond.threshold != std::floor(cond.threshold))
                problems.Add(Join(cpath, "value"), "expected a whole number for int parameter \"" + p->name + "\"");
        }
    }
    return problems.text();
}

std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string_view file,
                                                               std::string& errors) {
    // Clears messages left by an earlier call, so after a success the string is empty.
    errors.clear();
    Problems problems(file);
    if (!j.is_object()) {
        problems.Add("(top)", "expected an object with states");
        errors = problems.text();
        return std::nullopt;
    }
    CheckKeys(j, "", {"parameters", "states", "transitions", "defaultState"}, problems);
    AnimatorController out;
    if (const json* params = ReadArray(j, "", "parameters", problems))
        for (size_t i = 0; i < params->size(); ++i) ReadParameter((*params)[i], At("parameters", i), out, problems);
    // ReadArray treats an absent key as an empty array, so the required key needs its own test. An
    // empty "states" array gets through here and is refused by Validate.
    if (!j.contains("states")) problems.Add("states", "expected an array of states");
    else if (const json* states = ReadArray(j, "", "states", problems))
        for (size_t i = 0; i < states->size(); ++i) ReadState((*states)[i], At("states", i), out, problems);
    if (const json* transitions = ReadArray(j, "", "transitions", problems))
        for (size_t i = 0; i < transitions->size(); ++i)
            ReadTransition((*transitions)[i], At("transitions", i), out, problems);
    ReadString(j, "", "defaultState", false, out.defaultState, problems);
    // Stops before Validate, which would otherwise add follow-on complaints about fields that were
    // never read. It also guarantees that the indexes of parameters, states and transitions in
    // Validate's messages match the JSON, because elements that are not objects are skipped rather
    // than stored.
    if (!problems.empty()) {
        errors = problems.text();
        return std::nullopt;
    }
    // Events may be listed in any order in a file; the animator walks them by time.
    for (State& s : out.states)
        std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Has to follow the sort, as Validate refuses events out of time order. The stable sort keeps
    // events with equal times in the order they were listed.
    errors = out.Validate(file);
    if (!errors.empty()) return std::nullopt;
    return out;
}

std::optional<AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view file,
                                                            std::string& errors) {
    json j;
    try {
        // Throws on malformed input, empty text included. The catch turns that into the same
        // "file: path: expectation" form used elsewhere, with the library's own description in
        // brackets.
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        errors = std::string(file) + ": (top): expected JSON (" + e.what() + ")";
        return std::nullopt;
    }
    return FromJson(j, file, errors);
}

std::optional<AnimatorController> AnimatorController::LoadFile(const std::filesystem::path& path, std::string& errors) {
    // Binary mode passes the bytes on without any newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors = path.string() + ": (top): expected a readable file";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, and Parse then reports it as invalid JSON.
    text << in.rdbuf();
    return Parse(text.str(), path.string(), errors);
}

// The inverse of ParseType, used by Validate to name a parameter's type in messages. The "?" is
// returned only for a value outside the enumerators.
std::string_view AnimatorController::TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

}  // namespace engine
