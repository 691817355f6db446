/*
 * Synthesises the game's clips as mono float samples from short note lists and mixes them into one
 * SDL audio stream. Play and PlayLoop ask Samples for a clip, which builds it on first use and
 * caches it, then give the audio thread a pointer to it. SDL calls Callback for each buffer, and
 * Mix adds the loop and the one-shot voices there. mutex_ guards the voices, loop, volumes and
 * mutes shared by the two threads; cache_ is outside it, so calls that reach Samples belong on one
 * thread.
 */
#include "app/SdlSoundPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "shared/Enums.h"

namespace hideseek::app {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr size_t kMaxVoices = 16;  // a burst of pickups must not pile up without end
constexpr float kMusicLevel = 0.18f;
constexpr float kEffectLevel = 0.45f;

enum class Wave { Sine, Square, Triangle, Noise };

// One segment of a sound: a tone gliding from `from` to `to` Hz over `seconds`.
struct Note {
    float from, to, seconds;
    Wave wave = Wave::Sine;
    float level = 1.0f;
};

// Appends one note to `out`, so successive calls play back to back. `noise` is the generator's
// state, passed by reference so that a later noise note carries on the sequence.
void Append(std::vector<float>& out, const Note& n, uint32_t& noise) {
    const int count = static_cast<int>(n.seconds * SdlSoundPlayer::kSampleRate);
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        // Runs from exactly 0 to exactly 1 over the note; the max avoids dividing by zero for a
        // one-sample note.
        const float t = static_cast<float>(i) / static_cast<float>(std::max(1, count - 1));
        const float freq = n.from + (n.to - n.from) * t;
        // Summing the phase step by step keeps the wave continuous while the frequency glides. One
        // subtraction is enough to wrap it, as a step is under a full turn for frequencies below
        // the sample rate.
        phase += kTwoPi * freq / SdlSoundPlayer::kSampleRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        float s = 0.0f;
        switch (n.wave) {
            case Wave::Sine: s = std::sin(phase); break;
            case Wave::Square: s = phase < kTwoPi * 0.5f ? 0.5f : -0.5f; break;
            // Starts at its peak: phase 0 gives 1, half a turn gives -1, and a full turn gives 1
            // again.
            case Wave::Triangle: s = 2.0f * std::fabs(phase / kTwoPi * 2.0f - 1.0f) - 1.0f; break;
            case Wave::Noise:
                // A linear congruential step that relies on unsigned wrap-around. The top 24 bits
                // fit a float exactly and map to -1 up to just under 1; the note's frequencies
                // have no effect on noise.
                noise = noise * 1664525u + 1013904223u;
                s = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
                break;
        }
        // 5 ms attack, then a decay to the end of the note: no clicks at either edge.
        const float attack = std::min(1.0f, static_cast<float>(i) / (0.005f * SdlSoundPlayer::kSampleRate));
        // Falls to exactly 0 on the last sample; halfway through it is 0.5^1.5, about 0.35.
        const float release = std::pow(1.0f - t, 1.5f);
        out.push_back(s * n.level * attack * release);
    }
}

// The notes of a clip in playing order. Fields left out take Note's defaults, a sine at full
// level, and a clip without a case gets the short 660 Hz tone at the end.
std::vector<Note> Recipe(SoundClip clip) {
    using W = Wave;
    switch (clip) {
        case SoundClip::BGSound: {
            // Four bars of a bouncy tune (C, A minor, F, G), eighth notes at 120 beats a minute.
            std::vector<Note> tune;
            // 32 notes of 0.25 s make 8 s, the same length as the 16 half-second notes in Bass, so
            // both voices end together where the loop wraps.
            for (float f : {523.0f, 659.0f, 784.0f, 659.0f, 523.0f, 659.0f, 784.0f, 1047.0f,  //
                            440.0f, 523.0f, 659.0f, 523.0f, 440.0f, 523.0f, 659.0f, 880.0f,  //
                            349.0f, 440.0f, 523.0f, 440.0f, 349.0f, 440.0f, 523.0f, 698.0f,  //
                            392.0f, 494.0f, 587.0f, 494.0f, 392.0f, 494.0f, 587.0f, 784.0f})
                tune.push_back({f, f, 0.25f, W::Triangle, 0.45f});
            return tune;
        }
        case SoundClip::click: return {{1200, 900, 0.04f, W::Square, 0.5f}};
        case SoundClip::unlock: return {{523, 523, 0.09f}, {659, 659, 0.09f}, {784, 784, 0.18f}};
        case SoundClip::upgrade: return {{440, 880, 0.25f, W::Triangle}};
        case SoundClip::win: return {{523, 523, 0.12f}, {659, 659, 0.12f}, {784, 784, 0.12f}, {1047, 1047, 0.4f}};
        case SoundClip::victory:
            return {{784, 784, 0.1f, W::Square, 0.4f}, {784, 784, 0.1f, W::Square, 0.4f},
                    {1047, 1047, 0.15f, W::Square, 0.45f}, {1319, 1568, 0.5f, W::Triangle}};
        case SoundClip::lose: return {{392, 392, 0.18f, W::Triangle}, {311, 311, 0.18f, W::Triangle}, {262, 196, 0.45f, W::Triangle}};
        case SoundClip::looseBing: return {{988, 740, 0.35f, W::Sine, 0.7f}};
        case SoundClip::powerPickup: return {{600, 1400, 0.2f, W::Sine}};
        case SoundClip::throwableHit: return {{180, 60, 0.15f, W::Noise, 0.8f}};
        case SoundClip::ragdollHit: return {{120, 40, 0.12f, W::Sine, 1.0f}, {90, 50, 0.1f, W::Noise, 0.4f}};
        case SoundClip::throwObject: return {{300, 700, 0.12f, W::Noise, 0.4f}};
        case SoundClip::busted: return {{880, 220, 0.35f, W::Square, 0.6f}};
        case SoundClip::hitSeeker: return {{220, 110, 0.2f, W::Square, 0.6f}};
        case SoundClip::seekerCatch: return {{330, 660, 0.1f, W::Square, 0.5f}, {660, 330, 0.15f, W::Square, 0.5f}};
        case SoundClip::Timer: return {{1500, 1400, 0.03f, W::Square, 0.35f}};
        // The middle note has level 0: it is a 0.05 s silence that separates the two beeps.
        case SoundClip::countdown: return {{880, 880, 0.09f, W::Sine}, {0, 0, 0.05f, W::Sine, 0.0f}, {880, 880, 0.09f, W::Sine}};
        case SoundClip::levelStart: return {{392, 392, 0.1f}, {523, 523, 0.1f}, {784, 784, 0.25f}};
        case SoundClip::IncreasBar: return {{500, 900, 0.15f, W::Triangle}};
        case SoundClip::DecreaseBar: return {{900, 500, 0.15f, W::Triangle}};
        case SoundClip::spawning: return {{200, 800, 0.3f, W::Noise, 0.3f}};
        case SoundClip::LeaderboardJump: return {{400, 1200, 0.18f}};
        case SoundClip::AchievementCompleted: return {{659, 659, 0.1f}, {880, 880, 0.1f}, {1319, 1319, 0.3f}};
        case SoundClip::glassBreak: return {{3000, 1500, 0.3f, W::Noise, 0.6f}};
        case SoundClip::arrowSelect: return {{700, 700, 0.03f, W::Square, 0.4f}};
    }
    return {{660, 660, 0.08f}};
}

// A second voice laid over the first from its start: the music's bass line; empty for the rest.
std::vector<Note> Bass(SoundClip clip) {
    if (clip != SoundClip::BGSound) return {};
    // One root note per bar, struck on each of its four beats. Its level of 0.55 and the tune's
    // 0.45 add up to at most 1.
    std::vector<Note> bass;
    for (float f : {131.0f, 110.0f, 87.0f, 98.0f})
        for (int beat = 0; beat < 4; ++beat) bass.push_back({f, f, 0.5f, Wave::Sine, 0.55f});
    return bass;
}

}  // namespace

// On either failure the player is returned with device_ still 0, which Play and PlayLoop check
// before doing any work.
std::unique_ptr<SdlSoundPlayer> SdlSoundPlayer::Open() {
    auto player = std::unique_ptr<SdlSoundPlayer>(new SdlSoundPlayer());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        spdlog::info("No sound: {}", SDL_GetError());
        return player;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlSoundPlayer::Callback;
    // The audio thread keeps this raw pointer. It stays valid when the unique_ptr is moved,
    // because the player itself does not move.
    want.userdata = player.get();
    // The final 0 allows no format changes, so SDL converts for the device if needed and Mix can
    // rely on mono floats at kSampleRate.
    player->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (player->device_ == 0) {
        spdlog::info("No sound: {}", SDL_GetError());
        // Undone here because the destructor quits the subsystem only when a device was opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return player;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(player->device_, 0);
    return player;
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (device_ != 0) {
        // Closing stops the callback before the members it reads are destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// The returned reference stays valid for the player's lifetime: entries are never erased, and an
// unordered_map keeps its elements in place when it rehashes. Voices and loop_ point straight at
// them.
const std::vector<float>& SdlSoundPlayer::Samples(int clip) {
    auto it = cache_.find(clip);
    if (it != cache_.end()) return it->second;
    std::vector<float> samples;
    // A fixed seed per clip makes its noise the same on each run.
    uint32_t noise = 0x2545F491u + static_cast<uint32_t>(clip);
    const auto known = FromIndex<SoundClip>(clip);
    // An index with no matching clip sounds like a click, but is cached under its own number.
    const SoundClip which = known.value_or(SoundClip::click);
    for (const Note& n : Recipe(which)) Append(samples, n, noise);
    std::vector<float> under;
    for (const Note& n : Bass(which)) Append(under, n, noise);
    for (size_t i = 0; i < under.size() && i < samples.size(); ++i) samples[i] += under[i];
    return cache_.emplace(clip, std::move(samples)).first->second;
}

void SdlSoundPlayer::Play(int clip, float volume, engine::HapticPreset) {
    if (device_ == 0) return;
    // Fetched before locking, so that a first-time synthesis does not hold up the audio thread.
    const std::vector<float>& samples = Samples(clip);
    std::lock_guard lock(mutex_);
    // New voices go to the back, so the front one is the oldest and gives way.
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
    voices_.push_back({&samples, 0, std::clamp(volume, 0.0f, 1.0f)});
}

void SdlSoundPlayer::PlayLoop(int clip, float volume) {
    if (device_ == 0) return;
    const std::vector<float>& samples = Samples(clip);
    std::lock_guard lock(mutex_);
    // Mix reads the loop's first sample without checking its size, so an empty clip must become
    // null.
    loop_ = samples.empty() ? nullptr : &samples;
    loopAt_ = 0;
    loopVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlSoundPlayer::StopLoop() {
    std::lock_guard lock(mutex_);
    loop_ = nullptr;
}

void SdlSoundPlayer::SetMusicVolume(float volume) {
    std::lock_guard lock(mutex_);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlSoundPlayer::SetSfxVolume(float volume) {
    std::lock_guard lock(mutex_);
    sfxVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SdlSoundPlayer::SetMusicMuted(bool muted) {
    std::lock_guard lock(mutex_);
    musicMuted_ = muted;
}

void SdlSoundPlayer::SetSfxMuted(bool muted) {
    std::lock_guard lock(mutex_);
    sfxMuted_ = muted;
}

void SdlSoundPlayer::Callback(void* self, unsigned char* stream, int bytes) {
    static_cast<SdlSoundPlayer*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

// Runs on the audio thread. With one channel, a frame is a single float.
void SdlSoundPlayer::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (loop_) {
        // Muting only zeroes the gain; the position still advances, so the music comes back
        // further along.
        const float gain = musicMuted_ ? 0.0f : kMusicLevel * musicVolume_ * loopVolume_;
        for (int i = 0; i < frames; ++i) {
            out[i] += (*loop_)[loopAt_] * gain;
            if (++loopAt_ >= loop_->size()) loopAt_ = 0;
        }
    }
    const float effects = sfxMuted_ ? 0.0f : kEffectLevel * sfxVolume_;
    for (Voice& v : voices_) {
        // Stops at the end of the clip or the buffer, whichever is nearer; a longer clip resumes
        // from `at` next time.
        const size_t n = std::min(static_cast<size_t>(frames), v.samples->size() - v.at);
        for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.at + i] * v.volume * effects;
        v.at += n;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.samples->size(); });
    // Overlapping voices can exceed full scale: three peaks at 0.45 sum to 1.35, which is cut to
    // 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hideseek::app
