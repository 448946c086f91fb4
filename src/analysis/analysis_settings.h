#pragma once

#include "analysis/cycle_analysis.h"

namespace bremlo {

class Session;

// The analysis settings kept in the program folder's "Bremlo.ini"; the defaults for what is
// missing or no number. The experiment's figures count only when flow, feed and mass are all above 0.
AnalysisSettings loadAnalysisSettings(const Session& session);
// Throws FileError when the file cannot be written.
void saveAnalysisSettings(const Session& session, const AnalysisSettings& settings);

}  // namespace bremlo
