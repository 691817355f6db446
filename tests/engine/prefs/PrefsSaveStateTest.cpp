// Whether the store's changes reach the disk, and what it says when they do not: a save folder
// held by another store, a save that cannot be written, a disk that fills up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

namespace engine::prefs_test {
namespace {

// A save with a few values, closed cleanly (no -wal or -shm left next to it).
void WriteSave(const TempDir& dir) {
    auto prefs = Prefs::Open(dir.path());
    prefs->SetInt("CurrentLevel", 7);
    prefs->SetString("Character3", "Unlocked");
    prefs->SetFloat("MusicVolume", 0.25f);
}

TEST(PrefsFolder, ASecondStoreOnAHeldFolderIsBusyAndTheFolderIsFreeOnceTheFirstCloses) {
    TempDir dir;
    WriteSave(dir);
    auto first = Prefs::Open(dir.path());
    EXPECT_EQ(first->State(), SaveState::Saving);

    auto second = Prefs::Open(dir.path());
    EXPECT_EQ(second->State(), SaveState::Busy);
    EXPECT_NE(second->StateReason().find(dir.path().string()), std::string::npos) << second->StateReason();
    EXPECT_TRUE(second->Path().empty());
    EXPECT_EQ(second->GetInt("CurrentLevel"), 0) << "a held save is not read";
    second->SetInt("CurrentLevel", 99);
    second->Commit();
    second.reset();

    first->SetInt("CurrentLevel", 8);
    first.reset();
    auto third = Prefs::Open(dir.path());
    EXPECT_EQ(third->State(), SaveState::Saving);
    EXPECT_EQ(third->GetInt("CurrentLevel"), 8) << "the busy store wrote nothing";
}

struct ReadOnlyCase {
    const char* name;
    bool folder;  // the save folder cannot be written
    bool file;    // prefs.sqlite cannot be written
    bool save;    // there is a save to read
};

class PrefsReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PrefsReadOnly, TheSaveIsReadPlayedOnAndLeftUntouched) {
    const ReadOnlyCase c = GetParam();
    TempDir dir;
    if (c.save) WriteSave(dir);
    const std::string before = c.save ? ReadBytes(dir.file()) : std::string();
    std::vector<fs::path> locked;
    if (c.file) locked.push_back(dir.file());
    if (c.folder) locked.push_back(dir.path());
    {
        ReadOnlyGuard guard(locked);
        if (!guard.ok()) GTEST_SKIP() << "cannot make the save read-only here";
        LogCapture log;
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(prefs->State(), SaveState::ReadOnly);
        EXPECT_NE(prefs->StateReason().find(c.folder ? dir.path().string() : dir.file().string()), std::string::npos)
            << prefs->StateReason();
        EXPECT_TRUE(log.LinesAt("error").empty());
        EXPECT_EQ(prefs->GetInt("CurrentLevel"), c.save ? 7 : 0);
        EXPECT_EQ(prefs->GetString("Character3"), c.save ? "Unlocked" : "");
        EXPECT_EQ(prefs->GetFloat("MusicVolume", 1.0f), c.save ? 0.25f : 1.0f);

        // Played on: the changes are there for the session and counted as unsaved.
        prefs->SetInt("CurrentLevel", 8);
        prefs->DeleteKey("Character3");
        prefs->Commit();
        EXPECT_EQ(prefs->GetInt("CurrentLevel"), 8);
        EXPECT_FALSE(prefs->HasKey("Character3"));
        EXPECT_EQ(prefs->Unsaved(), 2u);
        EXPECT_EQ(prefs->State(), SaveState::ReadOnly);
        prefs->Checkpoint();
    }
    if (c.save) {
        EXPECT_EQ(ReadBytes(dir.file()), before) << "the save was written";
    }
    EXPECT_EQ(fs::exists(dir.file()), c.save);
    for (const char* sibling : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(dir.file().string() + sibling)) << sibling;
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    auto again = Prefs::Open(dir.path());
    EXPECT_EQ(again->State(), SaveState::Saving);
    EXPECT_EQ(again->GetInt("CurrentLevel"), c.save ? 7 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsReadOnly,
                         ::testing::Values(ReadOnlyCase{"folder", true, false, true},
                                           ReadOnlyCase{"file", false, true, true},
                                           ReadOnlyCase{"folderAndFile", true, true, true},
                                           ReadOnlyCase{"folderWithNoSave", true, false, false}),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

// A full disk stops the WAL from growing: commits fail, the changes stay in memory and are
// retried, the state says so, and once there is room again everything reaches the file.
TEST(PrefsDiskFull, CommitsFailThenCatchUpOnceThereIsRoomAgain) {
    TempDir dir;
    WriteSave(dir);
    auto prefs = Prefs::Open(dir.path());
    ASSERT_EQ(prefs->State(), SaveState::Saving);
    const std::string big(3000, 'x');
    int set = 0;
    {
        FileSizeLimit full(SizeOr0(dir.file().string() + "-wal") + 8192);
        LogCapture log;
        for (; set < 40 && prefs->State() == SaveState::Saving; ++set) {
            prefs->SetString("slot" + std::to_string(set), big + std::to_string(set));
            prefs->Commit();
        }
        ASSERT_EQ(prefs->State(), SaveState::Failing) << "the WAL grew past the limit without a failed commit";
        EXPECT_NE(prefs->StateReason().find(dir.file().string()), std::string::npos) << prefs->StateReason();
        EXPECT_FALSE(log.LinesAt("error").empty());
        prefs->SetInt("CurrentLevel", 9);
        for (int retry = 0; retry < 3; ++retry) prefs->Commit();
        EXPECT_EQ(prefs->State(), SaveState::Failing);
        EXPECT_GE(prefs->Unsaved(), 2u);  // the failed slot and the level at least
        EXPECT_EQ(prefs->GetInt("CurrentLevel"), 9);
    }
    prefs->Commit();
    EXPECT_EQ(prefs->State(), SaveState::Saving);
    EXPECT_EQ(prefs->Unsaved(), 0u);
    EXPECT_TRUE(prefs->StateReason().empty());
    prefs.reset();

    auto again = Prefs::Open(dir.path());
    EXPECT_EQ(again->GetInt("CurrentLevel"), 9);
    for (int i = 0; i < set; ++i) EXPECT_EQ(again->GetString("slot" + std::to_string(i)), big + std::to_string(i));
}

TEST(PrefsDiskFull, NoRoomAtOpenStillReadsTheSave) {
    // Not even the WAL index fits: the save is read as a read-only one would be, the session
    // plays on it in memory, and every change is counted as unsaved.
    TempDir dir;
    WriteSave(dir);
    std::unique_ptr<Prefs> prefs;
    {
        FileSizeLimit full(4096);
        prefs = Prefs::Open(dir.path());
    }
    EXPECT_EQ(prefs->State(), SaveState::Failing);
    EXPECT_NE(prefs->StateReason().find(dir.file().string()), std::string::npos) << prefs->StateReason();
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 7);
    EXPECT_EQ(prefs->GetString("Character3"), "Unlocked");
    prefs->SetInt("CurrentLevel", 8);
    prefs->Commit();
    EXPECT_EQ(prefs->Unsaved(), 1u);
    prefs.reset();
    EXPECT_EQ(Prefs::Open(dir.path())->GetInt("CurrentLevel"), 7);
}

TEST(PrefsFolder, InMemoryStoresCountNothingAsUnsaved) {
    auto prefs = Prefs::OpenInMemory();
    prefs->SetInt("a", 1);
    prefs->DeleteAll();
    prefs->SetInt("b", 2);
    prefs->Commit();
    EXPECT_EQ(prefs->State(), SaveState::InMemory);
    EXPECT_EQ(prefs->Unsaved(), 0u);
    EXPECT_EQ(prefs->GetInt("b"), 2);
}

}  // namespace
}  // namespace engine::prefs_test
