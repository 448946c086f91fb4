#pragma once

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/textfiles.h"
#include "store/export_line.h"
#include "store/line_blocks.h"
#include "store/log_line.h"

namespace bremlo {

// The data lines that stored nothing, by reason, and the first of them.
struct LineTally {
    qint64 fieldCount = 0;
    qint64 dateTime = 0;
    qint64 number = 0;
    qint64 exportFields = 0;
    qint64 firstLine = 0;  // its line number in the file (empty lines counted), 0 when none

    void add(LineFault fault, qint64 lineNumber);
    void add(const LineTally& other);
    qint64 total() const { return fieldCount + dateTime + number + exportFields; }
};

// A run of parsed data lines in file order.
struct LogBatch {
    std::vector<LogRow> rows;
    qint64 handled = 0;  // non-empty lines read
    LineTally skipped;
    qint64 position = 0;              // bytes of the file read so far
    bool last = false;                // the end of the file was reached
    std::vector<BlockRow> blockRows;  // of a BackgroundReader: the rows of blocks these lines completed
    qint64 size = 0;                  // of a BackgroundReader: the file's size as its thread last saw it

    void clear();
};

// The forms of a measurement log, told apart by the first non-empty line: the comma-separated log,
// the mass spectrometer software's ASCII export and the residual gas analyser's export.
enum class LogFormat { CommaLog, AsciiExport, RgaExport };

// How far a log was read: the byte after the last line taken, the lines up to there (empty ones
// included) and the log's form, so that a later reader goes on from there.
struct LogPosition {
    qint64 offset = 0;
    qint64 lineNumber = 0;
    LogFormat format = LogFormat::CommaLog;
    DateTime rgaStart;  // the residual gas analyser export's start, which its lines count from
};

// What the heading of a log gives.
struct LogHeading {
    LogFormat format = LogFormat::CommaLog;
    QStringList columnLines;  // the column file's entries; empty when the old column file stays
    QStringList leftOut;      // channels of an export past the tenth, not stored
};

// Reads a log: empty lines skipped; of the comma-separated form the first other line is the
// heading, of the two exports the lines up to their column names; every later line is parsed as a
// data line of its form.
class LogReader {
  public:
    explicit LogReader(const QString& fileName);  // throws FileError
    // Reads the data lines after from, a position an earlier reader of the file gave after its
    // heading. Throws FileError.
    LogReader(const QString& fileName, const LogPosition& from);
    // Leaves a last line without its break unread, as one still being written.
    void setCompleteLinesOnly(bool only) { lines_.setCompleteLinesOnly(only); }
    LogPosition position() const { return {lines_.position(), lineNumber_, format_, rgaStart_}; }
    // The open file, for telling it apart from a later file at the same name.
    int handle() const { return lines_.handle(); }
    // Reads up to the end of the heading; false when the file holds only empty lines. Throws
    // FileError for an export whose header has no line of column names (or no start).
    bool readHeading(LogHeading& heading);
    // Fills batch with up to maxLines non-empty data lines. Throws FileError.
    void readBatch(LogBatch& batch, int maxLines);
    qint64 size() const { return lines_.size(); }
    // The lines read so far, empty ones included: at the end, the file's line count.
    qint64 lineCount() const { return lineNumber_; }
    // Non-empty lines of the heading.
    qint64 headingLines() const { return headingLines_; }
    void close() { lines_.close(); }

  private:
    bool nextNonEmpty(QByteArray& line);
    void readExportHeader(LogHeading& heading);
    void readRgaHeader(LogHeading& heading);

    QString fileName_;
    LineReader lines_;
    LogFormat format_ = LogFormat::CommaLog;
    qint64 lineNumber_ = 0;
    qint64 headingLines_ = 0;
    QByteArray line_;
    std::string cleaned_;
    DateTime rgaStart_;
    std::string logForm_;
};

// Runs a reader's batches on a thread of its own, a few batches ahead of the caller, so that
// parsing and storing overlap. The reader belongs to that thread until the last batch is handed
// over: its file is no object two threads may use at once, so the batches carry its size.
class BackgroundReader {
  public:
    BackgroundReader(LogReader& reader, int batchLines);
    ~BackgroundReader();  // stops the thread
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // Swaps the next batch into batch, handing the old one back for reuse. Rethrows the reader's
    // failure.
    void next(LogBatch& batch);
    // The lines the batches' rows of blocks were cut from, numbered from 1 on in file order; whole
    // once the last batch has been handed over.
    BlockReach blockReach() const { return blocks_.reach(); }

  private:
    void run();

    LogReader& reader_;
    const int batchLines_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<LogBatch> ready_;
    std::vector<LogBatch> spare_;
    bool stop_ = false;
    bool finished_ = false;
    std::exception_ptr error_;
    LineBlockBuilder blocks_{kMaxValues, BlockSizes{}};
    std::int64_t rows_ = 0;
    std::thread thread_;
};

}  // namespace bremlo
