// The sound controller and the settings screen as a player lives them: music under the very first
// menu, switches and volumes that reach the sound player at once and again after the game is
// started anew on the same save (the control layout too), the pause screen, and saved values that
// are damaged.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/ui/Slider.h"
#include "frontend/SFXController.h"
#include "frontend/SettingsScreen.h"
#include "match/MatchFixture.h"
#include "runner/UiScript.h"

namespace match_test {

// Replaces the sound player with one that records, so tests read what was asked of it. Tests that
// restart also keep their save in a folder on disk; the others never open one.
class SoundSettings : public MatchScene {
protected:
    void SetUp() override {
        MatchScene::SetUp();
        // Installed before any scene is built, so that the music started by the first menu is
        // recorded too.
        InstallSound();
    }
    void TearDown() override {
        // The base goes first, while a sound player is still installed for whatever it shuts down.
        MatchScene::TearDown();
        engine::SoundPlayer::Install(nullptr);
        // The path is empty unless the test opened a save folder.
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    void InstallSound() {
        // The installed player is owned elsewhere, and this pointer merely observes it. Each call
        // replaces the player, so a pointer copied from an earlier one must not be used
        // afterwards. The cast holds because the object returned is the one just handed over.
        sound = &static_cast<engine::RecordingSoundPlayer&>(
            engine::SoundPlayer::Install(std::make_unique<engine::RecordingSoundPlayer>()));
    }
    // A save folder on disk, opened the way the game opens it.
    void OpenSaveFolder() {
        // The first call empties the folder of anything left by an earlier run; later calls in the
        // same test must keep its contents, as they are the save being read back. The process id
        // keeps test processes running side by side apart.
        if (folder.empty()) {
            folder = std::filesystem::temp_directory_path() / ("hideseek_sound_" + std::to_string(::getpid()));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        engine::PlayerPrefs::Install(engine::Prefs::Open(folder));
    }
    // What a new start of the game does: the old scene and store go, the store is opened again
    // from the folder, the scene is built anew on a silent sound player.
    void Restart() {
        // The order matters: the scene goes while its store still exists, and the store is saved
        // before it is dropped. The new sound player and the reopened store must both be in place
        // before the scene is built, because building it applies the saved settings.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Install(nullptr);
        InstallSound();
        OpenSaveFolder();
        BuildAtLevel(0);
    }
    // Hides the base class's Press, which takes a button reference, so tests that need that one
    // have to name MatchScene. True means that the button was found, even if it refused the click.
    bool Press(const std::string& name) {
        engine::Button* b = runner::UiScript::FindButton(name);
        if (!b) return false;
        b->Invoke();
        Run(kFrame);
        return true;
    }
    SettingsScreen* Screen() const {
        return SFXController::instance->settingsPanel->GetComponent<SettingsScreen>();
    }

    engine::RecordingSoundPlayer* sound = nullptr;
    std::filesystem::path folder;
};

TEST_F(SoundSettings, MusicPlaysUnderTheFirstMenuAndAgainAfterAMatch) {
    BuildAtLevel(0);
    ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    // Must abort on failure, because the next line dereferences the optional.
    ASSERT_TRUE(sound->loopClip().has_value()) << "no music under the first menu";
    EXPECT_EQ(*sound->loopClip(), ToIndex(SoundClip::BGSound));
    EXPECT_FLOAT_EQ(sound->musicVolume(), 1.0f);
    EXPECT_FALSE(sound->musicMuted());

    StartAsSeeker();
    EXPECT_FLOAT_EQ(sound->musicVolume(), 0.25f) << "the match turns the music down";
    gm->StartCoroutine(gm->GameOver(0.5f, true));
    ASSERT_TRUE(RunUntil([&] { return made.ui->currentPanel == Panel::Complete; }, 5.0f));
    EXPECT_FALSE(sound->loopClip().has_value()) << "the music stops at the end of the match";
    ASSERT_TRUE(MatchScene::Press(made.ui->nextLevelBtn));
    Run(1.0f);
    ASSERT_EQ(made.ui->currentPanel, Panel::MainMenu);
    ASSERT_TRUE(sound->loopClip().has_value());
    EXPECT_FLOAT_EQ(sound->musicVolume(), 1.0f) << "the next menu plays the music at full volume again";
}

// Goes through three starts on one save: everything is switched off and saved, found off after the
// first restart, switched on again, and found on after the second.
TEST_F(SoundSettings, SwitchesAndVolumesAreSavedAndHonouredAfterARestart) {
    OpenSaveFolder();
    BuildAtLevel(0);
    ASSERT_TRUE(Press("Settings")) << "the main menu has a Settings button";
    ASSERT_TRUE(SFXController::instance->settingsPanel->activeInHierarchy());
    EXPECT_TRUE(Screen()->closeButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(Screen()->resumeButton->gameObject().activeInHierarchy()) << "nothing to resume on the menu";
    ASSERT_TRUE(Press("Music"));
    EXPECT_TRUE(sound->musicMuted()) << "the music switch reaches the sound player at once";
    ASSERT_TRUE(Press("Effects"));
    EXPECT_TRUE(sound->sfxMuted());
    ASSERT_TRUE(Press("Haptics"));
    ASSERT_TRUE(Press("Control FloatingJoystick"));
    EXPECT_EQ(keys::CurrentControls.Get(), 1);
    // Volume and mute are separate settings: both volumes change here while both switches are off,
    // and the sound player must report each on its own.
    Screen()->musicVolume->SetValue(0.4f);
    Screen()->soundVolume->SetValue(0.6f);
    Run(kFrame);
    EXPECT_NEAR(sound->musicVolume(), 0.4f, 1e-6f);
    EXPECT_NEAR(sound->sfxVolume(), 0.6f, 1e-6f);
    EXPECT_EQ(Screen()->musicButton->label->text, "Music off");
    ASSERT_TRUE(Press("CloseSettings"));
    EXPECT_FALSE(SFXController::instance->settingsPanel->activeInHierarchy());

    Restart();
    EXPECT_TRUE(sound->musicMuted());
    EXPECT_TRUE(sound->sfxMuted());
    EXPECT_NEAR(sound->musicVolume(), 0.4f, 1e-6f);
    EXPECT_NEAR(sound->sfxVolume(), 0.6f, 1e-6f);
    // Clears what the new start has played, so exactly one recorded play of the clip is expected
    // below.
    sound->Clear();
    SFXController::Play(SoundClip::win, 0.35f, engine::HapticPreset::Success);
    ASSERT_EQ(sound->PlaysOf(ToIndex(SoundClip::win)).size(), 1u);
    // The effect still reaches the player with its haptic removed, so switching vibration off must
    // not suppress the call itself.
    EXPECT_EQ(sound->PlaysOf(ToIndex(SoundClip::win))[0].haptic, engine::HapticPreset::None)
        << "haptics were switched off";
    ASSERT_TRUE(Press("Settings"));
    EXPECT_EQ(Screen()->musicButton->label->text, "Music off");
    // The chosen layout is the one the screen offers no more, and the one the player's bodies read.
    EXPECT_EQ(runner::UiScript::FindButton("Control FloatingJoystick"), nullptr);
    EXPECT_NE(runner::UiScript::FindButton("Control Joystick"), nullptr);
    EXPECT_NE(made.Stick(), made.joystick) << "the floating stick drives the player";
    EXPECT_EQ(Screen()->hapticsButton->label->text, "Vibration off");
    EXPECT_NEAR(Screen()->musicVolume->value(), 0.4f, 1e-6f);

    // Switched back on, the next start plays again.
    ASSERT_TRUE(Press("Music"));
    ASSERT_TRUE(Press("Effects"));
    ASSERT_TRUE(Press("Haptics"));
    Restart();
    EXPECT_FALSE(sound->musicMuted());
    EXPECT_FALSE(sound->sfxMuted());
    SFXController::Play(SoundClip::win, 0.35f, engine::HapticPreset::Success);
    EXPECT_EQ(sound->PlaysOf(ToIndex(SoundClip::win)).back().haptic, engine::HapticPreset::Success);
}

TEST_F(SoundSettings, ThePauseScreenIsTheSettingsScreenWithResumeAndRestart) {
    BuildAtLevel(1);
    StartAsSeeker();
    ASSERT_TRUE(MatchScene::Press(made.ui->pauseBtn));
    Run(kFrame);
    ASSERT_TRUE(SFXController::instance->settingsPanel->activeInHierarchy());
    EXPECT_TRUE(Screen()->resumeButton->gameObject().activeInHierarchy());
    EXPECT_TRUE(Screen()->restartButton->gameObject().activeInHierarchy());
    EXPECT_FALSE(Screen()->closeButton->gameObject().activeInHierarchy());
    // The pause stops game time, yet the buttons below must work. Resuming has to close the panel,
    // restore the time scale and clear the paused flag together.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Press("Music"));
    EXPECT_TRUE(sound->musicMuted()) << "sound switches work while paused";
    ASSERT_TRUE(Press("Resume"));
    EXPECT_FALSE(SFXController::instance->settingsPanel->activeInHierarchy());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->isGamePaused);
}

TEST_F(SoundSettings, EveryClipOfTheTableHasItsNameAndOnlyTheMusicLoops) {
    const auto& table = SFXController::ClipTable();
    for (SoundClip c : AllValues<SoundClip>()) {
        // The table is indexed by the clip's own number, so its rows must stand in the order of
        // the enum; a row out of place would play another clip's sound.
        const auto& row = table[static_cast<size_t>(ToIndex(c))];
        EXPECT_EQ(row.clip, c);
        EXPECT_EQ(row.name, NameOf(c));
        EXPECT_EQ(row.music, c == SoundClip::BGSound);
    }
    sound->Clear();
    SFXController::Play(static_cast<SoundClip>(99), 1.0f);
    SFXController::Play(static_cast<SoundClip>(-3), 1.0f);
    // The total covers every kind of call, so an index above or below the table must not reach the
    // sound player in any form.
    EXPECT_EQ(sound->totalCalls(), 0u) << "a clip outside the table is not played";
}

struct SavedSound {
    const char* what;
    float musicVolume;
    // Stored as text; "True" means muted, and a text that is neither word reads as not muted.
    const char* musicSwitch;
    const char* haptics;
    float heardVolume;  // the music at the menu
    bool musicMuted;
    bool hapticsOn;
};

class DamagedSoundSave : public SoundSettings, public ::testing::WithParamInterface<SavedSound> {};

TEST_P(DamagedSoundSave, ReadsAsASafeSetting) {
    const SavedSound& c = GetParam();
    // The damaged values must be saved before the scene is built, since the check is about what a
    // starting game makes of them.
    keys::MusicVolume.Set(c.musicVolume);
    keys::AudioSourceSwitch(SFXController::kMusicSource).Set(c.musicSwitch);
    keys::Haptics.Set(c.haptics);
    BuildAtLevel(0);
    EXPECT_NEAR(sound->musicVolume(), c.heardVolume, 1e-6f);
    EXPECT_EQ(sound->musicMuted(), c.musicMuted);
    EXPECT_EQ(SFXController::HapticsOn(), c.hapticsOn);
}

// Out-of-range volumes are clamped (7 to 1, -3 to 0), while NaN falls back to the full volume of
// 1. The unknown words "yes" and "maybe" give the same result as the defaults row: music on,
// haptics on.
INSTANTIATE_TEST_SUITE_P(
    Saved, DamagedSoundSave,
    ::testing::Values(SavedSound{"defaults", 1.0f, "False", "True", 1.0f, false, true},
                      SavedSound{"half", 0.5f, "True", "False", 0.5f, true, false},
                      SavedSound{"too loud", 7.0f, "False", "True", 1.0f, false, true},
                      SavedSound{"negative", -3.0f, "False", "True", 0.0f, false, true},
                      SavedSound{"not a number", std::numeric_limits<float>::quiet_NaN(), "yes", "maybe", 1.0f,
                                 false, true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "too loud" becomes
        // "too_loud". Two cases must not end up with the same name after that.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace match_test
