// Where the computer seeker starts when the player hides: at the point of the level the extra
// computer character (grendla) stands on, never at the origin where that character was made (which
// on several arenas lies inside an obstacle, off the navmesh, for the whole match).
#include <gtest/gtest.h>

#include "MatchFixture.h"
#include "engine/navigation/NavMeshAgent.h"
#include "match/LevelDescription.h"

namespace {

using namespace match_test;

TEST_F(MatchScene, MatchTheComputerSeekerStartsOnTheMeshAtGrendlasPointOfEveryLevel) {
    for (int level = 0; level < static_cast<int>(Content().levels().size()); ++level) {
        SCOPED_TRACE(level);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        // Index 5 and 7 offer their boss and bonus first, index 4 and 9 a throwable; mark those as
        // taken so the normal arena loads under the main menu.
        keys::BossLevelCheck.Set(level);
        keys::BonusLevelCheck.Set(level);
        keys::ThrowablesNowCheck.Set(level);
        BuildAtLevel(level);
        // The seeker is looked at in the frame it comes out, before it has walked anywhere.
        ASSERT_TRUE(Press(made.ui->BtnHide));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch; }, 5.0f));
        made.hud->Touch();
        ASSERT_TRUE(RunUntil([&] { return made.seeker->gameObject().activeSelf(); }, 10.0f));
        const auto& point = Content().levels()[static_cast<size_t>(level)].grendlaPosition.position;
        const engine::Vector3 at = made.seeker->transform().position();
        EXPECT_NEAR(at.x, point.x, 0.3f);
        EXPECT_NEAR(at.z, point.z, 0.3f);
        ASSERT_NE(made.seeker->navMesh, nullptr);
        EXPECT_TRUE(made.seeker->navMesh->isOnNavMesh());
    }
}

}  // namespace
