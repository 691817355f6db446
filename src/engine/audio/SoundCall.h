#pragma once
#include <cstdint>

#include "engine/audio/HapticPreset.h"

namespace engine {

// One call a RecordingSoundPlayer received, as it was made (volumes not clamped).
struct SoundCall {
    enum class Kind : uint8_t { Play, PlayLoop, StopLoop, SetMusicVolume, SetSfxVolume, SetMusicMuted, SetSfxMuted };

    Kind kind = Kind::Play;
    int clip = -1;        // Play, PlayLoop
    float volume = 0.0f;  // Play, PlayLoop, Set...Volume
    HapticPreset haptic = HapticPreset::None;  // Play
    bool muted = false;   // Set...Muted
    int frame = 0;        // Time::frameCount() when the call was made
};

}  // namespace engine
