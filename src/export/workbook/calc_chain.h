#pragma once

// The calculation chain lists the formula cells in the order they were last calculated. A cell that lost
// its formula must leave the list, or the spreadsheet program reports the workbook as damaged.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/workbook/cell_ref.h"

namespace bremlo::xlsx {

// Removed formula cells by the sheetId of their sheet.
using RemovedFormulas = std::map<unsigned, std::vector<CellPos>>;

// The chain without those cells; nullopt when nothing is left or the chain cannot be read, so the part
// is to be removed (the spreadsheet program then builds a new one).
std::optional<std::string> mendCalcChain(std::string_view bytes, const RemovedFormulas& removed);

}  // namespace bremlo::xlsx
