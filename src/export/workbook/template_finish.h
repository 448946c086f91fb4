#pragma once

// The last step of making a workbook template: the template generator writes its chart ranges against a
// sheet name that does not exist, so that no cached values (tens of megabytes of zeros for ranges that
// reach row 32 767) are written; this points them at the real sheet and sets the package's format.

#include <QString>

namespace bremlo::xlsx {

// Copies `source` to `target` (atomically), with every chart reference to `placeholderSheet` turned
// into one to `sheet` and its cached values dropped; the workbook part typed macro-enabled when asked.
void finishTemplate(const QString& source, const QString& target, const QString& placeholderSheet,
                    const QString& sheet, bool macroEnabled);

}  // namespace bremlo::xlsx
