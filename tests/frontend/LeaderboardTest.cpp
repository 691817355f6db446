// The leaderboard a player opens from the main menu: the player's own row among the generated
// names, kept in the saved rows, climbing from the rank of the last showing, and damaged counts.
#include <algorithm>
#include <limits>

#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/ui/Text.h"
#include "frontend/FakeScoreManager.h"
#include "match/MatchFixture.h"

namespace match_test {

class Leaderboard : public MatchScene {
protected:
    void SetUp() override {
        MatchScene::SetUp();
        sound = &static_cast<engine::RecordingSoundPlayer&>(
            engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
    }
    void TearDown() override {
        MatchScene::TearDown();
        engine::SoundPlayer::Install(nullptr);
    }
    FakeScoreManager& Board() { return *FakeScoreManager::instance; }
    // Opens the board from the menu's button and waits for the climb to end.
    void Open() {
        ASSERT_TRUE(Press(made.ui->leaderBoardOpen));
        ASSERT_EQ(made.ui->currentPanel, Panel::LeaderBoard);
        ASSERT_TRUE(RunUntil([&] { return !Board().Climbing(); }, 30.0f));
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const auto& t : Board().rowTexts)
            if (t && !t->text.empty()) out.push_back(t->text);
        return out;
    }
    bool ShowsLine(const std::string& line) {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    engine::RecordingSoundPlayer* sound = nullptr;
};

TEST_F(Leaderboard, ThePlayersSavedRowStandsAmongGeneratedNamesAndClimbsWithTheLevels) {
    keys::Username.Set("Zed");
    BuildAtLevel(0);
    Open();
    // A new player: last, with nothing scored yet, and every row saved.
    EXPECT_EQ(keys::HighScoreCount.Get(), FakeScoreManager::kRows);
    EXPECT_EQ(keys::PlayerName.At(0).Get(), "Zed");
    EXPECT_EQ(keys::PlayerScore.At(0).Get(), 0);
    EXPECT_EQ(Board().shownRank, FakeScoreManager::kRows);
    EXPECT_TRUE(ShowsLine(std::to_string(FakeScoreManager::kRows) + ". Zed   0"));
    EXPECT_TRUE(Board().gapText->gameObject().activeSelf()) << "ranks 4 to 26 are left out";
    std::vector<std::string> generated;
    for (int i = 1; i < FakeScoreManager::kRows; ++i) {
        generated.push_back(keys::PlayerName.At(i).Get());
        EXPECT_FALSE(generated.back().empty()) << "row " << i;
        EXPECT_GT(keys::PlayerScore.At(i).Get(), 0) << "row " << i;
    }
    ASSERT_TRUE(Press(made.ui->closeLeaderBoard));
    EXPECT_EQ(made.ui->currentPanel, Panel::MainMenu);

    // Twelve levels later the row climbs past the rows below 1200, one rank at a time.
    keys::CurrentLevel.Set(12);
    const auto rows = Board().LoadRows();
    const int expected = FakeScoreManager::RankOf(rows, 1200);
    ASSERT_LT(expected, FakeScoreManager::kRows);
    sound->Clear();
    Open();
    EXPECT_EQ(Board().shownRank, expected);
    EXPECT_EQ(keys::PlayerScore.At(0).Get(), 1200);
    EXPECT_TRUE(ShowsLine(std::to_string(expected) + ". Zed   1,200"));
    EXPECT_EQ(static_cast<int>(sound->PlaysOf(ToIndex(SoundClip::LeaderboardJump)).size()),
              FakeScoreManager::kRows - expected);
    for (int i = 1; i < FakeScoreManager::kRows; ++i)
        EXPECT_EQ(keys::PlayerName.At(i).Get(), generated[static_cast<size_t>(i - 1)]) << "the names stay";

    // A scene built anew reads the same rows and starts the climb where it ended.
    ASSERT_TRUE(Press(made.ui->closeLeaderBoard));
    scene.reset();
    BuildAtLevel(12);
    sound->Clear();
    Open();
    EXPECT_EQ(Board().shownRank, expected);
    EXPECT_TRUE(sound->PlaysOf(ToIndex(SoundClip::LeaderboardJump)).empty()) << "no climb without new levels";
}

TEST_F(Leaderboard, ClosingDuringTheClimbStillSavesTheRow) {
    keys::CurrentLevel.Set(20);
    BuildAtLevel(20);
    ASSERT_TRUE(Press(made.ui->leaderBoardOpen));
    Run(0.2f);
    ASSERT_TRUE(Board().Climbing());
    ASSERT_TRUE(Press(made.ui->closeLeaderBoard));
    Run(kFrame);
    EXPECT_FALSE(Board().Climbing());
    EXPECT_EQ(keys::PlayerScore.At(0).Get(), 2000);
}

class DamagedLeaderboard : public Leaderboard, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedLeaderboard, AnyStoredCountGivesAWholeBoard) {
    keys::HighScoreCount.Set(GetParam());
    keys::PlayerScore.At(0).Set(-40);
    keys::PlayerScore.At(3).Set(std::numeric_limits<int>::max());
    BuildAtLevel(1);
    Open();
    EXPECT_EQ(keys::HighScoreCount.Get(), FakeScoreManager::kRows);
    EXPECT_EQ(static_cast<int>(Board().LoadRows().size()), FakeScoreManager::kRows);
    EXPECT_EQ(Lines().size(), static_cast<size_t>(FakeScoreManager::kShown));
    EXPECT_EQ(keys::PlayerScore.At(0).Get(), 100);
}

INSTANTIATE_TEST_SUITE_P(Counts, DamagedLeaderboard,
                         ::testing::Values(-5, 0, 4, FakeScoreManager::kRows + 1, std::numeric_limits<int>::max()));

}  // namespace match_test
