#pragma once
// The player's hands on the match: the keyboard (WASD or the arrow keys) and a floating stick that
// appears where the mouse button or a finger goes down outside the menus, both written to the
// on-screen joystick the player's character reads. Escape presses the pause (or resume) button.

namespace hideseek {
class Joystick;
struct GameplayScene;
}  // namespace hideseek

namespace hideseek::app {

class PlayerInput {
public:
    // Inside an ImGui frame (it reads ImGui's pointer state and whether the menus want it).
    void Update(GameplayScene& made);
    // The stick's ring and knob over the arena while it is held and the match shows its indicator.
    void DrawStick() const;
    static const char* Help();

private:
    bool dragging_ = false;
    bool shown_ = true;
    float originX_ = 0.0f, originY_ = 0.0f;
    float knobX_ = 0.0f, knobY_ = 0.0f;
};

}  // namespace hideseek::app
