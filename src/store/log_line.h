#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/civil_time.h"

namespace bremlo {

// The rules for one line of a measurement log: cleaning, fields, the heading's column-file lines,
// the date and time at fixed character positions, and the number rule of the value fields.

// The letters of the field positions, "A" for the first field up to "Å" for the 29th.
inline constexpr int kLetterCount = 29;
// The letter of a field counted from 0; empty past the table's end.
QString columnLetter(int position);
// A column-file entry: the heading, 20 blanks and the letter in square brackets.
QString columnFileLine(const QString& heading, int position);

// Drops every double quote and turns every "/" into ".".
void cleanLogLine(std::string_view raw, std::string& cleaned);
// The fields of a cleaned line split at every ","; c commas give c + 1 fields.
int fieldCount(std::string_view cleaned);

// The column-file entries of a raw heading line, in field order: the third field always, later ones
// only when not empty, none after the 29th. Empty when the heading has fewer than three fields.
QStringList headingColumnLines(const QByteArray& raw);

// A data line may hold 4 to 13 fields: the date and time, one more field, 1 to 10 values, and a
// last field that is never stored.
inline constexpr int kMinDataFields = 4;
inline constexpr int kMaxDataFields = 13;
inline constexpr int kMaxValues = 10;

// The value of a field by the number rule: the longest leading decimal number (sign, digits, one
// ".", an exponent of "E", "e", "D" or "d" with sign and digits), blanks inside ignored, 0 when the
// field starts with none; rounded to 15 significant digits. nullopt when it lies beyond a double.
std::optional<double> readLogNumber(std::string_view field);

// The date and time of characters 1-4 (year), 6-7, 9-10 and 12-19 (hh:mm:ss) of a cleaned line;
// nullopt when those characters are no valid date and time.
std::optional<DateTime> lineDateTime(std::string_view cleaned);

// The text form of the date and time: characters 1-10 with "." turned into "/", one blank, then the
// 12 characters from character 11 (fewer when the line is shorter). Written as UTF-8 into out.
inline constexpr int kMaxTimeTextBytes = 72;
int lineTimeText(std::string_view cleaned, char (&out)[kMaxTimeTextBytes]);

// Why a data line was not stored.
// ExportFields: an export line without the first channel's three fields.
enum class LineFault : std::uint8_t { None, FieldCount, DateTime, Number, ExportFields };

// One data line as it goes into the table.
struct LogRow {
    std::int64_t time = 0;
    double values[kMaxValues] = {};
    std::int32_t valueCount = 0;
    std::int32_t textLength = 0;
    char text[kMaxTimeTextBytes] = {};
};

// Reads a cleaned data line into row; the fault says why it stores nothing.
LineFault parseDataLine(std::string_view cleaned, LogRow& row);

}  // namespace bremlo
