// Opening a file that is not a readable preference database: it is renamed aside (bytes kept),
// one warning names both paths, and a fresh, persistent store starts. Plus the fallbacks when
// even that is impossible.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

namespace engine::prefs_test {
namespace {

// The standard fixes the mt19937 sequence for a given seed, so a failing case gets the same bytes
// on every run. Cases pass different seeds to get different contents.
std::string RandomBytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// A failed ASSERT here returns from this helper only; the parameterized tests check
// HasFatalFailure() after building their files for that reason.
void MakeDb(const fs::path& file, const std::string& sql) {
    SqliteReader db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    ASSERT_TRUE(db.Exec(sql)) << db.error();
}

// A real store with enough rows to span many pages, closed cleanly.
void MakeRealStore(const fs::path& dir) {
    auto prefs = Prefs::Open(dir);
    // The values alone take 2000 * 40 = 80000 bytes, over 19 pages of 4096, which clears the size
    // guards in the cases that damage such a store.
    for (int i = 0; i < 2000; ++i) prefs->SetString("key/" + std::to_string(i), std::string(40, 'a' + i % 26));
}

struct Case {
    const char* name;
    // Writes the bad file(s) into the folder.
    std::function<void(const fs::path& dir)> make;
    // Also the expected verdict of Prefs::FromImage on the same bytes: true means refused.
    bool movedAside;
    // Bare suffixes, appended both to the original path and to the moved one.
    std::vector<const char*> siblings = {};  // sibling suffixes that must move with it
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"random_garbage", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", RandomBytes(16384, 1)); }, true},
        {"short_garbage", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", RandomBytes(37, 2)); }, true},
        {"text_file", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", "CurrentLevel=3\nGold=10\n"); }, true},
        // A zero-length file is what SQLite itself considers an empty database: used in place.
        {"zero_length", [](const fs::path& d) { WriteBytes(d / "prefs.sqlite", ""); }, false},
        {"unrelated_schema",
         [](const fs::path& d) {
             // A well-formed SQLite database, so only a look at its tables can tell that it is not
             // a preference store.
             MakeDb(d / "prefs.sqlite",
                    "CREATE TABLE highscores(name TEXT, score INTEGER); "
                    "INSERT INTO highscores VALUES('ada', 100);");
         },
         true},
        {"prefs_table_wrong_columns",
         [](const fs::path& d) {
             MakeDb(d / "prefs.sqlite", "CREATE TABLE prefs(k TEXT, v); INSERT INTO prefs VALUES('a', 1);");
         },
         true},
        {"prefs_table_without_type_column",
         [](const fs::path& d) {
             MakeDb(d / "prefs.sqlite",
                    "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1);");
         },
         true},
        {"prefs_is_a_view",
         [](const fs::path& d) {
             // The view offers columns named key, type and value, so comparing column names alone
             // would not reject it.
             MakeDb(d / "prefs.sqlite", "CREATE VIEW prefs AS SELECT 1 AS key, 'int' AS type, 2 AS value;");
         },
         true},
        {"prefs_table_key_not_primary",
         [](const fs::path& d) {
             // The column names are right, but without a primary key the same key could occur in
             // several rows.
             MakeDb(d / "prefs.sqlite", "CREATE TABLE prefs(key TEXT, type TEXT NOT NULL, value);");
         },
         true},
        {"truncated_store",
         [](const fs::path& d) {
             MakeRealStore(d);
             const auto bytes = ReadBytes(d / "prefs.sqlite");
             // With more than 8 pages, the half that is kept still holds over 4 whole pages: the
             // file starts like a good store and breaks off later.
             ASSERT_GT(bytes.size(), 8u * 4096u);
             WriteBytes(d / "prefs.sqlite", bytes.substr(0, bytes.size() / 2));
         },
         true},
        {"header_only",
         [](const fs::path& d) {
             MakeRealStore(d);
             WriteBytes(d / "prefs.sqlite", ReadBytes(d / "prefs.sqlite").substr(0, 100));
         },
         true},
        {"damaged_page",
         [](const fs::path& d) {
             MakeRealStore(d);
             auto bytes = ReadBytes(d / "prefs.sqlite");
             ASSERT_GT(bytes.size(), 6u * 4096u);
             // Bytes 12288 to 16383, the fourth page. Header and file length stay as they were, so
             // neither gives the damage away.
             for (size_t i = 3 * 4096; i < 4 * 4096; ++i)
                 bytes[i] = static_cast<char>(0xA5);  // a leaf page of the table
             WriteBytes(d / "prefs.sqlite", bytes);
         },
         true},
        {"garbage_with_wal_and_shm",
         [](const fs::path& d) {
             WriteBytes(d / "prefs.sqlite", RandomBytes(8192, 3));
             // SQLite finds these files by the database's name, so any left behind would sit next
             // to the fresh store that takes over that name.
             WriteBytes(d / "prefs.sqlite-wal", RandomBytes(5000, 4));
             WriteBytes(d / "prefs.sqlite-shm", RandomBytes(32768, 5));
         },
         true,
         {"-wal", "-shm"}},
    };
    return cases;
}

// gtest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PrefsCorruptFile : public ::testing::TestWithParam<Case> {};

TEST_P(PrefsCorruptFile, MovedAsideAndAFreshStoreStarts) {
    const Case& c = GetParam();
    TempDir dir;
    c.make(dir.path());
    // An ASSERT that fails inside make leaves only the lambda or helper it is in, so the test has
    // to stop itself.
    if (HasFatalFailure()) return;
    // Read before Open, which renames the file and starts a new one at the same path.
    const std::string original = ReadBytes(dir.file());
    std::vector<std::string> siblingBytes;
    for (const char* s : c.siblings) siblingBytes.push_back(ReadBytes(dir.file().string() + s));

    const auto before = std::chrono::system_clock::now();
    {
        LogCapture log;
        // Declared after the log, so the store closes first and the capture is still active then.
        // Leaving the block also closes it before the second Open below.
        auto prefs = Prefs::Open(dir.path());
        ASSERT_EQ(prefs->Path(), dir.file()) << "expected a file store, not the in-memory fallback";
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(log.LinesAt("error").empty()) << log.LinesAt("error").front();

        const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
        if (!c.movedAside) {
            EXPECT_TRUE(aside.empty());
            EXPECT_TRUE(log.LinesAt("warning").empty());
        } else {
            // prefs.sqlite.corrupt-YYYYMMDDTHHMMSSZ, plus the moved siblings under the same name.
            ASSERT_EQ(aside.size(), 1 + c.siblings.size());
            // Relies on the listing giving the bare name ahead of its -wal and -shm siblings; the
            // full match below fails for a name with a suffix.
            const fs::path& moved = aside[0];
            const std::string name = moved.filename().string();
            std::smatch m;
            ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(prefs\.sqlite\.corrupt-(\d{8}T\d{6}Z))"))) << name;
            std::tm tm{};
            ASSERT_NE(::strptime(m[1].str().c_str(), "%Y%m%dT%H%M%SZ", &tm), nullptr);
            // timegm reads the fields as UTC, where mktime would shift them by the local time
            // zone.
            const auto stamp = std::chrono::system_clock::from_time_t(::timegm(&tm));
            // The stamp has whole seconds, so it can lie before the start time: 12:00:00.7 is
            // stamped 12:00:00. Hence the absolute difference.
            EXPECT_LE(std::chrono::abs(stamp - before), std::chrono::minutes(2)) << "the stamp is UTC now";
            EXPECT_TRUE(ReadBytes(moved) == original) << "the original bytes are kept";
            for (size_t i = 0; i < c.siblings.size(); ++i) {
                const fs::path sib = moved.string() + c.siblings[i];
                EXPECT_TRUE(fs::exists(sib)) << sib;
                EXPECT_TRUE(ReadBytes(sib) == siblingBytes[i]) << sib;
            }
            // One clear warning line naming both paths.
            const auto warnings = log.LinesAt("warning");
            ASSERT_EQ(warnings.size(), 1u) << (warnings.empty() ? "" : warnings[0]);
            // The moved path begins with the original one, so a plain search would match it too.
            // The trailing space proves that the original path is named by itself.
            EXPECT_NE(warnings[0].find(dir.file().string() + " "), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(moved.string()), std::string::npos) << warnings[0];
        }

        // The fresh store is empty and works.
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_FALSE(prefs->HasKey("key/1"));
        prefs->SetInt("fresh", 42);
        prefs->SetString("a", "new");
        prefs->Commit();
    }
    {
        LogCapture log;
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(prefs->GetInt("fresh"), 42) << "the fresh store persists";
        EXPECT_EQ(prefs->GetString("a"), "new");
        EXPECT_TRUE(log.LinesAt("warning").empty());
    }
    SqliteReader reader(dir.file());
    auto schema = reader.Query("SELECT sql FROM sqlite_master WHERE type='table'");
    ASSERT_TRUE(schema) << reader.error();
    // A single table also shows that nothing of the unrelated schema was carried over.
    ASSERT_EQ(schema->size(), 1u);
    EXPECT_EQ((*schema)[0][0], kExpectedSchema);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").size(), c.movedAside ? 1 + c.siblings.size() : 0u);
}

// The image reader (for fuzzers and tools) refuses exactly what opening the file moves aside.
TEST_P(PrefsCorruptFile, TheImageOfTheFileIsRefusedAlike) {
    const Case& c = GetParam();
    TempDir dir;
    c.make(dir.path());
    if (HasFatalFailure()) return;
    std::string refused;
    const auto prefs = Prefs::FromImage(ReadBytes(dir.file()), &refused);
    EXPECT_EQ(!refused.empty(), c.movedAside) << refused;
    EXPECT_EQ(prefs->State(), SaveState::InMemory);
    // Holds for the damaged real stores too: a refused image yields an empty store, not the rows
    // that could still be read.
    EXPECT_FALSE(prefs->HasKey("key/1"));
}

// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptFile, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PrefsCorrupt, TheImageOfAGoodSaveReadsItsValuesAndSkipsMismatchedRows) {
    TempDir dir;
    {
        auto prefs = Prefs::Open(dir.path());
        prefs->SetInt("CurrentLevel", 12);
        prefs->SetFloat("MusicVolume", 0.5f);
        prefs->SetString("Pet2", "Unlocked");
    }
    {
        SqliteReader tool(dir.file(), SQLITE_OPEN_READWRITE);
        // One row has text under an int type, the other a number above the 32-bit limit of
        // 2147483647. Both must be dropped without the image being refused.
        ASSERT_TRUE(tool.Exec("INSERT INTO prefs VALUES('bad', 'int', 'x'), ('big', 'int', 9999999999)")) << tool.error();
    }
    std::string refused;
    const auto prefs = Prefs::FromImage(ReadBytes(dir.file()), &refused);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(prefs->GetInt("CurrentLevel"), 12);
    EXPECT_EQ(prefs->GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(prefs->GetString("Pet2"), "Unlocked");
    EXPECT_FALSE(prefs->HasKey("bad"));
    EXPECT_FALSE(prefs->HasKey("big"));
}

TEST(PrefsCorrupt, SecondCorruptionDoesNotOverwriteTheFirst) {
    TempDir dir;
    const std::string first = RandomBytes(4096, 10), second = RandomBytes(4096, 11);
    WriteBytes(dir.file(), first);
    // reset() closes the store at once, so the next write replaces a file that is no longer open.
    Prefs::Open(dir.path()).reset();
    WriteBytes(dir.file(), second);
    // Both openings can fall within the same second, so the time stamp alone may not keep the two
    // names apart.
    Prefs::Open(dir.path()).reset();
    const auto aside = FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Sorted on both sides because the order of the listing need not be the order of the
    // corruptions.
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(contents == expected);
}

TEST(PrefsCorrupt, ExtraTablesNextToAGoodPrefsTableAreKept) {
    TempDir dir;
    MakeDb(dir.file(), std::string(kExpectedSchema) +
                           "; INSERT INTO prefs VALUES('CurrentLevel', 'int', 3); "
                           "CREATE TABLE notes(text);");
    {
        auto prefs = Prefs::Open(dir.path());
        EXPECT_EQ(prefs->GetInt("CurrentLevel"), 3);
        prefs->SetInt("CurrentLevel", 4);
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    SqliteReader reader(dir.file());
    auto rows = reader.Query("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name");
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<std::vector<std::string>>{{"notes"}, {"prefs"}}));
    // Reopened from disk, so the 4 was written into the existing table beside notes.
    EXPECT_EQ(Prefs::Open(dir.path())->GetInt("CurrentLevel"), 4);
}

TEST(PrefsCorrupt, MismatchedRowsAreNotCorruption) {
    TempDir dir;
    MakeDb(dir.file(), std::string(kExpectedSchema) +
                           "; INSERT INTO prefs VALUES('good', 'int', 5), ('bad', 'int', 'five'), "
                           "('s', 'string', 7), ('f', 'float', 'x');");
    LogCapture log;
    auto prefs = Prefs::Open(dir.path());
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(prefs->GetInt("good"), 5);
    EXPECT_FALSE(prefs->HasKey("bad"));
    EXPECT_FALSE(prefs->HasKey("s"));
    EXPECT_FALSE(prefs->HasKey("f"));
    // Three rows are skipped, yet they share one warning.
    EXPECT_EQ(log.LinesAt("warning").size(), 1u);  // "ignored 3 row(s) ..."
}

TEST(PrefsCorrupt, UnusablePathFallsBackToMemory) {
    TempDir dir;
    fs::create_directory(dir.file());  // prefs.sqlite is a folder: nothing to move aside, nothing to open
    LogCapture log;
    std::unique_ptr<Prefs> prefs;
    ASSERT_NO_THROW(prefs = Prefs::Open(dir.path()));
    ASSERT_TRUE(prefs);
    // An empty path is how a store that lives only in memory shows itself.
    EXPECT_TRUE(prefs->Path().empty());
    EXPECT_TRUE(fs::is_directory(dir.file()));
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    EXPECT_EQ(log.LinesAt("error").size(), 1u);
    prefs->SetInt("a", 1);
    // Commit must be harmless without a file behind the store, and the value must stay readable
    // afterwards.
    prefs->Commit();
    EXPECT_EQ(prefs->GetInt("a"), 1);
}

TEST(PrefsCorrupt, MissingSaveFolderFallsBackToMemory) {
    TempDir dir;
    WriteBytes(dir.path() / "file", "x");
    LogCapture log;
    // "file" is a regular file, so no folder can be created beneath it, whatever permissions the
    // test runs with.
    auto prefs = Prefs::Open(dir.path() / "file" / "sub");
    EXPECT_TRUE(prefs->Path().empty());
    EXPECT_EQ(log.LinesAt("error").size(), 1u);
    prefs->SetString("k", "v");
    EXPECT_EQ(prefs->GetString("k"), "v");
}

}  // namespace
}  // namespace engine::prefs_test
