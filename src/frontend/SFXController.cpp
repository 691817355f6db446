#include "frontend/SFXController.h"

#include "engine/audio/SoundPlayer.h"
#include "shared/PrefKeys.h"

namespace hideseek {

SFXController* SFXController::instance = nullptr;

void SFXController::Awake() {
    if (!instance) instance = this;
}

void SFXController::Start() {
    engine::SoundPlayer& player = engine::SoundPlayer::Current();
    player.SetMusicMuted(keys::AudioSourceSwitch(kMusicSource).Get() == "True");
    player.SetSfxMuted(keys::AudioSourceSwitch(kEffectsSource).Get() == "True");
    ChangeBGVolume(bgVolume);
    PlayBG();
}

void SFXController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SFXController::Play(SoundClip clip, float volume, engine::HapticPreset haptic) {
    engine::SoundPlayer::Current().Play(ToIndex(clip), volume, haptic);
}

void SFXController::StopSound() {}

void SFXController::PlayBG() { engine::SoundPlayer::Current().PlayLoop(ToIndex(SoundClip::BGSound), 1.0f); }

void SFXController::StopBG() { engine::SoundPlayer::Current().StopLoop(); }

void SFXController::ChangeBGVolume(float volume) {
    if (instance) instance->bgVolume = volume;
    // The match turns the music down and up; the player's own setting scales it.
    engine::SoundPlayer::Current().SetMusicVolume(volume * keys::MusicVolume.Get());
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
