#pragma once
// The front-end controller: owns one panel object per `Panel` value, exactly one of which is active;
// every screen change goes through TogglePanel. Panels are plain scene objects carrying
// engine UI widgets; the window draws them, the headless runner presses their buttons.
#include <array>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Event.h"
#include "shared/Enums.h"

namespace engine {
class Animator;
struct AnimatorController;
class Button;
class Text;
class Image;
class Slider;
class Transform;
class UIRect;
}  // namespace engine

namespace hideseek {

class KeyChestManager;
class GameplayUI;

// Level-gated button group.
struct ButtonsToEnable {
    bool btnsEnabled = false;
    int levelToEnableBtn = 0;
    std::vector<engine::Ref<engine::GameObject>> buttons;
};

class UIController : public engine::Component {
public:
    static UIController* instance;

    std::array<engine::Ref<engine::GameObject>, Count<Panel>> Panels;  // indexed by `Panel`
    Panel currentPanel = Panel::Home;

    engine::Ref<engine::Button> playButton, backButton, noThanks, leaderBoardOpen, closeLeaderBoard,
        closeKeyRewardPanel, closeDailyMission;
    engine::Ref<engine::GameObject> mainMenuNoAdBtn;  // its first child is the visible part
    std::vector<engine::Vector3> adBtnPoints;          // candidate local positions of mainMenuNoAdBtn
    std::vector<engine::Ref<engine::Button>> noAdsBtns, openInAppBtn, closeInAppBtn;
    // Shop-related menu buttons, locked (first child: the lock mark) until "StoreUnlocked".
    std::vector<engine::Ref<engine::Button>> storeButtons;
    std::vector<engine::Ref<engine::Image>> storeImages;
    // Entry 6 is the full-screen fade overlay; the others belong to the tutorial steps.
    static constexpr size_t kFadeOverlay = 6;
    std::vector<engine::Ref<engine::GameObject>> OverlayImage;

    // The 3D character preview of the menus: menuCharacter is moved vertically per panel (its local
    // units are the canvas's), the model is a copy under menu_PlyrParent.
    engine::Ref<engine::GameObject> menuCharacter;
    std::vector<std::string> menu_PlayerNames;
    engine::Ref<engine::GameObject> menu_PlyrParent, menu_CharacterPrefab;
    std::shared_ptr<const engine::AnimatorController> menu_PlyrAnimator;

    // The attention chain over menu elements, played one after another for ever.
    std::vector<engine::Ref<engine::Animator>> uiAnimations;
    engine::Ref<engine::Text> buildVersion;
    std::vector<engine::Ref<engine::GameObject>> menuKeys;  // three key markers, shown for keys not held
    std::vector<ButtonsToEnable> buttonsToHide;
    bool reviveMe = true;
    engine::Ref<engine::Image> reviveTime;
    engine::Ref<engine::Text> reviveText;
    engine::Tween reviveTimeStop;  // the running countdown-ring tween
    engine::Ref<engine::Button> FreeReviveBtn, RewardedReviveBtn, SkipLevelBtn, RewardedSkipLevelBtn,
        RewardedMultiplierBtn, bonusPlay, bossPlay, getItemNowButton, skipItemNowBtn;
    // The get-now offers of a character and a pet, and the advert-only unlocks of the item screens.
    engine::Ref<engine::Button> RewardedCharacterUnlockGetNowBtn, SkipCharacterUnlockGetNowBtn,
        RewardedPetUnlockGetNowBtn, SkipPetUnlockGetNowBtn, RewardedPetUnlockBtn, RewardedThrowableUnlockBtn,
        RewardedStartPowerUpBtn;
    engine::Ref<engine::Text> getNowName, getNowPetName, getNowItemName;  // what each offer gives
    engine::Ref<engine::GameObject> getNowPetPreview, getNowItemPreview;   // their models, one child per item
    int getNowCharacter = -1, getNowPet = -1, getNowThrowable = -1;        // the item on offer; -1 none
    std::vector<engine::Ref<engine::GameObject>> winStars;
    engine::Ref<engine::GameObject> adloadPanel;
    // The shop: its scrolling list, the three tabs and their selected headers, the packs.
    engine::Ref<engine::UIRect> inAppScroller;
    engine::Ref<engine::GameObject> coinPanel, specialOfferPanle, ticketPanel, coinHeaderSelected,
        specialOfferHeaderSelected, ticketHeaderSelected;
    std::array<engine::Ref<engine::Button>, 6> cashPacks;  // cash100 to cash600
    engine::Ref<engine::Button> superMegaPackBtn, megaPackBtn, bigPackBtn, starterPackBtn;
    // The leaderboard pop-up: the rank climbs, then the completion effect and the pointing hand.
    engine::Ref<engine::GameObject> leaderboardAnimFinishVFX;
    engine::Ref<engine::Text> leaderboardRank;
    engine::Ref<engine::Component> leaderboardSource;  // its sound source, silenced at the end
    // Replaces the built-in rank climb when a leaderboard screen is installed; it calls the
    // completion callback once its own animation ends.
    std::function<void(std::function<void()>)> leaderboardPopup;
    std::vector<engine::Ref<engine::GameObject>> tutorialHand;  // entry 6 points at the leaderboard progress
    // The tutorial steps plug in here; without them the store opens from kStoreLevel on.
    std::function<void()> tutorialSteps, accessoryTutorialSteps;
    static constexpr int kStoreLevel = 1;
    // Set by the pause screen's Home: the main menu of the rebuilt scene gives way to Home.
    static bool homeAfterReload;
    engine::Ref<engine::GameObject> adNotLoadedOverlay;  // "advert not available", shown shrunk to 0 when idle
    std::vector<engine::Ref<engine::GameObject>> dummyRadar;  // 0 shown for hider, 1 for seeker
    engine::Ref<engine::GameObject> characterBar, petsBar, onlyOneLeftText;
    engine::Ref<engine::GameObject> restartNext, winNext, menuPet, DragToMoveHint;
    engine::Ref<KeyChestManager> keyChest;
    bool fakeNameEnable = false;
    bool isGameStarted = false;
    bool rewardSelected = false;

    // The reward multiplier on the level-complete screen: the spinner sweeps while no reward is
    // chosen; the advert pays the level's coins again times the multiplier under the spinner.
    engine::Ref<engine::Slider> spinner;
    engine::Ref<engine::Text> multiplierText;
    int rewardMultiplier = 2;
    float spinnerSpeed = 1.2f;  // sweeps per second

    // The not-enough-coins notice of the shop; up once at a time.
    engine::Ref<engine::GameObject> notEnoughCoins;
    bool notEnoughCoinsOverlyReady = false;
    // The store's unlock-all offers, greyed out as "Purchased" once bought.
    std::vector<engine::Ref<engine::Button>> unlockCharactersBtn, unlockEverythingBtn;
    // Chest buttons of the key panel; button i opens chest i.
    std::vector<engine::Ref<engine::Button>> keyRewardedButtons;
    engine::Ref<engine::Button> RewardedKeys;  // three more keys for an advert

    // Main menu (Menu_UI) and result-screen buttons the match binds.
    engine::Ref<engine::Button> BtnHide, BtnSeek, BtnArrowPlay;
    engine::Ref<engine::Button> nextLevelBtn, playAgainBtn, restartBtn, chickenOutBtn, pauseBtn,
        resumeBtn, pauseRestartBtn;
    std::vector<engine::Ref<engine::Button>> controlButtons;  // the control layouts, on the pause screen
    engine::Ref<engine::Text> TxtLevelName;
    engine::Ref<GameplayUI> hud;  // the match heads-up display on Panels[Gameplay]
    // Power-up timer displays indexed by `PowerUps` (entry 0 unused).
    std::vector<engine::Ref<engine::GameObject>> powerUpsTimer;
    engine::Ref<engine::Text> keysCountText;  // keys held, shown in the match

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void TogglePanel(Panel nextPanel);
    // Outside the 18 panels: refused with a log line, nothing changes.
    void TogglePanel(int nextPanel);
    void Initialization();
    void UI_ControllerInit();
    void RemoveAllBtnListner();
    void CheckButtonsToEnable();
    void ShowStartTimer();
    void DisplayCurrentNPC_Slots();
    void ActiveStarAfterWin(int count);
    void SpinnerLine();
    void DisableAllBtns();
    void StartTutorial();
    void StartAccessoryTutorial();
    void UI_TutorialOneBtnActivation();
    // The shop buttons work and lose their lock marks.
    void UnlockStoreButtons();
    void InitializeRewardedAdsButton();
    // A random entry of adBtnPoints; the button's own place when the list is empty.
    engine::Vector3 AdsPosition() const;
    void ShowCharacter(float height);
    void LoadCharacter_PopupMenu(int index);
    void AnimateCharacter(const std::string& animation);
    static void SetLayerRecursively(engine::Transform& root, const std::string& layer);
    // The get-now offers: a character when its unlock bar is full, a pet likewise, a throwable
    // over the level numbers 5, 10, 25...
    void OfferCharacterNow();
    void OfferPetNow();
    void ShowCharacterGetNow(float height);
    void ShowPetGetNow(float height);
    void RequestPanelGetItemsNow();
    // The three shop tabs.
    void CoinPanelInapps();
    void TicketPanelInapps();
    void SpecialPanelInapps();
    void UI_BtnAnimationInSequence(int index);
    engine::Coroutine UI_BtnAnimation(float lenght, int index);
    void SequencePlay(int sequenceNO);
    void OnRevokeClickYes();
    void OnRevokeClickNo();
    // Shows the keys held among the three menu key slots: lit for a held key, dim for a missing one.
    void ShowMenuKeyIcons();
    void StartBonusLevel();
    // Opens chest `selectedBtn` with one key.
    void KeyRewardedFunction(int selectedBtn);
    // Pays the multiplied level coins after the multiplier advert.
    void RewardMultiplier();
    // The multiplier under a spinner value in [0, 1].
    static int MultiplierAt(float value);
    engine::Coroutine ResetNotEnoughCoins(float seconds);
    void Update() override;
    engine::Coroutine BossPlay(float sec);
    engine::Coroutine ShowAdPanelWait(std::function<void()> actionAfterDelay);
    void CheckAdsStatus();
    // No advert could pay a rewarded offer: the overlay grows in over 0.5 s, then RestAdsOverly(0.5).
    void ShowAdNotLoadedOverlay();
    // Shrinks the overlay away after `duration` seconds.
    void RestAdsOverly(float duration);
    // A store purchase went through: the in-app panel closes back to the main menu.
    void CloseInAppPanel();
    void ResetMenuKeys();
    // The match display of a picked-up count (the keys held after a key pickup).
    void CollectableCoinDuraingGamePlay(int coinValue);
    void CancelRevive();
    void EnableNoThanks();
    void DeactiveUiHolder(const std::string& characterName);
    void EnableObjects(const std::vector<engine::Ref<engine::GameObject>>& objects, bool status);


private:
    // The ring and the number run down over 3 s; at the end the revive button on show is pressed.
    void ReviveCountdown();
    void ShowLeaderboard();
    void LeaderboardFinished();
    void FadeOverlay(float alpha, float seconds, float delay, bool hideAtEnd);
    void ShowOverlay(bool on);
    void CommonEnding();
    void RemoveCloseInAppActions();
    engine::Tween reviveNumber_;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::ListenerId>> closeInAppListeners_;
    engine::ListenerId nextLevelListener_ = 0, tutorialListener_ = 0;
};

}  // namespace hideseek
