#pragma once

// The package's [Content_Types].xml: which part holds what.

#include <string>
#include <vector>

namespace bremlo::xlsx {

class Package;

inline constexpr const char* kContentTypesPart = "[Content_Types].xml";
inline constexpr const char* kChartContentType =
    "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
inline constexpr const char* kCalcChainContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml";
inline constexpr const char* kPlainWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
inline constexpr const char* kMacroWorkbookType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";

// Part names (without leading slash) whose override names this content type.
std::vector<std::string> partsOfType(const Package& package, const std::string& contentType);
// Sets (or adds) the override of one part.
void setOverride(Package& package, const std::string& part, const std::string& contentType);
void removeOverride(Package& package, const std::string& part);

}  // namespace bremlo::xlsx
