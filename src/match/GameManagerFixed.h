#pragma once
// The match driver: loads the saved progress, builds the level, dresses and places the
// characters, runs the role choice, the pre-start countdown, the match clock and the outcome, and
// the result-screen actions that rebuild the level in the same scene.
//
// Its operations are split by concern over several sources: GameManagerFixed_Setup.cpp (creation,
// level load, placement), _Roles.cpp (role buttons, the arrow), _Start.cpp (pre-start and start),
// _Clock.cpp (clock and catches), _Outcome.cpp (game over, panels, revive), _Actions.cpp (result
// screen, resets, pause), _Rewards.cpp (currencies, power-ups, bonus and boss starts).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterMaterial.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Event.h"
#include "match/LevelDescription.h"
#include "match/PlayerLockedPet.h"
#include "shared/Enums.h"

namespace engine {
struct AnimatorController;
class MeshRenderer;
class Text;
class Image;
class InputField;
class NavMeshSurface;
class Rigidbody;
}  // namespace engine

namespace hideseek {

class MovementController;
class NpcController;
class PlayerInfo;
class UIController;
class InventoryManager;
class KeyChestManager;
class CameraFollowerFixed;
class SmoothFollowPlayer;
class Collectables;
class VisualEffects;
class LoadPowerups;
class ArrowSelection;
class CoinCollectablesInit;

class GameManagerFixed : public engine::Component {
public:
    // Shared state and statics.
    static GameManagerFixed* instance;
    static int npcCount;                  // -1 at every level load and level end
    static bool isFreeAdRemovePurchased;  // memory only; set by the skip-adverts reward

    // Level set-up.
    std::vector<LevelDescription> LevelInfo;
    engine::Ref<engine::GameObject> levelParent;
    engine::Ref<engine::GameObject> currentLevelObject;
    engine::Ref<engine::GameObject> bonusLevel;  // templates, kept inactive
    engine::Ref<engine::GameObject> bossLevel;
    // Match-clock seconds of the bonus and boss arenas; a normal level's are on its description.
    // Every level load sets TimeLeft to the clock of the arena it loads.
    float bonusMatchClock = 60.0f;
    float bossMatchClock = 60.0f;
    std::vector<engine::Ref<engine::GameObject>> bossHiderLevelObjectives;  // at least 5 points
    engine::Ref<engine::GameObject> bossSeekerLevelObjective;
    engine::Ref<engine::GameObject> bonusPlayerStart;  // where the hider body stands on the bonus arena
    engine::Ref<engine::NavMeshSurface> surface;
    std::vector<engine::Ref<engine::GameObject>> randomNavmeshPoints;
    int currentLevel = 0;
    int randomLevel = 0;
    bool AllLevelsCompleted = false;
    std::string RestartScene;
    int DesiredLevel = 0;

    // Characters.
    std::vector<engine::Ref<engine::GameObject>> MainPlayers;  // indexed by `mode`: 0 hider, 1 seeker
    engine::Ref<engine::GameObject> mainPlayer;
    int currentPlayerIndex = 0;
    std::vector<engine::Ref<MovementController>> NpcPlayers;
    std::vector<engine::Ref<engine::GameObject>> npcPlayers;
    engine::Ref<engine::GameObject> npcSeeker;
    engine::Ref<engine::GameObject> npcSeekerBoss;
    engine::Ref<engine::GameObject> npcSeekerBackUp;
    engine::Ref<NpcController> grendla_npc;
    engine::Ref<PlayerInfo> grendlaSeeker;
    std::vector<engine::Ref<MovementController>> levelObjectives;
    int totalObjectives = 0;
    std::vector<engine::Ref<MovementController>> auto_Players;  // last entry: the player's character
    std::vector<engine::Ref<engine::GameObject>> selectedSign;
    engine::Ref<engine::GameObject> arrow_Rotator;
    bool isAuto_Selection = false;
    int totalCount = 10;
    int _seekerSelection_Count = 0;
    int _hiderSelection_Count = 0;
    int _countLeft = 0;
    int _randomPlayerIndex = 0;
    int _totalPlayers = 0;
    int selectedIndex = 0;
    std::vector<int> charactersIndex;
    std::vector<int> tempCharacterValue;
    engine::Ref<engine::GameObject> playerEnableLocal;
    engine::Ref<MovementController> playerEnableParent;
    engine::Ref<engine::GameObject> ragdoll_Container;
    float ragdoll_stayTime = 3.0f;
    float forceonRagdoll = 20.0f;
    std::vector<std::string> avatars_Names;  // filled by the front end
    std::vector<std::string> cuurent_Avatars;  // avatar sprite names, 5 slots
    std::shared_ptr<const engine::AnimatorController> playerAnimator;
    std::shared_ptr<const engine::AnimatorController> npcAnimator;
    bool grendlaSoundActive = false;  // the villain voice line is playing

    // Match flags.
    mode currentMode = mode::hider;
    bool bossMode = false;
    bool isGameStarted = false;
    bool isGamePaused = false;
    bool GameOverCheck = false;
    bool passingWall = false;
    bool invisible = false;
    bool isGameTouchStarts = false;
    bool isToucOnControl = false;
    bool resumeController = false;
    bool WatchedFirstRewardedAd = false;
    bool noAdPlease = false;

    // Clock; seconds of match time.
    float TimeLeft = 60.0f;
    float timerInitValue = 60.0f;
    float TimeLeftPre = 3.0f;
    float timmerValue = 2.0f;  // the clock loses this many seconds per second of game time
    bool TimerOn = false;
    bool TimerOnPre = false;
    bool playedCountDown = false;
    bool shownColorAlert = false;
    float _startTime = 0.0f;
    float GameStartDelayDuration = 3.0f;
    float enableCageInGamePlayTime = 10.0f;
    engine::Ref<engine::Text> TimerTxt;
    engine::Ref<engine::Image> TimerImg;

    // Currencies and rewards.
    int totalCoins = 0;
    int totalTickets = 0;
    int keyCount = 0;
    bool keyTaken = false;
    bool keyRewardGranted = false;
    int collectablesScore = 0;
    float fromValue = 0.0f;  // the level coins counted so far on the result screen
    engine::Tween coinTween;
    float duration = 3.5f;
    int characterToUnlock = 0;
    int throwableToUnlock = 0;
    int petToUnlock = 0;
    int rewardedSkipMission = 0;  // the day's mission the skip advert completes
    std::vector<engine::Ref<engine::Text>> totalCoinsTexts;
    std::vector<engine::Ref<engine::Text>> totalTicketsTexts;
    engine::Ref<engine::Text> levelCoins;
    engine::Ref<engine::Text> collectablesScoreText;
    engine::Ref<engine::GameObject> coinParticle;
    engine::Ref<engine::GameObject> coinParticleParent;
    engine::Ref<engine::GameObject> bannerImage;

    // Power-ups.
    PowerUps startingPowerUp = PowerUps::none;
    PowerUps gamePowerUp = PowerUps::none;
    int clickedPowerUpIndex = 0;
    bool isPassThroguh = false;
    bool isInvisible = false;
    bool isXray = false;
    bool isNPCSeekerXRay = false;
    engine::Ref<engine::GameObject> xRayParticle;
    std::vector<engine::Ref<Collectables>> activeThrowables;
    std::vector<engine::Ref<Collectables>> activePowerUps;
    engine::Ref<VisualEffects> vsf;
    engine::Ref<VisualEffects> seekerVSF;
    engine::Ref<engine::GameObject> xRayDRM_Controller;  // shown while an x-ray sight runs
    engine::Ref<engine::GameObject> xRayDRM_Object;
    engine::Ref<engine::GameObject> startPowerUpButton;  // the start-power-up offer, hidden once bought

    // Level pickups.
    engine::Ref<CoinCollectablesInit> coinsReference;
    engine::Ref<CoinCollectablesInit> throwAbleReference;
    engine::Ref<engine::GameObject> lootSprite;  // the ticket shown where a loot ticket was taken
    // What the player's side did with the level's items since the scene was built, for reports:
    // power-ups started for the player in order, throws and hits by the player, loot tickets taken.
    std::vector<PowerUps> playerPowerUps;
    int playerThrows = 0;
    int playerHits = 0;
    int ticketsTaken = 0;

    // Pets.
    std::vector<engine::Ref<engine::GameObject>> allPets;
    std::vector<engine::Ref<engine::GameObject>> randomPets;
    std::vector<engine::Ref<SmoothFollowPlayer>> npcPetParents;
    engine::Ref<SmoothFollowPlayer> playerPet;
    engine::Ref<engine::GameObject> playerOwnPet;
    engine::Ref<engine::GameObject> nextUnlockedPet;
    PlayerLockedPet lockedGamePlayPet;
    bool isPetRewarded = false;
    bool isPetPurchaseAvalible = false;
    int petsProbability = 30;
    std::vector<int> specialPets;
    engine::Quaternion tempPetRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Unlock bars; fills in [0, 1].
    engine::Ref<engine::Image> characterUnlockSlider;
    engine::Ref<engine::Image> PetUnlockSlider;
    float startSliderValue = 0.0f;
    float endSliderValue = 0.2f;
    float startPetSliderValue = 0.0f;
    float endPetSliderValue = 0.2f;
    engine::Ref<engine::GameObject> handleBar;
    engine::Ref<engine::GameObject> handleBarPet;
    int unlockBarCharacter = 0;
    int unlockBarPet = 0;

    // Presentation.
    engine::Ref<CameraFollowerFixed> gameCamera;
    engine::Ref<engine::GameObject> UICamera;
    engine::Ref<engine::GameObject> currentControls;
    engine::Ref<engine::GameObject> controller;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::GameObject> confettiParticle;
    engine::Ref<KeyChestManager> keyChest;
    engine::Ref<engine::InputField> userName;
    std::string gameUrl;
    engine::Ref<engine::Text> LevelNumber;
    engine::Ref<engine::Text> CompleteText;
    engine::Ref<UIController> uIController;
    engine::Ref<InventoryManager> gameInventoryController;
    std::vector<engine::Vector4> rgb;  // seeker marker colour per throwable index
    // The seekers' marker look (their radar rings, in seekerMarkers): takes rgb["CurrentThrowable"].
    std::shared_ptr<CharacterMaterial> diffuseSeeker;
    std::vector<engine::Ref<engine::MeshRenderer>> seekerMarkers;
    // The floor markers' look per throwable index; the four markers wear diffuseHider["CurrentThrowable"].
    std::vector<CharacterMaterialPtr> diffuseHider;
    // Floor markers under the seekers and the player's hider.
    engine::Ref<engine::MeshRenderer> npcSeekerProjector, SeekerProjector, hiderProjector, npcBossSeekerProjector;

    // Component lifecycle.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up.
    void GameInitilizer();
    void LoadLevel();
    void InitializeLevel();
    void AwakeFunctions();
    void CharacterIndexSaver();
    void SetCharacters();
    void GetTotalObjectives();
    void RepositionPlayers();
    void GetActiveThrowables();
    void DeActiveRemovable();
    void DiffuseMaterialManage();
    std::vector<engine::Ref<engine::GameObject>> shuffleGOList(
        const std::vector<engine::Ref<engine::GameObject>>& list);
    // The description a placement or outcome reads: `randomLevel` once all levels are done,
    // otherwise `index`; an index outside the table falls back to 0 with a log line. Null when
    // the table is empty.
    const LevelDescription* DescriptionAt(int index) const;
    const LevelDescription* PlayedDescription() const;

    // Role choice.
    void OnBtnHideClicked(bool isAllowtoEnablePlyrs);
    void OnBtnSeekClicked();
    void TurnBsedPlayBtn();
    engine::Coroutine EnablePlayers();
    engine::Coroutine RotateArrowAndDecideSeeker();
    int DecideWinner(int playerIndex);
    void SeekerSelected();
    void StartPlaying(int playerIndex);
    void GetAllSign();
    void TurnOffAllSign();

    // Start.
    void StartPreGameplay();
    void InitializePlayers();
    void StartGame();
    void LoadUsername();
    void SetUsername();
    void SetCustomTotalObjectives();
    void UnlockerLevels();
    void SetDesiredLevel();
    void SwitchPlayer(int index);
    void RateUs();

    // Clock and catches.
    void startingPreTimer();
    void GameTimer();
    void UpdateTimer(float currentTime);
    void UpdateClock();
    void UpdateObjectiveCount(int value, MovementController* gamePlayer);
    void CheckCompletion(MovementController* gamePlayer, const std::string& bustedPlayer);

    // Outcome.
    engine::Coroutine GameOver(float timer, bool complete);
    void LevelComplete();
    void LevelFail();
    void WinStarForSeeker();
    engine::Coroutine SeekerPlayerStop();
    engine::Coroutine StopAllHiderNpc(float delay);
    void EnableAllNpcs();
    void CleanRagdollContainer();
    engine::Coroutine ShowPanel(Panel panelName, float duration, bool check, bool autoAd);
    void ShowGameOverAd();
    void RequestRateUs();
    void RevivePlayer();
    void ReviveFree();
    void MainPlayerRevivTime(bool state);

    // Result-screen actions and resets.
    void NextLevel();
    void PlayAgain();
    void RestartGame();
    void RestartGame(bool loading);
    void SkipLevel();
    void ChickenOut();
    void LoadSceneWithDelay();
    // The level rebuild, 0.5 s later when an advert is showing.
    void NextLevelAfterAdvert(bool advertShowing);
    void NextLevelModifyFunction();
    void NpcPlayerReset();
    void GrendlaReset();
    void MainPlayerReset();
    void NpcBossReset();
    void PlayerSeekerModeCheck();
    void ManagerUIReset();
    void ResetNpcPlayers();
    void ResetMainPlayer();
    void Pause();
    void ResumeGame();

    // Currencies and rewards.
    void GiveReward(RewardsType reward);
    bool HaveTickets() const;
    void CheckTickets(int change, const std::string& itemId);
    void CheckCoins(int change, const std::string& itemId);
    void SaveCoins();
    void AddCollectableScore(int amount);
    // The result screen's count-up of the level's coins and its flying coins.
    void PlayCoinParticle();
    engine::Coroutine PlayParticles();
    // A key picked up by the player: counted when fewer than three are held and none was taken in
    // this match. The count is saved only by the next-level action.
    bool KeyPicked();
    void YesHideAds();

    bool HaveCoins(int amount) const;
    void LoadCoins();
    void LoadTickets();
    void LoadKeys();
    void SaveTickets();
    void SaveKeys();
    // The keys advert paid: three keys to open chests with, the chest row back to its keys.
    void KeysRewarded();
    // The arena standing is the bonus one (the mode may still read bonus after it).
    bool BonusArenaLoaded() const { return bonusArenaLoaded_; }

    // Power-ups.
    void TriggerPowerUp(PowerUps powerUp);
    // A power-up bought before the match; StartGame fires it.
    void StartPowerUp(PowerUps powerUp);
    void InGamePowerUp(PowerUps powerUp);
    void MudEffectActive(role selectedRole);
    bool isMixedShader() const;
    bool isPassThroughWalls() const { return isPassThroguh; }

    // Bonus and boss starts; pets.
    void StartBonusLevel();
    void EnableAllHiderSeekersPlayers();
    void SetPets();
    void PetGamePlayActivationSaver();
    void SetPetPlayerTarget();
    // Shows the offered locked pet in its cage on the arena. The player's character frees it by
    // walking up to it; it then follows the player, and a won match unlocks it (a lost one does
    // not, as with keys).
    void EnablePlayerPetInGameplay();
    void LockedPetCheck();
    float petFreeRadius = 1.5f;  // metres, on the ground plane
    void DeactivatePets();
    void RemovePets();

    // Unlock bars.
    void LoadSliderValue();
    void StartCharacterUnlockBar();
    void StartPetUnlockBar();

    // The player's character of the active body (null before a body is active).
    MovementController* PlayerCharacter() const;

    // Raised when the scene must be reloaded (decline the boss, pause restart); the owner of the
    // scene (window or headless runner) rebuilds it. Counts the requests for callers that poll.
    int sceneReloadRequests = 0;

private:
    // PlayerCharacter's last answer and the body it was found on: looked up again when the body
    // changes or the component is gone or going.
    mutable const engine::GameObject* playerOwner_ = nullptr;
    mutable engine::Ref<MovementController> playerCharacter_;
    engine::ListenerId arrowListener_ = 0;
    // The arena of the last level load is the bonus one. `currentMode` stays `bonus` after a bonus
    // level until the next role choice, so it cannot tell which arena stands.
    bool bonusArenaLoaded_ = false;
    // Counts match starts, so that a delayed step of an earlier match skips a later one.
    int matchSerial_ = 0;
};

}  // namespace hideseek
