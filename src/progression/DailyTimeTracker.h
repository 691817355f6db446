#pragma once
// The daily clock of the missions: when the last daily refresh happened ("LastOpenInstanceTime",
// a round-trip date-time text), how long is left until the next calendar day (local midnight after
// the last refresh), and that time as text. A stored time that does not parse counts as expired.
// A clock set backwards only makes the wait longer, so a day never renews twice.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace hideseek {

class DailyTimeTracker : public engine::Component {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;

    static DailyTimeTracker* instance;

    int trackerId = 0;              // 0 keeps the bare key names
    double debugOffsetHours = 0.0;  // test buttons move the clock by whole days or hours
    bool initialized = false;
    TimePoint lastTime{};
    // Where "now" comes from; tests set a fixed clock. Empty means the system clock.
    std::function<TimePoint()> clock;

    void Awake() override;
    void OnDestroy() override;

    // Reads the stored last refresh. False when none is stored.
    bool Load();
    bool HasStoredTime() const;
    // The clock with the debug offset.
    TimePoint Now() const;
    // Stores now as the last refresh.
    void MarkRefreshed();
    // Seconds until the day after the last refresh begins; 0 or less means a new day is due.
    double GetTimeDifferenceDailyMission() const;
    // "HH:MM:SS" of a number of seconds (negative reads 00:00:00).
    static std::string TimeText(double seconds);
    void ResetTracker();

    // The "O" round-trip text, in UTC: 2026-12-30T07:51:13.0000000Z.
    static std::string FormatRoundTrip(TimePoint t);
    // Parses that text, with Z, a +hh:mm offset or none (read as UTC); nothing when it is not one.
    static std::optional<TimePoint> ParseRoundTrip(const std::string& text);
    // Local midnight that starts the day after `t`.
    static TimePoint NextDayStart(TimePoint t);
};

}  // namespace hideseek
