/*
 * Opens and closes the cross-promotion panel for callers that find the component through
 * `instance`, which is set from Awake until OnDestroy.
 */
#include "services/CrossPromotions.h"

#include <spdlog/spdlog.h>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "services/AdsManager.h"

namespace hideseek {

CrossPromotions* CrossPromotions::instance = nullptr;

void CrossPromotions::Awake() { instance = this; }

void CrossPromotions::OnDestroy() {
    // A newer component may have taken over `instance` in its own Awake and must stay registered.
    if (instance == this) instance = nullptr;
}

void CrossPromotions::Open() {
    if (panel) panel->SetActive(true);
}

void CrossPromotions::InstallCpGame() {
    ++installsOpened;
    spdlog::info("GT >> cross promotion: open {}", cpLink);
}

void CrossPromotions::CloseCpPanel() {
    if (AdsManager::instance) AdsManager::instance->ShowBannerAd();
    engine::Time::SetTimeScale(1.0f);
    // The callback holds this copy instead of the component, so it does not need the component to
    // exist half a second later.
    engine::Ref<engine::GameObject> keep = panel;
    // Real time: the panel may close while the game is still paused.
    engine::Tween::DelayedCall(0.5f, [keep] {
        if (keep) keep->SetActive(false);
    }, true).SetTarget(panel.get());
}

}  // namespace hideseek
