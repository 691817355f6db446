/*
 * Turns contact with the radar's trigger volume into a catch by the owning character. Entering the
 * volume leads to TryCatch, which asks the owner, tells the listeners and then hands the catch
 * over; isStop blocks this path at both steps.
 */
#include "characters/RadarHandler.h"

#include "characters/MovementController.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace hideseek {

void RadarHandler::StartRadar() {
    isStop = false;
    isStarted = true;
    ShowDisplays(true);
}

// Only catching ends here: the displays stay as they are until ShowDisplays is called.
void RadarHandler::StopRadar() { isStop = true; }

void RadarHandler::ShowDisplays(bool show) {
    if (radarDisplay) radarDisplay->SetActive(show);
    if (radarSweep) radarSweep->SetActive(show);
}

MovementController* RadarHandler::Owner() const {
    if (auto* own = GetComponent<MovementController>()) return own;
    engine::Transform* up = transform().parent();
    return up ? up->gameObject().GetComponentInParent<MovementController>() : nullptr;
}

bool RadarHandler::TryCatch(MovementController& target) {
    MovementController* owner = Owner();
    if (!owner || isStop || !owner->CanCatch(target)) return false;
    // Listeners run after CanCatch has agreed, so they do not hear of a target it refuses.
    for (const auto& cb : onCaught)
        if (cb) cb(target);
    return owner->CatchHider(target, MovementController::CatchBy::Radar);
}

void RadarHandler::OnTriggerEnter(engine::Collider& other) {
    if (isStop) return;
    if (auto* target = other.gameObject().GetComponent<MovementController>()) TryCatch(*target);
}

}  // namespace hideseek
