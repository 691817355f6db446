/*
 * Reads the JSON files of a content folder into one object and gathers their errors and warnings
 * instead of stopping at the first. Load runs the arenas, then the single files, each loader's
 * result passing through Take, which files the messages and keeps the data only on success. The
 * flags Take returns decide which comparisons between files and which spawn checks run afterwards,
 * so a refused file causes no follow-up messages. Logging comes last, once errors_ is complete.
 */
#include "content/ContentLibrary.h"

#include <cstdio>
#include <map>
#include <system_error>

#include <spdlog/spdlog.h>

#include "content/ArenaNavigation.h"
#include "content/JsonReader.h"
#include "shared/PlayerNames.h"

namespace hideseek::content {

namespace fs = std::filesystem;

namespace {

// n for "levelNN.json" (one to three digits), else 0.
int LevelNumber(std::string_view file) {
    constexpr std::string_view kPrefix = "level", kSuffix = ".json";
    // Demands at least one character between prefix and suffix: "level.json" has 10 characters and
    // is turned down, "level1.json" has 11 and goes on.
    if (file.size() <= kPrefix.size() + kSuffix.size() || file.substr(0, kPrefix.size()) != kPrefix ||
        file.substr(file.size() - kSuffix.size()) != kSuffix)
        return 0;
    const std::string_view digits = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
    // Three digits keep n at 999 or less, so the sum below cannot overflow. Leading zeros change
    // nothing: "level7.json" and "level007.json" both give 7.
    if (digits.size() > 3) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

fs::path ContentLibrary::DefaultRoot() { return fs::path(HIDESEEK_CONTENT_DIR); }

std::string ContentLibrary::Label(const fs::path& relative) const { return (root_ / relative).generic_string(); }

void ContentLibrary::CrossFail(const fs::path& relative, std::string_view path, std::string_view expectation) {
    errors_.push_back(FieldError(Label(relative), path, expectation));
}

// Keeps the warnings even when the file is refused. On failure `into` is left untouched, so a
// member stays default-constructed, and the returned flag must be looked at before that data is
// compared with anything.
template <class T>
bool ContentLibrary::Take(Result<T> result, T& into) {
    warnings_.insert(warnings_.end(), result.warnings().begin(), result.warnings().end());
    if (!result.ok()) {
        errors_.insert(errors_.end(), result.errors().begin(), result.errors().end());
        return false;
    }
    into = std::move(result).value();
    return true;
}

void ContentLibrary::LoadLevels() {
    // Normal arenas are numbered from 01 without gaps; a gap is reported as the missing file.
    int highest = 0;
    std::map<int, fs::path> found;
    std::error_code ec;
    // With the error_code overloads an absent levels folder ends the loop instead of throwing;
    // found then stays empty and the loop below reports level01.json.
    for (fs::directory_iterator it(root_ / "levels", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        const int number = LevelNumber(file);
        if (number <= 0) continue;
        found[number] = fs::path("levels") / file;
        highest = std::max(highest, number);
    }
    // Runs to the highest number found, and at least once. With files 1 and 3, highest is 3: 1 and
    // 3 are opened under the names found, while 2 gets the composed name level02.json, whose
    // failed load reports the gap.
    for (int n = 1; n <= std::max(highest, 1); ++n) {
        fs::path relative;
        if (auto it = found.find(n); it != found.end()) relative = it->second;
        else {
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.json", n);
            relative = fs::path("levels") / name;
        }
        ArenaData arena;
        const bool loaded = Take(LoadArena(root_ / relative, ArenaKind::normal), arena);
        // A refused arena still takes its slot, because the index must stay number - 1 and the
        // three vectors must stay aligned. levelLoaded_ tells such a placeholder from real data.
        levels_.push_back(std::move(arena));
        levelFiles_.push_back(relative);
        levelLoaded_.push_back(loaded);
    }
}

ContentLibrary ContentLibrary::Load(const fs::path& root, Spawns spawns) {
    ContentLibrary lib;
    lib.root_ = root;
    lib.LoadLevels();
    lib.bonusLoaded_ = lib.Take(LoadArena(root / "levels/bonus.json", ArenaKind::bonus), lib.bonus_);
    lib.bossLoaded_ = lib.Take(LoadArena(root / "levels/boss.json", ArenaKind::boss), lib.boss_);
    const bool namesOk = lib.Take(LoadPlayerNames(root / "characters/player_names.json"), lib.playerNames_);
    const bool rosterOk = lib.Take(LoadRoster(root / "characters.json"), lib.roster_);
    const bool petsOk = lib.Take(LoadPets(root / "pets.json"), lib.pets_);
    const bool throwablesOk = lib.Take(LoadThrowables(root / "throwables.json"), lib.throwables_);
    lib.Take(LoadBosses(root / "bosses.json"), lib.bosses_);
    const bool poolOk = lib.Take(LoadPool(root / "pool.json"), lib.pool_);
    const bool shopOk = lib.Take(LoadShop(root / "shop.json"), lib.shop_);
    lib.Take(LoadMissions(root / "missions.json"), lib.missions_);
    lib.Take(LoadKeyChest(root / "keychest.json"), lib.keyChest_);
    lib.Take(LoadAds(root / "ads.json"), lib.ads_);
    lib.Take(LoadAnalytics(root / "analytics.json"), lib.analytics_);
    lib.Take(LoadStore(root / "store.json"), lib.store_);
    lib.CheckAcrossFiles(rosterOk, namesOk, petsOk, throwablesOk, poolOk, shopOk);
    if (spawns == Spawns::checked) lib.CheckNavigation();

    for (const std::string& w : lib.warnings_) spdlog::warn("{}", w);
    for (const std::string& e : lib.errors_) spdlog::error("{}", e);
    if (lib.ok()) spdlog::info("content: loaded {} levels, {} characters from {}", lib.levels_.size(),
                               lib.roster_.characters.size(), root.generic_string());
    else spdlog::error("content: {} problem(s) in {}", lib.errors_.size(), root.generic_string());
    return lib;
}

// Hands out pointers into levels_, bonus_ and boss_, so none of them may be changed or resized
// until ProblemsOfAll returns. Arenas that failed to load are left out because that check needs
// arenas whose fields passed.
void ContentLibrary::CheckNavigation() {
    std::vector<std::pair<const ArenaData*, std::string>> arenas;
    for (std::size_t l = 0; l < levels_.size(); ++l)
        if (levelLoaded_[l]) arenas.emplace_back(&levels_[l], Label(levelFiles_[l]));
    if (bonusLoaded_) arenas.emplace_back(&bonus_, Label("levels/bonus.json"));
    if (bossLoaded_) arenas.emplace_back(&boss_, Label("levels/boss.json"));
    for (std::vector<std::string>& problems : ArenaNavigation::ProblemsOfAll(arenas))
        for (std::string& problem : problems) errors_.push_back(std::move(problem));
}

// Each block is guarded by the flags of the files it reads: a refused file holds empty data and
// would otherwise look like a list of the wrong length.
void ContentLibrary::CheckAcrossFiles(bool rosterOk, bool namesOk, bool petsOk, bool throwablesOk, bool poolOk,
                                      bool shopOk) {
    const fs::path names = "characters/player_names.json", characters = "characters.json", shop = "shop.json";

    // The model names are also compiled in (shared/PlayerNames.h) and saved indices refer to both.
    if (namesOk) {
        if (playerNames_.size() != Count<PlayerNames>)
            CrossFail(names, "", "an array of " + std::to_string(Count<PlayerNames>) + " entries (shared/PlayerNames.h), found " +
                                     std::to_string(playerNames_.size()));
        // Stops at the shorter list, so the index stays valid in both after a count mismatch; the
        // entries that do exist are still compared one by one.
        for (std::size_t i = 0; i < playerNames_.size() && i < Count<PlayerNames>; ++i)
            if (playerNames_[i] != PlayerModelName(static_cast<int64_t>(i)))
                CrossFail(names, "[" + std::to_string(i) + "]",
                          "\"" + std::string(PlayerModelName(static_cast<int64_t>(i))) + "\" (shared/PlayerNames.h)");
    }
    if (rosterOk && namesOk) {
        const auto& list = roster_.characters;
        if (list.size() != playerNames_.size())
            CrossFail(characters, "characters",
                      "an array of " + std::to_string(playerNames_.size()) + " entries (one per name in " +
                          names.generic_string() + "), found " + std::to_string(list.size()));
        for (std::size_t i = 0; i < list.size() && i < playerNames_.size(); ++i)
            if (list[i].name != playerNames_[i])
                CrossFail(characters, "characters[" + std::to_string(i) + "].name",
                          "\"" + playerNames_[i] + "\" (entry " + std::to_string(i) + " of " + names.generic_string() + ")");
    }

    // Prices belong to items by position alone, so the count is the one thing to check here: 10
    // items with 9 prices give one message ending in "found 9".
    auto checkPrices = [&](const std::vector<int32_t>& prices, std::size_t items, const char* field, const char* source) {
        if (prices.size() != items)
            CrossFail(shop, field, "an array of " + std::to_string(items) + " entries (one per entry of " + source +
                                       "), found " + std::to_string(prices.size()));
    };
    if (shopOk && rosterOk) checkPrices(shop_.characterPrices, roster_.characters.size(), "characterPrices", "characters.json");
    if (shopOk && petsOk) checkPrices(shop_.petsPrices, pets_.pets.size(), "petsPrices", "pets.json");
    if (shopOk && throwablesOk)
        checkPrices(shop_.throwablePrices, throwables_.throwables.size(), "throwablePrices", "throwables.json");

    if (throwablesOk && poolOk) {
        const auto& list = throwables_.throwables;
        // A negative particle skips the pool lookup and is accepted as it is.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].particle >= 0 && !pool_.Find(list[i].particle))
                CrossFail("throwables.json", "throwables[" + std::to_string(i) + "].particle", "a slot listed in pool.json");
    }

    if (throwablesOk) {
        // The highest pickup index accepted is count - 1: with 8 throwables, 7 passes and 8 is
        // reported. The count is cast to int32_t so that the comparison stays signed.
        const std::size_t count = throwables_.throwables.size();
        auto checkPickups = [&](const ArenaData& arena, const fs::path& file) {
            for (std::size_t i = 0; i < arena.throwables.size(); ++i)
                if (arena.throwables[i].throwable >= static_cast<int32_t>(count))
                    CrossFail(file, "throwables[" + std::to_string(i) + "].throwable",
                              "an index below " + std::to_string(count) + " (entries of throwables.json)");
        };
        for (std::size_t l = 0; l < levels_.size(); ++l)
            if (levelLoaded_[l]) checkPickups(levels_[l], levelFiles_[l]);
        if (bossLoaded_) checkPickups(boss_, "levels/boss.json");
    }
}

}  // namespace hideseek::content
