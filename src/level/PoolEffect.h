#pragma once
// What a pooled burst does while it is out: its shape swells from a third of `size` to `size` and
// fades away over `lifetime` seconds, starting again each time the copy is activated.
#include "engine/core/Component.h"

namespace hideseek {

class PoolEffect : public engine::Component {
public:
    float lifetime = 1.0f;  // seconds
    float size = 1.0f;      // metres across at the end
    float startAlpha = 0.85f;

    void OnEnable() override;
    void Update() override;

private:
    void Apply() const;
    float age_ = 0.0f;
};

}  // namespace hideseek
