// The autopilot against a player who never touches the stick, on the same seed and level: the
// seeker must catch more, the hider must keep farther from the seeker.
#include <gtest/gtest.h>

#include <cmath>

#include "characters/Joystick.h"
#include "match/MatchFixture.h"
#include "runner/Autopilot.h"

namespace match_test {

class AutopilotMatch : public MatchScene {
protected:
    struct Outcome {
        int caught = 0;
        double meanSeekerDistance = 0.0;
    };

    // Plays `seconds` of game time after the start, with or without the autopilot on the stick.
    Outcome Play(bool asSeeker, bool piloted, float seconds) {
        Outcome out;
        BuildAtLevel(1);
        if (asSeeker) StartAsSeeker(); else StartAsHider();
        hideseek::runner::Autopilot pilot;
        double distanceSum = 0.0;
        int samples = 0;
        for (float t = 0.0f; t < seconds && !gm->GameOverCheck; t += kFrame) {
            if (piloted) pilot.Drive(made, kFrame);
            scene->Step(kFrame);
            if (!asSeeker && gm->npcSeeker && gm->mainPlayer) {
                distanceSum += glm::distance(gm->npcSeeker->transform().position(), gm->mainPlayer->transform().position());
                ++samples;
            }
        }
        for (NpcController* hider : made.hiders) out.caught += hider && hider->isBusted ? 1 : 0;
        out.meanSeekerDistance = samples ? distanceSum / samples : 0.0;
        return out;
    }
};

TEST_F(AutopilotMatch, SeekerAutopilotCatchesMoreThanAnIdleStick) {
    const Outcome idle = Play(true, false, 12.0f);
    TearDown();
    SetUp();
    const Outcome piloted = Play(true, true, 12.0f);
    EXPECT_GT(piloted.caught, idle.caught);
}

TEST_F(AutopilotMatch, HiderAutopilotKeepsFartherFromTheSeekerThanAnIdleStick) {
    const Outcome idle = Play(false, false, 10.0f);
    TearDown();
    SetUp();
    const Outcome piloted = Play(false, true, 10.0f);
    EXPECT_GT(piloted.meanSeekerDistance, idle.meanSeekerDistance);
}

}  // namespace match_test
