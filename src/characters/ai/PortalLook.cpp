/*
 * Assembles the visible parts of one portal end as child objects and hands its Teleport what it
 * later changes. Build makes each part through Piece, and parts that change colour also go through
 * a local helper that fills the Teleport's three lists in step. The Teleport then recolours by
 * index, turns the gate and switches on the flash.
 */
#include "characters/ai/PortalLook.h"

#include <cmath>

#include "characters/ai/Teleport.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "level/PoolEffect.h"

namespace hideseek {

namespace {

using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

MeshRenderer* Piece(engine::Scene& scene, engine::GameObject& parent, const char* name, MeshRenderer::Shape shape,
                    const Vector3& at, const Vector3& scale, const Vector4& colour, MeshRenderer::Look look) {
    engine::GameObject* go = scene.CreateGameObject(name, &parent.transform());
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->scale = scale;
    r->color = colour;
    r->look = look;
    return r;
}

// Moves each colour channel the given share of the way to 1 and keeps alpha: 0.2 with a share of
// 0.45 becomes 0.2 + 0.8 * 0.45 = 0.56.
Vector4 Lighter(const Vector4& c, float towardsWhite) {
    return {c.x + (1.0f - c.x) * towardsWhite, c.y + (1.0f - c.y) * towardsWhite, c.z + (1.0f - c.z) * towardsWhite, c.w};
}

}  // namespace

void PortalLook::Build(engine::Scene& scene, engine::GameObject& end, Teleport& portal, float radius,
                       const Vector4& ready, const Vector4& coolingDown) {
    const float d = radius * 2.0f;
    // Every recoloured mesh with its two colours, index-aligned as the Teleport wants them.
    const auto recoloured = [&](MeshRenderer* r, float lighter, float alpha) {
        // Both states get the same alpha, which replaces the one in the given colours, so the veil
        // stays at 0.35 when its hue changes.
        Vector4 on = Lighter(ready, lighter), off = Lighter(coolingDown, lighter);
        on.w = off.w = alpha;
        r->color = on;
        portal.portalMeshs.emplace_back(r);
        portal.portalOriginalMaterials.push_back(on);
        portal.portalChangeMaterials.push_back(off);
    };
    recoloured(Piece(scene, end, "Ring", MeshRenderer::Shape::Cylinder, {0.0f, 0.03f, 0.0f}, {d, 0.04f, d}, ready,
                     MeshRenderer::Look::Glow),
               0.0f, 1.0f);
    // Not registered for recolouring, so it stays dark through a cooldown. At 78% of the ring's
    // width it leaves the ring showing as a rim.
    Piece(scene, end, "Swirl", MeshRenderer::Shape::Cylinder, {0.0f, 0.05f, 0.0f}, {d * 0.78f, 0.04f, d * 0.78f},
          {0.12f, 0.06f, 0.25f, 1.0f}, MeshRenderer::Look::Solid);
    // The gate: beads on an upright circle, spun by the portal's animation.
    engine::GameObject* gate = scene.CreateGameObject("Gate", &end.transform());
    const float bead = std::max(0.15f, radius * 0.3f);
    for (int i = 0; i < kBeads; ++i) {
        const float a = static_cast<float>(i) * 2.0f * engine::Mathf::PI / static_cast<float>(kBeads);
        // The circle's centre is at height radius + 0.15, so the lowest bead (i = 9, 270 degrees)
        // is centred 0.15 above the end's origin. Even beads are paler than odd ones.
        recoloured(Piece(scene, *gate, "Bead", MeshRenderer::Shape::Sphere,
                         {radius * std::cos(a), radius + 0.15f + radius * std::sin(a), 0.0f}, Vector3(bead), ready,
                         MeshRenderer::Look::Glow),
                   i % 2 == 0 ? 0.45f : 0.0f, 1.0f);
    }
    // A faint veil inside the gate.
    recoloured(Piece(scene, *gate, "Veil", MeshRenderer::Shape::Sphere, {0.0f, radius + 0.15f, 0.0f},
                     {d * 0.85f, d * 0.85f, 0.06f}, ready, MeshRenderer::Look::Glow),
               0.3f, 0.35f);
    portal.portalAnimation = gate;
    // The flash of an arrival: swells and fades, then puts itself away until the next one.
    MeshRenderer* flash = Piece(scene, end, "PortalFlash", MeshRenderer::Shape::Sphere, {0.0f, radius + 0.15f, 0.0f},
                                Vector3(d), Lighter(ready, 0.5f), MeshRenderer::Look::Sprite);
    auto* effect = flash->gameObject().AddComponent<PoolEffect>();
    effect->lifetime = 0.6f;
    effect->size = d * 1.6f;
    effect->hideAtEnd = true;
    // Starts inactive so that no flash shows before the first arrival; Teleport activates it at
    // the exit portal.
    flash->gameObject().SetActive(false);
    portal.portalParticle = &flash->gameObject();
}

}  // namespace hideseek
