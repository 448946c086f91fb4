#pragma once

// Formulas of a shared-formula group keep their text in the group's first cell only; every other cell
// reads it moved by its own distance from that cell. Taking over that text needs the same move.

#include <string>
#include <string_view>

namespace bremlo::xlsx {

// The formula moved by `rows` and `columns` (neither negative): relative references move, absolute parts
// ($) stay, and a reference pushed off the sheet becomes #REF!. Texts, sheet names, function names,
// table references and error values are left as they are.
std::string shiftFormula(std::string_view formula, int rows, int columns);

}  // namespace bremlo::xlsx
