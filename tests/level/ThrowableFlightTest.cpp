// Thrown objects on the real gameplay scene: who is a target, the aim cone and range, the flight to
// a hit, what only the player's hits earn, and the miss.
#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "characters/ai/NpcController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "level/Collectables.h"
#include "level/ItemsPooler.h"
#include "level/ThrowableObject.h"
#include "level/ThrownTrail.h"
#include "shared/PrefKeys.h"
#include "progression/DailyMission.h"

namespace {

using namespace match_test;
using engine::Vector3;

class ThrowableFlight : public MatchScene {
protected:
    // A hider match past the tutorial with every computer character but `keep` out of the way.
    void Start(mode role) {
        BuildAtLevel(2);
        if (role == mode::seeker) StartAsSeeker();
        else StartAsHider();
        Run(0.1f);
        origin = gm->LevelInfo[2].seekerPosition->transform().position();
    }

    // Stands `who` at `offset` from the origin facing +Z, its agent stopped.
    void Stand(MovementController& who, const Vector3& offset) {
        if (auto* npc = dynamic_cast<NpcController*>(&who); npc && npc->navMesh) npc->navMesh->isStopped = true;
        who.transform().SetPosition(origin + offset);
        who.transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    }

    void Arm(MovementController& who) {
        engine::GameObject* pickup = scene->CreateGameObject("Pickup");
        who.AcquireThrowable(pickup);
        ASSERT_TRUE(who.canThrow);
    }

    int FreeThrown() const {
        return static_cast<int>(ItemsPooler::Instance->poolerItems[ThrowableObject::kPoolSlot].itemPool.size());
    }

    Vector3 origin{0.0f};
};

TEST_F(ThrowableFlight, OnlyAnOpponentInFrontAndWithinRangeIsThrownAt) {
    Start(mode::hider);
    MovementController* player = gm->PlayerCharacter();
    NpcController* seeker = made.seeker;
    struct Case {
        Vector3 at;
        bool throws;
    };
    // cos 0.8 is about 36.9 degrees off the facing; sqrt(50) about 7.07 m.
    for (Case c : {Case{{0.0f, 0.0f, 5.0f}, true}, Case{{3.0f, 0.0f, 4.5f}, true}, Case{{3.2f, 0.0f, 4.0f}, false},
                   Case{{0.0f, 0.0f, -4.0f}, false}, Case{{0.0f, 0.0f, 7.3f}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z);
        Stand(*player, {0.0f, 0.0f, 0.0f});
        Stand(*seeker, c.at);
        Run(0.05f);
        Arm(*player);
        const int throws = gm->playerThrows;
        Run(0.1f);
        EXPECT_EQ(gm->playerThrows > throws, c.throws);
        if (player->canThrow) {
            player->throwableObject->SetActive(false);
            ItemsPooler::Instance->ReturnToPool(0, player->throwableObject.get());
            player->throwableObject = nullptr;
            player->canThrow = false;
        }
        Run(2.0f);
    }
}

TEST_F(ThrowableFlight, APlayersHitOnTheSeekerEarnsFiftyCoinsTheMissionStepAndComesBack) {
    Start(mode::hider);
    MovementController* player = gm->PlayerCharacter();
    Stand(*player, {0.0f, 0.0f, 0.0f});
    Stand(*made.seeker, {0.0f, 0.0f, 4.0f});
    Run(0.05f);
    const int free = FreeThrown();
    const int coins = gm->collectablesScore;
    const int steps = DailyMission::instance->taskProgress[ToIndex(MissionTypes::HitPlayers)];
    Arm(*player);
    EXPECT_EQ(FreeThrown(), free - 1);
    ASSERT_TRUE(RunUntil([&] { return gm->playerHits == 1; }, 1.5f));
    EXPECT_EQ(gm->playerThrows, 1);
    EXPECT_EQ(gm->collectablesScore, coins + 50);
    EXPECT_EQ(DailyMission::instance->taskProgress[ToIndex(MissionTypes::HitPlayers)], steps + 1);
    EXPECT_GE(made.seeker->hitSparkPlays, 1);
    EXPECT_EQ(FreeThrown(), free);
    EXPECT_FALSE(player->canThrow);
}

TEST_F(ThrowableFlight, AComputerHidersHitEarnsThePlayerNothing) {
    Start(mode::hider);
    NpcController* hider = made.hiders[0];
    Stand(*gm->PlayerCharacter(), {6.0f, 0.0f, -6.0f});
    Stand(*hider, {0.0f, 0.0f, 0.0f});
    Stand(*made.seeker, {0.0f, 0.0f, 4.0f});
    Run(0.05f);
    const int coins = gm->collectablesScore;
    Arm(*hider);
    ASSERT_TRUE(RunUntil([&] { return made.seeker->hitSparkPlays > 0; }, 2.0f));
    EXPECT_EQ(gm->collectablesScore, coins);
    EXPECT_EQ(gm->playerHits, 0);
}

TEST_F(ThrowableFlight, ACaughtHiderIsNeverATargetButACaughtSeekerIs) {
    Start(mode::seeker);
    MovementController* player = gm->PlayerCharacter();
    NpcController* hider = made.hiders[0];
    for (NpcController* other : made.hiders)
        if (other != hider) Stand(*other, {12.0f, 0.0f, 12.0f});
    Stand(*player, {0.0f, 0.0f, 0.0f});
    Stand(*hider, {0.0f, 0.0f, 4.0f});
    hider->isBusted = true;
    Run(0.05f);
    Arm(*player);
    Run(0.5f);
    EXPECT_EQ(gm->playerThrows, 0);
    EXPECT_TRUE(player->canThrow);

    // A computer hider armed against a caught computer seeker still throws.
    NpcController* thrower = made.hiders[1];
    gm->currentMode = mode::hider;
    made.seeker->gameObject().SetActive(true);
    made.seeker->isBusted = true;
    Stand(*thrower, {-6.0f, 0.0f, 0.0f});
    Stand(*made.seeker, {-6.0f, 0.0f, 4.0f});
    thrower->startedMoving = true;
    Run(0.05f);
    Arm(*thrower);
    Run(0.1f);
    EXPECT_FALSE(thrower->canThrow);
}

TEST_F(ThrowableFlight, AThrowThatTouchesNothingIsAMissAfterItsTime) {
    Start(mode::hider);
    MovementController* player = gm->PlayerCharacter();
    Stand(*player, {0.0f, 0.0f, 0.0f});
    Stand(*made.seeker, {0.0f, 0.0f, 4.0f});
    Run(0.05f);
    const int free = FreeThrown();
    Arm(*player);
    Run(0.1f);
    ASSERT_EQ(gm->playerThrows, 1);
    made.seeker->gameObject().SetActive(false);  // the target is gone before the throw lands
    Run(1.0f);
    EXPECT_EQ(FreeThrown(), free - 1);
    Run(0.4f);
    EXPECT_EQ(FreeThrown(), free);
    EXPECT_EQ(gm->playerHits, 0);
}

// What a hit shows, kind by kind: the puffs of the flight, the hit burst over the victim, the
// kind's own effect a metre above it (none for the plain ball), and the trap it is caught in.
TEST_F(ThrowableFlight, AHitShowsTheTrailTheBurstAndTheEffectOfItsKindOnTheVictim) {
    struct Case {
        ThrowAbleTypes kind;
        int effectSlot;  // -1: none
        bool mouseTrap, bearTrap;
    };
    const Case cases[] = {{ThrowAbleTypes::Simple, -1, false, false},   {ThrowAbleTypes::MouseTrap, 1, true, false},
                          {ThrowAbleTypes::Bomb, 5, false, false},      {ThrowAbleTypes::BearTrap, 7, false, true},
                          {ThrowAbleTypes::Bomb2, 11, false, false},    {ThrowAbleTypes::IceGun, 15, false, false}};
    // A copy of a slot out of the pool (shown) near a point.
    const auto shownAt = [](int slot, const Vector3& at) -> engine::GameObject* {
        ItemsPooler* pool = ItemsPooler::Instance;
        const std::string name = pool->poolerItems[static_cast<size_t>(slot)].itemPrefab->name + "(Clone)";
        for (engine::Transform* child : pool->transform().children())
            if (child->gameObject().name == name && child->gameObject().activeSelf() &&
                glm::length(child->position() - at) < 0.6f)
                return &child->gameObject();
        return nullptr;
    };
    // An impact flashes and runs a ring out over the floor under the victim; both are soon gone.
    const auto flashesAndRings = [](engine::GameObject* effect, const Vector3& victim) {
        engine::Transform* ring = effect->transform().Find("Ring");
        engine::Transform* flash = effect->transform().Find("Flash");
        ASSERT_TRUE(ring && flash);
        const auto* ringShape = ring->gameObject().GetComponent<engine::MeshRenderer>();
        EXPECT_TRUE(ringShape->isActiveAndEnabled());
        EXPECT_TRUE(flash->gameObject().GetComponent<engine::MeshRenderer>()->isActiveAndEnabled());
        EXPECT_NEAR(ring->position().y, victim.y, 0.1f) << "the ring is not on the floor";
        EXPECT_NEAR(ring->position().x, victim.x, 0.6f);
        EXPECT_NEAR(ring->position().z, victim.z, 0.6f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        keys::CurrentThrowable.Set(static_cast<int>(c.kind));
        scene.reset();  // a fresh match for each kind
        Start(mode::hider);
        MovementController* player = gm->PlayerCharacter();
        NpcController* seeker = made.seeker;
        ItemsPooler* pool = ItemsPooler::Instance;
        Stand(*player, {0.0f, 0.0f, 0.0f});
        Stand(*seeker, {0.0f, 0.0f, 4.5f});
        Run(0.05f);
        const size_t puffs = pool->poolerItems[ThrownTrail::kPuffPoolSlot].itemPool.size();
        const int hits = gm->playerHits;
        Arm(*player);
        const int throwsBefore = gm->playerThrows;
        const bool hit = RunUntil([&] { return gm->playerHits > hits; }, 1.5f);
        ASSERT_TRUE(hit) << "thrown " << gm->playerThrows - throwsBefore;
        EXPECT_LT(pool->poolerItems[ThrownTrail::kPuffPoolSlot].itemPool.size(), puffs) << "no trail behind it";
        const Vector3 victim = seeker->transform().position();
        engine::GameObject* burst = shownAt(12, victim + Vector3(0.0f, 2.0f, 0.0f));
        ASSERT_TRUE(burst) << "no hit burst";
        flashesAndRings(burst, victim);
        if (c.effectSlot >= 0) {
            engine::GameObject* effect = shownAt(c.effectSlot, victim + Vector3(0.0f, 1.0f, 0.0f));
            ASSERT_TRUE(effect) << "no effect";
            flashesAndRings(effect, victim);
            Run(0.8f);
            EXPECT_FALSE(effect->transform().Find("Ring")->gameObject().GetComponent<engine::MeshRenderer>()->enabled())
                << "the ring stays";
        }
        ASSERT_TRUE(seeker->mouseTrapHand && seeker->bearTrapHand);
        EXPECT_EQ(seeker->mouseTrapHand->activeSelf(), c.mouseTrap);
        EXPECT_EQ(seeker->bearTrapHand->activeSelf(), c.bearTrap);
        Run(3.0f);  // the effects and traps are put away, the seeker moves again
        EXPECT_FALSE(seeker->mouseTrapHand->activeSelf() || seeker->bearTrapHand->activeSelf());
    }
}

TEST_F(ThrowableFlight, HeldThrowablesGoBackToThePoolWhenTheLevelIsRebuilt) {
    Start(mode::hider);
    const int all = ItemsPooler::Instance->poolerItems[ThrowableObject::kPoolSlot].maxLimit;
    MovementController* player = gm->PlayerCharacter();
    Stand(*player, {0.0f, 0.0f, 0.0f});
    Stand(*made.hiders[0], {6.0f, 0.0f, 0.0f});
    Stand(*made.seeker, {-6.0f, 0.0f, -6.0f});
    Run(0.05f);
    Arm(*player);
    Arm(*made.hiders[0]);
    Arm(*made.hiders[0]);  // a second pickup while armed trades the held object in
    ASSERT_TRUE(player->canThrow && made.hiders[0]->canThrow);
    ASSERT_LE(FreeThrown(), all - 2);
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.5f);  // any throw still in the air has landed or missed
    EXPECT_EQ(FreeThrown(), all);
    EXPECT_FALSE(player->throwableObject);
    EXPECT_FALSE(made.hiders[0]->throwableObject);
}

}  // namespace
