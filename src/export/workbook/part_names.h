#pragma once

// Names of parts inside the package, written without a leading slash ("xl/workbook.xml").

#include <string>

namespace bremlo::xlsx {

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relsPartOf(const std::string& part);
// A relationship target resolved against the part that holds it; absolute targets start at the root.
std::string resolveTarget(const std::string& sourcePart, const std::string& target);

}  // namespace bremlo::xlsx
