#pragma once

#include <functional>

#include "analysis/cycle_analysis.h"
#include "analysis/cycle_data_file.h"
#include "cycles/cycle_finder.h"
#include "store/session.h"

namespace bremlo {

// The cycle data file's content for what the finder found, its figures computed with settings, the
// numbers inside the method's texts as `regional` writes them. Throws Error.
CycleData cycleDataFor(Connection& db, const Regional& regional, const FoundCycles& found,
                       const AnalysisSettings& settings);

// "4.  Finn antall sykluser": the cycle finder, with the cycle data file beside the turning-point
// file, its figures computed with the analysis settings of "Bremlo.ini".
Outcome countCycles(Session& session);
// The same with the given analysis settings.
Outcome findCyclesWith(Session& session, const AnalysisSettings& settings, const FinderReading& reading = {});
// The same with the settings that `settings` gives once the runs are found; an Error it throws
// leaves the turning-point file written and the cycle data file missing, and is shown.
Outcome findCyclesWith(Session& session, const std::function<AnalysisSettings()>& settings,
                       const FinderReading& reading = {});

}  // namespace bremlo
