#include "characters/CharacterPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace hideseek {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kFollowRate = 14.0f;  // 1/s: how fast a new pose takes over from the last one

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

CharacterPose::Pose Blend(const CharacterPose::Pose& a, const CharacterPose::Pose& b, float k) {
    auto mix = [k](float x, float y) { return x + (y - x) * k; };
    CharacterPose::Pose p;
    p.lift = mix(a.lift, b.lift);
    p.air = mix(a.air, b.air);
    p.lean = mix(a.lean, b.lean);
    p.roll = mix(a.roll, b.roll);
    p.yaw = mix(a.yaw, b.yaw);
    p.nod = mix(a.nod, b.nod);
    p.stride = mix(a.stride, b.stride);
    p.handSwing = mix(a.handSwing, b.handSwing);
    p.handRaise = mix(a.handRaise, b.handRaise);
    p.reach = mix(a.reach, b.reach);
    return p;
}

}  // namespace

void CharacterPose::AddPiece(engine::GameObject& piece, Part part, Posing posing) {
    const engine::Transform& t = piece.transform();
    (posing == Posing::EveryFrame ? everyFrame_ : whenDrawn_).push_back({&piece, part, t.localPosition(), t.localRotation()});
}

void CharacterPose::OnCloned(const engine::CloneMap& map) {
    for (auto* pieces : {&everyFrame_, &whenDrawn_})
        for (Piece& p : *pieces) map.RemapInPlace(p.object);
    animator_ = nullptr;
}

CharacterPose::Pose CharacterPose::PoseFor(const engine::Animator& animator, float clock) {
    Pose p;
    const float n = animator.normalizedTime();
    const std::string& state = animator.currentStateName();
    // A flag the controller does not have (the menu's preview has only Win and Lose) reads as off,
    // without the warning a missing parameter logs.
    if (animator.GetBool("Celebration", celebration_) || state == "Win") {
        // Hops with both hands up, turning a little from side to side.
        p.air = 0.3f * std::abs(std::sin(clock * kTau * 0.7f));
        p.handRaise = 1.0f;
        p.yaw = 25.0f * std::sin(clock * 2.2f);
        p.handSwing = 0.2f * std::sin(clock * kTau * 1.4f);
        return p;
    }
    if (animator.GetBool("loose", loose_) || state == "Lose") {
        // Slumped forward, head hanging, rocking slowly.
        p.lean = 16.0f;
        p.nod = 24.0f;
        p.lift = -0.05f;
        p.roll = 4.0f * std::sin(clock * 1.6f);
        return p;
    }
    if (state == "Catch") {
        // A lunge: leaning in with both hands forward, back upright by the end of the clip.
        const float k = std::sin(3.1415927f * Clamp01(n));
        p.lean = 24.0f * k;
        p.reach = k;
        p.lift = 0.04f * k;
        p.stride = 0.6f * k;
        return p;
    }
    if (state == "Hit" || state == "Freeze" || state == "Trap" || state == "Stun") {
        // Knocked back and shaking, settling as the clip runs out.
        const float k = 1.0f - Clamp01(n);
        p.lean = -14.0f * k;
        p.roll = 16.0f * k * std::sin(clock * 24.0f);
        p.handRaise = 0.45f * k;
        return p;
    }
    const bool floating = animator.GetBool("FloatGhost", floatGhost_);
    if (animator.GetBool("Swimming", swimming_)) {
        const float phase = clock * kTau * 0.9f;
        p.lean = 40.0f;
        p.reach = 0.5f + 0.5f * std::sin(phase);
        p.stride = 0.5f * std::sin(phase * 2.0f);
        p.lift = -0.1f;
    } else if (state == "Run") {
        // One stride a clip loop: feet and hands swing in opposition, the body bobs twice.
        const float phase = n * kTau;
        p.stride = std::sin(phase);
        p.handSwing = -std::sin(phase);
        p.lift = 0.06f * std::abs(std::sin(phase));
        p.lean = 10.0f;
        p.nod = -4.0f;
    } else {
        // Breathing.
        p.lift = 0.015f * std::sin(clock * 2.6f);
        p.handSwing = 0.08f * std::sin(clock * 1.3f);
        p.nod = 3.0f * std::sin(clock * 1.3f);
    }
    if (floating) {
        // A ghost hovers, its feet off the ground and barely moving.
        p.air = 0.2f + 0.06f * std::sin(clock * 3.0f);
        p.roll += 4.0f * std::sin(clock * 1.7f);
        p.stride *= 0.3f;
        p.handRaise = std::max(p.handRaise, 0.25f);
    }
    return p;
}

void CharacterPose::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    if (!animator_) {
        animator_ = GetComponent<engine::Animator>();
        celebration_ = loose_ = floatGhost_ = swimming_ = {};
    }
    const engine::Animator* animator = animator_.get();
    if (!animator || !animator->controller()) return;
    clock_ += dt;
    current_ = Blend(current_, PoseFor(*animator, clock_), 1.0f - std::exp(-kFollowRate * dt));
    posed_ = true;
    Apply(current_, everyFrame_, false);
}

void CharacterPose::OnWillRender() {
    if (posed_) Apply(current_, whenDrawn_, true);
}

void CharacterPose::Apply(const Pose& pose, std::vector<Piece>& pieces, bool shownOnly) {
    using engine::Quat::AngleAxis;
    using engine::Quat::Product;
    const engine::Vector3 up{0.0f, 1.0f, 0.0f}, right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    // A positive angle about +X tips +Y towards +Z, the way the model faces.
    const engine::Quaternion yaw = AngleAxis(pose.yaw, up);
    const engine::Quaternion body = Product(Product(yaw, AngleAxis(-pose.roll, forward)), AngleAxis(pose.lean, right));
    // The head's nod, made at the first head piece (the hand alone needs none).
    engine::Quaternion nod{1.0f, 0.0f, 0.0f, 0.0f}, head = body;
    bool nodMade = false;
    const engine::Vector3 hip{0.0f, hipHeight, 0.0f}, neck{0.0f, neckHeight, 0.0f};
    const engine::Vector3 rise{0.0f, pose.lift + pose.air, 0.0f};
    auto upper = [&](const engine::Vector3& local) { return hip + body * (local - hip) + rise; };
    for (Piece& p : pieces) {
        engine::GameObject* go = p.object.get();
        if (!go || (shownOnly && !go->activeSelf())) continue;
        engine::Transform& t = go->transform();
        engine::Vector3 at = p.restPosition;
        engine::Quaternion turn = body;
        switch (p.part) {
            case Part::Upper: break;
            case Part::Head:
                if (!nodMade) {
                    nod = AngleAxis(pose.nod, right);
                    head = Product(body, nod);
                    nodMade = true;
                }
                at = neck + nod * (at - neck);
                turn = head;
                break;
            case Part::HandLeft:
            case Part::HandRight: {
                const float side = p.part == Part::HandLeft ? 1.0f : -1.0f;
                const float raise = Clamp01(pose.handRaise);
                at.z += handReach * (side * pose.handSwing + 1.2f * pose.reach);
                at.y += raise * (neckHeight + 0.25f * hipHeight - at.y) + 0.15f * pose.reach * hipHeight;
                at.x *= 1.0f + 0.35f * raise;
                break;
            }
            case Part::FootLeft:
            case Part::FootRight: {
                const float side = p.part == Part::FootLeft ? 1.0f : -1.0f;
                const float swing = side * pose.stride;
                // Feet stay planted under the hips: the body's lean, roll and bob do not carry them.
                t.SetLocalPosition(p.restPosition + engine::Vector3(0.0f, pose.air + footReach * 0.3f * std::max(0.0f, swing),
                                                                    footReach * swing));
                t.SetLocalRotation(Product(yaw, p.restRotation));
                continue;
            }
        }
        t.SetLocalPosition(upper(at));
        t.SetLocalRotation(Product(turn, p.restRotation));
    }
}

}  // namespace hideseek
