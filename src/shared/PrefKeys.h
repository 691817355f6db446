#pragma once
// Every key of the saved progress, with its type and the value a missing key reads as.
//
// Flags are the ints 0 and 1. A key marked "written only" is never read by the game; it carries
// default 0 so that a debug read still means something. Keys built from an index all go through
// IndexedKey, so the "Character10" rule lives in one place.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "shared/Enums.h"

namespace hideseek::keys {

// Name is std::string_view for the fixed keys below and std::string for computed ones.
template <class Name>
struct IntKeyT {
    Name name;
    int32_t def = 0;

    int32_t Get() const { return engine::PlayerPrefs::GetInt(name, def); }
    // Some keys are read in one place with a different default ("Easy" as a required amount).
    int32_t GetOr(int32_t fallback) const { return engine::PlayerPrefs::GetInt(name, fallback); }
    void Set(int32_t value) const { engine::PlayerPrefs::SetInt(name, value); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

template <class Name>
struct FloatKeyT {
    Name name;
    float def = 0.0f;

    float Get() const { return engine::PlayerPrefs::GetFloat(name, def); }
    void Set(float value) const { engine::PlayerPrefs::SetFloat(name, value); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

template <class Name>
struct StringKeyT {
    Name name;
    std::string_view def;  // always a literal

    std::string Get() const { return engine::PlayerPrefs::GetString(name, def); }
    void Set(std::string_view value) const { engine::PlayerPrefs::SetString(name, value); }
    bool Has() const { return engine::PlayerPrefs::HasKey(name); }
    void Delete() const { engine::PlayerPrefs::DeleteKey(name); }
};

using IntKey = IntKeyT<std::string_view>;
using FloatKey = FloatKeyT<std::string_view>;
using StringKey = StringKeyT<std::string_view>;
using ComputedIntKey = IntKeyT<std::string>;
using ComputedStringKey = StringKeyT<std::string>;

// prefix followed by the decimal index, no separator, no leading zeros: ("Character", 10) ->
// "Character10". A negative index keeps its minus sign ("Character-1"); the game never writes
// such a key, so reading one just yields the default.
std::string IndexedKey(std::string_view prefix, int32_t index);

struct IntKeyFamily {
    std::string_view prefix;
    int32_t def = 0;

    ComputedIntKey At(int32_t index) const { return {IndexedKey(prefix, index), def}; }
};

struct StringKeyFamily {
    std::string_view prefix;
    std::string_view def;

    ComputedStringKey At(int32_t index) const { return {IndexedKey(prefix, index), def}; }
};

// ---- Match, level sequence and currencies ----
inline constexpr IntKey CurrentLevel{"CurrentLevel", 0};  // zero-based; shown as index + 1
inline constexpr IntKey AllLevelsCompleted{"AllLevelsCompleted", 0};
inline constexpr IntKey BonusLevelCheck{"BonusLevelCheck", 0};  // level index of the last bonus offer
inline constexpr IntKey BossLevelCheck{"BossLevelCheck", 0};    // 0 offers the boss again
inline constexpr IntKey BossAlreadyPlay{"BossAlreadyPlay", 0};
inline constexpr IntKey CurrentBoss{"CurrentBoss", 0};
inline constexpr IntKeyFamily BossIndex{"BossIndex", 0};  // 1 once boss model i has been used
inline constexpr IntKey GameCoins{"GameCoins", 0};
inline constexpr IntKey Tickets{"Tickets", 0};
inline constexpr IntKey Keys{"Keys", 0};
inline constexpr IntKey LevelKey{"LevelKey", 0};
inline constexpr IntKey Tutorial{"Tutorial", 0};
inline constexpr IntKey CurrentMode{"CurrentMode", 0};  // a `mode` value; written only
inline constexpr StringKey Username{"username", ""};
inline constexpr IntKey RateUsCheck{"RateUsCheck", 0};

// ---- Inventory, unlocks and selection ----
inline constexpr IntKey CurrentCharacter{"CurrentCharacter", 0};
inline constexpr StringKeyFamily Character{"Character", ""};  // unlock mark per character
inline constexpr IntKey UnlockCharacters{"UnlockCharacters", 1};  // characters owned; character 0 is free
inline constexpr IntKey AllCharacters{"AllCharacters", 0};
inline constexpr IntKey AllinOne{"AllinOne", 0};
inline constexpr IntKey CurrentCharacterAccessory{"CurrentCharacterAccessory", 0};  // written only
inline constexpr StringKeyFamily CharacterAccessory{"CharacterAccessory", ""};
inline constexpr IntKey CurrentPet{"CurrentPet", 0};
inline constexpr StringKeyFamily Pet{"Pet", ""};
inline constexpr IntKey CurrentThrowable{"CurrentThrowable", 0};  // also the seeker's marker colour
inline constexpr StringKeyFamily Throwable{"Throwable", ""};
inline constexpr IntKeyFamily RewardedAdsCharacter{"RewardedAdsCharacter", 0};  // adverts watched towards character i
inline constexpr IntKey RewardedCountSaved{"RewardedCountSaved", 0};
inline constexpr IntKey NewItemUnlocked{"NewItemUnlocked", 0};
inline constexpr IntKey CurrentControls{"CurrentControls", 0};

// ---- Unlock progress bars after a level; fills are 0..1 ----
inline constexpr IntKey BarOrder{"BarOrder", 0};  // 1 character bar next, 0 pet bar
inline constexpr FloatKey StartSliderValue{"StartSliderValue", 0.0f};
inline constexpr FloatKey EndSliderValue{"EndSliderValue", 0.2f};
inline constexpr FloatKey StartPetSliderValue{"StartPetSliderValue", 0.0f};
inline constexpr FloatKey EndPetSliderValue{"EndPetSliderValue", 0.2f};
inline constexpr IntKey NotIntrestedCharacter{"NotIntrestedCharacter", 0};
inline constexpr IntKey NotIntrestedPet{"NotIntrestedPet", -1};  // -1: no pet dismissed
inline constexpr IntKey GetCharacterNowShown{"GetCharacterNowShown", 0};  // written only
inline constexpr IntKey GetPetNowShown{"GetPetNowShown", 0};              // written only
inline constexpr IntKey ThrowablesNowCheck{"ThrowablesNowCheck", 0};

// ---- Daily missions and timed rewards ----
// Today's progress of one mission kind: "Daily " + the kind's name, e.g. "Daily Coins". A value
// outside MissionTypes gives the bare "Daily ", which the game never writes.
ComputedIntKey DailyMissionKey(MissionTypes kind);
inline constexpr IntKey Easy{"Easy", 0};  // today's mission index; also read as an amount with default 250
inline constexpr IntKey Medium{"Medium", 0};
inline constexpr IntKey Hard{"Hard", 0};
inline constexpr IntKey MissionEasy{"MissionEasy", 0};  // last shown mission index; written only
inline constexpr IntKey MissionMedium{"MissionMedium", 0};
inline constexpr IntKey MissionHard{"MissionHard", 0};
inline constexpr IntKey EasyComplete{"EasyComplete", 0};
inline constexpr IntKey MediumComplete{"MediumComplete", 0};
inline constexpr IntKey HardComplete{"HardComplete", 0};
inline constexpr IntKeyFamily EasyMissions{"EasyMissions", 0};
inline constexpr IntKeyFamily MediumMissions{"MediumMissions", 0};
inline constexpr IntKeyFamily HardMissions{"HardMissions", 0};
inline constexpr IntKeyFamily MissionCollected{"MissionCollected", 0};
inline constexpr IntKey TaskMissionCollected{"TaskMissionCollected", 0};
inline constexpr IntKey BigRewardClaim{"BigRewardClaim", 0};
inline constexpr IntKey CharacterIndex{"CharacterIndex", 0};
inline constexpr IntKey MissionFirstShow{"MissionFirstShow", 0};
inline constexpr IntKey EnvironmentLevel0{"EnvironmentLevel0", 0};  // read only
inline constexpr IntKey MyRewardKey{"MY_REWARD_KEY", 0};

// The daily time tracker's keys: the bare name for tracker id 0, else "<name>_<id>". A negative
// id keeps its sign ("DebugTime_-42").
std::string TrackerKey(std::string_view name, int32_t trackerId);
// ISO 8601 round-trip date-time text of the last daily refresh.
ComputedStringKey LastOpenInstanceTime(int32_t trackerId);
// Only ever deleted, on reset.
ComputedStringKey DebugTime(int32_t trackerId);

// ---- Front end, sound, leaderboard, services ----
inline constexpr IntKey StoreUnlocked{"StoreUnlocked", 0};
inline constexpr IntKey AccessoryTutorial{"AccessoryTutorial", 0};
inline constexpr IntKey AccessoryTutorialStarted{"AccessoryTutorialStarted", 0};  // 0 not started, 1 running, 2 done
inline constexpr IntKey LeaderboardShown{"LeaderboardShown", 0};
inline constexpr IntKey RateUs{"RateUs", 0};
inline constexpr FloatKey MusicVolume{"MusicVolume", 1.0f};
inline constexpr FloatKey SfxVolume{"SfxVolume", 1.0f};
inline constexpr StringKey Haptics{"Haptics", "True"};  // "True" or "False"
// Mute switch of an audio source, keyed by the source's scene name; "True" means on.
ComputedStringKey AudioSourceSwitch(std::string_view sourceName);
inline constexpr IntKey HighScoreCount{"HighScoreCount", 0};
inline constexpr StringKeyFamily PlayerName{"PlayerName", ""};  // leaderboard row i
inline constexpr IntKeyFamily PlayerScore{"PlayerScore", 0};
inline constexpr IntKey NoAds{"NoAds", 0};
inline constexpr IntKey ConsentValue{"consentValue", -1};  // -1 not asked, 1 granted
inline constexpr IntKey ConsentUMPValue{"consentUMPValue", -1};
inline constexpr IntKey FirstStart{"FirstStart", 0};  // written 1 at first start; only its existence is tested
// A remotely configured advert switch, named by a scene setting of the analytics manager.
ComputedIntKey RemoteConfigSwitch(std::string_view name);
inline constexpr StringKey Model{"model", ""};  // state-machine framework's model; empty means level 1

// ---- Unlock marks ----
// An item is owned when its key holds exactly this text; anything else, or no key, is locked.
inline constexpr std::string_view kUnlocked = "Unlocked";

bool IsUnlocked(const StringKeyFamily& family, int32_t index);
void MarkUnlocked(const StringKeyFamily& family, int32_t index);

}  // namespace hideseek::keys
