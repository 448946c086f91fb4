#pragma once

// The two commands that retitle the charts of the workbook templates in place, so that every later
// export made from a template carries the new title.

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

// "6.  Rediger samlegraf": the chart of the combined template of the selected mode. Shows no message
// on failure; the template stays as it was.
Outcome retitleCombinedChart(Session& session);

// "8.  Rediger enkeltgraf": both charts of the single-cycle template. Shows "Feil" on failure; the
// template stays as it was.
Outcome retitleSingleCycleCharts(Session& session);

}  // namespace bremlo
