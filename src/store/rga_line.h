#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/civil_time.h"
#include "store/log_line.h"

namespace bremlo {

// The rules for the residual gas analyser's multiple-ion-detection export: a first line
// "<scans>,scans,<n>,DataLength", a header block that holds the start as
// "Date",dd/mm/yyyy,"Time",hh:mm:ss, a line of column names beginning "Time","ms" and naming the
// channels, then one comma-separated line per scan: the relative time hh:mm:ss, the milliseconds
// since the start, one reading per channel. A data line stores as its log form would: the same line
// with its first field replaced by the start plus its milliseconds (whole seconds) as
// "yyyy/MM/dd HH:mm:ss"; the line of column names is the log form's heading.

// True when the first non-empty line of a file marks it as such an export (a UTF-8 mark before it
// is allowed).
bool isRgaFirstLine(std::string_view line);
// The start of the header's line "Date",dd/mm/yyyy,"Time",hh:mm:ss; nullopt for any other line.
std::optional<DateTime> rgaStartLine(std::string_view line);
// True for the line of column names that ends the header block.
bool isRgaColumnNameLine(std::string_view line);

// Reads a raw data line into row; logForm and cleaned are space for the line's log form. A line
// whose milliseconds are no whole number of them stores nothing (DateTime).
LineFault parseRgaLine(std::string_view raw, DateTime start, LogRow& row, std::string& logForm,
                       std::string& cleaned);

}  // namespace bremlo
