/*
 * Converts between calendar dates and one count of seconds from 30 December 1899 00:00:00, and
 * turns such counts into 14-digit text keys. Calendar work goes through days since 1970-01-01: one
 * pair of functions maps dates to that day count and back, and kZeroDateEpochDays shifts it to the
 * zero date. Counts before the zero date are negative, so the split into day and time of day uses
 * floorDiv, which keeps the time of day within 0 to 86399.
 */
#include "core/civil_time.h"

#include <cstring>
#include <limits>

namespace bremlo {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 to the zero date 1899-12-30.
constexpr std::int64_t kZeroDateEpochDays = -25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so that the leap day ends a year; January and February belong to
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: the month term is 0 for March, (153 * 1 + 2) / 5 = 31 for April and (153
    // * 2 + 2) / 5 = 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Ymd {
    std::int64_t y;
    unsigned m, d;
};

constexpr Ymd civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days come off before the division: day 1460 is the last of the fourth year, and (1460 -
    // 1) / 365 gives 3 where 1460 / 365 would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Rounds down where plain division rounds towards zero: floorDiv(-1, 86400) is -1, so the second
// before the zero date-time is 23:59:59 on 29 December 1899.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

void writeTwoDigits(char* out, unsigned value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
}

bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<DateTime> DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second) {
    // The month is checked before daysInMonth runs, which indexes its table with month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kZeroDateEpochDays;
    return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

std::int64_t DateTime::secondOfDay() const {
    return seconds_ - floorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay;
}

CivilTime DateTime::civil() const {
    const std::int64_t days = floorDiv(seconds_, kSecondsPerDay);
    const std::int64_t sod = seconds_ - days * kSecondsPerDay;
    const Ymd ymd = civilFromDays(days + kZeroDateEpochDays);
    return {static_cast<int>(ymd.y),      static_cast<int>(ymd.m),         static_cast<int>(ymd.d),
            static_cast<int>(sod / 3600), static_cast<int>(sod / 60 % 60), static_cast<int>(sod % 60)};
}

bool writeTimeKey(std::int64_t seconds, char* out) {
    // Keys are mostly asked for in time order: the date of the day asked for last is kept.
    thread_local std::int64_t keptDays = std::numeric_limits<std::int64_t>::min();
    thread_local bool keptValid = false;
    thread_local char keptDate[8];
    const std::int64_t days = floorDiv(seconds, kSecondsPerDay);
    if (days != keptDays) {
        const Ymd ymd = civilFromDays(days + kZeroDateEpochDays);
        keptDays = days;
        // A day without a key is kept as well, so asking for it again fails without new calendar
        // work.
        keptValid = ymd.y >= 0 && ymd.y <= 9999;
        if (keptValid) {
            const auto y = static_cast<unsigned>(ymd.y);
            writeTwoDigits(keptDate, y / 100);
            writeTwoDigits(keptDate + 2, y % 100);
            writeTwoDigits(keptDate + 4, ymd.m);
            writeTwoDigits(keptDate + 6, ymd.d);
        }
    }
    if (!keptValid) return false;
    std::memcpy(out, keptDate, sizeof keptDate);
    const auto sod = static_cast<unsigned>(seconds - days * kSecondsPerDay);
    writeTwoDigits(out + 8, sod / 3600);
    writeTwoDigits(out + 10, sod / 60 % 60);
    writeTwoDigits(out + 12, sod % 60);
    return true;
}

QString timeKey(DateTime t) {
    char key[14];
    if (!writeTimeKey(t.seconds(), key)) return QString();
    return QString::fromLatin1(key, 14);
}

namespace {

// Found by halving, with writeTimeKey as the judge, so that it holds whatever the calendar
// arithmetic does.
TimeKeyRange findTimeKeyRange() {
    // Beyond ten thousand years on either side of the zero date-time no key exists.
    constexpr std::int64_t kFar = 400'000'000'000;
    char key[14];
    TimeKeyRange range;
    // Zero has a key and -kFar has none. Each round keeps that true of the two ends while halving
    // the gap, until they are neighbours.
    std::int64_t invalid = -kFar, valid = 0;
    while (valid - invalid > 1) {
        const std::int64_t middle = invalid + (valid - invalid) / 2;
        (writeTimeKey(middle, key) ? valid : invalid) = middle;
    }
    range.first = valid;
    valid = 0, invalid = kFar;
    while (invalid - valid > 1) {
        const std::int64_t middle = valid + (invalid - valid) / 2;
        (writeTimeKey(middle, key) ? valid : invalid) = middle;
    }
    range.last = valid;
    return range;
}

}  // namespace

const TimeKeyRange& timeKeyRange() {
    static const TimeKeyRange range = findTimeKeyRange();
    return range;
}

// Counts minute boundaries, not full minutes elapsed: 00:00:59 to 00:01:00 gives 1, 00:00:00 to
// 00:00:59 gives 0.
std::int64_t minuteCount(DateTime a, DateTime b) {
    return floorDiv(b.seconds(), 60) - floorDiv(a.seconds(), 60);
}

std::int64_t secondCount(DateTime a, DateTime b) {
    return b.seconds() - a.seconds();
}

}  // namespace bremlo
