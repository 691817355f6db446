/*
 * Builds the settings panel that doubles as the pause screen and keeps it in step with the saved
 * sound settings. The switches and sliders write through SFXController; Refresh, run on enabling
 * and in each late update, reads the values back, so changes made elsewhere show up too. Whether a
 * match is paused decides between the resume and restart buttons and the close button. Build also
 * fills references on UIController and SFXController and hands the layout buttons back to the
 * caller.
 */
#include "frontend/SettingsScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/SFXController.h"
#include "frontend/UIController.h"
#include "frontend/UiBuild.h"
#include "match/GameManagerFixed.h"

namespace hideseek {

namespace {

void Click() { SFXController::Play(SoundClip::click, 0.7f); }

// Refresh comes through here in each late update, so the label is written only when its text
// really changes.
void Caption(const engine::Ref<engine::Button>& button, const std::string& what, bool on) {
    if (!button || !button->label) return;
    const std::string text = what + (on ? " on" : " off");
    if (button->label->text != text) button->label->text = text;
}

void ShowButton(const engine::Ref<engine::Button>& button, bool on) {
    if (button && button->gameObject().activeSelf() != on) button->gameObject().SetActive(on);
}

// The listener goes on after the range is set, so whatever the range does to the slider's value,
// nothing is saved while the screen is being built.
engine::Slider* VolumeSlider(engine::Scene& scene, const std::string& name, engine::GameObject* parent,
                             void (*set)(float)) {
    auto* slider = UiBuild::Child(scene, name, parent)->AddComponent<engine::Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    slider->onValueChanged.AddListener([set](float v) { set(v); });
    return slider;
}

// Without a match manager the answer is no, and the panel acts as the plain settings screen.
bool Paused() { return GameManagerFixed::instance && GameManagerFixed::instance->isGamePaused; }

}  // namespace

SettingsScreen::Made SettingsScreen::Build(engine::Scene& scene, UIController& ui, SFXController& sfx,
                                           engine::GameObject* canvas,
                                           const std::vector<std::pair<std::string, std::string>>& layouts) {
    Made made;
    engine::GameObject* panel = UiBuild::Panel(scene, "Settings", canvas, "Settings");
    made.panel = panel;
    // This is the panel that OpenSettings and CloseSettings switch on and off.
    sfx.settingsPanel = panel;
    auto* screen = panel->AddComponent<SettingsScreen>();
    screen->pausedText = &UiBuild::Label(scene, "PausedText", panel, "Game paused")->gameObject();
    // Resume and restart get no listener here. UIController holds them too; this screen only shows
    // and hides them.
    ui.resumeBtn = UiBuild::Button(scene, "Resume", panel, "Resume");
    ui.pauseRestartBtn = UiBuild::Button(scene, "PauseRestart", panel, "Replay level");
    screen->resumeButton = ui.resumeBtn;
    screen->restartButton = ui.pauseRestartBtn;

    // The "on" in this and the other switch captions is a starting text; Refresh replaces it with
    // the saved state.
    screen->musicButton = UiBuild::Button(scene, "Music", panel, "Music on");
    screen->musicButton->onClick.AddListener([] {
        SFXController::SetMusicOn(!SFXController::MusicOn());
        Click();
    });
    screen->musicVolume = VolumeSlider(scene, "Music volume", panel, &SFXController::SetMusicVolume);
    screen->soundButton = UiBuild::Button(scene, "Effects", panel, "Effects on");
    screen->soundButton->onClick.AddListener([] {
        // The switch is flipped before the click is asked for: turning effects on lifts the mute
        // in time for the click, and turning them off sets it first.
        SFXController::SetSoundOn(!SFXController::SoundOn());
        Click();
    });
    screen->soundVolume = VolumeSlider(scene, "Effects volume", panel, &SFXController::SetSfxVolume);
    screen->hapticsButton = UiBuild::Button(scene, "Haptics", panel, "Vibration on");
    screen->hapticsButton->onClick.AddListener([] {
        SFXController::SetHapticsOn(!SFXController::HapticsOn());
        Click();
    });

    UiBuild::Label(scene, "ControlsText", panel, "Controls");
    for (const auto& [name, caption] : layouts) {
        // The prefix is part of the object's name: a layout named "A" gets a button object called
        // "Control A".
        engine::Button* button = UiBuild::Button(scene, "Control " + name, panel, caption);
        // The layout's mark: ControlsSelectionManager paints the chosen one.
        button->gameObject().AddComponent<engine::Image>();
        // Added in the order of the layouts, so entry i belongs to layouts[i]. The buttons have no
        // listener yet; the caller gets them through Made.
        made.controlButtons.push_back(button);
    }

    screen->closeButton = UiBuild::Button(scene, "CloseSettings", panel, "Close");
    engine::Ref<SettingsScreen> self(screen);
    screen->closeButton->onClick.AddListener([self] {
        if (self) self->Close();
    });
    return made;
}

void SettingsScreen::OnEnable() { Refresh(); }

void SettingsScreen::LateUpdate() { Refresh(); }

void SettingsScreen::Refresh() {
    Caption(musicButton, "Music", SFXController::MusicOn());
    Caption(soundButton, "Effects", SFXController::SoundOn());
    Caption(hapticsButton, "Vibration", SFXController::HapticsOn());
    // A notifying set would run the slider's listener, which saves the volume, and so write the
    // setting again in each late update.
    if (musicVolume) musicVolume->SetValueWithoutNotify(SFXController::MusicVolume());
    if (soundVolume) soundVolume->SetValueWithoutNotify(SFXController::SfxVolume());
    // Read once, so the text and the three buttons agree within one pass: Close and Resume are
    // never both switched on by it.
    const bool paused = Paused();
    if (pausedText && pausedText->activeSelf() != paused) pausedText->SetActive(paused);
    ShowButton(resumeButton, paused);
    ShowButton(restartButton, paused);
    ShowButton(closeButton, !paused);
}

void SettingsScreen::Close() {
    Click();
    if (Paused()) {
        // Paused() has just found the instance, so it needs no second test. This path returns
        // without calling CloseSettings.
        GameManagerFixed::instance->ResumeGame();
        return;
    }
    if (SFXController::instance) SFXController::instance->CloseSettings();
}

}  // namespace hideseek
