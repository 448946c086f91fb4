#pragma once

#include <QVector>

#include "analysis/cycle_data_file.h"
#include "core/chart_description.h"

namespace bremlo {

class Connection;

// Each cycle of the cycle data file that has figures, as the chart lays the cycles over each other:
// its lines from the integration window's start to the window's end plus the baseline minutes,
// short of the next cycle's window, thinned to kMaxCurvePoints (fewer for many cycles: 200 000
// points in all, at least 200 a cycle); its turning point; and the
// combined export's zero point (adsorption: the first largest value in the 30 minutes before the
// turning point, less `minutesBefore`; desorption: the first largest from 60 minutes after that one
// to the 140 minutes the export proposes as its period, less 10 minutes). Each cycle's lines are
// read through the time-key index. Throws DbError.
QVector<CycleCurve> readCycleCurves(Connection& connection, const CycleData& data, double minutesBefore);

}  // namespace bremlo
