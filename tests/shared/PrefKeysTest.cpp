/*
 * Holds the saved-progress keys to their exact spellings and to the values they read when nothing
 * is stored. The tables pair the key constants and families with names and defaults typed by hand,
 * so a change in the header that would lose a player's progress fails here. The tests walk those
 * tables on an empty store, then check how computed names are put together and which stored text
 * counts as unlocked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"
#include "shared/Enums.h"
#include "shared/PrefKeys.h"

namespace hideseek {
namespace {

class SharedPrefKeys : public ::testing::Test {
protected:
    // A new empty store per test, so a mark written by one test cannot hide a wrong default in
    // another.
    void SetUp() override { engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory()); }
};

// One expected entry: the key under test, the spelling it must have in the store, and what Get
// must return while nothing is saved.
struct IntRow {
    keys::IntKey key;
    std::string_view name;
    int32_t def;
};
// Defaults are compared exactly, without a tolerance, so def must be the very same float as the
// key's own default.
struct FloatRow {
    keys::FloatKey key;
    std::string_view name;
    float def;
};
struct StringRow {
    keys::StringKey key;
    std::string_view name;
    std::string_view def;
};

// The saved-progress contract: exact spellings and what a fresh install reads.
const IntRow kIntKeys[] = {
    {keys::CurrentLevel, "CurrentLevel", 0},
    {keys::AllLevelsCompleted, "AllLevelsCompleted", 0},
    {keys::BonusLevelCheck, "BonusLevelCheck", 0},
    {keys::BossLevelCheck, "BossLevelCheck", 0},
    {keys::BossAlreadyPlay, "BossAlreadyPlay", 0},
    {keys::CurrentBoss, "CurrentBoss", 0},
    {keys::GameCoins, "GameCoins", 0},
    {keys::Tickets, "Tickets", 0},
    {keys::Keys, "Keys", 0},
    {keys::LevelKey, "LevelKey", 0},
    {keys::Tutorial, "Tutorial", 0},
    {keys::CurrentMode, "CurrentMode", 0},
    {keys::RateUsCheck, "RateUsCheck", 0},
    {keys::CurrentCharacter, "CurrentCharacter", 0},
    {keys::UnlockCharacters, "UnlockCharacters", 1},
    {keys::AllCharacters, "AllCharacters", 0},
    {keys::AllinOne, "AllinOne", 0},
    {keys::CurrentCharacterAccessory, "CurrentCharacterAccessory", 0},
    {keys::CurrentPet, "CurrentPet", 0},
    {keys::CurrentThrowable, "CurrentThrowable", 0},
    {keys::RewardedCountSaved, "RewardedCountSaved", 0},
    {keys::NewItemUnlocked, "NewItemUnlocked", 0},
    {keys::CurrentControls, "CurrentControls", 0},
    {keys::BarOrder, "BarOrder", 0},
    {keys::NotIntrestedCharacter, "NotIntrestedCharacter", 0},
    {keys::NotIntrestedPet, "NotIntrestedPet", -1},
    {keys::GetCharacterNowShown, "GetCharacterNowShown", 0},
    {keys::GetPetNowShown, "GetPetNowShown", 0},
    {keys::ThrowablesNowCheck, "ThrowablesNowCheck", 0},
    {keys::Easy, "Easy", 0},
    {keys::Medium, "Medium", 0},
    {keys::Hard, "Hard", 0},
    {keys::MissionEasy, "MissionEasy", 0},
    {keys::MissionMedium, "MissionMedium", 0},
    {keys::MissionHard, "MissionHard", 0},
    {keys::EasyComplete, "EasyComplete", 0},
    {keys::MediumComplete, "MediumComplete", 0},
    {keys::HardComplete, "HardComplete", 0},
    {keys::TaskMissionCollected, "TaskMissionCollected", 0},
    {keys::BigRewardClaim, "BigRewardClaim", 0},
    {keys::CharacterIndex, "CharacterIndex", 0},
    {keys::MissionFirstShow, "MissionFirstShow", 0},
    {keys::EnvironmentLevel0, "EnvironmentLevel0", 0},
    {keys::MyRewardKey, "MY_REWARD_KEY", 0},
    {keys::StoreUnlocked, "StoreUnlocked", 0},
    {keys::AccessoryTutorial, "AccessoryTutorial", 0},
    {keys::AccessoryTutorialStarted, "AccessoryTutorialStarted", 0},
    {keys::LeaderboardShown, "LeaderboardShown", 0},
    {keys::RateUs, "RateUs", 0},
    {keys::HighScoreCount, "HighScoreCount", 0},
    {keys::NoAds, "NoAds", 0},
    {keys::ConsentValue, "consentValue", -1},
    {keys::ConsentUMPValue, "consentUMPValue", -1},
    {keys::FirstStart, "FirstStart", 0},
};
// Several defaults here are not zero, so a read that skipped the key's own default and fell back
// to 0 would show up: the End values must read 0.2 and the volumes 1.
const FloatRow kFloatKeys[] = {
    {keys::StartSliderValue, "StartSliderValue", 0.0f},
    {keys::EndSliderValue, "EndSliderValue", 0.2f},
    {keys::StartPetSliderValue, "StartPetSliderValue", 0.0f},
    {keys::EndPetSliderValue, "EndPetSliderValue", 0.2f},
    {keys::MusicVolume, "MusicVolume", 1.0f},
    {keys::SfxVolume, "SfxVolume", 1.0f},
};
// Haptics keeps its switch as text, so the fresh value is the word "True" and not the number 1.
const StringRow kStringKeys[] = {
    {keys::Username, "username", ""},
    {keys::Haptics, "Haptics", "True"},
    {keys::Model, "model", ""},
};

// A family stands for many keys with one prefix: At(index) yields the key named by the prefix
// followed by the index. No default is listed, because the tests expect the same one from the
// whole table.
struct IntFamilyRow {
    keys::IntKeyFamily family;
    std::string_view prefix;
};
struct StringFamilyRow {
    keys::StringKeyFamily family;
    std::string_view prefix;
};
// Every family reads 0 or "" when missing.
const IntFamilyRow kIntFamilies[] = {
    {keys::BossIndex, "BossIndex"},           {keys::RewardedAdsCharacter, "RewardedAdsCharacter"},
    {keys::EasyMissions, "EasyMissions"},     {keys::MediumMissions, "MediumMissions"},
    {keys::HardMissions, "HardMissions"},     {keys::MissionCollected, "MissionCollected"},
    {keys::PlayerScore, "PlayerScore"},
};
// Character is also the beginning of CharacterAccessory, but the two cannot clash: the index
// follows the prefix directly, giving "Character10" and "CharacterAccessory10".
const StringFamilyRow kStringFamilies[] = {
    {keys::Character, "Character"}, {keys::CharacterAccessory, "CharacterAccessory"},
    {keys::Pet, "Pet"},             {keys::Throwable, "Throwable"},
    {keys::PlayerName, "PlayerName"},
};

TEST_F(SharedPrefKeys, FreshStoreReadsEveryFixedKeyAtItsDefault) {
    // One set serves all three tables, so an int key and a text key with the same spelling are
    // caught as well.
    std::set<std::string_view> names;
    for (const auto& row : kIntKeys) {
        EXPECT_EQ(row.key.name, row.name);
        EXPECT_EQ(row.key.Get(), row.def) << row.name;
        // Comes after Get on purpose: reading a default must not write it into the store.
        EXPECT_FALSE(row.key.Has()) << row.name;
        EXPECT_TRUE(names.insert(row.key.name).second) << "key used twice: " << row.name;
    }
    for (const auto& row : kFloatKeys) {
        EXPECT_EQ(row.key.name, row.name);
        EXPECT_EQ(row.key.Get(), row.def) << row.name;
        EXPECT_TRUE(names.insert(row.key.name).second) << "key used twice: " << row.name;
    }
    for (const auto& row : kStringKeys) {
        EXPECT_EQ(row.key.name, row.name);
        EXPECT_EQ(row.key.Get(), row.def) << row.name;
        EXPECT_TRUE(names.insert(row.key.name).second) << "key used twice: " << row.name;
    }
}

TEST_F(SharedPrefKeys, ComputedKeysAreReadAtTheirDefaultsOnAFreshStore) {
    for (const auto& row : kIntFamilies) {
        EXPECT_EQ(row.family.At(0).Get(), 0) << row.prefix;
        EXPECT_EQ(row.family.At(10).Get(), 0) << row.prefix;
    }
    for (const auto& row : kStringFamilies) {
        EXPECT_EQ(row.family.At(0).Get(), "") << row.prefix;
        // A missing entry reads as empty text, which is not the unlocked mark, so even index 0
        // starts locked.
        EXPECT_FALSE(keys::IsUnlocked(row.family, 0)) << row.prefix;
    }
    for (MissionTypes kind : AllValues<MissionTypes>()) EXPECT_EQ(keys::DailyMissionKey(kind).Get(), 0);
    EXPECT_EQ(keys::LastOpenInstanceTime(0).Get(), "");
    EXPECT_EQ(keys::LastOpenInstanceTime(7).Get(), "");
    // A missing audio switch reads "False" while Haptics reads "True", so text switches have no
    // common default.
    EXPECT_EQ(keys::AudioSourceSwitch("Music").Get(), "False");
    EXPECT_EQ(keys::RemoteConfigSwitch("interstitial_on").Get(), 0);
    // The caller's fallback takes the place of the key's own default: Easy would read 0 through
    // Get but gives 250 here.
    EXPECT_EQ(keys::Easy.GetOr(250), 250);
}

TEST_F(SharedPrefKeys, IndexedKeysAppendThePlainDecimalIndex) {
    const struct {
        int32_t index;
        std::string_view expected;
    } cases[] = {{0, "Character0"}, {7, "Character7"}, {10, "Character10"}, {105, "Character105"},
                 {-1, "Character-1"}};
    // The index is neither padded nor checked: 7 gives "Character7", and -1 gives "Character-1", a
    // separate key of its own instead of an error.
    for (const auto& c : cases) EXPECT_EQ(keys::IndexedKey("Character", c.index), c.expected);

    for (const auto& row : kIntFamilies) {
        EXPECT_EQ(row.family.At(0).name, std::string(row.prefix) + "0");
        EXPECT_EQ(row.family.At(10).name, std::string(row.prefix) + "10");
    }
    for (const auto& row : kStringFamilies) {
        EXPECT_EQ(row.family.At(0).name, std::string(row.prefix) + "0");
        EXPECT_EQ(row.family.At(10).name, std::string(row.prefix) + "10");
    }
}

TEST_F(SharedPrefKeys, NamedAndTrackerKeysFollowTheirFormats) {
    // Written out in full once, since the loop below builds its expected text with NameOf and
    // would not notice a wrong name there.
    EXPECT_EQ(keys::DailyMissionKey(MissionTypes::Coins).name, "Daily Coins");
    for (MissionTypes kind : AllValues<MissionTypes>())
        EXPECT_EQ(keys::DailyMissionKey(kind).name, "Daily " + std::string(NameOf(kind)));
    // MissionTypes runs from 0 to 9, so 42 has no name and only the prefix with its trailing space
    // is left. Other values outside the range therefore end up at this same key.
    EXPECT_EQ(keys::DailyMissionKey(static_cast<MissionTypes>(42)).name, "Daily ");

    // Number 0 gets the bare name, while others add an underscore and the number. The sign is
    // kept, so -42 ends in "_-42".
    EXPECT_EQ(keys::LastOpenInstanceTime(0).name, "LastOpenInstanceTime");
    EXPECT_EQ(keys::LastOpenInstanceTime(12).name, "LastOpenInstanceTime_12");
    EXPECT_EQ(keys::DebugTime(0).name, "DebugTime");
    EXPECT_EQ(keys::DebugTime(-42).name, "DebugTime_-42");
}

TEST_F(SharedPrefKeys, OnlyTheExactUnlockedTextUnlocks) {
    // Index 10 is a telling choice: its key begins with "Character1", so the check of index 1
    // below fails if keys are matched by their beginning.
    keys::MarkUnlocked(keys::Character, 10);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Character10"), "Unlocked");
    EXPECT_TRUE(keys::IsUnlocked(keys::Character, 10));
    EXPECT_FALSE(keys::IsUnlocked(keys::Character, 1));
    EXPECT_FALSE(keys::IsUnlocked(keys::Character, 0));
    // The same index in another family must stay locked, although its prefix also begins with
    // "Character".
    EXPECT_FALSE(keys::IsUnlocked(keys::CharacterAccessory, 10));

    // The comparison neither trims spaces nor ignores case, so near misses stay locked. Each text
    // overwrites the one before it under the same key.
    for (std::string_view text : {"unlocked", "Unlocked ", " Unlocked", "UNLOCKED", "", "True", "1"}) {
        engine::PlayerPrefs::SetString("Pet3", text);
        EXPECT_FALSE(keys::IsUnlocked(keys::Pet, 3)) << '"' << text << '"';
    }
    // Stored through the int call under the name that Throwable.At(2) uses, so the text read finds
    // an entry of the other type and must not take it for "Unlocked".
    engine::PlayerPrefs::SetInt("Throwable2", 1);
    EXPECT_FALSE(keys::IsUnlocked(keys::Throwable, 2)) << "an int under the key is not a mark";
}

}  // namespace
}  // namespace hideseek
