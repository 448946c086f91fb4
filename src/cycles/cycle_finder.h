#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "cycles/found_run.h"
#include "cycles/run_gap.h"
#include "cycles/value_blocks.h"
#include "store/session.h"

namespace bremlo {

// How the finder reads the column: once, in blocks of lines (falling back to its queries for a
// table that only they answer exactly), or with its queries alone.
struct FinderReading {
    bool blocks = true;
    BlockLimits limits;
    // The largest gap inside a run, in seconds; unset: the one kept in "Bremlo.ini" (run_gap.h).
    std::optional<std::int64_t> runGapSeconds;
};

// What the finder found: its column, its mode, the threshold as the search's statement reads it,
// the start offset in minutes and the closed runs it cut.
struct FoundCycles {
    QString letter;
    bool adsorption = true;
    double threshold = 0;
    double offsetMinutes = 0;
    std::vector<FoundRun> runs;
    std::optional<FoundRun> openRun;  // the last run, closed by the log's end (none without a found line)
    std::int64_t gapSeconds = kDefaultRunGapSeconds;  // the largest gap inside a run of this search
    SearchReads reads;  // what the search read of the column, for the figures to take, not read again
};

// The text of the cycle data file (kCycleDataFile) for what the finder found; the layer of the
// figures gives it. Throws Error.
using CycleDataText = std::function<QByteArray(Connection&, const FoundCycles&)>;

// "4.  Finn antall sykluser": finds the runs of lines below a threshold after a start offset, takes
// one turning point per closed run, offers the figures for the settings fields and writes the
// turning-point file, with the cycle data file of `dataText` beside it.
Outcome findCycles(Session& session, const CycleDataText& dataText, const FinderReading& reading = {});

// A search as it was run, to be run again on another table of lines.
struct RepeatedSearch {
    QString letter;
    bool adsorption = true;
    double threshold = 0;  // as the search's statement read it
    double offsetMinutes = 0;
    std::int64_t gapSeconds = kDefaultRunGapSeconds;
};

// What the search finds in the table of db, with no question asked and no file written. Throws
// CycleFinderFailure when the table holds no line or no value after the search start, DbError.
FoundCycles repeatSearch(Connection& db, const Regional& regional, const RepeatedSearch& search);

// The time of the extreme line (the smallest value when `adsorption`, else the largest) among the
// lines whose time key lies in [windowStart, windowEnd), the first such line in ID order; the zero
// date-time DateTime() when the window holds no value. Throws DbError.
DateTime FinnSnuPunkt(Session& session, DateTime windowStart, DateTime windowEnd, bool adsorption,
                      const QString& columnLetter);

// The statements of the cycle finder; each throws DbError for a letter outside "C" to "L".
QString minimumQuery(const QString& letter, DateTime searchStart);
QString searchQuery(const QString& letter, const QString& queryThreshold, DateTime searchStart);
QString turningPointQuery(const QString& letter, DateTime windowStart, DateTime windowEnd, bool adsorption);

}  // namespace bremlo
