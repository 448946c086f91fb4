/*
 * Builds a new database and column file from a log under temporary names, leaving it to the caller
 * to put them in place. importLog clears old temporaries, runs fill and deletes the temporaries
 * again when anything throws. fill reads the heading itself, then lets a BackgroundReader parse
 * batches while it makes the database and inserts the rows and their blocks. The summary is filled
 * in before database.finish runs, because the caller's beforeCommit hook is given it.
 */
#include "store/import_log.h"

#include <QElapsedTimer>
#include <optional>

#include "core/textfiles.h"
#include "store/import_database.h"

namespace bremlo {
namespace {

// Lines the reading thread hands over at a time: enough that waking the other thread costs little
// beside the work, on a busy machine too.
constexpr int kBatchLines = 16384;
constexpr qint64 kProgressMilliseconds = 50;

// Writes the column file under its temporary name; false when the heading gives no entries.
bool writeColumnFile(const QStringList& lines, const QString& fileName) {
    if (lines.isEmpty()) return false;
    SkrivTilFil(fileName, lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) SkrivTilFilAppend(fileName, lines.at(i));
    return true;
}

ImportSummary fill(const QString& logFile, const ImportFiles& files, const QString& password,
                   const ImportProgress& progress, const ImportOptions& options) {
    ImportSummary summary;
    LogReader reader(logFile);
    reader.setCompleteLinesOnly(options.completeLinesOnly);
    LogHeading heading;
    const bool headed = reader.readHeading(heading);
    // The first lines are parsed while the new database is made.
    std::optional<BackgroundReader> lines;
    // From here until lines is reset, reader belongs to the background thread, so the heading has
    // to be read and the reader set up before this.
    if (headed) lines.emplace(reader, kBatchLines);
    ImportDatabase database(files.templateDatabase, files.newDatabase, password);
    if (headed) {
        summary.columnsWritten = writeColumnFile(heading.columnLines, files.newColumns);
        summary.format = heading.format;
        summary.leftOut = heading.leftOut;
        summary.handled = reader.headingLines();
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        LogBatch batch;
        do {
            lines->next(batch);
            database.insert(batch.rows);
            database.insertBlocks(batch.blockRows);
            summary.handled += batch.handled;
            summary.stored += static_cast<qint64>(batch.rows.size());
            summary.skipped.add(batch.skipped);
            if (sinceProgress.elapsed() >= kProgressMilliseconds) {
                progress(summary.handled, batch.position, batch.size);
                sinceProgress.restart();
            }
        } while (!batch.last);
        // The reach is whole only after the last batch. The reset then joins the thread, so that
        // the line count, position and size can be read from reader again.
        database.keepBlocks(lines->blockReach());
        lines.reset();
    }
    summary.lines = reader.lineCount();
    summary.end = reader.position();
    const qint64 size = reader.size();
    reader.close();
    progress(summary.handled, size, size);
    std::function<void(Connection&)> beforeCommit;
    if (options.beforeCommit)
        beforeCommit = [&](Connection& connection) { options.beforeCommit(connection, summary); };
    database.finish([&] { progress(summary.handled, size, size); }, beforeCommit);
    return summary;
}

}  // namespace

ImportSummary importLog(const QString& logFile, const ImportFiles& files, const QString& password,
                        const ImportProgress& progress, const ImportOptions& options) {
    // Outside the try: a leftover that cannot be deleted ends the import before anything new is
    // built.
    files.removeTemporaries();
    try {
        return fill(logFile, files, password, progress, options);
    } catch (...) {
        files.discardTemporaries();
        throw;
    }
}

}  // namespace bremlo
