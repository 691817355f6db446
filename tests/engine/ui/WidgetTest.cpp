/*
 * Checks the button, slider, toggle, input field and image widgets by calling them directly on
 * objects in a fresh scene. No frame is ever run, so every effect expected here has to happen
 * inside the call that causes it. Listeners are lambdas that record into locals of the test, and
 * the recorded order and values are then compared as a whole. Rules about ranges and limits are
 * table driven: a case struct carries the name, the input and the expected result, and one test
 * body runs for all rows.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each test, so the scene starts empty every time. The
// clock is global state and has to be reset by hand.
struct UIWidgetTest : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    Scene scene{"ui"};
};

// Ways a button can be unable to take a click.
struct BlockedCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // GoogleTest finds this by argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }
    // A plain function pointer, so the lambdas in the table cannot capture anything. It gets all
    // three objects, and a case touches just the one it is about.
    void (*block)(GameObject& button, GameObject& parent, Button& b);
};

class UIButtonBlocked : public UIWidgetTest, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(UIButtonBlocked, IgnoresTheClickUntilUnblocked) {
    auto* parent = scene.CreateGameObject("panel");
    auto* go = scene.CreateGameObject("play", &parent->transform());
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    GetParam().block(*go, *parent, *button);
    EXPECT_FALSE(button->Invoke());
    EXPECT_EQ(clicks, 0);

    // All four blocks are lifted whichever one was applied, which keeps the body free of any
    // knowledge of the case.
    button->interactable = true;
    button->SetEnabled(true);
    go->SetActive(true);
    parent->SetActive(true);
    EXPECT_TRUE(button->Invoke());
    // A count of 1 and not 2 also shows that the blocked click was dropped, not kept for later.
    EXPECT_EQ(clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    UI, UIButtonBlocked,
    ::testing::Values(BlockedCase{"NotInteractable", [](GameObject&, GameObject&, Button& b) { b.interactable = false; }},
                      BlockedCase{"ObjectInactive", [](GameObject& go, GameObject&, Button&) { go.SetActive(false); }},
                      BlockedCase{"PanelInactive", [](GameObject&, GameObject& p, Button&) { p.SetActive(false); }},
                      BlockedCase{"Disabled", [](GameObject&, GameObject&, Button& b) { b.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The middle listener removes itself while the event is being delivered. The first click must
// still reach the third listener (1, 2, 3), and the second click must skip the removed one (1, 3).
TEST_F(UIWidgetTest, ButtonCallsListenersInOrderAndSurvivesSelfRemoval) {
    auto* button = scene.CreateGameObject("b")->AddComponent<Button>();
    std::vector<int> order;
    // Declared before the lambda because the id is known only once AddListener has returned; the
    // lambda captures the variable by reference and reads it at click time.
    ListenerId once = 0;
    button->onClick.AddListener([&] { order.push_back(1); });
    once = button->onClick.AddListener([&] {
        order.push_back(2);
        button->onClick.RemoveListener(once);
    });
    button->onClick.AddListener([&] { order.push_back(3); });
    button->Invoke();
    button->Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST_F(UIWidgetTest, InstantiatedButtonHasNoListenersAndItsOwnLabel) {
    auto* original = scene.CreateGameObject("button");
    auto* labelObject = scene.CreateGameObject("label", &original->transform());
    auto* button = original->AddComponent<Button>();
    button->label = labelObject->AddComponent<Text>();
    int originalClicks = 0;
    button->onClick.AddListener([&] { ++originalClicks; });

    GameObject* copy = scene.Instantiate(*original);
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->Invoke());
    EXPECT_EQ(originalClicks, 0) << "the copy's click must not run the template's listeners";
    // The label is a reference inside the copied hierarchy, so it must be redirected to the copy's
    // own child. Still pointing at the template's label would let one button change the other's
    // text.
    ASSERT_TRUE(copied->label);
    EXPECT_NE(copied->label.get(), button->label.get());
    EXPECT_EQ(&copied->label->gameObject().transform().parent()->gameObject(), copy);
}

struct SliderCase {
    const char* name;
    friend void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }
    float min, max;
    bool whole;
    float input;
    float expected;
};

class UISliderClamp : public UIWidgetTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(UISliderClamp, KeepsTheValueInRange) {
    const SliderCase& c = GetParam();
    auto* slider = scene.CreateGameObject("s")->AddComponent<Slider>();
    slider->SetMaxValue(c.max);
    slider->SetMinValue(c.min);
    // Whole-number mode and both limits are in place before the value is set, so the result comes
    // from one SetValue call under the final settings.
    slider->SetWholeNumbers(c.whole);
    slider->SetValue(c.input);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

// Shared by the slider table and, negated, by the image fill table further down.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, so plain rounding up would fail
// the first of them. With the limits reversed (min 10, max 2) an input of 11 ends at 10.
INSTANTIATE_TEST_SUITE_P(UI, UISliderClamp,
                         ::testing::Values(SliderCase{"Inside", 0, 1, false, 0.25f, 0.25f},
                                           SliderCase{"AtMin", 0, 1, false, 0.0f, 0.0f},
                                           SliderCase{"BelowMin", 0, 1, false, -0.01f, 0.0f},
                                           SliderCase{"AtMax", 0, 1, false, 1.0f, 1.0f},
                                           SliderCase{"AboveMax", 0, 1, false, 1.01f, 1.0f},
                                           SliderCase{"Infinite", 0, 1, false, kInf, 1.0f},
                                           SliderCase{"ReversedRange", 10, 2, false, 11.0f, 10.0f},
                                           SliderCase{"WholeRoundsHalfToEvenDown", 0, 10, true, 2.5f, 2.0f},
                                           SliderCase{"WholeRoundsHalfToEvenUp", 0, 10, true, 3.5f, 4.0f},
                                           SliderCase{"WholeClampsThenRounds", 0, 10, true, 12.7f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Relies on a new slider holding 0 in the range 0 to 1. Of all the calls only three change the
// value audibly: to 0.5, to 1 (3 clamped), and to 0.1 when the range shrinks.
TEST_F(UIWidgetTest, SliderNotifiesOnlyWhenTheStoredValueChanges) {
    auto* slider = scene.CreateGameObject("s")->AddComponent<Slider>();
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    slider->SetValue(0.0f);  // already 0
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(3.0f);  // clamps to 1
    slider->SetValue(2.0f);  // clamps to 1 again: no change
    // NaN must neither be stored nor announced; it compares unequal even to itself, so a bare "did
    // it change" test would let it through.
    slider->SetValue(std::nanf(""));
    // Moves the value from 1 to 0.2 in silence, which is why 0.2 is absent from the expected list.
    // It still lies above the next maximum, so that call has something to push down.
    slider->SetValueWithoutNotify(0.2f);
    slider->SetMaxValue(0.1f);  // the value is pushed down with the range
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.1f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
}

// A new toggle is on. The first click turns it off (false), the refused click adds nothing, and
// setting it from code adds true.
TEST_F(UIWidgetTest, ToggleClickFlipsOnlyWhenOperable) {
    auto* toggle = scene.CreateGameObject("t")->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    toggle->SetIsOn(true);  // already on
    EXPECT_TRUE(toggle->Click());
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Click());
    toggle->SetIsOn(true);  // code may still set it
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

struct LimitCase {
    const char* name;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
    // Counted in characters, not bytes; zero or less means no limit.
    int limit;
    std::string input;
    std::string expected;
};

class UIInputFieldLimit : public UIWidgetTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(UIInputFieldLimit, CutsToWholeCharacters) {
    const LimitCase& c = GetParam();
    auto* field = scene.CreateGameObject("name")->AddComponent<InputField>();
    // The limit comes first, so the cut under test is the one made by SetText.
    field->SetCharacterLimit(c.limit);
    field->SetText(c.input);
    EXPECT_EQ(field->text(), c.expected);
}

// The multi-byte rows tell characters from bytes: the expected text for limit 3 is four bytes
// long, and the one for limit 2 is eight. A hex escape swallows every hex digit after it, so a new
// row with a letter from a to f or a digit right behind an escape needs the literal split in two.
INSTANTIATE_TEST_SUITE_P(UI, UIInputFieldLimit,
                         ::testing::Values(LimitCase{"NoLimit", 0, "abcdefghijklmnop", "abcdefghijklmnop"},
                                           LimitCase{"NegativeIsNoLimit", -3, "abcdef", "abcdef"},
                                           LimitCase{"Shorter", 5, "abcd", "abcd"},
                                           LimitCase{"Exact", 4, "abcd", "abcd"},
                                           LimitCase{"OneOver", 4, "abcde", "abcd"},
                                           LimitCase{"TwoByteCharacters", 3, "J\xC3\xBCrg\xC3\xA9n", "J\xC3\xBCr"},
                                           LimitCase{"CutBeforeTwoByte", 1, "\xC3\xA9t\xC3\xA9", "\xC3\xA9"},
                                           LimitCase{"FourByteCharacters", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x81x",
                                                     "\xF0\x9F\x98\x80\xF0\x9F\x98\x81"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Lowering the limit to 6 cuts the eight stored characters to "Seeker" and counts as a change of
// value. The end of editing reports the text as it stands then.
TEST_F(UIWidgetTest, InputFieldLoweringTheLimitCutsAndNotifies) {
    auto* field = scene.CreateGameObject("name")->AddComponent<InputField>();
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->SetText("Seeker42");
    field->SetText("Seeker42");  // same text: no notification
    field->SetCharacterLimit(6);
    field->SetCharacterLimit(10);  // raising it does not bring characters back
    field->EndEdit();
    EXPECT_EQ(changed, (std::vector<std::string>{"Seeker42", "Seeker"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Seeker"}));
}

// Setting the text from inside a listener starts a nested round of notifications, which finishes
// first. The second listener therefore hears "BOB" before the outer round brings it "bob". The
// recursion ends because setting "BOB" again changes nothing.
TEST_F(UIWidgetTest, InputFieldListenerMayRewriteTheText) {
    auto* field = scene.CreateGameObject("name")->AddComponent<InputField>();
    std::vector<std::string> seenBySecond;
    // Upper-cases what was typed; the second listener must still get a valid string.
    field->onValueChanged.AddListener([&](const std::string& s) {
        std::string upper = s;
        // toupper is undefined for negative values other than EOF, and plain char may be signed,
        // hence the cast.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        field->SetText(upper);
    });
    field->onValueChanged.AddListener([&](const std::string& s) { seenBySecond.push_back(s); });
    field->SetText("bob");
    EXPECT_EQ(field->text(), "BOB");
    EXPECT_EQ(seenBySecond, (std::vector<std::string>{"BOB", "bob"}));
}

struct FillCase {
    const char* name;
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }
    float input;
    float expected;
};

class UIImageFill : public UIWidgetTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UIImageFill, StaysBetweenZeroAndOne) {
    auto* image = scene.CreateGameObject("ring")->AddComponent<Image>();
    // A starting value that differs from every clamped result, so the NaN row can prove that the
    // previous amount is kept.
    image->SetFillAmount(0.4f);
    image->SetFillAmount(GetParam().input);
    EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().expected);
}

// EXPECT_FLOAT_EQ accepts a difference of four representable steps. 1.000001f lies about eight
// steps above 1, so the row would fail if the amount were not clamped.
INSTANTIATE_TEST_SUITE_P(UI, UIImageFill,
                         ::testing::Values(FillCase{"Inside", 0.75f, 0.75f}, FillCase{"Zero", 0.0f, 0.0f},
                                           FillCase{"JustBelowZero", -1e-6f, 0.0f}, FillCase{"One", 1.0f, 1.0f},
                                           FillCase{"JustAboveOne", 1.000001f, 1.0f}, FillCase{"Large", 7.0f, 1.0f},
                                           FillCase{"MinusInfinity", -kInf, 0.0f},
                                           FillCase{"NaNKeepsPrevious", std::numeric_limits<float>::quiet_NaN(), 0.4f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
