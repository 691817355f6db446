#pragma once
// The game's shared enumerations. Numeric values are part of the save format and the value names
// are written into analytics texts and preference keys, so both are spelled exactly as saved.
//
// Each enumeration has one table (EnumTable<E>::kEntries) listing every value in ascending order
// with its name; NameOf, Parse, FromIndex and Count all read that table. A value cast from a bad
// saved integer is well defined (fixed underlying type) and simply is not in the table:
// NameOf returns "" for it and IsValid returns false.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace hideseek {

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised once per enumeration with `static constexpr std::array<EnumEntry<E>, N> kEntries`.
template <class E>
struct EnumTable;

template <class E>
concept VocabularyEnum = requires { EnumTable<E>::kEntries; };

namespace detail {

// The lookups below index the table by (value - first value), so a table must list consecutive
// values in order, and parsing needs the names to be distinct.
template <class Table>
constexpr bool IsWellFormed(const Table& entries) {
    if (entries.empty()) return false;
    const auto first = static_cast<int64_t>(entries[0].value);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<int64_t>(entries[i].value) != first + static_cast<int64_t>(i)) return false;
        if (entries[i].name.empty()) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (entries[j].name == entries[i].name) return false;
    }
    return true;
}

template <VocabularyEnum E>
constexpr const auto& Table() {
    static_assert(IsWellFormed(EnumTable<E>::kEntries),
                  "enumeration table must list consecutive values in order with distinct names");
    return EnumTable<E>::kEntries;
}

}  // namespace detail

template <VocabularyEnum E>
inline constexpr std::size_t Count = EnumTable<E>::kEntries.size();

// Every value of E in ascending order.
template <VocabularyEnum E>
constexpr std::array<E, Count<E>> AllValues() {
    std::array<E, Count<E>> values{};
    for (std::size_t i = 0; i < Count<E>; ++i) values[i] = detail::Table<E>()[i].value;
    return values;
}

template <VocabularyEnum E>
constexpr bool IsValid(E value) {
    const auto first = static_cast<int64_t>(detail::Table<E>()[0].value);
    const auto offset = static_cast<int64_t>(value) - first;
    return offset >= 0 && offset < static_cast<int64_t>(Count<E>);
}

// The exact value name; "" for a value outside the enumeration.
template <VocabularyEnum E>
constexpr std::string_view NameOf(E value) {
    if (!IsValid(value)) return {};
    const auto first = static_cast<int64_t>(detail::Table<E>()[0].value);
    return detail::Table<E>()[static_cast<std::size_t>(static_cast<int64_t>(value) - first)].name;
}

// Exact, case-sensitive match of a value name.
template <VocabularyEnum E>
constexpr std::optional<E> Parse(std::string_view name) {
    for (const auto& entry : detail::Table<E>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The value as a list index (mode, PowerUps, Panel and SoundClip index the lists they name).
// Only meaningful for a valid value; check IsValid first when the value came from saved data.
template <VocabularyEnum E>
constexpr int32_t ToIndex(E value) {
    return static_cast<int32_t>(value);
}

// The value whose number is `index`, or nullopt when no such value exists.
template <VocabularyEnum E>
constexpr std::optional<E> FromIndex(int64_t index) {
    const auto value = static_cast<int64_t>(detail::Table<E>()[0].value);
    if (index < value || index >= value + static_cast<int64_t>(Count<E>)) return std::nullopt;
    return static_cast<E>(index);
}

// ---- How the player plays the current level; also the index of the player's body. ----
enum class mode : int32_t { hider = 0, seeker = 1, bonus = 2 };
template <>
struct EnumTable<mode> {
    static constexpr std::array<EnumEntry<mode>, 3> kEntries{{
        {mode::hider, "hider"},
        {mode::seeker, "seeker"},
        {mode::bonus, "bonus"},
    }};
};

// Who drives a character: touch input or the computer.
enum class role : int32_t { mainPlayer = 0, npc = 1 };
template <>
struct EnumTable<role> {
    static constexpr std::array<EnumEntry<role>, 2> kEntries{{
        {role::mainPlayer, "mainPlayer"},
        {role::npc, "npc"},
    }};
};

// What a character does in the match.
enum class behavior : int32_t { seeker = 0, hider = 1 };
template <>
struct EnumTable<behavior> {
    static constexpr std::array<EnumEntry<behavior>, 2> kEntries{{
        {behavior::seeker, "seeker"},
        {behavior::hider, "hider"},
    }};
};

// Match power-ups; the value indexes the heads-up display's power-up timers (entry 0 has none).
enum class PowerUps : int32_t { none = 0, xray = 1, invisible = 2, speedbooster = 3, PassingWall = 4 };
template <>
struct EnumTable<PowerUps> {
    static constexpr std::array<EnumEntry<PowerUps>, 5> kEntries{{
        {PowerUps::none, "none"},
        {PowerUps::xray, "xray"},
        {PowerUps::invisible, "invisible"},
        {PowerUps::speedbooster, "speedbooster"},
        {PowerUps::PassingWall, "PassingWall"},
    }};
};

// What a rewarded advert pays out.
enum class RewardsType : int32_t {
    None = -1,
    RewardMultiplier = 0,
    PowerUp = 1,
    Revive = 2,
    CharacterUnlock = 3,
    ThrowableUnlock = 4,
    AccessoryUnlock = 5,
    SkipLevel = 6,
    StartPowerUp = 7,
    BonusLevel = 8,
    UpdateCharacterRadCount = 9,
    UpdateAccessoryRadCount = 10,
    BossLevel = 11,
    SkipDailyMission = 12,
    RewardedKeys = 13,
    PetUnlock = 14,
    SkipAdForSomeTime = 15,
};
template <>
struct EnumTable<RewardsType> {
    static constexpr std::array<EnumEntry<RewardsType>, 17> kEntries{{
        {RewardsType::None, "None"},
        {RewardsType::RewardMultiplier, "RewardMultiplier"},
        {RewardsType::PowerUp, "PowerUp"},
        {RewardsType::Revive, "Revive"},
        {RewardsType::CharacterUnlock, "CharacterUnlock"},
        {RewardsType::ThrowableUnlock, "ThrowableUnlock"},
        {RewardsType::AccessoryUnlock, "AccessoryUnlock"},
        {RewardsType::SkipLevel, "SkipLevel"},
        {RewardsType::StartPowerUp, "StartPowerUp"},
        {RewardsType::BonusLevel, "BonusLevel"},
        {RewardsType::UpdateCharacterRadCount, "UpdateCharacterRadCount"},
        {RewardsType::UpdateAccessoryRadCount, "UpdateAccessoryRadCount"},
        {RewardsType::BossLevel, "BossLevel"},
        {RewardsType::SkipDailyMission, "SkipDailyMission"},
        {RewardsType::RewardedKeys, "RewardedKeys"},
        {RewardsType::PetUnlock, "PetUnlock"},
        {RewardsType::SkipAdForSomeTime, "SkipAdForSomeTime"},
    }};
};

// Index of a sound effect in the sound controller's clip table.
enum class SoundClip : int32_t {
    BGSound = 0,
    click = 1,
    unlock = 2,
    upgrade = 3,
    win = 4,
    lose = 5,
    powerPickup = 6,
    throwableHit = 7,
    throwObject = 8,
    busted = 9,
    hitSeeker = 10,
    seekerCatch = 11,
    Timer = 12,
    levelStart = 13,
    IncreasBar = 14,
    DecreaseBar = 15,
    victory = 16,
    countdown = 17,
    spawning = 18,
    LeaderboardJump = 19,
    AchievementCompleted = 20,
    looseBing = 21,
    glassBreak = 22,
    arrowSelect = 23,
    ragdollHit = 24,
};
template <>
struct EnumTable<SoundClip> {
    static constexpr std::array<EnumEntry<SoundClip>, 25> kEntries{{
        {SoundClip::BGSound, "BGSound"},
        {SoundClip::click, "click"},
        {SoundClip::unlock, "unlock"},
        {SoundClip::upgrade, "upgrade"},
        {SoundClip::win, "win"},
        {SoundClip::lose, "lose"},
        {SoundClip::powerPickup, "powerPickup"},
        {SoundClip::throwableHit, "throwableHit"},
        {SoundClip::throwObject, "throwObject"},
        {SoundClip::busted, "busted"},
        {SoundClip::hitSeeker, "hitSeeker"},
        {SoundClip::seekerCatch, "seekerCatch"},
        {SoundClip::Timer, "Timer"},
        {SoundClip::levelStart, "levelStart"},
        {SoundClip::IncreasBar, "IncreasBar"},
        {SoundClip::DecreaseBar, "DecreaseBar"},
        {SoundClip::victory, "victory"},
        {SoundClip::countdown, "countdown"},
        {SoundClip::spawning, "spawning"},
        {SoundClip::LeaderboardJump, "LeaderboardJump"},
        {SoundClip::AchievementCompleted, "AchievementCompleted"},
        {SoundClip::looseBing, "looseBing"},
        {SoundClip::glassBreak, "glassBreak"},
        {SoundClip::arrowSelect, "arrowSelect"},
        {SoundClip::ragdollHit, "ragdollHit"},
    }};
};

// Index of a screen in the front end's panel list.
enum class Panel : int32_t {
    Home = 0,
    MainMenu = 1,
    Gameplay = 2,
    Complete = 3,
    Fail = 4,
    CharacterSelection = 5,
    ReviveScreen = 6,
    ThrowableSelection = 7,
    GetNow = 8,
    GetNowItems = 9,
    BonusLevel = 10,
    InApp = 11,
    LoadingAd = 12,
    LeaderBoard = 13,
    BossLevel = 14,
    KeyRewardPanel = 15,
    PetsSelection = 16,
    GetNowPet = 17,
};
template <>
struct EnumTable<Panel> {
    static constexpr std::array<EnumEntry<Panel>, 18> kEntries{{
        {Panel::Home, "Home"},
        {Panel::MainMenu, "MainMenu"},
        {Panel::Gameplay, "Gameplay"},
        {Panel::Complete, "Complete"},
        {Panel::Fail, "Fail"},
        {Panel::CharacterSelection, "CharacterSelection"},
        {Panel::ReviveScreen, "ReviveScreen"},
        {Panel::ThrowableSelection, "ThrowableSelection"},
        {Panel::GetNow, "GetNow"},
        {Panel::GetNowItems, "GetNowItems"},
        {Panel::BonusLevel, "BonusLevel"},
        {Panel::InApp, "InApp"},
        {Panel::LoadingAd, "LoadingAd"},
        {Panel::LeaderBoard, "LeaderBoard"},
        {Panel::BossLevel, "BossLevel"},
        {Panel::KeyRewardPanel, "KeyRewardPanel"},
        {Panel::PetsSelection, "PetsSelection"},
        {Panel::GetNowPet, "GetNowPet"},
    }};
};

// The material look a character or pet currently wears.
enum class ShaderType : int32_t { Normal = 0, XRay = 1, Invisible = 2, Diffuse = 3, InvisiblePowerUps = 4, PassThrough = 5 };
template <>
struct EnumTable<ShaderType> {
    static constexpr std::array<EnumEntry<ShaderType>, 6> kEntries{{
        {ShaderType::Normal, "Normal"},
        {ShaderType::XRay, "XRay"},
        {ShaderType::Invisible, "Invisible"},
        {ShaderType::Diffuse, "Diffuse"},
        {ShaderType::InvisiblePowerUps, "InvisiblePowerUps"},
        {ShaderType::PassThrough, "PassThrough"},
    }};
};

enum class ThrowAbleTypes : int32_t { Simple = 0, MouseTrap = 1, Bomb = 2, BearTrap = 3, Bomb2 = 4, IceGun = 5 };
template <>
struct EnumTable<ThrowAbleTypes> {
    static constexpr std::array<EnumEntry<ThrowAbleTypes>, 6> kEntries{{
        {ThrowAbleTypes::Simple, "Simple"},
        {ThrowAbleTypes::MouseTrap, "MouseTrap"},
        {ThrowAbleTypes::Bomb, "Bomb"},
        {ThrowAbleTypes::BearTrap, "BearTrap"},
        {ThrowAbleTypes::Bomb2, "Bomb2"},
        {ThrowAbleTypes::IceGun, "IceGun"},
    }};
};

// Upgrades a throwable can carry.
enum class ThrowAblePowerUps : int32_t { none = 0, DoubleHit = 1, IncreaseDuration = 2, FreezingEffect = 3 };
template <>
struct EnumTable<ThrowAblePowerUps> {
    static constexpr std::array<EnumEntry<ThrowAblePowerUps>, 4> kEntries{{
        {ThrowAblePowerUps::none, "none"},
        {ThrowAblePowerUps::DoubleHit, "DoubleHit"},
        {ThrowAblePowerUps::IncreaseDuration, "IncreaseDuration"},
        {ThrowAblePowerUps::FreezingEffect, "FreezingEffect"},
    }};
};

// What a pickup gives.
enum class MyCollectables : int32_t { coins = 0, powerups = 1, gems = 2, throwables = 3 };
template <>
struct EnumTable<MyCollectables> {
    static constexpr std::array<EnumEntry<MyCollectables>, 4> kEntries{{
        {MyCollectables::coins, "coins"},
        {MyCollectables::powerups, "powerups"},
        {MyCollectables::gems, "gems"},
        {MyCollectables::throwables, "throwables"},
    }};
};

// Daily mission kinds; the name is part of the progress key ("Daily " + name).
enum class MissionTypes : int32_t {
    Levels = 0,
    Speed = 1,
    Invisibility = 2,
    Xray = 3,
    PassingWall = 4,
    Coins = 5,
    FreePlayers = 6,
    CatchPlayers = 7,
    HitPlayers = 8,
    tasks = 9,
};
template <>
struct EnumTable<MissionTypes> {
    static constexpr std::array<EnumEntry<MissionTypes>, 10> kEntries{{
        {MissionTypes::Levels, "Levels"},
        {MissionTypes::Speed, "Speed"},
        {MissionTypes::Invisibility, "Invisibility"},
        {MissionTypes::Xray, "Xray"},
        {MissionTypes::PassingWall, "PassingWall"},
        {MissionTypes::Coins, "Coins"},
        {MissionTypes::FreePlayers, "FreePlayers"},
        {MissionTypes::CatchPlayers, "CatchPlayers"},
        {MissionTypes::HitPlayers, "HitPlayers"},
        {MissionTypes::tasks, "tasks"},
    }};
};

// What a key chest slot holds.
enum class KeyReward : int32_t { coins = 0, player = 1, tickets = 2 };
template <>
struct EnumTable<KeyReward> {
    static constexpr std::array<EnumEntry<KeyReward>, 3> kEntries{{
        {KeyReward::coins, "coins"},
        {KeyReward::player, "player"},
        {KeyReward::tickets, "tickets"},
    }};
};

}  // namespace hideseek
