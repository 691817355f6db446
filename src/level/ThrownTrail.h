#pragma once
// The trail of a flying throwable: while its object is active it leaves a puff from the effect
// pool every `interval` seconds where it passes, tinted after the kind in flight.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mathf.h"

namespace hideseek {

class ThrownTrail : public engine::Component {
public:
    static constexpr int kPuffPoolSlot = 17;

    float interval = 0.04f;                 // s between puffs
    std::vector<engine::Vector4> tints;     // by throwable kind (the thrown object's selectedThrowable)

    void OnEnable() override;
    void Update() override;

private:
    void Puff();
    float sincePuff_ = 0.0f;
};

}  // namespace hideseek
