#pragma once
// The sound controller: plays a SoundClip at a volume with an optional haptic preset through the
// engine's sound player (synthesised in the window, recorded headless). The static calls work
// whether or not a controller exists in the scene; the instance adds the settings screen.
#include "engine/audio/HapticPreset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shared/Enums.h"

namespace hideseek {

class SFXController : public engine::Component {
public:
    static SFXController* instance;

    bool settingsOpen = false;
    float bgVolume = 1.0f;
    // The settings screen the pause button opens; it holds the resume button.
    engine::Ref<engine::GameObject> settingsPanel;

    // Scene names of the two audio sources; their saved mute switches read "True" when muted.
    static constexpr const char* kMusicSource = "Music";
    static constexpr const char* kEffectsSource = "Effects";

    void Awake() override;
    // Applies the saved music volume and mute switches and starts the music under the first menu.
    void Start() override;
    void OnDestroy() override;

    static void Play(SoundClip clip, float volume, engine::HapticPreset haptic = engine::HapticPreset::None);
    // One-shot effects are short and play to their end; nothing is held that could be stopped.
    static void StopSound();
    static void PlayBG();
    static void StopBG();
    static void ChangeBGVolume(float volume);

    void PlaySound(SoundClip clip, float volume, engine::HapticPreset haptic = engine::HapticPreset::None) {
        Play(clip, volume, haptic);
    }
    void OpenSettings();
    void CloseSettings();
};

}  // namespace hideseek
