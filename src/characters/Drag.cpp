/*
 * Turns each frame's pointer state into tap, drag and swipe results. Update opens a gesture at the
 * first press, measures it while it lasts and calls Reset when it ends; beginTouch marks an open
 * gesture.
 */
#include "characters/Drag.h"

#include "engine/core/Time.h"

namespace hideseek {

void Drag::Update() {
    tap = false;
    mouseUp = false;
    if (pointer.mouseDown) downClickTime = engine::Time::time();
    if (pointer.touchCount > 0) {
        if (pointer.phase == Phase::Began && !beginTouch) {
            beginTouch = true;
            startTouch = pointer.touchPosition;
        } else if (pointer.phase == Phase::Ended || pointer.phase == Phase::Canceled) {
            Reset();
        }
    } else if (pointer.mouseDown && !beginTouch) {
        beginTouch = true;
        startTouch = pointer.mousePosition;
    } else if (!pointer.mouseHeld && beginTouch) {
        mouseUp = true;
        Reset();
    }

    swipeDelta = engine::Vector2(0.0f);
    if (beginTouch) {
        touchTime += engine::Time::deltaTime();
        if (pointer.touchCount > 0) swipeDelta = pointer.touchPosition - startTouch;
        else if (pointer.mouseHeld) swipeDelta = pointer.mousePosition - startTouch;
        if (touchTime > ClickDeltaTime) isDragging = true;
    }
}

void Drag::Reset() {
    // Judged at release: with a press at 10.0 s and the 0.2 s limit, 10.15 s gives a tap and 10.3
    // s does not. The next Update clears it.
    tap = engine::Time::time() - downClickTime <= ClickDeltaTime;
    isDragging = false;
    beginTouch = false;
    touchTime = 0.0f;
    startTouch = engine::Vector2(0.0f);
    swipeDelta = engine::Vector2(0.0f);
}

}  // namespace hideseek
