#include "frontend/SplashScreen.h"

#include "engine/tween/Tween.h"

namespace hideseek {

SplashScreen* SplashScreen::instance = nullptr;

void SplashScreen::Awake() { instance = this; }

void SplashScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SplashScreen::ShowSplash() {
    ++timesShown;
    if (!curtain) return;
    curtain->SetActive(true);
    engine::Ref<engine::GameObject> keep = curtain;
    // Real time: the curtain also covers a paused game.
    engine::Tween::DelayedCall(showSeconds, [keep] {
        if (keep) keep->SetActive(false);
    }, true).SetTarget(curtain.get());
}

}  // namespace hideseek
