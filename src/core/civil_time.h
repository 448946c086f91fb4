#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace bremlo {

struct CivilTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};

// A date and time in whole seconds, without time zone or daylight saving: calendar arithmetic only.
// Counted in seconds from the zero date-time, 30 December 1899 00:00:00, which DateTime() is.
class DateTime {
  public:
    constexpr DateTime() = default;
    static constexpr DateTime fromSeconds(std::int64_t seconds) { return DateTime(seconds); }
    // nullopt when the parts do not form a valid date and time (years 1 to 9999).
    static std::optional<DateTime> fromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    constexpr std::int64_t seconds() const { return seconds_; }
    CivilTime civil() const;

    constexpr DateTime addSeconds(std::int64_t seconds) const { return DateTime(seconds_ + seconds); }
    constexpr DateTime addMinutes(std::int64_t minutes) const { return DateTime(seconds_ + 60 * minutes); }

    bool isMidnight() const { return secondOfDay() == 0; }
    bool isZeroDate() const { return seconds_ >= 0 && seconds_ < 86400; }
    std::int64_t secondOfDay() const;

    constexpr auto operator<=>(const DateTime&) const = default;

  private:
    constexpr explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;
};

// The 14-digit time key "YYYYMMDDHHNNSS" of a count of seconds from the zero date-time, written into
// out[0..13] by digit arithmetic. False when the year falls outside 0 to 9999.
bool writeTimeKey(std::int64_t seconds, char* out);
QString timeKey(DateTime t);

// The seconds counts that have a time key: one range, from `first` to `last`.
struct TimeKeyRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool holds(std::int64_t seconds) const { return seconds >= first && seconds <= last; }
};
const TimeKeyRange& timeKeyRange();

// Minute and second counts from a to b: both cut down to the whole minute (second) and subtracted.
std::int64_t minuteCount(DateTime a, DateTime b);
std::int64_t secondCount(DateTime a, DateTime b);

}  // namespace bremlo
