#pragma once
// Tap and drag detector over the touch screen (or the mouse without touches). The window feeds
// the pointer state each frame through SetPointer.
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace hideseek {

class Drag : public engine::Component {
public:
    enum class Phase { None, Began, Moved, Stationary, Ended, Canceled };
    struct Pointer {
        int touchCount = 0;
        Phase phase = Phase::None;  // of the first touch
        engine::Vector2 touchPosition{0.0f};
        bool mouseDown = false;  // pressed this frame
        bool mouseHeld = false;
        engine::Vector2 mousePosition{0.0f};
    };

    float touchTime = 0.0f;
    float downClickTime = -1000.0f;
    float ClickDeltaTime = 0.2f;  // seconds: a release sooner than this after the press is a tap
    bool beginTouch = false;
    bool tap = false;
    bool isDragging = false;
    bool mouseUp = false;
    engine::Vector2 startTouch{0.0f};
    engine::Vector2 swipeDelta{0.0f};
    Pointer pointer;  // this frame's input

    void SetPointer(const Pointer& p) { pointer = p; }
    void Update() override;
    bool Tap() const { return tap; }
    bool Dragging() const { return isDragging; }
    engine::Vector2 SwipeDelta() const { return swipeDelta; }

private:
    void Reset();
};

}  // namespace hideseek
