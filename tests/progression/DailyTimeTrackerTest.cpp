// The daily clock: the stored round-trip time, the wait to the next day, a clock set backwards.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "progression/DailyTimeTracker.h"
#include "shared/PrefKeys.h"

namespace {

using namespace hideseek;
using TimePoint = DailyTimeTracker::TimePoint;

// Pins how the daily clock turns stored text into a wait until the next day. At supplies instants
// from valid text only, since it dereferences the parse result unchecked. The clock tests drive
// trackers by moving one shared time by hand, and every test starts from empty in-memory
// preferences.
TimePoint At(const char* text) { return *DailyTimeTracker::ParseRoundTrip(text); }

TEST(DailyTimeTrackerText, RoundTripTextReadsBackTheSameInstant) {
    const TimePoint t = At("2026-12-30T07:51:13.1234567Z");
    // Seven fractional digits survive, so the text keeps steps of 100 nanoseconds.
    EXPECT_EQ(DailyTimeTracker::FormatRoundTrip(t), "2026-12-30T07:51:13.1234567Z");
    // 09:51 at +02:00 is 07:51 UTC; text without a zone, as in the next check, reads as UTC.
    EXPECT_EQ(At("2026-12-30T09:51:13.1234567+02:00"), t);
    EXPECT_EQ(At("2026-12-30T07:51:13"), At("2026-12-30T07:51:13.0000000Z"));
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00Z", "2026-02-31T00:00:00Z", "2026-12-30 07:51:13",
                            "2026-12-30T07:51:13.Z", "2026-12-30T07:51:13Zjunk"})
        EXPECT_FALSE(DailyTimeTracker::ParseRoundTrip(bad).has_value()) << bad;
    // 3723.9 is 3600 + 120 + 3 seconds; the fraction is cut, not rounded.
    EXPECT_EQ(DailyTimeTracker::TimeText(3723.9), "01:02:03");
    EXPECT_EQ(DailyTimeTracker::TimeText(-5.0), "00:00:00");
}

class DailyClock : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Install(engine::Prefs::OpenInMemory());
        engine::Scene::SetCurrent(&scene);
    }
    // The scene is a member that dies after this call, so the current pointer must be cleared
    // first.
    void TearDown() override { engine::Scene::SetCurrent(nullptr); }
    DailyTimeTracker* Make() {
        auto* t = scene.CreateGameObject("Clock")->AddComponent<DailyTimeTracker>();
        // The lambda reads the fixture's time at each call, so moving it later reaches trackers
        // already made.
        t->clock = [this] { return now; };
        t->Load();
        return t;
    }
    engine::Scene scene{"clock"};
    // Ten in the morning of a fresh day, which leaves 14 hours to midnight.
    TimePoint now = DailyTimeTracker::NextDayStart(At("2026-06-10T12:00:00Z")) + std::chrono::hours(10);
};

TEST_F(DailyClock, TheDayEndsAtTheNextMidnightAndABackwardClockWaitsLonger) {
    DailyTimeTracker* t = Make();
    EXPECT_FALSE(t->HasStoredTime());
    t->MarkRefreshed();
    EXPECT_NEAR(t->GetTimeDifferenceDailyMission(), 14 * 3600.0, 1.0);
    now += std::chrono::hours(14) + std::chrono::seconds(1);
    EXPECT_LE(t->GetTimeDifferenceDailyMission(), 0.0);
    t->MarkRefreshed();  // renewed on the new day
    // The clock is set back to yesterday: the day just renewed does not renew again.
    now -= std::chrono::hours(20);
    // The stored day ends at the midnight after 00:00:01, and the clock now reads 04:00:01 the day
    // before: almost 44 hours to wait.
    EXPECT_GT(t->GetTimeDifferenceDailyMission(), 24 * 3600.0);
    // A tracker made later reads the same stored time back.
    EXPECT_EQ(Make()->lastTime, t->lastTime);
}

// Presence and validity are separate: the text still counts as stored, yet the wait is already
// over, so bad text cannot block the renewal.
TEST_F(DailyClock, AStoredTimeThatDoesNotParseCountsAsExpired) {
    keys::LastOpenInstanceTime(0).Set("not a date");
    DailyTimeTracker* t = Make();
    EXPECT_TRUE(t->HasStoredTime());
    EXPECT_LE(t->GetTimeDifferenceDailyMission(), 0.0);
}

}  // namespace
