#include "store/log_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/textfiles.h"

namespace bremlo {
namespace {

constexpr char16_t kLetters[kLetterCount] = {u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J',
                                             u'K', u'L', u'M', u'N', u'O', u'P', u'Q', u'R', u'S', u'T',
                                             u'U', u'V', u'W', u'X', u'Y', u'Z', u'Æ', u'Ø', u'Å'};

// Powers of ten that a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
// Exponents beyond this make every mantissa overflow or vanish; the count stops growing there.
constexpr int kExponentCap = 100000;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal number at the start of a field, as the scan found it.
struct NumberScan {
    bool found = false;
    bool negative = false;
    std::uint64_t mantissa = 0;  // up to the first 19 significant digits
    int digits = 0;              // significant digits kept in mantissa
    bool cut = false;            // more significant digits followed
    int exponent = 0;            // value = mantissa * 10^exponent (digits past the 19th ignored)
    int written = 0;             // the exponent written after "E" or "D"
    const char* mantissaEnd = nullptr;
};

NumberScan scanNumber(const char* p, const char* end) {
    NumberScan scan;
    while (p < end && isBlank(*p)) ++p;
    if (p < end && (*p == '+' || *p == '-')) {
        scan.negative = *p == '-';
        ++p;
    }
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (isDigit(c)) {
            scan.found = true;
            const auto d = static_cast<unsigned>(c - '0');
            if (scan.digits == 0 && d == 0) {
                if (point) --scan.exponent;
            } else if (scan.digits < 19) {
                scan.mantissa = scan.mantissa * 10 + d;
                ++scan.digits;
                if (point) --scan.exponent;
            } else {
                if (d != 0) scan.cut = true;
                if (!point) ++scan.exponent;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else if (!isBlank(c)) {
            break;
        }
    }
    if (!scan.found) return scan;
    scan.mantissaEnd = p;
    // The exponent belongs to the number only when at least one digit follows its letter and sign.
    if (p < end) {
        const char letter = static_cast<char>(*p | 0x20);
        if (letter == 'e' || letter == 'd') {
            const char* q = p + 1;
            while (q < end && isBlank(*q)) ++q;
            bool negativeExponent = false;
            if (q < end && (*q == '+' || *q == '-')) {
                negativeExponent = *q == '-';
                ++q;
            }
            int value = 0;
            bool any = false;
            for (; q < end; ++q) {
                if (isDigit(*q)) {
                    any = true;
                    if (value < kExponentCap) value = value * 10 + (*q - '0');
                } else if (!isBlank(*q)) {
                    break;
                }
            }
            if (any) {
                scan.written = negativeExponent ? -value : value;
                scan.exponent += scan.written;
            }
        }
    }
    return scan;
}

// Rounds to 15 significant digits, exactly as the decimal text of the value would.
double roundTo15Digits(double value) {
    char text[40];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14);
    double rounded = value;
    std::from_chars(text, written.ptr, rounded);
    return rounded;
}

// The slow way for long mantissas and far exponents: the digits as text, read with exact rounding.
std::optional<double> readLongNumber(const char* begin, const NumberScan& scan) {
    std::string text;
    for (const char* p = begin; p < scan.mantissaEnd; ++p)
        if (isDigit(*p) || *p == '.') text += *p;
    text += 'e';
    text += std::to_string(scan.written);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range: the place of the first digit tells overflow from underflow.
        if (scan.exponent + scan.digits > 0) return std::nullopt;
        return 0.0;
    }
    return roundTo15Digits(value);
}

bool readDigits(std::string_view s, std::size_t from, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (!isDigit(s[i])) return false;
        value = value * 10 + (s[i] - '0');
    }
    out = value;
    return true;
}

}  // namespace

QString columnLetter(int position) {
    if (position < 0 || position >= kLetterCount) return QString();
    return QString(QChar(kLetters[position]));
}

QString columnFileLine(const QString& heading, int position) {
    return heading + QString(20, QLatin1Char(' ')) + QLatin1Char('[') + columnLetter(position) +
           QLatin1Char(']');
}

void cleanLogLine(std::string_view raw, std::string& cleaned) {
    cleaned.resize(raw.size());
    char* out = cleaned.data();
    for (const char c : raw) {
        if (c == '"') continue;
        *out++ = c == '/' ? '.' : c;
    }
    cleaned.resize(static_cast<std::size_t>(out - cleaned.data()));
}

int fieldCount(std::string_view cleaned) {
    int commas = 0;
    for (const char c : cleaned) commas += c == ',';
    return commas + 1;
}

QStringList headingColumnLines(const QByteArray& raw) {
    std::string cleaned;
    cleanLogLine(std::string_view(raw.constData(), static_cast<std::size_t>(raw.size())), cleaned);
    const QStringList fields = decodeLine(QByteArray(cleaned.data(), static_cast<qsizetype>(cleaned.size())))
                                   .split(QLatin1Char(','));
    QStringList lines;
    const qsizetype last = qMin<qsizetype>(fields.size(), kLetterCount);
    for (qsizetype p = 2; p < last; ++p) {
        if (p == 2 || !fields.at(p).isEmpty())
            lines.append(columnFileLine(fields.at(p), static_cast<int>(p)));
    }
    return lines;
}

std::optional<double> readLogNumber(std::string_view field) {
    const char* begin = field.data();
    const NumberScan scan = scanNumber(begin, begin + field.size());
    if (!scan.found || scan.mantissa == 0) return 0.0;
    double value = 0;
    if (scan.digits <= 15 && !scan.cut && scan.exponent >= -kMaxExactPower &&
        scan.exponent <= kMaxExactPower) {
        // Both operands are exact, so the one rounding of the product or quotient is the correct one,
        // and a decimal of at most 15 digits is its own 15-digit rounding.
        const auto mantissa = static_cast<double>(scan.mantissa);
        value = scan.exponent >= 0 ? mantissa * kExactPowers[scan.exponent]
                                   : mantissa / kExactPowers[-scan.exponent];
    } else {
        const std::optional<double> read = readLongNumber(begin, scan);
        if (!read) return std::nullopt;
        value = scan.negative ? -*read : *read;
        return value == 0 ? 0.0 : value;
    }
    return scan.negative ? -value : value;
}

std::optional<DateTime> lineDateTime(std::string_view s) {
    if (s.size() < 19) return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!readDigits(s, 0, 4, year) || !readDigits(s, 5, 2, month) || !readDigits(s, 8, 2, day) ||
        !readDigits(s, 11, 2, hour) || !readDigits(s, 14, 2, minute) || !readDigits(s, 17, 2, second))
        return std::nullopt;
    return DateTime::fromCivil(year, month, day, hour, minute, second);
}

int lineTimeText(std::string_view s, char (&out)[kMaxTimeTextBytes]) {
    const std::size_t head = std::min<std::size_t>(s.size(), 22);
    bool ascii = true;
    for (std::size_t i = 0; i < head; ++i) ascii = ascii && static_cast<unsigned char>(s[i]) < 0x80;
    if (ascii) {
        const std::size_t date = std::min<std::size_t>(s.size(), 10);
        std::size_t n = 0;
        for (std::size_t i = 0; i < date; ++i) out[n++] = s[i] == '.' ? '/' : s[i];
        out[n++] = ' ';
        for (std::size_t i = 10; i < head; ++i) out[n++] = s[i];
        return static_cast<int>(n);
    }
    // Characters, not bytes: decode the line, cut it, and write it back as UTF-8.
    const QString line = decodeLine(QByteArray(s.data(), static_cast<qsizetype>(s.size())));
    QString date = line.left(10);
    date.replace(QLatin1Char('.'), QLatin1Char('/'));
    const QByteArray text = (date + QLatin1Char(' ') + line.mid(10, 12)).toUtf8();
    const auto n = std::min<qsizetype>(text.size(), kMaxTimeTextBytes);
    std::memcpy(out, text.constData(), static_cast<std::size_t>(n));
    return static_cast<int>(n);
}

LineFault parseDataLine(std::string_view cleaned, LogRow& row) {
    // Field starts, found in one pass; a 14th comma already makes the line too long.
    const char* fieldStart[kMaxDataFields + 1];
    int fields = 0;
    const char* p = cleaned.data();
    const char* const end = p + cleaned.size();
    fieldStart[fields++] = p;
    while (const void* comma = std::memchr(p, ',', static_cast<std::size_t>(end - p))) {
        if (fields == kMaxDataFields) return LineFault::FieldCount;
        p = static_cast<const char*>(comma) + 1;
        fieldStart[fields++] = p;
    }
    if (fields < kMinDataFields) return LineFault::FieldCount;
    const std::optional<DateTime> time = lineDateTime(cleaned);
    if (!time) return LineFault::DateTime;
    row.time = time->seconds();
    row.valueCount = fields - 3;
    for (int i = 0; i < row.valueCount; ++i) {
        const char* from = fieldStart[i + 2];
        const char* to = fieldStart[i + 3] - 1;
        const std::optional<double> value =
            readLogNumber(std::string_view(from, static_cast<std::size_t>(to - from)));
        if (!value) return LineFault::Number;
        row.values[i] = *value;
    }
    row.textLength = lineTimeText(cleaned, row.text);
    return LineFault::None;
}

}  // namespace bremlo
