/*
 * Builds JSON documents in memory and writes them to a throwaway folder, where the loaders can
 * read them as real files. Small helpers for boxes, poses, points, looks and missions are combined
 * into one fixture per format, and the bonus and boss arenas are derived from the normal one.
 * Tests edit the returned copy, pass it to TempDir::Write and load the path they get back. The
 * TempDir has to outlive that load, because its destructor deletes the folder.
 */
#pragma once
// Small valid content documents for the loader tests, and a temporary folder to write them to.
// Each fixture is the least a file needs to load, so a test changes one field and sees exactly
// the refusal that field causes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "shared/PlayerNames.h"

namespace content_test {

using nlohmann::json;
namespace fs = std::filesystem;

// Owns one uniquely named folder and deletes it with its contents. Copying is disabled because two
// owners would share a folder that the first destructor removes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "hideseek_content_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
        // literal. It returns null on failure; path_ then stays empty and the destructor removes
        // nothing.
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without a filesystem exception, which would end
        // the program if it left a destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

    // The path must be relative, since joining an absolute one would discard path_.
    fs::path Write(const fs::path& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        // An ofstream does not create folders, and callers pass paths such as levels/level03.json.
        fs::create_directories(file.parent_path());
        // The temporary stream is flushed and closed at the end of this statement, before the
        // caller gets the path. Binary mode keeps line ends as written.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path Write(const fs::path& relative, const json& doc) const { return Write(relative, doc.dump(2)); }

private:
    fs::path path_;
};

// Centre height 1.25 with size 2.5 makes the box stand on the floor, from y = 0 to 2.5. sx and sz
// are full lengths, so Box(0, 0, 6, 0.4) covers x -3 to 3.
inline json Box(double x, double z, double sx, double sz, double rot = 0) {
    json b = {{"center", {x, 1.25, z}}, {"size", {sx, 2.5, sz}}};
    // Left out when 0, so the fixtures also show that a box loads without it.
    if (rot != 0) b["rotationY"] = rot;
    return b;
}
inline json Pose(double x, double z, double rot = 0) { return {{"position", {x, 0, z}}, {"rotationY", rot}}; }
inline json Point(double x, double z) { return json::array({x, 0, z}); }

// A 20 x 20 m arena: the boundary (walls[0..3], inner faces at +-9.6) and one wall across the
// middle, walls[4], covering x -3..3 and z -0.2..0.2.
inline json ArenaFixture() {
    return {
        {"name", "Fixture"},
        {"floor", {{"size", {20, 20}}}},
        {"walls", {Box(0, 9.8, 20, 0.4), Box(0, -9.8, 20, 0.4), Box(9.8, 0, 0.4, 19.2), Box(-9.8, 0, 0.4, 19.2),
                   Box(0, 0, 6, 0.4)}},
        {"levelThreshold", 1},
        {"seekerPosition", Pose(0, -7)},
        {"grendlaPosition", Pose(-2, -7)},
        {"HiderPositions", {Pose(-6, 6), Pose(6, 6, 90), Pose(0, 4), Pose(-6, -4), Pose(6, -4)}},
        {"arrow", Point(2, -7)},
        {"powerUpSlots", {Point(-8, -8), Point(8, -8), Point(-8, 8), Point(8, 8), Point(-5, 0), Point(5, 0)}},
        {"coins", {Point(0, -3), Point(0, 3)}},
        {"throwables", {{{"position", Point(3, -5)}, {"throwable", 0}}}},
        {"key", Point(-8, 0)},
    };
}

// Drops what only a match needs and keeps the floor, walls and coins, so a changed wall in
// ArenaFixture moves here too.
inline json BonusFixture() {
    json a = ArenaFixture();
    for (const char* k : {"levelThreshold", "seekerPosition", "grendlaPosition", "HiderPositions", "arrow", "powerUpSlots",
                          "throwables", "key"})
        a.erase(k);
    a["playerStart"] = Pose(0, -7);
    return a;
}

inline json BossFixture() {
    json a = ArenaFixture();
    a.erase("key");
    // Five poses are the minimum, so removing one is enough for a refusal. The last, at (0, 6), is
    // the one a test moves into walls[4].
    a["bossHiderLevelObjectives"] = {Pose(-6, 6), Pose(6, 6), Pose(-6, -4), Pose(6, -4), Pose(0, 6)};
    a["bossSeekerLevelObjective"] = Pose(0, -7);
    return a;
}

// The fields that characters, pets and bosses have in common; callers add the name and, for the
// roster, the index.
inline json Look(const char* body, double height) {
    return {{"body", body}, {"bodyColor", {200, 100, 50}}, {"height", height}};
}

inline json RosterFixture() {
    json list = json::array();
    for (int i = 0; i < 2; ++i) {
        json c = Look(i == 0 ? "capsule" : "round", 1.5);
        c["index"] = i;
        c["name"] = std::string(hideseek::PlayerModelName(i));
        list.push_back(c);
    }
    return {{"characters", list}};
}

// The list itself is the top level here, so pointers into it start with the index, as in "/2".
inline json PlayerNamesFixture() { return json::array({"Pipkin", "Bramblet", "Puddlewick"}); }

// The first entry shows that a Simple throwable may have particle -1; the second is a Bomb, which
// needs a slot of 0 or more.
inline json ThrowablesFixture() {
    return {{"throwables",
             {{{"name", "Ball"}, {"type", "Simple"}, {"animationParameter", "HitBack"}, {"particle", -1}, {"color", {255, 0, 0}}},
              {{"name", "Bomb"}, {"type", "Bomb"}, {"animationParameter", "BombHit"}, {"particle", 5}, {"color", {0, 0, 255}}}}}};
}

inline json PoolFixture() {
    json slots = json::array();
    for (int s : {0, 2, 3, 4, 6, 8, 9, 10, 12, 13, 14, 16}) {
        // Slots 0, 9, 10 and 14 stay out until something returns them, so they carry no offDelay;
        // the others need one above 0.
        const bool autoReturn = s != 0 && s != 9 && s != 10 && s != 14;
        json e = {{"slot", s}, {"name", "slot"}, {"prefab", "Burst"}, {"maxLimit", 4}, {"autoDeactivate", autoReturn}};
        if (autoReturn) e["offDelay"] = 1.0;
        slots.push_back(e);
    }
    return {{"slots", slots}};
}

inline json ShopFixture() {
    // Advert counts run parallel to the character prices. Character 2 and throwable 1 are
    // advert-only, and an empty list is accepted for pets.
    return {{"characterPrices", {0, 250, 500}}, {"rewardedAdCharacters", {2}}, {"charactersRewardedAds", {0, 3, 5}},
            {"petsPrices", {500, 750}},        {"rewardedAdPets", json::array()},
            {"throwablePrices", {0, 300}},     {"rewardedAdThrowable", {1}}};
}

inline json Mission(const char* type, int amount) {
    return {{"type", type}, {"requiredAmount", amount}, {"reward", {{"unit", "coins"}, {"amount", 100}}}};
}

inline json MissionsFixture() {
    return {{"easy", {Mission("Levels", 2)}}, {"medium", {Mission("Coins", 250)}}, {"hard", {Mission("HitPlayers", 10)}},
            {"task", Mission("tasks", 3)}};
}

inline json KeyChestFixture() {
    // The player prize has no amount, while coins need one of at least 1.
    return {{"prizes", {{{"kind", "coins"}, {"amount", 100}}, {{"kind", "tickets"}, {"amount", 1}}, {{"kind", "player"}}}}};
}

inline json AdsFixture() {
    json format = {{"fillRate", 0.9}, {"latency", {0.5, 1.5}}};
    return {{"InterstitialId", "i"}, {"RewardedId", "r"}, {"AppOpenId", "o"}, {"FallbackId", "f"}, {"BannerId", "b"},
            {"NewInterstitialId", "ni"}, {"NewRewardedId", "nr"}, {"adDelay", 30},
            {"testDevices", {"SIMULATOR", "0123456789abcdef0123456789ABCDEF"}},
            {"simulation", {{"interstitial", format}, {"fallback", format}, {"rewarded", format}, {"banner", format},
                            {"appOpen", format}}}};
}

// Key and field are equal here, which keeps the keys distinct; the default is a number written as
// text.
inline json AnalyticsFixture() {
    json list = json::array();
    for (const char* f : {"iAdOnFirstLevel", "appOpenAd", "AdOnPauseRestart", "autoIad", "hideBanner", "crossPromotion",
                          "freeTickets", "canShowAutoIAd"})
        list.push_back({{"field", f}, {"key", f}, {"default", "0"}});
    return {{"gameKey", "g"}, {"facebookAppId", "1"}, {"remoteConfig", list}};
}

inline json StoreFixture() {
    return {{"consumaleIapSkus", {"p.cp100"}},
            {"nonConsumaleIapSkus", {"p.noads"}},
            {"products", json::array({{{"id", "p.cp100"}, {"localizedPrice", "$0.99"}, {"price", 0.99}},
                                      {{"id", "p.noads"}, {"localizedPrice", "$2.99"}, {"price", 2.99}}})},
            {"validation", {{"activeURL", "https://validation.example.invalid/receipts"}}}};
}

}  // namespace content_test
