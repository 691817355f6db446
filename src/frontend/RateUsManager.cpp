#include "frontend/RateUsManager.h"

#include "match/GameManagerFixed.h"
#include "shared/PrefKeys.h"

namespace hideseek {

RateUsManager* RateUsManager::instance = nullptr;

void RateUsManager::Awake() { instance = this; }

void RateUsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void RateUsManager::ShowRateUs() {
    // A player who already rated is not asked again.
    if (keys::RateUs.Get() > 0) return;
    ++timesShown;
    if (prompt) prompt->SetActive(true);
}

void RateUsManager::Rate() {
    if (GameManagerFixed::instance) GameManagerFixed::instance->RateUs();
    Later();
}

void RateUsManager::Later() {
    if (prompt) prompt->SetActive(false);
}

}  // namespace hideseek
