#pragma once
// The floating joystick of the framework HUD: appears where the finger (or mouse) goes down and
// reports the knob offset; keyboard axes drive it directly. The window or the autopilot fills
// `input` each frame; nothing here talks to a device.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"

namespace hideseek::TPSShooter {

class JoystickRef : public engine::Component {
public:
    enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
    struct Input {
        int touchCount = 0;
        TouchPhase touchPhase = TouchPhase::Began;
        engine::Vector2 touchPosition{0.0f};
        bool mouseHeld = false;
        bool mouseDownThisFrame = false;
        engine::Vector2 mousePosition{0.0f};
        float axisHorizontal = 0.0f;  // keyboard "Horizontal", [-1, 1]
        float axisVertical = 0.0f;    // keyboard "Vertical", [-1, 1]
    };
    // 0 none, 1 touch, 2 mouse, 3 keyboard
    enum class Kind { None = 0, Touch = 1, Mouse = 2, Keyboard = 3 };

    engine::Ref<engine::GameObject> circle;  // base
    engine::Ref<engine::GameObject> dot;     // knob
    engine::Vector2 touchPosition{0.0f};
    engine::Vector2 moveDirection{0.0f};
    float maxRadius = 100.0f;  // screen units
    bool IsTouched = false;
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    float speedKoef = 0.02f;
    Input _input;
    float _lastAxisUsedTime = 0.0f;
    Kind lastKind = Kind::None;

    void Awake() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void MoveKnob();
    void Show(bool show, engine::Vector2 at);
    bool mouseShown_ = false;
};

}  // namespace hideseek::TPSShooter
