#pragma once

#include <QString>
#include <cstdint>

#include "analysis/cycle_analysis.h"

namespace bremlo {

class Connection;

// The figures of a purged bed's breakthrough: `run` holds the lines of the bed before its front (the
// finder's run below the threshold, from the feed's start on); the front rises after it to the feed
// level, read over the settings' feed minutes before the next run's first line (the log's last line
// for a run the log ends). The zero level is the purge's: the B minutes before Start, after
// `previousLastId`. With a carrier column the outlet flow follows the carrier's balance. `medianLines` is the
// running median's width in lines. Throws DbError.
CycleFigures purgedBedFigures(Connection& connection, const QString& letter, const FoundRun& run,
                              std::int64_t previousLastId, const AnalysisSettings& settings, int medianLines);

}  // namespace bremlo
