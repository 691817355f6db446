/*
 * Build makes an inactive root with one thin box per piece, and the burst reuses these boxes on
 * every showing. OnEnable draws a velocity and a spin for each child and puts it back at the
 * start; Update then moves the pieces until lifetime is over and deactivates the root. The vectors
 * are matched to the children by index, so the child order must not change during a burst.
 */
#include "level/ConfettiBurst.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek {

namespace {
const std::array<engine::Vector4, 5> kPaper{{{1.0f, 0.25f, 0.35f, 1.0f},
                                              {1.0f, 0.85f, 0.2f, 1.0f},
                                              {0.3f, 0.8f, 1.0f, 1.0f},
                                              {0.45f, 1.0f, 0.45f, 1.0f},
                                              {0.85f, 0.45f, 1.0f, 1.0f}}};
}  // namespace

ConfettiBurst* ConfettiBurst::Build(engine::Scene& scene, engine::Transform* parent, int pieces) {
    engine::GameObject* root = scene.CreateGameObject("Confetti", parent);
    root->SetActive(false);  // built hidden: a burst draws its directions only when shown
    for (int i = 0; i < pieces; ++i) {
        engine::GameObject* piece = scene.CreateGameObject("Piece " + std::to_string(i), &root->transform());
        auto* paper = piece->AddComponent<engine::MeshRenderer>();
        paper->shape = engine::MeshRenderer::Shape::Box;
        paper->scale = {0.16f, 0.02f, 0.1f};
        // The colours repeat in turn, so piece 5 has the colour of piece 0.
        paper->color = kPaper[static_cast<size_t>(i) % kPaper.size()];
    }
    return root->AddComponent<ConfettiBurst>();
}

// Directions come from the shared generator so that a seeded run replays; the draws happen only
// when a burst is shown.
void ConfettiBurst::OnEnable() {
    age_ = 0.0f;
    const size_t n = static_cast<size_t>(transform().childCount());
    velocity_.assign(n, engine::Vector3{0.0f});
    spin_.assign(n, engine::Vector3{0.0f});
    // An empty list forces Update to rebuild the turns. Otherwise a first frame as long as the
    // last one would keep the turns of the old spins.
    turn_.clear();  // new spins
    for (size_t i = 0; i < n; ++i) {
        const float yaw = engine::Random::Range(0.0f, 360.0f);
        // At launchSpeed 6 a piece goes outward at 1.2 to 3 m/s and upward at 3.6 to 6 m/s.
        const float out = engine::Random::Range(0.2f, 0.5f) * launchSpeed;
        const float up = engine::Random::Range(0.6f, 1.0f) * launchSpeed;
        const engine::Vector3 dir = engine::Quat::Euler(0.0f, yaw, 0.0f) * engine::Vector3(0.0f, 0.0f, 1.0f);
        velocity_[i] = dir * out + engine::Vector3(0.0f, up, 0.0f);
        spin_[i] = {engine::Random::Range(-540.0f, 540.0f), engine::Random::Range(-540.0f, 540.0f), 0.0f};
        engine::Transform* piece = transform().GetChild(static_cast<int>(i));
        piece->SetLocalPosition({0.0f, 0.3f, 0.0f});
        piece->SetLocalRotation(engine::Quat::identity);
    }
}

void ConfettiBurst::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        gameObject().SetActive(false);
        return;
    }
    // The smaller count keeps the indices valid if children were added or removed since OnEnable.
    const size_t n = std::min(velocity_.size(), static_cast<size_t>(transform().childCount()));
    // Frames of one length turn each piece by the same quaternion.
    if (turn_.size() != n || std::memcmp(&turnStep_, &dt, sizeof dt) != 0) {
        turn_.resize(n);
        // A spin of 540 degrees per second over a 0.02 s frame gives a turn of 10.8 degrees.
        for (size_t i = 0; i < n; ++i) turn_[i] = engine::Quat::Euler(spin_[i] * dt);
        turnStep_ = dt;
    }
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* piece = transform().GetChild(static_cast<int>(i));
        velocity_[i].y -= gravity * dt;
        // A 0.02 s frame keeps 0.984 of the speed. The inner limit stops the factor at zero for
        // frames over 1.25 s, where it would otherwise turn negative and reverse the piece.
        velocity_[i] *= 1.0f - std::min(1.0f, 0.8f * dt);  // air slows the paper
        engine::Vector3 at = piece->localPosition() + velocity_[i] * dt;
        // Height is measured from the burst's origin; a piece that has come down stays at 0.02 and
        // can still slide sideways.
        if (at.y < 0.02f) at.y = 0.02f;
        piece->SetLocalPosition(at);
        piece->SetLocalRotation(piece->localRotation() * turn_[i]);
    }
}

}  // namespace hideseek
