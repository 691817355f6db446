#include "frontend/MenuScreens.h"

#include <memory>
#include <string>

#include "content/ContentLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"
#include "progression/KeyChestManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/IAPController.h"
#include "services/StoreProducts.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {

using engine::GameObject;
using engine::Scene;

// The preview stands in front of the game camera, left of the menu windows, wherever the camera
// is; its children are placed in canvas units (1 unit = 1 cm), as the panels move the preview.
const engine::Vector3 kPreviewAnchor{-8.5f, -0.5f, 10.0f};
constexpr float kCanvasUnit = 0.01f;
constexpr float kPreviewScale = 2.5f;  // the model on show, larger than life to read at menu distance
constexpr float kPulseSeconds = 1.2f;  // one beat of the attention chain

constexpr auto* Child = &UiBuild::Child;

constexpr auto* Label = &UiBuild::Label;

constexpr auto* MakeButton = &UiBuild::Button;

GameObject* PanelOf(UIController& ui, Panel p) { return ui.Panels[static_cast<size_t>(ToIndex(p))].get(); }

// An icon-sized picture: the window draws the icon its sprite names, dimmed by its alpha.
engine::Image* Icon(Scene& scene, const std::string& name, GameObject* parent, const std::string& sprite) {
    auto* image = Child(scene, name, parent)->AddComponent<engine::Image>();
    image->sprite = sprite;
    return image;
}

// A shop button behind the store tutorial: interactable once "StoreUnlocked", its first child the lock.
engine::Button* StoreButton(Scene& scene, UIController& ui, const std::string& name, GameObject* parent,
                            const std::string& caption) {
    engine::Button* button = MakeButton(scene, name, parent, caption);
    Icon(scene, "Lock", &button->gameObject(), "Lock");
    button->interactable = false;
    ui.storeButtons.emplace_back(button);
    return button;
}

std::shared_ptr<const engine::AnimatorController> PreviewAnimator() {
    using C = engine::AnimatorController;
    static const auto shared = [] {
        auto c = std::make_shared<C>();
        c->parameters = {{"Win", C::ParameterType::Bool, 0.0f},
                         {"Lose", C::ParameterType::Bool, 0.0f},
                         {"Character", C::ParameterType::Int, 0.0f}};
        for (const char* state : {"Idle", "Win", "Lose"}) {
            C::State s;
            s.name = state;
            s.clip.length = 1.0f;
            s.clip.loop = true;
            c->states.push_back(s);
        }
        c->defaultState = "Idle";
        c->transitions.push_back({"Idle", "Win", {{"Win", C::ConditionMode::If, 0.0f}}, false, 1.0f, false});
        c->transitions.push_back({"Idle", "Lose", {{"Lose", C::ConditionMode::If, 0.0f}}, false, 1.0f, false});
        c->transitions.push_back({"Win", "Idle", {{"Win", C::ConditionMode::IfNot, 0.0f}}, false, 1.0f, false});
        c->transitions.push_back({"Lose", "Idle", {{"Lose", C::ConditionMode::IfNot, 0.0f}}, false, 1.0f, false});
        return std::shared_ptr<const C>(std::move(c));
    }();
    return shared;
}

std::shared_ptr<const engine::AnimatorController> PulseAnimator() {
    using C = engine::AnimatorController;
    static const auto shared = [] {
        auto c = std::make_shared<C>();
        C::State pulse;
        pulse.name = "Pulse";
        pulse.clip.length = kPulseSeconds;
        c->states.push_back(pulse);
        return std::shared_ptr<const C>(std::move(c));
    }();
    return shared;
}

// A holder of one inactive model per item, shown one at a time by the get-now offers.
GameObject* ItemPreviews(Scene& scene, const std::string& name, GameObject* anchor, const std::vector<engine::Vector3>& colours,
                         const std::vector<float>& sizes, engine::MeshRenderer::Shape shape) {
    GameObject* holder = Child(scene, name, anchor);
    holder->transform().SetLocalScale(engine::Vector3(1.0f / kCanvasUnit));
    for (size_t i = 0; i < colours.size(); ++i) {
        GameObject* model = Child(scene, name + " " + std::to_string(i), holder);
        auto* mesh = model->AddComponent<engine::MeshRenderer>();
        mesh->shape = shape;
        mesh->scale = engine::Vector3(sizes[i]);
        mesh->offset = {0.0f, sizes[i] * 0.5f, 0.0f};
        mesh->color = {colours[i], 1.0f};
        model->SetActive(false);
    }
    holder->SetActive(false);
    return holder;
}

void BuildPreview(Scene& scene, const content::ContentLibrary& content, UIController& ui) {
    const auto cameras = scene.FindObjectsOfType<engine::Camera>();
    engine::Transform* eye = cameras.empty() ? nullptr : &cameras.front()->transform();
    GameObject* anchor = scene.CreateGameObject("MenuCharacterAnchor", eye);
    anchor->transform().SetLocalPosition(kPreviewAnchor);
    anchor->transform().SetLocalScale(engine::Vector3(kCanvasUnit));
    GameObject* holder = Child(scene, "MenuCharacter", anchor);
    holder->SetActive(false);
    ui.menuCharacter = holder;
    GameObject* parent = Child(scene, "MenuPlayer", holder);
    parent->transform().SetLocalScale(engine::Vector3(kPreviewScale / kCanvasUnit));
    parent->transform().SetLocalRotation(engine::Quat::Euler({0.0f, 180.0f, 0.0f}));
    ui.menu_PlyrParent = parent;
    ui.menu_PlyrAnimator = PreviewAnimator();
    for (const auto& c : content.roster().characters) ui.menu_PlayerNames.push_back(c.name);

    std::vector<engine::Vector3> colours;
    std::vector<float> sizes;
    for (const auto& pet : content.pets().pets) {
        colours.push_back(pet.look.bodyColor);
        sizes.push_back(pet.look.height * pet.look.scale * kPreviewScale);
    }
    const auto petShape = engine::MeshRenderer::Shape::Sphere;
    ui.getNowPetPreview = ItemPreviews(scene, "GetNowPetPreview", anchor, colours, sizes, petShape);
    colours.clear();
    sizes.clear();
    for (const auto& t : content.throwables().throwables) {
        colours.push_back(t.color);
        sizes.push_back(0.6f * kPreviewScale);
    }
    ui.getNowItemPreview = ItemPreviews(scene, "GetNowItemPreview", anchor, colours, sizes, engine::MeshRenderer::Shape::Sphere);
}

void BuildHome(Scene& scene, UIController& ui, GameObject* canvas) {
    GameObject* home = PanelOf(ui, Panel::Home);
    Label(scene, "Welcome", home, "Hide from the seeker, or hunt the hiders.")->transform().SetAsFirstSibling();
    // The play button was made with the panels; it stays first.
    engine::Button* shop = StoreButton(scene, ui, "HomeShop", home, "Shop");
    ui.openInAppBtn.emplace_back(shop);
    // Withdrawing the privacy consent asks first.
    GameObject* revoke = Child(scene, "RevokeConsent", canvas);
    revoke->AddComponent<engine::UIPanel>()->title = "Privacy";
    Label(scene, "RevokeText", revoke, "Withdraw your consent to personalised adverts and analytics?");
    engine::Ref<GameObject> revokeRef = revoke;
    engine::Ref<UIController> uiRef(&ui);
    MakeButton(scene, "RevokeYes", revoke, "Yes, withdraw")->onClick.AddListener([uiRef, revokeRef] {
        if (uiRef) uiRef->OnRevokeClickYes();
        if (revokeRef) revokeRef->SetActive(false);
    });
    MakeButton(scene, "RevokeNo", revoke, "No, keep it")->onClick.AddListener([uiRef, revokeRef] {
        if (uiRef) uiRef->OnRevokeClickNo();
        if (revokeRef) revokeRef->SetActive(false);
    });
    revoke->SetActive(false);
    MakeButton(scene, "Privacy", home, "Privacy choices")->onClick.AddListener([revokeRef] {
        SFXController::Play(SoundClip::click, 0.7f);
        if (revokeRef) revokeRef->SetActive(true);
    });
    ui.buildVersion = Label(scene, "BuildVersion", home, "v");
}

// Pins a widget to a point of the screen (x from the left, y from the bottom, as fractions).
void PinTo(GameObject* go, float x, float y) {
    auto* rect = go->GetComponent<engine::UIRect>();
    if (!rect) rect = go->AddComponent<engine::UIRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {x, y};
    rect->anchoredPosition = {0.0f, 0.0f};
}

// The main menu is laid out like a phone game's front screen: the level, the keys and the name with
// the dressing-up buttons down the left edge, the shop, the other screens and the start boost down
// the right, the role buttons big along the bottom, so the arena and the player's character stay
// in sight.
void LayOutMainMenu(UIController& ui) {
    GameObject* menu = PanelOf(ui, Panel::MainMenu);
    menu->GetComponent<engine::UIPanel>()->placement = engine::UIPanel::Placement::Screen;
    const auto pin = [menu](const char* name, float x, float y) {
        if (engine::Transform* t = menu->transform().Find(name)) PinTo(&t->gameObject(), x, y);
    };
    for (const char* name : {"LevelName", "KeysHeld", "PlayerName", "Characters", "Throwables", "Pets", "DailyMissions", "Back"})
        pin(name, 0.0f, 1.0f);
    // The start boost, an offer that comes and goes, stands with them: the role buttons along the
    // bottom keep their places whether it shows or not.
    for (const char* name : {"Shop", "KeyChest", "Leaderboard", "Settings", "StartPowerUp"}) pin(name, 1.0f, 1.0f);
    engine::Transform* settings = menu->transform().Find("Settings");
    if (engine::Transform* boost = menu->transform().Find("StartPowerUp"); boost && settings)
        boost->SetSiblingIndex(settings->GetSiblingIndex());  // under the settings button
    for (const char* name : {"Hide", "Seek", "Play"}) pin(name, 0.5f, 0.0f);
    // Any other widget of the menu goes with the right-hand buttons.
    for (engine::Transform* child : menu->transform().children())
        if (!child->gameObject().GetComponent<engine::UIRect>()) PinTo(&child->gameObject(), 1.0f, 1.0f);
}

void BuildMainMenu(Scene& scene, UIController& ui) {
    GameObject* menu = PanelOf(ui, Panel::MainMenu);
    // Three key slots next to the level name: a slot's icon is lit for a key held; its marker
    // (shown while the key is missing) dims it.
    // The level's name and the keys head the menu.
    if (ui.TxtLevelName) ui.TxtLevelName->transform().SetAsFirstSibling();
    GameObject* keys = Child(scene, "KeysHeld", menu);
    keys->transform().SetSiblingIndex(1);
    for (int i = 0; i < MenuScreens::kKeySlots; ++i) {
        engine::Image* slot = Icon(scene, "KeySlot " + std::to_string(i), keys, "Key");
        GameObject* marker = Child(scene, "NoKey", &slot->gameObject());
        marker->AddComponent<engine::Text>();  // nothing to draw: the marker only dims its slot
        ui.menuKeys.emplace_back(marker);
    }
    engine::Button* shop = StoreButton(scene, ui, "Shop", menu, "Shop");
    ui.openInAppBtn.emplace_back(shop);
    engine::Image* shopBadge = Icon(scene, "ShopCoins", &shop->gameObject(), "Coin");
    shopBadge->SetEnabled(false);
    ui.storeImages.emplace_back(shopBadge);
    engine::Ref<UIController> uiRef(&ui);
    engine::Button* chestButton = MakeButton(scene, "KeyChest", menu, "Key chest");
    chestButton->onClick.AddListener([uiRef] {
        if (!uiRef) return;
        SFXController::Play(SoundClip::click, 0.7f);
        KeyChestManager* chest = uiRef->keyChest.get();
        GameManagerFixed* gm = GameManagerFixed::instance;
        if (chest) {
            chest->Reset(true);
            // No key left: the panel offers three for an advert.
            if (gm && gm->keyCount <= 0) {
                if (chest->keysContainer) chest->keysContainer->SetActive(false);
                if (chest->rewardedAdKeysContainer) chest->rewardedAdKeysContainer->SetActive(true);
            }
        }
        uiRef->TogglePanel(Panel::KeyRewardPanel);
    });
    ui.leaderBoardOpen = MakeButton(scene, "Leaderboard", menu, "Leaderboard");
    MakeButton(scene, "Settings", menu, "Settings")->onClick.AddListener([] {
        SFXController::Play(SoundClip::click, 0.7f);
        if (SFXController::instance) SFXController::instance->OpenSettings();
    });
    // The name field under the level's name and keys, the buttons together (the window sets long
    // runs of them side by side), the back button closing them and the ad-removal offer last.
    // The wallet bar over the menus shows the totals, so the menu's own copies stay out of sight.
    if (engine::Transform* name = menu->transform().Find("PlayerName")) name->SetSiblingIndex(2);
    if (ui.backButton) ui.backButton->transform().SetAsLastSibling();
    if (ui.mainMenuNoAdBtn) ui.mainMenuNoAdBtn->transform().SetAsLastSibling();
    for (engine::Transform* child : menu->transform().children())
        if (child->gameObject().name == "TotalCoins" || child->gameObject().name == "TotalTickets")
            child->gameObject().SetActive(false);
    // The attention chain beats over the shop, the chest and the leaderboard, in that order.
    for (engine::GameObject* go : {&shop->gameObject(), &chestButton->gameObject(), &ui.leaderBoardOpen->gameObject()}) {
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(PulseAnimator());
        ui.uiAnimations.emplace_back(animator);
    }
    LayOutMainMenu(ui);
    // Where the ad-removal offer may stand: along the menu's right edge, canvas units.
    ui.adBtnPoints = {{420.0f, 180.0f, 0.0f}, {420.0f, 0.0f, 0.0f}, {420.0f, -180.0f, 0.0f}};
}

// A product button: caption and price on one line.
engine::Button* Product(Scene& scene, const std::string& name, GameObject* parent, const std::string& caption) {
    return MakeButton(scene, name, parent, caption);
}

void BuildShop(Scene& scene, UIController& ui) {
    GameObject* shop = PanelOf(ui, Panel::InApp);
    GameObject* tabs = Child(scene, "Tabs", shop);
    engine::Ref<UIController> uiRef(&ui);
    const auto tab = [&](const std::string& name, const std::string& caption, void (UIController::*open)()) {
        MakeButton(scene, name, tabs, caption)->onClick.AddListener([uiRef, open] {
            SFXController::Play(SoundClip::click, 0.7f);
            if (uiRef) (uiRef.get()->*open)();
        });
    };
    tab("CoinsTab", "Coins", &UIController::CoinPanelInapps);
    tab("TicketsTab", "Tickets", &UIController::TicketPanelInapps);
    tab("SpecialTab", "Special offers", &UIController::SpecialPanelInapps);
    GameObject* list = Child(scene, "ShopList", shop);
    auto* rect = list->AddComponent<engine::UIRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    ui.inAppScroller = rect;

    ui.coinPanel = Child(scene, "CoinPacks", list);
    ui.coinHeaderSelected = &Label(scene, "CoinsHeader", ui.coinPanel.get(), "Coin packs")->gameObject();
    static constexpr const char* kCash[] = {"1,000 coins  $0.99", "2,500 coins  $1.99", "7,500 coins  $3.99",
                                            "100,000 coins  $9.99", "200,000 coins  $15.99", "500,000 coins  $19.99"};
    for (size_t i = 0; i < ui.cashPacks.size(); ++i)
        ui.cashPacks[i] = Product(scene, "Cash" + std::to_string((i + 1) * 100), ui.coinPanel.get(), kCash[i]);

    ui.ticketPanel = Child(scene, "TicketPacks", list);
    ui.ticketHeaderSelected = &Label(scene, "TicketsHeader", ui.ticketPanel.get(), "Ticket packs")->gameObject();
    ui.starterPackBtn = Product(scene, "StarterPack", ui.ticketPanel.get(), "Starter pack: 35 tickets  $1.99");
    ui.bigPackBtn = Product(scene, "BigPack", ui.ticketPanel.get(), "Big pack: 50 tickets  $2.99");
    ui.megaPackBtn = Product(scene, "MegaPack", ui.ticketPanel.get(), "Mega pack: 100 tickets  $4.99");
    ui.superMegaPackBtn = Product(scene, "SuperMegaPack", ui.ticketPanel.get(), "Super mega pack: 200 tickets  $9.99");

    ui.specialOfferPanle = Child(scene, "SpecialOffers", list);
    ui.specialOfferHeaderSelected = &Label(scene, "SpecialHeader", ui.specialOfferPanle.get(), "Special offers")->gameObject();
    // The two unlock-all offers read "Purchased" under them once bought (their last child's text).
    const auto offer = [&](const std::string& name, const std::string& caption) {
        engine::Button* button = Product(scene, name, ui.specialOfferPanle.get(), caption);
        Label(scene, "StateText", Child(scene, "State", &button->gameObject()), "");
        return button;
    };
    engine::Button* allCharacters = offer("UnlockAllCharacters", "Unlock every character  $5.99");
    // Bound here for good: the level reset leaves this offer its action.
    allCharacters->onClick.AddListener([] {
        AnalyticsAdsManager::Send("MainMenu:UnlockAllCharacters:Clicked");
        SFXController::Play(SoundClip::click, 0.7f);
        if (IAPController::Instance) IAPController::Instance->PurchaseItem(std::string(kProductPrefix) + "unlockcharacters");
    });
    ui.unlockCharactersBtn.emplace_back(allCharacters);
    ui.unlockEverythingBtn.emplace_back(offer("AllInOne", "All in one: everything and 350 tickets  $7.99"));

    ui.closeInAppBtn.emplace_back(MakeButton(scene, "CloseShop", shop, "Back"));
    ui.CoinPanelInapps();
}

void BuildLeaderboard(Scene& scene, UIController& ui) {
    GameObject* board = PanelOf(ui, Panel::LeaderBoard);
    Label(scene, "LeaderboardText", board, "Players worldwide");
    ui.leaderboardRank = Label(scene, "Rank", board, "Rank");
    GameObject* vfx = UiBuild::HiddenLabel(scene, "NewBest", board, "You climbed the board!");
    ui.leaderboardAnimFinishVFX = vfx;
    // Pointing hands of the tutorials: entry 6 points at the leaderboard's progress.
    for (int i = 0; i < 7; ++i) {
        GameObject* hand = Child(scene, "TutorialHand " + std::to_string(i), i == 6 ? board : nullptr);
        if (i == 6) hand->AddComponent<engine::Text>()->text = "Your progress climbs with every level";
        hand->SetActive(false);
        ui.tutorialHand.emplace_back(hand);
    }
    ui.closeLeaderBoard = MakeButton(scene, "CloseLeaderboard", board, "Back");
}

void BuildOffers(Scene& scene, UIController& ui) {
    GameObject* getNow = PanelOf(ui, Panel::GetNow);
    ui.getNowName = Label(scene, "GetNowName", getNow, "New character");
    ui.RewardedCharacterUnlockGetNowBtn = MakeButton(scene, "GetCharacterNow", getNow, "Get it now (watch advert)");
    ui.SkipCharacterUnlockGetNowBtn = MakeButton(scene, "SkipCharacterNow", getNow, "No thanks");

    GameObject* getPet = PanelOf(ui, Panel::GetNowPet);
    ui.getNowPetName = Label(scene, "GetNowPetName", getPet, "New pet");
    ui.RewardedPetUnlockGetNowBtn = MakeButton(scene, "GetPetNow", getPet, "Get it now (watch advert)");
    ui.SkipPetUnlockGetNowBtn = MakeButton(scene, "SkipPetNow", getPet, "No thanks");

    GameObject* items = PanelOf(ui, Panel::GetNowItems);
    ui.getNowItemName = Label(scene, "GetNowItemName", items, "New throwable");
    ui.getItemNowButton = MakeButton(scene, "GetThrowableNow", items, "Get it now (watch advert)");
    ui.skipItemNowBtn = MakeButton(scene, "SkipThrowableNow", items, "No thanks");

    // The bonus offer: free this time (its second child, the advert mark, is hidden when it is).
    if (ui.bonusPlay) {
        Label(scene, "Free", &ui.bonusPlay->gameObject(), "");
        Label(scene, "AdvertMark", &ui.bonusPlay->gameObject(), "(watch advert)");
    }
    GameObject* bonus = PanelOf(ui, Panel::BonusLevel);
    Label(scene, "BonusText", bonus, "Collect every coin before the time runs out!")->transform().SetAsFirstSibling();
    engine::Ref<UIController> uiRef(&ui);
    MakeButton(scene, "BonusLater", bonus, "Later")->onClick.AddListener([uiRef] {
        SFXController::Play(SoundClip::click, 0.7f);
        if (uiRef) uiRef->TogglePanel(Panel::MainMenu);
    });

    Label(scene, "LoadingAdText", PanelOf(ui, Panel::LoadingAd), "Your advert is on its way...");

    // The advert-only items of the pet and throwable screens.
    GameObject* pets = PanelOf(ui, Panel::PetsSelection);
    if (engine::Transform* unlock = pets->transform().Find("UnlockPetButton"))
        ui.RewardedPetUnlockBtn = MakeButton(scene, "RewardedPetUnlockBtn", &unlock->gameObject(), "Unlock by advert");
    GameObject* throwables = PanelOf(ui, Panel::ThrowableSelection);
    if (engine::Transform* unlock = throwables->transform().Find("UnlockThrowableButton"))
        ui.RewardedThrowableUnlockBtn =
            MakeButton(scene, "RewardedThrowableUnlockBtn", &unlock->gameObject(), "Unlock by advert");
}

void BuildOverlay(Scene& scene, UIController& ui, GameObject* canvas) {
    // Entries 0 to 5 belong to the tutorial steps, which fill them; entry 6 is the fade overlay.
    for (size_t i = 0; i <= UIController::kFadeOverlay; ++i) {
        GameObject* go = Child(scene, "OverlayImage " + std::to_string(i), i == UIController::kFadeOverlay ? canvas : nullptr);
        auto* image = go->AddComponent<engine::Image>();
        image->color = {0.0f, 0.0f, 0.0f, 0.0f};
        if (i == UIController::kFadeOverlay) {
            // Over the whole screen, under the screens' windows.
            auto* rect = go->AddComponent<engine::UIRect>();
            rect->anchorMin = {0.0f, 0.0f};
            rect->anchorMax = {1.0f, 1.0f};
        }
        go->SetActive(false);
        ui.OverlayImage.emplace_back(go);
    }
}

// The result screen reads top-down: the stars, the level's coins, the totals, the unlock bars,
// the buttons that leave it, the multiplier offer, the unlock bars and the totals.
void OrderResultScreen(Scene& scene, UIController& ui) {
    GameObject* complete = PanelOf(ui, Panel::Complete);
    // The two ways on stand side by side.
    GameObject* onward = Child(scene, "Onward", complete);
    for (const auto& b : {ui.nextLevelBtn, ui.playAgainBtn})
        if (b) b->transform().SetParent(&onward->transform(), false);
    int at = 0;
    for (const char* name : {"Stars", "Coins this level", "Onward", "RewardedMultiplierBtn", "Spinner", "Multiplier",
                             "CharacterBar", "PetsBar", "TotalCoins", "TotalTickets"})
        if (engine::Transform* t = complete->transform().Find(name)) t->SetSiblingIndex(at++);
}

}  // namespace

void MenuScreens::Build(Scene& scene, const content::ContentLibrary& content, UIController& ui, GameObject* canvas) {
    OrderResultScreen(scene, ui);
    // The chest panel closes under its chests and its keys offer.
    if (ui.closeKeyRewardPanel) ui.closeKeyRewardPanel->transform().SetAsLastSibling();
    BuildPreview(scene, content, ui);
    BuildHome(scene, ui, canvas);
    BuildMainMenu(scene, ui);
    BuildShop(scene, ui);
    BuildLeaderboard(scene, ui);
    BuildOffers(scene, ui);
    BuildOverlay(scene, ui, canvas);
}

void MenuScreens::BuildStars(Scene& scene, UIController& ui, GameObject* completePanel) {
    GameObject* row = Child(scene, "Stars", completePanel);
    for (int i = 0; i < kStars; ++i) {
        engine::Image* star = Icon(scene, "Star " + std::to_string(i), row, "Star");
        star->gameObject().SetActive(false);
        ui.winStars.emplace_back(&star->gameObject());
    }
}

void MenuScreens::BuildPauseExtras(Scene& scene, GameObject* pausePanel) {
    MakeButton(scene, "PauseHome", pausePanel, "Home")->onClick.AddListener([] {
        SFXController::Play(SoundClip::click, 0.7f);
        GameManagerFixed* gm = GameManagerFixed::instance;
        if (!gm) return;
        // The match is left by rebuilding the scene, which opens on Home.
        UIController::homeAfterReload = true;
        gm->ResumeGame();
        gm->RestartGame(true);
    });
    // One switch for music and effects together; the settings screen keeps them apart.
    engine::Button* sound = MakeButton(scene, "Sound", pausePanel, "");
    engine::Ref<engine::Text> caption = sound->label;
    const auto show = [caption] {
        const bool muted = keys::AudioSourceSwitch(SFXController::kMusicSource).Get() == "True" &&
                           keys::AudioSourceSwitch(SFXController::kEffectsSource).Get() == "True";
        if (caption) caption->text = muted ? "Sound: off" : "Sound: on";
        return muted;
    };
    show();
    sound->onClick.AddListener([show] {
        const bool mute = !show();
        const char* value = mute ? "True" : "False";
        keys::AudioSourceSwitch(SFXController::kMusicSource).Set(value);
        keys::AudioSourceSwitch(SFXController::kEffectsSource).Set(value);
        engine::SoundPlayer::Current().SetMusicMuted(mute);
        engine::SoundPlayer::Current().SetSfxMuted(mute);
        show();
        SFXController::Play(SoundClip::click, 0.7f);
    });
}

}  // namespace hideseek
