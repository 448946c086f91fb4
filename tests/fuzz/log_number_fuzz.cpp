// The number rule of the log's value fields, checked against a plain reading of the same rule: the
// number's characters gathered into one text and read by strtod, then rounded to 15 digits.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "store/log_line.h"

namespace {

// Blanks are skipped inside a number as well as before it, so "1 2" reads as 12.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The format writes one digit before the point and 14 after it, 15 significant digits in all. The
// largest double, about 1.7976931348623157e308, would round up to 1.79769313486232e308 and read
// back as infinity, hence the fallback to the value itself.
double roundTo15Digits(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.14e", value);
    const double rounded = std::strtod(text, nullptr);
    return std::isinf(rounded) ? value : rounded;  // the largest doubles have no 15-digit neighbour above
}

// nullopt when the number lies beyond a double.
std::optional<double> plainReading(const std::string& field) {
    std::size_t i = 0;
    const std::size_t n = field.size();
    while (i < n && isBlank(field[i])) ++i;
    bool negative = false;
    // Takes one sign at most and keeps it out of the gathered text; it is applied after rounding.
    // A second sign ends the number before any digit, giving 0.
    if (i < n && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::string text;
    // Only the first point belongs to the number, so "1.2.3" stops at the second one and reads as
    // 1.2.
    bool point = false;
    bool digit = false;
    for (; i < n; ++i) {
        const char c = field[i];
        if (isDigit(c)) {
            digit = true;
            text += c;
        } else if (c == '.' && !point) {
            point = true;
            text += c;
        } else if (!isBlank(c)) {
            break;
        }
    }
    // A field without digits, such as an empty one, "." or "e5", counts as zero and not as a
    // fault.
    if (!digit) return 0.0;
    // A d marks an exponent just as e does, but strtod is given an e. Thus "1 2.5 d-1" is gathered
    // as "12.5e-1" and gives 1.25.
    if (i < n && (field[i] == 'e' || field[i] == 'E' || field[i] == 'd' || field[i] == 'D')) {
        std::size_t j = i + 1;
        while (j < n && isBlank(field[j])) ++j;
        std::string exponent = "e";
        if (j < n && (field[j] == '+' || field[j] == '-')) exponent += field[j++];
        bool any = false;
        for (; j < n; ++j) {
            if (isDigit(field[j])) {
                any = true;
                exponent += field[j];
            } else if (!isBlank(field[j])) {
                break;
            }
        }
        // An exponent without digits is dropped, so "5e+" reads as 5.
        if (any) text += exponent;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    // Only overflow gives no value; a number too small for a double ends up as zero below.
    if (std::isinf(value)) return std::nullopt;
    // Returns before the sign is applied, so "-0" gives a plain zero.
    if (value == 0) return 0.0;
    const double rounded = roundTo15Digits(value);
    return negative ? -rounded : rounded;
}

QString describe(const std::string& field, std::optional<double> value) {
    char text[40] = "beyond a double";
    if (value) std::snprintf(text, sizeof text, "%.17g", *value);
    return QStringLiteral("field \"%1\" gives %2")
        .arg(QString::fromLatin1(field.data(), static_cast<qsizetype>(field.size())),
             QString::fromLatin1(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;
    const std::string field = bremlo::fuzz::inputText(data, size);
    const std::optional<double> value = bremlo::readLogNumber(field);
    if (value) {
        FUZZ_CHECK(std::isfinite(*value), describe(field, value));
        // Needs its own check because -0.0 == 0.0 holds, so the comparison with the plain reading
        // would not notice a negative zero.
        FUZZ_CHECK(!std::signbit(*value) || *value < 0,
                   describe(field, value) + QStringLiteral(" (negative zero)"));
        FUZZ_CHECK(roundTo15Digits(*value) == *value,
                   describe(field, value) + QStringLiteral(" (not 15 digits)"));
    }
    const std::optional<double> expected = plainReading(field);
    // Optionals are equal when both are empty or both hold equal values, so this also checks which
    // fields are refused.
    FUZZ_CHECK(value == expected,
               describe(field, value) + QStringLiteral(", expected ") + describe(field, expected));
    return 0;
}
