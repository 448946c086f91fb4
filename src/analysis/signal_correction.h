#pragma once

#include <vector>

#include "analysis/cycle_analysis.h"

namespace bremlo {

class Connection;
class Regional;

// The most minutes a span reaches after the log's first line: a century.
inline constexpr double kLongestSpanMinutes = 52'560'000;
// Whether `span` is one: finite, from at least 0 to a later minute within kLongestSpanMinutes.
bool isMinuteSpan(const MinuteSpan& span);

// The column `letter` as the figures read it: divided by the ratio column, less the background
// (the mean over its span of the divided column), less f times the fragment column, f the mean of
// the column less the background over the mean of the fragment column on the lines of the fragment
// span that hold both; the plain column without any of them. Throws Error naming the span when it
// holds no such line or the fragment column's mean there is 0, DbError.
// The spans are written in its messages as `regional` writes numbers.
SignalCorrection signalCorrection(Connection& connection, const QString& letter,
                                  const AnalysisSettings& settings, const Regional& regional);

// The lines of the Metode sheet that say how the column was corrected and by what, the spans'
// minutes as `regional` writes numbers: in the program's language when shown, otherwise as the cycle
// data file keeps them.
std::vector<MethodLine> correctionLines(const AnalysisSettings& settings, const SignalCorrection& correction,
                                        const Regional& regional, bool shown = false);

}  // namespace bremlo
