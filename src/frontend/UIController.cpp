/*
 * Switches the front end between its screens and ties their buttons to the match, the adverts, the
 * shop and the saved progress. TogglePanel is the hub: it shows one panel, records it as the
 * current one and runs that screen's set-up, which may in turn send it on to another panel.
 * Initialization attaches the button actions and picks a level's first screen, and
 * UI_ControllerInit takes those actions off again on the next-level event, so the two have to
 * alternate. Offers and rewards pass through shared state: a chosen index or multiplier is stored
 * first and read later by a panel or after an advert.
 */
#include "frontend/UIController.h"

#include <cmath>
#include <random>

#include <spdlog/spdlog.h>

#include "characters/AnimationEventReceiver.h"
#include "characters/CharacterPool.h"
#include "characters/MovementController.h"
#include "characters/PlayerInfo.h"
#include "engine/animation/Animator.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/physics/SphereCollider.h"
#include "frontend/GameEventService.h"
#include "frontend/GameplayUI.h"
#include "frontend/SFXController.h"
#include "level/ItemsPooler.h"
#include "match/CameraFollowerFixed.h"
#include "match/GameManagerFixed.h"
#include "progression/DailyMission.h"
#include "progression/InventoryManager.h"
#include "progression/KeyChestManager.h"
#include "progression/RewardTypesManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsAdsManager.h"
#include "services/IAPController.h"
#include "services/StoreProducts.h"
#include "shared/PrefKeys.h"

#ifndef HIDESEEK_VERSION
// Stands in when the build passes no version of its own; Start prints it on the buildVersion
// label.
#define HIDESEEK_VERSION "0.1.0"
#endif

namespace hideseek {

// Held by the first controller to wake, and emptied only when that same one is destroyed.
UIController* UIController::instance = nullptr;

// Static, so that it outlasts the rebuilding of the scene; the next Initialization reads it once
// and lowers it.
bool UIController::homeAfterReload = false;

namespace {
// The ring and the number of the revive screen both run for this long, so they reach zero
// together.
constexpr float kReviveSeconds = 3.0f;
constexpr float kMissingKeyAlpha = 0.25f;
constexpr long long kLeaderboardPlaces = 5000;  // the player's rank before the first level
// A player with saved level 10 stands at 5000 - 370 = place 4630. From level 136 on the sum falls
// below 1 and ShowLeaderboard holds the rank at 1.
constexpr long long kPlacesPerLevel = 37;
constexpr float kLeaderboardSeconds = 1.5f;
constexpr int kThrowableHitSlot = 12;  // effect pool: the hit effect above a throwable's victim

// An empty reference is skipped, so a scene that lacks one of the optional objects still runs.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// Hides the button's whole object. To leave it visible but dead, the code sets interactable
// instead.
void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void Click() { SFXController::Play(SoundClip::click, 0.7f); }

// Adds to the actions already on the button and replaces none: binding twice without a Clear
// between makes one press run both.
void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

// Takes off every action, whoever added it, so it suits only buttons whose actions all come back
// in Initialization.
void Clear(const engine::Ref<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}

// Moves the bottom edge of a rectangle, keeping its top and horizontal placement.
void SetBottomOffset(engine::UIRect& rect, float bottom) {
    // With position 0, height 600 and pivot 0.5 the top is at 300. A bottom of 100 then gives
    // height 200 and position 200, whose top is again 300, so repeated calls do not make the
    // rectangle drift.
    const float top = rect.anchoredPosition.y + rect.sizeDelta.y * (1.0f - rect.pivot.y);
    rect.sizeDelta.y = top - bottom;
    rect.anchoredPosition.y = bottom + rect.sizeDelta.y * rect.pivot.y;
}
}  // namespace

// A second controller that wakes while the first lives does not take over the instance. The
// attention chain starts here at element 0 and from then on keeps itself going.
void UIController::Awake() {
    if (!instance) instance = this;
    reviveMe = true;
    UI_BtnAnimationInSequence(0);
}

// Both reactions hang on the same event, the reset and the tutorial check. Their ids are kept
// because OnDisable can take off a listener only by its id.
void UIController::OnEnable() {
    // The event outlives scenes: a controller that is gone without being disabled is skipped.
    engine::Ref<UIController> self(this);
    nextLevelListener_ = GameEventService::UiNextLevelInit().AddListener([self] {
        if (self) self->UI_ControllerInit();
    });
    tutorialListener_ = GameEventService::UiNextLevelInit().AddListener([self] {
        if (self) self->StartTutorial();
    });
}

// Must undo what OnEnable added, or each disable and enable would leave another pair of listeners
// on an event that lives longer than the scene.
void UIController::OnDisable() {
    GameEventService::UiNextLevelInit().RemoveListener(nextLevelListener_);
    GameEventService::UiNextLevelInit().RemoveListener(tutorialListener_);
    nextLevelListener_ = 0;
    tutorialListener_ = 0;
}

void UIController::OnDestroy() {
    // A spare controller that goes away must not clear the instance of the one in use.
    if (instance == this) instance = nullptr;
}

void UIController::Start() {
    StartTutorial();
    CheckButtonsToEnable();
    if (buildVersion) buildVersion->text = std::string("v ") + HIDESEEK_VERSION;
}

// For callers that hold a plain number. The range is tested before the cast, so a bad number is
// logged and the open panel stays.
void UIController::TogglePanel(int nextPanel) {
    if (nextPanel < 0 || nextPanel >= static_cast<int>(Count<Panel>)) {
        spdlog::error("TogglePanel: no panel {}", nextPanel);
        return;
    }
    TogglePanel(static_cast<Panel>(nextPanel));
}

// An invalid value is turned away before anything is hidden, so the screen never ends up blank
// because of it. The method can be entered again from its own switch, when a panel finds it has
// nothing to show.
void UIController::TogglePanel(Panel nextPanel) {
    if (!IsValid(nextPanel)) {
        spdlog::error("TogglePanel: no panel {}", ToIndex(nextPanel));
        return;
    }
    for (auto& panel : Panels) Show(panel, false);
    // The enum value is the index, so the entries of Panels have to stand in the order of Panel.
    Show(Panels[static_cast<size_t>(ToIndex(nextPanel))], true);
    // Set before the switch, because the steps called from there read it: StartAccessoryTutorial
    // tests for the two menus, and the throwable offer may change it again.
    currentPanel = nextPanel;
    GameManagerFixed* gm = GameManagerFixed::instance;
    // The offers' models stand only with their own panels.
    Show(getNowPetPreview, false);
    Show(getNowItemPreview, false);

    switch (nextPanel) {
    case Panel::Home:
        if (keys::StoreUnlocked.Get() > 0) UnlockStoreButtons();
        ShowOverlay(false);
        // The model has to be loaded before it is animated, since AnimateCharacter acts on the
        // copy that ShowCharacter has just made. The empty name clears both the Win and the Lose
        // pose.
        ShowCharacter(-125.0f);
        AnimateCharacter("");
        StartAccessoryTutorial();
        break;
    case Panel::MainMenu: {
        // The ad-removal offer stands from the second level on, until adverts are gone.
        if (mainMenuNoAdBtn && mainMenuNoAdBtn->transform().childCount() > 0) {
            const bool offer = keys::CurrentLevel.Get() > 0 && !GameManagerFixed::isFreeAdRemovePurchased &&
                               keys::NoAds.Get() == 0;
            // A place is drawn on each visit while the offer stands, so the button can move from
            // one opening of the menu to the next.
            if (offer) mainMenuNoAdBtn->transform().SetLocalPosition(AdsPosition());
            mainMenuNoAdBtn->transform().GetChild(0)->gameObject().SetActive(offer);
        }
        if (keys::StoreUnlocked.Get() > 0) {
            UnlockStoreButtons();
            for (const auto& image : storeImages)
                if (image) image->SetEnabled(true);
        }
        AnalyticsAdsManager::Send("MainMenu:ModeSelection:Started");
        // Hit effects take the colour of the throwable chosen in the shop.
        if (ItemsPooler::Instance) ItemsPooler::Instance->RefreshPooledItems(kThrowableHitSlot);
        Show(menuCharacter, false);
        // The overlay is switched on before its fade starts. After half a second it moves within
        // one second to an alpha of 0.4 and stays there, as the last argument keeps it from being
        // hidden.
        ShowOverlay(true);
        FadeOverlay(0.4f, 1.0f, 0.5f, false);
        // The order matters: all markers are shown, then one is hidden for each key held, and only
        // then are the icons dimmed by what the markers say. With two keys, markers 0 and 1 go and
        // the third icon alone is dimmed; more than three keys count as three.
        ResetMenuKeys();
        if (gm)
            for (int i = 0; i < std::min(gm->keyCount, 3) && i < static_cast<int>(menuKeys.size()); ++i)
                Show(menuKeys[static_cast<size_t>(i)], false);
        ShowMenuKeyIcons();
        ShowButton(RewardedMultiplierBtn, true);
        StartAccessoryTutorial();
        break;
    }
    case Panel::Gameplay:
        if (keys::Tutorial.Get() <= 0) AnalyticsAdsManager::Send("Tutorial:Step1:Completed");
        // Fades the overlay out and then switches it off, replacing the main menu's fade if that
        // one is still waiting or running.
        FadeOverlay(0.0f, 0.5f, 0.0f, true);
        StartAccessoryTutorial();
        break;
    case Panel::Complete:
        // The multiplier spinner sweeps until an offer is taken.
        rewardSelected = false;
        Show(menuCharacter, false);
        ShowOverlay(false);
        if (gm) gm->DeactivatePets();
        StartAccessoryTutorial();
        break;
    case Panel::Fail: {
        ShowCharacter(25.0f);
        AnimateCharacter("Lose");
        ShowOverlay(false);
        // A boss match offers the plain skip and any other match the one paid for with an advert.
        // Without a game manager the match counts as an ordinary one.
        const bool boss = gm && gm->bossMode;
        ShowButton(SkipLevelBtn, boss);
        ShowButton(RewardedSkipLevelBtn, !boss);
        if (gm) gm->DeactivatePets();
        StartAccessoryTutorial();
        break;
    }
    case Panel::CharacterSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowCharacterSelection");
        CommonEnding();
        break;
    case Panel::ReviveScreen:
        ReviveCountdown();
        CommonEnding();
        break;
    case Panel::ThrowableSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowThrowableSelection");
        CommonEnding();
        break;
    case Panel::GetNow:
        // Works as a pair with the GetNowPet case: a character offer turns a saved 1 into 0, a pet
        // offer turns 0 into 1, and other values are left alone.
        if (keys::BarOrder.Get() == 1) keys::BarOrder.Set(0);
        if (gm && gm->mainPlayer)
            if (auto* body = gm->mainPlayer->GetComponent<MovementController>(); body && body->playerModel)
                body->playerModel->SetActive(false);
        // Shows the offered character, not the one in use, and relies on OfferCharacterNow having
        // set getNowCharacter before the panel was opened.
        ShowCharacterGetNow(25.0f);
        CommonEnding();
        break;
    case Panel::GetNowItems:
        Show(menuCharacter, false);
        // May call TogglePanel for the main menu before it returns, so after this line
        // currentPanel need not be the panel this case was entered for.
        RequestPanelGetItemsNow();
        // With nothing to offer the request went on to the main menu, which keeps its overlay.
        if (currentPanel == Panel::GetNowItems) CommonEnding();
        break;
    case Panel::BonusLevel:
    case Panel::BossLevel:
        Show(menuCharacter, false);
        StartAccessoryTutorial();
        break;
    case Panel::InApp:
        // The list ends 100 above the bottom while a banner is loaded and at 0 otherwise. This is
        // worked out when the panel opens, so a banner that loads later counts from the next
        // opening.
        if (inAppScroller) SetBottomOffset(*inAppScroller, AdsManager::instance && AdsManager::instance->bannerLoaded ? 100.0f : 0.0f);
        CommonEnding();
        break;
    case Panel::LoadingAd:
        StartAccessoryTutorial();
        break;
    case Panel::LeaderBoard:
        ShowLeaderboard();
        ShowOverlay(false);
        Show(menuCharacter, false);
        StartAccessoryTutorial();
        break;
    case Panel::KeyRewardPanel:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowChestReward");
        StartAccessoryTutorial();
        break;
    case Panel::PetsSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowPetsSelection");
        CommonEnding();
        break;
    case Panel::GetNowPet:
        if (keys::BarOrder.Get() == 0) keys::BarOrder.Set(1);
        Show(menuCharacter, false);
        // Relies on OfferPetNow having chosen getNowPet; with -1 it shows nothing.
        ShowPetGetNow(130.0f);
        CommonEnding();
        break;
    }
}

// The shared last step of the pop-up panels that stand without the dark overlay. The tutorial step
// comes last, when the panel is already set up.
void UIController::CommonEnding() {
    ShowOverlay(false);
    StartAccessoryTutorial();
}

// The size is tested first, so an overlay list too short to hold this entry is simply ignored.
void UIController::ShowOverlay(bool on) {
    if (OverlayImage.size() > kFadeOverlay) Show(OverlayImage[kFadeOverlay], on);
}

// Fades from whatever alpha the overlay has now to the given one, after the delay. It does not
// switch the overlay on, so a caller who wants it seen calls ShowOverlay first.
void UIController::FadeOverlay(float alpha, float seconds, float delay, bool hideAtEnd) {
    if (OverlayImage.size() <= kFadeOverlay || !OverlayImage[kFadeOverlay]) return;
    engine::Ref<engine::GameObject> overlay = OverlayImage[kFadeOverlay];
    auto* image = overlay->GetComponent<engine::Image>();
    if (!image) return;
    engine::Ref<engine::Image> target(image);
    // Two fades on one image would each write the colour every frame. This finds the earlier one
    // because every fade is tagged with the image as its target.
    engine::Tween::KillAllOf(*image);
    // The callbacks hold references and test them, since the fade can still be running when the
    // scene and its image are gone.
    engine::Tween::Fade([target] { return target ? target->color : engine::Vector4(0.0f); },
                        [target](const engine::Vector4& c) {
                            if (target) target->color = c;
                        },
                        alpha, seconds)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(delay)
        .SetTarget(image)
        .OnComplete([overlay, hideAtEnd] {
            if (hideAtEnd && overlay) overlay->SetActive(false);
        });
}

// Safe to repeat, as it only sets the open state: the button reacts and its first child is hidden.
// The menus therefore call it on every visit once StoreUnlocked is saved.
void UIController::UnlockStoreButtons() {
    for (const auto& button : storeButtons) {
        if (!button) continue;
        button->interactable = true;
        if (button->transform().childCount() > 0) button->transform().GetChild(0)->gameObject().SetActive(false);
    }
}

engine::Vector3 UIController::AdsPosition() const {
    // With no points laid out the button is given back its own place, so the caller can set the
    // result without a test.
    if (adBtnPoints.empty()) return mainMenuNoAdBtn ? mainMenuNoAdBtn->transform().localPosition() : engine::Vector3(0.0f);
    // The menus draw from their own generator: how often a player opens the main menu must not
    // change the match a seed replays.
    static std::mt19937 menuRandom{0x4d454e55u};
    // Both ends of this distribution are included, hence the minus one: three points give 0, 1 or
    // 2.
    std::uniform_int_distribution<size_t> pick(0, adBtnPoints.size() - 1);
    return adBtnPoints[pick(menuRandom)];
}

// ---- the character preview

void UIController::ShowCharacter(float height) {
    // Only the height changes, so each screen can place the same holder higher or lower while its
    // other coordinates stay as the scene set them.
    if (!menuCharacter) return;
    engine::Vector3 p = menuCharacter->transform().localPosition();
    p.y = height;
    menuCharacter->transform().SetLocalPosition(p);
    menuCharacter->SetActive(true);
    // The saved choice is read on each showing, so a character picked in the shop appears the next
    // time a screen opens.
    LoadCharacter_PopupMenu(keys::CurrentCharacter.Get());
}

// Replaces the preview model with a fresh copy of the named character, stripped down to something
// to look at. If a step fails, the old model is already gone and the preview stays empty.
void UIController::LoadCharacter_PopupMenu(int index) {
    if (menu_CharacterPrefab) {
        scene().Destroy(menu_CharacterPrefab.get());
        menu_CharacterPrefab = nullptr;
    }
    // The saved character index is outside input: an index past the roster shows nothing.
    if (!menu_PlyrParent || index < 0 || index >= static_cast<int>(menu_PlayerNames.size())) {
        if (menu_PlyrParent) spdlog::warn("LoadCharacter_PopupMenu: no character {}", index);
        return;
    }
    engine::GameObject* templ = scene().System<CharacterPool>().GetCharacter(menu_PlayerNames[static_cast<size_t>(index)]);
    if (!templ) {
        spdlog::warn("LoadCharacter_PopupMenu: no model {}", menu_PlayerNames[static_cast<size_t>(index)]);
        return;
    }
    engine::GameObject* model = scene().Instantiate(*templ, &menu_PlyrParent->transform());
    // The template is built for a match, so the copy carries parts that would take part in one.
    // They are removed from the copy alone; the pool's template keeps them.
    for (auto* info : model->GetComponentsInChildren<PlayerInfo>(true)) scene().Destroy(info);
    for (auto* receiver : model->GetComponentsInChildren<AnimationEventReceiver>(true)) scene().Destroy(receiver);
    for (auto* sphere : model->GetComponentsInChildren<engine::SphereCollider>(true)) scene().Destroy(sphere);
    model->transform().SetLocalPosition(engine::Vector3(0.0f));
    model->transform().SetLocalScale(engine::Vector3(1.0f));
    // Layers belong to single objects, so body parts and attachments below the root need it as
    // well.
    SetLayerRecursively(model->transform(), "UI");
    if (menu_PlyrAnimator) {
        // A model that brings its own animator keeps it and gets the menu's controller; a second
        // one is not added beside it.
        auto* animator = model->GetComponent<engine::Animator>();
        if (!animator) animator = model->AddComponent<engine::Animator>();
        animator->SetController(menu_PlyrAnimator);
    }
    // Switched on only now, with the place, layer and controller set.
    model->SetActive(true);
    menu_PlyrParent->SetActive(true);
    // Kept so that AnimateCharacter can find the model and the next load can destroy it.
    menu_CharacterPrefab = model;
}

// An empty name means rest: both result poses go off. Any other name must be a bool of the menu's
// animator controller, which is then switched on.
void UIController::AnimateCharacter(const std::string& animation) {
    if (!menu_CharacterPrefab) return;
    auto* animator = menu_CharacterPrefab->GetComponent<engine::Animator>();
    if (!animator) return;
    if (animation.empty()) {
        animator->SetBool("Win", false);
        animator->SetBool("Lose", false);
        return;
    }
    animator->SetInteger("Character", -1);
    animator->SetBool(animation, true);
}

void UIController::SetLayerRecursively(engine::Transform& root, const std::string& layer) {
    const int number = engine::LayerMask::NameToLayer(layer);
    // An unknown layer fails at the root, before any child is visited, so it is logged once and
    // the whole tree keeps its layers.
    if (number < 0) {
        spdlog::warn("SetLayerRecursively: no layer {}", layer);
        return;
    }
    root.gameObject().SetLayer(number);
    for (engine::Transform* child : root.children()) SetLayerRecursively(*child, layer);
}

// ---- get-now offers

namespace {
// The first item of a family not owned yet; -1 when every one is. Item 0 of characters and
// throwables is owned from the start.
template <class Owned>
int FirstLocked(int count, Owned owned) {
    // Index order decides the offer: with 0, 1 and 3 owned out of five, the answer is 2. A count
    // of zero also ends in -1.
    for (int i = 0; i < count; ++i)
        if (!owned(i)) return i;
    return -1;
}
}  // namespace

// Chooses first and opens the panel second, because the panel's set-up reads getNowCharacter. With
// everything owned or no inventory the index is -1 and no panel opens, so the caller's screen
// stays.
void UIController::OfferCharacterNow() {
    InventoryManager* inv = InventoryManager::instance;
    getNowCharacter = inv ? FirstLocked(inv->totalCharacters, [inv](int i) { return inv->IsCharacterOwned(i); }) : -1;
    if (getNowCharacter < 0) return;
    AnalyticsAdsManager::Send("Gameplay:PopUps:ShownGetCharacterNow");
    TogglePanel(Panel::GetNow);
}

void UIController::OfferPetNow() {
    InventoryManager* inv = InventoryManager::instance;
    getNowPet = inv ? FirstLocked(inv->totalPets, [inv](int i) { return inv->IsPetOwned(i); }) : -1;
    // Only a negative index means nothing to offer; pet 0 is a real offer, as pets have no item
    // owned from the start.
    if (getNowPet < 0) return;
    AnalyticsAdsManager::Send("Gameplay:PopUps:ShownGetPetNow");
    TogglePanel(Panel::GetNowPet);
}

void UIController::ShowCharacterGetNow(float height) {
    if (getNowCharacter < 0) return;
    // The name list may be shorter than the inventory's character count; then the label keeps its
    // old text and the rest goes on.
    if (getNowName && getNowCharacter < static_cast<int>(menu_PlayerNames.size()))
        getNowName->text = "New character: " + menu_PlayerNames[static_cast<size_t>(getNowCharacter)];
    if (!menuCharacter) return;
    engine::Vector3 p = menuCharacter->transform().localPosition();
    p.y = height;
    menuCharacter->transform().SetLocalPosition(p);
    menuCharacter->SetActive(true);
    LoadCharacter_PopupMenu(getNowCharacter);
}

namespace {
// Shows child `index` of a preview holder and hides the others; the holder stands at `height`.
void ShowPreviewChild(const engine::Ref<engine::GameObject>& holder, int index, float height) {
    if (!holder) return;
    engine::Vector3 p = holder->transform().localPosition();
    p.y = height;
    holder->transform().SetLocalPosition(p);
    const auto& children = holder->transform().children();
    // The children are matched by position, so their order under the holder has to be the item
    // order of the inventory.
    for (size_t i = 0; i < children.size(); ++i) children[i]->gameObject().SetActive(static_cast<int>(i) == index);
    holder->SetActive(index >= 0);
}
}  // namespace

void UIController::ShowPetGetNow(float height) {
    if (getNowPet < 0) return;
    InventoryManager* inv = InventoryManager::instance;
    // The inventory keeps its names by family: list 1 holds the pets here and list 2 the
    // throwables below.
    if (getNowPetName && inv && getNowPet < static_cast<int>(inv->itemNames[1].size()))
        getNowPetName->text = "New pet: " + inv->itemNames[1][static_cast<size_t>(getNowPet)];
    ShowPreviewChild(getNowPetPreview, getNowPet, height);
}

// Unlike the character and pet offers, this one makes its choice while its panel is already
// opening. That is why it may have to turn back.
void UIController::RequestPanelGetItemsNow() {
    InventoryManager* inv = InventoryManager::instance;
    getNowThrowable = inv ? FirstLocked(inv->totalThrowables, [inv](int i) { return inv->IsThrowableOwned(i); }) : -1;
    // Every throwable owned: there is nothing to offer, and the menu comes back at once.
    if (getNowThrowable < 0) {
        Show(getNowItemPreview, false);
        // Runs a whole second panel switch inside the first one. The GetNowItems case notices by
        // looking at currentPanel afterwards.
        TogglePanel(Panel::MainMenu);
        return;
    }
    AnalyticsAdsManager::Send("Gameplay:PopUps:ShownGetThrowablesNow");
    // The inventory needs no null test here: without one the index would be -1 and the method
    // would have returned above.
    if (getNowItemName && getNowThrowable < static_cast<int>(inv->itemNames[2].size()))
        getNowItemName->text = "New throwable: " + inv->itemNames[2][static_cast<size_t>(getNowThrowable)];
    ShowPreviewChild(getNowItemPreview, getNowThrowable, 25.0f);
}

// ---- the leaderboard

void UIController::ShowLeaderboard() {
    engine::Ref<UIController> self(this);
    // Both ways of showing the climb end in this one call, which holds a reference because the
    // controller may be gone by then.
    auto done = [self] {
        if (self) self->LeaderboardFinished();
    };
    Show(leaderboardAnimFinishVFX, false);
    // An installed popup takes over the whole display and has to call done itself, or the closing
    // sound and effect never come.
    if (leaderboardPopup) {
        leaderboardPopup(done);
        return;
    }
    // The player's rank climbs by a place per level played.
    const long long level = std::max(0, keys::CurrentLevel.Get());
    // Starts at the place of the level before: at level 10 the number runs from 4667 to 4630. At
    // level 0 it runs from 5037 to 5000.
    const float from = static_cast<float>(std::max(1LL, kLeaderboardPlaces - level * kPlacesPerLevel + kPlacesPerLevel));
    const float to = static_cast<float>(std::max(1LL, kLeaderboardPlaces - level * kPlacesPerLevel));
    engine::Ref<engine::Text> rank = leaderboardRank;
    SFXController::Play(SoundClip::LeaderboardJump, 0.7f);
    engine::Tween::Virtual(from, to, kLeaderboardSeconds, [rank](float v) {
        if (rank) rank->text = "Rank " + std::to_string(std::lround(v));
    }).SetEase(engine::Ease::OutQuad).SetTarget(this).OnComplete(done);
}

// Sound and effect come after every climb, while the event and the hand belong to the first one
// only.
void UIController::LeaderboardFinished() {
    if (leaderboardSource) leaderboardSource->SetEnabled(false);
    SFXController::Play(SoundClip::AchievementCompleted, 0.7f);
    Show(leaderboardAnimFinishVFX, true);
    if (keys::LeaderboardShown.Get() <= 0) {
        AnalyticsAdsManager::Send("Gameplay:PopUps:ShownLeaderBoardProgress");
        if (tutorialHand.size() > 6) Show(tutorialHand[6], true);
        // Saved at once, so neither the event nor the hand comes back on later openings or in
        // later sessions.
        keys::LeaderboardShown.Set(1);
    }
}

// ---- the revive countdown

void UIController::ReviveCountdown() {
    // Stops a countdown left from an earlier opening and refills the ring, so the ring's tween
    // below starts from full.
    CancelRevive();
    // On the first level reviving is free; later it costs an advert. The value is fixed at this
    // moment and the time-out below uses the same one, so it presses the button that was shown.
    const bool firstLevel = keys::CurrentLevel.Get() == 0;
    ShowButton(FreeReviveBtn, firstLevel);
    ShowButton(RewardedReviveBtn, !firstLevel);
    engine::Ref<engine::Text> number = reviveText;
    // Rounding makes the number change at the half seconds: 3 stands for the first half second, 2
    // and 1 for a full second each, and 0 for the last half.
    reviveNumber_ = engine::Tween::Virtual(kReviveSeconds, 0.0f, kReviveSeconds, [number](float v) {
        if (number) number->text = std::to_string(std::lround(v));
    }).SetEase(engine::Ease::Linear).SetTarget(this);
    // The time-out hangs on the ring. With no ring in the scene the number still counts, but no
    // button is pressed at the end.
    if (!reviveTime) return;
    engine::Ref<engine::Image> ring = reviveTime;
    engine::Ref<UIController> self(this);
    reviveTimeStop = engine::Tween::Virtual(ring->fillAmount(), 0.0f, kReviveSeconds, [ring](float v) {
        if (ring) ring->SetFillAmount(v);
    }).SetEase(engine::Ease::Linear).SetTarget(ring.get()).OnComplete([self, ring, firstLevel] {
        if (!self) return;
        // Closes the No Thanks button before the press, so the player cannot refuse in the same
        // moment the revive begins.
        self->EnableNoThanks();
        // The ring ran out: the revive button on show acts as if pressed.
        const engine::Ref<engine::Button>& shown = firstLevel ? self->FreeReviveBtn : self->RewardedReviveBtn;
        if (shown) shown->Invoke();
        // The ring stands full again for its next use, also when there was no button to press.
        if (ring) ring->SetFillAmount(1.0f);
    });
}

// Every answer on the revive screen has to come through here first. If the ring's tween went on,
// it would press the revive button after the player had already chosen.
void UIController::CancelRevive() {
    reviveTimeStop.Kill(false);
    reviveNumber_.Kill(false);
    if (reviveTime) reviveTime->SetFillAmount(1.0f);
}

void UIController::EnableNoThanks() {
    if (!noThanks) return;
    // The button is closed first and opened again half a second later, so the method's immediate
    // effect is the reverse of its name.
    noThanks->interactable = false;
    engine::Button* button = noThanks.get();
    engine::Ref<engine::Button> keep = noThanks;
    // Real time: the advert the ring started may hold the game's clock.
    engine::Tween::DelayedCall(0.5f, [keep] {
        if (keep) keep->interactable = true;
    }, true).SetTarget(button);
}

// Sets up one level's front end: actions first, then the main menu, then an offer panel over it if
// the level number calls for one. It expects the bound buttons to be bare, which
// RemoveAllBtnListner sees to between levels.
void UIController::Initialization() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    AnalyticsAdsManager::Send("MainMenu:Started");
    const int currentLevel = keys::CurrentLevel.Get();
    // Saved levels count from 0 and shown ones from 1. The sum is done in 64 bits, so the largest
    // int does not overflow.
    if (TxtLevelName) TxtLevelName->text = "LEVEL " + std::to_string(static_cast<long long>(currentLevel) + 1);

    Bind(playButton, [this] { Click(); TogglePanel(Panel::MainMenu); });
    Bind(backButton, [this] { Click(); TogglePanel(Panel::Home); });
    Bind(noThanks, [this] {
        Click();
        // Comes before the Fail panel is queued, or the ring would run out behind it and revive a
        // player who had declined.
        CancelRevive();
        if (GameManagerFixed* g = GameManagerFixed::instance) {
            // Both coroutines are started on the game manager, so they belong to it and not to
            // this controller.
            g->StartCoroutine(g->StopAllHiderNpc(1.5f));
            g->StartCoroutine(g->ShowPanel(Panel::Fail, 0.05f, false, true));
        }
    });
    Bind(leaderBoardOpen, [this] { Click(); TogglePanel(Panel::LeaderBoard); });
    // The missions panel stands over the menu; closing it also takes it down.
    Bind(closeDailyMission, [this] {
        if (DailyMission::instance) DailyMission::instance->HidePanel();
        TogglePanel(Panel::MainMenu);
    });
    Bind(closeLeaderBoard, [this] { Click(); TogglePanel(Panel::MainMenu); });
    Bind(closeKeyRewardPanel, [this] {
        // Closes the round of chests before the menu returns, so its opened chests do not stay
        // open for the next visit.
        if (keyChest) keyChest->Reset(false);
        Click();
        TogglePanel(Panel::MainMenu);
    });

    if (gm && gm->gameCamera) {
        gm->gameCamera->ResetToDefaultPosition();
        gm->gameCamera->ZoomTo(80.0f, 0.0f);
    }
    // Opened in any case. The offers below replace it, and when none is due it is already the
    // right screen.
    TogglePanel(Panel::MainMenu);

    // The first level has no offers; its number would match none of the tests below anyway.
    if (currentLevel > 0) {
        // 64 bits: a corrupted save may hold the largest int.
        const long long n = static_cast<long long>(currentLevel) + 1;
        // The order settles numbers that fit several tests: level 24 is a bonus level though it
        // divides by 6, level 40 is one though it divides by 5, and level 30 goes to the boss and
        // not to the throwable offer.
        if (n % 8 == 0) {
            // The saved value is the level last offered, not a yes or no. Coming back to the same
            // level does not repeat the panel, and the next bonus level needs no reset.
            if (keys::BonusLevelCheck.Get() != currentLevel) {
                AnalyticsAdsManager::Send("Gameplay:PopUps:ShownBonusLevel");
                if (bonusPlay && bonusPlay->transform().childCount() > 1)
                    bonusPlay->transform().GetChild(1)->gameObject().SetActive(false);
                Bind(bonusPlay, [this] {
                    if (GameManagerFixed* g = GameManagerFixed::instance) {
                        // The pet is made ready before the level starts, and the Gameplay panel is
                        // open by the time StartBonusLevel runs.
                        g->EnablePlayerPetInGameplay();
                        g->PetGamePlayActivationSaver();
                        g->SetPetPlayerTarget();
                    }
                    AnalyticsAdsManager::Send("Gameplay:BonusLevel:FreeBonusLevelBtnClicked");
                    TogglePanel(Panel::Gameplay);
                    Click();
                    StartBonusLevel();
                });
                TogglePanel(Panel::BonusLevel);
                keys::BonusLevelCheck.Set(currentLevel);
            }
        } else if (n % 5 == 0 && n % 6 != 0) {
            if (keys::ThrowablesNowCheck.Get() != currentLevel) {
                TogglePanel(Panel::GetNowItems);
                // Marked even when every throwable is owned and the offer went straight on to the
                // main menu.
                keys::ThrowablesNowCheck.Set(currentLevel);
            }
        } else if (n % 6 == 0) {
            if (keys::BossLevelCheck.Get() != currentLevel) {
                AnalyticsAdsManager::Send("Gameplay:PopUps:ShownBossLevel");
                // The press only asks for the advert; the boss match itself is not started here.
                Bind(bossPlay, [] {
                    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::BossLevel, "BossLevel");
                    AnalyticsAdsManager::Send("Gameplay:BossLevel:RewardedBossLevelBtnClicked");
                    Click();
                });
                // With BossAlreadyPlay at 1 the offer is skipped: the main menu stays up for a
                // moment and BossPlay starts the match without a press.
                if (keys::BossAlreadyPlay.Get() == 1) StartCoroutine(BossPlay(0.1f));
                else TogglePanel(Panel::BossLevel);
                keys::BossLevelCheck.Set(currentLevel);
            }
        }
    }

    // The two role buttons are cleared here because RemoveAllBtnListner does not list them.
    // Without this, a press in the second level would start the match twice.
    if (BtnHide) {
        BtnHide->onClick.RemoveAllListeners();
        BtnHide->onClick.AddListener([this] {
            if (GameManagerFixed* g = GameManagerFixed::instance) g->OnBtnHideClicked(true);
            if (!dummyRadar.empty()) Show(dummyRadar[0], true);
        });
    }
    if (BtnSeek) {
        BtnSeek->onClick.RemoveAllListeners();
        BtnSeek->onClick.AddListener([this] {
            // The menu's overlay starts to clear at the press, before the manager is told of the
            // choice.
            FadeOverlay(0.0f, 0.5f, 0.0f, true);
            if (GameManagerFixed* g = GameManagerFixed::instance) g->OnBtnSeekClicked();
            if (dummyRadar.size() > 1) Show(dummyRadar[1], true);
        });
    }

    for (const auto& b : openInAppBtn)
        Bind(b, [this] {
            AnalyticsAdsManager::Send("MainMenu:InApp:Clicked");
            TogglePanel(Panel::InApp);
            Click();
        });
    // Only this action is taken away before the next level; the buttons' own ones stay.
    RemoveCloseInAppActions();
    // The id returned for each action is stored beside its button, as it is the only handle for
    // taking off this one action later.
    for (const auto& b : closeInAppBtn)
        if (b) closeInAppListeners_.emplace_back(b, b->onClick.AddListener([this] { CloseInAppPanel(); }));

    InitializeRewardedAdsButton();

    // The pause screen's Home rebuilt the scene to leave the match: its first screen is Home.
    if (homeAfterReload) {
        // Lowered before use, so only the first set-up after the reload goes to Home.
        homeAfterReload = false;
        // An offer panel opened above keeps its place; only the plain main menu gives way to Home.
        if (currentPanel == Panel::MainMenu) TogglePanel(Panel::Home);
    }
}

// Attaches the advert, skip and purchase actions. The advert buttons hand out nothing themselves:
// they store what the reward is for and ask for an advert by reward kind and placement name.
void UIController::InitializeRewardedAdsButton() {
    // Worked out at each press, not when the button is bound, so the event carries the level being
    // played then. Without a manager the saved level is used.
    const auto level = [] {
        GameManagerFixed* g = GameManagerFixed::instance;
        return std::to_string(g ? g->currentLevel : keys::CurrentLevel.Get());
    };
    // With no advert manager the request is dropped, and the press does no more than its other
    // lines.
    const auto rewarded = [](RewardsType reward, const char* placement) {
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(reward, placement);
    };
    // The revive and skip offers of the result screens.
    Bind(FreeReviveBtn, [this, level] {
        CancelRevive();
        // Stays false for the rest of the level; UI_ControllerInit raises it again for the next
        // one.
        reviveMe = false;
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":FreeReviveBtnClicked");
        Click();
        if (GameManagerFixed* g = GameManagerFixed::instance) g->ReviveFree();
    });
    Bind(RewardedReviveBtn, [this, level, rewarded] {
        CancelRevive();
        reviveMe = false;
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":RewardedReviveBtnClicked");
        rewarded(RewardsType::Revive, "Revive");
    });
    Bind(SkipLevelBtn, [level] {
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":SkipLevelBtnClicked");
        Click();
        if (GameManagerFixed* g = GameManagerFixed::instance) g->SkipLevel();
    });
    Bind(RewardedSkipLevelBtn, [level, rewarded] {
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":RewardedSkipLevelBtnClicked");
        rewarded(RewardsType::SkipLevel, "SkipLevel");
    });
    Bind(RewardedMultiplierBtn, [this, level, rewarded] {
        // Only the first press counts. The flag also stops Update, so the spinner stands where it
        // was when the player pressed.
        if (rewardSelected) return;
        rewardSelected = true;
        // Fixed before the advert is asked for and paid out later by RewardMultiplier. Without a
        // spinner the value is 0, which gives x2.
        rewardMultiplier = MultiplierAt(spinner ? spinner->value() : 0.0f);
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":RewardedMultiplierBtnClicked");
        Click();
        rewarded(RewardsType::RewardMultiplier, "RewardMultiplier");
    });
    Bind(RewardedStartPowerUpBtn, [level, rewarded] {
        AnalyticsAdsManager::Send("Gameplay:Level" + level() + ":RewardedStartPowerUpBtnClicked");
        Click();
        rewarded(RewardsType::StartPowerUp, "StartPowerUp");
    });
    Bind(RewardedKeys, [rewarded] {
        AnalyticsAdsManager::Send("MainMenu:ChestReward:KeysRewardedBtnClicked");
        Click();
        rewarded(RewardsType::RewardedKeys, "RewardedKeys");
    });
    // The advert-only items of the pet and throwable screens act on the item looked at.
    Bind(RewardedPetUnlockBtn, [rewarded] {
        InventoryManager* inv = InventoryManager::instance;
        GameManagerFixed* g = GameManagerFixed::instance;
        if (!inv || !g) return;
        // The request below names only the kind of reward, so the pet it is for has to be on the
        // manager before the advert starts.
        g->petToUnlock = inv->tempPet;
        AnalyticsAdsManager::Send("Gameplay:Pets" + std::to_string(inv->tempPet) + ":RewardedPetUnlockBtnClicked");
        Click();
        rewarded(RewardsType::PetUnlock, "PetUnlock");
    });
    Bind(RewardedThrowableUnlockBtn, [rewarded] {
        InventoryManager* inv = InventoryManager::instance;
        GameManagerFixed* g = GameManagerFixed::instance;
        if (!inv || !g) return;
        g->throwableToUnlock = inv->tempThrowable;
        Click();
        rewarded(RewardsType::ThrowableUnlock, "ThrowableUnlock");
    });
    // Get it now: the character and the pet after a level, the throwable over the level numbers.
    Bind(RewardedCharacterUnlockGetNowBtn, [this, rewarded] {
        GameManagerFixed* g = GameManagerFixed::instance;
        // A press without a chosen character does nothing, so -1 is never stored as the item to
        // unlock.
        if (!g || getNowCharacter < 0) return;
        g->characterToUnlock = getNowCharacter;
        AnalyticsAdsManager::Send("Gameplay:Characters" + std::to_string(getNowCharacter) + ":RewardedCharacterUnlockNowBtnClicked");
        Click();
        rewarded(RewardsType::CharacterUnlock, "CharacterUnlockNow");
    });
    Bind(SkipCharacterUnlockGetNowBtn, [this] {
        AnalyticsAdsManager::Send("Gameplay:Characters" + std::to_string(getNowCharacter) + ":SkipCharacterUnlockNowBtnClicked");
        Click();
        // Undoes the GetNow panel, which hid the player's model in the match to make room for the
        // preview.
        if (GameManagerFixed* g = GameManagerFixed::instance; g && g->mainPlayer)
            if (auto* body = g->mainPlayer->GetComponent<MovementController>(); body && body->playerModel)
                body->playerModel->SetActive(true);
        Show(menuCharacter, false);
        TogglePanel(Panel::Complete);
    });
    Bind(RewardedPetUnlockGetNowBtn, [this, rewarded] {
        GameManagerFixed* g = GameManagerFixed::instance;
        if (!g || getNowPet < 0) return;
        g->petToUnlock = getNowPet;
        AnalyticsAdsManager::Send("Gameplay:Pets" + std::to_string(getNowPet) + ":RewardedPetUnlockNowBtnClicked");
        Click();
        rewarded(RewardsType::PetUnlock, "PetUnlockNow");
    });
    Bind(SkipPetUnlockGetNowBtn, [this] {
        AnalyticsAdsManager::Send("Gameplay:Pets" + std::to_string(getNowPet) + ":SkipPetUnlockNowBtnClicked");
        Click();
        Show(getNowPetPreview, false);
        // Character and pet offers come after a level, so refusing them leads on to the Complete
        // panel; the throwable offer comes before one and leads back to the main menu.
        TogglePanel(Panel::Complete);
    });
    Bind(getItemNowButton, [this, rewarded] {
        GameManagerFixed* g = GameManagerFixed::instance;
        if (!g || getNowThrowable < 0) return;
        // Takes the index chosen when the panel opened, unlike the shop's own unlock button, which
        // uses the item being looked at.
        g->throwableToUnlock = getNowThrowable;
        AnalyticsAdsManager::Send("Gameplay:Throwables" + std::to_string(getNowThrowable) + ":RewardedThrowablesGetNowBtnClicked");
        Click();
        rewarded(RewardsType::ThrowableUnlock, "ThrowablesGetNow");
    });
    Bind(skipItemNowBtn, [this] {
        AnalyticsAdsManager::Send("Gameplay:Throwables" + std::to_string(getNowThrowable) + ":SkipRewardedThrowablesNowBtnClicked");
        Click();
        Show(getNowItemPreview, false);
        TogglePanel(Panel::MainMenu);
    });
    // The shop's products: each sends its click event, then asks the store.
    const auto buy = [](const engine::Ref<engine::Button>& button, std::string event, std::string product) {
        // The event and product texts are moved into the action, because it runs long after this
        // call and its arguments are gone.
        Bind(button, [event = std::move(event), product = std::move(product)] {
            AnalyticsAdsManager::Send(event);
            Click();
            if (IAPController::Instance) IAPController::Instance->PurchaseItem(std::string(kProductPrefix) + product);
        });
    };
    // The position decides the product: the first button sells cp100, the third cp300. Reordering
    // the list would change what each button buys.
    for (size_t i = 0; i < cashPacks.size(); ++i) {
        const std::string n = std::to_string((i + 1) * 100);
        buy(cashPacks[i], "MainMenu:Cash" + n + ":Clicked", "cp" + n);
    }
    buy(starterPackBtn, "MainMenu:starterPackBtn:Clicked", "starterpack");
    buy(bigPackBtn, "MainMenu:bigPackBtn:Clicked", "bigpack");
    buy(megaPackBtn, "MainMenu:megaPackBtn:Clicked", "megapack");
    buy(superMegaPackBtn, "MainMenu:superMegaPackBtn:Clicked", "supermegapack");
    // Several buttons may sell the same product, as this offer and the ad removal appear in more
    // than one place.
    for (const auto& b : unlockEverythingBtn) buy(b, "MainMenu:AllinOne:Clicked", "allinone");
    for (const auto& b : noAdsBtns) buy(b, "MainMenu:NoAds:Clicked", "noads");
}

int UIController::MultiplierAt(float value) {
    // Five equal stretches of the bar: x2 at both ends, x3 next to them, x5 in the middle.
    static constexpr int kStretch[] = {2, 3, 5, 3, 2};
    // A value of 0.1 gives stretch 0 and x2, 0.3 gives 1 and x3, 0.5 gives 2 and x5. The far end,
    // 1.0, gives 5, which the limit below brings back to 4 and x2.
    int i = static_cast<int>(value * 5.0f);
    if (i < 0) i = 0;
    if (i > 4) i = 4;
    return kStretch[i];
}

void UIController::Update() {
    // The spinner moves only on the Complete panel and only until an offer is taken, so the
    // multiple the player chose stays in view.
    if (rewardSelected || currentPanel != Panel::Complete || !spinner) return;
    // Back and forth across the bar: a triangle wave over game time.
    const float phase = std::fmod(static_cast<float>(engine::Time::time()) * spinnerSpeed, 2.0f);
    // The phase runs from 0 up to 2: 0.25 puts the spinner at 0.25 and 1.5 puts it at 0.5 on the
    // way back. One full sweep there and back takes 2 / spinnerSpeed seconds.
    spinner->SetValue(phase < 1.0f ? phase : 2.0f - phase);
    // Uses the same function as the button, so the multiple shown is the one a press would pay.
    if (multiplierText) multiplierText->text = "x" + std::to_string(MultiplierAt(spinner->value()));
}

// Pays out the multiple stored by the button's press. With 40 coins collected and x3 it adds 80,
// which makes 120 with the 40 already counted.
void UIController::RewardMultiplier() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    // The level's coins are already in the balance once; the advert adds the rest of the multiple.
    const int extra = gm->collectablesScore * (rewardMultiplier - 1);
    gm->CheckCoins(extra, "RewardMultiplier");
    if (multiplierText) multiplierText->text = "x" + std::to_string(rewardMultiplier) + ": +" + std::to_string(extra) + " coins";
    // Hidden after the payment so the offer cannot be taken again; SpinnerLine or the main menu
    // brings it back.
    ShowButton(RewardedMultiplierBtn, false);
}

engine::Coroutine UIController::ResetNotEnoughCoins(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(notEnoughCoins, false);
    notEnoughCoinsOverlyReady = false;
}

// Opens one chest of the key reward panel. All the refusals come before a prize is paid or a key
// is used up, so a press that fails costs the player nothing.
void UIController::KeyRewardedFunction(int selectedBtn) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm || gm->keyCount <= 0 || !keyChest) return;
    if (selectedBtn < 0 || selectedBtn >= static_cast<int>(keyRewardedButtons.size())) return;
    engine::Button* button = keyRewardedButtons[static_cast<size_t>(selectedBtn)].get();
    // An opened chest stays open until the panel is reset.
    if (button && !button->interactable) return;
    // The draw does not depend on which chest was pressed; the button only decides where the prize
    // is shown.
    const KeyRewardData* prize = keyChest->ReturnRandomKeyReward();
    if (!prize) {
        spdlog::warn("KeyRewardedFunction: the prize table is empty");
        return;
    }
    SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Selection);
    RewardTypesManager* shown = nullptr;
    if (button) {
        // Closed before the prize is paid, so a second press on the same chest is stopped by the
        // test above.
        button->interactable = false;
        if (auto* image = button->GetComponent<engine::Image>()) image->SetEnabled(false);
        shown = button->GetComponent<RewardTypesManager>();
    }
    // An empty reference when the list has no button at this place; the prize is still paid, only
    // without its display on the chest.
    engine::Ref<engine::GameObject> from(button ? &button->gameObject() : nullptr);
    switch (prize->selectedReward) {
    case KeyReward::tickets:
        if (shown) shown->ShowPrize(KeyReward::tickets, std::to_string(prize->reward) + " Tickets");
        gm->CheckTickets(prize->reward, "ChestReward");
        AnalyticsAdsManager::Send("ChestReward:RewardCollected:Tickets");
        keyChest->PlayCoinParticle(keyChest->ticketLoot, from, 1, keyChest->ticketTarget);
        break;
    case KeyReward::coins:
        if (shown) shown->ShowPrize(KeyReward::coins, std::to_string(prize->reward) + " Coins");
        gm->CheckCoins(prize->reward, "ChestReward");
        AnalyticsAdsManager::Send("ChestReward:RewardCollected:Coins");
        keyChest->PlayCoinParticle(keyChest->coinLoot, from, 10, keyChest->coinTarget);
        break;
    case KeyReward::player: {
        // The call both unlocks a character and reports whether one was left, so the text has to
        // wait for its answer.
        const bool unlocked = keyChest->LockedCharacterDisplay();
        if (shown) shown->ShowPrize(KeyReward::player, unlocked ? "Character Unlocked" : "Every character owned");
        break;
    }
    }
    // Runs for each kind of prize, even when every character was already owned. Only an empty
    // prize table, which returns above, does not reach it.
    keyChest->SaveKey();
}

// Starts a boss match without the offer. The players are enabled first and the match begins a
// moment later; the manager is looked up anew after each wait, since it may have gone in the
// meantime.
engine::Coroutine UIController::BossPlay(float sec) {
    co_await engine::WaitForSeconds{sec};
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->EnableAllHiderSeekersPlayers();
    co_await engine::WaitForSeconds{0.1f};
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->OnBtnHideClicked(false);
}

// Brings the front end back to its state before a match, on the next-level event. It leaves the
// bound buttons without actions, so Initialization has to follow before they work again.
void UIController::UI_ControllerInit() {
    // Holds the spinner still until the Complete panel or SpinnerLine releases it.
    rewardSelected = true;
    if (spinner) spinner->SetValue(0.0f);
    // Skipped while the first tutorial is not done, so the role buttons it has greyed out stay
    // that way.
    if (keys::Tutorial.Get() > 0) UI_TutorialOneBtnActivation();
    RemoveAllBtnListner();
    // DisableAllBtns closed the result buttons while the level reloaded; the new level opens them.
    for (const auto& b : {nextLevelBtn, playAgainBtn, restartBtn, SkipLevelBtn, RewardedSkipLevelBtn})
        if (b) b->interactable = true;
    // The hud belongs to a match and may be absent; its icons, power-ups and clock are cleared so
    // nothing from the last level shows in the next.
    if (hud) {
        hud->DisableAllGreenIcon();
        hud->DisableOrKillAllUIPowerUps();
        hud->RemoveAllActiveHolders();
        hud->DeActiveUIUniSign();
        hud->HideClockForRest();
        hud->ResetTime();
    }
    Show(characterBar, false);
    Show(petsBar, false);
    Show(onlyOneLeftText, false);
    fakeNameEnable = false;
    reviveMe = true;
    ShowButton(bossPlay, true);
    ShowButton(getItemNowButton, true);
    ShowButton(skipItemNowBtn, true);
}

// The counterpart of Initialization: a button bound there with Bind has to be listed here, or its
// action doubles with every level. The next, play again and restart buttons are left out and keep
// their actions.
void UIController::RemoveAllBtnListner() {
    isGameStarted = false;
    for (const auto& b : cashPacks) Clear(b);
    for (const auto& b : {superMegaPackBtn, megaPackBtn, bigPackBtn, starterPackBtn}) Clear(b);
    for (const auto& b : unlockEverythingBtn) Clear(b);
    for (const auto& b : {RewardedKeys, SkipLevelBtn, RewardedSkipLevelBtn, FreeReviveBtn, RewardedReviveBtn,
                          RewardedPetUnlockBtn, RewardedThrowableUnlockBtn, RewardedStartPowerUpBtn, RewardedMultiplierBtn,
                          bossPlay, bonusPlay, closeKeyRewardPanel, playButton, backButton, noThanks, leaderBoardOpen,
                          closeDailyMission, closeLeaderBoard, getItemNowButton, skipItemNowBtn,
                          RewardedCharacterUnlockGetNowBtn, SkipCharacterUnlockGetNowBtn, RewardedPetUnlockGetNowBtn,
                          SkipPetUnlockGetNowBtn})
        Clear(b);
    for (const auto& b : openInAppBtn) Clear(b);
    for (const auto& b : noAdsBtns) Clear(b);
    RemoveCloseInAppActions();
}

// Removes by id, so other actions on the close buttons survive. Emptying the list makes a second
// call harmless.
void UIController::RemoveCloseInAppActions() {
    for (auto& [button, id] : closeInAppListeners_)
        if (button) button->onClick.RemoveListener(id);
    closeInAppListeners_.clear();
}

void UIController::CheckButtonsToEnable() {
    const int level = keys::CurrentLevel.Get();
    for (auto& group : buttonsToHide) {
        // A group opens once and is then passed over. Levels are the saved ones, counted from 0,
        // so a group set to 3 opens when the menu says LEVEL 4.
        if (group.btnsEnabled || level < group.levelToEnableBtn) continue;
        group.btnsEnabled = true;
        EnableObjects(group.buttons, true);
    }
}

void UIController::ShowStartTimer() {
    if (hud) hud->ShowStartTimer();
}

void UIController::DisplayCurrentNPC_Slots() {
    if (hud) hud->DisplayCurrentNPC_Slots();
}

// A count of 2 shows stars 0 and 1 and hides the rest. Zero hides them all, and a count past the
// list shows them all.
void UIController::ActiveStarAfterWin(int count) {
    for (size_t i = 0; i < winStars.size(); ++i) Show(winStars[i], static_cast<int>(i) < count);
}

// Puts the multiplier offer back: the spinner may move again and its button, hidden by
// RewardMultiplier, returns.
void UIController::SpinnerLine() {
    rewardSelected = false;
    ShowButton(RewardedMultiplierBtn, true);
}

// The list has to match the one in UI_ControllerInit, which opens these buttons again; one missing
// there would stay dead in the next level.
void UIController::DisableAllBtns() {
    for (const auto& b : {nextLevelBtn, playAgainBtn, restartBtn, SkipLevelBtn, RewardedSkipLevelBtn})
        if (b) b->interactable = false;
}

// The steps are installed from outside; with none installed the first level runs without its
// tutorial.
void UIController::StartTutorial() {
    if (tutorialSteps) tutorialSteps();
}

void UIController::StartAccessoryTutorial() {
    // Installed steps replace the fallback below entirely, so opening the store is then their
    // task.
    if (accessoryTutorialSteps) {
        accessoryTutorialSteps();
        return;
    }
    // No store tutorial installed: the store opens once the player reaches its level.
    if (keys::StoreUnlocked.Get() <= 0 && keys::CurrentLevel.Get() >= kStoreLevel &&
        (currentPanel == Panel::MainMenu || currentPanel == Panel::Home)) {
        // Saving it makes the condition above fail from now on, so this happens once for a player.
        keys::StoreUnlocked.Set(1);
        // TogglePanel tested StoreUnlocked earlier in this same visit, before it was set, so the
        // buttons have to be opened here to work without leaving the menu.
        UnlockStoreButtons();
        for (const auto& image : storeImages)
            if (image) image->SetEnabled(true);
    }
}

void UIController::UI_TutorialOneBtnActivation() {
    // The first-level tutorial greys out the role buttons it does not point at; once it is done
    // every role button works.
    for (const auto& b : {BtnHide, BtnSeek, BtnArrowPlay})
        if (b) b->interactable = true;
}

void UIController::StartBonusLevel() {
    if (hud) hud->HideTimerObjects();
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->StartBonusLevel();
}

// Shows the loading panel for a second and runs the action only after the panel is hidden again.
// An empty action is allowed.
engine::Coroutine UIController::ShowAdPanelWait(std::function<void()> actionAfterDelay) {
    Show(adloadPanel, true);
    co_await engine::WaitForSeconds{1.0f};
    Show(adloadPanel, false);
    if (actionAfterDelay) actionAfterDelay();
}

// Only hides the ad-removal buttons and never brings them back, so it can be called whenever the
// status may have changed.
void UIController::CheckAdsStatus() {
    if (!AdsManager::instance || !AdsManager::instance->CheckNoAds()) return;
    for (const auto& b : noAdsBtns) ShowButton(b, false);
}

// The notice grows for half a second, stands for another half and shrinks for a last one, so it is
// gone after about 1.5 seconds.
void UIController::ShowAdNotLoadedOverlay() {
    if (!adNotLoadedOverlay) return;
    engine::Transform& t = adNotLoadedOverlay->transform();
    adNotLoadedOverlay->SetActive(true);
    // Starts from nothing, also when an earlier showing had left it at full size.
    t.SetLocalScale({0.0f, 0.0f, 0.0f});
    // Real time: a rewarded request may come while the game is paused.
    engine::Tween::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true).SetTarget(adNotLoadedOverlay.get());
    RestAdsOverly(0.5f);
}

void UIController::RestAdsOverly(float duration) {
    if (!adNotLoadedOverlay) return;
    engine::Ref<engine::GameObject> overlay = adNotLoadedOverlay;
    // The extra 0.5 covers the growing, so duration is the time the notice stands at full size.
    engine::Tween::DelayedCall(0.5f + duration, [overlay] {
        // The scene may have been rebuilt during the wait, taking the notice with it.
        if (!overlay) return;
        engine::Transform& t = overlay->transform();
        engine::Tween::Scale(t, 0.0f, 0.5f).SetUpdate(true).SetTarget(overlay.get()).OnComplete([overlay] {
            if (overlay) overlay->SetActive(false);
        });
    }, true).SetTarget(adNotLoadedOverlay.get());
}

void UIController::CloseInAppPanel() {
    // The close buttons do nothing unless the shop is the open panel, so a stray press cannot pull
    // another screen back to the main menu.
    if (currentPanel != Panel::InApp) return;
    AnalyticsAdsManager::Send("MainMenu:InApp:Closed");
    TogglePanel(Panel::MainMenu);
    Click();
}

namespace {
// Panels and headers are matched by position, so both lists must name the tabs in the same order:
// coins, special offers, tickets. One pass shows the chosen pair and hides the others.
void ShowTab(const std::array<engine::Ref<engine::GameObject>, 3>& panels,
             const std::array<engine::Ref<engine::GameObject>, 3>& headers, size_t chosen) {
    for (size_t i = 0; i < panels.size(); ++i) {
        Show(panels[i], i == chosen);
        Show(headers[i], i == chosen);
    }
}
}  // namespace

void UIController::CoinPanelInapps() {
    ShowTab({coinPanel, specialOfferPanle, ticketPanel}, {coinHeaderSelected, specialOfferHeaderSelected, ticketHeaderSelected}, 0);
}

void UIController::SpecialPanelInapps() {
    ShowTab({coinPanel, specialOfferPanle, ticketPanel}, {coinHeaderSelected, specialOfferHeaderSelected, ticketHeaderSelected}, 1);
}

void UIController::TicketPanelInapps() {
    ShowTab({coinPanel, specialOfferPanle, ticketPanel}, {coinHeaderSelected, specialOfferHeaderSelected, ticketHeaderSelected}, 2);
}

// ---- the attention chain

void UIController::UI_BtnAnimationInSequence(int index) {
    // Ends the chain quietly; with an empty list it never starts.
    if (index < 0 || index >= static_cast<int>(uiAnimations.size())) return;
    engine::Animator* animator = uiAnimations[static_cast<size_t>(index)].get();
    if (!animator) {
        spdlog::warn("UI_BtnAnimationInSequence: element {} is gone; the chain stops", index);
        return;
    }
    const engine::AnimatorController* controller = animator->controller();
    // The first state's clip sets the wait before the next element's turn. An element without a
    // controller or states counts as 0 long.
    const float length = controller && !controller->states.empty() ? controller->states.front().clip.length : 0.0f;
    animator->SetEnabled(true);
    if (controller && !controller->states.empty()) animator->Play(controller->states.front().name, 0.0f);
    StartCoroutine(UI_BtnAnimation(length, index));
}

engine::Coroutine UIController::UI_BtnAnimation(float lenght, int index) {
    // A clip of no length still waits a frame, so the chain never spins within one.
    if (lenght > 0.0f) co_await engine::WaitForSeconds{lenght};
    else co_await engine::NextFrame{};
    SequencePlay(index);
}

// Passes the turn to the next element on show: with element 2 of four hidden, 1 is followed by 3,
// and 3 by 0. The return to 0 does not ask whether it is visible, so the chain goes on even while
// every element is hidden.
void UIController::SequencePlay(int sequenceNO) {
    for (int i = sequenceNO + 1; i < static_cast<int>(uiAnimations.size()); ++i) {
        const engine::Animator* a = uiAnimations[static_cast<size_t>(i)].get();
        if (a && a->gameObject().activeInHierarchy()) {
            UI_BtnAnimationInSequence(i);
            return;
        }
    }
    UI_BtnAnimationInSequence(0);
}

// ---- privacy

void UIController::OnRevokeClickYes() {
    // Consent withdrawn: the consent question comes back, and the analytics start-up reads "not granted".
    keys::ConsentValue.Set(0);
    // Withdrawal resets both saved answers, whereas keeping consent writes only the first.
    keys::ConsentUMPValue.Set(0);
    spdlog::info("GT >> consent withdrawn");
    Click();
}

// The player keeps the consent given: ConsentValue is set to 1 and ConsentUMPValue stays as it
// was.
void UIController::OnRevokeClickNo() {
    keys::ConsentValue.Set(1);
    Click();
}

// A shown marker stands for a missing key, so this is the state of holding none; TogglePanel then
// hides one marker per key.
void UIController::ResetMenuKeys() {
    for (auto& k : menuKeys) Show(k, true);
}

void UIController::ShowMenuKeyIcons() {
    // Each marker stands on its slot's key icon: a shown marker (no key) dims the icon.
    for (const auto& marker : menuKeys) {
        if (!marker) continue;
        // The icon sits on the marker's parent. A marker without a parent, or a slot without an
        // image, is passed over.
        engine::Transform* slot = marker->transform().parent();
        auto* icon = slot ? slot->gameObject().GetComponent<engine::Image>() : nullptr;
        // Reads the marker's own switch, so the result is right even while the menu around it is
        // hidden. Both cases write the alpha, so an icon dimmed earlier comes back to full when
        // its key is found.
        if (icon) icon->color.a = marker->activeSelf() ? kMissingKeyAlpha : 1.0f;
    }
}

void UIController::DeactiveUiHolder(const std::string& characterName) {
    if (hud) hud->MarkFree(characterName);
}

// Empty entries in the list are skipped by Show.
void UIController::EnableObjects(const std::vector<engine::Ref<engine::GameObject>>& objects, bool status) {
    for (const auto& o : objects) Show(o, status);
}

// Only writes the label; the balance is not touched, and the caller passes the total to show, not
// the coin just picked up.
void UIController::CollectableCoinDuraingGamePlay(int coinValue) {
    if (keysCountText) keysCountText->text = std::to_string(coinValue);
}

}  // namespace hideseek
