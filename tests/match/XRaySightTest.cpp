// The x-ray sight's sweep and the power-up slots on the real gameplay scene.
#include <gtest/gtest.h>

#include "characters/RadarHandler.h"
#include "characters/SeekerController.h"
#include "characters/ai/SeekerFOV.h"
#include "characters/ai/NpcController.h"
#include "engine/navigation/NavMeshAgent.h"
#include "level/Collectables.h"
#include "level/ItemsPooler.h"
#include "match/LoadPowerups.h"
#include "match/MatchFixture.h"
#include "match/VisualEffects.h"

namespace match_test {

class XRaySight : public MatchScene {
protected:
    // Freezing comes after the match has started and run for 0.1 s, because it acts on the
    // characters as they are in play. The agent is switched off along with the controller, so that
    // neither moves a hider away from the spot a test gives it.
    void Start() {
        BuildAtLevel(2);
        StartAsSeeker();
        Run(0.1f);
        // The hiders stand where the test puts them.
        for (NpcController* npc : made.hiders) {
            npc->SetEnabled(false);
            if (npc->navMesh) npc->navMesh->SetEnabled(false);
        }
        // The player's seeker catches nobody here: its cone and radar are off.
        if (auto* cone = gm->mainPlayer->GetComponent<SeekerFOV>()) cone->SetEnabled(false);
        if (RadarHandler* radar = gm->PlayerCharacter()->Radar()) radar->isStop = true;
    }
};

// The radius changes by 2 per second both ways. The checks fall at 2.5 s (5), 5.05 s (just past
// the peak of 10), 7.55 s (10 - 2 * 2.55 = 4.9) and 10.15 s.
TEST_F(XRaySight, TheSweepGrowsToTenInFiveSecondsAndIsBackToZeroAtTen) {
    Start();
    VisualEffects* sight = gm->vsf.get();
    ASSERT_NE(sight, nullptr);
    gm->TriggerPowerUp(PowerUps::xray);
    EXPECT_TRUE(gm->xRayDRM_Object->activeSelf());
    ASSERT_TRUE(gm->xRayParticle);
    EXPECT_EQ(gm->xRayParticle->transform().parent(), &gm->mainPlayer->transform());
    Run(2.5f);
    EXPECT_NEAR(sight->tempVisual, 5.0f, 0.1f);
    Run(2.55f);
    EXPECT_NEAR(sight->tempVisual, 10.0f, 0.1f);
    Run(2.5f);
    EXPECT_NEAR(sight->tempVisual, 5.0f, 0.15f);
    Run(2.6f);
    // An unclamped radius would stand at 10 - 2 * 5.15 = -0.3 by now, so the end has to settle on
    // zero itself.
    EXPECT_FLOAT_EQ(sight->tempVisual, 0.0f);
    EXPECT_FALSE(sight->isXRayStarts);
    EXPECT_FALSE(gm->xRayDRM_Object->activeSelf());
    // The power-up itself runs its 15 s and puts the aura back.
    Run(5.2f);
    EXPECT_FALSE(gm->isXray);
    EXPECT_FALSE(gm->xRayParticle);
}

TEST_F(XRaySight, AHiderTouchedWearsTheXRayLookAndLosesItTheMomentItLeaves) {
    Start();
    NpcController* hider = made.hiders[0];
    const engine::Vector3 me = gm->mainPlayer->transform().position();
    hider->transform().SetPosition(me + engine::Vector3(4.0f, 0.0f, 0.0f));
    Run(0.05f);
    gm->TriggerPowerUp(PowerUps::xray);
    // After 2.6 s the radius is about 5.2, past the hider at 4.
    Run(2.6f);
    EXPECT_EQ(hider->currentMatIndex, 3);
    Run(3.4f);  // shrinking now, radius about 8
    ASSERT_TRUE(gm->vsf->shaderRevive);
    EXPECT_EQ(hider->currentMatIndex, 3);
    // At 9.5 the hider is outside the radius of about 8, while some 4 s of the sweep remain. The
    // look must therefore go because of the distance and not because the sweep ended.
    hider->transform().SetPosition(me + engine::Vector3(9.5f, 0.0f, 0.0f));
    Run(0.05f);
    EXPECT_EQ(hider->currentMatIndex, 4);  // back to the look a seeker player sees
}

TEST_F(XRaySight, TheResetStopsARunningSweep) {
    Start();
    gm->TriggerPowerUp(PowerUps::xray);
    Run(1.0f);
    ASSERT_TRUE(gm->vsf->isXRayStarts);
    // No frame runs between these two calls and the checks, so the calls themselves must clear the
    // state; it cannot be left to a later update.
    gm->NpcBossReset();
    gm->ManagerUIReset();
    EXPECT_FALSE(gm->vsf->isXRayStarts);
    EXPECT_FLOAT_EQ(gm->vsf->tempVisual, 0.0f);
    EXPECT_FALSE(gm->isXray);
    EXPECT_FALSE(gm->xRayParticle);
    EXPECT_FALSE(gm->xRayDRM_Object->activeSelf());
}

TEST_F(XRaySight, APickupMovesToTheNextFreeSlotAndStaysWhenNoneIsLeft) {
    Start();
    LoadPowerups* slots = LoadPowerups::instance;
    ASSERT_NE(slots, nullptr);
    ASSERT_GE(slots->allPowerupsPosition.size(), 6u);
    ASSERT_FALSE(gm->activePowerUps.empty());
    Collectables* pickup = gm->activePowerUps[0].get();
    const int from = pickup->currentAllocatedPoint;
    // The search starts from slot 0 and has to pass the taken ones, yet the counter ends at 1: it
    // goes up once per placement, not once per slot passed.
    slots->currentPosition = 0;
    slots->PoweupsAllocation(&pickup->gameObject());
    const int to = pickup->currentAllocatedPoint;
    EXPECT_GE(to, 3);  // slots 0-2 hold the starting pickups
    EXPECT_TRUE(slots->allPowerupsPosition[static_cast<size_t>(to)].allocated);
    EXPECT_FALSE(slots->allPowerupsPosition[static_cast<size_t>(from)].allocated);
    EXPECT_EQ(slots->currentPosition, 1);

    // With each slot taken, the pickup's own included, the call must still return and leave point,
    // position and counter as they were.
    for (auto& slot : slots->allPowerupsPosition) slot.allocated = true;
    const engine::Vector3 at = pickup->transform().localPosition();
    slots->PoweupsAllocation(&pickup->gameObject());
    EXPECT_EQ(pickup->currentAllocatedPoint, to);
    EXPECT_EQ(pickup->transform().localPosition(), at);
    EXPECT_EQ(slots->currentPosition, 1);
}

}  // namespace match_test
