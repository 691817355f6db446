#pragma once
// Root of every character in a level, the player's and the computer's, hider and seeker. Holds the
// side and role, the model and its looks, the capsule and rigid body, the catch of a hider, being
// stopped and resumed by the match, the self-applied power-up effects and swimming.
//
// The virtual operations below keep their slot order (Initialize first, ThrowableHit last); the
// subclasses (NpcController, HiderController, SeekerController) replace some of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/MaterialDataContainer.h"
#include "characters/MaterialHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Event.h"
#include "shared/Enums.h"

namespace engine {
class Rigidbody;
class CapsuleCollider;
class Collider;
class Animator;
struct AnimatorController;
}  // namespace engine

namespace hideseek {

class PlayerInfo;
class RadarHandler;
class BasicMovementController;
class PlayerControllerNew;
class ThrowableObject;
class PetsController;
class SmoothFollowPlayer;

class MovementController : public engine::Component {
public:
    // ---- identity and role (scene values)
    role myRole = role::npc;
    behavior myBehavior = behavior::hider;
    bool BossNpc = false;   // boss seeker with a fixed model: no refresh, resize or default look
    bool hardMode = false;  // a computer seeker chases the player hider directly
    int currentSkin = 0;    // index into allPlayers_Names; 1 is the villain model
    int currentPet = 0;
    std::vector<std::string> allPlayers_Names;  // model names this character may wear
    std::vector<engine::Ref<engine::GameObject>> allPlayers;
    std::string character_Path = "Characters/Hiders_Seekers/";
    std::vector<engine::Ref<engine::MeshRenderer>> bodyParts;  // extra body pieces (head) copying the body material
    engine::Ref<engine::GameObject> costume;
    engine::Ref<engine::GameObject> ghostThrowables;
    engine::Ref<engine::GameObject> pointer;
    engine::Ref<engine::GameObject> fake_Radar;  // hidden when the match starts
    engine::Ref<engine::GameObject> currentPlyr;  // the model instance made by RefreshCharacter

    // ---- model and looks
    engine::Ref<engine::GameObject> playerModelFBX;  // template
    engine::Ref<engine::GameObject> playerModel;     // live model; also written by the model's PlayerInfo
    std::shared_ptr<const engine::AnimatorController> animatorController;
    std::vector<CharacterMaterialPtr> materials;
    std::vector<MaterialDataContainer> matsToChange;
    // One entry per look: 0 normal, 1 passing walls, 2 hit computer hider in seeker mode, 3 x-ray,
    // 4 invisible. Replaced by the model's list when the model wakes.
    std::vector<MaterialHandler> allNewMaterialsHandler;
    int currentMatIndex = 0;
    engine::Ref<engine::MeshRenderer> myNewBody;
    engine::Ref<engine::MeshRenderer> myNewCostume;
    std::vector<engine::Ref<engine::MeshRenderer>> other_myNewCostume;  // always copy the costume material
    // The body mesh has two material slots (costume, then body); the second slot is the body
    // mesh's extra renderer bodySecondSlot.
    bool check_Multimat_Mesh = false;
    engine::Ref<engine::MeshRenderer> bodySecondSlot;
    ShaderType selecterShaderPlayer = ShaderType::Normal;
    float invisibleIncrementalOffset = 1.1f;  // metres the model is lifted while invisible
    engine::Vector3 startTempTransform{1.0f};  // model scale remembered by BiggerCharacter

    // ---- collider (metres)
    float colliderRadius = 0.65f;
    float colliderheight = 2.0f;
    float colliderYpoint = 0.95f;

    // ---- effects and props
    engine::Ref<engine::GameObject> coneMeshSample;  // template
    engine::Ref<engine::GameObject> coneMesh;
    engine::Ref<engine::GameObject> trailParticleFBX;  // template
    engine::Ref<engine::GameObject> trailParticle;
    engine::Ref<engine::GameObject> boostTrail;
    engine::Ref<engine::GameObject> boosterParticle;  // pooled effect of the current boost
    engine::Ref<engine::GameObject> leftSkeats;
    engine::Ref<engine::GameObject> rightSkeats;
    engine::Ref<engine::GameObject> catchEffect;  // played (activated) when this character is caught
    int catchEffectPlays = 0;
    engine::Ref<engine::GameObject> nameContainer;  // fake player name over the head

    // ---- cages
    engine::Ref<engine::GameObject> bustedCageFBX;  // template
    engine::Ref<engine::GameObject> bustedCage;     // this hider's own cage, created hidden
    engine::Ref<engine::GameObject> animationCage;  // the cage a seeker's model carries for the catch

    // ---- catching
    bool isCatching = false;
    bool isCatchingHider = false;  // closing in on the caught hider
    engine::Ref<MovementController> catchingTarget;
    float catchingSpeed = 3.0f;     // m/s
    float stoppingDistance = 1.0f;  // m
    engine::Ref<engine::Rigidbody> mRigidbody;
    std::vector<engine::Ref<engine::GameObject>> hitTargets;  // opponents inside the trigger volume
    engine::Ref<engine::GameObject> playerTarget;             // hard-mode chase target
    bool resetTarget = false;

    // ---- movement
    float movingSpeed = 3.5f;    // computer characters' agent speed, m/s
    bool startedMoving = false;  // active in the match; contact tracking is off while false
    bool isHitted = false;       // knocked over by a moving obstacle

    // ---- pets
    engine::Ref<PetsController> currentPetObject;
    engine::Ref<SmoothFollowPlayer> currentPetParent;
    engine::Ref<engine::GameObject> currentPetGameObject;

    // ---- throwables
    engine::Ref<engine::GameObject> iceGun;
    engine::Ref<engine::GameObject> firePoint;
    engine::Ref<engine::GameObject> mouseTrapHand;
    engine::Ref<engine::GameObject> bearTrapHand;
    engine::Ref<engine::GameObject> throwablePoint;
    engine::Ref<engine::GameObject> invisibleThrowable;
    engine::Ref<engine::GameObject> throwableObject;  // the held throwable's object
    bool canThrow = false;
    // The level's throwable pool: hands out a free thrown object (null when none is free) and
    // launches one at a target. Unset, characters stay unarmed and a held object is just hidden.
    static inline std::function<engine::GameObject*(MovementController&)> acquireThrowable;
    static inline std::function<void(engine::GameObject& thrown, engine::GameObject& target, bool byPlayer)>
        launchThrowable;
    int hitSparkPlays = 0;     // base hit effects shown on this character
    int impactEffectPlays = 0;  // impact effects (traps, bombs, ice) shown on this character
    int lastImpactEffect = -1;  // effect slot of the last impact

    // ---- power-up state
    bool isInvisible = false;
    bool isSpeedBooster = false;
    float ws_RevertBackPassingWall = 15.0f;  // seconds until passing walls ends
    static constexpr float kSpeedBoostFactor = 1.2f;
    static constexpr float kSpeedBoostSeconds = 15.0f;

    // ---- virtual operations, in slot order
    virtual void Initialize();
    virtual void StartNPC() {}
    virtual bool CheckPlayerAlive() { return true; }
    virtual void ReviveMe() {}
    void Update() override;  // throw aiming at the closest opponent in front
    virtual void SwapMaterials(int /*index*/) {}
    virtual void SwapMaterials(int /*index*/, float /*duration*/) {}
    virtual void SwapMaterialsNew(ShaderType type) { ChangeMaterialOfCharacter(type); }
    virtual void Invisible(float duration);
    virtual void StopAgent();
    virtual void ThrowableHit(engine::GameObject* hitObject, bool getCoins);

    // ---- engine hooks
    void FixedUpdate() override;  // closing in on the caught hider
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

    // ---- identity
    role MyRole() const { return myRole; }
    bool isBoss() const { return BossNpc; }
    void PlayerSelectedShaderChanged(ShaderType type) { selecterShaderPlayer = type; }
    ShaderType PlayerShader() const { return selecterShaderPlayer; }

    // ---- model choice and size
    // Model `current` of allPlayers_Names from the scene's CharacterPool; an index outside the
    // list keeps the current model, or takes model 0 when there is none yet (logged). Skipped
    // for a boss.
    void RefreshCharacter(int current);
    void RefreshPets(int current, engine::GameObject* playerPet);
    void SetCharactersAvatars(PlayerInfo* current_NPC, int npcIndex);
    void BiggerCharacter();
    void ResetCharacterSize();

    // ---- targets and the catch
    // What found a hider that a seeker catches.
    enum class CatchBy { Radar, Cone };
    // True when this seeker may catch `target` now: a match is running, the seeker is not catching
    // already and `target` is a free hider of the other side.
    bool CanCatch(MovementController& target);
    // The one catch of a hider, whether the radar ring or the vision cone found it: the hider
    // stops (a computer hider is counted caught and caged where it stands, the player's hider
    // loses the match) and this seeker starts its catch (TargetAcquired: the catch pause, the
    // cage). False, and nothing happens, when CanCatch refuses.
    bool CatchHider(MovementController& target, CatchBy by);
    // Raised by every catch CatchHider makes, before the hider stops: catcher, hider, what found it.
    static engine::Event<MovementController&, MovementController&, CatchBy>& HiderCaught();
    // Forgets a catch in progress (the catch flags and the caught target) and hides the cage
    // prop; run when a level is reset and when a character starts.
    void ResetCatch();
    // Nearest live character strictly within sqrt(50) m; drops destroyed entries from `players`.
    engine::GameObject* GetClosestPlayer(std::vector<engine::Ref<engine::GameObject>>* players);
    bool HaveTarget() const { return !hitTargets.empty(); }
    void TargetAcquired(MovementController* target);
    void ShowEffect();
    void SetBustedCage();
    void FollowTargetWithRotation(MovementController* target, float distance, float speed);
    void ResumeController();
    void ResetCatchingTarget() { catchingTarget = nullptr; }
    // "AnimationEvent", "DisableMovement", "EnableMovement" relayed by the model.
    void OnAnimationEvent(const std::string& functionName);

    // ---- stopping
    void PlayerStop();
    void RadarDisable();

    // ---- power-ups
    void SpeedBooster();
    void ResetSpeed();
    void SkeatsActivation();
    void SkeatsDeActivation();
    void SpeedParticleEnable();
    void PassingWall(uint32_t layerMask);  // the mask of the layer to return to, normally "Victim"
    void ChangeMaterialOfCharacter(ShaderType type);
    void SwimingFalse();
    engine::Coroutine ActiveGrendlaSound();

    // ---- throwables
    void AcquireThrowable(engine::GameObject* throwable);
    void ThrowableImpact(int type, int particalIndex, engine::Vector3 offset);
    void MouseTrap(int particalIndex, engine::Vector3 offset);
    void Bomb(int particalIndex);
    void BearTrap(int particalIndex, engine::Vector3 offset);
    void Bomb2(int particalIndex);
    void IceGun(int particalIndex);
    void ThrowableDefault();
    void ThrowableRifle();
    // Hides the held thrown object, gives it back to its pool slot and forgets it.
    void ReleaseThrowable();
    // Fills hitTargets with the opponents within throw range: the uncaught ones, and a caught
    // computer seeker.
    void RefreshThrowRange();
    // The held object's model of the saved "CurrentThrowable" kind: its child at that index; a
    // saved index outside the children falls back to child 0 with a log line. Null without children.
    static engine::GameObject* SelectedThrowableModel(const engine::GameObject& held);
    // A gun kind fires from firePoint instead of being thrown.
    static bool IsGunKind(const engine::GameObject& held);

    // ---- helpers used by the subclasses
    PlayerInfo* ModelInfo() const;
    engine::Animator* ModelAnimator() const;
    RadarHandler* Radar() const;
    BasicMovementController* Locomotion() const;
    PlayerControllerNew* PlayerLocomotion() const;
    // The body and costume materials of `look` on the body, costume and (when copyCostume) the
    // extra meshes; a two-slot body gets costume then body. A missing material skips its mesh.
    void ApplyLook(const MaterialHandler& look, bool copyCostume);
    void ApplyLookIndex(int index, bool copyCostume);  // index outside the list: logged, nothing
    void ApplyMaterialToAll(const CharacterMaterialPtr& material, bool copyCostume);
    void SetOutline(bool on);
    void SetLayerRecursive(int layer);

    // The match's "is the invisibility timer shown" (entry 2 of the HUD's power-up timers) and
    // "is the passing-walls timer shown" (entry 4).
    static bool InvisibleTimerShown();
    static bool PassingWallTimerShown();
    static bool HiderMode();  // the match runs in hider mode

    // The player's own label shows the saved name ("You" while none is saved); other characters'
    // labels keep the name of the model they wear.
    void ShowPlayerName();

protected:
    void EndSpeedBoost();
    engine::Coroutine SpeedBoostEnd();
    engine::Coroutine PassingWallEnd(uint32_t layerMask);
    engine::Coroutine ShowEffectAfter(float seconds);

private:
    void BuildMarks();
    engine::Tween sizeTween_;
    engine::Ref<engine::GameObject> builtCage_;  // the plain cage built without a template
    engine::Ref<engine::GameObject> pooledBooster_;  // boosterParticle when it came from the effect pool
    std::vector<engine::Collider*> throwRangeHits_;  // scratch of RefreshThrowRange
    float throwRangeRefreshIn_ = 0.0f;              // game seconds until the next range lookup
};

}  // namespace hideseek
