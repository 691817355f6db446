/*
 * Builds the arrow object and runs one selection cycle as a chain of tweens, each starting the
 * next step from its completion callback: spin, turn, shake, shadow slide, finish. Enabling the
 * object arms the chain and the next Update starts it; endTarget is first read when the spin ends.
 * A step whose object is missing skips ahead, so the end event is still raised. Alongside the
 * chain, the sweep's trigger callbacks light the radar the arrow is passing.
 */
#include "match/ArrowSelection.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "frontend/SFXController.h"
#include "level/PoolEffect.h"
#include "shared/GameLayers.h"

namespace hideseek {

engine::Event<> ArrowSelection::OnCallbackArrowCycleEnd;

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

const Vector4 kArrowColour{1.0f, 0.85f, 0.15f, 1.0f};

// The size goes into the renderer's own scale and leaves the transform's scale free for tweens.
// The shadow relies on this: its mesh is 1 by 1, and default_Scale on the transform stretches it
// to 1.04 by 0.47.
MeshRenderer* ArrowPiece(engine::Scene& scene, GameObject* parent, const char* name, MeshRenderer::Shape shape,
                         Vector3 position, Vector3 scale, Vector4 colour) {
    GameObject* go = scene.CreateGameObject(name, &parent->transform());
    go->transform().SetLocalPosition(position);
    auto* mesh = go->AddComponent<MeshRenderer>();
    mesh->shape = shape;
    mesh->scale = scale;
    mesh->color = colour;
    return mesh;
}

// A burst that swells and fades each time it is shown.
GameObject* Burst(engine::Scene& scene, GameObject* parent, const char* name, Vector4 colour, float size) {
    MeshRenderer* mesh = ArrowPiece(scene, parent, name, MeshRenderer::Shape::Sphere, {0.0f, 0.6f, 0.0f},
                                    Vector3(size), colour);
    mesh->look = MeshRenderer::Look::Sprite;
    auto* effect = mesh->gameObject().AddComponent<PoolEffect>();
    effect->lifetime = 0.8f;
    effect->size = size;
    // Hidden from the start, because it is the later activation that shows the burst.
    mesh->gameObject().SetActive(false);
    return &mesh->gameObject();
}

}  // namespace

ArrowSelection* ArrowSelection::Build(engine::Scene& scene, float reach) {
    using Shape = MeshRenderer::Shape;
    GameObject* root = scene.CreateGameObject("ArrowRotator");
    // Inactive before the component is added, so that the cycle is not armed while its fields are
    // still being filled in.
    root->SetActive(false);
    GameObject* mesh = scene.CreateGameObject("Mesh", &root->transform());
    // The arrow points along +Z: a shaft and a flat head (the cone's axis turned from +Y to +Z).
    ArrowPiece(scene, mesh, "Shaft", Shape::Box, {0.0f, 0.3f, 0.75f}, {0.32f, 0.14f, 1.5f}, kArrowColour);
    // The mesh scale applies before the rotation below, so 0.7 runs along the arrow and 0.14 is
    // the head's thickness.
    MeshRenderer* head = ArrowPiece(scene, mesh, "Head", Shape::Cone, {0.0f, 0.3f, 1.85f}, {0.9f, 0.7f, 0.14f},
                                    kArrowColour);
    head->transform().SetLocalRotation(engine::Quat::Euler({90.0f, 0.0f, 0.0f}));
    MeshRenderer* hub = ArrowPiece(scene, mesh, "Hub", Shape::Cylinder, {0.0f, 0.25f, 0.0f}, {0.5f, 0.08f, 0.5f},
                                   {0.95f, 0.55f, 0.1f, 1.0f});
    (void)hub;
    // A child of the root, not of the mesh: it turns with the arrow but keeps its size while Shake
    // scales the mesh.
    MeshRenderer* shadow = ArrowPiece(scene, root, "Shadow", Shape::Cylinder, {0.0f, 0.02f, 0.0f},
                                      {1.0f, 0.01f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.3f});

    // The sweep: a wall from the hub out to `reach`, turning with the arrow. At 360 degrees a
    // second its far end moves about reach / 10 per 60 Hz frame, so it is wide enough there not
    // to jump over a character's radar between two physics steps.
    root->SetLayer(layers::ArrowSelect);
    auto* sweep = root->AddComponent<engine::BoxCollider>();
    sweep->SetTrigger(true);
    // A reach of 30 gives a sweep 1.8 wide; below a reach of about 16.7 the minimum of 1 takes
    // over. The centre at half the reach makes the box start at the hub.
    sweep->SetSize({std::max(1.0f, reach * 0.06f), 2.0f, reach});
    sweep->SetCenter({0.0f, 1.0f, reach * 0.5f});

    auto* arrow = root->AddComponent<ArrowSelection>();
    arrow->mesh_Parent = mesh;
    arrow->arrow_Shadow = &shadow->gameObject();
    arrow->default_Pos = shadow->transform().localPosition();
    // The bursts play on after the match hides the arrow, so they stand apart from it.
    GameObject* effects = scene.CreateGameObject("ArrowEffects");
    arrow->blow_Particle = Burst(scene, effects, "Blow", {1.0f, 0.9f, 0.3f, 0.8f}, 1.4f);
    arrow->arrowBlow_Particle = Burst(scene, effects, "ArrowBlow", {1.0f, 1.0f, 1.0f, 0.8f}, 1.8f);
    arrow->_scaleupEffect = Burst(scene, effects, "ScaleUp", {0.4f, 1.0f, 0.5f, 0.7f}, 2.2f);
    return arrow;
}

// Undoes what the last cycle left behind: Finish shrinks the shadow to nothing and MoveShadow
// leaves it at the old target. loopcounter is copied afresh, so a changed loopCycle counts from
// the next enable.
void ArrowSelection::OnEnable() {
    if (arrow_Shadow) {
        arrow_Shadow->transform().SetLocalPosition(default_Pos);
        arrow_Shadow->transform().SetLocalScale(default_Scale);
    }
    if (arrowBlow_Particle) arrowBlow_Particle->SetActive(false);
    if (blow_Particle) blow_Particle->SetActive(false);
    loopcounter = loopCycle;
    isLoopCompleted = false;
    isReachedEndPoint = false;
    // Only marks the cycle as due. Spin reads duration and loopcounter in the next Update, so
    // whoever enables the arrow can still set them after activating it.
    cycleDue_ = true;
}

void ArrowSelection::Update() {
    if (!cycleDue_) return;
    cycleDue_ = false;
    Spin();
}

// Makes loopcounter full turns of `duration` seconds each, 5 s with the defaults. The linear ease
// keeps the speed even, so no pause shows between one turn and the next.
void ArrowSelection::Spin() {
    spinning = true;
    engine::Tween::RotateBy(transform(), {0.0f, 360.0f, 0.0f}, duration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(loopcounter, engine::LoopType::Incremental)
        .SetTarget(&gameObject())
        .OnComplete([this] {
            // Cleared before the turn starts, so radars crossed on the way to the target neither
            // sound nor light up.
            spinning = false;
            isLoopCompleted = true;
            TurnToTarget();
        });
}

// Without a target the cycle goes straight to Finish, since the match waits for the event raised
// there.
void ArrowSelection::TurnToTarget() {
    if (!endTarget) {
        spdlog::warn("ArrowSelection: no end target; the cycle ends where the arrow points");
        Finish();
        return;
    }
    // Only the yaw turns: the target is looked at on the arrow's own height.
    engine::Vector3 aim = endTarget->transform().position();
    aim.y = transform().position().y;
    engine::Tween::LookAt(transform(), aim, endduration)
        .SetEase(engine::Ease::OutBounce)
        .SetTarget(&gameObject())
        .OnComplete([this] { Shake(); });
}

// Shakes only the mesh parent; the sweep collider sits on the root and is not distorted.
void ArrowSelection::Shake() {
    if (!mesh_Parent) {
        MoveShadow();
        return;
    }
    engine::Tween::ShakeScale(mesh_Parent->transform(), 0.2f, 1.0f, 10, 90.0f, true)
        .SetEase(engine::Ease::InOutBounce)
        .SetTarget(&gameObject())
        .OnComplete([this] { MoveShadow(); });
}

void ArrowSelection::MoveShadow() {
    isReachedEndPoint = true;
    if (!arrow_Shadow || !endTarget) {
        Finish();
        return;
    }
    // The destination is read once, here: a target that moves during the slide is not followed.
    engine::Tween::Move(arrow_Shadow->transform(), endTarget->transform().position(), 0.5f)
        .SetEase(engine::Ease::InOutElastic)
        .SetTarget(&gameObject())
        .OnComplete([this] { Finish(); });
}

// Reached after the shadow slide or directly from a step that lacked its object, so endTarget is
// tested again for each part. Without a target the ArrowBlow burst is left out and the others play
// where they last stood.
void ArrowSelection::Finish() {
    if (arrowBlow_Particle && endTarget) {
        arrowBlow_Particle->transform().SetPosition(endTarget->transform().position());
        arrowBlow_Particle->SetActive(true);
    }
    if (blow_Particle) {
        if (endTarget) blow_Particle->transform().SetPosition(endTarget->transform().position());
        blow_Particle->SetActive(true);
    }
    // Runs on by itself for 0.3 s; the event below does not wait for it.
    if (arrow_Shadow) engine::Tween::Scale(arrow_Shadow->transform(), 0.0f, 0.3f).SetTarget(&gameObject());
    // The chosen character's scale-up effect plays where that character stands.
    if (_scaleupEffect) {
        if (endTarget) _scaleupEffect->transform().SetPosition(endTarget->transform().position());
        // Switched off first so that it restarts even if still active from an earlier cycle;
        // OnEnable does not hide this burst as it does the other two.
        _scaleupEffect->SetActive(false);
        _scaleupEffect->SetActive(true);
    }
    // Raised last, because a listener may start the match and hide the arrow; by now the bursts
    // are placed and playing.
    OnCallbackArrowCycleEnd.Invoke();
}

void ArrowSelection::OnDisable() {
    // The spin turns relative to the current rotation, so each cycle has to begin from the same
    // heading.
    transform().SetLocalRotation(engine::Quat::identity);
    // A disable in mid-spin may come before the completion callback that would clear this.
    spinning = false;
}

void ArrowSelection::OnTriggerEnter(engine::Collider& other) {
    if (!spinning || !other.gameObject().CompareTag("RadarContainer")) return;
    SFXController::Play(SoundClip::arrowSelect, 0.7f);
    current_Radar = &other.gameObject();
    // The radar's first child is the part that is lit; a radar without children still sounds and
    // becomes current.
    if (other.transform().childCount() > 0) other.transform().GetChild(0)->gameObject().SetActive(true);
}

// Unlike entering, leaving does not ask for `spinning`: a radar lit during the spin must go dark
// even if the arrow leaves it during the turn.
void ArrowSelection::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("RadarContainer")) return;
    if (other.transform().childCount() > 0) other.transform().GetChild(0)->gameObject().SetActive(false);
    // Neighbouring radars can overlap: after entering A, entering B and leaving A, the current one
    // is B and must stay.
    if (current_Radar.get() == &other.gameObject()) current_Radar = nullptr;
}

}  // namespace hideseek
