#pragma once

#include <functional>
#include <vector>

#include "analysis/cycle_analysis.h"
#include "store/session.h"

namespace bremlo {

// Hears the figures of each cycle as it closes, in cycle order.
using ClosedCycles = std::function<void(const std::vector<CycleFigures>& figures)>;

// "Følg loggen" with its cycles: follows the log as chooseAndFollowLog does and, when the lines
// were searched for cycles before, carries that search on over each round's new lines without a
// question. A cycle is written to the turning-point and cycle data files (each whole) once the log
// holds the B minutes after the first line of the run that closed it; when the follow ends, the
// files hold every closed run, as a search of the stored lines then gives them.
Outcome followLogWithCycles(Session& session, const ClosedCycles& closed = {});

}  // namespace bremlo
