#pragma once

// The print area of a worksheet: the workbook's defined name _xlnm.Print_Area local to that sheet.

#include <pugixml.hpp>
#include <string>

#include "export/workbook/cell_ref.h"

namespace bremlo::xlsx {

// Sets (or adds) the print area of the sheet at `sheetIndex` (0-based among all sheets of the workbook
// part, as localSheetId counts them) named `sheetName`.
void setPrintArea(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName,
                  const CellRange& range);

// "Data!$A$1:$O$9", with the sheet name quoted where a formula needs it.
std::string absoluteArea(const std::string& sheetName, const CellRange& range);

}  // namespace bremlo::xlsx
