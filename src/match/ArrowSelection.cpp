#include "match/ArrowSelection.h"

#include <spdlog/spdlog.h>

#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "frontend/SFXController.h"

namespace hideseek {

engine::Event<> ArrowSelection::OnCallbackArrowCycleEnd;

void ArrowSelection::OnEnable() {
    if (arrow_Shadow) {
        arrow_Shadow->transform().localPosition = default_Pos;
        arrow_Shadow->transform().localScale = default_Scale;
    }
    if (arrowBlow_Particle) arrowBlow_Particle->SetActive(false);
    if (blow_Particle) blow_Particle->SetActive(false);
    loopcounter = loopCycle;
    isLoopCompleted = false;
    isReachedEndPoint = false;
    cycleDue_ = true;
}

void ArrowSelection::Update() {
    if (!cycleDue_) return;
    cycleDue_ = false;
    Spin();
}

void ArrowSelection::Spin() {
    spinning = true;
    engine::Tween::RotateBy(transform(), {0.0f, 360.0f, 0.0f}, duration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(loopcounter, engine::LoopType::Incremental)
        .SetTarget(&gameObject())
        .OnComplete([this] {
            spinning = false;
            isLoopCompleted = true;
            TurnToTarget();
        });
}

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
    engine::Tween::Move(arrow_Shadow->transform(), endTarget->transform().position(), 0.5f)
        .SetEase(engine::Ease::InOutElastic)
        .SetTarget(&gameObject())
        .OnComplete([this] { Finish(); });
}

void ArrowSelection::Finish() {
    if (arrowBlow_Particle && endTarget) {
        arrowBlow_Particle->transform().SetPosition(endTarget->transform().position());
        arrowBlow_Particle->SetActive(true);
    }
    if (blow_Particle) blow_Particle->SetActive(true);
    if (arrow_Shadow) engine::Tween::Scale(arrow_Shadow->transform(), 0.0f, 0.3f).SetTarget(&gameObject());
    if (_scaleupEffect) _scaleupEffect->SetActive(true);
    OnCallbackArrowCycleEnd.Invoke();
}

void ArrowSelection::OnDisable() {
    transform().localRotation = engine::Quat::identity;
    spinning = false;
}

void ArrowSelection::OnTriggerEnter(engine::Collider& other) {
    if (!spinning || !other.gameObject().CompareTag("RadarContainer")) return;
    SFXController::Play(SoundClip::arrowSelect, 0.7f);
    current_Radar = &other.gameObject();
    if (other.transform().childCount() > 0) other.transform().GetChild(0)->gameObject().SetActive(true);
}

void ArrowSelection::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("RadarContainer")) return;
    if (other.transform().childCount() > 0) other.transform().GetChild(0)->gameObject().SetActive(false);
    if (current_Radar.get() == &other.gameObject()) current_Radar = nullptr;
}

}  // namespace hideseek
