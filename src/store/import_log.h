#pragma once

#include <QString>
#include <functional>

#include "store/database.h"
#include "store/import_files.h"
#include "store/import_reader.h"

namespace bremlo {

// What one import stored and skipped.
struct ImportSummary {
    qint64 lines = 0;             // the lines of the file as this read found them, empty ones included
    qint64 handled = 0;           // non-empty lines, the heading included
    qint64 stored = 0;            // rows inserted
    LineTally skipped;            // data lines that stored nothing
    bool columnsWritten = false;  // the heading gave the column file
    LogFormat format = LogFormat::CommaLog;
    QStringList leftOut;  // channels of an export that are not stored
    LogPosition end;      // how far the log was read
};

struct ImportOptions {
    // A last line without its break is left for a later read (a log still being written).
    bool completeLinesOnly = false;
    // Adds its own statements to the new database's transaction, after the rows.
    std::function<void(Connection&, const ImportSummary&)> beforeCommit;
};

// Called about every 50 ms while the lines go in: the count of non-empty lines handled so far, and
// the bytes of the log read out of its size.
using ImportProgress = std::function<void(qint64 handled, qint64 done, qint64 total)>;

// Reads the log into a new database and column file under the temporary names of files, ready to
// be put in place. The working database and column file are not touched. On failure the
// temporaries are deleted and the error (FileError, DbError) goes to the caller.
ImportSummary importLog(const QString& logFile, const ImportFiles& files, const QString& password,
                        const ImportProgress& progress, const ImportOptions& options = {});

}  // namespace bremlo
