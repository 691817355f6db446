// What the game says about its saved progress, on stores in each state.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"
#include "runner/SaveNotice.h"

namespace {

using engine::Prefs;
using engine::prefs_test::TempDir;
using hideseek::runner::SaveNotice;

// Follows what the player is told about saving through a writable store, a folder already held, a
// save that cannot be written and a read-only one. Each test opens its store on a temporary
// folder, then compares the polled notice, the refusal or the closing text; an empty string means
// there is nothing to say. Polling goes through an instance, which speaks once, while the other
// two texts are static and depend on the store passed in. Checks look for fragments, so the
// wording around them may change.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(SaveNotice, ASavingStoreIsToldNothingAndItsFinalCommitWritesEverything) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    SaveNotice notice;
    prefs->SetInt("CurrentLevel", 3);
    EXPECT_EQ(notice.Poll(*prefs), "");
    EXPECT_EQ(SaveNotice::Refusal(*prefs), "");
    EXPECT_EQ(SaveNotice::FinalCommit(*prefs), "");
    EXPECT_EQ(prefs->Unsaved(), 0u);
    // A store with no file behind it has nothing to report at the end either.
    EXPECT_EQ(SaveNotice::FinalCommit(*Prefs::OpenInMemory()), "");
}

TEST(SaveNotice, AHeldFolderIsRefusedByName) {
    TempDir dir;
    // `first` has to stay alive, since it is what holds the folder when `second` opens.
    auto first = Prefs::Open(dir.path());
    auto second = Prefs::Open(dir.path());
    const std::string line = SaveNotice::Refusal(*second);
    EXPECT_TRUE(Contains(line, dir.path().string())) << line;
    EXPECT_TRUE(Contains(line, "in use")) << line;
}

TEST(SaveNotice, AStoreThatCannotWriteIsToldOnceAndItsUnwrittenChangesAtTheEnd) {
    TempDir dir;
    std::filesystem::create_directory(dir.file());  // prefs.sqlite is a folder: nothing can be saved
    auto prefs = Prefs::Open(dir.path());
    SaveNotice notice;
    const std::string told = notice.Poll(*prefs);
    EXPECT_TRUE(Contains(told, "not being saved")) << told;
    EXPECT_EQ(notice.Poll(*prefs), "") << "told twice";
    prefs->SetInt("CurrentLevel", 3);
    prefs->SetString("Character2", "Unlocked");
    const std::string end = SaveNotice::FinalCommit(*prefs);
    EXPECT_TRUE(Contains(end, "2 changes")) << end;
    EXPECT_TRUE(Contains(end, dir.file().string())) << end;
}

TEST(SaveNotice, AReadOnlySaveIsToldOnceAndNotReportedAgainAtTheEnd) {
    TempDir dir;
    // The temporary store is gone at the end of this statement, so the save file exists and is
    // released before the guard makes it read-only.
    Prefs::Open(dir.path())->SetInt("CurrentLevel", 3);
    engine::prefs_test::ReadOnlyGuard guard({dir.file(), dir.path()});
    if (!guard.ok()) GTEST_SKIP() << "cannot make the save read-only here";
    auto prefs = Prefs::Open(dir.path());
    SaveNotice notice;
    const std::string told = notice.Poll(*prefs);
    EXPECT_TRUE(Contains(told, "will not be saved")) << told;
    EXPECT_EQ(notice.Poll(*prefs), "");
    prefs->SetInt("CurrentLevel", 4);
    EXPECT_EQ(SaveNotice::FinalCommit(*prefs), "") << "the player was told at the start";
}

}  // namespace
