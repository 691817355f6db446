#pragma once
// Keeps every call with the frame it was made in, and the state a real player would be in, so
// headless runs can print what was heard and tests can check it.
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "engine/audio/SoundCall.h"
#include "engine/audio/SoundPlayer.h"

namespace engine {

class RecordingSoundPlayer final : public SoundPlayer {
public:
    // A long headless soak keeps only the newest maxCalls calls; 0 keeps all.
    explicit RecordingSoundPlayer(size_t maxCalls = 0) : maxCalls_(maxCalls) {}

    void Play(int clip, float volume = 1.0f, HapticPreset haptic = HapticPreset::None) override;
    void PlayLoop(int clip, float volume = 1.0f) override;
    void StopLoop() override;
    void SetMusicVolume(float volume) override;
    void SetSfxVolume(float volume) override;
    void SetMusicMuted(bool muted) override;
    void SetSfxMuted(bool muted) override;

    const std::deque<SoundCall>& calls() const { return calls_; }
    // The one-shot plays of a clip, oldest first.
    std::vector<SoundCall> PlaysOf(int clip) const;
    // Calls received since construction or Clear, including those dropped past maxCalls.
    size_t totalCalls() const { return total_; }
    void Clear();

    std::optional<int> loopClip() const { return loop_; }
    float musicVolume() const { return musicVolume_; }
    float sfxVolume() const { return sfxVolume_; }
    bool musicMuted() const { return musicMuted_; }
    bool sfxMuted() const { return sfxMuted_; }
    // What a one-shot of this volume would be heard at with the current settings.
    float HeardSfxVolume(float volume) const;

private:
    void Record(SoundCall call);

    std::deque<SoundCall> calls_;
    size_t maxCalls_;
    size_t total_ = 0;
    std::optional<int> loop_;
    float musicVolume_ = 1.0f;
    float sfxVolume_ = 1.0f;
    bool musicMuted_ = false;
    bool sfxMuted_ = false;
};

}  // namespace engine
