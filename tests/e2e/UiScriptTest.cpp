// The scripted menu player (--ui-script): parsing, pressing by object name or caption, checking the
// open panel, and a whole game bought and played in another character.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentLibrary.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "runner/HeadlessRunner.h"
#include "runner/UiScript.h"
#include "shared/PrefKeys.h"

#include "GameProcess.h"

namespace {

using namespace hideseek;
using runner::UiScript;

// The library is loaded on the first call and then shared by the tests in this process. A failed
// load does not show here but through ok(), which SetUp asserts before a test body runs.
const content::ContentLibrary& Content() {
    static const content::ContentLibrary library = content::ContentLibrary::Load();
    return library;
}

// Gives a test an empty in-memory save and a temporary folder of its own. Tests that start the
// program as a separate process cannot share the in-memory save, so they keep theirs under root.
class UiScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the test sets any key: the keys a test sets, the run Play starts and
        // the checks afterwards all work on this one store, and nothing carries over from the test
        // before.
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        ASSERT_TRUE(Content().ok());
        // The process id and the test name keep runs side by side out of each other's folder. Ids
        // are reused, so a leftover folder of the same name is removed first.
        root = std::filesystem::temp_directory_path() /
               ("hideseek_uiscript_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override {
        // The time scale is static and outlives a run, so it is put back to 1 for whichever test
        // comes next.
        engine::Time::SetTimeScale(1.0f);
        std::filesystem::remove_all(root);
    }
    // There is one script.txt per test, and a second call overwrites it. A path returned earlier
    // then leads to the new text, so a script must have been run before the next one is written.
    std::string Script(const std::string& text) {
        const auto file = root / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(file) << text;
        return file.string();
    }
    // Runs the script inside this process on the installed save, so a test can read the keys
    // afterwards. With matches at 0 the script is played alone; the fixed seed keeps runs
    // repeatable.
    runner::RunResult Play(const std::string& script, int matches) {
        runner::RunnerOptions options;
        options.matches = matches;
        options.seed = 4;
        options.uiScript = Script(script);
        return runner::HeadlessRunner::Run(options, Content());
    }
    std::filesystem::path root;
};

TEST(UiScriptParse, CommandsCommentsAndBadLines) {
    std::vector<UiScript::Command> commands;
    std::string error;
    ASSERT_TRUE(UiScript::Parse("# menu\n\npress Characters\n  press Chest 1  \nwait 0.5\nexpect-panel MainMenu\n",
                                commands, error))
        << error;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].line, 3);
    // Spaces around a command are dropped, while the one inside the name stays.
    EXPECT_EQ(commands[1].name, "Chest 1");
    EXPECT_FLOAT_EQ(commands[2].seconds, 0.5f);
    EXPECT_EQ(commands[3].kind, UiScript::Command::Kind::ExpectPanel);
    for (const char* bad : {"jump Hide", "press", "wait soon", "wait -1", "expect-panel", "touch now"}) {
        commands.clear();
        EXPECT_FALSE(UiScript::Parse(std::string("# first\n") + bad + "\n", commands, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

// The whole game: with enough coins a script buys character 3 and chooses it, and the next match is
// played in it.
TEST_F(UiScriptRun, AScriptBuysCharacterThreeAndTheNextMatchIsPlayedInIt) {
    keys::GameCoins.Set(1000);
    const auto result = Play(
        "expect-panel MainMenu\n"
        "press Characters\n"
        "expect-panel CharacterSelection\n"
        "press Character3\n"
        "press Buy with coins\n"
        "press Back\n"
        "expect-panel MainMenu\n",
        1);
    ASSERT_EQ(result.status, runner::kRunOk) << result.error;
    ASSERT_EQ(result.matches.size(), 1u);
    // The choice is checked where it could get lost: in the match report, in the unlocked state,
    // in the saved current character, and below in the event and the JSON line.
    EXPECT_EQ(result.matches[0].character, 3);
    EXPECT_TRUE(keys::IsUnlocked(keys::Character, 3));
    EXPECT_EQ(keys::CurrentCharacter.Get(), 3);
    const auto& events = result.matches[0].events;
    EXPECT_NE(std::find(events.begin(), events.end(), "Characters:Character3:Selected"), events.end());
    EXPECT_NE(result.matches[0].ToJson().find("\"character\":3"), std::string::npos);
}

// The whole menu tree from the second level's main menu (the store is open from there): every
// screen a button reaches opens, closes back to where it came from and says so in its events, and
// the match after it is played as usual.
TEST_F(UiScriptRun, EveryScreenReachableFromTheMainMenuOpensAndClosesWithItsEvents) {
    // The saved level counts from 0, so 1 is the second level.
    keys::CurrentLevel.Set(1);
    // The literals join into one script. The shop opened from Home closes to the main menu, not
    // back to Home, which is why Back and Play follow it to pass through Home once more.
    const auto result = Play(
        "expect-panel MainMenu\n"
        "press Back\nexpect-panel Home\n"
        "press Privacy choices\npress No, keep it\n"
        "press HomeShop\nexpect-panel InApp\npress CloseShop\nexpect-panel MainMenu\n"
        "press Back\npress Play\nexpect-panel MainMenu\n"
        "press Characters\nexpect-panel CharacterSelection\npress CloseCharacters\nexpect-panel MainMenu\n"
        "press Pets\nexpect-panel PetsSelection\npress ClosePets\nexpect-panel MainMenu\n"
        "press Throwables\nexpect-panel ThrowableSelection\npress CloseThrowables\nexpect-panel MainMenu\n"
        "press Daily missions\nexpect-panel DailyMission\npress CloseMissions\nexpect-panel MainMenu\n"
        "press Shop\nexpect-panel InApp\npress Tickets\npress Special offers\npress Coins\npress CloseShop\n"
        "expect-panel MainMenu\n"
        "press Key chest\nexpect-panel KeyRewardPanel\npress Close\nexpect-panel MainMenu\n"
        "press Leaderboard\nexpect-panel LeaderBoard\nwait 2\npress CloseLeaderboard\nexpect-panel MainMenu\n"
        "press Settings\npress CloseSettings\nexpect-panel MainMenu\n",
        1);
    ASSERT_EQ(result.status, runner::kRunOk) << result.error;
    ASSERT_EQ(result.matches.size(), 1u);
    const auto& events = result.matches[0].events;
    // Compares whole event names, so a longer event that merely begins the same is not counted.
    const auto count = [&](const std::string& e) { return std::count(events.begin(), events.end(), e); };
    for (const char* e : {"MainMenu:PopUps:ShowCharacterSelection", "MainMenu:PopUps:ShowPetsSelection",
                          "MainMenu:PopUps:ShowThrowableSelection", "MainMenu:PopUps:ShowChestReward",
                          "Gameplay:PopUps:ShownLeaderBoardProgress"})
        EXPECT_EQ(count(e), 1) << e;
    // The shop is opened twice, by HomeShop and by Shop, and must be closed as often.
    EXPECT_EQ(count("MainMenu:InApp:Clicked"), 2);
    EXPECT_EQ(count("MainMenu:InApp:Closed"), 2);
    // The main menu came back after each screen: once at the start, then nine times.
    EXPECT_GE(count("MainMenu:ModeSelection:Started"), 10);
    // "No, keep it" backs out of the privacy choices, so the consent must still be stored as 1.
    EXPECT_EQ(keys::ConsentValue.Get(), 1);
    EXPECT_EQ(keys::LeaderboardShown.Get(), 1);
}

TEST_F(UiScriptRun, AMissingButtonOrAnotherPanelStopsTheScriptNamingTheLine) {
    auto result = Play("press Characters\npress Character3 2\npress Nowhere\n", 0);
    EXPECT_EQ(result.status, runner::kRunScriptFailed);
    EXPECT_NE(result.error.find("line 3 (press Nowhere)"), std::string::npos) << result.error;
    result = Play("press Pets\nexpect-panel MainMenu\n", 0);
    EXPECT_EQ(result.status, runner::kRunScriptFailed);
    EXPECT_NE(result.error.find("line 2"), std::string::npos) << result.error;
    // The error names the panel that was really open, not just the one the script expected.
    EXPECT_NE(result.error.find("PetsSelection"), std::string::npos) << result.error;
    // The missions panel reads as its own panel while it stands over the menu.
    result = Play("press Daily missions\nexpect-panel DailyMission\npress CloseMissions\nexpect-panel MainMenu\n", 0);
    EXPECT_EQ(result.status, runner::kRunOk) << result.error;
}

// A script that leaves a shop screen open: the route closes it and plays on.
TEST_F(UiScriptRun, AScreenLeftOpenIsClosedBeforeTheMatch) {
    for (const char* screen : {"Pets", "Throwables", "Characters"}) {
        SCOPED_TRACE(screen);
        // SetUp runs once per test, not once per pass, so without a new store the second screen
        // would start from the save the first match left.
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        const auto result = Play(std::string("press ") + screen + "\n", 1);
        ASSERT_EQ(result.status, runner::kRunOk) << result.error;
        EXPECT_EQ(result.matches.size(), 1u);
    }
}

TEST_F(UiScriptRun, TheProgramRunsOnlyTheScriptWithNoMatchesAndSaves) {
    ASSERT_TRUE(std::filesystem::exists(e2e::kGame));
    const auto save = root / "save";
    {
        // The block ends this handle before the program opens the same folder, since a save folder
        // in use is refused to a second game.
        auto prefs = engine::Prefs::Open(save);
        prefs->SetInt("GameCoins", 600);
        prefs->Commit();
    }
    const std::string script = Script("press Throwables\npress Throwable1\npress ThrowableUnlockByCoins\n");
    // Standard error is dropped here, so lines holds standard output alone, which must be empty
    // when no match is played.
    const auto ok = e2e::RunProcess("'" + e2e::kGame + "' --headless --quiet --matches 0 --save-dir '" + save.string() +
                                    "' --ui-script '" + script + "' 2>/dev/null");
    EXPECT_EQ(ok.status, 0);
    EXPECT_TRUE(ok.lines.empty());
    {
        auto prefs = engine::Prefs::Open(save);
        EXPECT_EQ(prefs->GetString("Throwable1", ""), "Unlocked");
        // The price is read from the content, so a new price does not break the test: at 250, for
        // example, 350 coins would be left.
        EXPECT_EQ(prefs->GetInt("GameCoins", 0), 600 - Content().shop().throwablePrices[1]);
    }
    // This overwrites the file that the first script's path also names, which is fine because that
    // run has ended.
    const std::string bad = Script("press Nowhere\n");
    // Here standard error is merged into the output, as the message naming the failed line is what
    // the checks below look for.
    const auto failed = e2e::RunProcess("'" + e2e::kGame + "' --headless --quiet --matches 0 --save-dir '" +
                                        save.string() + "' --ui-script '" + bad + "' 2>&1");
    EXPECT_EQ(failed.status, 6);
    ASSERT_FALSE(failed.lines.empty());
    EXPECT_NE(failed.lines.back().find("line 1"), std::string::npos) << failed.lines.back();
}

// The settings and the leaderboard reached by a script as a player reaches them, in two runs of
// the program on one save: what the first run switched, the second finds switched.
TEST_F(UiScriptRun, SettingsAndTheLeaderboardAreSavedAndFoundAgainByTheNextRun) {
    ASSERT_TRUE(std::filesystem::exists(e2e::kGame));
    const auto save = root / "save";
    {
        auto prefs = engine::Prefs::Open(save);
        prefs->SetInt("CurrentLevel", 3);
        prefs->SetString("username", "Zed");
        prefs->Commit();
    }
    // A new process on the same folder per call, so whatever the second run finds must have come
    // from disk.
    const auto run = [&](const std::string& text) {
        return e2e::RunProcess("'" + e2e::kGame + "' --headless --quiet --matches 0 --save-dir '" + save.string() +
                               "' --ui-script '" + Script(text) + "' 2>&1");
    };
    // The captions tell the present state: pressing "Music on" switches the music off. Settings,
    // unlike the missions panel, does not read as a panel of its own, so MainMenu is expected
    // while it is open.
    const auto first = run(
        "press Settings\nexpect-panel MainMenu\npress Music on\npress Effects on\npress Vibration on\n"
        "press CloseSettings\npress Leaderboard\nexpect-panel LeaderBoard\nwait 5\npress Back\n"
        "expect-panel MainMenu\n");
    // A run may end without printing a line, and back() on an empty vector is undefined, hence the
    // test before it.
    ASSERT_EQ(first.status, 0) << (first.lines.empty() ? "" : first.lines.back());
    {
        auto prefs = engine::Prefs::Open(save);
        // The defaults given here are the opposite of what is expected, so a key that was never
        // written fails the check.
        EXPECT_EQ(prefs->GetString("Music", "False"), "True") << "the music source's mute switch";
        EXPECT_EQ(prefs->GetString("Effects", "False"), "True");
        // Haptics is stored the other way round from Music and Effects: switched off it is
        // "False", while the other two become "True" when muted.
        EXPECT_EQ(prefs->GetString("Haptics", "True"), "False");
        EXPECT_EQ(prefs->GetInt("HighScoreCount", 0), 30);
        EXPECT_EQ(prefs->GetString("PlayerName0", ""), "Zed");
        EXPECT_EQ(prefs->GetInt("PlayerScore0", -1), 300);
    }
    // The captions a player reads after the restart say what was saved; switching back works.
    const auto second = run("press Settings\npress Music off\npress Effects off\npress Vibration off\npress CloseSettings\n");
    ASSERT_EQ(second.status, 0) << (second.lines.empty() ? "" : second.lines.back());
    // No run follows, so this handle needs no block to close it early.
    auto prefs = engine::Prefs::Open(save);
    EXPECT_EQ(prefs->GetString("Music", ""), "False");
    EXPECT_EQ(prefs->GetString("Effects", ""), "False");
    EXPECT_EQ(prefs->GetString("Haptics", ""), "True");
}

}  // namespace
