#pragma once

// The designs of the three workbook templates, written with libxlsxwriter.

#include <QString>

namespace bremlo::templates {

// Last row the charts and the minute formulas reach: the single-cycle export writes up to row 32 767.
inline constexpr int kLastRow = 32767;
// Run columns of the combined templates, from column C on.
inline constexpr int kCombinedCycles = 100;

inline constexpr const char* kDataSheet = "Data";
// A sheet name that no template has: chart ranges are written against it (see finishTemplate).
inline constexpr const char* kPlaceholderSheet = "BremloPlaceholder";

enum class CombinedMode { Adsorption, Desorption };

// Each writes a plain, unfinished workbook to `path` and returns an empty text, or what went wrong.
QString writeCycleTemplate(const QString& path);
QString writeCombinedTemplate(const QString& path, CombinedMode mode);

}  // namespace bremlo::templates
