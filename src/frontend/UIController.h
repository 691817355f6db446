#pragma once
// The front-end controller: owns one panel object per `Panel` value, exactly one of which is active;
// every screen change goes through TogglePanel. Panels are plain scene objects carrying
// engine UI widgets; the window draws them, the headless runner presses their buttons.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "shared/Enums.h"

namespace engine {
class Button;
class Text;
class Image;
class Slider;
}  // namespace engine

namespace hideseek {

class KeyChestManager;
class HUD;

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
    engine::Ref<engine::GameObject> mainMenuNoAdBtn;
    std::vector<engine::Ref<engine::Button>> noAdsBtns, openInAppBtn, closeInAppBtn;
    engine::Ref<engine::GameObject> menuCharacter;
    std::vector<engine::Ref<engine::GameObject>> menuKeys;  // three key markers
    std::vector<ButtonsToEnable> buttonsToHide;
    bool reviveMe = true;
    engine::Ref<engine::Image> reviveTime;
    engine::Ref<engine::Text> reviveText;
    engine::Ref<engine::Button> FreeReviveBtn, RewardedReviveBtn, SkipLevelBtn, RewardedSkipLevelBtn,
        RewardedMultiplierBtn, bonusPlay, bossPlay, getItemNowButton, skipItemNowBtn;
    std::vector<engine::Ref<engine::GameObject>> winStars;
    engine::Ref<engine::GameObject> adloadPanel;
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
    engine::Ref<HUD> hud;  // the match heads-up display on Panels[Gameplay]
    // Power-up timer displays indexed by `PowerUps` (entry 0 unused).
    std::vector<engine::Ref<engine::GameObject>> powerUpsTimer;
    engine::Ref<engine::Text> keysCountText;  // keys held, shown in the match

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void TogglePanel(Panel nextPanel);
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
    engine::Coroutine ReviveCountdown();
    engine::CoroutineHandle reviveRoutine_{};
    engine::ListenerId nextLevelListener_ = 0;
    bool reviveRunning_ = false;
};

}  // namespace hideseek
