/*
 * Turns doubles into text and back with to_chars and from_chars, which ignore the locale, so the
 * decimal sign is a point on every machine.
 */
#include "export/workbook/number_text.h"

#include <charconv>

namespace bremlo::xlsx {

void appendNumber(std::string& out, double value) {
    // The shortest form of a double needs at most 24 characters, so 32 always suffice.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string numberText(double value) {
    std::string out;
    appendNumber(out, value);
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    // from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used: "12 kg" stops after 12 and gives nullopt.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}  // namespace bremlo::xlsx
