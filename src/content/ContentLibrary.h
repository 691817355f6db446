#pragma once
// Every content file of the game, loaded and checked together. Each file is checked by its own
// loader; the library adds the checks that span files (roster against the model names, prices
// against the item lists, effect slots against the pool, pickups against the throwables) and
// gathers every message, so one run reports everything that is wrong with a content folder.
//
// Folder layout, relative to the root:
//   levels/level01.json ... levelNN.json   normal arenas, description index = number - 1
//   levels/bonus.json, levels/boss.json
//   characters.json, characters/player_names.json, pets.json, throwables.json, bosses.json,
//   pool.json, shop.json, missions.json, keychest.json, ads.json, analytics.json,
//   store.json
#include <filesystem>
#include <string>
#include <vector>

#include "content/AdsData.h"
#include "content/AnalyticsData.h"
#include "content/StoreData.h"
#include "content/ArenaData.h"
#include "content/BossesData.h"
#include "content/KeyChestData.h"
#include "content/MissionsData.h"
#include "content/PetsData.h"
#include "content/PoolData.h"
#include "content/RosterData.h"
#include "content/ShopData.h"
#include "content/ThrowablesData.h"

namespace hideseek::content {

class ContentLibrary {
public:
    // The content folder of this checkout (HIDESEEK_CONTENT_DIR).
    static std::filesystem::path DefaultRoot();

    // Whether Load also builds every arena's navmesh to check its spawns (ArenaNavigation): what the
    // game does at start. It takes about 10 ms per arena, so code that only reads content already
    // checked (the shipped folder in tests) may skip it.
    enum class Spawns { checked, unchecked };

    // Loads everything under root. Never throws; check ok() and errors(). Errors and warnings are
    // also logged, one line each. Data of a refused file is left empty.
    static ContentLibrary Load(const std::filesystem::path& root = DefaultRoot(), Spawns spawns = Spawns::checked);

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    const std::filesystem::path& root() const { return root_; }

    const std::vector<ArenaData>& levels() const { return levels_; }
    const ArenaData& bonus() const { return bonus_; }
    const ArenaData& boss() const { return boss_; }
    const std::vector<std::string>& playerNames() const { return playerNames_; }
    const RosterData& roster() const { return roster_; }
    const PetsData& pets() const { return pets_; }
    const ThrowablesData& throwables() const { return throwables_; }
    const BossesData& bosses() const { return bosses_; }
    const PoolData& pool() const { return pool_; }
    const ShopData& shop() const { return shop_; }
    const MissionsData& missions() const { return missions_; }
    const KeyChestData& keyChest() const { return keyChest_; }
    const AdsData& ads() const { return ads_; }
    const AnalyticsData& analytics() const { return analytics_; }
    const StoreData& store() const { return store_; }

private:
    template <class T>
    bool Take(Result<T> result, T& into);
    std::string Label(const std::filesystem::path& relative) const;
    void CrossFail(const std::filesystem::path& relative, std::string_view path, std::string_view expectation);
    void LoadLevels();
    // Every spawn of every loaded arena on its navmesh and reachable (ArenaNavigation).
    void CheckNavigation();
    void CheckAcrossFiles(bool rosterOk, bool namesOk, bool petsOk, bool throwablesOk, bool poolOk, bool shopOk);

    std::filesystem::path root_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    std::vector<std::filesystem::path> levelFiles_;  // relative, index-aligned with levels_
    std::vector<bool> levelLoaded_;

    std::vector<ArenaData> levels_;
    ArenaData bonus_, boss_;
    bool bonusLoaded_ = false, bossLoaded_ = false;
    std::vector<std::string> playerNames_;
    RosterData roster_;
    PetsData pets_;
    ThrowablesData throwables_;
    BossesData bosses_;
    PoolData pool_;
    ShopData shop_;
    MissionsData missions_;
    KeyChestData keyChest_;
    AdsData ads_;
    AnalyticsData analytics_;
    StoreData store_;
};

}  // namespace hideseek::content
