#pragma once

// A worksheet part held compactly: the sheet's XML without its cells, and the cells as sorted rows.
// Cells from the file stay as their parsed XML nodes; cells we write are plain values. Saving writes
// the rows straight into the sheet's text, so filling thousands of cells never builds a DOM per cell.

#include <cstdint>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/cell_ref.h"

namespace bremlo::xlsx {

// Rows written or cleared, per column: column -> (first row, last row).
using ChangedColumns = std::map<int, std::pair<int, int>>;
bool touches(const ChangedColumns& changed, const CellRange& range);

enum class CellKind : std::uint8_t { Original, Number, Text, Error };

struct Cell {
    std::uint16_t column = 0;
    CellKind kind = CellKind::Original;
    std::uint32_t style = 0;  // index into the cell formats; 0 is the default format
    union {
        double number;
        std::uint32_t text;           // index into the model's texts (Text) or the error text (Error)
        pugi::xml_node_struct* node;  // the cell's element as read (Original)
    };
    Cell() : number(0) {}
};

struct Row {
    int number = 0;
    pugi::xml_node_struct* node = nullptr;  // the row element as read, for its attributes; null for new rows
    std::vector<Cell> cells;                // ascending by column
};

class SheetModel {
  public:
    // Returns an empty text on success, else what is wrong with the part.
    std::string load(std::string_view bytes);

    void setNumber(int row, int column, double value, std::uint32_t style);
    void setText(int row, int column, std::string utf8, std::uint32_t style);
    void setError(int row, int column, std::string_view error, std::uint32_t style);
    void clear(int row, int column);
    // The format of a cell, 0 when the cell is empty; keeps a new value formatted as the template wants.
    std::uint32_t styleAt(int row, int column) const;

    // The sheet's text, handed to `sink` in pieces of about a megabyte, in order.
    void serialize(const std::function<void(std::string_view)>& sink);
    // The worksheet element without its cells, for settings of the sheet itself (its page set-up).
    pugi::xml_node worksheetElement() {
        modified_ = true;
        return doc_.document_element();
    }

    bool modified() const { return modified_; }
    // Where cells were written or cleared.
    const ChangedColumns& changedColumns() const { return changed_; }
    // Formula cells that lost their formula, for mending the calculation chain.
    const std::vector<CellPos>& removedFormulas() const { return removedFormulas_; }
    // Cells of the file that referred to the shared-strings table and were written over or cleared.
    int droppedSharedStrings() const { return droppedSharedStrings_; }

  private:
    Cell& cellFor(int row, int column);  // found or created
    Row* findRow(int row);
    const Row* findRow(int row) const;
    void forgetOriginal(int row, const Cell& cell);
    void noteChange(int row, int column);
    void writeCell(std::string& out, int row, const Cell& cell) const;

    pugi::xml_document doc_;
    pugi::xml_node placeholder_;  // empty sheetData element in the document, with a marker comment
    pugi::xml_node held_;         // the original sheetData, moved out of the worksheet element
    std::string prefix_;          // namespace prefix of the sheet's elements ("" or "x:")
    std::vector<Row> rows_;       // ascending by number
    std::vector<std::string> texts_;
    size_t hint_ = 0;  // index of the row used last: filling goes row after row
    bool modified_ = false;
    ChangedColumns changed_;
    int lastChangedColumn_ = 0;  // filling touches the same few columns again and again
    std::pair<int, int>* lastChanged_ = nullptr;
    std::vector<CellPos> removedFormulas_;
    int droppedSharedStrings_ = 0;
};

}  // namespace bremlo::xlsx
