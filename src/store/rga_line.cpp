/*
 * Recognizes an RGA export by its opening lines and rewrites its data lines into the form of a
 * measurement log. rgaStartLine yields the moment the scan times count from, and parseRgaLine
 * needs it for each data line to turn elapsed milliseconds into a date and time. The rewritten
 * line then goes through cleanLogLine and parseDataLine, so field counts and number rules are
 * those of the ordinary log.
 */
#include "store/rga_line.h"

#include <cstdint>

namespace bremlo {
namespace {

// Milliseconds from the start past which a scan's time would leave the years the table holds.
constexpr std::int64_t kMaxMilliseconds = std::int64_t{1} << 50;

std::string_view skipByteOrderMark(std::string_view line) {
    return line.substr(0, 3) == "\xEF\xBB\xBF" ? line.substr(3) : line;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    // A carriage return counts as blank, so a line cut at the line feed of a CR LF ending still
    // matches once trimmed.
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view unquoted(std::string_view s) {
    s = trimmed(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

// The whole number of the digits of s, which must be nothing else; -1 when it is not one.
std::int64_t wholeNumber(std::string_view s) {
    // Eighteen digits always fit in 64 bits, so the sum below cannot overflow; an empty field
    // gives -1 too.
    if (s.empty() || s.size() > 18) return -1;
    std::int64_t value = 0;
    for (const char c : s) {
        if (!isDigit(c)) return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "dd/mm/yyyy" or "hh:mm:ss": three numbers of the given widths joined by sep.
bool readTriple(std::string_view s, char sep, const int (&widths)[3], int (&out)[3]) {
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const auto width = static_cast<std::size_t>(widths[i]);
        if (at + width > s.size()) return false;
        const std::int64_t value = wholeNumber(s.substr(at, width));
        // Widths are exact: "5/03/2024" fails because its first two characters are "5/".
        if (value < 0) return false;
        out[i] = static_cast<int>(value);
        at += width;
        if (i < 2) {
            if (at >= s.size() || s[at] != sep) return false;
            ++at;
        }
    }
    return at == s.size();
}

// Writes the two-digit number n at out.
void twoDigits(std::string& out, int n) {
    out.push_back(static_cast<char>('0' + n / 10));
    out.push_back(static_cast<char>('0' + n % 10));
}

}  // namespace

bool isRgaFirstLine(std::string_view line) {
    line = trimmed(skipByteOrderMark(line));
    const std::size_t first = line.find(',');
    // Accepts, for example, "120,scans,35,DataLength,"; blanks may surround the numbers but not
    // the word between them.
    if (first == std::string_view::npos || wholeNumber(trimmed(line.substr(0, first))) < 0) return false;
    constexpr std::string_view kScans = ",scans,";
    if (line.substr(first, kScans.size()) != kScans) return false;
    const std::string_view rest = line.substr(first + kScans.size());
    const std::size_t second = rest.find(',');
    if (second == std::string_view::npos || wholeNumber(trimmed(rest.substr(0, second))) < 0) return false;
    const std::string_view tail = trimmed(rest.substr(second + 1));
    return tail == "DataLength" || tail == "DataLength,";
}

std::optional<DateTime> rgaStartLine(std::string_view line) {
    std::string_view fields[5];
    int count = 0;
    while (count < 5) {
        const std::size_t comma = line.find(',');
        fields[count++] = line.substr(0, comma);
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    if (count < 4 || unquoted(fields[0]) != "Date" || unquoted(fields[2]) != "Time") return std::nullopt;
    int date[3];
    int time[3];
    // readTriple checks only the shape, day first, so a month of 13 gets past it to fromCivil.
    if (!readTriple(unquoted(fields[1]), '/', {2, 2, 4}, date)) return std::nullopt;
    if (!readTriple(unquoted(fields[3]), ':', {2, 2, 2}, time)) return std::nullopt;
    return DateTime::fromCivil(date[2], date[1], date[0], time[0], time[1], time[2]);
}

bool isRgaColumnNameLine(std::string_view line) {
    constexpr std::string_view kStart = "\"Time\",\"ms\"";
    return line.substr(0, kStart.size()) == kStart;
}

// raw must not point into logForm, which is cleared before the rest of raw is copied. row is
// meaningful only when None is returned, since parseDataLine may fill part of it before a fault.
LineFault parseRgaLine(std::string_view raw, DateTime start, LogRow& row, std::string& logForm,
                       std::string& cleaned) {
    const std::size_t first = raw.find(',');
    if (first == std::string_view::npos) return LineFault::FieldCount;
    const std::string_view rest = raw.substr(first + 1);
    const std::int64_t milliseconds = wholeNumber(trimmed(rest.substr(0, rest.find(','))));
    if (milliseconds < 0 || milliseconds > kMaxMilliseconds) return LineFault::DateTime;
    const CivilTime c = start.addSeconds(milliseconds / 1000).civil();
    // The millisecond limit still allows some 35,700 years, so the year needs its own check to fit
    // four digits.
    if (c.year < 1 || c.year > 9999) return LineFault::DateTime;

    logForm.clear();
    // lineDateTime reads fixed positions, so each part is padded with zeros.
    logForm.push_back(static_cast<char>('0' + c.year / 1000));
    logForm.push_back(static_cast<char>('0' + c.year / 100 % 10));
    twoDigits(logForm, c.year % 100);
    logForm.push_back('/');
    twoDigits(logForm, c.month);
    logForm.push_back('/');
    twoDigits(logForm, c.day);
    logForm.push_back(' ');
    twoDigits(logForm, c.hour);
    logForm.push_back(':');
    twoDigits(logForm, c.minute);
    logForm.push_back(':');
    twoDigits(logForm, c.second);
    logForm.push_back(',');
    // rest still begins with the milliseconds, which become the second field that parseDataLine
    // skips. With a start of 10:00:00, "1,61500,1.5,2.5," gets the time 10:01:01 and stores 1.5
    // and 2.5; the empty last field is dropped.
    logForm.append(rest);
    cleanLogLine(logForm, cleaned);
    return parseDataLine(cleaned, row);
}

}  // namespace bremlo
