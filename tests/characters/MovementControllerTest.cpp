// The character base: contact tracking, the nearest target, model choice and size, the catch,
// the speed boost and passing through walls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"

#include "CharacterTestScene.h"
#include "characters/BasicMovementController.h"
#include "characters/HiderController.h"
#include "characters/PlayerControllerNew.h"
#include "characters/PlayerInfo.h"
#include "characters/SeekerController.h"
#include "characters/ThrowableHitInfo.h"
#include "engine/animation/Animator.h"
#include "shared/PrefKeys.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "frontend/UIController.h"
#include "level/ItemsPooler.h"
#include "match/GameManagerFixed.h"

namespace characters_test {
namespace {

// A character whose liveness the test sets: stands for a caught or paused computer character.
struct Visitor : MovementController {
    // Live by default, so a row or test only has to clear it for the character it wants caught or
    // paused.
    bool alive = true;
    // Returns the flag alone, so liveness does not depend on started movement, an agent or any
    // other state of the character.
    bool CheckPlayerAlive() override { return alive; }
};

class MovementControllerTest : public CharacterScene {};

// ---------------------------------------------------------------------------------------------
// Contact tracking

struct TrackCase {
    // Goes into SCOPED_TRACE and also names the row's own scene.
    const char* name;
    behavior trackerSide;
    role visitorRole;
    behavior visitorSide;
    bool visitorAlive;
    // Copied to the tracker's startedMoving. A tracker that has not started must list nobody, even
    // a live opponent.
    bool trackerStarted;
    bool added;
};

// Each row walks a visitor into the tracker's trigger sphere and out again. The rows fix the rule:
// the tracker has started, the sides differ, and the visitor is either live or a computer-run
// seeker. Being paused therefore keeps out a player seeker but not a computer one.
TEST_F(MovementControllerTest, ContactTrackingAddsOnlyLiveOpponentsOrComputerSeekers) {
    const TrackCase cases[] = {
        {"free hider enters a seeker", behavior::seeker, role::npc, behavior::hider, true, true, true},
        {"caught hider stays out", behavior::seeker, role::npc, behavior::hider, false, true, false},
        {"caught player hider stays out", behavior::seeker, role::mainPlayer, behavior::hider, false, true, false},
        {"paused computer seeker enters a hider", behavior::hider, role::npc, behavior::seeker, false, true, true},
        {"paused player seeker stays out", behavior::hider, role::mainPlayer, behavior::seeker, false, true, false},
        {"same side stays out", behavior::hider, role::npc, behavior::hider, true, true, false},
        {"tracker not started", behavior::seeker, role::npc, behavior::hider, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a scene of its own, so characters left from an earlier row cannot touch
        // this one's tracker. It has to be the current scene while the row runs.
        engine::Scene local{c.name};
        engine::Scene::SetCurrent(&local);
        auto make = [&](const char* n, Vector3 p, role r, behavior b, float radius) {
            GameObject* go = local.CreateGameObject(n);
            // The object stays inactive until role, side, body and colliders are in place, so it
            // first goes live fully set up.
            go->SetActive(false);
            go->transform().SetLocalPosition(p);
            auto* v = go->AddComponent<Visitor>();
            v->myRole = r;
            v->myBehavior = b;
            // Kinematic bodies are not pushed by gravity or contacts, so the distance between the
            // two characters is exactly what the test sets.
            go->AddComponent<engine::Rigidbody>()->isKinematic = true;
            auto* capsule = go->AddComponent<engine::CapsuleCollider>();
            capsule->SetCenter({0.0f, 1.0f, 0.0f});
            // A radius of 0 means no trigger sphere. Only the tracker gets one, so contacts are
            // gathered on one side only.
            if (radius > 0.0f) {
                auto* trigger = go->AddComponent<engine::SphereCollider>();
                trigger->SetTrigger(true);
                trigger->SetRadius(radius);
                trigger->SetCenter({0.0f, 1.0f, 0.0f});
            }
            go->SetActive(true);
            return v;
        };
        Visitor* tracker = make("Tracker", {0.0f, 0.0f, 0.0f}, role::npc, c.trackerSide, 2.0f);
        tracker->startedMoving = c.trackerStarted;
        // Starts at 10 m, well outside the 2 m sphere, so that coming closer is a real entry and
        // not an overlap that existed from the beginning.
        Visitor* visitor = make("Visitor", {10.0f, 0.0f, 0.0f}, c.visitorRole, c.visitorSide, 0.0f);
        visitor->alive = c.visitorAlive;
        for (int i = 0; i < 3; ++i) local.Step(0.02f);
        // At 1 m the visitor's capsule is inside the 2 m sphere; both are centred 1 m above the
        // ground, so height plays no part.
        visitor->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        for (int i = 0; i < 3; ++i) local.Step(0.02f);
        // The emptiness check comes first because front() on an empty vector is undefined.
        const bool listed = !tracker->hitTargets.empty() && tracker->hitTargets.front().get() == &visitor->gameObject();
        EXPECT_EQ(listed, c.added);
        EXPECT_LE(tracker->hitTargets.size(), 1u);  // one entry per character, however many colliders touch

        // Leaving takes it off the list again.
        visitor->transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        // Rows that were never added pass through here too; their list must simply still be empty.
        for (int i = 0; i < 3; ++i) local.Step(0.02f);
        EXPECT_TRUE(tracker->hitTargets.empty());
        // The local scene dies at the end of this pass, so the fixture's scene is made current
        // again before that; otherwise the current scene would be a dangling pointer.
        engine::Scene::SetCurrent(&scene);
    }
}

// Repeats the caught player row of the table with a real HiderController, whose own
// CheckPlayerAlive answers instead of a flag set by the test.
TEST_F(MovementControllerTest, CaughtPlayerHiderNeverEntersTheSeekersList) {
    Floor();
    auto* seeker = TrackedCharacter<Visitor>("Seeker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker, 2.0f);
    seeker->startedMoving = true;
    auto* hider = Character<HiderController>("Hider", {8.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
    hider->mRigidbody->isKinematic = true;
    hider->StopAgent();  // caught
    // Without this precondition an empty list at the end could not be put down to the hider being
    // caught.
    ASSERT_FALSE(hider->CheckPlayerAlive());
    Run(0.06f);
    hider->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Run(0.06f);
    EXPECT_TRUE(seeker->hitTargets.empty());
}

// ---------------------------------------------------------------------------------------------
// The nearest target

TEST_F(MovementControllerTest, ClosestPlayerIsTheNearestWithinRootFifty) {
    struct Case {
        const char* name;
        std::vector<float> distances;  // along +x from the asker
        int expected;                  // index into distances, -1 for none
    };
    // The limit is on the squared distance: 7.07 squared is 49.98 and passes, 7.08 squared is
    // 50.13 and does not. The 9 m entry beside them is out of range in both rows, so the result
    // hangs on the first entry alone. A tie goes to the lower index, so a later target must be
    // strictly nearer to win.
    const Case cases[] = {
        {"nearest of three", {5.0f, 3.0f, 6.0f}, 1},
        {"just inside sqrt 50", {7.07f, 9.0f}, 0},
        {"just outside sqrt 50", {7.08f, 9.0f}, -1},
        {"tie keeps the earlier", {4.0f, 4.0f}, 0},
        {"empty list", {}, -1},
    };
    auto* asker = Character<Visitor>("Asker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Ref<GameObject>> list;
        // Plain pointers in creation order, kept apart from the list because GetClosestPlayer may
        // erase entries from the list it is given; expected indexes this vector.
        std::vector<GameObject*> objects;
        for (float d : c.distances) {
            GameObject* go = scene.CreateGameObject("Target");
            go->transform().SetLocalPosition({d, 0.0f, 0.0f});
            objects.push_back(go);
            list.emplace_back(go);
        }
        GameObject* closest = asker->GetClosestPlayer(&list);
        // The -1 for none is turned into nullptr before the cast, since as a size_t it would
        // become a huge index.
        EXPECT_EQ(closest, c.expected < 0 ? nullptr : objects[static_cast<size_t>(c.expected)]);
        for (GameObject* go : objects) scene.Destroy(go);
        // Destroyed objects go away during a step, so the row's targets are cleared before the
        // next row creates its own.
        scene.Step(0.02f);
    }
}

// The three candidates stand at 1, 2 and 3 m and the two nearer ones must be passed over for
// different reasons: the first is destroyed, the second is a caught computer hider. That leaves
// the farthest, a caught player hider, as the answer.
TEST_F(MovementControllerTest, ClosestPlayerDropsDestroyedEntriesAndSkipsCaughtComputerHiders) {
    auto* asker = Character<Visitor>("Asker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    GameObject* gone = scene.CreateGameObject("Gone");
    gone->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto* caught = Character<Visitor>("Caught", {2.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
    caught->alive = false;
    auto* caughtPlayer = Character<Visitor>("CaughtPlayer", {3.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
    caughtPlayer->alive = false;  // only computer hiders are skipped
    std::vector<engine::Ref<GameObject>> list{gone, &caught->gameObject(), &caughtPlayer->gameObject()};
    // The list still holds a Ref to this object; after the step that Ref is empty, which is the
    // state GetClosestPlayer has to cope with.
    scene.Destroy(gone);
    scene.Step(0.02f);

    EXPECT_EQ(asker->GetClosestPlayer(&list), &caughtPlayer->gameObject());
    // Three entries become two: the destroyed one is erased from the caller's list, while the
    // caught computer hider is only skipped and keeps its place, now at index 0.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].get(), &caught->gameObject());
}

TEST_F(MovementControllerTest, ClosestPlayerWithoutAListLogsAndYieldsNothing) {
    auto* asker = Character<Visitor>("Asker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    // Has to exist before the call, as it collects what is logged during its lifetime.
    LogCapture log;
    EXPECT_EQ(asker->GetClosestPlayer(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("players List is null GetClosestPlayer"));
}

// ---------------------------------------------------------------------------------------------
// Model choice and size

class SizeTest : public CharacterScene {
protected:
    // The base set-up runs first because it prepares the scene into which the game manager is then
    // placed.
    void SetUp() override {
        CharacterScene::SetUp();
        GameObject* go = scene.CreateGameObject("GameManager");
        gm = go->AddComponent<GameManagerFixed>();
    }
    // Borrowed from the scene's object. Tests change the match mode and the avatar slots through
    // it.
    GameManagerFixed* gm = nullptr;
};

// Only model 1 in hider mode grows to 1.35; model 1 in seeker mode and the other valid models grow
// to 1.85. An index outside 0 to 2 leaves the size at 1.0, although the character still wears
// model 0, which would otherwise grow to 1.85.
TEST_F(SizeTest, ModelOneInHiderModeGrowsLessAndAnIndexPastTheEndKeepsItsSize) {
    struct Case {
        const char* name;
        int skin;
        mode matchMode;
        float expected;
    };
    const Case cases[] = {
        {"villain model, hider mode", 1, mode::hider, 1.35f},
        {"villain model, seeker mode", 1, mode::seeker, 1.85f},
        {"first model, hider mode", 0, mode::hider, 1.85f},
        {"last model, hider mode", 2, mode::hider, 1.85f},
        {"one past the end", 3, mode::hider, 1.0f},
        {"negative", -1, mode::hider, 1.0f},
    };
    // The mode is set through gm below, so gm must be the same object that the static instance
    // gives to everyone else.
    ASSERT_EQ(GameManagerFixed::instance, gm);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gm->currentMode = c.matchMode;
        auto* character = Character<Visitor>(c.name, {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
        // Dressing with model 0 first matters for the bad indices: a character that already has a
        // model keeps it, while an undressed one would be given model 0 and there would be nothing
        // to compare.
        character->RefreshCharacter(0);
        ASSERT_TRUE(character->playerModel);
        GameObject* model = character->playerModel;
        character->RefreshCharacter(c.skin);
        if (c.skin < 0 || c.skin > 2) {
            EXPECT_EQ(character->playerModel.get(), model);  // kept
        }
        character->BiggerCharacter();
        // Growth takes time, and 0.6 s is enough for it to finish; the tolerance of 1e-4 would
        // catch a size still changing.
        Run(0.6f);
        const Vector3 scale = character->playerModel->transform().localScale();
        EXPECT_NEAR(scale.x, c.expected, 1e-4f);
        EXPECT_NEAR(scale.y, c.expected, 1e-4f);

        character->ResetCharacterSize();
        // Checked without running the scene in between, so the reset must take effect at once and
        // not as a shrinking over time.
        EXPECT_NEAR(character->playerModel->transform().localScale().x, 1.0f, 1e-6f);
    }
}

TEST_F(SizeTest, ABossKeepsItsModelAndSize) {
    auto* boss = Character<Visitor>("Boss", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    boss->BossNpc = true;
    // The boss's model is assigned by hand and does not come from RefreshCharacter, which is why
    // currentPlyr is expected to stay empty below.
    GameObject* own = scene.CreateGameObject("BossModel", &boss->transform());
    boss->playerModel = own;
    boss->currentSkin = 0;
    boss->allPlayers_Names = {"Pipkin", "Bramblet", "Puddlewick"};

    // Index 2 is a valid model for an ordinary character, so the refusal here comes from the
    // BossNpc flag and not from the range check.
    boss->RefreshCharacter(2);
    boss->BiggerCharacter();
    // The same 0.6 s in which an ordinary character reaches its full size, so a boss that did grow
    // would show it.
    Run(0.6f);
    EXPECT_EQ(boss->playerModel.get(), own);
    EXPECT_FALSE(boss->currentPlyr);
    EXPECT_EQ(boss->currentSkin, 0);
    EXPECT_NEAR(own->transform().localScale().x, 1.0f, 1e-6f);
}

TEST_F(MovementControllerTest, RefreshReplacesTheModelAndHandsItsLooksToTheCharacter) {
    auto* character = Character<Visitor>("Hider", {0.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
    character->RefreshCharacter(1);
    // Kept as a plain pointer. After the second refresh it is compared only as an address and is
    // not dereferenced again.
    GameObject* first = character->currentPlyr;
    ASSERT_NE(first, nullptr);
    auto* info = first->GetComponent<PlayerInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->parent.get(), &character->gameObject());
    EXPECT_EQ(info->character_Name, first->name);
    EXPECT_EQ(character->playerModel.get(), first);
    EXPECT_EQ(character->allNewMaterialsHandler.size(), 5u);
    EXPECT_TRUE(character->myNewBody);

    character->RefreshCharacter(2);
    // The replaced model is removed during a step; counting before it could still find both. The
    // count below includes inactive children, so an old model that was merely hidden would fail
    // it.
    scene.Step(0.02f);
    EXPECT_NE(character->currentPlyr.get(), first);
    EXPECT_EQ(character->GetComponentsInChildren<PlayerInfo>(true).size(), 1u);  // the old one is gone
}

TEST_F(MovementControllerTest, AModelIndexOutsideTheRosterKeepsTheModelWithALogLine) {
    auto* character = Character<Visitor>("Hider", {0.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
    character->RefreshCharacter(0);
    GameObject* model = character->currentPlyr;
    // The small roster has models 0 to 2, so 3 is the first index past the end, 99 is far out and
    // -1 lies below the start.
    for (int bad : {3, 99, -1}) {
        SCOPED_TRACE(bad);
        // A fresh capture for each index, so every bad value has to produce its own line and
        // cannot pass on an earlier one.
        LogCapture log;
        character->RefreshCharacter(bad);
        scene.Step(0.02f);
        EXPECT_EQ(character->currentPlyr.get(), model);
        EXPECT_TRUE(log.Contains("outside"));
    }
}

// The counterpart to keeping the model: a new character has none to keep, so a bad index is
// replaced by 0. The fallback has to show both in currentSkin and in the rosterIndex of the model
// itself, so the two do not disagree.
TEST_F(MovementControllerTest, ABadModelIndexOnTheFirstDressingTakesModelZero) {
    for (int bad : {3, 99, -1}) {
        SCOPED_TRACE(bad);
        auto* character = Character<Visitor>("Fresh", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
        LogCapture log;
        character->RefreshCharacter(bad);
        ASSERT_TRUE(character->currentPlyr);
        EXPECT_EQ(character->currentSkin, 0);
        EXPECT_EQ(character->currentPlyr->GetComponent<PlayerInfo>()->rosterIndex, 0);
        EXPECT_TRUE(log.Contains("using model 0"));
    }
}

// ---------------------------------------------------------------------------------------------
// The catch

TEST_F(MovementControllerTest, ACatchShowsTheCageClosesInAndEndsOnTheAnimationEvent) {
    Floor();
    auto* seeker = Character<SeekerController>("Seeker", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::seeker);
    seeker->RefreshCharacter(0);
    // The hider stands 3 m away, so 2 m have to be covered to the stopping distance. At 3 m per
    // second that is about 0.67 s, which fits into the 0.8 s run below before the gap is measured.
    seeker->stoppingDistance = 1.0f;
    seeker->catchingSpeed = 3.0f;
    BasicMovementController* loco = seeker->Locomotion();
    ASSERT_NE(loco, nullptr);
    // Switched on beforehand so that losing control on the catch, and getting it back at the end,
    // are both visible changes.
    loco->CanControl = true;
    ASSERT_TRUE(seeker->animationCage);

    auto* hider = Character<Visitor>("Hider", {0.0f, 0.0f, 3.0f}, role::npc, behavior::hider);
    GameObject* cage = scene.CreateGameObject("Cage", &hider->transform());
    auto* cageBox = cage->AddComponent<engine::BoxCollider>();
    cageBox->SetTrigger(true);
    // The collider is off and the cage inactive at the start, so the catch has to turn on both.
    cageBox->SetEnabled(false);
    cage->SetActive(false);
    hider->bustedCage = cage;

    // The checks that follow run before any step: both catching flags, the loss of control, the
    // kinematic body and the carried cage are all set inside this call.
    seeker->TargetAcquired(hider);
    EXPECT_TRUE(seeker->isCatching);
    EXPECT_TRUE(seeker->isCatchingHider);
    EXPECT_FALSE(loco->CanControl);
    EXPECT_TRUE(seeker->mRigidbody->isKinematic);
    EXPECT_TRUE(seeker->animationCage->activeSelf());

    Run(0.7f);  // the carried cage is still growing
    EXPECT_FALSE(cage->activeSelf());
    // Brings the total to 0.8 s. The hider's cage must appear between 0.7 and 0.8 s, at the same
    // time as the carried one disappears.
    Run(0.1f);
    EXPECT_TRUE(cage->activeSelf());
    EXPECT_TRUE(cageBox->enabled());
    EXPECT_FALSE(seeker->animationCage->activeSelf());
    EXPECT_FALSE(seeker->isCatchingHider);  // within the stopping distance
    const float gap = glm::length(hider->transform().position() - seeker->transform().position());
    // The 0.1 m of slack covers a seeker that halts a little outside its stopping distance; the
    // lower bound makes sure it does not run on into the hider.
    EXPECT_LE(gap, 1.0f + 0.1f);
    EXPECT_GT(gap, 0.8f);

    Run(0.5f);  // the catch clip's "AnimationEvent" at 1 s
    EXPECT_FALSE(seeker->isCatching);
    EXPECT_TRUE(loco->CanControl);
    EXPECT_FALSE(seeker->catchingTarget);
}

TEST_F(MovementControllerTest, AHiderWithoutACageTemplateIsStillShownCagedByTheCatch) {
    Floor();
    auto* seeker = Character<SeekerController>("Seeker", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::seeker);
    seeker->RefreshCharacter(0);
    auto* hider = Character<HiderController>("Hider", {0.0f, 0.0f, 3.0f}, role::mainPlayer, behavior::hider);
    // Establishes that no template was given, so the cage asserted next is the plain one the hider
    // made for itself.
    ASSERT_FALSE(hider->bustedCageFBX);
    ASSERT_TRUE(hider->bustedCage);
    EXPECT_FALSE(hider->bustedCage->activeSelf());
    EXPECT_FALSE(seeker->bustedCage);  // seekers carry no cage of their own

    seeker->TargetAcquired(hider);
    Run(1.0f);
    ASSERT_TRUE(hider->bustedCage->activeInHierarchy());
    // The cage stands around the hider and is wider than its capsule.
    const auto* walls = hider->bustedCage->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(walls, nullptr);
    // The radius is doubled to compare full widths, and the renderer's scale stands for the size
    // of the walls.
    EXPECT_GT(walls->scale.x, 2.0f * hider->colliderRadius);
    EXPECT_GT(walls->scale.y, hider->colliderheight);
    EXPECT_LT(glm::length(hider->bustedCage->transform().position() - hider->transform().position()), 1e-4f);

    // The reset hides the cage but does not remove it, so the same object can be shown at another
    // catch.
    hider->ResetHiderPlayer();
    EXPECT_FALSE(hider->bustedCage->activeSelf());

    // A cage template handed over after waking replaces the plain cage at the next set-up.
    GameObject* templ = scene.CreateGameObject("CageTemplate");
    templ->SetActive(false);
    hider->bustedCageFBX = templ;
    // A Ref and not a plain pointer, because it turns empty once the object is destroyed; that is
    // how the removal is checked after the step.
    engine::Ref<GameObject> plain = hider->bustedCage;
    hider->Initialize();
    ASSERT_TRUE(hider->bustedCage);
    EXPECT_NE(hider->bustedCage.get(), plain.get());
    EXPECT_EQ(hider->bustedCage->transform().parent(), &hider->transform());
    scene.Step(0.02f);
    EXPECT_FALSE(plain);
    hider->Initialize();  // a second set-up keeps the template's cage
    EXPECT_TRUE(hider->bustedCage);
    // A search and not an exact match, so the copy may carry more in its name than the template's
    // own.
    EXPECT_NE(hider->bustedCage->name.find("CageTemplate"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Speed boost

TEST_F(MovementControllerTest, ResetSpeedEndsTheBoostOnceAndTheLateTimerChangesNothing) {
    Floor();
    auto* player = Character<HiderController>("Player", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
    auto* loco = player->GetComponent<PlayerControllerNew>();
    ASSERT_NE(loco, nullptr);
    loco->MySpeed = 250.0f;
    // Puts the base speed of 250 into PlayerSpeed; the boost then works from that and must give
    // 300.
    loco->LoadPlayer();

    player->SpeedBooster();
    EXPECT_FLOAT_EQ(loco->PlayerSpeed, 300.0f);
    Run(5.0f);
    player->ResetSpeed();
    EXPECT_FLOAT_EQ(loco->PlayerSpeed, 250.0f);
    // A boost that was taken off twice would leave less than 250.
    player->ResetSpeed();  // already off
    // 5 s have passed already, so this ends at 16 s, after the first boost's own timer would have
    // fired. That late end must not lower the speed again.
    Run(11.0f);            // past the 15 s end
    EXPECT_FLOAT_EQ(loco->PlayerSpeed, 250.0f);
    EXPECT_FALSE(player->isSpeedBooster);
}

TEST_F(MovementControllerTest, ASecondBoostWhileOneRunsDoesNotLeaveTheSpeedRaised) {
    Floor();
    auto* player = Character<HiderController>("Player", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
    auto* loco = player->GetComponent<PlayerControllerNew>();
    loco->MySpeed = 250.0f;
    loco->LoadPlayer();
    player->SpeedBooster();
    Run(2.0f);
    // Starts 2 s into the first boost. The speed must stay at 300, which shows that boosts do not
    // add up.
    player->SpeedBooster();
    EXPECT_FLOAT_EQ(loco->PlayerSpeed, 300.0f);
    // Runs to 22 s, beyond both possible ends, 15 s for the first boost and 17 s for the second,
    // so whichever timer counts, the base speed must be back.
    Run(20.0f);
    EXPECT_FLOAT_EQ(loco->PlayerSpeed, 250.0f);
}

TEST_F(MovementControllerTest, TheBoostTakesItsTrailFromTheEffectPoolAndGivesItBack) {
    Floor();
    GameObject* poolObject = scene.CreateGameObject("ItemsPooler");
    // Inactive while its entries are filled in, so the pooler only goes live with the trail
    // already listed.
    poolObject->SetActive(false);
    auto* pool = poolObject->AddComponent<ItemsPooler>();
    GameObject* trailTemplate = scene.CreateGameObject("Trail");
    trailTemplate->SetActive(false);
    // The boost takes its trail from entry 9, so the list needs ten entries; the first nine stay
    // without a prefab.
    pool->poolerItems.resize(10);
    pool->poolerItems[9].itemPrefab = trailTemplate;
    // With a single trail the pool is empty while a boost runs, and the second pass can only
    // succeed if the first gave its trail back.
    pool->poolerItems[9].maxLimit = 1;
    poolObject->SetActive(true);
    ASSERT_EQ(ItemsPooler::Instance, pool);

    auto* player = Character<HiderController>("Player", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
    player->GetComponent<PlayerControllerNew>()->LoadPlayer();
    // The same player is boosted twice in a row, ending once by the timer and once by ResetSpeed,
    // since both ways have to return the trail.
    for (bool endedEarly : {false, true}) {
        SCOPED_TRACE(endedEarly ? "ResetSpeed" : "15 s end");
        player->SpeedBooster();
        ASSERT_TRUE(player->boosterParticle);
        // Remembered here because boosterParticle is cleared when the boost ends; the pointer
        // stays valid as the trail is returned and not destroyed.
        GameObject* trail = player->boosterParticle.get();
        EXPECT_TRUE(trail->activeSelf());
        EXPECT_EQ(trail->transform().parent(), &player->transform());
        EXPECT_NEAR(glm::length(trail->transform().localPosition() - Vector3(0.0f, 0.5f, 0.0f)), 0.0f, 1e-5f);
        EXPECT_TRUE(pool->poolerItems[9].itemPool.empty());
        if (endedEarly) player->ResetSpeed();
        else Run(15.1f);
        EXPECT_FALSE(player->boosterParticle);
        EXPECT_FALSE(trail->activeSelf());
        ASSERT_EQ(pool->poolerItems[9].itemPool.size(), 1u);  // back for the next boost
        EXPECT_EQ(pool->poolerItems[9].itemPool[0].get(), trail);
    }
}

// ---------------------------------------------------------------------------------------------
// Passing walls

TEST_F(MovementControllerTest, PassingWallsFollowsTheInvisibilityTimerDisplay) {
    struct Case {
        const char* name;
        bool shownAtStart;
        bool shownAtEnd;
        int during;
        int after;
    };
    // The layer during the pass depends on whether the invisibility timer is shown at the start,
    // and the layer afterwards on whether it is shown at the end. The last two rows change it in
    // between, so reusing the starting state at the end would fail them.
    const Case cases[] = {
        {"invisible throughout", true, true, layers::InvisiblePassingwall, layers::Invisible},
        {"not invisible", false, false, layers::PassingWall, layers::Victim},
        {"invisibility ended first", true, false, layers::InvisiblePassingwall, layers::Victim},
        {"invisibility started later", false, true, layers::PassingWall, layers::Invisible},
    };
    GameObject* uiObject = scene.CreateGameObject("UI");
    auto* ui = uiObject->AddComponent<UIController>();
    ASSERT_EQ(UIController::instance, ui);
    GameObject* invisibleTimer = scene.CreateGameObject("InvisibleTimer");
    // The invisibility display is the entry at index 2; the others are null and play no part here.
    ui->powerUpsTimer = {nullptr, nullptr, invisibleTimer, nullptr, nullptr};
    GameObject* gmObject = scene.CreateGameObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManagerFixed>();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* character = Character<Visitor>(c.name, {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
        character->gameObject().SetLayer(layers::Victim);
        // Must be set before PassingWall is called, because the layer is chosen inside that call
        // and checked straight after it.
        invisibleTimer->SetActive(c.shownAtStart);
        // The argument is a mask with the layer's bit set, while SetLayer above takes the layer
        // number itself.
        character->PassingWall(engine::LayerMask::Bit(layers::Victim));
        EXPECT_EQ(character->gameObject().layer(), c.during);
        EXPECT_TRUE(gm->passingWall);
        // 14.9 s and then 0.2 s more bracket the end of the pass at 15 s: nothing may change
        // before it, and everything must be restored just after.
        Run(14.9f);
        EXPECT_EQ(character->gameObject().layer(), c.during);
        // Switched with about 0.1 s left, so the character has to look at the display when the
        // pass ends.
        invisibleTimer->SetActive(c.shownAtEnd);
        Run(0.2f);
        EXPECT_EQ(character->gameObject().layer(), c.after);
        EXPECT_FALSE(gm->passingWall);
    }
}


// ---------------------------------------------------------------------------------------------
// Throwing at the closest opponent in front

TEST_F(MovementControllerTest, AHeldThrowableFliesOnlyAtAnOpponentWithinTheAimCone) {
    struct Case {
        const char* name;
        float angle;     // degrees off the thrower's facing
        float distance;  // m
        bool thrown;
    };
    // The cone's edge lies between 30 and 40 degrees off the facing. The last target is straight
    // ahead but at 7.2 m, whose square of 51.84 is over the limit of 50 that GetClosestPlayer
    // accepts.
    const Case cases[] = {
        {"straight ahead", 0.0f, 3.0f, true},   {"30 degrees off", 30.0f, 3.0f, true},
        {"40 degrees off", 40.0f, 3.0f, false}, {"behind", 180.0f, 3.0f, false},
        {"out of range", 0.0f, 7.2f, false},
    };
    struct Launch {
        GameObject* thrown = nullptr;
        GameObject* target = nullptr;
        bool byPlayer = false;
        int count = 0;
    } launch;
    // This hook is static and captures a local variable by reference, so it must be cleared before
    // the test returns.
    MovementController::launchThrowable = [&launch](GameObject& thrown, GameObject& target, bool byPlayer) {
        // The right-hand side is built before it is assigned, so launch.count still reads the old
        // count and repeated launches add up.
        launch = {&thrown, &target, byPlayer, launch.count + 1};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch = {};
        auto* thrower = Character<Visitor>("Thrower", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
        GameObject* held = scene.CreateGameObject("Held", &thrower->transform());
        thrower->throwableObject = held;
        thrower->canThrow = true;
        const float rad = c.angle * engine::Mathf::Deg2Rad;
        GameObject* target = scene.CreateGameObject("Target");
        // Angle 0 points along +z, the way an unrotated thrower faces. For 30 degrees at 3 m this
        // gives x = 1.5 and z of about 2.6.
        target->transform().SetLocalPosition({std::sin(rad) * c.distance, 0.0f, std::cos(rad) * c.distance});
        // Written straight into the list, so no colliders are needed and the aim is tested apart
        // from contact tracking.
        thrower->hitTargets = {target};
        // No throw is called for explicitly: one step with canThrow set, an object in hand and a
        // target in the list has to be enough.
        scene.Step(0.02f);
        EXPECT_EQ(launch.count, c.thrown ? 1 : 0);
        // The throw is used up only when something was launched; with no one in the cone the
        // character stays ready.
        EXPECT_EQ(thrower->canThrow, !c.thrown);
        if (c.thrown) {
            EXPECT_EQ(launch.thrown, held);
            EXPECT_EQ(launch.target, target);
            EXPECT_TRUE(launch.byPlayer);
            EXPECT_FALSE(thrower->throwableObject);
        }
        // The thrower is removed with its target, so one that has not thrown cannot launch during
        // the next row and spoil its count.
        scene.Destroy(&thrower->gameObject());
        scene.Destroy(target);
        scene.Step(0.02f);
    }
    MovementController::launchThrowable = nullptr;
}


TEST_F(MovementControllerTest, ASavedThrowableKindOutsideTheModelsFallsBackToTheFirst) {
    struct Case {
        int saved;
        bool gun;
        bool logged;
    };
    // 0 picks the stone and 1 the gun. 7 and -3 lie outside the two models, so they act like 0 but
    // must also leave a log line.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{7, false, true}, Case{-3, false, true}}) {
        SCOPED_TRACE(c.saved);
        keys::CurrentThrowable.Set(c.saved);
        auto* thrower = Character<Visitor>("Thrower", {0.0f, 0.0f, 0.0f}, role::mainPlayer, behavior::hider);
        thrower->RefreshCharacter(0);
        thrower->throwablePoint = scene.CreateGameObject("ThrowablePoint", &thrower->transform());
        thrower->firePoint = scene.CreateGameObject("FirePoint", &thrower->transform());
        GameObject* held = scene.CreateGameObject("Thrown");
        // The order of creation matters: the saved kind is an index into these children, so the
        // stone is 0 and the gun 1.
        scene.CreateGameObject("Stone", &held->transform());
        GameObject* gun = scene.CreateGameObject("IceGun", &held->transform());
        gun->AddComponent<ThrowableHitInfo>()->currentType = static_cast<int>(ThrowAbleTypes::IceGun);
        // The pointer is captured by value, as held belongs to this pass only. The hook is
        // replaced in each row and cleared after the loop.
        MovementController::acquireThrowable = [held](MovementController&) { return held; };
        GameObject* pickup = scene.CreateGameObject("Pickup");

        LogCapture log;
        thrower->AcquireThrowable(pickup);
        EXPECT_FALSE(pickup->activeSelf());
        EXPECT_TRUE(thrower->canThrow);
        // A gun is attached to the fire point, anything else to the throwable point; the animator
        // flags below are split in the same way and are never both on.
        EXPECT_EQ(held->transform().parent(),
                  c.gun ? &thrower->firePoint->transform() : &thrower->throwablePoint->transform());
        auto* animator = thrower->ModelAnimator();
        EXPECT_EQ(animator->GetBool("Rifle"), c.gun);
        EXPECT_EQ(animator->GetBool("Acquire"), !c.gun);
        EXPECT_EQ(log.Contains("outside the 2 models"), c.logged);
        scene.Destroy(&thrower->gameObject());
        scene.Step(0.02f);
    }
    MovementController::acquireThrowable = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Avatars of the hiders

TEST_F(SizeTest, EachNewHiderFillsTheNextAvatarSlotAndExtraHidersAreIgnored) {
    // Two slots for three hiders, so the last one has nowhere to go and must not write past the
    // end.
    gm->cuurent_Avatars.assign(2, "");
    // The count works as the index of the latest hider, so it starts at -1 and the first hider
    // moves it to slot 0.
    GameManagerFixed::npcCount = -1;
    std::vector<Visitor*> hiders;
    for (int i = 0; i < 3; ++i) {
        auto* h = Character<Visitor>("Hider" + std::to_string(i), {0.0f, 0.0f, 0.0f}, role::npc, behavior::hider);
        h->RefreshCharacter(i);
        hiders.push_back(h);
    }
    auto* seeker = Character<Visitor>("Seeker", {0.0f, 0.0f, 0.0f}, role::npc, behavior::seeker);
    seeker->RefreshCharacter(1);  // seekers take no slot
    // Three hiders take it from -1 to 2. The third is counted though it has no slot, and the
    // seeker would have made it 3.
    EXPECT_EQ(GameManagerFixed::npcCount, 2);
    ASSERT_EQ(gm->cuurent_Avatars.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto* info = hiders[i]->playerModel->GetComponent<PlayerInfo>();
        EXPECT_EQ(gm->cuurent_Avatars[i], info->characterAvatar);
        // The test never sizes this list itself, so its length is asserted before it is indexed.
        ASSERT_GT(gm->avatars_Names.size(), i);
        EXPECT_EQ(gm->avatars_Names[i], info->character_Name);
    }
}

}  // namespace
}  // namespace characters_test
