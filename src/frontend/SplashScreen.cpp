/*
 * Covers the window with a curtain and a filling bar for a set stretch of real time. Start calls
 * ShowSplash, which refills the countdown and raises the curtain; Update runs it down and lowers
 * the curtain at zero. The component sits on the root and not on the curtain, so hiding the
 * curtain leaves the component's own object active for the next ShowSplash.
 */
#include "frontend/SplashScreen.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frontend/UiBuild.h"

namespace hideseek {

SplashScreen* SplashScreen::instance = nullptr;

namespace {
constexpr int kSplashLayer = 100;  // over everything
}

SplashScreen* SplashScreen::Build(engine::Scene& scene) {
    engine::GameObject* root = UiBuild::Child(scene, "SplashCanvas", nullptr);
    root->AddComponent<engine::Canvas>()->sortOrder = kSplashLayer;
    auto* splash = root->AddComponent<SplashScreen>();
    splash->curtain = UiBuild::Panel(scene, "Splash", root, "Hide and Seek", engine::UIPanel::Placement::Curtain);
    UiBuild::Label(scene, "SplashText", splash->curtain.get(), "Get ready to hide... or to seek!");
    splash->loadingBar = UiBuild::Child(scene, "Loading", splash->curtain.get())->AddComponent<engine::Image>();
    splash->loadingBar->type = engine::Image::Type::Filled;
    splash->loadingBar->fillMethod = engine::Image::FillMethod::Horizontal;
    return splash;
}

void SplashScreen::Awake() { instance = this; }

void SplashScreen::Start() { ShowSplash(); }

void SplashScreen::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// A call while the curtain is already up starts the full time and the bar again from the
// beginning.
void SplashScreen::ShowSplash() {
    ++timesShown;
    secondsLeft = showSeconds;
    if (loadingBar) loadingBar->SetFillAmount(0.0f);
    if (curtain) curtain->SetActive(true);
}

void SplashScreen::Update() {
    // This also proves that curtain is set, which the last line of the method relies on.
    if (!Showing()) return;
    // Real time: the curtain also covers a paused game.
    secondsLeft -= engine::Time::unscaledDeltaTime();
    // With showSeconds at 2 and 0.5 left, the bar stands at 0.75. The test avoids dividing by
    // zero, and the clamp holds the bar at 1 when the last frame overshoots.
    if (loadingBar && showSeconds > 0.0f) loadingBar->SetFillAmount(std::clamp(1.0f - secondsLeft / showSeconds, 0.0f, 1.0f));
    if (secondsLeft <= 0.0f) curtain->SetActive(false);
}

}  // namespace hideseek
