/*
 * Exercises the process-wide sound player and the recording player that tests can install in its
 * place. Calls go through SoundPlayer::Current() and are read back from the recorder, which stamps
 * them with the frame count of Time. Because both the player and the clock are global, the fixture
 * resets the clock before a test and puts back the default player and the clock afterwards. The
 * volume and capacity tests use a recorder of their own and install nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/audio/NullSoundPlayer.h"
#include "engine/audio/RecordingSoundPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct SoundPlayerTest : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    void TearDown() override {
        // Removes the recorder even when a test has failed, so the next test does not play into
        // it.
        SoundPlayer::Install(nullptr);
        Time::Reset();
    }
};

TEST_F(SoundPlayerTest, InstalledRecorderKeepsEachCallWithItsFrame) {
    // Install takes ownership and returns a reference to the player it has just installed, so the
    // downcast holds here. Do not use rec after another Install.
    auto& rec = static_cast<RecordingSoundPlayer&>(SoundPlayer::Install(std::make_unique<RecordingSoundPlayer>()));
    Scene scene("audio");
    scene.Step(0.016f);
    SoundPlayer::Current().PlayLoop(3, 0.8f);
    scene.Step(0.016f);
    scene.Step(0.016f);
    SoundPlayer::Current().Play(7, 0.5f, HapticPreset::HeavyImpact);
    SoundPlayer::Current().Play(2);
    SoundPlayer::Current().Play(7, 1.5f);  // recorded as asked; a real player clamps it

    ASSERT_EQ(rec.calls().size(), 4u);
    EXPECT_EQ(rec.calls()[0].kind, SoundCall::Kind::PlayLoop);
    // PlayLoop came after one step, the three Play calls after three, hence frames 1 and 3.
    EXPECT_EQ(rec.calls()[0].frame, 1);
    const auto sevens = rec.PlaysOf(7);
    ASSERT_EQ(sevens.size(), 2u);
    EXPECT_EQ(sevens[0].frame, 3);
    EXPECT_EQ(sevens[0].haptic, HapticPreset::HeavyImpact);
    EXPECT_FLOAT_EQ(sevens[0].volume, 0.5f);
    EXPECT_EQ(sevens[1].haptic, HapticPreset::None);
    EXPECT_FLOAT_EQ(sevens[1].volume, 1.5f);
    EXPECT_EQ(rec.loopClip(), 3);
}

TEST_F(SoundPlayerTest, InstallingNullFallsBackToTheSilentPlayer) {
    // Installs a recorder first, so that the null has something to replace.
    SoundPlayer::Install(std::make_unique<RecordingSoundPlayer>());
    SoundPlayer::Install(nullptr);
    EXPECT_NE(dynamic_cast<NullSoundPlayer*>(&SoundPlayer::Current()), nullptr);
    SoundPlayer::Current().Play(1, 1.0f, HapticPreset::Success);  // dropped, never a crash
}

struct HeardCase {
    const char* name;
    friend void PrintTo(const HeardCase& c, std::ostream* os) { *os << c.name; }
    float sfxVolume;
    bool muted;
    float playVolume;
    float heard;
};

class SoundRecordingHeardVolume : public ::testing::TestWithParam<HeardCase> {};

// Both volumes are clamped to 0..1 before they are multiplied: a channel of 3.0 with a play volume
// of 0.5 is heard at 0.5, and 0.5 with 2.0 also gives 0.5. Muting gives 0 whatever the volumes
// are.
TEST_P(SoundRecordingHeardVolume, CombinesTheChannelSettingsLikeARealPlayer) {
    const HeardCase& c = GetParam();
    RecordingSoundPlayer rec;
    rec.SetSfxVolume(c.sfxVolume);
    rec.SetSfxMuted(c.muted);
    EXPECT_FLOAT_EQ(rec.HeardSfxVolume(c.playVolume), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundRecordingHeardVolume,
                         ::testing::Values(HeardCase{"Full", 1.0f, false, 0.6f, 0.6f},
                                           HeardCase{"HalfChannel", 0.5f, false, 0.6f, 0.3f},
                                           HeardCase{"Muted", 1.0f, true, 0.6f, 0.0f},
                                           HeardCase{"ChannelAboveOneClamps", 3.0f, false, 0.5f, 0.5f},
                                           HeardCase{"ChannelBelowZeroClamps", -1.0f, false, 0.5f, 0.0f},
                                           HeardCase{"PlayAboveOneClamps", 0.5f, false, 2.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundRecording, BoundedRecorderDropsTheOldestButCountsAll) {
    // With room for three calls, clips 0 to 4 leave 2, 3 and 4 in the list, while the total still
    // says 5.
    RecordingSoundPlayer rec(3);
    for (int clip = 0; clip < 5; ++clip) rec.Play(clip);
    ASSERT_EQ(rec.calls().size(), 3u);
    EXPECT_EQ(rec.calls().front().clip, 2);
    EXPECT_EQ(rec.calls().back().clip, 4);
    EXPECT_EQ(rec.totalCalls(), 5u);
    rec.StopLoop();
    EXPECT_FALSE(rec.loopClip());
}

}  // namespace
