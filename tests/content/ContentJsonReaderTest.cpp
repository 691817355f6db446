// What every loader inherits from the shared reader: all faults of a file reported in one pass,
// unknown fields warned (never refused), and files that cannot be read or parsed refused with a
// position instead of a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "content/ArenaData.h"
#include "content/ContentTestFiles.h"
#include "content/JsonReader.h"

namespace {

using namespace content_test;
using namespace hideseek::content;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

TEST(ContentJsonReader, ReportsEveryFaultOfAFileInOnePass) {
    TempDir dir;
    json doc = ArenaFixture();
    doc["levelThreshold"] = -1;
    doc["coins"][1] = Point(-1, 0);  // on the middle wall
    const fs::path file = dir.Write("a.json", doc);
    const std::string f = file.generic_string();

    const auto result = LoadArena(file, ArenaKind::normal);

    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.errors(),
                ElementsAre(f + ": levelThreshold: expected an integer in [0, 4]",
                            f + ": coins[1]: expected a point on open floor at least 0.8 m from every box (0.00 m from walls[4])"));
}

TEST(ContentJsonReader, WarnsAboutUnknownFieldsButLoads) {
    TempDir dir;
    json doc = ArenaFixture();
    doc["threshold"] = 2;                 // a typo of levelThreshold
    doc["walls"][2]["colour"] = "red";    // nested, inside an array entry
    doc["_comment"] = "notes for level designers";
    const fs::path file = dir.Write("a.json", doc);
    const std::string f = file.generic_string();

    const auto result = LoadArena(file, ArenaKind::normal);

    ASSERT_TRUE(result.ok()) << result.errors().front();
    EXPECT_THAT(result.warnings(), UnorderedElementsAre(f + ": threshold: unknown field, ignored",
                                                        f + ": walls[2].colour: unknown field, ignored"));
}

TEST(ContentJsonReader, FieldsOfARefusedValueAreNotWarnedAbout) {
    TempDir dir;
    json doc = ArenaFixture();
    doc["HiderPositions"].erase(0);  // four poses: the whole list is refused, never read
    for (auto& pose : doc["HiderPositions"]) pose["note"] = "x";
    const auto result = LoadArena(dir.Write("a.json", doc), ArenaKind::normal);

    EXPECT_EQ(result.errors().size(), 1u);
    EXPECT_THAT(result.warnings(), IsEmpty());
}

TEST(ContentJsonReader, RefusesFilesItCannotReadOrParse) {
    TempDir dir;
    const fs::path missing = dir.path() / "levels" / "level99.json";
    EXPECT_THAT(LoadArena(missing, ArenaKind::normal).errors(),
                ElementsAre(missing.generic_string() + ": (document): expected a readable file (cannot open it)"));

    const fs::path empty = dir.Write("empty.json", std::string());
    EXPECT_THAT(LoadArena(empty, ArenaKind::normal).errors(),
                ElementsAre(StartsWith(empty.generic_string() + ": line 1, column 1: expected valid JSON (")));

    // Cut off in the middle of an array: the position is just past the last character.
    const fs::path cut = dir.Write("cut.json", std::string("{\n  \"walls\": [\n    {\"center\": [1, 2"));
    EXPECT_THAT(LoadArena(cut, ArenaKind::normal).errors(),
                ElementsAre(StartsWith(cut.generic_string() + ": line 3, column 21: expected valid JSON (")));
}

// Nothing a file holds or is can hang, exhaust or crash the loader: deep nesting, a huge file, a
// FIFO with no writer, a device that never ends, a folder.
TEST(ContentJsonReader, RefusesWhatIsNotASmallShallowRegularFile) {
    TempDir dir;
    const fs::path fifo = dir.path() / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = dir.path() / "folder.json";
    fs::create_directories(folder);
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // 64 deep is still read (and refused only for its shape), 65 deep is not parsed at all.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    const std::string tooDeep = "{\"a\": \"[[[[\", \"b\": " + std::string(64, '[') + std::string(64, ']') + "}";
    const fs::path large = dir.Write("large.json", "{}" + std::string(JsonReader::kMaxBytes - 1, ' '));

    struct Case {
        fs::path file;
        std::string error;
    };
    const Case cases[] = {
        {fifo, ": (document): expected a regular file (found a FIFO)"},
        {"/dev/zero", ": (document): expected a regular file (found a character device)"},
        {folder, ": (document): expected a regular file (found a folder)"},
        {large, ": (document): expected a file of at most 1048576 bytes (found 1048577)"},
        {dir.Write("deep.json", deep), ": byte 64: expected arrays and objects nested at most 64 deep"},
        {dir.Write("deepest.json", deepest), ": (document): expected an object at the top of the file"},
        // The brackets inside a string do not count; the 64 after the object's own brace do.
        {dir.Write("toodeep.json", tooDeep), ": byte 82: expected arrays and objects nested at most 64 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_THAT(LoadArena(c.file, ArenaKind::normal).errors(), ElementsAre(c.file.generic_string() + c.error));
    }
}

TEST(ContentJsonReader, NamesTheFileExactlyAsGiven) {
    TempDir dir;
    json doc = ArenaFixture();
    doc["HiderPositions"][2]["position"] = "here";
    dir.Write("content/levels/level03.json", doc);
    // A relative path stays relative in the message.
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    const auto result = LoadArena("content/levels/level03.json", ArenaKind::normal);
    fs::current_path(previous);

    EXPECT_THAT(result.errors(), ElementsAre("content/levels/level03.json: HiderPositions[2].position: expected [x, y, z]"));
}

}  // namespace
