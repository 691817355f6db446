#pragma once
// The sound controller: plays a SoundClip at a volume with an optional haptic preset through the
// engine's sound player (synthesised in the window, recorded headless), keeps the background music
// going from the first menu on, and owns the player's sound settings: music and sound switches,
// their volumes and the haptics switch, each saved at once and honoured at the next start. The
// static calls work whether or not a controller exists in the scene; the instance adds the
// settings screen (which is also the pause screen).
#include <array>
#include <string_view>

#include "engine/audio/HapticPreset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace hideseek {

class SFXController : public engine::Component {
public:
    static SFXController* instance;

    // One row of the clip table, indexed by `SoundClip` value.
    struct Clip {
        SoundClip clip;
        std::string_view name;
        bool music;  // plays on the music channel, looped; the rest are one-shot effects
    };
    static const std::array<Clip, Count<SoundClip>>& ClipTable();

    bool settingsOpen = false;
    float bgVolume = 1.0f;  // the match's turn-down of the music (0.25 in a match, 0.1 at its end)
    engine::Ref<engine::GameObject> settingsPanel;

    // Scene names of the two audio sources; their saved mute switches read "True" when muted.
    static constexpr const char* kMusicSource = "Music";
    static constexpr const char* kEffectsSource = "Effects";

    void Awake() override;
    // Applies the saved settings and starts the music under the first menu.
    void Start() override;
    void OnDestroy() override;

    // A clip outside the table is skipped with a log line; the volume is kept in [0, 1]; the haptic
    // preset is dropped while haptics are switched off.
    static void Play(SoundClip clip, float volume, engine::HapticPreset haptic = engine::HapticPreset::None);
    // One-shot effects are short and play to their end; nothing is held that could be stopped.
    static void StopSound();
    // The music from its start at the menu's full volume; the match turns it down again.
    static void PlayBG();
    static void StopBG();
    static void ChangeBGVolume(float volume);

    // The player's settings. Each setter saves the value and applies it to the sound player at once.
    static bool MusicOn();
    static void SetMusicOn(bool on);
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool HapticsOn();
    static void SetHapticsOn(bool on);
    // 0..1; a saved value that is not a number reads as full volume.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SfxVolume();
    static void SetSfxVolume(float volume);
    // Sends the saved switches and volumes to the sound player.
    static void ApplySettings();

    void PlaySound(SoundClip clip, float volume, engine::HapticPreset haptic = engine::HapticPreset::None) {
        Play(clip, volume, haptic);
    }
    void OpenSettings();
    void CloseSettings();
};

}  // namespace hideseek
