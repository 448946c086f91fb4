#pragma once

#include <QCoreApplication>

#include <optional>
#include <vector>

#include "analysis/cycle_analysis.h"

namespace bremlo {

// The remark of a cycle whose desorbed amount does not close the balance of its uptake.
inline constexpr char kClosureRemark[] = QT_TRANSLATE_NOOP("Bremlo", "massebalanse utenfor 95–105 %");

// The desorption time of a peak: Σ w[j] · (v[j] − b[j]) / (b[j] − S0) over `lines` in time order
// (the peak with the line that closes it on each side), w[j] the trapezoid weight in minutes and
// `base[j]` the baseline at line j; empty for fewer than two lines or a baseline at or below S0.
std::optional<double> peakTime(const std::vector<ValueLine>& lines, const std::vector<double>& base,
                               double zero);

// The desorbed amount, the residual and the closure of a cycle from its desorption time and its
// uptake, with the closure's remark outside 95–105 %.
void balanceFigures(CycleFigures& figures, const AnalysisSettings& settings);

}  // namespace bremlo
