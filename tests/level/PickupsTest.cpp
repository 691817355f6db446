// Pickups on the real gameplay scene: the power-up hold and its advert, what leaving or a running
// power-up does, computer characters and power-ups, throwable pickups and their respawn group, keys
// and loot tickets.
#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "characters/BasicMovementController.h"
#include "characters/Joystick.h"
#include "characters/ai/NpcController.h"
#include "characters/ai/NpcPowerups.h"
#include "characters/ThrowableHitInfo.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "level/Collectables.h"
#include "level/ItemsPooler.h"
#include "level/KeyRewardHandler.h"
#include "level/LootManager.h"
#include "level/ThrowablesRepeat.h"
#include "match/LoadPowerups.h"
#include "progression/DailyMission.h"

namespace {

using namespace match_test;

// Puts characters onto the pickups of a built level and checks what they gain, lose or leave
// behind, mostly through the shared match state in gm. The usual path is Start, a lookup for the
// pickup, then Put, which moves a character there and runs a few frames so that the contact takes
// effect. Those frames count towards timed holds, so the durations in the tests have to be added
// up with them. Tests that depend on saved values such as keys, tickets or the selected throwable
// store them before the level is built.
class Pickups : public MatchScene {
protected:
    // The level built and the role chosen; the computer seeker taken off the arena when asked, so
    // nobody catches anybody.
    void Start(int level, mode role, bool withoutSeeker = true) {
        BuildAtLevel(level);
        // Three keys held open the chest panel at the set-up; closing it keeps them.
        if (made.ui->currentPanel == Panel::KeyRewardPanel) {
            ASSERT_TRUE(Press(made.ui->closeKeyRewardPanel));
        }
        if (role == mode::seeker) StartAsSeeker();
        else StartAsHider();
        // The flag counts only when the player hides; with the player as seeker it is ignored.
        // Either of the two characters may be absent, hence the null check.
        if (withoutSeeker && role == mode::hider)
            for (NpcController* npc : {made.seeker, made.boss})
                if (npc) npc->gameObject().SetActive(false);
        Run(0.1f);
    }

    // Finds only a pickup that is active in the scene, so null means either no such kind or one
    // that is hidden at the moment. The x-ray test relies on the second meaning.
    Collectables* PowerUp(PowerUps kind) const {
        for (const auto& c : gm->activePowerUps)
            if (c && c->currentPowerUp == kind && c->gameObject().activeInHierarchy()) return c.get();
        return nullptr;
    }

    // Keeps the order in which the level's components are found. One test needs the first two to
    // belong to the same group and asserts that before going on.
    std::vector<Collectables*> Throwables() const {
        std::vector<Collectables*> out;
        for (Collectables* c : gm->currentLevelObject->GetComponentsInChildren<Collectables>(true))
            if (c->collectablesType == MyCollectables::throwables) out.push_back(c);
        return out;
    }

    // A jump, not a walk: nothing between the old and the new place is touched. The 0.05 s run
    // here is part of any hold that starts on arrival, so Put followed by Run(0.35f) makes 0.4 s.
    void Put(engine::GameObject& who, const engine::Vector3& at) {
        who.transform().SetPosition(at);
        Run(0.05f);
    }

    // The level's last coin.
    Collectables* Coin() const {
        Collectables* coin = nullptr;
        for (Collectables* c : gm->currentLevelObject->GetComponentsInChildren<Collectables>())
            if (c->collectablesType == MyCollectables::coins) coin = c;
        return coin;
    }

    // Somewhere on open floor away from every pickup of the first arena.
    engine::Vector3 Away() const { return gm->LevelInfo[0].seekerPosition->transform().position(); }

    // Gives -1 when there is no DailyMission, so an expected extra step cannot be met by accident:
    // -1 is compared with 0.
    int MissionSteps(MissionTypes kind) const {
        return DailyMission::instance ? DailyMission::instance->taskProgress[ToIndex(kind)] : -1;
    }
};

TEST_F(Pickups, OnLevelZeroTheHoldGrantsAtOnceAndLeavingEarlyGrantsNothing) {
    Start(0, mode::hider);
    Collectables* speed = PowerUp(PowerUps::speedbooster);
    ASSERT_NE(speed, nullptr);
    const int steps = MissionSteps(MissionTypes::Speed);

    // Stepping off after 0.4 s: no power-up, the bar hidden and the label back at "3".
    Put(*gm->mainPlayer, speed->transform().position());
    ASSERT_TRUE(speed->loadingObject->activeSelf());
    Run(0.35f);
    // Shows that the countdown had really begun; without this the "3" checked after leaving could
    // be a label that never changed.
    EXPECT_NE(speed->TimerTxt->text, "3");
    Put(*gm->mainPlayer, Away());
    // Long enough for a hold that kept counting to finish: 0.4 s on the pickup and 0.65 s after
    // leaving it make 1.05 s, past the 0.7 s needed.
    Run(0.6f);
    EXPECT_TRUE(gm->playerPowerUps.empty());
    EXPECT_FALSE(speed->loadingObject->activeSelf());
    EXPECT_EQ(speed->TimerTxt->text, "3");
    EXPECT_EQ(MissionSteps(MissionTypes::Speed), steps);

    // Staying for the whole 0.7 s starts it with no advert.
    Put(*gm->mainPlayer, speed->transform().position());
    // With the 0.05 s in Put this makes 0.85 s, so the hold completes with some room.
    Run(0.8f);
    ASSERT_EQ(gm->playerPowerUps, std::vector<PowerUps>{PowerUps::speedbooster});
    EXPECT_EQ(made.ads->rewardedShown, 0);
    EXPECT_TRUE(Sent("Gameplay:Level0:speedbooster:StartedNoAd"));
    EXPECT_EQ(MissionSteps(MissionTypes::Speed), steps + 1);
    EXPECT_FALSE(speed->gameObject().activeSelf());  // its kind is hidden while it runs
}

TEST_F(Pickups, LosingControlOnThePickupEndsTheHold) {
    Start(0, mode::hider);
    Collectables* speed = PowerUp(PowerUps::speedbooster);
    ASSERT_NE(speed, nullptr);
    Put(*gm->mainPlayer, speed->transform().position());
    Run(0.2f);
    // Control goes after about 0.25 s and the player stays where it is. The next second would
    // complete the hold easily, so only the lost control can explain an empty list.
    gm->mainPlayer->GetComponent<BasicMovementController>()->CanControl = false;
    Run(1.0f);
    EXPECT_TRUE(gm->playerPowerUps.empty());
    EXPECT_FALSE(speed->loadingObject->activeSelf());
}

TEST_F(Pickups, AfterLevelZeroThePowerUpWaitsForTheAdvertsReward) {
    Start(1, mode::hider);
    Collectables* wall = PowerUp(PowerUps::PassingWall);
    ASSERT_NE(wall, nullptr);
    Put(*gm->mainPlayer, wall->transform().position());
    Run(0.8f);
    // The hold is complete after 0.85 s, yet the power-up is only noted in gamePowerUp; it joins
    // the player's list once the advert has paid out.
    EXPECT_TRUE(gm->playerPowerUps.empty());
    EXPECT_EQ(gm->gamePowerUp, PowerUps::PassingWall);
    ASSERT_TRUE(RunUntil([&] { return !gm->playerPowerUps.empty(); }, 40.0f));
    EXPECT_EQ(gm->playerPowerUps.front(), PowerUps::PassingWall);
    EXPECT_TRUE(gm->isPassThroguh);
}

TEST_F(Pickups, ASecondXRayCannotStartWhileOneRunsAndItsPickupsMoveToAFreeSlot) {
    Start(0, mode::seeker);
    Collectables* xray = PowerUp(PowerUps::xray);
    ASSERT_NE(xray, nullptr);
    // Kept now because the pickup changes its place while it is hidden, and the old position is
    // needed to show that.
    const engine::Vector3 before = xray->transform().position();
    Put(*gm->mainPlayer, before);
    Run(0.8f);
    ASSERT_EQ(gm->playerPowerUps, std::vector<PowerUps>{PowerUps::xray});
    EXPECT_TRUE(gm->isXray);
    EXPECT_FALSE(xray->gameObject().activeSelf());
    EXPECT_GT(glm::distance(xray->transform().position(), before), 0.5f);
    EXPECT_EQ(PowerUp(PowerUps::xray), nullptr);
    // About 10.15 s after the grant the x-ray is still the one entry in the list. The 5 s that
    // follow take it to about 15.15 s, by which time it has run out and the pickup is shown again.
    Run(10.0f);
    EXPECT_EQ(gm->playerPowerUps.size(), 1u);
    Run(5.0f);
    EXPECT_FALSE(gm->isXray);
    EXPECT_TRUE(xray->gameObject().activeSelf());  // back in its new slot
}

TEST_F(Pickups, InSeekerModeComputerCharactersNeverGainPowerUps) {
    Start(1, mode::seeker);
    NpcController* hider = made.hiders[0];
    for (PowerUps p : {PowerUps::speedbooster, PowerUps::PassingWall}) {
        Collectables* pickup = PowerUp(p);
        ASSERT_NE(pickup, nullptr);
        // Stepping on and then 3 units off makes every round a new touch. If a touch granted at
        // even odds, twelve misses in a row would happen once in 4096 runs, so an unchanged hider
        // points to the mode and not to luck.
        for (int i = 0; i < 12; ++i) {  // a dozen coin flips
            Put(hider->gameObject(), pickup->transform().position());
            Put(hider->gameObject(), pickup->transform().position() + engine::Vector3(3.0f, 0.0f, 0.0f));
        }
    }
    EXPECT_FALSE(gm->passingWall);
    // A speed boost would show as an agent speed different from the hider's own movingSpeed.
    EXPECT_EQ(hider->navMesh->speed, hider->movingSpeed);
}

TEST_F(Pickups, InHiderModeAComputerHiderGainsAPowerUpOnSomeTouches) {
    Start(1, mode::hider);
    NpcController* hider = made.hiders[0];
    Collectables* wall = PowerUp(PowerUps::PassingWall);
    ASSERT_NE(wall, nullptr);
    // Stops at the first gain, since one is enough to show that touches can grant in this mode.
    for (int i = 0; i < 12 && !gm->passingWall; ++i) {
        Put(hider->gameObject(), wall->transform().position());
        Put(hider->gameObject(), wall->transform().position() + engine::Vector3(3.0f, 0.0f, 0.0f));
    }
    EXPECT_TRUE(gm->passingWall);
    EXPECT_TRUE(wall->gameObject().activeSelf());  // the pickup stays for the next one
    // The gain belongs to the computer side: gm->passingWall is set while the player's own list
    // stays empty.
    EXPECT_TRUE(gm->playerPowerUps.empty());
}

TEST_F(Pickups, ACaughtOrArmedCharacterTakesNoThrowableButTheTouchRespawnsTheGroup) {
    Start(1, mode::hider);
    std::vector<Collectables*> pickups = Throwables();
    ASSERT_GE(pickups.size(), 2u);
    // The respawn below works through the shared group, so two pickups from different groups would
    // make the test meaningless.
    ASSERT_EQ(pickups[0]->throwableRepeat.get(), pickups[1]->throwableRepeat.get()) << "first two share a group";
    NpcController* taker = made.hiders[0];
    NpcController* caught = made.hiders[1];

    Put(taker->gameObject(), pickups[0]->transform().position());
    EXPECT_TRUE(taker->canThrow);
    EXPECT_FALSE(pickups[0]->gameObject().activeSelf());

    // Armed, it takes nothing more, but its touch brings the first pickup back.
    Put(taker->gameObject(), pickups[1]->transform().position());
    EXPECT_TRUE(pickups[1]->gameObject().activeSelf());
    EXPECT_TRUE(pickups[0]->gameObject().activeSelf());

    // Only the flag is set, with no cage and no stopping, so the refusal can be pinned on isBusted
    // itself. The second pickup is still there to be refused because the armed taker left it.
    caught->isBusted = true;
    Put(caught->gameObject(), pickups[1]->transform().position());
    EXPECT_FALSE(caught->canThrow);
    EXPECT_TRUE(pickups[1]->gameObject().activeSelf());
}

TEST_F(Pickups, ThrowablePickupsShowAndArmTheSelectedThrowable) {
    // Stored before Start so that the level's pickups are built with this selection already in
    // place.
    keys::CurrentThrowable.Set(2);
    Start(1, mode::hider);
    Collectables* pickup = Throwables().front();
    ASSERT_EQ(pickup->throwables.size(), Content().throwables().throwables.size());
    // One child object per throwable in the content list, in the same order: index 2 is shown and
    // the others are hidden.
    for (size_t i = 0; i < pickup->throwables.size(); ++i) EXPECT_EQ(pickup->throwables[i]->activeSelf(), i == 2);
    Put(*gm->mainPlayer, pickup->transform().position());
    MovementController* player = gm->PlayerCharacter();
    ASSERT_TRUE(player->canThrow);
    ASSERT_TRUE(player->throwableObject);
    auto* thrown = player->throwableObject->GetComponent<ThrowableHitInfo>();
    ASSERT_NE(thrown, nullptr);
    // Compares the type stored in the content entry and not the index 2, as a throwable's type
    // number need not equal its place in the list.
    EXPECT_EQ(thrown->currentType, static_cast<int>(Content().throwables().throwables[2].type));
}

TEST_F(Pickups, OneKeyCountsPerLevelAndAFourthIsNotCounted) {
    struct Case {
        int held;
        bool takenBefore;
        int after;
    };
    // With no key held the touch gives 1. With 3 held the count stays at 3, the limit. With 1 held
    // and one already taken in this level it stays at 1.
    for (Case c : {Case{0, false, 1}, Case{3, false, 3}, Case{1, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.held << " held" << (c.takenBefore ? ", one taken" : ""));
        // Each case starts on an empty store, so no key or other progress carries over from the
        // case before. It has to come before Keys.Set, which would otherwise write to the old
        // store.
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::Keys.Set(c.held);
        // Three keys open the chests on the menu; closed unopened, the keys are still held.
        BuildAtLevel(1);
        if (made.ui->currentPanel == Panel::KeyRewardPanel) {
            ASSERT_TRUE(Press(made.ui->closeKeyRewardPanel));
        }
        // Sets the match's own count to the case's value, so the result depends on the touch and
        // not on what the menu did with the stored keys.
        gm->keyCount = c.held;
        StartAsHider();
        for (NpcController* npc : {made.seeker, made.boss})
            if (npc) npc->gameObject().SetActive(false);
        Run(0.1f);
        gm->keyTaken = c.takenBefore;
        auto keysFound = gm->currentLevelObject->GetComponentsInChildren<KeyRewardHandler>(true);
        ASSERT_EQ(keysFound.size(), 1u);
        Put(*gm->mainPlayer, keysFound[0]->transform().position());
        EXPECT_EQ(gm->keyCount, c.after);
        // The key disappears in all three cases, including the two in which it is not counted.
        EXPECT_FALSE(keysFound[0]->gameObject().activeSelf());
        // One more frame lets the display take up the new count before its icons are read.
        Run(kFrame);
        EXPECT_EQ(made.hud->KeysShown(), c.after) << "key icons lit in the match";
    }
}

TEST_F(Pickups, ALootTicketPaysOneTicketAndGoesBackToItsSlot) {
    Start(1, mode::hider);
    engine::GameObject* loot = nullptr;
    // With several active spots the last one found is used; any of them would do.
    for (LootManager* l : scene->FindObjectsOfType<LootManager>())
        if (l->gameObject().activeInHierarchy()) loot = &l->gameObject();
    ASSERT_NE(loot, nullptr) << "the arena has a loot-ticket spot";
    const int tickets = gm->totalTickets;
    const engine::Vector3 at = loot->transform().position();
    // Walk into it, as a solid box stops the body.
    Put(*gm->mainPlayer, at + engine::Vector3(1.2f, 0.0f, 0.0f));
    // The player stands 1.2 units to the positive x side, so pushing the stick to -1 on that axis
    // walks it into the box.
    made.joystick->SetAxes(-1.0f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !loot->activeSelf(); }, 3.0f));
    made.joystick->Release();
    // Checks the match's total and the saved value separately, since a ticket counted only in gm
    // would be missing from the store.
    EXPECT_EQ(gm->totalTickets, tickets + 1);
    EXPECT_EQ(keys::Tickets.Get(), tickets + 1);
    EXPECT_EQ(gm->ticketsTaken, 1);
    EXPECT_TRUE(gm->lootSprite->activeSelf());
    // The ticket's object is kept for reuse: it ends up under the pooler, no longer in its place
    // in the arena.
    EXPECT_EQ(loot->transform().parent(), &ItemsPooler::Instance->transform());
}

TEST_F(Pickups, AComputerHiderTakesACoinForNobody) {
    Start(1, mode::hider);
    Collectables* coin = Coin();
    ASSERT_NE(coin, nullptr);
    // The score is taken before the touch; the coin must vanish without the player being paid for
    // it.
    const int score = gm->collectablesScore;
    Put(made.hiders[0]->gameObject(), coin->transform().position());
    Run(1.5f);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(gm->collectablesScore, score);
}

// A coin's spin shows in drawn frames only: frames nobody draws leave its mesh as it was, the next
// drawing turns it, and a frame drawn after each step turns it exactly as the step's own turn.
TEST_F(Pickups, ACoinSpinsWhereItIsDrawnAndCatchesUpAfterUndrawnFrames) {
    Start(1, mode::seeker);
    Collectables* coin = Coin();
    ASSERT_NE(coin, nullptr);
    ASSERT_TRUE(coin->animatableMesh);
    engine::Transform& mesh = coin->animatableMesh->transform();
    // Draws once first, so that the rotation saved next is one the mesh has after a drawing, with
    // no earlier turn still owed.
    scene->RunWillRender();
    const engine::Quaternion before = mesh.localRotation();
    Run(0.2f);
    EXPECT_EQ(mesh.localRotation(), before) << "an undrawn frame turned the coin";
    scene->RunWillRender();
    // Opposite quaternions describe the same rotation, hence the absolute value, where 1 means no
    // turn. Below 0.999 means a turn of more than about 5 degrees.
    EXPECT_LT(std::abs(glm::dot(mesh.localRotation(), before)), 0.999f) << "the drawing did not turn the coin";

    // A reference object that starts from the coin's drawn rotation and makes the turn of one 0.02
    // s step by hand. The comparison is exact, so it has to apply the same rotation in the same
    // way as the coin does.
    engine::Transform& turned = scene->CreateGameObject("Turned")->transform();
    turned.SetLocalRotation(mesh.localRotation());
    turned.Rotate(engine::Vector3(coin->animationSpeed * 0.02f));
    scene->Step(0.02f);
    scene->RunWillRender();
    EXPECT_EQ(mesh.localRotation(), turned.localRotation());
}

TEST_F(Pickups, TheNextLevelPlacesItsOwnPickupsAndForgetsTheLastOnes) {
    Start(0, mode::hider);
    Collectables* speed = PowerUp(PowerUps::speedbooster);
    ASSERT_NE(speed, nullptr);
    Put(*gm->mainPlayer, speed->transform().position());
    Run(0.8f);
    ASSERT_FALSE(gm->playerPowerUps.empty());
    // Kept only to be compared with the next level's object; it must not be dereferenced once the
    // level has changed.
    engine::GameObject* firstLevel = gm->currentLevelObject.get();
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    ASSERT_TRUE(Press(made.ui->nextLevelBtn));
    Run(1.0f);
    ASSERT_NE(gm->currentLevelObject.get(), firstLevel);
    // The list stays empty after the level change until a role is chosen and the match starts,
    // when the new level's three pickups fill it.
    EXPECT_TRUE(gm->activePowerUps.empty());
    ASSERT_TRUE(Press(made.ui->BtnSeek));
    ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
    ASSERT_EQ(gm->activePowerUps.size(), 3u);
    for (const auto& c : gm->activePowerUps) {
        ASSERT_TRUE(c);
        // A pickup left over from the first level would hang under another parent and fail here.
        EXPECT_TRUE(c->transform().IsChildOf(gm->currentLevelObject->transform()));
        EXPECT_TRUE(c->gameObject().activeInHierarchy());
    }
    ASSERT_NE(LoadPowerups::instance, nullptr);
    EXPECT_TRUE(LoadPowerups::instance->transform().IsChildOf(gm->currentLevelObject->transform()));
    EXPECT_FALSE(gm->isXray || gm->isInvisible || gm->isPassThroguh);
}

TEST_F(Pickups, TheStartPowerUpOfferPaidByATicketBoostsTheNextMatchFromItsStart) {
    // One ticket is exactly the price, so the balance of 0 below shows that the offer took it.
    keys::Tickets.Set(1);
    BuildAtLevel(1);
    ASSERT_TRUE(gm->startPowerUpButton);
    auto* offer = gm->startPowerUpButton->GetComponent<engine::Button>();
    ASSERT_TRUE(Press(offer));
    Run(0.1f);
    // The paid power-up waits in startingPowerUp until the match begins; it then moves to the
    // player's list and the field returns to none, so it is not granted again.
    EXPECT_EQ(gm->startingPowerUp, PowerUps::speedbooster);
    EXPECT_FALSE(gm->startPowerUpButton->activeSelf());
    EXPECT_EQ(keys::Tickets.Get(), 0);
    StartAsHider();
    EXPECT_EQ(gm->playerPowerUps, std::vector<PowerUps>{PowerUps::speedbooster});
    EXPECT_EQ(gm->startingPowerUp, PowerUps::none);
}

}  // namespace
