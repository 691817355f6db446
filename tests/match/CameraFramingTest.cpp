// The camera's shots of the player: the seeker's countdown close-up and the chase, on several
// arenas, keep the player on screen and show the arena's floor rather than the meadow round it; a
// rig keeps what it worked out for its offset and lens only while they stay.
#include <cmath>

#include "engine/render/Camera.h"
#include "match/CameraFollowerFixed.h"
#include "match/MatchFixture.h"

namespace match_test {

class CameraFraming : public MatchScene {
protected:
    struct Shot {
        float meadowBelow;  // metres of ground past the floor's edge at the bottom of the screen
        float targetDown;   // degrees the player's feet are below the middle of the screen
        float halfLens;     // degrees
    };
    Shot Measure() const {
        const CameraFollowerFixed& rig = *made.camera;
        const engine::Camera& cam = *rig.GetComponent<engine::Camera>();
        const engine::Vector3 eye = rig.transform().position();
        const engine::Vector3 forward = rig.transform().forward();
        const engine::Vector3 feet = rig.target->transform().position();
        const float run = std::hypot(forward.x, forward.z);
        const glm::vec2 f(forward.x / run, forward.z / run);
        const float pitch = std::atan2(-forward.y, run);
        const float half = glm::radians(cam.fieldOfView * 0.5f);
        const CameraFollowerFixed::Ground& g = rig.ground();
        float nearEdge = 1e9f;
        for (float x : {g.minX, g.maxX})
            for (float z : {g.minZ, g.maxZ}) nearEdge = std::min(nearEdge, f.x * x + f.y * z);
        const float bottom = f.x * eye.x + f.y * eye.z + (eye.y - feet.y) / std::tan(pitch + half);
        const glm::vec3 toFeet = glm::normalize(feet - eye);
        const float feetPitch = std::atan2(-toFeet.y, std::hypot(toFeet.x, toFeet.z));
        return {nearEdge - bottom, glm::degrees(feetPitch - pitch), glm::degrees(half)};
    }
};

TEST_F(CameraFraming, TheSeekersCountdownShowsThePlayerOverTheArenaOnEveryArena) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        BuildAtLevel(level);
        ASSERT_TRUE(Press(made.ui->BtnSeek));
        ASSERT_TRUE(RunUntil([&] { return made.camera->target && made.camera->zoom == 15.0f; }, 10.0f));
        Run(1.5f);  // the zoom and the rig's easing settle
        ASSERT_TRUE(made.camera->ground().known) << "the arena's floor was not found";
        const Shot shot = Measure();
        EXPECT_LT(shot.meadowBelow, 1.5f) << "the bottom of the screen shows the ground past the wall";
        EXPECT_LT(std::abs(shot.targetDown), shot.halfLens * 0.75f) << "the player is at the screen's edge";
        ASSERT_TRUE(RunUntil([&] { return gm->isGameStarted; }, 10.0f));
        Run(2.0f);
        const Shot chase = Measure();
        EXPECT_LT(std::abs(chase.targetDown), chase.halfLens * 0.75f) << "the chase loses the player";
    }
}

// Off the arena's edge the rig does not slide the shot, and at the edge it never slides more
// than half-way to the player.
TEST_F(CameraFraming, TheShotSlidesOnlyNearTheEdgeAndNeverLosesTheTarget) {
    CameraFollowerFixed::Ground ground{true, -10.0f, 10.0f, -10.0f, 10.0f};
    const engine::Vector3 offset{0.0f, 11.5f, -7.5f};
    const engine::Vector3 forward = glm::normalize(-offset);
    struct Case {
        float targetZ;
        bool slides;
    };
    for (const Case c : {Case{0.0f, false}, Case{-9.0f, true}, Case{9.5f, false}, Case{-30.0f, true}}) {
        SCOPED_TRACE(c.targetZ);
        const engine::Vector3 target{0.0f, 0.0f, c.targetZ};
        const float shift = CameraFollowerFixed::EdgeShift(target + offset, forward, 45.0f, target, ground);
        EXPECT_EQ(shift > 0.01f, c.slides) << shift;
        const float pitch = std::atan2(offset.y, -offset.z);
        const float bottomToTarget = -offset.z - offset.y / std::tan(pitch + glm::radians(22.5f));
        EXPECT_LE(shift, 0.5f * bottomToTarget + 1e-4f) << "the target would leave the screen";
        // Seen from the slid camera the target stays in the middle band, clear of the screen's bars.
        const float away = -offset.z - shift;
        const float offAxis = pitch - std::atan2(offset.y, away);  // above the centre when positive
        const float reach = offAxis > 0.0f ? CameraFollowerFixed::kTargetReachUp : CameraFollowerFixed::kTargetReachDown;
        EXPECT_LE(std::tan(std::abs(offAxis)) / std::tan(glm::radians(22.5f)), reach + 1e-3f);
    }
}

// A rig that has followed for a while shoots each frame as a rig made that frame would, at the same
// place, after its offset or its lens changed and while they stay.
TEST_F(CameraFraming, ARigThatKeptItsViewShootsAsANewOne) {
    BuildAtLevel(1);
    StartAsSeeker();
    Run(1.0f);
    CameraFollowerFixed& rig = *made.camera;
    ASSERT_TRUE(rig.target);
    ASSERT_EQ(rig.transform().parent(), nullptr);
    auto sameAsNew = [&](const char* what) {
        SCOPED_TRACE(what);
        for (int frame = 0; frame < 8; ++frame) {
            engine::GameObject* fresh = scene->CreateGameObject("Fresh rig");
            fresh->AddComponent<engine::Camera>();
            auto* twin = fresh->AddComponent<CameraFollowerFixed>();
            fresh->transform().SetPosition(rig.transform().position());
            fresh->transform().SetRotation(rig.transform().rotation());
            twin->offset = rig.offset;
            twin->smoothing = rig.smoothing;
            twin->SetTarget(rig.target.get());
            twin->ZoomTo(rig.currentZoom(), 0.0f);
            scene->Step(kFrame);
            ASSERT_EQ(twin->currentZoom(), rig.currentZoom());
            const engine::Vector3 a = rig.transform().position(), b = fresh->transform().position();
            ASSERT_EQ(a.x, b.x) << "frame " << frame;
            ASSERT_EQ(a.y, b.y) << "frame " << frame;
            ASSERT_EQ(a.z, b.z) << "frame " << frame;
            ASSERT_EQ(rig.transform().rotation(), fresh->transform().rotation()) << "frame " << frame;
            scene->Destroy(fresh);
        }
    };
    sameAsNew("as it was");
    rig.offset = {0.0f, 9.0f, -8.5f};
    sameAsNew("another offset");
    rig.ZoomTo(52.0f, 0.0f);
    sameAsNew("another lens");
    rig.offset = {1.5f, 12.0f, -6.0f};
    rig.ZoomTo(30.0f, 0.0f);
    sameAsNew("both");
}

}  // namespace match_test
