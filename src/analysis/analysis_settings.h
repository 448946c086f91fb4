#pragma once

#include "analysis/cycle_analysis.h"

namespace bremlo {

class Session;

// The longest baseline length B in minutes, a week: the figures look 3·B before each cycle, and a
// longer span reaches past any log and soon past the years a time holds.
inline constexpr double kLongestBaselineMinutes = 10080;
// Whether `minutes` is a baseline length: above 0 and at most kLongestBaselineMinutes.
bool isBaselineLength(double minutes);

// The analysis settings kept in the program folder's "Bremlo.ini"; the defaults for what is
// missing or no number. The experiment's figures count only when flow, feed and mass are all above 0.
// Throws Error naming the line when the baseline length there is no number or out of its range.
AnalysisSettings loadAnalysisSettings(const Session& session);
// Throws FileError when the file cannot be written.
void saveAnalysisSettings(const Session& session, const AnalysisSettings& settings);

}  // namespace bremlo
