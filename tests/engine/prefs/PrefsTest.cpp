// The preference store: typed round trips through the file, type mismatches, deletes, the file's
// format as other tools see it, the WAL housekeeping, thread safety and PlayerPrefs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

namespace engine::prefs_test {
namespace {

using namespace std::string_literals;

// UTF-8 bytes written as hex escapes, with sequences of two, three and four bytes, so the result
// does not depend on the encoding of this source. A hex escape runs on for as long as hex digits
// follow, so the letter right after one must not be 0-9 or a-f. Used both as a value and as a key.
const std::string kUnicode =
    "h\xc3\xa9llo w\xc3\xb6rld \xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x8e\xae";
// The s suffix keeps the whole 12 characters: 6 before the NUL, the NUL, 5 after it. Without it
// the string would be built from a char pointer and end at "before".
const std::string kWithNul = "before\0after"s;
// Closes a quote and ends a statement, so it would break SQL that had the key pasted into its
// text. Reading it back shows that the key travels as data.
const std::string kSqlishKey = "key'); DROP TABLE prefs; --";

TEST(Prefs, OpenCreatesTheFileInTheSaveFolder) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->Path(), dir.file());
    EXPECT_TRUE(fs::exists(dir.file()));
    // The first store is still open on the parent folder here: holding a folder does not hold the
    // folders below it.
    auto nested = Prefs::Open(dir.path() / "not" / "yet");  // a missing folder is created
    EXPECT_EQ(nested->Path(), dir.path() / "not" / "yet" / "prefs.sqlite");
}

TEST(Prefs, TypedValuesSurviveCloseAndReopen) {
    TempDir dir;
    {
        // The inner scope destroys this store before the file is opened again. With both alive the
        // second would be Busy and read defaults.
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("zero", 0);
        prefs->SetInt("one", 1);
        prefs->SetInt("minus", -42);
        // Both ends of the 32-bit range must be accepted. A number beyond them reads as absent,
        // see "Big" in ToolEditsMadeWhileClosedAreRead.
        prefs->SetInt("min", std::numeric_limits<int32_t>::min());
        prefs->SetInt("max", std::numeric_limits<int32_t>::max());
        prefs->SetFloat("f.zero", 0.0f);
        prefs->SetFloat("f.neg", -1.5f);
        // 0.1f has no exact binary form, but SQLite's REAL is a 64-bit double and widening a float
        // to it loses nothing. That is why the checks after the reopen can use exact equality.
        prefs->SetFloat("f.frac", 0.1f);
        prefs->SetFloat("f.pi", 3.14159274f);
        prefs->SetFloat("f.whole", 3.0f);
        prefs->SetFloat("f.tiny", -1.0e-30f);
        prefs->SetFloat("f.huge", 3.0e38f);
        prefs->SetFloat("f.inf", std::numeric_limits<float>::infinity());
        // SQLite turns a NaN bound as a double into NULL, so a plain bind would not bring this
        // value back.
        prefs->SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
        prefs->SetString("s.empty", "");
        prefs->SetString("s.plain", "hello");
        prefs->SetString("s.unicode", kUnicode);
        prefs->SetString("s.nul", kWithNul);
        prefs->SetString(kUnicode, "unicode key");
        prefs->SetString(kSqlishKey, "quotes are data");
        prefs->SetInt(kWithNul, 12);  // a key with a NUL inside is distinct from "before"
        prefs->SetInt("before", 13);
        prefs->SetInt("", 7);  // the empty key is a key like any other
        prefs->Commit();
    }
    auto prefs = Prefs::Open(dir.path());
    // The default of 99 tells a stored 0 from a missing key, which would read 0 without it. The
    // 9.0f for "f.zero" does the same.
    EXPECT_EQ(prefs->GetInt("zero", 99), 0);
    EXPECT_EQ(prefs->GetInt("one"), 1);
    EXPECT_EQ(prefs->GetInt("minus"), -42);
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(prefs->GetFloat("f.zero", 9.0f), 0.0f);
    EXPECT_EQ(prefs->GetFloat("f.neg"), -1.5f);
    EXPECT_EQ(prefs->GetFloat("f.frac"), 0.1f);
    EXPECT_EQ(prefs->GetFloat("f.pi"), 3.14159274f);
    EXPECT_EQ(prefs->GetFloat("f.whole"), 3.0f);
    EXPECT_EQ(prefs->GetFloat("f.tiny"), -1.0e-30f);
    EXPECT_EQ(prefs->GetFloat("f.huge"), 3.0e38f);
    EXPECT_EQ(prefs->GetFloat("f.inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("f.nan")));
    // An empty string is a stored value: the key exists and the caller's default must not replace
    // it.
    EXPECT_TRUE(prefs->HasKey("s.empty"));
    EXPECT_EQ(prefs->GetString("s.empty", "default"), "");
    EXPECT_EQ(prefs->GetString("s.plain"), "hello");
    EXPECT_EQ(prefs->GetString("s.unicode"), kUnicode);
    EXPECT_EQ(prefs->GetString("s.nul"), kWithNul);
    EXPECT_EQ(prefs->GetString(kUnicode), "unicode key");
    EXPECT_EQ(prefs->GetString(kSqlishKey), "quotes are data");
    EXPECT_EQ(prefs->GetInt(kWithNul), 12);
    EXPECT_EQ(prefs->GetInt("before"), 13);
    EXPECT_EQ(prefs->GetInt(""), 7);
}

TEST(Prefs, MissingKeysReadTheDefault) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    // Without a default argument the getters fall back to 0, 0.0f and the empty string; with one
    // they return it as given.
    EXPECT_FALSE(prefs->HasKey("nope"));
    EXPECT_EQ(prefs->GetInt("nope"), 0);
    EXPECT_EQ(prefs->GetInt("nope", -3), -3);
    EXPECT_EQ(prefs->GetFloat("nope"), 0.0f);
    EXPECT_EQ(prefs->GetFloat("nope", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("nope"), "");
    EXPECT_EQ(prefs->GetString("nope", "dflt"), "dflt");
}

// The defaults differ from what a conversion would give: 3 would become 3.0 and not 2.5, 1.0 would
// become 1 and not 9, and "5" would become 5 and not 7. A silent conversion therefore fails here.
void ExpectMismatchesReadDefaults(const Prefs& prefs) {
    EXPECT_EQ(prefs.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", 9), 9);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", 7), 7);  // "5" is not converted
    EXPECT_EQ(prefs.GetFloat("s", 1.25f), 1.25f);
    // The right type still reads.
    EXPECT_EQ(prefs.GetInt("i"), 3);
    EXPECT_EQ(prefs.GetFloat("f"), 1.0f);
    EXPECT_EQ(prefs.GetString("s"), "5");
    EXPECT_TRUE(prefs.HasKey("i") && prefs.HasKey("f") && prefs.HasKey("s"));
}

TEST(Prefs, ValueOfAnotherTypeReadsTheDefault) {
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("i", 3);
        prefs->SetFloat("f", 1.0f);
        prefs->SetString("s", "5");
        // Nothing is committed yet, so this run checks the values as just set. The run after the
        // reopen checks that the type was saved with each value.
        ExpectMismatchesReadDefaults(*prefs);
    }
    auto prefs = Prefs::Open(dir.path());
    ExpectMismatchesReadDefaults(*prefs);
}

TEST(Prefs, SettingAnotherTypeReplacesTheValue) {
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("k", 1);
        // This commit puts the int row into the file first, so the later one has to replace both
        // the type and the value of an existing row.
        prefs->Commit();
        prefs->SetString("k", "now a string");
        // The new type holds at once, before the commit: reading as an int already gives the
        // default.
        EXPECT_EQ(prefs->GetInt("k", -1), -1);
        prefs->Commit();
    }
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->GetString("k"), "now a string");
    EXPECT_EQ(prefs->GetInt("k", -1), -1);
}

TEST(Prefs, HasKeyDeleteKeyAndDeleteAllPersist) {
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("a", 1);
        prefs->SetFloat("b", 2.0f);
        prefs->SetString("c", "three");
        prefs->Commit();
    }
    {
        auto prefs = Prefs::Open(dir.path());
        EXPECT_TRUE(prefs->HasKey("a"));
        EXPECT_TRUE(prefs->HasKey("b"));
        EXPECT_TRUE(prefs->HasKey("c"));
        prefs->DeleteKey("b");
        // Deleting a key that does not exist does nothing, and the commit that carries it must
        // still go through.
        prefs->DeleteKey("never-there");
        EXPECT_FALSE(prefs->HasKey("b"));
        EXPECT_EQ(prefs->GetFloat("b", -1.0f), -1.0f);
        prefs->Commit();
    }
    {
        auto prefs = Prefs::Open(dir.path());
        EXPECT_TRUE(prefs->HasKey("a"));
        EXPECT_FALSE(prefs->HasKey("b"));
        EXPECT_TRUE(prefs->HasKey("c"));
        // The values were loaded from the file in this session rather than set in it, so DeleteAll
        // has to cover those as well.
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_FALSE(prefs->HasKey("c"));
        prefs->SetInt("after", 5);  // a set after DeleteAll in the same frame survives it
        prefs->Commit();
    }
    {
        auto prefs = Prefs::Open(dir.path());
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_FALSE(prefs->HasKey("c"));
        EXPECT_EQ(prefs->GetInt("after"), 5);
        // Set, delete, set again within one frame: the last one wins.
        prefs->SetInt("x", 1);
        // Each key must end up with its last operation: "x" is set to 2 after its delete, while
        // "y" ends deleted. Replaying sets and deletes in separate groups would get one of the two
        // wrong.
        prefs->DeleteKey("x");
        prefs->SetInt("x", 2);
        prefs->SetInt("y", 1);
        prefs->DeleteKey("y");
        prefs->Commit();
    }
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->GetInt("x"), 2);
    EXPECT_FALSE(prefs->HasKey("y"));
    // Looks at the table itself, since a row the store no longer reports could still be in the
    // file. "after" comes from the session before, "x" from the last one.
    SqliteReader reader(dir.file());
    auto rows = reader.Query("SELECT key FROM prefs ORDER BY key");
    ASSERT_TRUE(rows) << reader.error();
    EXPECT_EQ(*rows, (std::vector<std::vector<std::string>>{{"after"}, {"x"}}));
}

TEST(Prefs, DestructorCommitsPendingChanges) {
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        // There is no Commit in this block, so the destructor has to write what is pending and
        // keep its order: the DeleteAll drops this key but not "after", which is set later.
        prefs->SetInt("uncommitted", 11);
        prefs->DeleteAll();
        prefs->SetString("after", "yes");
    }
    auto prefs = Prefs::Open(dir.path());
    EXPECT_FALSE(prefs->HasKey("uncommitted"));
    EXPECT_EQ(prefs->GetString("after"), "yes");
}

TEST(Prefs, CommitWithNothingPendingWritesNothing) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    prefs->SetInt("a", 1);
    prefs->Commit();
    // The baseline is taken after a real commit, so it includes whatever opening the store wrote.
    // One more frame from any of the 100 empty commits would add at least a page to the file,
    // unless it reused space in it.
    const auto wal = SizeOr0(fs::path(dir.file().string() + "-wal"));
    for (int i = 0; i < 100; ++i) prefs->Commit();
    EXPECT_EQ(SizeOr0(fs::path(dir.file().string() + "-wal")), wal);
}

// PlayerPrefs::Changes() moves with every write to a store, on a file or in memory, installed or
// not, and with every new installed store; reads, key checks and commits leave it.
TEST(Prefs, ChangesCountEveryWriteAndEveryInstall) {
    TempDir dir;
    auto onFile = Prefs::Open(dir.path());
    auto inMemory = Prefs::OpenInMemory();
    struct Case {
        const char* what;
        std::function<void()> act;
        // Whether act must move PlayerPrefs::Changes().
        bool counts;
    };
    // The cases run in order and build on each other: the second SetInt repeats the value of the
    // first, DeleteKey removes that same key, and the reads come after the Install.
    const Case cases[] = {
        {"SetInt", [&] { onFile->SetInt("a", 1); }, true},
        {"SetInt, same value", [&] { onFile->SetInt("a", 1); }, true},
        {"SetFloat", [&] { onFile->SetFloat("f", 0.5f); }, true},
        {"SetString", [&] { inMemory->SetString("s", "x"); }, true},
        {"DeleteKey", [&] { onFile->DeleteKey("a"); }, true},
        {"DeleteKey of a missing key", [&] { onFile->DeleteKey("none"); }, true},
        {"DeleteAll", [&] { inMemory->DeleteAll(); }, true},
        {"PlayerPrefs::SetInt", [&] { PlayerPrefs::SetInt("p", 3); }, true},
        {"Install", [&] { PlayerPrefs::Install(Prefs::OpenInMemory()); }, true},
        {"reads", [&] { (void)onFile->GetInt("a"); (void)onFile->GetFloat("f"); (void)PlayerPrefs::GetString("s"); }, false},
        {"HasKey", [&] { (void)onFile->HasKey("f"); }, false},
        {"Commit and Checkpoint", [&] { onFile->Commit(); onFile->Checkpoint(); PlayerPrefs::Save(); }, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = PlayerPrefs::Changes();
        c.act();
        // Asks for a difference and not for a step of one, so an action may move the counter by
        // more than that.
        EXPECT_EQ(PlayerPrefs::Changes() != before, c.counts) << c.what;
    }
    // Drops the store installed by the "Install" case, so it does not carry over into the tests
    // that follow.
    PlayerPrefs::Install(nullptr);
}

// What other tools see: the sqlite3 C API on the file, while the store is open and after.
TEST(Prefs, FileHoldsTheDocumentedTable) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    prefs->SetInt("level", 12);
    prefs->SetFloat("volume", 0.75f);
    prefs->SetFloat("whole", 2.0f);
    prefs->SetString("name", "Ada");
    prefs->Commit();

    // Runs twice: with the store open, when the rows may still be in the WAL, and after the close,
    // when they are in the main file. An ASSERT in a lambda leaves just the lambda, so the second
    // run happens even if the first one stops early; the trace tells which run failed.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        SqliteReader reader(dir.file());
        ASSERT_TRUE(reader.error().empty()) << reader.error();
        auto schema = reader.Query("SELECT type, name, sql FROM sqlite_master WHERE type='table'");
        ASSERT_TRUE(schema) << reader.error();
        ASSERT_EQ(schema->size(), 1u);
        EXPECT_EQ((*schema)[0][1], "prefs");
        // Compares the text of the CREATE TABLE statement, which SQLite keeps as it was written,
        // so even a change of spacing in it fails here.
        EXPECT_EQ((*schema)[0][2], kExpectedSchema);
        // WAL mode is recorded in the database file, so the answer is "wal" after the close too.
        auto mode = reader.Query("PRAGMA journal_mode");
        ASSERT_TRUE(mode);
        EXPECT_EQ((*mode)[0][0], "wal");
        // typeof() shows the storage class as well as the value: the whole float must be a real
        // 2.0 and not an integer 2.
        auto rows = reader.Query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key");
        ASSERT_TRUE(rows) << reader.error();
        const std::vector<std::vector<std::string>> expected = {
            {"level", "int", "integer", "12"},
            {"name", "string", "text", "Ada"},
            {"volume", "float", "real", "0.75"},
            {"whole", "float", "real", "2.0"},
        };
        EXPECT_EQ(*rows, expected);
        // The CHECK constraint is there: a bad type is refused.
        SqliteReader writer(dir.file(), SQLITE_OPEN_READWRITE);
        // Were this row accepted in the first run, the second would also find it among the
        // expected four.
        EXPECT_FALSE(writer.Exec("INSERT INTO prefs VALUES('bad', 'bool', 1)"));
    };
    check("while open");
    prefs.reset();
    check("after close");
}

TEST(Prefs, SqliteCliReadsTheFile) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command";
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("CurrentLevel", 4);
        prefs->SetString("PlayerName", "Bo");
    }
    // The path is in single quotes for the shell and the SQL in double quotes, so the single
    // quotes inside the SQL reach sqlite3 unchanged. The store is closed by now; its destructor
    // saved the two values.
    const std::string cmd = "sqlite3 -readonly '" + dir.file().string() +
                            "' \"SELECT key || '=' || type || ':' || value FROM prefs ORDER BY key\"";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_EQ(out, "CurrentLevel=int:4\nPlayerName=string:Bo\n");
}

TEST(Prefs, ToolEditsMadeWhileClosedAreRead) {
    TempDir dir;
    // Opening and closing once creates the file with its table, which the tool then has to insert
    // into.
    Prefs::Open(dir.path()).reset();
    {
        SqliteReader tool(dir.file(), SQLITE_OPEN_READWRITE);
        ASSERT_TRUE(
            tool.Exec("INSERT INTO prefs VALUES('CurrentLevel', 'int', 9), ('Gold', 'float', 12), "
                      "('Broken', 'int', 'not a number'), ('Big', 'int', 5000000000)"))
            << tool.error();
    }
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 9);
    EXPECT_EQ(prefs->GetFloat("Gold"), 12.0f);  // a whole number stored for a float still reads
    EXPECT_FALSE(prefs->HasKey("Broken"));      // a value that does not fit its type reads as absent
    EXPECT_EQ(prefs->GetInt("Broken", -1), -1);
    // 5000000000 is above the int maximum of 2147483647. It must read as absent and not wrap round
    // to 705032704.
    EXPECT_FALSE(prefs->HasKey("Big"));
    prefs->DeleteAll();
    prefs->Commit();
    SqliteReader reader(dir.file());
    // Counts the rows in the table: "Broken" and "Big" were absent to the store, yet DeleteAll has
    // to remove them too.
    auto rows = reader.Query("SELECT count(*) FROM prefs");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[0][0], "0");
}

// ---- WAL housekeeping ----

std::string WalOf(const TempDir& dir) {
    return dir.file().string() + "-wal";
}

// The checkpoint sequence number of a WAL file's header (big-endian at byte 12); SQLite bumps it
// each time it restarts the WAL from its start.
uint32_t WalCheckpointSequence(const std::string& wal) {
    // A file that is missing or shorter than 16 bytes gives 0.
    unsigned char header[16] = {};
    if (FILE* f = std::fopen(wal.c_str(), "rb")) {
        const size_t got = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        if (got != sizeof header) return 0;
    }
    // The widening to uint32_t comes before the shift, because a top byte of 128 or more shifted
    // by 24 does not fit a signed int. Bytes 0, 0, 1, 2 give 258.
    return (uint32_t{header[12]} << 24) | (uint32_t{header[13]} << 16) | (uint32_t{header[14]} << 8) | header[15];
}

TEST(PrefsWal, CheckpointFoldsTheWalBack) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    for (int i = 0; i < 300; ++i) {
        prefs->SetInt("k" + std::to_string(i), i);
        prefs->Commit();
    }
    // Shows that there is something to fold: 300 commits of at least one page each are well above
    // 100 pages, or 409,600 bytes.
    EXPECT_GT(SizeOr0(WalOf(dir)), 100u * 4096u);
    prefs->Checkpoint();
    // Truncated, then one priming frame (header + frame header + page).
    EXPECT_LE(SizeOr0(WalOf(dir)), 32u + 24u + 4096u);
    // Writes once more after the checkpoint, so the close has a fresh WAL to fold in and the
    // reopen checks values from both sides of the checkpoint.
    prefs->SetInt("after", 1);
    prefs->Commit();
    prefs.reset();
    EXPECT_FALSE(fs::exists(WalOf(dir)));  // a clean close folds and removes it
    auto again = Prefs::Open(dir.path());
    EXPECT_EQ(again->GetInt("k299"), 299);
    EXPECT_EQ(again->GetInt("after"), 1);
}

TEST(PrefsWal, WalStaysBoundedWithoutCheckpoint) {
    // Back-to-back commits (no frame pacing, the hardest case): without the background
    // checkpoints, 40,000 commits of a page or more would leave a WAL of over 160 MB. The keeper
    // restarts it at ~4 MB when the writer leaves it a quiet gap, and by force at ~16 MB.
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    uintmax_t maxWal = 0;
    constexpr int kFrames = 40000;
    for (int i = 0; i < kFrames; ++i) {
        prefs->SetInt("frame", i);
        prefs->SetFloat("x", static_cast<float>(i) * 0.5f);
        // Just 64 slot keys are reused in turn, so the table stays small and the growth being
        // measured is that of the WAL.
        prefs->SetInt("slot" + std::to_string(i % 64), i);
        prefs->Commit();
        // Sampled at each 50th commit to keep the loop fast, and once more after it. A peak
        // between two samples can be missed.
        if (i % 50 == 0) maxWal = std::max(maxWal, SizeOr0(WalOf(dir)));
    }
    maxWal = std::max(maxWal, SizeOr0(WalOf(dir)));
    // Puts the measured peak in the test report, where a change shows up long before the loose
    // limit fails.
    RecordProperty("max_wal_bytes", std::to_string(maxWal));
    // Loose on purpose: on a loaded machine the keeper thread gets its turns late.
    EXPECT_LT(maxWal, 100u * 1024u * 1024u);
    prefs.reset();
    auto again = Prefs::Open(dir.path());
    EXPECT_EQ(again->GetInt("frame"), kFrames - 1);
    EXPECT_EQ(again->GetFloat("x"), static_cast<float>(kFrames - 1) * 0.5f);
    // Slot s was written by frames with i % 64 == s, the last of them within the final 64 frames:
    // 39,936 for slot 0 and 39,999 for slot 63.
    for (int s = 0; s < 64; ++s) EXPECT_EQ(again->GetInt("slot" + std::to_string(s)) % 64, s);
}

TEST(PrefsWal, OutsideReaderHoldingTheWalIsWaitedOut) {
    // A tool with an open read transaction keeps the WAL from being restarted: commits go on
    // working (the WAL grows meanwhile), and once the tool lets go the keeper restarts it.
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    // Committed before the tool starts reading, so its snapshot has a known value, -1, that
    // differs from all the later frames.
    prefs->SetInt("frame", -1);
    prefs->Commit();
    {
        SqliteReader tool(dir.file());
        ASSERT_TRUE(tool.Exec("BEGIN")) << tool.error();
        // A plain BEGIN in SQLite takes no snapshot; the first read does. Without this query the
        // tool would hold nothing during the commits below.
        ASSERT_TRUE(tool.Query("SELECT count(*) FROM prefs")) << tool.error();
        for (int i = 0; i < 3000; ++i) {
            prefs->SetInt("frame", i);
            prefs->Commit();
        }
        auto rows = tool.Query("SELECT value FROM prefs WHERE key='frame'");
        ASSERT_TRUE(rows);
        EXPECT_EQ((*rows)[0][0], "-1") << "the tool still sees its snapshot";
        ASSERT_TRUE(tool.Exec("COMMIT"));
    }
    const uintmax_t grown = SizeOr0(WalOf(dir));
    // 3,000 commits add at least 3,000 frames of 4,120 bytes, about 12.4 MB. The check asks for
    // 2,000 pages, about 8.2 MB.
    EXPECT_GT(grown, 2000u * 4096u);
    // A restart bumps the checkpoint sequence in the WAL's header. When it comes depends on when
    // the idle-priority keeper gets the CPU (on a loaded machine late); the writer itself restarts
    // the WAL by 8,000 frames at the latest, so the file never grows by that much again.
    const uint32_t before = WalCheckpointSequence(WalOf(dir));
    int frame = 3000;
    // The limit of 12,000 further commits goes past the 8,000 frames at which the writer restarts
    // the WAL itself, and it ends the loop if no restart comes.
    while (frame < 3000 + 12000 && WalCheckpointSequence(WalOf(dir)) == before) {
        prefs->SetInt("frame", frame++);
        prefs->Commit();
        // Leaves the keeper a gap between commits, which it needs to restart the WAL without
        // force.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The sequence number is checked because a restart writes over the WAL from its start without
    // shrinking the file, so its size would not show it.
    EXPECT_NE(WalCheckpointSequence(WalOf(dir)), before) << "the WAL was never restarted";
    // The larger of the size already reached and 8,000 frames of 4,120 bytes, 32,960,000 in all,
    // plus 1 MiB of slack.
    EXPECT_LT(SizeOr0(WalOf(dir)), std::max<uintmax_t>(grown, 8000u * (24u + 4096u)) + 1024u * 1024u);
    prefs.reset();
    // frame was incremented after its last use, so the last value written is one less.
    EXPECT_EQ(Prefs::Open(dir.path())->GetInt("frame"), frame - 1);
}

TEST(PrefsWal, TwoStoresOnOneFolderInTurn) {
    TempDir dir;
    for (int round = 0; round < 5; ++round) {
        auto prefs = Prefs::Open(dir.path());
        // Round 0 finds no key and reads the default, -1, which is also 0 - 1. Each store is
        // destroyed at the end of its round, so the next Open finds the folder free.
        EXPECT_EQ(prefs->GetInt("round", -1), round - 1);
        prefs->SetInt("round", round);
        prefs->Commit();
        prefs->Checkpoint();
    }
}

// ---- thread safety (meaningful under the sanitizer build) ----

TEST(PrefsThreads, SetsGetsAndCommitsFromSeveralThreads) {
    TempDir dir;
    auto prefs = Prefs::Open(dir.path());
    constexpr int kThreads = 4, kPerThread = 2000;
    std::atomic<bool> done{false};
    // Commits without a pause while the writers run, with a Checkpoint at each 500th turn, so both
    // overlap with sets, gets and deletes.
    std::thread committer([&] {
        int n = 0;
        while (!done.load()) {
            prefs->Commit();
            if (++n % 500 == 0) prefs->Checkpoint();
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run; the rest is
        // shared by reference.
        writers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string key = "t" + std::to_string(t) + "/" + std::to_string(i % 100);
                prefs->SetInt(key, i);
                prefs->SetString("t" + std::to_string(t) + "/name", "n" + std::to_string(i));
                // Holds despite the other threads because the key starts with this thread's
                // number, and the committer must not disturb a value just set.
                EXPECT_EQ(prefs->GetInt(key), i);
                // Some keys end up deleted: the last write to key 4 is at i = 1904, which is 7 *
                // 272, so it must be missing at the end.
                if (i % 7 == 0) prefs->DeleteKey(key);
                (void)prefs->HasKey(key);
            }
        });
    }
    for (auto& w : writers) w.join();
    // Set after the writers are joined, so the committer keeps running for as long as they do.
    done = true;
    committer.join();
    prefs->Commit();
    // What memory holds once all threads have stopped, with -1 for deleted keys. The file must
    // give the same after the reopen, in the same order of t and k.
    std::vector<int32_t> expected;
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < 100; ++k)
            expected.push_back(prefs->GetInt("t" + std::to_string(t) + "/" + std::to_string(k), -1));
    prefs.reset();
    auto again = Prefs::Open(dir.path());
    size_t n = 0;
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(again->GetString("t" + std::to_string(t) + "/name"), "n" + std::to_string(kPerThread - 1));
        for (int k = 0; k < 100; ++k)
            EXPECT_EQ(again->GetInt("t" + std::to_string(t) + "/" + std::to_string(k), -1), expected[n++]);
    }
}

// ---- in memory and PlayerPrefs ----

TEST(Prefs, InMemoryStoreHasTheSameSemantics) {
    auto prefs = Prefs::OpenInMemory();
    EXPECT_TRUE(prefs->Path().empty());
    prefs->SetInt("i", 3);
    prefs->SetFloat("f", -0.5f);
    prefs->SetString("s", kUnicode);
    // With no file behind the store, Commit and the Checkpoint at the end must pass without effect
    // on the values.
    prefs->Commit();
    EXPECT_EQ(prefs->GetInt("i"), 3);
    EXPECT_EQ(prefs->GetFloat("f"), -0.5f);
    EXPECT_EQ(prefs->GetString("s"), kUnicode);
    EXPECT_EQ(prefs->GetInt("s", 8), 8);
    prefs->DeleteKey("i");
    EXPECT_FALSE(prefs->HasKey("i"));
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("f"));
    prefs->Checkpoint();
}

TEST(PlayerPrefs, LazyInMemoryStoreThenInstalledStore) {
    // Drops whatever store an earlier test left installed, so the next call makes a new one in
    // memory.
    PlayerPrefs::Install(nullptr);
    EXPECT_TRUE(PlayerPrefs::Store().Path().empty());
    PlayerPrefs::SetInt("a", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);

    TempDir dir;
    PlayerPrefs::Install(Prefs::Open(dir.path()));
    EXPECT_EQ(PlayerPrefs::Store().Path(), dir.file());
    // Installing a store replaces the old one without copying its values.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("CurrentLevel", 5);
    PlayerPrefs::SetFloat("Volume", 0.5f);
    PlayerPrefs::SetString("Name", "Kim");
    PlayerPrefs::Save();
    PlayerPrefs::Install(nullptr);  // closes the file store

    auto reopened = Prefs::Open(dir.path());
    EXPECT_EQ(reopened->GetInt("CurrentLevel"), 5);
    EXPECT_EQ(reopened->GetFloat("Volume"), 0.5f);
    EXPECT_EQ(reopened->GetString("Name"), "Kim");
    // Releases the folder; the store installed next would otherwise find it held and come up Busy.
    reopened.reset();

    PlayerPrefs::Install(Prefs::Open(dir.path()));
    PlayerPrefs::DeleteKey("Name");
    PlayerPrefs::Save();
    PlayerPrefs::Install(nullptr);
    // The Install(nullptr) before this closed the file store, so this one can open the folder and
    // read what was saved.
    EXPECT_FALSE(Prefs::Open(dir.path())->HasKey("Name"));
}

}  // namespace
}  // namespace engine::prefs_test
