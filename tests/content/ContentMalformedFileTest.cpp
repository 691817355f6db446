// Every loader refuses a bad file with the file, the field path and the expectation, and says
// nothing else: a table of one-field changes to small valid documents. Rows with an empty
// expectation are the accepted side of a boundary.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/AdsData.h"
#include "content/AnalyticsData.h"
#include "content/ArenaData.h"
#include "content/BossesData.h"
#include "content/KeyChestData.h"
#include "content/MissionsData.h"
#include "content/PetsData.h"
#include "content/PoolData.h"
#include "content/RosterData.h"
#include "content/ShopData.h"
#include "content/StoreData.h"
#include "content/ThrowablesData.h"
#include "content/ContentTestFiles.h"

namespace {

using namespace content_test;
using namespace hideseek::content;

// Fixture and Load both switch over this enum, and each value has to pair a document with the
// loader that reads it, so a new value needs a case in both. Boss is an arena with boss objectives
// and goes through LoadArena; Bosses is the list of boss looks and goes through LoadBosses. Arena,
// Bonus and Boss share one loader and differ in the ArenaKind passed to it.
enum class Format { Arena, Bonus, Boss, Roster, PlayerNames, Pets, Bosses, Throwables, Pool, Shop, Missions, KeyChest, Ads, Analytics, Store };

// One row: take the fixture of format, apply change, write and load the file, then compare the
// error list with expected. A refusal row has to end in exactly one message, so its change must
// not set off a second one. CoinInsideWall, for example, moves a coin to (1, 0), inside walls[4]
// but 9 m from the nearest floor edge, and only the clearance message comes back.
struct MalformedCase {
    // Ends up in the GoogleTest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    Format format;
    // Edits the row's own document in place. It may touch a second field to keep another rule
    // satisfied: PoolThrownObjectOnTimer turns autoDeactivate on and also sets offDelay to 1,
    // because a slot whose copies return by themselves needs a delay above 0. The test calls it
    // for every row, so it must hold a function even when nothing changes.
    std::function<void(json&)> change;
    // Compared with the whole message unless prefixOnly is set, so measured numbers count too.
    // SlotTooCloseToRotatedObstacle says 0.50 m because the turned obstacle begins at z = 0.5 and
    // powerUpSlots[4] lies at z = 0, straight in front of it.
    std::string expected;  // "<path>: expected ..." after the file name; "" = the file loads
    // Cuts the message to the length of the expected text before comparing. StoreNoProducts sets
    // it as well, so that row pins the field path and the word "expected" but not what follows.
    bool prefixOnly = false;  // for messages that end in the JSON library's own wording
    std::string rawText;      // written instead of the changed fixture when set
};

// GoogleTest finds this overload through the namespace of MalformedCase and uses it when it prints
// a parameter. Without it the struct would be shown as raw bytes, since it has no stream operator.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

// Builds a new document on each call and returns it by value, so a row can edit its copy without
// affecting the rows that follow.
json Fixture(Format f) {
    switch (f) {
        // The coin rows measure against walls[4], which spans z -0.2 to 0.2. A coin at z = -1.05
        // keeps 0.85 m and loads; at z = -0.95 it keeps 0.75 m, under the required 0.8 m, and is
        // refused.
        case Format::Arena: return ArenaFixture();
        case Format::Bonus: return BonusFixture();
        case Format::Boss: return BossFixture();
        case Format::Roster: return RosterFixture();
        case Format::PlayerNames: return PlayerNamesFixture();
        // One pet under "pets", made from the shared look plus a name. It has no accessory, so
        // PetUnknownAccessory adds that field rather than replacing it.
        case Format::Pets: return {{"pets", {[] { json p = Look("round", 0.4); p["name"] = "Pup"; return p; }()}}};
        // A single boss is enough for the duplicate check: BossesRepeatName appends a copy of it,
        // and the second "Big" is the one refused, at bosses[1].
        case Format::Bosses: return {{"bosses", {[] { json b = Look("box", 3.0); b["name"] = "Big"; return b; }()}}};
        case Format::Throwables: return ThrowablesFixture();
        // Pool rows address entries by their place in the list, not by slot number. Erasing
        // element 7 removes slot 10, and /slots/2/slot is the number of the entry that starts as
        // slot 3; changing it to 2 clashes with slots[1].
        case Format::Pool: return PoolFixture();
        // Three character prices make 0 to 2 the valid character indices, so 3 is the first one
        // out of range. Character 2 is advert-only, which is why setting its advert count to 0 is
        // refused although character 0 may have 0.
        case Format::Shop: return ShopFixture();
        case Format::Missions: return MissionsFixture();
        case Format::KeyChest: return KeyChestFixture();
        case Format::Ads: return AdsFixture();
        // The settings must keep their order, so a row's index selects a known setting: entry 0 is
        // iAdOnFirstLevel and entry 3 is autoIad. Giving entry 3 the key "appOpenAd" collides with
        // entry 1.
        case Format::Analytics: return AnalyticsFixture();
        case Format::Store: return StoreFixture();
    }
    // Reached only by a value that has no case above; the result is then a null document.
    return {};
}

// The loaders return Result with different value types, and the table needs only the messages.
// Dropping the value here gives the cases in Load one common return type. The list is returned by
// value, so it outlives the temporary Result it came from.
template <class T>
std::vector<std::string> ErrorsOf(const Result<T>& r) {
    return r.errors();
}

// Runs the loader that belongs to the format and hands back its messages; an empty list means the
// file loaded. The file name plays no part in the choice, which is why one name can serve every
// format.
std::vector<std::string> Load(Format f, const fs::path& file) {
    switch (f) {
        // The kind decides which fields are required. The bonus fixture has no seekerPosition and
        // the boss fixture no key, and both must load, while a normal arena without its key is
        // refused.
        case Format::Arena: return ErrorsOf(LoadArena(file, ArenaKind::normal));
        case Format::Bonus: return ErrorsOf(LoadArena(file, ArenaKind::bonus));
        case Format::Boss: return ErrorsOf(LoadArena(file, ArenaKind::boss));
        case Format::Roster: return ErrorsOf(LoadRoster(file));
        case Format::PlayerNames: return ErrorsOf(LoadPlayerNames(file));
        case Format::Pets: return ErrorsOf(LoadPets(file));
        case Format::Bosses: return ErrorsOf(LoadBosses(file));
        case Format::Throwables: return ErrorsOf(LoadThrowables(file));
        case Format::Pool: return ErrorsOf(LoadPool(file));
        case Format::Shop: return ErrorsOf(LoadShop(file));
        case Format::Missions: return ErrorsOf(LoadMissions(file));
        case Format::KeyChest: return ErrorsOf(LoadKeyChest(file));
        case Format::Ads: return ErrorsOf(LoadAds(file));
        case Format::Analytics: return ErrorsOf(LoadAnalytics(file));
        case Format::Store: return ErrorsOf(LoadStore(file));
    }
    // An empty list reads as "loaded", so a format added without a case would satisfy rows that
    // expect no error and fail those that expect one.
    return {};
}

// Overwrites the value at a JSON pointer, or creates it when an object lacks that key. Rows depend
// on this for optional fields the fixtures leave out, such as /portals, /hiderPowerUps and
// /deviceTier. A misspelled key is therefore added as a new field instead of failing here.
void Set(json& doc, const char* pointer, json value) { doc[json::json_pointer(pointer)] = std::move(value); }
// Takes the parent and the key apart because erasing is done on the containing object. An empty
// parent pointer means the whole document, as in Remove("", "arrow"). A key that is not there is
// ignored, and the row then fails for want of an error.
void Erase(json& doc, const char* parent, const char* key) { doc[json::json_pointer(parent)].erase(key); }

// Delays the edit until the row runs. The closure keeps the bare pointer, not a copy of the text,
// so pass a string literal or something else that lives as long as the table. The json value is
// copied into the closure and copied again on each call.
std::function<void(json&)> SetTo(const char* pointer, json value) {
    return [pointer, value](json& d) { Set(d, pointer, value); };
}
// Stores both pointers as they are, so they need the same lifetime as the one given to SetTo. The
// resulting row checks a required field, whose message ends in "(missing)" where a wrong type
// leaves that out.
std::function<void(json&)> Remove(const char* parent, const char* key) {
    return [parent, key](json& d) { Erase(d, parent, key); };
}
// A callable that leaves the document alone, for rows that load the plain fixture or replace it
// with rawText. An empty std::function would throw when the test calls it.
std::function<void(json&)> Keep() {
    return [](json&) {};
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Limits are best covered from both sides: levelThreshold 4 loads and 5 is refused. The
// "FixtureLoads" rows matter to their neighbours, because a fixture with an error of its own would
// spoil the single message that every change to it expects.
const std::vector<MalformedCase>& Cases() {
    // Edits use JSON pointers while messages use dots and brackets: /HiderPositions/2/position is
    // reported as HiderPositions[2].position. Where a value breaks two rules, the row fixes which
    // one is reported. The portal end at x = 9.5 is 0.5 m from the floor edge at 10 and only 0.1 m
    // from the wall face at 9.6, yet the edge message alone is expected.
    static const std::vector<MalformedCase> cases = {
        // ---- arenas: types, presence, counts
        {"ArenaFixtureLoads", Format::Arena, Keep(), ""},
        {"ThresholdWrongType", Format::Arena, SetTo("/levelThreshold", "two"), "levelThreshold: expected an integer in [0, 4]"},
        {"ThresholdNegative", Format::Arena, SetTo("/levelThreshold", -1), "levelThreshold: expected an integer in [0, 4]"},
        {"ThresholdFourAccepted", Format::Arena, SetTo("/levelThreshold", 4), ""},
        {"ThresholdFiveRefused", Format::Arena, SetTo("/levelThreshold", 5), "levelThreshold: expected an integer in [0, 4]"},
        {"ThresholdWrittenAsFloat", Format::Arena, SetTo("/levelThreshold", 1.0), "levelThreshold: expected an integer in [0, 4]"},
        {"ArrowMissing", Format::Arena, Remove("", "arrow"), "arrow: expected [x, y, z] (missing)"},
        {"FourHiderPoints", Format::Arena, [](json& d) { d["HiderPositions"].erase(4); },
         "HiderPositions: expected an array of 5 poses, found 4"},
        {"SixHiderPoints", Format::Arena, [](json& d) { d["HiderPositions"].push_back(Pose(3, 6)); },
         "HiderPositions: expected an array of 5 poses, found 6"},
        {"HiderPointNotTriple", Format::Arena, SetTo("/HiderPositions/2/position", json::array({1, 2})),
         "HiderPositions[2].position: expected [x, y, z]"},
        {"HiderPointHasText", Format::Arena, SetTo("/HiderPositions/2/position", json::array({1, "0", 2})),
         "HiderPositions[2].position: expected [x, y, z]"},
        {"HiderPoseNotObject", Format::Arena, SetTo("/HiderPositions/2", json::array({1, 0, 2})),
         "HiderPositions[2]: expected a pose {position, rotationY}"},
        {"FloorMissingHidesNothingElse", Format::Arena, Remove("", "floor"), "floor: expected a floor {size, thickness} (missing)"},
        {"FloorNotObjectHidesItsFields", Format::Arena, SetTo("/floor", "big"), "floor: expected a floor {size, thickness}"},
        {"FloorSizeNegative", Format::Arena, SetTo("/floor/size", json::array({20, -1})),
         "floor.size: expected [width, depth] with both > 0"},
        // An arena's navmesh grid spans its boxes: no floor or box may ask for billions of cells.
        {"FloorTooLarge", Format::Arena, SetTo("/floor/size", json::array({1e9, 20})),
         "floor.size: expected [width, depth] of at most 200 m each"},
        {"WallFarOffTheFloor", Format::Arena, SetTo("/walls/4/center", json::array({1e6, 1.25, 0})),
         "walls[4]: expected a box over the floor (reaching at most 1 m past its edge, between its underside and 20 m up)"},
        {"WallTooTall", Format::Arena, SetTo("/walls/4/size", json::array({6, 1e7, 0.4})),
         "walls[4]: expected a box over the floor (reaching at most 1 m past its edge, between its underside and 20 m up)"},
        {"WallZeroHeight", Format::Arena, SetTo("/walls/4/size", json::array({6, 0, 0.4})),
         "walls[4].size: expected [x, y, z] with every size > 0"},
        {"WallBelowFloor", Format::Arena, SetTo("/walls/4/center", json::array({0, -2, 0})),
         "walls[4]: expected a box that rises above the floor (top above y = 0)"},
        {"WallsEmpty", Format::Arena, SetTo("/walls", json::array()), "walls: expected a non-empty array of boxes, found 0"},
        {"FiveSlots", Format::Arena, [](json& d) { d["powerUpSlots"].erase(5); },
         "powerUpSlots: expected an array of at least 6 points, found 5"},
        {"UnknownPowerUpName", Format::Arena, SetTo("/hiderPowerUps", json::array({"invisible", "jetpack"})),
         "hiderPowerUps[1]: expected one of none, xray, invisible, speedbooster, PassingWall"},
        {"PowerUpNameWrongCase", Format::Arena, SetTo("/seekerPowerUps", json::array({"XRay"})),
         "seekerPowerUps[0]: expected one of none, xray, invisible, speedbooster, PassingWall"},
        {"PowerUpNone", Format::Arena, SetTo("/seekerPowerUps", json::array({"none"})),
         "seekerPowerUps[0]: expected a power-up other than none"},
        {"PickupIndexNegative", Format::Arena, SetTo("/throwables/0/throwable", -1),
         "throwables[0].throwable: expected an integer >= 0"},
        {"KeyMissingOnNormalArena", Format::Arena, Remove("", "key"), "key: expected [x, y, z] (missing)"},
        // ---- arenas: placement on open floor
        {"CoinInsideWall", Format::Arena, SetTo("/coins/0", Point(1, 0)),
         "coins[0]: expected a point on open floor at least 0.8 m from every box (0.00 m from walls[4])"},
        {"CoinJustTooCloseToWall", Format::Arena, SetTo("/coins/0", Point(0, -0.95)),
         "coins[0]: expected a point on open floor at least 0.8 m from every box (0.75 m from walls[4])"},
        {"CoinJustFarEnoughFromWall", Format::Arena, SetTo("/coins/0", Point(0, -1.05)), ""},
        {"SlotTooCloseToRotatedObstacle", Format::Arena,
         [](json& d) { d["obstacles"] = {Box(-5, 1.5, 2, 0.4, 90)}; },  // turned: z 0.5..2.5; unturned it would clear by 1.3 m
         "powerUpSlots[4]: expected a point on open floor at least 0.8 m from every box (0.50 m from obstacles[0])"},
        {"KeyOutsideFloor", Format::Arena, SetTo("/key", Point(12, 0)),
         "key: expected a point inside the floor, at least 0.8 m from its edge"},
        {"SeekerInTheAir", Format::Arena, SetTo("/seekerPosition/position", json::array({0, 2, -7})),
         "seekerPosition.position: expected a point at floor height (y between 0 and 0.5)"},
        {"PortalEndsTooClose", Format::Arena, SetTo("/portals", json::array({{{"a", Point(-6, -7)}, {"b", Point(-6, -5)}}})),
         "portals[0]: expected portal ends at least 3 m apart"},
        {"PortalEndAtFloorEdge", Format::Arena, SetTo("/portals", json::array({{{"a", Point(-6, -7)}, {"b", Point(9.5, 5)}}})),
         "portals[0].b: expected a point inside the floor, at least 0.8 m from its edge"},
        {"NotJson", Format::Arena, Keep(), "line 3, column 21: expected valid JSON (", true,
         "{\n  \"name\": \"Broken\",\n  \"levelThreshold\": ,\n}\n"},
        {"TopLevelArray", Format::Arena, Keep(), "(document): expected an object at the top of the file", false, "[1, 2]"},
        // ---- bonus and boss arenas
        {"BonusFixtureLoads", Format::Bonus, Keep(), ""},
        {"BonusWithoutCoins", Format::Bonus, SetTo("/coins", json::array()), "coins: expected a non-empty array of points, found 0"},
        {"BonusWithoutStart", Format::Bonus, Remove("", "playerStart"), "playerStart: expected a pose {position, rotationY} (missing)"},
        {"BossFixtureLoads", Format::Boss, Keep(), ""},
        {"BossFourObjectives", Format::Boss, [](json& d) { d["bossHiderLevelObjectives"].erase(0); },
         "bossHiderLevelObjectives: expected an array of at least 5 poses, found 4"},
        {"BossSeekerPointMissing", Format::Boss, Remove("", "bossSeekerLevelObjective"),
         "bossSeekerLevelObjective: expected a pose {position, rotationY} (missing)"},
        {"BossObjectiveInWall", Format::Boss, SetTo("/bossHiderLevelObjectives/4/position", Point(2, 0)),
         "bossHiderLevelObjectives[4].position: expected a point on open floor at least 0.8 m from every box (0.00 m from walls[4])"},
        // ---- characters and model names
        {"RosterFixtureLoads", Format::Roster, Keep(), ""},
        {"RosterIndexOutOfOrder", Format::Roster, SetTo("/characters/1/index", 0),
         "characters[1].index: expected the entry's position in the list (1)"},
        {"RosterUnknownBody", Format::Roster, SetTo("/characters/0/body", "blob"),
         "characters[0].body: expected one of capsule, box, round"},
        {"RosterColourOutOfRange", Format::Roster, SetTo("/characters/0/bodyColor", json::array({300, 0, 0})),
         "characters[0].bodyColor: expected [r, g, b] of integers 0-255"},
        {"RosterTooSmall", Format::Roster, SetTo("/characters/0/height", 0.2), "characters[0].height: expected a number in [0.5, 3]"},
        {"RosterNameMissing", Format::Roster, Remove("/characters/1", "name"), "characters[1].name: expected a non-empty string (missing)"},
        {"NamesRepeat", Format::PlayerNames, SetTo("/2", "Pipkin"), "[2]: expected a name not used before (\"Pipkin\" repeats)"},
        {"NamesEmptyName", Format::PlayerNames, SetTo("/1", ""), "[1]: expected a non-empty string"},
        {"NamesNotArray", Format::PlayerNames, Keep(), "(document): expected a non-empty array of model names", false,
         "{\"names\": []}"},
        {"PetUnknownAccessory", Format::Pets, SetTo("/pets/0/accessory", "scarf"),
         "pets[0].accessory: expected one of none, hat, cap, crown, horns, antenna, bow"},
        {"BossesRepeatName", Format::Bosses, [](json& d) { d["bosses"].push_back(d["bosses"][0]); },
         "bosses[1].name: expected a boss name not used before"},
        // ---- throwables and the pool
        {"ThrowableUnknownType", Format::Throwables, SetTo("/throwables/0/type", "Boomerang"),
         "throwables[0].type: expected one of Simple, MouseTrap, Bomb, BearTrap, Bomb2, IceGun"},
        {"BombWithoutEffect", Format::Throwables, SetTo("/throwables/1/particle", -1),
         "throwables[1].particle: expected a pool slot >= 0 for a Bomb throwable"},
        {"ThrowableUnknownPowerUp", Format::Throwables, SetTo("/throwables/1/powerUps", json::array({"TripleHit"})),
         "throwables[1].powerUps[0]: expected one of none, DoubleHit, IncreaseDuration, FreezingEffect"},
        {"PoolFixtureLoads", Format::Pool, Keep(), ""},
        {"PoolMissesXraySlot", Format::Pool, [](json& d) { d["slots"].erase(7); },
         "slots: expected an entry for slot 10 (x-ray effect attached to the player)"},
        {"PoolSlotTwice", Format::Pool, SetTo("/slots/2/slot", 2), "slots[2].slot: expected a slot number not used before (slots[1] has it)"},
        {"PoolThrownObjectOnTimer", Format::Pool, [](json& d) { d["slots"][0]["autoDeactivate"] = true; d["slots"][0]["offDelay"] = 1; },
         "slots[0].autoDeactivate: expected false for slot 0 (the thrown object)"},
        {"PoolAutoSlotWithoutDelay", Format::Pool, SetTo("/slots/1/offDelay", 0),
         "slots[1].offDelay: expected a delay > 0 seconds for a slot whose copies come back by themselves"},
        // ---- shop
        {"ShopFixtureLoads", Format::Shop, Keep(), ""},
        {"ShopNegativePrice", Format::Shop, SetTo("/petsPrices/1", -5), "petsPrices[1]: expected an integer >= 0"},
        {"ShopAdvertOnlyOutOfRange", Format::Shop, SetTo("/rewardedAdCharacters/0", 3),
         "rewardedAdCharacters[0]: expected an index of a character (below 3)"},
        {"ShopAdvertOnlyRepeated", Format::Shop, SetTo("/rewardedAdThrowable", json::array({1, 1})),
         "rewardedAdThrowable[1]: expected an index not listed before"},
        {"ShopAdvertOnlyWithoutAdverts", Format::Shop, SetTo("/charactersRewardedAds/2", 0),
         "charactersRewardedAds[2]: expected an advert count > 0 for advert-only character 2"},
        {"ShopAdvertCountsShort", Format::Shop, [](json& d) { d["charactersRewardedAds"].erase(2); },
         "charactersRewardedAds: expected an array of 3 advert counts (one per character price), found 2"},
        // ---- missions and key chests
        {"MissionsFixtureLoads", Format::Missions, Keep(), ""},
        {"MissionUnknownType", Format::Missions, SetTo("/easy/0/type", "Jumps"),
         "easy[0].type: expected one of Levels, Speed, Invisibility, Xray, PassingWall, Coins, FreePlayers, CatchPlayers, "
         "HitPlayers, tasks"},
        {"MissionTasksInPool", Format::Missions, SetTo("/hard/0/type", "tasks"), "hard[0].type: expected a mission type other than tasks"},
        {"MissionZeroAmount", Format::Missions, SetTo("/medium/0/requiredAmount", 0),
         "medium[0].requiredAmount: expected an integer >= 1"},
        {"MissionRewardUnknownUnit", Format::Missions, SetTo("/easy/0/reward/unit", "gems"),
         "easy[0].reward.unit: expected one of coins, tickets"},
        {"TaskMissionOfOtherType", Format::Missions, SetTo("/task/type", "Levels"), "task.type: expected tasks"},
        {"EmptyMediumPool", Format::Missions, SetTo("/medium", json::array()), "medium: expected a non-empty array of missions, found 0"},
        {"KeyChestFixtureLoads", Format::KeyChest, Keep(), ""},
        {"KeyPrizeUnknownKind", Format::KeyChest, SetTo("/prizes/0/kind", "gems"), "prizes[0].kind: expected one of coins, player, tickets"},
        {"KeyCoinsWithoutAmount", Format::KeyChest, Remove("/prizes/0", "amount"), "prizes[0].amount: expected an integer >= 1 (missing)"},
        // ---- services
        {"AdsFixtureLoads", Format::Ads, Keep(), ""},
        {"AdsFillRateAboveOne", Format::Ads, SetTo("/simulation/rewarded/fillRate", 1.5),
         "simulation.rewarded.fillRate: expected a number in [0, 1]"},
        {"AdsLatencyReversed", Format::Ads, SetTo("/simulation/banner/latency", json::array({2, 1})),
         "simulation.banner.latency: expected [min, max] seconds with min <= max"},
        {"AdsBadTestDevice", Format::Ads, SetTo("/testDevices/1", "my-phone"),
         "testDevices[1]: expected \"SIMULATOR\" or 32 hexadecimal characters"},
        {"AdsUnitIdEmpty", Format::Ads, SetTo("/RewardedId", ""), "RewardedId: expected a non-empty string"},
        {"AnalyticsFixtureLoads", Format::Analytics, Keep(), ""},
        {"AnalyticsDefaultNotInteger", Format::Analytics, SetTo("/remoteConfig/0/default", "yes"),
         "remoteConfig[0].default: expected an integer written as text, e.g. \"1\""},
        {"AnalyticsSettingOutOfOrder", Format::Analytics, SetTo("/remoteConfig/0/field", "autoIad"),
         "remoteConfig[0].field: expected iAdOnFirstLevel (the settings' fixed order)"},
        {"AnalyticsKeyShared", Format::Analytics, SetTo("/remoteConfig/3/key", "appOpenAd"),
         "remoteConfig[3].key: expected a key not used by another setting"},
        {"AnalyticsSettingMissing", Format::Analytics, [](json& d) { d["remoteConfig"].erase(7); },
         "remoteConfig: expected an array of 8 settings, found 7"},
        {"AdsUnknownTier", Format::Ads, SetTo("/deviceTier", "ultra"), "deviceTier: expected \"low\", \"mid\" or \"high\""},
        {"AdsUnknownTierFormat", Format::Ads, SetTo("/tierAllowedAds", json{{"low", {"Video"}}}),
         "tierAllowedAds.low[0]: expected one of Interstitials, FallbackiAd, RewardedAds, Banner, AppOpen"},
        {"StoreFixtureLoads", Format::Store, Keep(), ""},
        {"StoreUrlWithoutScheme", Format::Store, SetTo("/validation/activeURL", "validation.example.invalid/r"),
         "validation.activeURL: expected an http:// or https:// address"},
        {"StoreProductTwice", Format::Store, SetTo("/products/1/id", "p.cp100"), "products[1].id: expected an id not used by another product"},
        {"StoreNegativePrice", Format::Store, SetTo("/products/0/price", -1), "products[0].price: expected a number >= 0"},
        {"StoreNoProducts", Format::Store, SetTo("/products", json::array()), "products: expected", true},
    };
    return cases;
}

class ContentMalformedFile : public ::testing::TestWithParam<MalformedCase> {};

// Runs once per row. The folder, document and file are made anew each time, so rows do not depend
// on their order.
TEST_P(ContentMalformedFile, IsRefusedWithFieldPathAndExpectation) {
    const MalformedCase& c = GetParam();
    // Lives to the end of the test body, so the file is there while the loader reads it and is
    // removed on every way out, including the early return and a failed ASSERT.
    TempDir dir;
    json doc = Fixture(c.format);
    c.change(doc);
    // The argument type picks the overload: a json document is serialised, while a std::string
    // goes to disk unchanged. Raw text passed as json would become one quoted string and lose its
    // syntax error.
    const fs::path file = c.rawText.empty() ? dir.Write("levels/level03.json", doc) : dir.Write("levels/level03.json", c.rawText);

    const std::vector<std::string> errors = Load(c.format, file);

    if (c.expected.empty()) {
        // GoogleTest evaluates the streamed part only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    // Messages begin with the path given to the loader, written with forward slashes. Since the
    // folder name differs on each run, this part is put together here and not in the table.
    const std::string expected = file.generic_string() + ": " + c.expected;
    // Must be an ASSERT: it leaves the test when the count is wrong, so errors[0] below exists. It
    // also catches a loader that reports follow-on errors, for example for the fields inside a
    // floor that is not an object.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // A message shorter than the expected prefix is compared whole and so fails. The full message
    // is printed because the cut one would hide the rest.
    if (c.prefixOnly) EXPECT_EQ(errors[0].substr(0, expected.size()), expected) << errors[0];
    else EXPECT_EQ(errors[0], expected);
}

// Makes one test per row and names it after the row instead of its number, so a single case can be
// picked with a filter and keeps its name when rows are inserted above it.
INSTANTIATE_TEST_SUITE_P(Content, ContentMalformedFile, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

}  // namespace
