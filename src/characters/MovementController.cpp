/*
 * Shared behaviour of hiders and seekers, whether the player or the computer drives them: set-up,
 * model choice, throwing, catching and power-ups. For a throw, AcquireThrowable arms the character
 * and Update lets go once an opponent is near and ahead. For a catch, CatchHider stops the hider
 * and TargetAcquired starts the seeker's part, ShowEffect brings up the hider's cage, and
 * OnAnimationEvent sets the seeker free again. Initialize comes first, since it supplies the
 * rigidbody, collider and locomotion. Timed effects end in coroutines that look at the shared
 * flags when they wake.
 */
#include "characters/MovementController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "characters/BasicMovementController.h"
#include "characters/CharacterModelBuilder.h"
#include "characters/CharacterPool.h"
#include "characters/PlayerControllerNew.h"
#include "characters/PlayerInfo.h"
#include "characters/RadarHandler.h"
#include "characters/ThrowableHitInfo.h"
#include "characters/ai/NpcController.h"
#include "characters/ai/SeekerFOV.h"
#include "engine/animation/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "level/ItemsPooler.h"
#include "level/ThrowableObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "match/GameManagerFixed.h"
#include "match/PetsController.h"
#include "match/SmoothFollowPlayer.h"
#include "shared/GameLayers.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {

// Kept squared because GetClosestPlayer compares squared distances. The search sphere takes its
// radius from the same number, so the two agree on the reach.
constexpr float kClosestSqrRange = 50.0f;  // m^2: about 7.07 m
const float kThrowRange = std::sqrt(kClosestSqrRange);
constexpr float kThrowRangeRefreshSeconds = 0.1f;
constexpr float kAimCosine = 0.8f;         // about 36.9 degrees either side of the facing
constexpr float kFacingTurnSeconds = 0.5f;
constexpr float kCageGrowSeconds = 0.75f;
constexpr float kSizeTweenSeconds = 0.5f;
constexpr float kVillainVoiceLockSeconds = 8.0f;
constexpr int kBoosterPoolSlot = 9;  // the effect pool's speed-boost trail
constexpr int kThrownPoolSlot = 0;   // the effect pool's thrown objects
constexpr int kHitPoolSlot = 12;     // the effect pool's hit burst, in the selected throwable's colour
constexpr int kTrapRingPoolSlot = 16;  // the effect pool's ring under a trapped character
constexpr float kCageMargin = 0.6f;  // m of room around the capsule inside a built cage
constexpr float kNameLabelHeight = 2.4f;  // m above the character's feet, until a model is dressed
constexpr float kNameLabelGap = 0.45f;    // m between the top of the head and the name

// A vector too short to have a direction becomes zero, which avoids a division by zero. In the aim
// test its dot product is 0, so a target on the very same spot is not thrown at.
engine::Vector3 NormalizedOrZero(const engine::Vector3& v) {
    const float len = glm::length(v);
    return len > 0.00001f ? v / len : engine::Vector3(0.0f);
}

// The timer display in the UI serves as the record of a running power-up. A missing UI, a short
// list or a hidden parent counts as not running.
bool TimerShown(size_t entry) {
    UIController* ui = UIController::instance;
    if (!ui || ui->powerUpsTimer.size() <= entry) return false;
    const auto& display = ui->powerUpsTimer[entry];
    return display && display->activeInHierarchy();
}

// Turns a layer mask into one layer number: mask 40 has bits 3 and 5 set and gives 3. An empty
// mask gives the Victim layer.
int LowestLayer(uint32_t mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) return i;
    return layers::Victim;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

bool MovementController::InvisibleTimerShown() { return TimerShown(static_cast<size_t>(PowerUps::invisible)); }

bool MovementController::PassingWallTimerShown() { return TimerShown(static_cast<size_t>(PowerUps::PassingWall)); }

bool MovementController::HiderMode() {
    return GameManagerFixed::instance && GameManagerFixed::instance->currentMode == mode::hider;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void MovementController::Initialize() {
    // Parts are looked up before they are created, here and below, so a repeated call adds no
    // second body, collider, model or agent.
    if (!mRigidbody) mRigidbody = GetComponent<engine::Rigidbody>();
    if (!mRigidbody) mRigidbody = gameObject().AddComponent<engine::Rigidbody>();
    auto* capsule = GetComponent<engine::CapsuleCollider>();
    if (!capsule) capsule = gameObject().AddComponent<engine::CapsuleCollider>();

    if (playerModelFBX && !playerModel) {
        engine::GameObject* model = scene().Instantiate(*playerModelFBX, &transform());
        model->transform().SetLocalPosition(engine::Vector3(0.0f));
        model->transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        playerModel = model;
        if (auto* animator = model->GetComponent<engine::Animator>(); animator && animatorController)
            animator->SetController(animatorController);
    }

    capsule->SetRadius(colliderRadius);
    capsule->SetHeight(colliderheight);
    // Only the height of the centre is set; a sideways or forward shift already on the collider is
    // kept.
    capsule->SetCenter({capsule->center().x, colliderYpoint, capsule->center().z});

    if (myBehavior == behavior::seeker) {
        if (coneMeshSample && !coneMesh) coneMesh = scene().Instantiate(*coneMeshSample, &transform());
        // The field of view gets the same cone renderer twice, once as the mesh it shapes and once
        // as the holder of its material.
        if (auto* fov = GetComponent<SeekerFOV>(); fov && coneMesh) {
            if (auto* renderer = coneMesh->GetComponent<engine::MeshRenderer>()) {
                fov->viewMeshFilter = renderer;
                fov->MyMaterial = renderer;
            }
        }
    } else if (!bustedCage || (bustedCageFBX && bustedCage == builtCage_)) {
        // Without a cage template a plain one is built, so that a caught hider is still seen caged;
        // a template given later replaces it.
        if (bustedCage) {
            // Hidden first, since the deletion waits for the end of the frame and the plain cage
            // would otherwise stay in view beside its replacement.
            bustedCage->SetActive(false);
            scene().Destroy(bustedCage.get());
        }
        if (bustedCageFBX) {
            bustedCage = scene().Instantiate(*bustedCageFBX, &transform());
        } else {
            // Sized from the capsule: a radius of 0.5 and a height of 2 give a cage 1.6 wide and
            // 2.6 high.
            bustedCage = CharacterModelBuilder::BuildCage(scene(), transform(), 2.0f * colliderRadius + kCageMargin,
                                                          colliderheight + kCageMargin);
            // Remembering which cage was built here is what lets a later call tell it from a
            // template's cage and replace it.
            builtCage_ = bustedCage;
        }
        bustedCage->SetActive(false);
    }

    if (trailParticleFBX && !trailParticle) {
        trailParticle = scene().Instantiate(*trailParticleFBX, &transform());
        trailParticle->SetActive(false);
    }

    if (myRole == role::mainPlayer) {
        gameObject().tag = "Player";
        // The player is moved through physics, so the body must stay dynamic, and its rotation is
        // frozen so that collisions cannot tip the character over.
        mRigidbody->mass = 50.0f;
        mRigidbody->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        mRigidbody->freezeRotation = true;
        BasicMovementController* loco = Locomotion();
        if (!loco) loco = gameObject().AddComponent<PlayerControllerNew>();
        loco->PlayerRB = mRigidbody.get();
        if (playerModel) {
            loco->PlayerCharacter = playerModel;
            loco->CharAnimator = ModelAnimator();
        }
        SetShown(trailParticle, true);
    } else {
        auto* agent = GetComponent<engine::NavMeshAgent>();
        if (!agent) agent = gameObject().AddComponent<engine::NavMeshAgent>();
        // A computer character is moved by its navigation agent; a kinematic body keeps forces and
        // gravity from working against that.
        mRigidbody->isKinematic = true;
        agent->speed = movingSpeed;
    }
    BuildMarks();
}

// The player's ring, the seekers' red ring and the name label over every character, built once.
void MovementController::BuildMarks() {
    engine::Transform& t = transform();
    // The ring is looked up by name among the children, so the names given here must match the
    // ones searched for or each call would add another ring.
    if (myRole == role::mainPlayer && !t.Find("PlayerMark"))
        CharacterModelBuilder::BuildMarkerRing(scene(), t, "PlayerMark", 0.75f, {1.0f, 0.92f, 0.35f, 0.9f});
    if (myBehavior == behavior::seeker && !t.Find("SeekerMark"))
        CharacterModelBuilder::BuildMarkerRing(scene(), t, "SeekerMark", 0.95f, {1.0f, 0.18f, 0.15f, 0.55f});
    if (!nameContainer) nameContainer = CharacterModelBuilder::BuildNameLabel(scene(), t, kNameLabelHeight);
    if (auto* label = nameContainer->GetComponent<engine::WorldLabel>()) {
        const bool player = myRole == role::mainPlayer;
        label->emphasised = player;
        label->showThroughWalls = player;
        // The seeker colour is tested first, so a player who seeks has a red name and a player who
        // hides has a yellow one. Other hiders get white.
        label->color = myBehavior == behavior::seeker ? engine::Vector4(1.0f, 0.45f, 0.4f, 1.0f)
                       : player                       ? engine::Vector4(1.0f, 0.92f, 0.35f, 1.0f)
                                                      : engine::Vector4(1.0f);
    }
    ShowPlayerName();
}

void MovementController::ShowPlayerName() {
    // Computer characters are left out because RefreshCharacter names them after their model.
    if (myRole != role::mainPlayer || !nameContainer) return;
    if (auto* label = nameContainer->GetComponent<engine::WorldLabel>()) {
        const std::string saved = keys::Username.Get();
        label->text = saved.empty() ? "You" : saved;
    }
}

void MovementController::OnCloned(const engine::CloneMap& map) {
    // The copied references still name the original's objects until they are mapped to the
    // clone's. A new reference member has to be added to this method as well.
    for (auto& r : allPlayers) map.RemapInPlace(r);
    for (auto& r : bodyParts) map.RemapInPlace(r);
    for (auto* r : {&costume, &ghostThrowables, &pointer, &fake_Radar, &currentPlyr, &playerModelFBX, &playerModel,
                    &coneMeshSample, &coneMesh, &trailParticleFBX, &trailParticle, &boostTrail, &boosterParticle,
                    &leftSkeats, &rightSkeats, &catchEffect, &nameContainer, &bustedCageFBX, &bustedCage, &builtCage_,
                    &pooledBooster_, &animationCage, &playerTarget, &currentPetGameObject, &iceGun, &firePoint,
                    &mouseTrapHand, &bearTrapHand, &throwablePoint, &invisibleThrowable, &throwableObject})
        map.RemapInPlace(*r);
    for (auto& m : matsToChange)
        for (auto& r : m.meshMatToChange) map.RemapInPlace(r);
    map.RemapInPlace(myNewBody);
    map.RemapInPlace(myNewCostume);
    map.RemapInPlace(bodySecondSlot);
    for (auto& r : other_myNewCostume) map.RemapInPlace(r);
    map.RemapInPlace(catchingTarget);
    map.RemapInPlace(mRigidbody);
    for (auto& r : hitTargets) map.RemapInPlace(r);
    map.RemapInPlace(currentPetObject);
    map.RemapInPlace(currentPetParent);
}

// ---------------------------------------------------------------------------------------------
// Model choice and size

void MovementController::RefreshCharacter(int current) {
    if (BossNpc) return;
    auto& pool = scene().System<CharacterPool>();
    // The names are filled from the roster only while the list is empty, so a list set beforehand
    // stays and decides what an index means.
    if (allPlayers_Names.empty())
        for (const auto& c : pool.Roster().characters) allPlayers_Names.push_back(c.name);
    if (allPlayers_Names.empty()) {
        spdlog::warn("RefreshCharacter: {} has no models to wear", gameObject().name);
        return;
    }
    if (current < 0 || current >= static_cast<int>(allPlayers_Names.size())) {
        // A character that already wears a model keeps it when the index is bad; only one without
        // a model falls back to model 0.
        if (currentPlyr || playerModel) {
            spdlog::warn("RefreshCharacter: model {} outside the {} of {}, keeping the current model", current,
                         allPlayers_Names.size(), gameObject().name);
            currentSkin = current;
            return;
        }
        // A bad saved index on the first dressing: a character without a model cannot play.
        spdlog::warn("RefreshCharacter: model {} outside the {} of {}, using model 0", current,
                     allPlayers_Names.size(), gameObject().name);
        current = 0;
    }
    currentSkin = current;
    // Fetched before the old model is removed, so a missing template leaves the character dressed
    // as it was.
    engine::GameObject* templ = pool.GetCharacter(allPlayers_Names[static_cast<size_t>(current)]);
    if (!templ) {
        spdlog::warn("RefreshCharacter: no model '{}' for {}", allPlayers_Names[static_cast<size_t>(current)],
                     gameObject().name);
        return;
    }
    if (currentPlyr) {
        // playerModel is cleared only if it is the model about to go; a model from another source
        // stays.
        if (playerModel == currentPlyr) playerModel = nullptr;
        currentPlyr->SetActive(false);  // out of the way at once; deleted at the end of the frame
        scene().Destroy(currentPlyr.get());
    }
    engine::GameObject* model = scene().Instantiate(*templ, &transform());
    model->transform().SetLocalPosition(engine::Vector3(0.0f));
    model->transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    model->SetActive(true);
    currentPlyr = model;

    if (auto* info = model->GetComponent<PlayerInfo>()) {
        // BindToParent takes no argument, so the parent and the name have to be in place before it
        // is called.
        info->parent = &gameObject();
        info->character_Name = model->name;
        info->BindToParent();
        if (auto* label = nameContainer ? nameContainer->GetComponent<engine::WorldLabel>() : nullptr) {
            if (myRole != role::mainPlayer) {
                std::string name = model->name;
                // Cuts the seven characters that a copied object's name ends with: "Witch(Clone)"
                // has twelve and becomes "Witch".
                if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
                label->text = name;
            }
            label->follows = info->body;
            // The name floats just over this model's head, however tall the model is or grows.
            const engine::Transform* head = model->transform().Find("Head");
            label->over = head ? head->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
            label->gap = kNameLabelGap;
            // A level reset hides the names; a character dressed for the next match shows its own again.
            nameContainer->SetActive(true);
        }
        if (myBehavior == behavior::hider) {
            // Counted up before use, so with the counter at 2 this hider takes slot 3. A player
            // who hides takes a slot too, since only the behaviour is tested.
            ++GameManagerFixed::npcCount;
            SetCharactersAvatars(info, GameManagerFixed::npcCount);
        }
    } else {
        playerModel = model;
    }
    if (myRole == role::mainPlayer && GameManagerFixed::instance && GameManagerFixed::instance->playerAnimator)
        if (auto* animator = model->GetComponent<engine::Animator>())
            animator->SetController(GameManagerFixed::instance->playerAnimator);
}

void MovementController::RefreshPets(int current, engine::GameObject* playerPet) {
    currentPet = current;
    currentPetGameObject = playerPet;
    // The controller is looked up again for each pet; passing null clears it, and the look changes
    // then skip the pet.
    currentPetObject = playerPet ? playerPet->GetComponent<PetsController>() : nullptr;
}

void MovementController::SetCharactersAvatars(PlayerInfo* current_NPC, int npcIndex) {
    GameManagerFixed* gm = GameManagerFixed::instance;
    if (!gm || !current_NPC || npcIndex < 0) return;
    // The avatar list is never enlarged, so its size limits the index, while the name list grows
    // as needed. With 6 avatars and 2 names, index 4 resizes the names to 5, and index 6 is
    // ignored.
    if (npcIndex > static_cast<int>(gm->cuurent_Avatars.size()) - 1) return;
    gm->cuurent_Avatars[static_cast<size_t>(npcIndex)] = current_NPC->characterAvatar;
    if (gm->avatars_Names.size() <= static_cast<size_t>(npcIndex)) gm->avatars_Names.resize(static_cast<size_t>(npcIndex) + 1);
    gm->avatars_Names[static_cast<size_t>(npcIndex)] = current_NPC->character_Name;
}

void MovementController::BiggerCharacter() {
    if (BossNpc || !playerModel) return;
    // The scale before growing is kept for ResetCharacterSize.
    startTempTransform = playerModel->transform().localScale();
    float target = 0.0f;
    // Skin 1 grows to 1.35 while the player hides; any other valid skin, and skin 1 in other
    // modes, grows to 1.85. An index outside the names changes no size.
    if (currentSkin == 1 && HiderMode()) target = 1.35f;
    else if (currentSkin >= 0 && currentSkin < static_cast<int>(allPlayers_Names.size())) target = 1.85f;
    else return;
    // Two running tweens would both write the scale, so the earlier one is stopped first.
    sizeTween_.Kill();
    sizeTween_ = engine::Tween::Scale(playerModel->transform(), target, kSizeTweenSeconds);
}

void MovementController::ResetCharacterSize() {
    // Stopped before the scale is put back, or the tween would overwrite it on its next step.
    sizeTween_.Kill();
    if (playerModel) playerModel->transform().SetLocalScale(startTempTransform);
}

// ---------------------------------------------------------------------------------------------
// Contact tracking and targets

void MovementController::OnTriggerEnter(engine::Collider& other) {
    // Contacts made before the character is under way are not recorded.
    if (!startedMoving) return;
    engine::GameObject& go = other.gameObject();
    auto* mc = go.GetComponent<MovementController>();
    if (!mc || mc == this) return;
    // One character can enter through several colliders and must still be listed once.
    if (std::any_of(hitTargets.begin(), hitTargets.end(), [&](const auto& r) { return r.get() == &go; })) return;
    if (mc->myBehavior == myBehavior) return;
    // A computer seeker is taken as a target without the alive check; other opponents must pass
    // it.
    const bool computerSeeker = mc->myRole == role::npc && mc->myBehavior == behavior::seeker;
    if (mc->CheckPlayerAlive() || computerSeeker) hitTargets.emplace_back(&go);
}

void MovementController::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (!go.GetComponent<MovementController>()) return;
    // References that have gone empty are swept out along with the character that left.
    std::erase_if(hitTargets, [&](const auto& r) { return !r || r.get() == &go; });
    if (hardMode && playerTarget.get() == &go) playerTarget = nullptr;
}

engine::GameObject* MovementController::GetClosestPlayer(std::vector<engine::Ref<engine::GameObject>>* players) {
    if (!players) {
        spdlog::warn("players List is null GetClosestPlayer");
        return nullptr;
    }
    // Removing the empty references first is what allows the loop below to use each entry without
    // a null check.
    std::erase_if(*players, [](const auto& r) { return !r; });
    const engine::Vector3 here = transform().position();
    engine::GameObject* best = nullptr;
    // Starting from the range limit rejects anything farther away without a separate test. Squared
    // distances of 25 and 36 select the 25, while 64 is never chosen, and with nothing in range
    // the result is null.
    float bestSqr = kClosestSqrRange;
    for (const auto& r : *players) {
        engine::GameObject* go = r.get();
        // Caught computer hiders stay in the list but are passed over, so they cannot hide a free
        // target behind them.
        if (auto* mc = go->GetComponent<MovementController>();
            mc && mc->myRole == role::npc && mc->myBehavior == behavior::hider && !mc->CheckPlayerAlive())
            continue;
        const engine::Vector3 d = go->transform().position() - here;
        const float sqr = glm::dot(d, d);
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = go;
        }
    }
    return best;
}

void MovementController::RefreshThrowRange() {
    // The list is built anew each time, so opponents that walked out of range or were caught since
    // the last search fall out by themselves.
    hitTargets.clear();
    engine::Physics::OverlapSphereNonAlloc(transform().position(), kThrowRange, throwRangeHits_,
                                           engine::LayerMask::kEverything, engine::QueryTriggerInteraction::Ignore);
    for (engine::Collider* c : throwRangeHits_) {
        engine::GameObject& go = c->gameObject();
        auto* mc = go.GetComponent<MovementController>();
        if (!mc || mc == this || mc->myBehavior == myBehavior) continue;
        // The query reports colliders, not characters, so the same opponent can come up more than
        // once.
        if (std::any_of(hitTargets.begin(), hitTargets.end(), [&](const auto& r) { return r.get() == &go; })) continue;
        const bool computerSeeker = mc->myRole == role::npc && mc->myBehavior == behavior::seeker;
        if (mc->CheckPlayerAlive() || computerSeeker) hitTargets.emplace_back(&go);
    }
}

void MovementController::Update() {
    // The throw range: every opponent within it while armed, as its trigger volume would hold them,
    // looked up ten times a second (a physics query is the cost of a frame).
    if (canThrow && startedMoving) {
        throwRangeRefreshIn_ -= engine::Time::deltaTime();
        if (throwRangeRefreshIn_ <= 0.0f) {
            throwRangeRefreshIn_ = kThrowRangeRefreshSeconds;
            RefreshThrowRange();
        }
    }
    if (!canThrow || !HaveTarget()) return;
    engine::GameObject* target = GetClosestPlayer(&hitTargets);
    if (!target) return;
    const engine::Vector3 forward = NormalizedOrZero(transform().forward());
    const engine::Vector3 toTarget = NormalizedOrZero(target->transform().position() - transform().position());
    // Nothing is thrown until the facing is right. A target 30 degrees off has a cosine of 0.87
    // and passes; one at 45 degrees has 0.71 and the throw waits for a later frame.
    if (glm::dot(forward, toTarget) <= kAimCosine) return;
    if (throwableObject && IsGunKind(*throwableObject)) {
        ThrowableRifle();
    } else if (auto* animator = ModelAnimator()) {
        animator->SetBool("Acquire", false);
        animator->SetBool("Throw", true);
    }
    if (throwableObject) {
        // A computer hider's throwable, hidden from the player's seeker while held, shows as it flies.
        if (myRole == role::npc && myBehavior == behavior::hider)
            if (auto* thrown = throwableObject->GetComponent<ThrowableObject>()) thrown->SwitchMesh(true);
        // The throwable, the target and whether the player threw go to the callback, which takes
        // over the flight. Without a callback the object is just hidden.
        if (launchThrowable) launchThrowable(*throwableObject, *target, myRole == role::mainPlayer);
        else throwableObject->SetActive(false);
    }
    // Letting go of the reference keeps a later ReleaseThrowable from sending the flying object
    // back to the pool.
    throwableObject = nullptr;
    canThrow = false;
}

// ---------------------------------------------------------------------------------------------
// The catch

bool MovementController::CanCatch(MovementController& target) {
    // One catch at a time: isCatching stays set from TargetAcquired until the animation event or
    // ResetCatch clears it.
    if (&target == this || isCatching) return false;
    // Between the matches (the countdown before the start, the result after the end) nobody is caught.
    if (const GameManagerFixed* gm = GameManagerFixed::instance; gm && (!gm->isGameStarted || gm->GameOverCheck))
        return false;
    if (myBehavior != behavior::seeker || target.myBehavior != behavior::hider) return false;
    return target.CheckPlayerAlive();
}

bool MovementController::CatchHider(MovementController& target, CatchBy by) {
    if (!CanCatch(target)) return false;
    // Announced before StopAgent, so listeners still find the hider in its uncaught state.
    // StopAgent then has to precede the seeker's part, as it is what ends a HiderController's
    // alive state and rules out a second catch.
    HiderCaught().Invoke(*this, target, by);
    target.StopAgent();
    TargetAcquired(&target);
    return true;
}

engine::Event<MovementController&, MovementController&, MovementController::CatchBy>&
MovementController::HiderCaught() {
    // A single event shared by all characters, created on the first call, so a listener need not
    // subscribe to each seeker.
    static engine::Event<MovementController&, MovementController&, CatchBy> event;
    return event;
}

void MovementController::ResetCatch() {
    // Clears the whole catch state without reviving anyone or giving control back;
    // ResumeController does that part.
    isCatching = false;
    isCatchingHider = false;
    catchingTarget = nullptr;
    SetShown(animationCage, false);
}

void MovementController::TargetAcquired(MovementController* target) {
    if (!target) {
        spdlog::warn("TargetAcquired on {} without a target", gameObject().name);
        return;
    }
    // An earlier target that is still set is kept, and FixedUpdate and ShowEffect both work with
    // that one.
    if (!catchingTarget) catchingTarget = target;
    if (myRole == role::mainPlayer) {
        if (BasicMovementController* loco = Locomotion()) {
            // The player's character is held through its control flag, and its footsteps are
            // silenced because they would otherwise go on during the catch.
            loco->CanControl = false;
            loco->FootstepVolume(0.0f);
        }
    } else {
        StopAgent();
    }
    if (RadarHandler* radar = Radar()) radar->ShowDisplays(false);
    isCatching = true;
    if (auto* animator = ModelAnimator()) animator->SetTrigger("Catch");

    if (animationCage) {
        engine::Transform& cage = animationCage->transform();
        // The scale is read before it is set to zero, since the tween needs it as the size to grow
        // back to.
        const engine::Vector3 cageScale = cage.localScale();
        cage.SetLocalScale(engine::Vector3(0.0f));
        animationCage->SetActive(true);
        engine::Tween::LookAt(transform(), target->transform().position(), kFacingTurnSeconds);
        // The callback runs 0.75 s later. The reference goes empty if the character is destroyed
        // in the meantime, where a plain this pointer would dangle.
        engine::Ref<MovementController> self(this);
        engine::Tween::Scale(cage, cageScale, kCageGrowSeconds).OnComplete([self] {
            if (self) self->ShowEffect();
        });
    } else {
        // Without a cage prop the hider's own cage still has to appear, after the same time.
        StartCoroutine(ShowEffectAfter(kCageGrowSeconds));
    }

    if (mRigidbody) {
        // Speed left from the chase is wiped, and the kinematic body then stays free of forces
        // while FollowTargetWithRotation moves it.
        mRigidbody->velocity = engine::Vector3(0.0f);
        mRigidbody->angularVelocity = engine::Vector3(0.0f);
        mRigidbody->isKinematic = true;
    }
    // Switches on the approach in FixedUpdate, which turns it off again on arrival.
    isCatchingHider = true;
}

engine::Coroutine MovementController::ShowEffectAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    ShowEffect();
}

void MovementController::ShowEffect() {
    if (myRole == role::mainPlayer) SFXController::Play(SoundClip::busted, 1.0f, engine::HapticPreset::RigidImpact);
    // Read again here because the target may have been cleared during the delay. In that case the
    // prop is still hidden, but no cage appears.
    MovementController* target = catchingTarget.get();
    if (target && target->catchEffect) {
        target->catchEffect->SetActive(true);
        ++target->catchEffectPlays;
    }
    SetShown(animationCage, false);
    if (target) target->SetBustedCage();
}

void MovementController::SetBustedCage() {
    if (!bustedCage) return;
    bustedCage->SetActive(true);
    // The cage's collider is switched on together with the cage, so that it also blocks.
    if (auto* box = bustedCage->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

// The two zeros are not used by the method; the distance and speed come from stoppingDistance and
// catchingSpeed.
void MovementController::FixedUpdate() { FollowTargetWithRotation(catchingTarget.get(), 0.0f, 0.0f); }

void MovementController::FollowTargetWithRotation(MovementController* target, float /*distance*/, float /*speed*/) {
    if (!isCatchingHider || !target || !target->gameObject().activeInHierarchy()) return;
    const engine::Vector3 here = transform().position();
    const engine::Vector3 offset = target->transform().position() - here;
    if (glm::length(offset) > stoppingDistance) {
        // Moves a step of speed times frame time along the line to the target: at a speed of 5 and
        // 0.02 s that is 0.1 units.
        const engine::Vector3 next = here + NormalizedOrZero(offset) * catchingSpeed * engine::Time::deltaTime();
        if (mRigidbody) mRigidbody->MovePosition(next);
        else transform().SetPosition(next);
        spdlog::trace("FollowTarget");
    } else {
        isCatchingHider = false;
    }
}

void MovementController::OnAnimationEvent(const std::string& functionName) {
    if (functionName == "AnimationEvent") {
        // While the match holds resumeController the seeker stays in its catch, and this event
        // changes nothing.
        if (GameManagerFixed::instance && GameManagerFixed::instance->resumeController) return;
        isCatching = false;
        ResumeController();
    } else if (functionName == "DisableMovement") {
        if (myRole != role::npc) return;
        // A disabled agent is left alone, here and when movement is allowed again.
        if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && agent->enabled()) agent->isStopped = true;
    } else if (functionName == "EnableMovement") {
        if (myRole != role::npc) return;
        if (auto* agent = GetComponent<engine::NavMeshAgent>(); agent && agent->enabled()) {
            agent->isStopped = false;
            if (auto* npc = dynamic_cast<NpcController*>(this)) npc->isHitEffectStop = false;
        }
    }
}

void MovementController::ResumeController() {
    if (myRole == role::npc) {
        // A computer character is revived in any case, the player's only while the match is not
        // over, so that control does not return on the result screen.
        ReviveMe();
    } else if (!(GameManagerFixed::instance && GameManagerFixed::instance->GameOverCheck)) {
        if (BasicMovementController* loco = Locomotion()) loco->CanControl = true;
        ReviveMe();
    }
    if (RadarHandler* radar = Radar()) {
        radar->ShowDisplays(true);
        radar->isStop = false;
    }
    // Without a target FixedUpdate has nothing left to walk towards, and the next TargetAcquired
    // can store a new one.
    catchingTarget = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Stopping

void MovementController::PlayerStop() {
    // Done for both roles before they part, so a held object returns to the pool whatever
    // StopAgent does.
    ReleaseThrowable();
    if (myRole == role::mainPlayer) {
        if (BasicMovementController* loco = Locomotion()) loco->CanControl = false;
        if (mRigidbody) mRigidbody->isKinematic = true;
        transform().SetEulerAngles({0.0f, 180.0f, 0.0f});  // face the camera
    } else {
        StopAgent();
    }
    RadarDisable();
}

void MovementController::RadarDisable() {
    if (RadarHandler* radar = Radar()) {
        radar->isStop = true;
        radar->ShowDisplays(false);
    }
}

// The base version only logs; what stopping means is left to the derived controllers.
void MovementController::StopAgent() { spdlog::info("Parent class function"); }

// ---------------------------------------------------------------------------------------------
// Power-ups

void MovementController::SpeedBooster() {
    BasicMovementController* loco = Locomotion();
    // A second boost while one runs restarts nothing: multiplying again would leave the speed
    // raised for good, since only one of the two timers finds the boost still on.
    const bool alreadyBoosted = isSpeedBooster;
    isSpeedBooster = true;
    if (!boosterParticle && ItemsPooler::Instance) {
        boosterParticle = ItemsPooler::Instance->AvailableItem(kBoosterPoolSlot);
        // Marks the particle as borrowed. EndSpeedBoost returns it to the pool only if it is still
        // this one, and leaves a particle assigned by the scene in place.
        pooledBooster_ = boosterParticle;
    }
    if (boosterParticle) {
        boosterParticle->transform().SetParent(&transform(), false);
        boosterParticle->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        boosterParticle->SetActive(true);
    }
    // An invisible character must not be given away by its trail or skates. SpeedParticleEnable
    // shows them once it can be seen again, if the boost still runs.
    if (!isInvisible) {
        if (HiderMode() && leftSkeats && rightSkeats) {
            leftSkeats->SetActive(true);
            rightSkeats->SetActive(true);
        }
        SetShown(boostTrail, true);
    }
    if (alreadyBoosted) return;
    if (loco) {
        loco->PlayerSpeed *= kSpeedBoostFactor;
        if (loco->CharAnimator) loco->CharAnimator->SetBool("SpeedBooster", true);
    }
    StartCoroutine(SpeedBoostEnd());
}

engine::Coroutine MovementController::SpeedBoostEnd() {
    co_await engine::WaitForSeconds{kSpeedBoostSeconds};
    // ResetSpeed may have ended the boost during the wait, and dividing the speed a second time
    // would leave the character too slow.
    if (isSpeedBooster) EndSpeedBoost();
}

void MovementController::ResetSpeed() {
    if (isSpeedBooster) EndSpeedBoost();
}

void MovementController::EndSpeedBoost() {
    // Both callers test this flag first, which keeps each multiplication of the speed matched by
    // one division.
    isSpeedBooster = false;
    BasicMovementController* loco = Locomotion();
    if (loco && loco->CharAnimator) loco->CharAnimator->SetBool("SpeedBooster", false);
    SetShown(boostTrail, false);
    SetShown(leftSkeats, false);
    SetShown(rightSkeats, false);
    if (loco) loco->PlayerSpeed /= kSpeedBoostFactor;
    SetShown(boosterParticle, false);
    if (boosterParticle && boosterParticle == pooledBooster_) {
        if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kBoosterPoolSlot, boosterParticle.get());
        boosterParticle = nullptr;
        pooledBooster_ = nullptr;
    }
}

void MovementController::SkeatsActivation() {
    // The skates belong to matches in which the player hides, and they are shown only as a pair.
    if (isInvisible || !leftSkeats || !rightSkeats || !HiderMode()) return;
    leftSkeats->SetActive(true);
    rightSkeats->SetActive(true);
}

void MovementController::SkeatsDeActivation() {
    // Invisible has already hidden them, so there is nothing to do in that state.
    if (isInvisible) return;
    SetShown(leftSkeats, false);
    SetShown(rightSkeats, false);
}

void MovementController::SpeedParticleEnable() {
    if (!isSpeedBooster) return;
    SetShown(boostTrail, true);
    if (HiderMode()) {
        SetShown(leftSkeats, true);
        SetShown(rightSkeats, true);
    }
}

void MovementController::PassingWall(uint32_t layerMask) {
    if (GameManagerFixed::instance) GameManagerFixed::instance->passingWall = true;
    // The layer depends on both power-ups. The mask is not used yet: it tells PassingWallEnd which
    // layer to return to.
    gameObject().SetLayer(InvisibleTimerShown() ? layers::InvisiblePassingwall : layers::PassingWall);
    StartCoroutine(PassingWallEnd(layerMask));
}

engine::Coroutine MovementController::PassingWallEnd(uint32_t layerMask) {
    co_await engine::WaitForSeconds{ws_RevertBackPassingWall};
    if (GameManagerFixed::instance) GameManagerFixed::instance->passingWall = false;
    // Invisibility may have started or ended during the wait, so it is asked for again here.
    gameObject().SetLayer(InvisibleTimerShown() ? layers::Invisible : LowestLayer(layerMask));
}

void MovementController::Invisible(float /*duration*/) {
    isInvisible = true;
    // Only an object hanging on the throwing point is moved. A gun on its fire point has another
    // parent and stays there.
    if (throwableObject && throwablePoint && invisibleThrowable &&
        throwableObject->transform().parent() == &throwablePoint->transform()) {
        throwableObject->transform().SetParent(&invisibleThrowable->transform(), false);
        throwableObject->transform().SetLocalPosition(engine::Vector3(0.0f));
    }
    if (playerModel) {
        const engine::Vector3 lp = playerModel->transform().localPosition();
        // Changes the height alone and keeps any sideways shift of the model.
        playerModel->transform().SetLocalPosition({lp.x, invisibleIncrementalOffset, lp.z});
    }
    SetShown(boosterParticle, false);
    SetShown(leftSkeats, false);
    SetShown(rightSkeats, false);
}

void MovementController::ChangeMaterialOfCharacter(ShaderType type) {
    for (const auto& m : matsToChange) m.ChangeMaterial(type);
}

void MovementController::SwimingFalse() {
    if (auto* animator = ModelAnimator()) animator->SetBool("Swimming", false);
}

engine::Coroutine MovementController::ActiveGrendlaSound() {
    co_await engine::WaitForSeconds{kVillainVoiceLockSeconds};
    // Lifts the shared voice lock after eight seconds, so that the sound can be played again.
    if (GameManagerFixed::instance) GameManagerFixed::instance->grendlaSoundActive = false;
}

// ---------------------------------------------------------------------------------------------
// Throwables

void MovementController::AcquireThrowable(engine::GameObject* throwable) {
    if (!throwable) return;
    throwable->SetActive(false);
    // The old object goes back before a new one is asked for, so it is free to be handed out again
    // at once.
    ReleaseThrowable();
    engine::GameObject* held = acquireThrowable ? acquireThrowable(*this) : nullptr;
    if (!held) return;  // no free thrown object: the character stays unarmed
    const bool gun = IsGunKind(*held);
    // A gun goes to the fire point, even on an invisible character. Other objects go to the
    // invisible holder or the throwing point, and a character without these carries them at its
    // own origin.
    engine::Transform* holder = nullptr;
    if (gun && firePoint) holder = &firePoint->transform();
    else if (isInvisible && invisibleThrowable) holder = &invisibleThrowable->transform();
    else if (throwablePoint) holder = &throwablePoint->transform();
    else holder = &transform();
    held->transform().SetParent(holder, false);
    held->transform().SetLocalPosition(engine::Vector3(0.0f));
    held->transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    held->SetActive(true);
    // The player cannot see which computer hiders are armed while seeking.
    if (auto* thrown = held->GetComponent<ThrowableObject>())
        thrown->SwitchMesh(!(myRole == role::npc && myBehavior == behavior::hider && GameManagerFixed::instance &&
                             GameManagerFixed::instance->currentMode == mode::seeker));
    throwableObject = held;
    canThrow = true;
    throwRangeRefreshIn_ = 0.0f;  // look for targets on the next frame
    if (gun) {
        if (auto* animator = ModelAnimator()) {
            animator->SetBool("RifleFire", false);
            animator->SetBool("Rifle", true);
        }
        SetShown(iceGun, true);
        spdlog::debug("Rifle");
    } else if (auto* animator = ModelAnimator()) {
        animator->SetBool("Throw", false);
        animator->SetBool("Acquire", true);
    }
}

engine::GameObject* MovementController::SelectedThrowableModel(const engine::GameObject& held) {
    const int count = held.transform().childCount();
    if (count == 0) return nullptr;
    // The saved kind is used as a child index, so the order of the models under the object must
    // match the order of the saved kinds. With 5 models a saved 7 falls back to 0.
    int index = keys::CurrentThrowable.Get();
    if (index < 0 || index >= count) {
        spdlog::warn("Throwable: saved kind {} outside the {} models of '{}', using kind 0", index, count, held.name);
        index = 0;
    }
    return &held.transform().GetChild(index)->gameObject();
}

bool MovementController::IsGunKind(const engine::GameObject& held) {
    auto isGun = [](const engine::GameObject* go) {
        const ThrowableHitInfo* info = go ? go->GetComponent<ThrowableHitInfo>() : nullptr;
        return info && info->currentType == static_cast<int>(ThrowAbleTypes::IceGun);
    };
    // The type may sit on the held object itself or on the model selected under it, so both are
    // asked.
    return isGun(&held) || isGun(SelectedThrowableModel(held));
}

void MovementController::ThrowableImpact(int type, int particalIndex, engine::Vector3 offset) {
    switch (static_cast<ThrowAbleTypes>(type)) {
        case ThrowAbleTypes::MouseTrap: MouseTrap(particalIndex, offset); break;
        case ThrowAbleTypes::Bomb: Bomb(particalIndex); break;
        case ThrowAbleTypes::BearTrap: BearTrap(particalIndex, offset); break;
        case ThrowAbleTypes::Bomb2: Bomb2(particalIndex); break;
        case ThrowAbleTypes::IceGun: IceGun(particalIndex); break;
        case ThrowAbleTypes::Simple:
        default: break;
    }
}

void MovementController::MouseTrap(int particalIndex, engine::Vector3 offset) {
    if (!mouseTrapHand || !throwablePoint) return;
    // Both traps are placed beside the throwing point, under its parent. The position is set after
    // the change of parent, which would otherwise shift the object.
    if (engine::Transform* holder = throwablePoint->transform().parent()) {
        mouseTrapHand->transform().SetParent(holder, false);
        mouseTrapHand->transform().SetPosition(throwablePoint->transform().position());
    }
    mouseTrapHand->SetActive(true);
    // The burst is shared by all impact kinds, so Bomb also keeps the counter and the last effect
    // index for the traps.
    Bomb(particalIndex);
    if (engine::GameObject* ring = ItemsPooler::Instance ? ItemsPooler::Instance->AvailableItem(kTrapRingPoolSlot) : nullptr) {
        ring->transform().SetPosition(transform().position() + offset);
        ring->SetActive(true);
    }
}

void MovementController::Bomb(int particalIndex) {
    ++impactEffectPlays;
    lastImpactEffect = particalIndex;
    // Shown one unit above the character's origin.
    ItemsPooler::ShowEffect(particalIndex, transform().position() + engine::Vector3(0.0f, 1.0f, 0.0f));
}

void MovementController::BearTrap(int particalIndex, engine::Vector3 offset) {
    if (!bearTrapHand || !throwablePoint) return;
    if (engine::Transform* holder = throwablePoint->transform().parent()) {
        bearTrapHand->transform().SetParent(holder, false);
        bearTrapHand->transform().SetPosition(throwablePoint->transform().position());
    }
    bearTrapHand->SetActive(true);
    Bomb(particalIndex);
    // The ring's local position, under the pool that holds it, is the raised victim position.
    if (engine::GameObject* ring = ItemsPooler::Instance ? ItemsPooler::Instance->AvailableItem(kTrapRingPoolSlot) : nullptr) {
        ring->transform().SetLocalPosition(transform().position() + offset);
        ring->SetActive(true);
    }
}

void MovementController::Bomb2(int particalIndex) { Bomb(particalIndex); }

void MovementController::IceGun(int particalIndex) { Bomb(particalIndex); }

void MovementController::ReleaseThrowable() {
    // With empty hands this does nothing, so callers need not test first.
    if (!throwableObject) return;
    throwableObject->SetActive(false);
    if (ItemsPooler::Instance) ItemsPooler::Instance->ReturnToPool(kThrownPoolSlot, throwableObject.get());
    throwableObject = nullptr;
}

void MovementController::ThrowableDefault() {
    // Returns a held object from the invisible holder to the throwing point; with empty hands
    // there is nothing to move.
    if (!throwableObject || !throwablePoint) return;
    throwableObject->transform().SetParent(&throwablePoint->transform(), false);
    throwableObject->transform().SetLocalPosition(engine::Vector3(0.0f));
}

void MovementController::ThrowableRifle() {
    if (auto* animator = ModelAnimator()) {
        animator->SetBool("Rifle", false);
        animator->SetBool("RifleFire", true);
    }
    // Once fired, the gun shown in the hand is hidden again.
    SetShown(iceGun, false);
}

void MovementController::ThrowableHit(engine::GameObject* /*hitObject*/, bool /*getCoins*/) {
    // The part common to all characters; HiderController calls it before adding its sounds and
    // push.
    ++hitSparkPlays;
    ItemsPooler::ShowEffect(kHitPoolSlot, transform().position() + engine::Vector3(0.0f, 2.0f, 0.0f));
}

// ---------------------------------------------------------------------------------------------
// Helpers

PlayerInfo* MovementController::ModelInfo() const {
    return playerModel ? playerModel->GetComponent<PlayerInfo>() : nullptr;
}

engine::Animator* MovementController::ModelAnimator() const {
    return playerModel ? playerModel->GetComponent<engine::Animator>() : nullptr;
}

RadarHandler* MovementController::Radar() const { return gameObject().GetComponentInChildren<RadarHandler>(true); }

BasicMovementController* MovementController::Locomotion() const { return GetComponent<BasicMovementController>(); }

PlayerControllerNew* MovementController::PlayerLocomotion() const { return GetComponent<PlayerControllerNew>(); }

void MovementController::ApplyLook(const MaterialHandler& look, bool copyCostume) {
    if (myNewBody) {
        // A body mesh with two materials takes the costume in its first slot and the body material
        // in bodySecondSlot. Other bodies take the body material directly.
        if (check_Multimat_Mesh) {
            if (look.costumeMaterial) look.costumeMaterial->ApplyTo(*myNewBody);
            if (bodySecondSlot && look.bodyMaterial) look.bodyMaterial->ApplyTo(*bodySecondSlot);
        } else if (look.bodyMaterial) {
            look.bodyMaterial->ApplyTo(*myNewBody);
        }
    }
    if (look.bodyMaterial)
        for (const auto& part : bodyParts)
            if (part) look.bodyMaterial->ApplyTo(*part);
    if (myNewCostume && look.costumeMaterial) look.costumeMaterial->ApplyTo(*myNewCostume);
    // copyCostume governs only the extra costume renderers; the main costume has been changed
    // above in either case.
    if (!copyCostume || !look.costumeMaterial) return;
    if (playerModel) spdlog::debug("Playermodel is not null !");
    for (const auto& extra : other_myNewCostume) {
        if (!extra) continue;
        look.costumeMaterial->ApplyTo(*extra);
        spdlog::debug("Material Name {}", look.costumeMaterial->name);
    }
}

void MovementController::ApplyLookIndex(int index, bool copyCostume) {
    // The index can come from saved or per-model data, so one outside the list leaves the present
    // look on and logs a warning.
    if (index < 0 || index >= static_cast<int>(allNewMaterialsHandler.size())) {
        spdlog::warn("{}: look {} outside the {} looks", gameObject().name, index, allNewMaterialsHandler.size());
        return;
    }
    ApplyLook(allNewMaterialsHandler[static_cast<size_t>(index)], copyCostume);
}

void MovementController::ApplyMaterialToAll(const CharacterMaterialPtr& material, bool copyCostume) {
    if (!material) return;
    // Wraps the single material as a look with equal body and costume, so the two-slot and
    // extra-part rules of ApplyLook apply here too.
    MaterialHandler look;
    look.bodyMaterial = material;
    look.costumeMaterial = material;
    ApplyLook(look, copyCostume);
}

void MovementController::SetOutline(bool on) {
    if (!playerModel) return;
    for (auto* r : playerModel->GetComponentsInChildren<engine::MeshRenderer>(true)) r->outline = on;
}

void MovementController::SetLayerRecursive(int layer) {
    // Walks the tree with its own list in place of recursion. Each node is taken off before its
    // children are added, so the loop ends when the last leaf has its layer.
    std::vector<engine::Transform*> open{&transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        t->gameObject().SetLayer(layer);
        for (engine::Transform* child : t->children()) open.push_back(child);
    }
}

}  // namespace hideseek
