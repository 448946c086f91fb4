#pragma once

// How a worksheet prints: its print area and print titles (the workbook's defined names
// _xlnm.Print_Area and _xlnm.Print_Titles local to that sheet) and its fit to the page.

#include <pugixml.hpp>
#include <string>

#include "export/workbook/cell_ref.h"

namespace bremlo::xlsx {

// Sets (or adds) the print area of the sheet at `sheetIndex` (0-based among all sheets of the workbook
// part, as localSheetId counts them) named `sheetName`.
void setPrintArea(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName,
                  const CellRange& range);

// The rows 1..`rows` and columns 1..`columns` printed on every page of the sheet (0: none of them).
void setPrintTitles(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName, int rows,
                    int columns);

// The worksheet element's page set-up: as wide as one page, as many pages down as it takes.
void fitToPageWidth(pugi::xml_node worksheet);

// "Data!$A$1:$O$9", with the sheet name quoted where a formula needs it.
std::string absoluteArea(const std::string& sheetName, const CellRange& range);

}  // namespace bremlo::xlsx
