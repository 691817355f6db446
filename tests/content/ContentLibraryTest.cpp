// The checks that span files, run on a copy of the shipped folder with one change each: the
// library reports the mismatch against the file and field that has to change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "content/ContentLibrary.h"
#include "content/ContentTestFiles.h"

namespace {

using namespace content_test;
using namespace hideseek::content;

// Faults that show up when content files are compared with each other are provoked on a temporary
// copy of the shipped folder. A case edits or removes files in the copy through Read and Edit,
// loads the folder as a ContentLibrary and compares the errors. The parameterised test demands
// exactly one error, so a change must keep all other rules satisfied; the last test breaks three
// files at once and checks that loading continues past them.
json Read(const fs::path& file) { return json::parse(std::ifstream(file)); }
// The document is held in memory and Read's stream is closed by the time the same path is opened
// for writing, which empties the file first.
void Edit(const fs::path& root, const char* relative, const std::function<void(json&)>& change) {
    json doc = Read(root / relative);
    change(doc);
    std::ofstream(root / relative) << doc.dump(2);
}

struct CrossCase {
    const char* name;
    // Receives the root of the copied folder, so a case can edit several files or delete one.
    std::function<void(const fs::path& root)> change;
    const char* file;      // relative to the folder
    const char* expected;  // "<path>: expected ..."
};

void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class ContentLibraryCrossFile : public ::testing::TestWithParam<CrossCase> {};

TEST_P(ContentLibraryCrossFile, ReportsTheMismatch) {
    const CrossCase& c = GetParam();
    TempDir dir;
    // Recursive, because the levels and the player names lie in subfolders. A fresh copy per case
    // keeps one change from leaking into the next.
    fs::copy(ContentLibrary::DefaultRoot(), dir.path(), fs::copy_options::recursive);
    c.change(dir.path());

    const ContentLibrary lib = ContentLibrary::Load(dir.path());

    EXPECT_FALSE(lib.ok());
    // ElementsAre with a single entry fails on a second error too, so a change with side effects
    // on another rule has to repair them, as RosterShort does.
    EXPECT_THAT(lib.errors(), ::testing::ElementsAre((dir.path() / c.file).generic_string() + ": " + c.expected));
}

// The expected counts, 61 characters and 10 pets, are those of the shipped content. Adding a
// character or a pet means updating them, along with the index 60 that stands for the last
// character.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentLibraryCrossFile,
    ::testing::Values(
        CrossCase{"RosterNameDiffers",
                  [](const fs::path& r) { Edit(r, "characters.json", [](json& d) { d["characters"][1]["name"] = "Zibbo"; }); },
                  "characters.json", "characters[1].name: expected \"Bramblet\" (entry 1 of characters/player_names.json)"},
        CrossCase{"RosterShort",
                  [](const fs::path& r) {
                      // Entry 60 is the last of 61, so the remaining names still match their
                      // positions and the length is the one thing wrong.
                      Edit(r, "characters.json", [](json& d) { d["characters"].erase(60); });
                      Edit(r, "shop.json", [](json& d) {  // keep the shop consistent so only the roster is off
                          // Both shop lists drop to 60 entries, in step with the shortened
                          // characters.json.
                          d["characterPrices"].erase(60);
                          d["charactersRewardedAds"].erase(60);
                      });
                  },
                  "characters.json", "characters: expected an array of 61 entries (one per name in characters/player_names.json), found 60"},
        CrossCase{"ShopPricesShort",
                  [](const fs::path& r) {
                      // Here the roster keeps its 61 entries and the shop lists lose one. Both are
                      // shortened together, and the single error expected names characterPrices.
                      Edit(r, "shop.json", [](json& d) {
                          d["characterPrices"].erase(60);
                          d["charactersRewardedAds"].erase(60);
                      });
                  },
                  "shop.json", "characterPrices: expected an array of 61 entries (one per entry of characters.json), found 60"},
        CrossCase{"PetPricesLong",
                  [](const fs::path& r) { Edit(r, "shop.json", [](json& d) { d["petsPrices"].push_back(100); }); },
                  "shop.json", "petsPrices: expected an array of 10 entries (one per entry of pets.json), found 11"},
        CrossCase{"ImpactEffectNotInPool",
                  [](const fs::path& r) { Edit(r, "throwables.json", [](json& d) { d["throwables"][2]["particle"] = 40; }); },
                  "throwables.json", "throwables[2].particle: expected a slot listed in pool.json"},
        CrossCase{"PickupOfUnknownThrowable",
                  [](const fs::path& r) { Edit(r, "levels/level05.json", [](json& d) { d["throwables"][0]["throwable"] = 9; }); },
                  "levels/level05.json", "throwables[0].throwable: expected an index below 6 (entries of throwables.json)"},
        CrossCase{"GapInTheLevels", [](const fs::path& r) { fs::remove(r / "levels/level03.json"); }, "levels/level03.json",
                  "(document): expected a readable file (cannot open it)"},
        CrossCase{"NamesDivergeFromTheGame",
                  [](const fs::path& r) {
                      // The same new name goes into both files, so they still agree with each
                      // other and the mismatch left is with the names compiled into the game.
                      Edit(r, "characters/player_names.json", [](json& d) { d[3] = "Nibbles"; });
                      Edit(r, "characters.json", [](json& d) { d["characters"][3]["name"] = "Nibbles"; });
                  },
                  "characters/player_names.json", "[3]: expected \"Nibbsy\" (shared/PlayerNames.h)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentLibrary, ReportsEveryBrokenFileOfAFolder) {
    TempDir dir;
    fs::copy(ContentLibrary::DefaultRoot(), dir.path(), fs::copy_options::recursive);
    // A lone opening brace: the fault is reported at column 2, just past the last character.
    dir.Write("keychest.json", std::string("{"));
    Edit(dir.path(), "missions.json", [](json& d) { d["easy"][0]["type"] = "Jumps"; });
    fs::remove(dir.path() / "levels" / "boss.json");

    const ContentLibrary lib = ContentLibrary::Load(dir.path());

    const std::string root = dir.path().generic_string();
    // Three kinds of fault must all be reported in one load: a file that cannot be parsed, a value
    // that is not allowed and a missing file. Their order is left open, and StartsWith leaves out
    // the rest of the longer messages.
    EXPECT_THAT(lib.errors(), ::testing::UnorderedElementsAre(
                                  ::testing::StartsWith(root + "/keychest.json: line 1, column 2: expected valid JSON ("),
                                  ::testing::StartsWith(root + "/missions.json: easy[0].type: expected one of Levels,"),
                                  root + "/levels/boss.json: (document): expected a readable file (cannot open it)"));
    // The files that were fine are still there to use.
    EXPECT_GE(lib.levels().size(), 12u);
    // The roster is complete although three other files were refused.
    EXPECT_EQ(lib.roster().characters.size(), 61u);
}

}  // namespace
