/*
 * Converts between A1 text and row and column numbers counted from 1. The writers append to the
 * caller's string and check no limits, while the parsers give nullopt for whatever lies outside
 * them. A range is read as two cells, so both corners pass the same checks.
 */
#include "export/workbook/cell_ref.h"

#include <algorithm>
#include <charconv>

namespace bremlo::xlsx {

void appendColumnName(std::string& out, int column) {
    char letters[4];
    int n = 0;
    // Letters are digits from 1 to 26 with no zero, hence the minus one. 28 gives rest 1 (B), then
    // 1 gives A; they are stored last letter first and read backwards as "AB". Zero or less adds
    // nothing.
    while (column > 0 && n < 4) {
        const int rest = (column - 1) % 26;
        letters[n++] = static_cast<char>('A' + rest);
        column = (column - 1) / 26;
    }
    while (n > 0) out += letters[--n];
}

void appendCellRef(std::string& out, int row, int column) {
    appendColumnName(out, column);
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, row);
    out.append(digits, result.ptr);
}

std::string cellRef(int row, int column) {
    std::string out;
    appendCellRef(out, row, column);
    return out;
}

std::optional<CellPos> parseCellRef(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    int column = 0;
    const size_t lettersStart = i;
    // Four letters at most, so the number cannot overflow; a fifth letter then fails the test for
    // a digit.
    while (i < text.size() && i - lettersStart < 4) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + (c - 'A' + 1);
        ++i;
    }
    if (i == lettersStart) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    int row = 0;
    const char* begin = text.data() + i;
    const char* end = text.data() + text.size();
    if (begin == end || *begin < '0' || *begin > '9') return std::nullopt;
    const auto result = std::from_chars(begin, end, row);
    // The whole text must be used up, so "B7x" is refused.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) return std::nullopt;
    return CellPos{row, column};
}

std::optional<CellRange> parseRange(std::string_view text) {
    const size_t colon = text.find(':');
    const auto first = parseCellRef(text.substr(0, colon));
    if (!first) return std::nullopt;
    CellPos last = *first;
    if (colon != std::string_view::npos) {
        const auto second = parseCellRef(text.substr(colon + 1));
        if (!second) return std::nullopt;
        last = *second;
    }
    CellRange range;
    // Rows and columns are ordered separately, so "C1:A9" becomes A1 to C9.
    range.first = {std::min(first->row, last.row), std::min(first->column, last.column)};
    range.last = {std::max(first->row, last.row), std::max(first->column, last.column)};
    return range;
}

}  // namespace bremlo::xlsx
