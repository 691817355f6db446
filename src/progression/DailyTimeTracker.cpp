/*
 * Works out how long remains until the next daily refresh and carries the last refresh across
 * sessions. Awake takes the shared pointer and loads the stored text through ParseRoundTrip;
 * MarkRefreshed writes it back through FormatRoundTrip, so the two must keep reading each other's
 * format. Readings of the present go through Now, which lets a replaced clock or a debug offset
 * move the whole countdown. The stored text is in UTC, while the day boundary is worked out in
 * local time.
 */
#include "progression/DailyTimeTracker.h"

#include <cstdio>
#include <ctime>

#include <spdlog/spdlog.h>

#include "shared/PrefKeys.h"

namespace hideseek {

DailyTimeTracker* DailyTimeTracker::instance = nullptr;

void DailyTimeTracker::Awake() {
    if (!instance) instance = this;
    Load();
    initialized = true;
}

void DailyTimeTracker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool DailyTimeTracker::HasStoredTime() const { return keys::LastOpenInstanceTime(trackerId).Has(); }

bool DailyTimeTracker::Load() {
    if (!HasStoredTime()) return false;
    const std::string text = keys::LastOpenInstanceTime(trackerId).Get();
    if (auto parsed = ParseRoundTrip(text)) {
        lastTime = *parsed;
    } else {
        spdlog::warn("DailyTimeTracker: stored time '{}' does not read as a date; the day counts as over", text);
        lastTime = TimePoint{};  // the epoch: long expired
    }
    // Still true after a bad text: the result says that something was stored, not that it could be
    // read.
    return true;
}

DailyTimeTracker::TimePoint DailyTimeTracker::Now() const {
    const TimePoint base = clock ? clock() : Clock::now();
    // Fractions of an hour survive the conversion: an offset of 1.5 adds 5400 seconds.
    return base + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::ratio<3600>>(debugOffsetHours));
}

void DailyTimeTracker::MarkRefreshed() {
    lastTime = Now();
    keys::LastOpenInstanceTime(trackerId).Set(FormatRoundTrip(lastTime));
}

double DailyTimeTracker::GetTimeDifferenceDailyMission() const {
    return std::chrono::duration<double>(NextDayStart(lastTime) - Now()).count();
}

std::string DailyTimeTracker::TimeText(double seconds) {
    const long long s = seconds > 0.0 ? static_cast<long long>(seconds) : 0;
    char buffer[32];
    // The fraction of a second is cut, not rounded: 3725.9 reads 01:02:05.
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return buffer;
}

void DailyTimeTracker::ResetTracker() {
    keys::LastOpenInstanceTime(trackerId).Delete();
    keys::DebugTime(trackerId).Delete();
    debugOffsetHours = 0.0;
    // The offset is cleared first, so this is the plain clock's time. It stays in memory only; the
    // stored key is gone until MarkRefreshed runs.
    lastTime = Now();
}

std::string DailyTimeTracker::FormatRoundTrip(TimePoint t) {
    const auto since = t.time_since_epoch();
    // Flooring keeps the remainder non-negative before 1970 too: half a second before the epoch
    // gives second -1 and 5000000 ticks of 100 ns.
    const auto secs = std::chrono::floor<std::chrono::seconds>(since);
    const long long ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since - secs).count() / 100;
    const std::time_t raw = static_cast<std::time_t>(secs.count());
    std::tm utc{};
    gmtime_r(&raw, &utc);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ticks);
    return buffer;
}

std::optional<DailyTimeTracker::TimePoint> DailyTimeTracker::ParseRoundTrip(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) != 6 ||
        used != 19)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60 || year < 1)
        return std::nullopt;
    size_t i = static_cast<size_t>(used);
    long long ticks = 0;
    if (i < text.size() && text[i] == '.') {
        int digits = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            if (digits < 7) ticks = ticks * 10 + (text[i] - '0');
        if (digits == 0) return std::nullopt;
        // Short fractions are padded to seven digits: ".5" reads as 5 and becomes 5000000 ticks,
        // half a second.
        for (; digits < 7; ++digits) ticks *= 10;
    }
    long long offsetSeconds = 0;
    if (i < text.size()) {
        if (text[i] == 'Z' && i + 1 == text.size()) {
        } else if ((text[i] == '+' || text[i] == '-') && text.size() == i + 6 && text[i + 3] == ':') {
            int oh = 0, om = 0;
            if (std::sscanf(text.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 14 || om > 59) return std::nullopt;
            offsetSeconds = (oh * 3600LL + om * 60LL) * (text[i] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    const std::time_t utc = timegm(&tm);
    if (tm.tm_mday != day) return std::nullopt;  // 31 February and the like
    // The offset is subtracted to reach UTC: 10:00 at +02:00 is 08:00 UTC.
    return Clock::from_time_t(utc - offsetSeconds) +
           std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ticks * 100));
}

DailyTimeTracker::TimePoint DailyTimeTracker::NextDayStart(TimePoint t) {
    const std::time_t raw = Clock::to_time_t(t);
    std::tm local{};
    localtime_r(&raw, &local);
    // mktime carries an overlong day into the next month: 31 January becomes day 32, which it
    // reads as 1 February.
    local.tm_mday += 1;
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Makes mktime decide daylight time for that midnight itself; keeping the flag of `t` could
    // put the result an hour off on a changeover day.
    local.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&local));
}

}  // namespace hideseek
