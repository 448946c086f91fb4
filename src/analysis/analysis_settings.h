#pragma once

#include "analysis/cycle_analysis.h"

namespace bremlo {

class Session;

// The longest baseline length B in minutes, a week: the figures look 3·B before each cycle, and a
// longer span reaches past any log and soon past the years a time holds.
inline constexpr double kLongestBaselineMinutes = 10080;
// Whether `minutes` is a baseline length: above 0 and at most kLongestBaselineMinutes.
bool isBaselineLength(double minutes);

// "linje" or "før", as Bremlo.ini, the window and the batch tool name the method.
QString baselineMethodName(BaselineMethod method);
std::optional<BaselineMethod> baselineMethodNamed(const QString& name);
// "dypp" or "spylt", as Bremlo.ini and the batch tool name the shape.
QString cycleShapeName(CycleShape shape);
std::optional<CycleShape> cycleShapeNamed(const QString& name);
// Whether `letter` is a column the carrier gas can be read from: C to L, or empty for none.
bool isCarrierLetter(const QString& letter);

// Whether the flow's gas temperature (°C) and pressure (atm) are a gas's: above absolute zero, above 0.
bool isGasState(double celsius, double atmospheres);

// The analysis settings kept in the program folder's "Bremlo.ini"; the defaults for what is
// missing, no number or out of its range (the hold time, the median width and the noise depth at
// least 0, the noise lines a whole number of at least 1). The experiment's figures count only when flow, feed
// and mass are all above 0. Throws Error naming the line when the baseline length there is no number or out
// of its range.
AnalysisSettings loadAnalysisSettings(const Session& session);
// Throws FileError when the file cannot be written.
void saveAnalysisSettings(const Session& session, const AnalysisSettings& settings);

}  // namespace bremlo
