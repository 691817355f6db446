/*
 * Puts up the rating prompt and handles its two answers. Build makes the canvas, the panel and the
 * buttons, and ShowRateUs opens the prompt unless the saved rating flag is set. Both answers close
 * it; Rate also passes on to the match manager, or saves the flag itself when there is none.
 */
#include "frontend/RateUsManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "frontend/SFXController.h"
#include "frontend/Toast.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"
#include "shared/PrefKeys.h"

namespace hideseek {

RateUsManager* RateUsManager::instance = nullptr;

namespace {
constexpr int kPromptLayer = 50;  // over the screens, under toasts
}

RateUsManager* RateUsManager::Build(engine::Scene& scene) {
    engine::GameObject* root = UiBuild::Child(scene, "RateUsCanvas", nullptr);
    root->AddComponent<engine::Canvas>()->sortOrder = kPromptLayer;
    auto* rateUs = root->AddComponent<RateUsManager>();
    engine::GameObject* prompt = UiBuild::Panel(scene, "RateUs", root, "Rate us");
    UiBuild::Label(scene, "RateUsText", prompt, "Enjoying the game? Tell others in the store!");
    // Both listeners test this reference on each press, so a press does nothing once the reference
    // is empty.
    engine::Ref<RateUsManager> self(rateUs);
    UiBuild::Button(scene, "RateNow", prompt, "Rate now")->onClick.AddListener([self] {
        if (self) self->Rate();
    });
    UiBuild::Button(scene, "Later", prompt, "Later")->onClick.AddListener([self] {
        if (self) self->Later();
    });
    rateUs->prompt = prompt;
    return rateUs;
}

void RateUsManager::Awake() { instance = this; }

void RateUsManager::OnDestroy() {
    // Awake lets a newer component take the slot, so an older one must not clear it on its way
    // out.
    if (instance == this) instance = nullptr;
}

void RateUsManager::ShowRateUs() {
    // A player who already rated is not asked again.
    if (keys::RateUs.Get() > 0) return;
    // Counts only the requests that got past the saved flag.
    ++timesShown;
    if (prompt) prompt->SetActive(true);
}

void RateUsManager::Rate() {
    SFXController::Play(SoundClip::click, 0.7f);
    if (GameManagerFixed::instance) GameManagerFixed::instance->RateUs();
    else keys::RateUs.Set(1);
    if (prompt) prompt->SetActive(false);
    Toast::Show("Thank you!");
}

// Nothing is saved here, so the next ShowRateUs opens the prompt again.
void RateUsManager::Later() {
    SFXController::Play(SoundClip::click, 0.7f);
    if (prompt) prompt->SetActive(false);
}

}  // namespace hideseek
