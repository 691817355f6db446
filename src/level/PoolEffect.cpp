/*
 * Animates an effect purely from its age: OnEnable resets the clock, Update advances it, and both
 * end in Apply, which recomputes scales, alphas and piece positions from age_ instead of
 * accumulating changes. A reused copy therefore shows its starting look at once, with no trace of
 * its previous run.
 */
#include "level/PoolEffect.h"

#include <algorithm>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

void PoolEffect::OnEnable() {
    age_ = 0.0f;
    Apply();
}

void PoolEffect::Update() {
    age_ += engine::Time::deltaTime();
    Apply();
    if (hideAtEnd && age_ >= lifetime) gameObject().SetActive(false);
}

void PoolEffect::OnCloned(const engine::CloneMap& map) {
    for (auto& piece : pieces) map.RemapInPlace(piece);
    map.RemapInPlace(flash);
    map.RemapInPlace(ring);
}

void PoolEffect::Apply() const {
    // A lifetime of zero or less counts as already over, which also avoids the division.
    const float t = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
    if (auto* shape = gameObject().GetComponent<engine::MeshRenderer>()) {
        const bool flat = shape->shape == engine::MeshRenderer::Shape::Cylinder;  // rings keep their height
        if (held) {
            // Snaps to its size in the first tenth of its life, fades over the last quarter.
            const float across = size * std::min(1.0f, 0.6f + 4.0f * t);
            shape->scale = engine::Vector3(across, flat ? shape->scale.y : across * 1.6f, across);
            // The product stays above 1 until t = 0.75, so alpha holds; at t = 0.9 it is 0.4 of
            // startAlpha.
            shape->color.a = startAlpha * std::clamp((1.0f - t) * 4.0f, 0.0f, 1.0f);
        } else {
            const float across = size * (1.0f / 3.0f + t * 2.0f / 3.0f);
            shape->scale = engine::Vector3(across, flat ? shape->scale.y : across, across);
            shape->color.a = startAlpha * (1.0f - t);
        }
    }
    if (flash) {
        const float f = flashSeconds > 0.0f ? std::clamp(age_ / flashSeconds, 0.0f, 1.0f) : 1.0f;
        flash->SetEnabled(f < 1.0f);
        flash->scale = engine::Vector3(size * (0.5f + 0.9f * f));
        // The cube keeps the flash bright early: halfway through, alpha is still 0.875.
        flash->color.a = 1.0f - f * f * f;
    }
    if (ring) {
        const float r = ringSeconds > 0.0f ? std::clamp(age_ / ringSeconds, 0.0f, 1.0f) : 1.0f;
        // Fast at first: halfway through ringSeconds spread is 0.75, which puts the ring at 0.8 of
        // ringSize.
        const float spread = 1.0f - (1.0f - r) * (1.0f - r);
        ring->SetEnabled(r < 1.0f);
        const float across = ringSize * (0.2f + 0.8f * spread);
        ring->scale = engine::Vector3(across, ring->scale.y, across);
        ring->color.a = 0.95f * (1.0f - r);
    }
    // Fast out, then slowing: 1 - (1 - t)^2.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    // Stops at the shorter list, so a piece without a direction is left untouched.
    for (size_t i = 0; i < pieces.size() && i < directions.size(); ++i) {
        engine::MeshRenderer* piece = pieces[i].get();
        if (!piece) continue;
        piece->gameObject().transform().SetLocalPosition(directions[i] * (size * 0.6f * out));
        piece->scale = engine::Vector3(pieceSize * (1.0f - 0.7f * t));
        // Stays opaque for the first sixth of the life, until 1.2 * (1 - t) drops below 1.
        piece->color.a = std::clamp(1.2f * (1.0f - t), 0.0f, 1.0f);
    }
}

}  // namespace hideseek
