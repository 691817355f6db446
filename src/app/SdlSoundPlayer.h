#pragma once
// The window's sound: every clip of the game synthesised as a short chirp, chime or noise burst and
// mixed on SDL's audio thread; the background music is a soft looping arpeggio. With no audio
// device (a server, a virtual display) it logs once and stays silent. Haptics have no device here.
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundPlayer.h"

namespace hideseek::app {

class SdlSoundPlayer : public engine::SoundPlayer {
public:
    // Never null: without a device the player drops every sound.
    static std::unique_ptr<SdlSoundPlayer> Open();
    ~SdlSoundPlayer() override;

    void Play(int clip, float volume, engine::HapticPreset haptic) override;
    void PlayLoop(int clip, float volume) override;
    void StopLoop() override;
    void SetMusicVolume(float volume) override;
    void SetSfxVolume(float volume) override;
    void SetMusicMuted(bool muted) override;
    void SetSfxMuted(bool muted) override;

    // The synthesised samples of a clip (mono, kSampleRate), made once and kept.
    const std::vector<float>& Samples(int clip);
    static constexpr int kSampleRate = 44100;

private:
    SdlSoundPlayer() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);
    void Mix(float* out, int frames);

    struct Voice {
        const std::vector<float>* samples;
        size_t at;
        float volume;
    };
    unsigned device_ = 0;
    std::mutex mutex_;  // guards what the audio thread reads below
    std::vector<Voice> voices_;
    const std::vector<float>* loop_ = nullptr;
    size_t loopAt_ = 0;
    float loopVolume_ = 1.0f;
    float musicVolume_ = 1.0f, sfxVolume_ = 1.0f;
    bool musicMuted_ = false, sfxMuted_ = false;
    std::unordered_map<int, std::vector<float>> cache_;
};

}  // namespace hideseek::app
