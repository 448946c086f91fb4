#pragma once

#include "analysis/cycle_analysis.h"
#include "cycles/cycle_finder.h"
#include "store/session.h"

namespace bremlo {

// "4.  Finn antall sykluser": the cycle finder, with the cycle data file beside the turning-point
// file, its figures computed with the analysis settings of "Bremlo.ini".
Outcome countCycles(Session& session);
// The same with the given analysis settings.
Outcome findCyclesWith(Session& session, const AnalysisSettings& settings, const FinderReading& reading = {});

}  // namespace bremlo
