#pragma once

#include "analysis/breakthrough_fit.h"
#include "analysis/cycle_analysis.h"

namespace bremlo {

// The fitted figures of one adsorption cycle from its curve (θ of its lines, t in minutes from
// Start): the Yoon–Nelson fit of the points until θ ≥ 0.99 holds for the hold time; with the
// experiment's figures its Thomas form; with the bed length L the bed figures from t5, t95 and τ;
// with L, U0 and the experiment's figures the Bohart–Adams fit. A fit that cannot be made leaves its
// figures empty and says why in fitRemark.
void addFitFigures(CycleFigures& figures, const CurvePoints& curve, const AnalysisSettings& settings);

}  // namespace bremlo
