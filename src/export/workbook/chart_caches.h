#pragma once

// Charts keep a copy of the values they show. A copy of cells we changed would show the template's old
// data in programs that trust it, so it is dropped: the spreadsheet program then reads the cells.

#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/cell_ref.h"
#include "export/workbook/sheet_model.h"

namespace bremlo::xlsx {

struct ChangedCells {
    std::string sheet;  // sheet name as the workbook gives it
    const ChangedColumns* columns;
};

struct SheetArea {
    std::string sheet;
    CellRange range;
};

// The areas of a chart reference such as "Data!$B$2:$B$200", "'My data'!$A$1" or "(S!$A$1,S!$C$1)".
// Names and other forms give no area.
std::vector<SheetArea> parseChartReference(std::string_view formula);

// Removes the cached values of every reference that reaches into changed cells, but of those in
// `kept`; true when any went.
bool dropStaleCaches(pugi::xml_document& chart, const std::vector<ChangedCells>& changed,
                     const std::set<const pugi::xml_node_struct*>& kept = {});

}  // namespace bremlo::xlsx
