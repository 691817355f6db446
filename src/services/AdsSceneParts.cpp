/*
 * Builds the advert-related widgets of a scene: the banner strip, the no-advert notice, the
 * cross-promotion panel and the consent panel under the canvas, then the purchase and restore
 * buttons under the menu. Widgets that other code must reach are handed over through fields of the
 * UI controller and the match manager. Starting visibility is read from AdsManager and
 * PrivacyConsent during the build, while button presses call the services directly.
 */
#include "services/AdsSceneParts.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPanel.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/BannerAdCross.h"
#include "services/CrossPromotions.h"
#include "services/IAPController.h"
#include "services/PrivacyConsent.h"
#include "services/StoreProducts.h"

namespace hideseek {

namespace {

// A null parent creates the object without a parent transform instead of failing.
engine::GameObject* Child(engine::Scene& scene, const std::string& name, engine::GameObject* parent) {
    return scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
}

void Label(engine::Scene& scene, const std::string& name, engine::GameObject* parent, const std::string& text) {
    Child(scene, name, parent)->AddComponent<engine::Text>()->text = text;
}

// Text and button sit on the same object, and the button's label points at that text, so the
// caption can be changed through the button.
engine::Button* Button(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                       const std::string& caption, std::function<void()> onClick) {
    engine::GameObject* go = Child(scene, name, parent);
    auto* label = go->AddComponent<engine::Text>();
    label->text = caption;
    auto* button = go->AddComponent<engine::Button>();
    button->label = label;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace

void AdsSceneParts::Build(engine::Scene& scene, engine::GameObject* canvas, engine::GameObject* menu,
                          UIController& ui, GameManagerFixed& gm) {
    // The banner strip: loose widgets of the canvas are drawn along the bottom edge.
    engine::GameObject* strip = Child(scene, "BannerStrip", canvas);
    Label(scene, "BannerText", strip, "Advert");
    Button(scene, "BannerCross", strip, "X (no adverts for a while)", [] { BannerAdCross::CrossAdFunctionality(); });
    // AdsManager outlives scene rebuilds, so a banner may already be on screen when this strip is
    // created. The strip starts visible only if the manager exists, its banner is displayed and
    // noAds is not 1.
    const bool bannerUp = AdsManager::instance && AdsManager::instance->bannerDisplayed && !AdsManager::instance->CheckNoAds();
    strip->SetActive(bannerUp);
    gm.bannerImage = strip;

    engine::GameObject* overlay = Child(scene, "AdNotLoaded", canvas);
    overlay->AddComponent<engine::UIPanel>()->title = "Advert";
    Label(scene, "AdNotLoadedText", overlay, "No advert available right now");
    overlay->SetActive(false);
    ui.adNotLoadedOverlay = overlay;

    engine::GameObject* cp = Child(scene, "CrossPromotion", canvas);
    cp->AddComponent<engine::UIPanel>()->title = "Try our other game";
    auto* promotions = cp->AddComponent<CrossPromotions>();
    promotions->panel = cp;
    // Copied once here, so a later change to the manager's link does not reach this panel.
    if (AdsManager::instance) promotions->cpLink = AdsManager::instance->cpLink;
    Button(scene, "Install", cp, "Install", [promotions] { promotions->InstallCpGame(); });
    Button(scene, "Close", cp, "Close", [promotions] { promotions->CloseCpPanel(); });
    cp->SetActive(false);

    // The privacy-consent panel, until the player agrees.
    engine::GameObject* consent = Child(scene, "Consent", canvas);
    auto* consentPanel = consent->AddComponent<engine::UIPanel>();
    consentPanel->title = "Your privacy";
    consentPanel->modal = true;  // asked before the menu shows
    Label(scene, "ConsentText", consent, "We and our partners use data for adverts and analytics.");
    Button(scene, "PrivacyPolicy", consent, "Privacy policy", [] { PrivacyConsent::OnClickPrivacyPolicyButton(); });
    Button(scene, "Terms", consent, "Terms and conditions", [] { PrivacyConsent::OnClickTermsConditionButton(); });
    // The handler keeps a Ref and tests it after the consent call, before hiding the panel.
    engine::Ref<engine::GameObject> consentRef = consent;
    Button(scene, "Agree", consent, "Agree", [consentRef] {
        PrivacyConsent::OnClickAgreeButton();
        if (consentRef) consentRef->SetActive(false);
    });
    consent->SetActive(PrivacyConsent::NeedsAnswer());

    // Without a menu the canvas widgets above are still built, but ui.noAdsBtns gains no entry.
    if (!menu) return;
    engine::GameObject* noAds = Child(scene, "NoAds", menu);
    // The front end binds the purchase at each level and hides the button once adverts are gone.
    ui.noAdsBtns.emplace_back(Button(scene, "NoAdsBuy", noAds, "Remove adverts  $2.99", {}));
    // Hides the whole group, not just the button. Restore hangs directly on the menu, so it stays
    // available when noAds is 1.
    if (AdsManager::instance && AdsManager::instance->CheckNoAds()) noAds->SetActive(false);
    Button(scene, "RestorePurchases", menu, "Restore purchases", [] {
        // The controller is looked up at each press, so a press does nothing while there is none.
        if (IAPController::Instance) IAPController::Instance->Restore();
    });
}

}  // namespace hideseek
