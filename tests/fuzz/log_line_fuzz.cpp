// The line rules of the measurement log on arbitrary lines: cleaning, the fields, the heading's
// column-file entries and the reading of a data line, of the comma-separated form and of the
// analyser's tab-separated export.

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/textfiles.h"
#include "fuzz/fuzz_input.h"
#include "store/export_line.h"
#include "store/log_line.h"

namespace {

using bremlo::LineFault;
using bremlo::LogRow;

// Latin-1 turns each byte into one character, so a line that is not valid UTF-8 can still be shown
// in the failure message without bytes being merged or replaced.
QString show(const std::string& line) {
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

// Only double quotes may shorten a line. A slash has to be replaced by one other character, not
// dropped, so "a/b",1 with its quotes is 7 bytes before cleaning and 5 after.
void checkCleaning(const std::string& raw, const std::string& cleaned) {
    std::size_t quotes = 0;
    for (const char c : raw) quotes += c == '"';
    FUZZ_CHECK(cleaned.size() == raw.size() - quotes, show(cleaned));
    FUZZ_CHECK(cleaned.find_first_of("\"/") == std::string::npos, show(cleaned));
    std::size_t commas = 0;
    for (const char c : cleaned) commas += c == ',';
    // Fields are counted as commas plus one: an empty line has one field, and a trailing comma
    // opens an empty last one, so "a,b," counts 3.
    FUZZ_CHECK(bremlo::fieldCount(cleaned) == static_cast<int>(commas) + 1, show(cleaned));
}

// Every entry ends in its own field's letter, the third field's entry comes first, none past the 29th field.
void checkHeading(const std::string& raw, const std::string& cleaned) {
    const QStringList lines = bremlo::headingColumnLines(
        bremlo::fuzz::inputBytes(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size()));
    const int fields = bremlo::fieldCount(cleaned);
    if (fields < 3) {
        FUZZ_CHECK(lines.isEmpty(), show(raw));
        return;
    }
    // Positions run from 0 to kLetterCount - 1 and the first two fields get no entry, which leaves
    // at most kLetterCount - 2 entries however long the heading is.
    FUZZ_CHECK(!lines.isEmpty() && lines.size() <= bremlo::kLetterCount - 2, show(raw));
    FUZZ_CHECK(bremlo::HentKode(lines.first()) == QStringLiteral("C"), lines.first());
    // Starting at 1 makes the first search begin at position 2, the third field.
    int previous = 1;
    for (const QString& line : lines) {
        const QString letter = bremlo::HentKode(line);
        // The search begins just after the previous entry's position, so fields may be skipped but
        // letters must rise. A repeated, unknown or out-of-order letter runs the search up to
        // kLetterCount and fails the check below.
        int position = previous + 1;
        while (position < bremlo::kLetterCount && bremlo::columnLetter(position) != letter) ++position;
        FUZZ_CHECK(
            position < bremlo::kLetterCount && line.endsWith(QLatin1Char('[') + letter + QLatin1Char(']')),
            line);
        previous = position;
    }
}

// Empty parts are kept, so the result has one part more than there are separators: "1,,2," gives
// "1", "", "2" and "". That keeps its indexes in step with fieldCount.
std::vector<std::string> split(const std::string& line, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(line.substr(from, at - from));
    parts.push_back(line.substr(from));
    return parts;
}

// Works out the expected fault independently, in the order field count, date-time, numbers. The
// order matters: a line with several faults must report the first of these, and the row is
// compared only when there is none.
void checkDataLine(const std::string& cleaned) {
    LogRow row;
    const LineFault fault = bremlo::parseDataLine(cleaned, row);
    const int fields = bremlo::fieldCount(cleaned);
    if (fields < bremlo::kMinDataFields || fields > bremlo::kMaxDataFields) {
        FUZZ_CHECK(fault == LineFault::FieldCount, show(cleaned));
        return;
    }
    const std::optional<bremlo::DateTime> time = bremlo::lineDateTime(cleaned);
    if (!time) {
        FUZZ_CHECK(fault == LineFault::DateTime, show(cleaned));
        return;
    }
    // The values are the fields from the third to the one before the last, each by the number rule.
    const std::vector<std::string> parts = split(cleaned, ',');
    bool allNumbers = true;
    // Skips the date-time, the second field and the last field. With the five fields of "t,r,1,2,"
    // it reads indexes 2 and 3, which matches the value count of fields - 3 = 2 required below.
    for (std::size_t i = 2; i + 1 < parts.size(); ++i)
        allNumbers = allNumbers && bremlo::readLogNumber(parts[i]).has_value();
    if (!allNumbers) {
        FUZZ_CHECK(fault == LineFault::Number, show(cleaned));
        return;
    }
    FUZZ_CHECK(fault == LineFault::None, show(cleaned));
    FUZZ_CHECK(row.time == time->seconds() && row.valueCount == fields - 3, show(cleaned));
    for (int i = 0; i < row.valueCount; ++i)
        FUZZ_CHECK(row.values[i] == *bremlo::readLogNumber(parts[static_cast<std::size_t>(i) + 2]),
                   show(cleaned));
    // This has to come before the text is wrapped: QByteArray takes a negative length as a request
    // to look for a terminating zero.
    FUZZ_CHECK(row.textLength >= 0 && row.textLength <= bremlo::kMaxTimeTextBytes, show(cleaned));
    const QByteArray text(row.text, row.textLength);
    // Decoding replaces malformed sequences, so a text cut in the middle of a multi-byte character
    // would not come back as the same bytes.
    FUZZ_CHECK(QString::fromUtf8(text).toUtf8() == text,
               QStringLiteral("time text is no UTF-8: ") + show(cleaned));
}

// An export line stores what its log form "yyyy/MM/dd HH:mm:ss,relative,readings...," stores.
void checkExportLine(const std::string& raw) {
    LogRow row;
    std::string scratch;
    const LineFault fault = bremlo::parseExportLine(raw, row, scratch);
    std::string cleaned;
    bremlo::cleanLogLine(raw, cleaned);
    const std::vector<std::string> fields = split(cleaned, '\t');
    if (fields.size() < 3) {
        FUZZ_CHECK(fault == LineFault::ExportFields, show(raw));
        return;
    }
    const std::string& time = fields[0];
    // The expected shape is "dd.MM.yyyy HH:mm:ss". The length is tested first so that the indexes
    // after it stay inside the text.
    const bool timeForm = time.size() == 19 && time[2] == '.' && time[5] == '.' && time[10] == ' ' &&
                          time[13] == ':' && time[16] == ':';
    if (!timeForm) {
        FUZZ_CHECK(fault == LineFault::DateTime, show(raw));
        return;
    }
    // The shape test looks only at separators, so a date such as 31.02.2020 can still be refused
    // here, as can an unreadable number. Which of the two faults is reported is left open.
    if (fault != LineFault::None) {
        FUZZ_CHECK(fault == LineFault::DateTime || fault == LineFault::Number, show(raw));
        return;
    }
    // One reading is taken from each full group of three fields, at indexes 2, 5, 8 and so on, up
    // to kMaxValues. Seven fields give 7 / 3 = 2 readings.
    const int channels = std::min(static_cast<int>(fields.size()) / 3, bremlo::kMaxValues);
    FUZZ_CHECK(row.valueCount == channels, show(raw));
    // Reorders the date and keeps the time with its leading space: "31.12.2020 23:59:58" becomes
    // "2020.12.31 23:59:58". Dots are used because this text goes to parseDataLine without passing
    // through cleanLogLine.
    std::string logForm = time.substr(6, 4) + "." + time.substr(3, 2) + "." + time.substr(0, 2) +
                          time.substr(10) + "," + fields[1] + ",";
    for (int i = 0; i < channels; ++i) logForm += fields[static_cast<std::size_t>(i) * 3 + 2] + ",";
    // Fields split at tabs may hold commas of their own, which would shift the columns of the log
    // form. The form itself has one comma after the time, one after the second field and one per
    // reading, so with any other count the two forms are not comparable.
    if (logForm.find('\t') != std::string::npos ||
        std::count(logForm.begin(), logForm.end(), ',') != channels + 2)
        return;
    LogRow fromLog;
    FUZZ_CHECK(bremlo::parseDataLine(logForm, fromLog) == LineFault::None,
               QString::fromLatin1(logForm.c_str()));
    FUZZ_CHECK(fromLog.time == row.time, show(raw));
    FUZZ_CHECK(std::string_view(fromLog.text, static_cast<std::size_t>(fromLog.textLength)) ==
                   std::string_view(row.text, static_cast<std::size_t>(row.textLength)),
               show(raw));
    FUZZ_CHECK(fromLog.valueCount == row.valueCount, show(raw));
    for (int i = 0; i < row.valueCount; ++i) FUZZ_CHECK(fromLog.values[i] == row.values[i], show(raw));
}

// Any date-time of years 1 to 9999 written in the log's form reads back, and its time key is its
// civil parts in digits.
void checkDateTimeRoundTrip(const std::uint8_t* data, std::size_t size) {
    static const std::int64_t first = bremlo::DateTime::fromCivil(1, 1, 1)->seconds();
    static const std::int64_t last = bremlo::DateTime::fromCivil(9999, 12, 31, 23, 59, 59)->seconds();
    std::uint64_t raw = 0;
    // Copies at most eight bytes. Shorter inputs leave the remaining bytes of raw at zero.
    std::memcpy(&raw, data, std::min(size, sizeof raw));
    // The added 1 makes the span count both ends, so the remainder can reach the last second of
    // year 9999, and a raw of 0 gives the first second of year 1.
    const auto t = bremlo::DateTime::fromSeconds(
        first + static_cast<std::int64_t>(raw % (static_cast<std::uint64_t>(last - first) + 1)));
    const bremlo::CivilTime c = t.civil();
    char line[64];
    std::snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d,0.000,1.083137e-011,", c.year, c.month,
                  c.day, c.hour, c.minute, c.second);
    // The line is written with slashes, so it must be cleaned before parseDataLine, which is given
    // cleaned text throughout these checks.
    std::string cleaned;
    bremlo::cleanLogLine(line, cleaned);
    LogRow row;
    FUZZ_CHECK(bremlo::parseDataLine(cleaned, row) == LineFault::None && row.time == t.seconds(),
               QString::fromLatin1(line));
    // Room for the 14 digits and the terminating zero; 4 March 2021 05:06:07 gives 20210304050607.
    char key[16];
    std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    FUZZ_CHECK(bremlo::timeKey(t) == QLatin1String(key), bremlo::timeKey(t) + QStringLiteral(" for ") + line);
}

}  // namespace

// One input serves as log line, heading, export line and seed of a date-time. The heading and
// export checks get the raw bytes because the functions they test take uncleaned text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string raw = bremlo::fuzz::inputText(data, size);
    std::string cleaned;
    bremlo::cleanLogLine(raw, cleaned);
    checkCleaning(raw, cleaned);
    checkHeading(raw, cleaned);
    checkDataLine(cleaned);
    checkExportLine(raw);
    checkDateTimeRoundTrip(data, size);
    return 0;
}
