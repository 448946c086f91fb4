// The line rules of the measurement log on arbitrary lines: cleaning, the fields, the heading's
// column-file entries and the reading of a data line.

#include <QStringList>
#include <string>

#include "app/textfiles.h"
#include "fuzz/fuzz_input.h"
#include "store/log_line.h"

namespace {

using bremlo::LineFault;
using bremlo::LogRow;

QString show(const std::string& line) {
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
}

void checkCleaning(const std::string& raw, const std::string& cleaned) {
    std::size_t quotes = 0;
    for (const char c : raw) quotes += c == '"';
    FUZZ_CHECK(cleaned.size() == raw.size() - quotes, show(cleaned));
    FUZZ_CHECK(cleaned.find_first_of("\"/") == std::string::npos, show(cleaned));
    std::size_t commas = 0;
    for (const char c : cleaned) commas += c == ',';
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
    FUZZ_CHECK(!lines.isEmpty() && lines.size() <= bremlo::kLetterCount - 2, show(raw));
    FUZZ_CHECK(bremlo::HentKode(lines.first()) == QStringLiteral("C"), lines.first());
    int previous = 1;
    for (const QString& line : lines) {
        const QString letter = bremlo::HentKode(line);
        int position = previous + 1;
        while (position < bremlo::kLetterCount && bremlo::columnLetter(position) != letter) ++position;
        FUZZ_CHECK(
            position < bremlo::kLetterCount && line.endsWith(QLatin1Char('[') + letter + QLatin1Char(']')),
            line);
        previous = position;
    }
}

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
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t comma; (comma = cleaned.find(',', from)) != std::string::npos; from = comma + 1)
        parts.push_back(cleaned.substr(from, comma - from));
    parts.push_back(cleaned.substr(from));
    bool allNumbers = true;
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
    FUZZ_CHECK(row.textLength >= 0 && row.textLength <= bremlo::kMaxTimeTextBytes, show(cleaned));
    const QByteArray text(row.text, row.textLength);
    FUZZ_CHECK(QString::fromUtf8(text).toUtf8() == text,
               QStringLiteral("time text is no UTF-8: ") + show(cleaned));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string raw = bremlo::fuzz::inputText(data, size);
    std::string cleaned;
    bremlo::cleanLogLine(raw, cleaned);
    checkCleaning(raw, cleaned);
    checkHeading(raw, cleaned);
    checkDataLine(cleaned);
    return 0;
}
