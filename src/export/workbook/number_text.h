#pragma once

// Numbers as the package writes them: the shortest text that reads back to the same double.

#include <optional>
#include <string>
#include <string_view>

namespace bremlo::xlsx {

// Appends the shortest round-trip form of a finite value ("0.1", "1e-11", "-3").
void appendNumber(std::string& out, double value);
std::string numberText(double value);
// Reads a number the way the package stores it, whatever the machine's locale; nullopt when it is none.
std::optional<double> parseNumber(std::string_view text);

}  // namespace bremlo::xlsx
