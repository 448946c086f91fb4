#pragma once

#include <QCoreApplication>

#include <QStringList>

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

struct LineTally;
struct ImportSummary;

// The file dialog's filter of the import.
inline QString logFileFilter() {
    return QCoreApplication::translate("Bremlo", "CSV-filer (*.CSV)|*.CSV|ASCII-eksport (*.asc)|*.asc");
}

// "1.  &Velg og importer fil": replaces the working database's lines and the column file by those
// of a measurement log the user chooses.
Outcome chooseAndImportLog(Session& session);

// "Importer blindprøve…": reads a blank run's log into "Blindprøve.mdb" beside the working
// database, with the same rules, the same password and the same temporary name renamed when whole;
// the working database, its column file and the cycle files are not touched.
Outcome chooseAndImportBlank(Session& session);
Outcome importBlankLog(Session& session, const QString& fileName);

// Why a chosen file cannot be a log at all; empty when it may be read.
QString importRefusalText(const Session& session, const QString& fileName);
// The import of a chosen file from its question on, as button 1 runs it; summary gets what was
// read. Following, a last line without its break is left for a later read, the followed log is
// kept with the rows, and the closing messages wait for the follow's end.
Outcome importChosenLog(Session& session, const QString& fileName, ImportSummary& summary, bool following);
// The messages after an import: the lines read, and the lines and channels not stored.
void showImportClosing(Session& session, const ImportSummary& summary);

// The message after the closing one when data lines were not stored: how many, why, and the first.
QString skippedLinesText(const LineTally& skipped);
// The message after those when an export has more channels than the table has columns.
QString leftOutChannelsText(qint64 channels, const QStringList& leftOut);

}  // namespace bremlo
