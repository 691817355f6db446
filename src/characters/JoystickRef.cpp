/*
 * Turns one frame of touch, mouse or keyboard input into stick values and moves the joystick's two
 * sprites. Update picks a single source, touch before mouse before keyboard. Pointer input runs
 * through MoveKnob, which measures from the circle, so Show has to place the circle at the press
 * before the first call.
 */
#include "characters/JoystickRef.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"

namespace hideseek::TPSShooter {

namespace {
engine::Vector2 Planar(const engine::Vector3& v) { return {v.x, v.y}; }
}  // namespace

void JoystickRef::Awake() { Show(false, engine::Vector2(0.0f)); }

void JoystickRef::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(circle);
    map.RemapInPlace(dot);
}

void JoystickRef::Show(bool show, engine::Vector2 at) {
    for (auto* part : {&circle, &dot}) {
        if (!*part) continue;
        (*part)->SetActive(show);
        if (show) (*part)->transform().SetPosition({at.x, at.y, 0.0f});
    }
}

void JoystickRef::MoveKnob() {
    if (!dot || !circle) return;
    const engine::Vector2 base = Planar(circle->transform().position());
    engine::Vector2 offset = touchPosition - base;
    const float len = glm::length(offset);
    // Shortens a long drag to the rim and keeps its direction. With a radius of 100 and a factor
    // of 0.02, a drag of (300, 0) becomes (100, 0) and Horizontal reads 2.
    if (len > maxRadius && len > 0.0f) offset *= maxRadius / len;
    dot->transform().SetPosition({base.x + offset.x, base.y + offset.y, 0.0f});
    moveDirection = offset * speedKoef;
    Horizontal = moveDirection.x;
    Vertical = moveDirection.y;
}

void JoystickRef::Update() {
    Kind kind = Kind::None;
    if (_input.touchCount > 0) kind = Kind::Touch;
    else if (_input.mouseHeld) kind = Kind::Mouse;
    else if (_input.axisHorizontal != 0.0f || _input.axisVertical != 0.0f) kind = Kind::Keyboard;

    switch (kind) {
        case Kind::Touch:
            IsTouched = true;
            touchPosition = _input.touchPosition;
            switch (_input.touchPhase) {
                case TouchPhase::Began:
                    Show(true, touchPosition);
                    MoveKnob();
                    break;
                case TouchPhase::Ended:
                    Show(false, touchPosition);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: MoveKnob(); break;
                case TouchPhase::Canceled: break;
            }
            break;
        case Kind::Mouse:
            touchPosition = _input.mousePosition;
            // mouseShown_ is cleared only when there is no input, so the lastKind test is what
            // places the base anew when the mouse follows a touch or the keyboard directly.
            if (!mouseShown_ || lastKind != Kind::Mouse) {
                Show(true, touchPosition);
                mouseShown_ = true;
            }
            MoveKnob();
            break;
        case Kind::Keyboard: {
            IsTouched = true;
            // Scaled like a knob at the rim, so a full key press also gives 100 * 1 * 0.02 = 2.
            const engine::Vector2 pos{maxRadius * _input.axisHorizontal * speedKoef,
                                      _input.axisVertical * speedKoef * maxRadius};
            Horizontal = pos.x;
            Vertical = pos.y;
            _lastAxisUsedTime = engine::Time::time();
            break;
        }
        case Kind::None:
            IsTouched = false;
            mouseShown_ = false;
            // A released stick reads centred; keeping the last offset would walk on by itself.
            Horizontal = 0.0f;
            Vertical = 0.0f;
            moveDirection = engine::Vector2(0.0f);
            Show(false, touchPosition);
            break;
    }
    lastKind = kind;
}

}  // namespace hideseek::TPSShooter
