/*
 * Pins the numbers and texts of the shared enumerations, because both end up in saved data. One
 * test compares them with lists typed out by hand, so a renamed, moved or inserted value fails
 * here. The typed tests then put the enumerations in VocabularyEnums, PlayerNames included,
 * through the same two checks: names lead back to their values, and numbers or texts outside the
 * enumeration are refused.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include "shared/Enums.h"
#include "shared/PlayerNames.h"

namespace hideseek {
namespace {

// The saved numbers and the names written into analytics texts and keys, listed from `first`
// upwards independently of the tables in the header.
template <class E>
void ExpectNamesFrom(int32_t first, std::initializer_list<std::string_view> names) {
    // The loop visits only the names listed here, so this count is what catches a value added at
    // the end of an enumeration. A failed ASSERT leaves just this helper; the caller goes on with
    // its next list.
    ASSERT_EQ(Count<E>, names.size());
    int32_t value = first;
    for (std::string_view name : names) {
        // Checked in both directions: for mode, 0 must give "hider" and "hider" must give 0.
        EXPECT_EQ(NameOf(static_cast<E>(value)), name) << "value " << value;
        EXPECT_EQ(Parse<E>(name), static_cast<E>(value)) << name;
        ++value;
    }
}

TEST(SharedEnums, NumbersAndNamesMatchTheSaveFormat) {
    ExpectNamesFrom<mode>(0, {"hider", "seeker", "bonus"});
    ExpectNamesFrom<role>(0, {"mainPlayer", "npc"});
    // The order is the reverse of mode: seeker is 0 here but 1 there, so a saved number of one
    // must not be read as the other.
    ExpectNamesFrom<behavior>(0, {"seeker", "hider"});
    ExpectNamesFrom<PowerUps>(0, {"none", "xray", "invisible", "speedbooster", "PassingWall"});
    // The only list that starts below zero: its 17 names run from -1 for None to 15 for
    // SkipAdForSomeTime.
    ExpectNamesFrom<RewardsType>(
        -1, {"None", "RewardMultiplier", "PowerUp", "Revive", "CharacterUnlock", "ThrowableUnlock",
             "AccessoryUnlock", "SkipLevel", "StartPowerUp", "BonusLevel", "UpdateCharacterRadCount",
             "UpdateAccessoryRadCount", "BossLevel", "SkipDailyMission", "RewardedKeys", "PetUnlock",
             "SkipAdForSomeTime"});
    // Spelling is part of the format, so forms such as "IncreasBar" and "looseBing" must stay as
    // they are.
    ExpectNamesFrom<SoundClip>(
        0, {"BGSound", "click", "unlock", "upgrade", "win", "lose", "powerPickup", "throwableHit",
            "throwObject", "busted", "hitSeeker", "seekerCatch", "Timer", "levelStart", "IncreasBar",
            "DecreaseBar", "victory", "countdown", "spawning", "LeaderboardJump", "AchievementCompleted",
            "looseBing", "glassBreak", "arrowSelect", "ragdollHit"});
    ExpectNamesFrom<Panel>(
        0, {"Home", "MainMenu", "Gameplay", "Complete", "Fail", "CharacterSelection", "ReviveScreen",
            "ThrowableSelection", "GetNow", "GetNowItems", "BonusLevel", "InApp", "LoadingAd",
            "LeaderBoard", "BossLevel", "KeyRewardPanel", "PetsSelection", "GetNowPet"});
    ExpectNamesFrom<ShaderType>(0, {"Normal", "XRay", "Invisible", "Diffuse", "InvisiblePowerUps", "PassThrough"});
    ExpectNamesFrom<ThrowAbleTypes>(0, {"Simple", "MouseTrap", "Bomb", "BearTrap", "Bomb2", "IceGun"});
    ExpectNamesFrom<ThrowAblePowerUps>(0, {"none", "DoubleHit", "IncreaseDuration", "FreezingEffect"});
    ExpectNamesFrom<MyCollectables>(0, {"coins", "powerups", "gems", "throwables"});
    ExpectNamesFrom<MissionTypes>(0, {"Levels", "Speed", "Invisibility", "Xray", "PassingWall", "Coins",
                                      "FreePlayers", "CatchPlayers", "HitPlayers", "tasks"});
    ExpectNamesFrom<KeyReward>(0, {"coins", "player", "tickets"});
}

// Empty on purpose: typed tests need a class template to be instantiated once per enumeration.
template <class E>
class SharedEnumsEach : public ::testing::Test {};
using VocabularyEnums =
    ::testing::Types<mode, role, behavior, PowerUps, RewardsType, SoundClip, Panel, ShaderType, ThrowAbleTypes,
                     ThrowAblePowerUps, MyCollectables, MissionTypes, KeyReward, PlayerNames>;
// An enumeration has to be in this list to get the two tests below.
TYPED_TEST_SUITE(SharedEnumsEach, VocabularyEnums);

TYPED_TEST(SharedEnumsEach, NamesAreUniqueAndRoundTrip) {
    using E = TypeParam;
    std::set<std::string_view> seen;
    for (E value : AllValues<E>()) {
        const std::string_view name = NameOf(value);
        EXPECT_FALSE(name.empty());
        // Two values with the same name could not both survive Parse, which returns one value per
        // text.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(Parse<E>(name), value) << name;
        EXPECT_EQ(FromIndex<E>(ToIndex(value)), value) << name;
    }
}

// Saved ints can be anything: a bad value has no name and no index, and near-miss texts do not parse.
TYPED_TEST(SharedEnumsEach, ValuesAndTextsOutsideTheEnumerationAreRejected) {
    using E = TypeParam;
    const auto values = AllValues<E>();
    // ToIndex gives the underlying number, not a position: for RewardsType first is -1 and last is
    // 15, so -2 and 16 are the nearest bad values.
    const int64_t first = ToIndex(values.front());
    const int64_t last = ToIndex(values.back());
    for (int64_t bad : {first - 1, last + 1, int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
        const E cast = static_cast<E>(static_cast<int32_t>(bad));
        EXPECT_FALSE(IsValid(cast)) << bad;
        EXPECT_EQ(NameOf(cast), "") << bad;
        EXPECT_EQ(FromIndex<E>(bad), std::nullopt) << bad;
    }

    const std::string name(NameOf(values.front()));
    std::string otherCase = name;
    // The character functions need a non-negative value, and plain char may be signed.
    const auto c = static_cast<unsigned char>(otherCase[0]);
    otherCase[0] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
    EXPECT_EQ(Parse<E>(""), std::nullopt);
    EXPECT_EQ(Parse<E>(name + " "), std::nullopt);
    // The first letter's case was flipped, as in "hider" to "Hider". The text only has to stop
    // naming this value, so it is not compared with nullopt.
    EXPECT_NE(Parse<E>(otherCase), values.front());
}

}  // namespace
}  // namespace hideseek
