// The touch tools: the floating joystick's input kinds and the drag detector.
#include <gtest/gtest.h>

#include "CharacterTestScene.h"
#include "characters/Drag.h"
#include "characters/JoystickRef.h"

namespace characters_test {
namespace {

using hideseek::TPSShooter::JoystickRef;

// Drives the touch tools with made-up input, one scene step per frame, so no real device is
// needed.
class TouchInputTest : public CharacterScene {
protected:
    JoystickRef* Stick() {
        GameObject* go = scene.CreateGameObject("Joystick");
        // Kept inactive until the circle, the dot and the radius are assigned.
        go->SetActive(false);
        auto* j = go->AddComponent<JoystickRef>();
        j->circle = scene.CreateGameObject("Circle");
        j->dot = scene.CreateGameObject("Dot");
        j->maxRadius = 100.0f;
        go->SetActive(true);
        return j;
    }
    // Plays one frame: the input has to be set before the step that reads it.
    void Frame(JoystickRef& j, const JoystickRef::Input& in) {
        j._input = in;
        scene.Step(0.02f);
    }
};

TEST_F(TouchInputTest, TheFloatingJoystickReportsTheKnobOffsetLimitedToItsRadius) {
    JoystickRef* j = Stick();
    EXPECT_FALSE(j->circle->activeSelf());
    EXPECT_FALSE(j->dot->activeSelf());

    JoystickRef::Input in;
    // The touch begins at (300, 200), which becomes the centre for the offsets below, so the first
    // frame reports zero.
    in.touchCount = 1;
    in.touchPhase = JoystickRef::TouchPhase::Began;
    in.touchPosition = {300.0f, 200.0f};
    Frame(*j, in);
    EXPECT_TRUE(j->IsTouched);
    EXPECT_TRUE(j->circle->activeSelf());
    EXPECT_FLOAT_EQ(j->Horizontal, 0.0f);

    // A touch position and the axes expected from it. At x 350 the offset is 50, giving 1.0; at x
    // 600 it is 300, held to 100, giving 2.0.
    struct Case {
        engine::Vector2 at;
        float h, v;
    };
    // speedKoef 0.02 x offset, the offset held to 100 units.
    for (const Case c : {Case{{350.0f, 200.0f}, 1.0f, 0.0f}, Case{{300.0f, 150.0f}, 0.0f, -1.0f},
                         Case{{600.0f, 200.0f}, 2.0f, 0.0f}, Case{{300.0f, 200.0f}, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // The same touch goes on through all cases without a new Began, so the centre stays put
        // and returning to it gives zero again.
        in.touchPhase = JoystickRef::TouchPhase::Moved;
        in.touchPosition = c.at;
        Frame(*j, in);
        EXPECT_NEAR(j->Horizontal, c.h, 1e-4f);
        EXPECT_NEAR(j->Vertical, c.v, 1e-4f);
    }

    in.touchPhase = JoystickRef::TouchPhase::Ended;
    Frame(*j, in);
    EXPECT_FALSE(j->circle->activeSelf());
    // A frame with no input at all follows the release, and the touched flag and the axis are
    // checked after it.
    Frame(*j, JoystickRef::Input{});
    EXPECT_FALSE(j->IsTouched);
    EXPECT_FLOAT_EQ(j->Horizontal, 0.0f);
}

TEST_F(TouchInputTest, KeyboardAxesDriveTheJoystickDirectlyAndATouchWins) {
    JoystickRef* j = Stick();
    JoystickRef::Input keys;
    keys.axisHorizontal = 1.0f;
    keys.axisVertical = -0.5f;
    Frame(*j, keys);
    EXPECT_EQ(j->lastKind, JoystickRef::Kind::Keyboard);
    EXPECT_TRUE(j->IsTouched);
    // A full axis counts as a knob at the full radius: 1.0 x 100 x 0.02 = 2.0, and the vertical
    // -0.5 gives -1.0.
    EXPECT_NEAR(j->Horizontal, 100.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(j->Vertical, -0.5f * 0.02f * 100.0f, 1e-5f);
    EXPECT_FALSE(j->circle->activeSelf());

    // The key axes stay set, so both sources are present in this frame and the touch has to win.
    keys.touchCount = 1;
    keys.touchPhase = JoystickRef::TouchPhase::Began;
    keys.touchPosition = {10.0f, 10.0f};
    Frame(*j, keys);
    EXPECT_EQ(j->lastKind, JoystickRef::Kind::Touch);

    // A fresh input drops the touch and the axes, leaving the mouse as the only source.
    JoystickRef::Input mouse;
    mouse.mouseHeld = true;
    mouse.mousePosition = {50.0f, 50.0f};
    Frame(*j, mouse);
    EXPECT_EQ(j->lastKind, JoystickRef::Kind::Mouse);
    EXPECT_TRUE(j->dot->activeSelf());
}

TEST_F(TouchInputTest, AShortPressIsATapAndAHeldOneADrag) {
    GameObject* go = scene.CreateGameObject("Drag");
    auto* drag = go->AddComponent<Drag>();
    struct Case {
        int heldFrames;  // of 0.02 s
        bool tap;
        bool dragging;   // seen while held
    };
    // The limit lies between 9 frames (0.18 s), still a tap, and 12 frames (0.24 s), already a
    // drag.
    for (const Case c : {Case{3, true, false}, Case{9, true, false}, Case{12, false, true}, Case{30, false, true}}) {
        SCOPED_TRACE(c.heldFrames);
        Drag::Pointer p;
        p.mouseDown = true;
        p.mouseHeld = true;
        p.mousePosition = {100.0f, 100.0f};
        drag->SetPointer(p);
        scene.Step(0.02f);
        // The press is reported for the first frame only; later frames are just held.
        p.mouseDown = false;
        bool sawDrag = false;
        // Starts at 1 because the press itself was the first held frame.
        for (int i = 1; i < c.heldFrames; ++i) {
            p.mousePosition = {100.0f + static_cast<float>(i), 100.0f};
            drag->SetPointer(p);
            scene.Step(0.02f);
            // Remembers a drag seen in any held frame, since Dragging is false again after the
            // release.
            sawDrag = sawDrag || drag->Dragging();
        }
        // The pointer moves one unit per frame after the press, so 12 held frames give a swipe of
        // 11.
        EXPECT_NEAR(drag->SwipeDelta().x, static_cast<float>(c.heldFrames - 1), 1e-4f);
        p.mouseHeld = false;
        drag->SetPointer(p);
        scene.Step(0.02f);
        EXPECT_EQ(drag->Tap(), c.tap);
        EXPECT_EQ(sawDrag, c.dragging);
        EXPECT_FALSE(drag->Dragging());
        // An idle frame ends the tap and leaves the detector at rest for the next case.
        drag->SetPointer(Drag::Pointer{});
        scene.Step(0.02f);
        EXPECT_FALSE(drag->Tap());  // a tap lasts one frame
    }
}

}  // namespace
}  // namespace characters_test
