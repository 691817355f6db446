#include "frontend/SFXController.h"

#include "engine/audio/SoundPlayer.h"

namespace hideseek {

SFXController* SFXController::instance = nullptr;

void SFXController::Awake() {
    if (!instance) instance = this;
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
    engine::SoundPlayer::Current().SetMusicVolume(volume);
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
