#pragma once

#include <QString>

#include "core/civil_time.h"
#include "cycles/cycle_analysis.h"
#include "cycles/value_blocks.h"
#include "store/session.h"

namespace bremlo {

// "4.  Finn antall sykluser": finds the runs of lines below a threshold after a start offset, takes
// one turning point per closed run, offers the figures for the settings fields and writes the
// turning-point file.
// It also writes the cycle data file beside the turning-point file, its figures computed with the
// analysis settings of "Bremlo.ini".
Outcome countCycles(Session& session);
// The same with the given analysis settings.
Outcome findCyclesWith(Session& session, const AnalysisSettings& settings);

// How the finder reads the column: once, in blocks of lines (falling back to its queries for a
// table that only they answer exactly), or with its queries alone.
struct FinderReading {
    bool blocks = true;
    BlockLimits limits;
};
Outcome findCyclesWith(Session& session, const AnalysisSettings& settings, const FinderReading& reading);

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
