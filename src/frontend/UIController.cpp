#include "frontend/UIController.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/GameEventService.h"
#include "frontend/HUD.h"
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
#include "shared/PrefKeys.h"

namespace hideseek {

UIController* UIController::instance = nullptr;

namespace {
constexpr float kReviveSeconds = 3.0f;
constexpr int kThrowableHitSlot = 12;  // effect pool: the hit effect above a throwable's victim

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->gameObject().SetActive(on);
}

void Click() { SFXController::Play(SoundClip::click, 0.7f); }

void Bind(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

void Clear(const engine::Ref<engine::Button>& button) {
    if (button) button->onClick.RemoveAllListeners();
}
}  // namespace

void UIController::Awake() {
    if (!instance) instance = this;
    reviveMe = true;
}

void UIController::OnEnable() {
    // The event outlives scenes: a controller that is gone without being disabled is skipped.
    engine::Ref<UIController> self(this);
    nextLevelListener_ = GameEventService::UiNextLevelInit().AddListener([self] {
        if (self) self->UI_ControllerInit();
    });
}

void UIController::OnDisable() {
    GameEventService::UiNextLevelInit().RemoveListener(nextLevelListener_);
    nextLevelListener_ = 0;
}

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIController::Start() {
    StartTutorial();
    CheckButtonsToEnable();
}

void UIController::TogglePanel(Panel nextPanel) {
    if (!IsValid(nextPanel)) {
        spdlog::error("TogglePanel: no panel {}", ToIndex(nextPanel));
        return;
    }
    for (auto& panel : Panels) Show(panel, false);
    Show(Panels[static_cast<size_t>(ToIndex(nextPanel))], true);
    currentPanel = nextPanel;
    GameManagerFixed* gm = GameManagerFixed::instance;

    switch (nextPanel) {
    case Panel::MainMenu:
        // The ad-removal offer stands from the second level on, until adverts are gone.
        if (mainMenuNoAdBtn && mainMenuNoAdBtn->transform().childCount() > 0) {
            const bool offer = keys::CurrentLevel.Get() > 0 && !GameManagerFixed::isFreeAdRemovePurchased &&
                               keys::NoAds.Get() == 0;
            mainMenuNoAdBtn->transform().GetChild(0)->gameObject().SetActive(offer);
        }
        AnalyticsAdsManager::Send("MainMenu:ModeSelection:Started");
        // Hit effects take the colour of the throwable chosen in the shop.
        if (ItemsPooler::Instance) ItemsPooler::Instance->RefreshPooledItems(kThrowableHitSlot);
        Show(menuCharacter, false);
        ResetMenuKeys();
        if (gm)
            for (int i = 0; i < gm->keyCount && i < static_cast<int>(menuKeys.size()); ++i) Show(menuKeys[static_cast<size_t>(i)], false);
        ShowButton(RewardedMultiplierBtn, true);
        break;
    case Panel::Gameplay:
        if (keys::Tutorial.Get() <= 0) AnalyticsAdsManager::Send("Tutorial:Step1:Completed");
        break;
    case Panel::Complete:
        // The multiplier spinner sweeps until an offer is taken.
        rewardSelected = false;
        Show(menuCharacter, false);
        if (gm) gm->DeactivatePets();
        break;
    case Panel::Fail: {
        const bool boss = gm && gm->bossMode;
        ShowButton(SkipLevelBtn, boss);
        ShowButton(RewardedSkipLevelBtn, !boss);
        if (gm) gm->DeactivatePets();
        break;
    }
    case Panel::CharacterSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowCharacterSelection");
        break;
    case Panel::ReviveScreen:
        reviveRoutine_ = StartCoroutine(ReviveCountdown());
        break;
    case Panel::ThrowableSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowThrowableSelection");
        break;
    case Panel::GetNow:
        if (keys::BarOrder.Get() == 1) keys::BarOrder.Set(0);
        break;
    case Panel::GetNowItems:
    case Panel::BonusLevel:
    case Panel::BossLevel:
    case Panel::LeaderBoard:
        Show(menuCharacter, false);
        break;
    case Panel::KeyRewardPanel:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowChestReward");
        break;
    case Panel::PetsSelection:
        AnalyticsAdsManager::Send("MainMenu:PopUps:ShowPetsSelection");
        break;
    case Panel::GetNowPet:
        if (keys::BarOrder.Get() == 0) keys::BarOrder.Set(1);
        Show(menuCharacter, false);
        break;
    default:
        break;
    }
}

engine::Coroutine UIController::ReviveCountdown() {
    reviveRunning_ = true;
    const bool firstLevel = keys::CurrentLevel.Get() == 0;
    ShowButton(FreeReviveBtn, firstLevel);
    ShowButton(RewardedReviveBtn, !firstLevel);
    if (reviveTime) reviveTime->SetFillAmount(1.0f);
    float left = kReviveSeconds;
    while (left > 0.0f) {
        if (reviveText) reviveText->text = std::to_string(static_cast<int>(left + 0.5f));
        if (reviveTime) reviveTime->SetFillAmount(left / kReviveSeconds);
        co_await engine::NextFrame{};
        if (!reviveRunning_) co_return;
        left -= engine::Time::deltaTime();
    }
    reviveRunning_ = false;
    if (reviveText) reviveText->text = "0";
    EnableNoThanks();
    // The ring ran out: the revive button on show acts as if pressed.
    engine::Button* shown = firstLevel ? FreeReviveBtn.get() : RewardedReviveBtn.get();
    if (shown) shown->onClick.Invoke();
    if (reviveTime) reviveTime->SetFillAmount(1.0f);
}

void UIController::CancelRevive() {
    reviveRunning_ = false;
    if (reviveRoutine_) StopCoroutine(reviveRoutine_);
    reviveRoutine_ = {};
    if (reviveTime) reviveTime->SetFillAmount(1.0f);
}

void UIController::EnableNoThanks() {
    if (!noThanks) return;
    noThanks->interactable = false;
    engine::Button* button = noThanks.get();
    engine::Ref<engine::Button> keep = noThanks;
    engine::Tween::DelayedCall(0.5f, [keep] {
        if (keep) keep->interactable = true;
    }).SetTarget(button);
}

void UIController::Initialization() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    AnalyticsAdsManager::Send("MainMenu:Started");
    const int currentLevel = keys::CurrentLevel.Get();
    if (TxtLevelName) TxtLevelName->text = "LEVEL " + std::to_string(static_cast<long long>(currentLevel) + 1);

    Bind(playButton, [this] { Click(); TogglePanel(Panel::MainMenu); });
    Bind(backButton, [this] { Click(); TogglePanel(Panel::Home); });
    Bind(noThanks, [this] {
        Click();
        CancelRevive();
        if (GameManagerFixed* g = GameManagerFixed::instance) {
            g->StartCoroutine(g->StopAllHiderNpc(1.5f));
            g->StartCoroutine(g->ShowPanel(Panel::Fail, 0.05f, false, true));
        }
    });
    Bind(leaderBoardOpen, [this] { Click(); TogglePanel(Panel::LeaderBoard); });
    // The missions panel's own close plays the click.
    Bind(closeDailyMission, [this] {
        if (DailyMission::instance) DailyMission::instance->HidePanel();
        TogglePanel(Panel::MainMenu);
    });
    Bind(closeLeaderBoard, [this] { Click(); TogglePanel(Panel::MainMenu); });
    Bind(closeKeyRewardPanel, [this] {
        if (keyChest) keyChest->Reset(false);
        Click();
        TogglePanel(Panel::MainMenu);
    });

    if (gm && gm->gameCamera) {
        gm->gameCamera->ResetToDefaultPosition();
        gm->gameCamera->ZoomTo(80.0f, 0.0f);
    }
    TogglePanel(Panel::MainMenu);

    if (currentLevel > 0) {
        // 64 bits: a corrupted save may hold the largest int.
        const long long n = static_cast<long long>(currentLevel) + 1;
        if (n % 8 == 0) {
            if (keys::BonusLevelCheck.Get() != currentLevel) {
                AnalyticsAdsManager::Send("Gameplay:PopUps:ShownBonusLevel");
                Bind(bonusPlay, [this] {
                    if (GameManagerFixed* g = GameManagerFixed::instance) {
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
            // The get-items-now offer of throwables comes with the rewarded-offer buttons.
            if (keys::ThrowablesNowCheck.Get() != currentLevel) keys::ThrowablesNowCheck.Set(currentLevel);
        } else if (n % 6 == 0) {
            if (keys::BossLevelCheck.Get() != currentLevel) {
                AnalyticsAdsManager::Send("Gameplay:PopUps:ShownBossLevel");
                Bind(bossPlay, [] {
                    if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::BossLevel, "BossLevel");
                    AnalyticsAdsManager::Send("Gameplay:BossLevel:RewardedBossLevelBtnClicked");
                    Click();
                });
                if (keys::BossAlreadyPlay.Get() == 1) StartCoroutine(BossPlay(0.1f));
                else TogglePanel(Panel::BossLevel);
                keys::BossLevelCheck.Set(currentLevel);
            }
        }
    }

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
            if (GameManagerFixed* g = GameManagerFixed::instance) g->OnBtnSeekClicked();
            if (dummyRadar.size() > 1) Show(dummyRadar[1], true);
        });
    }

    // The revive and skip offers of the result screens.
    Bind(FreeReviveBtn, [this] {
        CancelRevive();
        reviveMe = false;
        if (GameManagerFixed* g = GameManagerFixed::instance) g->ReviveFree();
    });
    Bind(RewardedReviveBtn, [this] {
        CancelRevive();
        reviveMe = false;
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::Revive, "Revive");
    });
    Bind(SkipLevelBtn, [] {
        Click();
        if (GameManagerFixed* g = GameManagerFixed::instance) g->SkipLevel();
    });
    Bind(RewardedSkipLevelBtn, [] {
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::SkipLevel, "SkipLevel");
    });
    Bind(RewardedKeys, [] {
        AnalyticsAdsManager::Send("MainMenu:ChestReward:KeysRewardedBtnClicked");
        Click();
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::RewardedKeys, "RewardedKeys");
    });
    Bind(RewardedMultiplierBtn, [this] {
        if (rewardSelected) return;
        rewardSelected = true;
        rewardMultiplier = MultiplierAt(spinner ? spinner->value() : 0.0f);
        Click();
        if (AdsManager::instance) AdsManager::instance->ShowRewardedAd(RewardsType::RewardMultiplier, "RewardMultiplier");
    });
}

int UIController::MultiplierAt(float value) {
    // Five equal stretches of the bar: x2 at both ends, x3 next to them, x5 in the middle.
    static constexpr int kStretch[] = {2, 3, 5, 3, 2};
    int i = static_cast<int>(value * 5.0f);
    if (i < 0) i = 0;
    if (i > 4) i = 4;
    return kStretch[i];
}

void UIController::Update() {
    if (rewardSelected || currentPanel != Panel::Complete || !spinner) return;
    // Back and forth across the bar: a triangle wave over game time.
    const float phase = std::fmod(static_cast<float>(engine::Time::time()) * spinnerSpeed, 2.0f);
    spinner->SetValue(phase < 1.0f ? phase : 2.0f - phase);
    if (multiplierText) multiplierText->text = "x" + std::to_string(MultiplierAt(spinner->value()));
}

void UIController::RewardMultiplier() {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm) return;
    // The level's coins are already in the balance once; the advert adds the rest of the multiple.
    const int extra = gm->collectablesScore * (rewardMultiplier - 1);
    gm->CheckCoins(extra, "RewardMultiplier");
    if (multiplierText) multiplierText->text = "x" + std::to_string(rewardMultiplier) + ": +" + std::to_string(extra) + " coins";
    ShowButton(RewardedMultiplierBtn, false);
}

engine::Coroutine UIController::ResetNotEnoughCoins(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(notEnoughCoins, false);
    notEnoughCoinsOverlyReady = false;
}

void UIController::KeyRewardedFunction(int selectedBtn) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm || gm->keyCount <= 0 || !keyChest) return;
    if (selectedBtn < 0 || selectedBtn >= static_cast<int>(keyRewardedButtons.size())) return;
    engine::Button* button = keyRewardedButtons[static_cast<size_t>(selectedBtn)].get();
    // An opened chest stays open until the panel is reset.
    if (button && !button->interactable) return;
    const KeyRewardData* prize = keyChest->ReturnRandomKeyReward();
    if (!prize) {
        spdlog::warn("KeyRewardedFunction: the prize table is empty");
        return;
    }
    SFXController::Play(SoundClip::upgrade, 0.75f, engine::HapticPreset::Selection);
    RewardTypesManager* shown = nullptr;
    if (button) {
        button->interactable = false;
        if (auto* image = button->GetComponent<engine::Image>()) image->SetEnabled(false);
        shown = button->GetComponent<RewardTypesManager>();
    }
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
        const bool unlocked = keyChest->LockedCharacterDisplay();
        if (shown) shown->ShowPrize(KeyReward::player, unlocked ? "Character Unlocked" : "Every character owned");
        break;
    }
    }
    keyChest->SaveKey();
}

engine::Coroutine UIController::BossPlay(float sec) {
    co_await engine::WaitForSeconds{sec};
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->EnableAllHiderSeekersPlayers();
    co_await engine::WaitForSeconds{0.1f};
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->OnBtnHideClicked(false);
}

void UIController::UI_ControllerInit() {
    rewardSelected = true;
    if (spinner) spinner->SetValue(0.0f);
    RemoveAllBtnListner();
    // DisableAllBtns closed the result buttons while the level reloaded; the new level opens them.
    for (const auto& b : {nextLevelBtn, playAgainBtn, restartBtn, SkipLevelBtn, RewardedSkipLevelBtn})
        if (b) b->interactable = true;
    if (hud) {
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

void UIController::RemoveAllBtnListner() {
    isGameStarted = false;
    for (const auto& b : {SkipLevelBtn, RewardedSkipLevelBtn, FreeReviveBtn, RewardedReviveBtn, RewardedMultiplierBtn, RewardedKeys,
                          bossPlay, bonusPlay, closeKeyRewardPanel, playButton, backButton, noThanks, leaderBoardOpen,
                          closeDailyMission, closeLeaderBoard, getItemNowButton, skipItemNowBtn})
        Clear(b);
    for (const auto& b : openInAppBtn) Clear(b);
    for (const auto& b : noAdsBtns) Clear(b);
}

void UIController::CheckButtonsToEnable() {
    const int level = keys::CurrentLevel.Get();
    for (auto& group : buttonsToHide) {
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

void UIController::ActiveStarAfterWin(int count) {
    for (size_t i = 0; i < winStars.size(); ++i) Show(winStars[i], static_cast<int>(i) < count);
}

void UIController::SpinnerLine() {
    rewardSelected = false;
    ShowButton(RewardedMultiplierBtn, true);
}

void UIController::DisableAllBtns() {
    for (const auto& b : {nextLevelBtn, playAgainBtn, restartBtn, SkipLevelBtn, RewardedSkipLevelBtn})
        if (b) b->interactable = false;
}

void UIController::StartTutorial() {
    // The first-level tutorial steps come with the tutorial issue.
}

void UIController::StartBonusLevel() {
    if (hud) hud->HideTimerObjects();
    if (GameManagerFixed* gm = GameManagerFixed::instance) gm->StartBonusLevel();
}

engine::Coroutine UIController::ShowAdPanelWait(std::function<void()> actionAfterDelay) {
    Show(adloadPanel, true);
    co_await engine::WaitForSeconds{1.0f};
    Show(adloadPanel, false);
    if (actionAfterDelay) actionAfterDelay();
}

void UIController::CheckAdsStatus() {
    if (!AdsManager::instance || !AdsManager::instance->CheckNoAds()) return;
    for (const auto& b : noAdsBtns) ShowButton(b, false);
}

void UIController::ShowAdNotLoadedOverlay() {
    if (!adNotLoadedOverlay) return;
    engine::Transform& t = adNotLoadedOverlay->transform();
    adNotLoadedOverlay->SetActive(true);
    t.localScale = {0.0f, 0.0f, 0.0f};
    // Real time: a rewarded request may come while the game is paused.
    engine::Tween::Scale(t, 1.0f, 0.5f).SetEase(engine::Ease::OutBack).SetUpdate(true).SetTarget(adNotLoadedOverlay.get());
    RestAdsOverly(0.5f);
}

void UIController::RestAdsOverly(float duration) {
    if (!adNotLoadedOverlay) return;
    engine::Ref<engine::GameObject> overlay = adNotLoadedOverlay;
    engine::Tween::DelayedCall(0.5f + duration, [overlay] {
        if (!overlay) return;
        engine::Transform& t = overlay->transform();
        engine::Tween::Scale(t, 0.0f, 0.5f).SetUpdate(true).SetTarget(overlay.get()).OnComplete([overlay] {
            if (overlay) overlay->SetActive(false);
        });
    }, true).SetTarget(adNotLoadedOverlay.get());
}

void UIController::CloseInAppPanel() {
    if (currentPanel == Panel::InApp) TogglePanel(Panel::MainMenu);
}

void UIController::ResetMenuKeys() {
    for (auto& k : menuKeys) Show(k, true);
}

void UIController::DeactiveUiHolder(const std::string& characterName) {
    if (hud) hud->MarkFree(characterName);
}

void UIController::EnableObjects(const std::vector<engine::Ref<engine::GameObject>>& objects, bool status) {
    for (const auto& o : objects) Show(o, status);
}

void UIController::CollectableCoinDuraingGamePlay(int coinValue) {
    if (keysCountText) keysCountText->text = std::to_string(coinValue);
}

}  // namespace hideseek
