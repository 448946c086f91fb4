#include "store/import_reader.h"

namespace bremlo {
namespace {

// Batches the reading thread may have ready before it waits for the caller.
constexpr std::size_t kBatchesAhead = 4;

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
    }
    if (firstLine == 0) firstLine = lineNumber;
}

void LineTally::add(const LineTally& other) {
    if (firstLine == 0) firstLine = other.firstLine;
    fieldCount += other.fieldCount;
    dateTime += other.dateTime;
    number += other.number;
}

void LogBatch::clear() {
    rows.clear();
    handled = 0;
    skipped = LineTally();
    last = false;
}

LogReader::LogReader(const QString& fileName) : lines_(fileName) {}

bool LogReader::readHeading(QByteArray& heading) {
    while (lines_.next(heading)) {
        ++lineNumber_;
        if (!heading.isEmpty()) return true;
    }
    return false;
}

void LogReader::readBatch(LogBatch& batch, int maxLines) {
    batch.clear();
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
        cleanLogLine(std::string_view(line_.constData(), static_cast<std::size_t>(line_.size())), cleaned_);
        const LineFault fault = parseDataLine(cleaned_, batch.rows[stored]);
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
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundReader::run() {
    try {
        for (;;) {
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
            reader_.readBatch(batch, batchLines_);
            const bool last = batch.last;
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
            const std::lock_guard lock(mutex_);
            error_ = std::current_exception();
            finished_ = true;
        }
        changed_.notify_all();
    }
}

void BackgroundReader::next(LogBatch& batch) {
    std::unique_lock lock(mutex_);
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
    batch.last = true;
}

}  // namespace bremlo
