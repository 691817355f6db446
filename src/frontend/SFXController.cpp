/*
 * Turns sound requests and the saved sound settings into calls on the engine's current sound
 * player. Start sends the saved settings and then starts the music. The music's loudness is the
 * product of two factors, the match's bgVolume and the player's saved volume, so a change to
 * either goes through ChangeBGVolume. Without an instance the calls still reach the player, but
 * bgVolume is not remembered and counts as 1.
 */
#include "frontend/SFXController.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/audio/SoundPlayer.h"
#include "shared/PrefKeys.h"

namespace hideseek {

SFXController* SFXController::instance = nullptr;

namespace {

constexpr const char* kOn = "True";
constexpr const char* kOff = "False";

float Volume(float v, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, 0.0f, 1.0f);
}

// The mute switch of an audio source reads "True" while muted; any other text plays.
bool Muted(const char* source) { return keys::AudioSourceSwitch(source).Get() == kOn; }

}  // namespace

// Built once, on the first call. Each row is stored at its clip's own index, so a lookup by
// SoundClip value holds whatever order the values are listed in.
const std::array<SFXController::Clip, Count<SoundClip>>& SFXController::ClipTable() {
    static const std::array<Clip, Count<SoundClip>> table = [] {
        std::array<Clip, Count<SoundClip>> rows{};
        for (SoundClip c : AllValues<SoundClip>()) {
            const auto i = static_cast<size_t>(ToIndex(c));
            rows[i] = Clip{c, NameOf(c), c == SoundClip::BGSound};
        }
        return rows;
    }();
    return table;
}

void SFXController::Awake() {
    // The first controller keeps the slot; a second one does not replace it.
    if (!instance) instance = this;
}

void SFXController::Start() {
    // The mute switches and volumes go out before the loop starts, so the music does not begin
    // with settings other than the saved ones.
    ApplySettings();
    PlayBG();
}

void SFXController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SFXController::Play(SoundClip clip, float volume, engine::HapticPreset haptic) {
    if (!IsValid(clip)) {
        spdlog::warn("SFXController: no clip {} in the table", ToIndex(clip));
        return;
    }
    if (!HapticsOn()) haptic = engine::HapticPreset::None;
    // The fallback is 0 here, so a volume that is not a finite number asks for silence and not for
    // full loudness.
    engine::SoundPlayer::Current().Play(ToIndex(clip), Volume(volume, 0.0f), haptic);
}

void SFXController::StopSound() {}

void SFXController::PlayBG() {
    // Puts bgVolume back to 1, which drops any turn-down left over from a match. The player's own
    // volume still applies.
    ChangeBGVolume(1.0f);
    engine::SoundPlayer::Current().PlayLoop(ToIndex(SoundClip::BGSound), 1.0f);
}

void SFXController::StopBG() { engine::SoundPlayer::Current().StopLoop(); }

void SFXController::ChangeBGVolume(float volume) {
    const float v = Volume(volume, 1.0f);
    // Kept without the player's factor, so SetMusicVolume can combine it with a new setting later.
    if (instance) instance->bgVolume = v;
    // The match turns the music down and up; the player's own setting scales it.
    engine::SoundPlayer::Current().SetMusicVolume(v * MusicVolume());
}

bool SFXController::MusicOn() { return !Muted(kMusicSource); }

void SFXController::SetMusicOn(bool on) {
    // The key holds the mute state, the reverse of the argument: switching music on saves "False".
    keys::AudioSourceSwitch(kMusicSource).Set(on ? kOff : kOn);
    engine::SoundPlayer::Current().SetMusicMuted(!on);
}

bool SFXController::SoundOn() { return !Muted(kEffectsSource); }

void SFXController::SetSoundOn(bool on) {
    keys::AudioSourceSwitch(kEffectsSource).Set(on ? kOff : kOn);
    engine::SoundPlayer::Current().SetSfxMuted(!on);
}

// Anything but "False" keeps haptics on: the default is on and a damaged value should not silence it.
bool SFXController::HapticsOn() { return keys::Haptics.Get() != kOff; }

// The sound player is not told: Play reads the saved switch on each call and drops the preset
// itself.
void SFXController::SetHapticsOn(bool on) { keys::Haptics.Set(on ? kOn : kOff); }

float SFXController::MusicVolume() { return Volume(keys::MusicVolume.Get(), keys::MusicVolume.def); }

void SFXController::SetMusicVolume(float volume) {
    keys::MusicVolume.Set(Volume(volume, keys::MusicVolume.def));
    // Applies the new setting on top of the current turn-down: 0.5 chosen while bgVolume is 0.25
    // gives 0.125, with no jump to 0.5.
    ChangeBGVolume(instance ? instance->bgVolume : 1.0f);
}

float SFXController::SfxVolume() { return Volume(keys::SfxVolume.Get(), keys::SfxVolume.def); }

void SFXController::SetSfxVolume(float volume) {
    keys::SfxVolume.Set(Volume(volume, keys::SfxVolume.def));
    // Reads the saved value back, so the player gets the clamped number and not the raw argument.
    engine::SoundPlayer::Current().SetSfxVolume(SfxVolume());
}

void SFXController::ApplySettings() {
    engine::SoundPlayer& player = engine::SoundPlayer::Current();
    player.SetMusicMuted(!MusicOn());
    player.SetSfxMuted(!SoundOn());
    player.SetSfxVolume(SfxVolume());
    ChangeBGVolume(instance ? instance->bgVolume : 1.0f);
}

void SFXController::OpenSettings() {
    settingsOpen = true;
    if (settingsPanel) settingsPanel->SetActive(true);
}

void SFXController::CloseSettings() {
    settingsOpen = false;
    if (settingsPanel) settingsPanel->SetActive(false);
}

}  // namespace hideseek
