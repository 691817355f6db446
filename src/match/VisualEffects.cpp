/*
 * Runs a seeker's x-ray sweep as a small state machine over one radius, tempVisual. ShaderEnable
 * starts it at zero with isShaderEffect set; Update then calls Grow until the largest radius is
 * reached, and Shrink until it is back at zero, where the flags and the seeker's own look are
 * reset. Search finds the characters inside the sphere, and `collided` remembers those found so
 * that Shrink can change their look back. The XRayReset event cuts a sweep short through
 * DisableXRayEffects.
 */
#include "match/VisualEffects.h"

#include <algorithm>

#include "characters/HiderController.h"
#include "characters/SeekerController.h"
#include "characters/ai/NpcController.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/GameEventService.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

VisualEffects* VisualEffects::instance = nullptr;

namespace {

NpcController* ComputerCharacter(engine::Collider* c) {
    auto* npc = c ? c->gameObject().GetComponent<NpcController>() : nullptr;
    return npc && npc->myRole == role::npc ? npc : nullptr;
}

HiderController* PlayerHider(engine::Collider* c) { return c ? c->gameObject().GetComponent<HiderController>() : nullptr; }

}  // namespace

void VisualEffects::Awake() {
    // The player's component takes `instance` whichever wakes first; a computer seeker's only
    // fills an empty one.
    if (!instance || isPlayer) instance = this;
    gmf = GameManagerFixed::instance;
}

void VisualEffects::OnCloned(const engine::CloneMap& map) {
    map.RemapInPlace(cameraEffect);
    map.RemapInPlace(drmEffect);
    for (auto& p : pool) map.RemapInPlace(p);
    map.RemapInPlace(seeker);
    map.RemapInPlace(circular);
    map.RemapInPlace(radial);
    // A copy starts with nobody found, since copied entries would name characters met by the
    // object it was cloned from.
    collided.clear();
}

void VisualEffects::OnEnable() {
    // The listener holds a Ref and tests it, so a call after this component is gone does nothing.
    engine::Ref<VisualEffects> self(this);
    resetListener_ = GameEventService::XRayReset().AddListener([self] {
        if (self) self->DisableXRayEffects();
    });
}

void VisualEffects::OnDisable() {
    GameEventService::XRayReset().RemoveListener(resetListener_);
    resetListener_ = 0;
}

void VisualEffects::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void VisualEffects::SetCameraEffect() {
    if (!seeker) return;
    pool.clear();
    if (drmEffect) {
        pool.push_back(drmEffect);
        drmEffect->SetActive(true);
    }
}

void VisualEffects::ShaderEnable() {
    if (!gmf) gmf = GameManagerFixed::instance;
    if (isPlayer) {
        // A seeker that is passing through walls keeps that look instead of the x-ray one.
        if (auto* mine = seeker ? seeker->GetComponent<SeekerController>() : nullptr)
            if (!mine->CheckIsPassThrough()) mine->XRayMaterial();
    } else {
        // The computer seeker cannot restart a running sweep, whereas the player's starts over
        // from radius zero.
        if (isXrayEffectNPCSeekerStarted) return;
        isXrayEffectNPCSeekerStarted = true;
    }
    tempVisual = 0.0f;
    isShaderEffect = true;
    shaderRevive = false;
    isXRayStarts = true;
    collided.clear();
    collider.clear();
    SetRing(true);
    ShowXRayObjects(true);
    ApplyRadius();
}

void VisualEffects::Search(std::vector<engine::Collider*>& out) const {
    out.clear();
    if (!seeker || tempVisual <= 0.0f) return;
    engine::Physics::OverlapSphereNonAlloc(seeker->transform().position(), tempVisual, out, layer,
                                           engine::QueryTriggerInteraction::Ignore);
    // The seeker stands at the centre of its own sphere, so it is dropped along with whatever is
    // neither a computer character nor the player's hider.
    std::erase_if(out, [&](engine::Collider* c) {
        return &c->gameObject() == seeker.get() || !(ComputerCharacter(c) || PlayerHider(c));
    });
}

void VisualEffects::Update() {
    if (!isXRayStarts) return;
    if (!gmf) gmf = GameManagerFixed::instance;
    if (isShaderEffect) Grow();
    else if (shaderRevive) Shrink();
    ApplyRadius();
}

void VisualEffects::Grow() {
    // With the defaults the radius takes 10 / 2 = 5 seconds to reach its limit, and as long again
    // to come back.
    if (tempVisual >= timeForVisualShaderStarts) {
        tempVisual = timeForVisualShaderStarts;
        isShaderEffect = false;
        shaderRevive = true;
        return;
    }
    Search(collider);
    for (engine::Collider* c : collider) {
        if (NpcController* npc = ComputerCharacter(c)) npc->XRayCharacter();
        else if (HiderController* hider = PlayerHider(c)) hider->XRayMaterial();
        // The sphere finds the same collider frame after frame, so it is listed once only; the Ref
        // entries let Shrink notice one destroyed meanwhile.
        if (std::none_of(collided.begin(), collided.end(), [&](const auto& r) { return r.get() == c; }))
            collided.emplace_back(c);
    }
    tempVisual = std::min(tempVisual + engine::Time::deltaTime() * visualExpandTime, timeForVisualShaderStarts);
}

void VisualEffects::Shrink() {
    if (tempVisual <= 0.0f) {
        tempVisual = 0.0f;
        SetRing(false);
        for (auto& r : collided) {
            NpcController* npc = ComputerCharacter(r.get());
            if (!npc) continue;
            // Computer characters still listed at radius zero are restored here: a busted one
            // stays visible, the others go back to invisible.
            if (npc->isBusted) npc->DefaultMaterial();
            else npc->Invisble();
        }
        if (isPlayer) {
            if (auto* mine = seeker ? seeker->GetComponent<SeekerController>() : nullptr)
                if (!mine->CheckIsPassThrough()) mine->DefaultMaterial();
        } else {
            if (auto* npc = seeker ? seeker->GetComponent<NpcController>() : nullptr) npc->DefaultMaterial();
            if (gmf) gmf->isNPCSeekerXRay = false;
            isXrayEffectNPCSeekerStarted = false;
        }
        collided.clear();
        collider.clear();
        shaderRevive = false;
        isXRayStarts = false;
        ShowXRayObjects(false);
        return;
    }
    Search(colliderOut);
    // The predicate does the restoring too: a character still inside the sphere stays listed, one
    // outside gets its look back and is dropped, all in a single pass.
    std::erase_if(collided, [&](const engine::Ref<engine::Collider>& r) {
        if (!r) return true;
        if (std::find(colliderOut.begin(), colliderOut.end(), r.get()) != colliderOut.end()) return false;
        if (NpcController* npc = ComputerCharacter(r.get())) {
            if (isPlayer) {
                if (!npc->isBusted) npc->Invisble();
            } else {
                npc->DefaultMaterial();
            }
        } else if (HiderController* hider = PlayerHider(r.get())) {
            hider->ConvertingFromXrays();
            isXrayEffectNPCSeekerStarted = false;
        }
        return true;
    });
    collider.swap(colliderOut);
    tempVisual = std::max(0.0f, tempVisual - engine::Time::deltaTime() * visualExpandTime);
}

void VisualEffects::ApplyRadius() {
    const float across = tempVisual * 2.0f;
    if (cameraEffect) {
        cameraEffect->scale = engine::Vector3(across, cameraEffect->scale.y, across);
        cameraEffect->SetEnabled(tempVisual > 0.0f);
    }
    // The scale is the diameter, 20 at the full 10 m; the small floor keeps the mask from
    // collapsing to a zero scale.
    if (drmEffect) drmEffect->transform().SetLocalScale(engine::Vector3(std::max(across, 0.001f), 1.0f, std::max(across, 0.001f)));
}

void VisualEffects::SetRing(bool blue) {
    if (circular) {
        if (const auto& m = blue ? circularBlue : circularRed) m->ApplyTo(*circular);
    }
    if (radial) {
        if (const auto& m = blue ? radialBlue : radialRed) m->ApplyTo(*radial);
    }
}

void VisualEffects::ShowXRayObjects(bool shown) {
    GameManagerFixed* gm = gmf ? gmf : GameManagerFixed::instance;
    if (!gm) return;
    if (gm->xRayDRM_Controller) gm->xRayDRM_Controller->SetActive(shown);
    if (gm->xRayDRM_Object) gm->xRayDRM_Object->SetActive(shown);
}

// Drops the sweep in one step and leaves the characters' materials as they are; clearing the
// computer seeker's flag lets ShaderEnable start again.
void VisualEffects::DisableXRayEffects() {
    tempVisual = 0.0f;
    isShaderEffect = false;
    shaderRevive = false;
    isXRayStarts = false;
    isXrayEffectNPCSeekerStarted = false;
    collided.clear();
    collider.clear();
    ApplyRadius();
    ShowXRayObjects(false);
    SetRing(false);
}

}  // namespace hideseek
