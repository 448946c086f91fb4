#pragma once

// Cell references in A1 form, and the limits of a worksheet.

#include <optional>
#include <string>
#include <string_view>

namespace bremlo::xlsx {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellPos {
    int row = 0;     // from 1
    int column = 0;  // from 1
};

struct CellRange {
    CellPos first;
    CellPos last;
    bool contains(int row, int column) const {
        return row >= first.row && row <= last.row && column >= first.column && column <= last.column;
    }
    bool intersects(const CellRange& other) const {
        return first.row <= other.last.row && other.first.row <= last.row &&
               first.column <= other.last.column && other.first.column <= last.column;
    }
};

void appendColumnName(std::string& out, int column);  // 1 -> "A", 27 -> "AA"
void appendCellRef(std::string& out, int row, int column);
std::string cellRef(int row, int column);
// "B7" or "$B$7"; nullopt when the text is no cell reference inside the sheet's limits.
std::optional<CellPos> parseCellRef(std::string_view text);
// "A1:C9", "$A$1:$C$9" or a single cell; corners put in order.
std::optional<CellRange> parseRange(std::string_view text);

}  // namespace bremlo::xlsx
