/*
 * Holds the process-wide player in a static built on first use; Install replaces null with a
 * NullSoundPlayer, so Current can dereference the slot unchecked.
 */
#include "engine/audio/SoundPlayer.h"

#include "engine/audio/NullSoundPlayer.h"

namespace engine {

namespace {
std::unique_ptr<SoundPlayer>& Slot() {
    static std::unique_ptr<SoundPlayer> player = std::make_unique<NullSoundPlayer>();
    return player;
}
}  // namespace

SoundPlayer& SoundPlayer::Current() { return *Slot(); }

SoundPlayer& SoundPlayer::Install(std::unique_ptr<SoundPlayer> player) {
    Slot() = player ? std::move(player) : std::make_unique<NullSoundPlayer>();
    return *Slot();
}

}  // namespace engine
