/*
 * Reads a measurement log of any of three forms and delivers its data lines as batches of parsed
 * rows. readHeading picks the form from the first non-empty line and must come before readBatch,
 * unless the reader was made from an earlier position. BackgroundReader runs readBatch on its own
 * thread, cuts the rows into line blocks there and passes batches through a bounded queue guarded
 * by one mutex and one condition variable. Used batches travel back through next, so that their
 * memory serves again.
 */
#include "store/import_reader.h"

#include <QCoreApplication>
#include <algorithm>

#include "core/error.h"
#include "store/rga_line.h"

namespace bremlo {
namespace {

// Batches the reading thread may have ready before it waits for the caller.
constexpr std::size_t kBatchesAhead = 4;
// Lines of the first batch: few, so that storing starts soon after reading does.
constexpr int kFirstBatchLines = 1024;
// Non-empty lines an export's header may have before its line of column names.
constexpr int kMaxExportHeaderLines = 1000;

std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

void LineTally::add(LineFault fault, qint64 lineNumber) {
    switch (fault) {
        case LineFault::None:
            return;
        case LineFault::FieldCount:
            ++fieldCount;
            break;
        case LineFault::DateTime:
            ++dateTime;
            break;
        case LineFault::Number:
            ++number;
            break;
        case LineFault::ExportFields:
            ++exportFields;
            break;
    }
    if (firstLine == 0) firstLine = lineNumber;
}

// Tallies must be added in file order, since the first line number found stays. A tally at 0 that
// is given 1500 and then 2100 keeps 1500.
void LineTally::add(const LineTally& other) {
    if (firstLine == 0) firstLine = other.firstLine;
    fieldCount += other.fieldCount;
    dateTime += other.dateTime;
    number += other.number;
    exportFields += other.exportFields;
}

void LogBatch::clear() {
    rows.clear();
    handled = 0;
    skipped = LineTally();
    last = false;
    blockRows.clear();
}

LogReader::LogReader(const QString& fileName) : fileName_(fileName), lines_(fileName) {}

// Going on from a position skips the heading, so headingLines_ stays 0 here, while line numbers
// continue from the earlier count.
LogReader::LogReader(const QString& fileName, const LogPosition& from)
    : fileName_(fileName),
      lines_(fileName, from.offset),
      format_(from.format),
      lineNumber_(from.lineNumber),
      rgaStart_(from.rgaStart) {}

bool LogReader::nextNonEmpty(QByteArray& line) {
    while (lines_.next(line)) {
        ++lineNumber_;
        if (!line.isEmpty()) {
            ++headingLines_;
            return true;
        }
    }
    return false;
}

bool LogReader::readHeading(LogHeading& heading) {
    QByteArray first;
    if (!nextNonEmpty(first)) return false;
    if (isExportFirstLine(view(first))) {
        format_ = LogFormat::AsciiExport;
        readExportHeader(heading);
    } else if (isRgaFirstLine(view(first))) {
        format_ = LogFormat::RgaExport;
        readRgaHeader(heading);
    } else {
        heading.columnLines = headingColumnLines(first);
    }
    heading.format = format_;
    return true;
}

void LogReader::readExportHeader(LogHeading& heading) {
    QByteArray previous;
    QByteArray line;
    for (int i = 0; i < kMaxExportHeaderLines && nextNonEmpty(line); ++i) {
        if (isExportColumnNameLine(view(line))) {
            // previous is the non-empty line just above the names, which exportChannels takes
            // beside them. It is empty when the names follow the file's first line directly.
            const ExportChannels channels = exportChannels(previous, line);
            heading.columnLines = channels.columnLines();
            heading.leftOut = channels.leftOut();
            return;
        }
        previous.swap(line);
    }
    throw fileError(QCoreApplication::translate("Bremlo", "lese"), fileName_,
                    QCoreApplication::translate("Bremlo",
                                                "den ser ut som en ASCII-eksport, men linja med kolonnenavn "
                                                "(«Time», «Time Relative [s]», …) mangler"));
}

void LogReader::readRgaHeader(LogHeading& heading) {
    std::optional<DateTime> start;
    QByteArray line;
    for (int i = 0; i < kMaxExportHeaderLines && nextNonEmpty(line); ++i) {
        if (isRgaColumnNameLine(view(line))) {
            // Names without a start before them cannot be used, as the data lines count from that
            // start. The break leads to the error below, whose text depends on whether start was
            // found.
            if (!start) break;
            rgaStart_ = *start;
            heading.columnLines = headingColumnLines(line);
            return;
        }
        if (!start) start = rgaStartLine(view(line));
    }
    throw fileError(
        QCoreApplication::translate("Bremlo", "lese"), fileName_,
        start
            ? QCoreApplication::translate("Bremlo",
                                          "den ser ut som en eksport fra restgassanalysatoren, men linja med "
                                          "kolonnenavn («Time», «ms», …) mangler")
            : QCoreApplication::translate("Bremlo",
                                          "den ser ut som en eksport fra restgassanalysatoren, men linja med "
                                          "starttidspunktet («Date», dd/mm/åååå, «Time», tt:mm:ss) mangler"));
}

void LogReader::readBatch(LogBatch& batch, int maxLines) {
    batch.clear();
    // Lines are parsed straight into these slots, and stored moves on only for a good line, so the
    // next line overwrites a bad one's slot. With lines good, bad, good, stored ends at 2 and the
    // resize below drops the rest. Since stored is at most handled, the index stays below
    // maxLines.
    batch.rows.resize(static_cast<std::size_t>(maxLines));
    std::size_t stored = 0;
    while (batch.handled < maxLines) {
        if (!lines_.next(line_)) {
            batch.last = true;
            break;
        }
        ++lineNumber_;
        if (line_.isEmpty()) continue;
        ++batch.handled;
        LineFault fault;
        if (format_ == LogFormat::AsciiExport) {
            fault = parseExportLine(view(line_), batch.rows[stored], cleaned_);
        } else if (format_ == LogFormat::RgaExport) {
            fault = parseRgaLine(view(line_), rgaStart_, batch.rows[stored], logForm_, cleaned_);
        } else {
            cleanLogLine(view(line_), cleaned_);
            fault = parseDataLine(cleaned_, batch.rows[stored]);
        }
        if (fault == LineFault::None)
            ++stored;
        else
            batch.skipped.add(fault, lineNumber_);
    }
    batch.rows.resize(stored);
    batch.position = lines_.position();
}

BackgroundReader::BackgroundReader(LogReader& reader, int batchLines)
    : reader_(reader), batchLines_(batchLines), thread_([this] { run(); }) {}

BackgroundReader::~BackgroundReader() {
    {
        // Setting stop_ under the mutex keeps the thread from missing it between testing its
        // condition and going to sleep. A batch already being parsed is still finished before join
        // returns.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundReader::run() {
    try {
        for (int lines = std::min(kFirstBatchLines, batchLines_);; lines = batchLines_) {
            LogBatch batch;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || ready_.size() < kBatchesAhead; });
                if (stop_) return;
                if (!spare_.empty()) {
                    batch = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            // Parsed without the lock, so that the caller can take ready batches meanwhile. Only
            // the queues and flags are shared.
            reader_.readBatch(batch, lines);
            batch.size = reader_.size();
            // Only stored rows are numbered, from 1 on, and a skipped line uses up no number.
            for (const LogRow& row : batch.rows) blocks_.add(++rows_, row.time, row.values, row.valueCount);
            const bool last = batch.last;
            batch.blockRows = last ? blocks_.finish() : blocks_.takeRows();
            {
                const std::lock_guard lock(mutex_);
                ready_.push_back(std::move(batch));
                if (last) finished_ = true;
            }
            changed_.notify_all();
            if (last) return;
        }
    } catch (...) {
        {
            // The failure is only noted here, because an exception leaving the thread would end
            // the program. next rethrows it once the batches already queued are taken.
            const std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            finished_ = true;
        }
        changed_.notify_all();
    }
}

void BackgroundReader::next(LogBatch& batch) {
    std::unique_lock lock(mutex_);
    // The caller's batch goes back for reuse even on the first call, when it is still empty. The
    // fresh LogBatch puts the moved-from object in a known state.
    spare_.push_back(std::move(batch));
    batch = LogBatch();
    changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
    if (!ready_.empty()) {
        batch = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        return;
    }
    if (error_) std::rethrow_exception(error_);
    // A call after the last batch gives an empty batch marked last instead of waiting forever.
    batch.last = true;
}

}  // namespace bremlo
