#include "level/PoolEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

void PoolEffect::OnEnable() {
    age_ = 0.0f;
    Apply();
}

void PoolEffect::Update() {
    age_ += engine::Time::deltaTime();
    Apply();
}

void PoolEffect::Apply() const {
    auto* shape = gameObject().GetComponent<engine::MeshRenderer>();
    if (!shape) return;
    const float t = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
    const float across = size * (1.0f / 3.0f + t * 2.0f / 3.0f);
    const bool flat = shape->shape == engine::MeshRenderer::Shape::Cylinder;  // rings keep their height
    shape->scale = engine::Vector3(across, flat ? shape->scale.y : across, across);
    shape->color.a = startAlpha * (1.0f - t);
}

}  // namespace hideseek
