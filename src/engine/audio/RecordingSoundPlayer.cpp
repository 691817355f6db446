/*
 * Logs sound requests as SoundCalls and keeps beside the log the loop, volume and mute state they
 * leave behind. A request method first updates the state it affects, if any, then passes its call
 * to Record, which stamps the frame, counts it and trims the log.
 */
#include "engine/audio/RecordingSoundPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
// NaN is caught first because its comparisons are false, so std::clamp would let it through.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void RecordingSoundPlayer::Record(SoundCall call) {
    call.frame = Time::frameCount();
    ++total_;
    calls_.push_back(call);
    // Trimming after the push drops the oldest call: with maxCalls_ 2, calls A, B, C leave B, C
    // and total_ 3.
    if (maxCalls_ > 0 && calls_.size() > maxCalls_) calls_.pop_front();
}

void RecordingSoundPlayer::Play(int clip, float volume, HapticPreset haptic) {
    Record({.kind = SoundCall::Kind::Play, .clip = clip, .volume = volume, .haptic = haptic});
}

void RecordingSoundPlayer::PlayLoop(int clip, float volume) {
    loop_ = clip;
    Record({.kind = SoundCall::Kind::PlayLoop, .clip = clip, .volume = volume});
}

void RecordingSoundPlayer::StopLoop() {
    loop_.reset();
    Record({.kind = SoundCall::Kind::StopLoop});
}

void RecordingSoundPlayer::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume);
    Record({.kind = SoundCall::Kind::SetMusicVolume, .volume = volume});
}

void RecordingSoundPlayer::SetSfxVolume(float volume) {
    sfxVolume_ = Clamp01(volume);
    Record({.kind = SoundCall::Kind::SetSfxVolume, .volume = volume});
}

void RecordingSoundPlayer::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    Record({.kind = SoundCall::Kind::SetMusicMuted, .muted = muted});
}

void RecordingSoundPlayer::SetSfxMuted(bool muted) {
    sfxMuted_ = muted;
    Record({.kind = SoundCall::Kind::SetSfxMuted, .muted = muted});
}

std::vector<SoundCall> RecordingSoundPlayer::PlaysOf(int clip) const {
    std::vector<SoundCall> out;
    for (const SoundCall& c : calls_)
        if (c.kind == SoundCall::Kind::Play && c.clip == clip) out.push_back(c);
    return out;
}

void RecordingSoundPlayer::Clear() {
    // The loop, volumes and mutes stay, since they describe the player and not the log.
    calls_.clear();
    total_ = 0;
}

float RecordingSoundPlayer::HeardSfxVolume(float volume) const {
    // Clamped before scaling: 2.0 with sfxVolume_ 0.5 gives 0.5, not 1.0.
    return sfxMuted_ ? 0.0f : Clamp01(volume) * sfxVolume_;
}

}  // namespace engine
