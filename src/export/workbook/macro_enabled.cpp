// A macro-enabled copy of a plain workbook: the same parts, the workbook part typed as macro-enabled.

#include "export/workbook/content_types.h"
#include "export/workbook/workbook.h"
#include "export/workbook/workbook_data.h"

namespace bremlo::xlsx {

void saveAsMacroEnabled(const QString& sourcePath, const QString& targetPath) {
    Workbook book = Workbook::open(sourcePath);
    setOverride(book.d_->package, book.d_->workbookPart, kMacroWorkbookType);
    book.saveAs(targetPath);
}

}  // namespace bremlo::xlsx
