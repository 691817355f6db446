#pragma once
#include "engine/audio/SoundPlayer.h"

namespace engine {

// Drops every call: the player before the app installs one, and runs that want silence.
class NullSoundPlayer final : public SoundPlayer {
public:
    void Play(int, float, HapticPreset) override {}
    void PlayLoop(int, float) override {}
    void StopLoop() override {}
    void SetMusicVolume(float) override {}
    void SetSfxVolume(float) override {}
    void SetMusicMuted(bool) override {}
    void SetSfxMuted(bool) override {}
};

}  // namespace engine
