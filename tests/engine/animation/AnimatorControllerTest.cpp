/*
 * Checks what AnimatorController makes of JSON, through both results of a parse: the controller
 * handed back and the error text written to the caller's string. One test reads a well-formed
 * document back field by field. A table of malformed documents, run through one parameterized
 * test, pins the error line for each defect, written as file name, path inside the document and
 * what was expected. The remaining tests cover several defects in one document and a path with no
 * file behind it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/animation/AnimatorController.h"

using namespace engine;

namespace {

TEST(AnimatorControllerJson, ReadsAFullControllerWithEventsInTimeOrder) {
    std::string errors;
    auto c = AnimatorController::Parse(R"({
      "parameters": [{"name": "Catch", "type": "trigger"}, {"name": "Level", "type": "int", "default": 2},
                     {"name": "Run", "type": "bool", "default": true}],
      "defaultState": "Idle",
      "states": [
        {"name": "Catch", "length": 1.25, "events": [{"time": 1.0, "function": "EnableMovement"},
                                                     {"time": 0.5, "function": "DisableMovement", "int": 4}]},
        {"name": "Idle", "length": 2, "loop": true, "speed": 0.5}
      ],
      "transitions": [{"from": "AnyState", "to": "Catch", "conditions": [{"parameter": "Catch"}]},
                      {"from": "Catch", "to": "Idle", "exitTime": 0.9}]
    })", "catcher.json", errors);
    ASSERT_TRUE(c) << errors;
    // Idle stands second in the states array, so index 1 shows that defaultState was looked up by
    // name; falling back to the first state would give 0.
    EXPECT_EQ(c->DefaultStateIndex(), 1);
    const auto* level = c->FindParameter("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->type, AnimatorController::ParameterType::Int);
    // The default is compared as a float although the parameter is declared int.
    EXPECT_FLOAT_EQ(level->defaultValue, 2.0f);
    const auto* catchState = c->FindState("Catch");
    ASSERT_NE(catchState, nullptr);
    ASSERT_EQ(catchState->clip.events.size(), 2u);
    // The document lists the event at 1.0 before the one at 0.5, so finding DisableMovement at
    // index 0 proves the events were sorted by time and not left in document order.
    EXPECT_EQ(catchState->clip.events[0].functionName, "DisableMovement");
    EXPECT_EQ(catchState->clip.events[0].intParameter, 4);
    // Catch has no loop key, so this pins the default of false.
    EXPECT_FALSE(catchState->clip.loop);
    ASSERT_EQ(c->transitions.size(), 2u);
    // Transitions are checked by their place in the document: index 1 is Catch to Idle with
    // exitTime 0.9, index 0 leaves AnyState on a condition alone.
    EXPECT_TRUE(c->transitions[1].hasExitTime);
    EXPECT_FALSE(c->transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(c->FindState("Idle")->speed, 0.5f);
}

// Rows are filled by position as name, json, expected, so the order of the fields matters. The
// pointers refer to string literals, which outlive every copy GoogleTest makes of a row.
struct BadCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
    const char* json;
    const char* expected;  // a line of the error text
};

class AnimatorControllerRefuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorControllerRefuses, NamesTheFileThePathAndWhatWasExpected) {
    std::string errors;
    // The file name given here is the prefix of every expected text in the table, so the two must
    // change together.
    auto c = AnimatorController::Parse(GetParam().json, "bad.json", errors);
    EXPECT_FALSE(c);
    // A substring match: a row may give only the start of a line, as StateNamedAnyState does with
    // its path, and further error lines do not fail it.
    EXPECT_NE(errors.find(GetParam().expected), std::string::npos) << errors;
}

// A macro rather than a constant, because adjacent string literals are joined at compile time.
// Macros are not expanded inside a raw string, so the rows that use it are written with escaped
// quotes.
#define STATE_S R"({"name": "S", "length": 1})"

// Indices in the paths count from 0, so DuplicateState blames the second S as states[1].
// TransitionToNowhere carries an exitTime so that its unknown target is the defect, not a lack of
// anything to wait for. The last argument names each test after its row; GoogleTest needs those
// names unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorControllerRefuses,
    ::testing::Values(
        BadCase{"NotJson", "{states: ", "bad.json: (top): expected JSON"},
        BadCase{"NotAnObject", "[1, 2]", "bad.json: (top): expected an object"},
        BadCase{"NoStates", "{}", "bad.json: states: expected an array of states"},
        BadCase{"EmptyStates", R"({"states": []})", "bad.json: states: expected at least one state"},
        BadCase{"ZeroLength", R"({"states": [{"name": "S", "length": 0}]})", "bad.json: states[0].length: expected a length"},
        BadCase{"LengthAsText", R"({"states": [{"name": "S", "length": "1"}]})", "bad.json: states[0].length: expected a number"},
        BadCase{"MisspeltKey", R"({"states": [{"name": "S", "length": 1, "looping": true}]})",
                "bad.json: states[0].looping: unknown key"},
        BadCase{"LoopAsText", R"({"states": [{"name": "S", "length": 1, "loop": "yes"}]})",
                "bad.json: states[0].loop: expected true or false"},
        BadCase{"EventPastTheEnd", R"({"states": [{"name": "S", "length": 1, "events": [{"time": 1.5, "function": "F"}]}]})",
                "bad.json: states[0].events[0].time: expected seconds between 0 and the clip length 1"},
        BadCase{"EventBeforeTheStart", R"({"states": [{"name": "S", "length": 1, "events": [{"time": -0.1, "function": "F"}]}]})",
                "bad.json: states[0].events[0].time"},
        BadCase{"EventWithoutFunction", R"({"states": [{"name": "S", "length": 1, "events": [{"time": 0.5}]}]})",
                "bad.json: states[0].events[0].function: expected a non-empty string"},
        BadCase{"DuplicateState", "{\"states\": [" STATE_S ", " STATE_S "]}",
                "bad.json: states[1].name: expected a name not used before"},
        BadCase{"StateNamedAnyState", R"({"states": [{"name": "AnyState", "length": 1}]})", "bad.json: states[0].name"},
        BadCase{"UnknownDefault", "{\"states\": [" STATE_S "], \"defaultState\": \"Run\"}",
                "bad.json: defaultState: expected the name of a state"},
        BadCase{"TransitionToNowhere",
                "{\"states\": [" STATE_S "], \"transitions\": [{\"from\": \"S\", \"to\": \"T\", \"exitTime\": 1}]}",
                "bad.json: transitions[0].to: expected a state name"},
        BadCase{"TransitionWithNothingToWaitFor", "{\"states\": [" STATE_S "], \"transitions\": [{\"from\": \"S\", \"to\": \"S\"}]}",
                "bad.json: transitions[0]: expected conditions or an exitTime"},
        BadCase{"AnyStateExitTime",
                "{\"states\": [" STATE_S "], \"transitions\": [{\"from\": \"AnyState\", \"to\": \"S\", \"exitTime\": 1}]}",
                "bad.json: transitions[0].exitTime: expected no exitTime"},
        BadCase{"UndeclaredParameter",
                "{\"states\": [" STATE_S "], \"transitions\": [{\"from\": \"S\", \"to\": \"S\", \"conditions\": "
                "[{\"parameter\": \"Catch\"}]}]}",
                "bad.json: transitions[0].conditions[0].parameter: expected a declared parameter"},
        BadCase{"TriggerCompared",
                "{\"parameters\": [{\"name\": \"Catch\", \"type\": \"trigger\"}], \"states\": [" STATE_S
                "], \"transitions\": [{\"from\": \"S\", \"to\": \"S\", \"conditions\": [{\"parameter\": \"Catch\", "
                "\"mode\": \"greater\", \"value\": 1}]}]}",
                "bad.json: transitions[0].conditions[0].mode: expected if for trigger parameter \"Catch\""},
        BadCase{"ComparisonWithoutValue",
                "{\"parameters\": [{\"name\": \"N\", \"type\": \"int\"}], \"states\": [" STATE_S
                "], \"transitions\": [{\"from\": \"S\", \"to\": \"S\", \"conditions\": [{\"parameter\": \"N\", "
                "\"mode\": \"equals\"}]}]}",
                "bad.json: transitions[0].conditions[0].value: expected a number"},
        BadCase{"UnknownParameterType", "{\"parameters\": [{\"name\": \"N\", \"type\": \"string\"}], \"states\": [" STATE_S "]}",
                "bad.json: parameters[0].type: expected float, int, bool or trigger"},
        BadCase{"FractionalIntDefault", "{\"parameters\": [{\"name\": \"N\", \"type\": \"int\", \"default\": 1.5}], \"states\": [" STATE_S "]}",
                "bad.json: parameters[0].default: expected a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerJson, ReportsEveryProblemOnItsOwnLine) {
    std::string errors;
    auto c = AnimatorController::Parse(R"({"states": [{"name": "S", "length": -1, "speed": "fast"}], "extra": 1})", "x.json",
                                       errors);
    EXPECT_FALSE(c);
    EXPECT_NE(errors.find("x.json: extra: unknown key"), std::string::npos) << errors;
    // The leading newline requires this message to start a line of its own after another one,
    // which shows that parsing went on past the first problem.
    EXPECT_NE(errors.find("\nx.json: states[0].speed: expected a number"), std::string::npos) << errors;
}

TEST(AnimatorControllerJson, MissingFileIsAnErrorNotAnException) {
    std::string errors;
    const auto path = std::filesystem::temp_directory_path() / "hideseek_no_such_controller.json";
    // Clears any leftover file of that name, so the load surely meets a missing one; removing a
    // path that does not exist is not an error.
    std::filesystem::remove(path);
    // An exception escaping from LoadFile would fail the test here, before the message is looked
    // at.
    EXPECT_FALSE(AnimatorController::LoadFile(path, errors));
    EXPECT_NE(errors.find("expected a readable file"), std::string::npos) << errors;
}

}  // namespace
