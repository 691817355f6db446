#pragma once
// An effect that removes itself `destryTime` seconds after it first becomes active.
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace hideseek {

class DisableEffect : public engine::Component {
public:
    float destryTime = 2.0f;  // s

    void Start() override;

private:
    engine::Coroutine DestroyLater();
};

}  // namespace hideseek
