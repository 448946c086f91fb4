#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "core/error.h"
#include "core/regional.h"
#include "core/window_port.h"
#include "cycles/found_run.h"

namespace bremlo {

// A failure of the cycle search, with its cause for the message's details.
class CycleFinderFailure : public Error {
  public:
    explicit CycleFinderFailure(const QString& cause) : Error(cause) {}
};

// What a cut of the found lines gives.
struct ScanResult {
    qint16 cycles = 0;
    qint32 interval = 0;
    QString turningPoints;  // each point led by "!"
    DateTime firstFound;
    std::vector<FoundRun> runs;    // the closed runs
    std::optional<FoundRun> open;  // the last run, which the log's end closes
};

// Cuts the found lines, given in ID order, into runs: every gap of more than `gapSeconds` seconds
// closes a run and takes its turning point. The last run stays open. Lines can come in several
// calls, so that a followed log is cut as it grows.
class RunCutter {
  public:
    using TurningLine = std::function<std::optional<ValueLine>(DateTime, DateTime)>;
    // progress, when given, is set to the seconds of each line after the search start.
    RunCutter(const Regional& regional, DateTime searchStart, std::int64_t gapSeconds,
              ProgressShown* progress, TurningLine turningLine);

    // Throws CycleFinderFailure past 32 767 runs or for a third run too far after the second.
    void add(const ValueLine& line);

    // What was cut so far: the closed runs and their turning points.
    const ScanResult& result() const { return result_; }
    // The run still open, ended before `endId` (the table's last ID + 1); none without a found line.
    std::optional<FoundRun> openRun(std::int64_t endId) const;
    // The result with its open run; the cutter is spent.
    ScanResult take(std::int64_t endId);
    // The turning lines of the runs closed from now on come from `turningLine`.
    void setTurningLine(TurningLine turningLine) { turningLine_ = std::move(turningLine); }

  private:
    const Regional& regional_;
    DateTime searchStart_;
    std::int64_t gapSeconds_;
    ProgressShown* progress_;
    TurningLine turningLine_;
    bool started_ = false;
    ValueLine runFirst_;
    ValueLine previous_;
    ScanResult result_;
};

}  // namespace bremlo
