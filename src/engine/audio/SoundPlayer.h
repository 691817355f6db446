#pragma once
// Where the game's sounds go. Clips are plain numbers here: the game's SoundClip enumeration is
// gameplay's, and the engine only passes it through. The window build plays synthesised sounds
// through SDL audio, headless runs and tests record the calls, and a null player drops them.
// Every method is called from the main thread and never fails: a backend that cannot play a
// sound skips it (logging once) rather than reporting back.
#include <memory>

#include "engine/audio/HapticPreset.h"

namespace engine {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // A one-shot effect at volume 0..1 (scaled by the effects volume), with an optional vibration.
    // A muted effects channel still vibrates: haptics have their own setting on the game's side.
    virtual void Play(int clip, float volume = 1.0f, HapticPreset haptic = HapticPreset::None) = 0;
    // The background music: replaces whatever loop is playing.
    virtual void PlayLoop(int clip, float volume = 1.0f) = 0;
    // Stops the music; nothing happens when none is playing.
    virtual void StopLoop() = 0;
    // 0..1; values outside are clamped.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSfxVolume(float volume) = 0;
    // A muted channel keeps its volume for when it is unmuted; a muted loop keeps running silently.
    virtual void SetMusicMuted(bool muted) = 0;
    virtual void SetSfxMuted(bool muted) = 0;

    // The process-wide player the game talks to; a null player until one is installed.
    static SoundPlayer& Current();
    // Replaces the current player (the previous one is destroyed); null goes back to the null player.
    static SoundPlayer& Install(std::unique_ptr<SoundPlayer> player);
};

}  // namespace engine
