#pragma once

#include <QStringList>

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

struct LineTally;

// "1.  &Velg og importer fil": replaces the working database's lines and the column file by those
// of a measurement log the user chooses.
Outcome chooseAndImportLog(Session& session);

// The message after the closing one when data lines were not stored: how many, why, and the first.
QString skippedLinesText(const LineTally& skipped);
// The message after those when an export has more channels than the table has columns.
QString leftOutChannelsText(qint64 channels, const QStringList& leftOut);

}  // namespace bremlo
