/*
 * Offers one function for each kind of failure, which builds the finished WorkbookError for the
 * caller to throw. Paths go in with Qt's separators and are turned into the platform's notation
 * for the message.
 */
#pragma once

// The Norwegian texts of the layer's failures, in one place.

#include <QString>

#include "export/workbook/workbook.h"

namespace bremlo::xlsx::errors {

WorkbookError fileMissing(const QString& path);
WorkbookError fileUnreadable(const QString& path, const QString& reason);
WorkbookError notAPackage(const QString& path);
WorkbookError tooLarge(const QString& path, const QString& part, qint64 bytes);
WorkbookError partMissing(const QString& path, const QString& part);
WorkbookError partUnreadable(const QString& path, const QString& part);
WorkbookError malformedXml(const QString& path, const QString& part, const QString& detail);
WorkbookError damaged(const QString& path, const QString& what);
// Sheet positions and chart indexes count from 1, and the message shows them unchanged.
WorkbookError sheetMissing(const QString& path, int position);
WorkbookError chartMissing(const QString& path, int sheet, int index);
WorkbookError noCategoryAxis(const QString& path, const QString& part);
WorkbookError cellOutOfRange(int row, int column);
WorkbookError saveFailed(const QString& path, const QString& reason);

}  // namespace bremlo::xlsx::errors
