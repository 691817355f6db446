// Level choice, role choice by the arrow, and saved indices outside their tables.
#include <algorithm>
#include <limits>

#include "characters/MovementController.h"
#include "characters/ai/Teleport.h"
#include "match/MatchFixture.h"

namespace match_test {

enum class LevelKind { normal, bonus, boss };

struct LevelChoiceCase {
    int level;
    int bonusCheck;
    int bossCheck;
    LevelKind expected;
    Panel menu;  // the panel the menu set-up ends on
};

class MatchLevelChoice : public MatchScene, public ::testing::WithParamInterface<LevelChoiceCase> {};

TEST_P(MatchLevelChoice, LoadsTheLevelKindTheIndexAndCheckKeysCallFor) {
    const LevelChoiceCase c = GetParam();
    keys::BonusLevelCheck.Set(c.bonusCheck);
    keys::BossLevelCheck.Set(c.bossCheck);
    BuildAtLevel(c.level);
    ASSERT_NE(gm->currentLevelObject.get(), nullptr);
    const std::string& arena = gm->currentLevelObject->name;
    const auto copyOf = [](const engine::Ref<engine::GameObject>& templ) { return templ->name + "(Clone)"; };
    EXPECT_EQ(made.ui->currentPanel, c.menu);
    switch (c.expected) {
    case LevelKind::bonus:
        EXPECT_EQ(gm->currentMode, mode::bonus);
        EXPECT_FALSE(gm->bossMode);
        EXPECT_EQ(arena, copyOf(gm->bonusLevel));
        break;
    case LevelKind::boss:
        EXPECT_TRUE(gm->bossMode);
        EXPECT_NE(gm->currentMode, mode::bonus);
        EXPECT_EQ(arena, copyOf(gm->bossLevel));
        break;
    case LevelKind::normal:
        EXPECT_FALSE(gm->bossMode);
        EXPECT_NE(gm->currentMode, mode::bonus);
        // Past the table (without every level completed) description 0 stands in.
        const size_t index = c.level < static_cast<int>(gm->LevelInfo.size()) ? static_cast<size_t>(c.level) : 0;
        EXPECT_EQ(arena, copyOf(gm->LevelInfo[index].level));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    IndexAndCheckKeys, MatchLevelChoice,
    ::testing::Values(LevelChoiceCase{0, 0, 0, LevelKind::normal, Panel::MainMenu},  // never bonus or boss first
                      LevelChoiceCase{5, 0, 0, LevelKind::boss, Panel::BossLevel},     // 6th level
                      LevelChoiceCase{5, 0, 5, LevelKind::normal, Panel::MainMenu},   // boss already offered here
                      LevelChoiceCase{7, 0, 0, LevelKind::bonus, Panel::BonusLevel},  // 8th level
                      LevelChoiceCase{7, 7, 0, LevelKind::normal, Panel::MainMenu},   // bonus already offered here
                      LevelChoiceCase{6, 0, 0, LevelKind::normal, Panel::MainMenu},
                      LevelChoiceCase{11, 0, 0, LevelKind::boss, Panel::BossLevel},
                      LevelChoiceCase{11, 0, 11, LevelKind::normal, Panel::MainMenu},
                      // A multiple of 6 and 8 is the bonus level's alone: once the bonus was
                      // offered the normal level follows, never an unoffered boss.
                      LevelChoiceCase{23, 0, 0, LevelKind::bonus, Panel::BonusLevel},
                      LevelChoiceCase{23, 23, 0, LevelKind::normal, Panel::MainMenu},
                      LevelChoiceCase{23, 23, 23, LevelKind::normal, Panel::MainMenu}));

TEST_F(MatchScene, MatchArrowLandsOnAHiderUntilTheFirstMatchHasStarted) {
    // Across seeds the arrow would pick the seeker one time in five; before the first match it never does.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Random::InitState(seed);
        BuildAtLevel(0);
        ASSERT_TRUE(Press(made.ui->BtnArrowPlay));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch || gm->isGameStarted; }, 30.0f));
        EXPECT_EQ(gm->currentMode, mode::hider);
        EXPECT_TRUE(made.hud->waitingForTouch);
        EXPECT_FALSE(gm->isAuto_Selection);
    }
}

TEST_F(MatchScene, MatchArrowChoosesTheSeekerSometimesOnceTheTutorialIsDone) {
    int seekers = 0;
    for (uint64_t seed = 1; seed <= 12 && seekers == 0; ++seed) {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::Tutorial.Set(1);
        engine::Random::InitState(seed);
        BuildAtLevel(1);
        ASSERT_TRUE(Press(made.ui->BtnArrowPlay));
        ASSERT_TRUE(RunUntil([&] { return made.hud->waitingForTouch || made.hud->countingDown || gm->isGameStarted; }, 30.0f));
        if (gm->currentMode == mode::seeker) ++seekers;
    }
    EXPECT_GT(seekers, 0);
}

struct BadSave {
    const char* what;
    int level, character, throwable, pet;
};
void PrintTo(const BadSave& c, std::ostream* os) { *os << c.what; }

class MatchBadSavedIndex : public MatchScene, public ::testing::WithParamInterface<BadSave> {};

TEST_P(MatchBadSavedIndex, LoadsDescriptionZeroAndPlaysAMatchToItsEnd) {
    const BadSave c = GetParam();
    keys::CurrentCharacter.Set(c.character);
    keys::CurrentThrowable.Set(c.throwable);
    keys::CurrentPet.Set(c.pet);
    // The largest int is a bonus index (2^31 is a multiple of 8); its bonus counts as offered.
    keys::BonusLevelCheck.Set(c.level);
    BuildAtLevel(c.level);
    ASSERT_NE(gm->currentLevelObject.get(), nullptr);
    EXPECT_EQ(gm->currentLevelObject->name, gm->LevelInfo[0].level->name + "(Clone)");
    StartAsSeeker();
    ASSERT_TRUE(RunUntil([&] { return gm->GameOverCheck; }, 60.0f));
    Run(3.5f);
    EXPECT_TRUE(made.ui->currentPanel == Panel::Complete || made.ui->currentPanel == Panel::ReviveScreen)
        << NameOf(made.ui->currentPanel);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, MatchBadSavedIndex,
                         ::testing::Values(BadSave{"negative level", -5, 0, 0, 0},
                                           BadSave{"huge level", 1000000000, 0, 0, 0},
                                           BadSave{"largest int level", std::numeric_limits<int>::max(), 0, 0, 0},
                                           BadSave{"smallest int level", std::numeric_limits<int>::min(), 0, 0, 0},
                                           BadSave{"character, throwable and pet", 0, 999, 42, -1}));

}  // namespace match_test

namespace match_test {

TEST_F(MatchScene, MatchComputerHiderSkinsSkipTheFreeCharacterAndHiderFourIsTheVillain) {
    for (int character : {0, 2, 7, 30}) {
        SCOPED_TRACE(character);
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        keys::CurrentCharacter.Set(character);
        BuildAtLevel(1);
        ASSERT_GE(gm->tempCharacterValue.size(), 5u);
        EXPECT_EQ(gm->tempCharacterValue[4], 1);
        for (size_t k = 0; k < 4; ++k) EXPECT_GE(gm->tempCharacterValue[k], 2);  // 0 free, 1 the villain
        // The list is drawn from what is left after taking the player's character out.
        EXPECT_EQ(std::count(gm->charactersIndex.begin(), gm->charactersIndex.end(), character), 0);
    }
}

TEST_F(MatchScene, MatchAnArrowListWithoutHidersGivesUpInsteadOfDrawingForever) {
    BuildAtLevel(0);
    gm->auto_Players = {made.grendla};
    gm->_totalPlayers = 1;
    EXPECT_EQ(gm->DecideWinner(0), -1);
}

}  // namespace match_test

namespace match_test {

// Level 4 has a portal pair. The level is a copy of an arena template, so its portals must lead
// to each other and not into the inactive template.
TEST_F(MatchScene, MatchPortalsOfTheLevelCopyLeadToEachOther) {
    BuildAtLevel(3);
    ASSERT_TRUE(gm->currentLevelObject);
    auto portals = gm->currentLevelObject->GetComponentsInChildren<Teleport>();
    ASSERT_EQ(portals.size(), 2u);
    for (Teleport* p : portals) {
        ASSERT_TRUE(p->teleportPosition);
        EXPECT_TRUE(p->teleportPosition->transform().IsChildOf(gm->currentLevelObject->transform()));
        EXPECT_NE(p->teleportPosition.get(), &p->gameObject());
    }
    EXPECT_EQ(portals[0]->teleportPosition.get(), &portals[1]->gameObject());

    // A hider stepping into one end during the match comes out at the other.
    StartAsSeeker();
    MovementController* traveller = gm->NpcPlayers.at(0);
    ASSERT_NE(traveller, nullptr);
    traveller->transform().SetPosition(portals[0]->transform().position());
    Run(0.2f);
    EXPECT_LT(engine::Vec3::Distance(traveller->transform().position(), portals[1]->transform().position()), 1.0f);
}

// What a player sees of a trip: the exit flashes, both gates grey while they cool down, and come
// back with the flash put away, ready to flash again on the next trip.
TEST_F(MatchScene, MatchPortalsFlashAtTheExitAndGreyWhileTheyCoolDown) {
    BuildAtLevel(3);
    auto portals = gm->currentLevelObject->GetComponentsInChildren<Teleport>();
    ASSERT_EQ(portals.size(), 2u);
    for (Teleport* p : portals) {
        ASSERT_TRUE(p->portalParticle && p->portalAnimation && !p->portalMeshs.empty());
        EXPECT_TRUE(p->portalParticle->transform().IsChildOf(p->transform())) << "the flash of the level's own copy";
    }
    StartAsSeeker();
    MovementController* traveller = gm->NpcPlayers.at(0);
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        Teleport* from = portals[static_cast<size_t>(trip)];
        Teleport* to = portals[static_cast<size_t>(1 - trip)];
        traveller->transform().SetPosition(from->transform().position());
        Run(0.1f);
        EXPECT_TRUE(to->portalParticle->activeSelf()) << "no flash at the exit";
        for (Teleport* p : portals) EXPECT_EQ(p->portalMeshs[0]->color, p->portalChangeMaterials[0]);
        traveller->transform().SetPosition(from->transform().position() + engine::Vector3(6.0f, 0.0f, 0.0f));
        Run(0.25f + from->portalCoolDownTimer + 0.2f);
        EXPECT_FALSE(to->portalParticle->activeSelf());
        for (Teleport* p : portals) EXPECT_EQ(p->portalMeshs[0]->color, p->portalOriginalMaterials[0]);
    }
}

}  // namespace match_test
