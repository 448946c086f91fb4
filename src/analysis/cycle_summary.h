#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "analysis/cycle_data_file.h"

namespace bremlo {

class Regional;
class Session;

inline constexpr char kNoCyclesText[] = "Ingen sykluser funnet ennå. Kjør «4. Finn antall sykluser» først.";

// The runs of the cycle data file with their figures computed anew from the working database with
// `settings`; nullopt when there is no data file. Throws FileError when there is one that cannot
// be read or is damaged, DbError.
std::optional<CycleData> figuresAnew(Session& session, const AnalysisSettings& settings);

// The blank's database `settings.blankLog` of the program folder analysed as the sample is: the
// search of `search` and `gapSeconds` run again on it, on a connection of its own, its cycles read
// with `settings`; no file of the sample is read or written. Throws Error when the database is
// missing or cannot be read, or no cycle of it has a stoichiometric time, DbError.
BlankRun analyseBlank(Session& session, const CycleSearch& search, std::int64_t gapSeconds,
                      const AnalysisSettings& settings);
// The Metode lines of a measured blank: its source, t_b, its spread and the number of its cycles.
std::vector<MethodLine> blankLines(const BlankRun& blank);

// The first line of the cycle data file; nullopt when there is no data file. Throws FileError as
// figuresAnew does.
std::optional<CycleSearch> readCycleSearch(Session& session);

// The heading of column `letter` in the column list, without its code; the letter when it is not
// listed.
QString columnHeading(Session& session, const QString& letter);

// The table as text: the headings and one line per cycle, fields separated by tabs, numbers (to
// `digits` significant digits) and date-times as the regional settings write them, empty figures as
// empty fields.
QString figureTableText(const std::vector<CycleFigures>& figures, const Regional& regional, int digits = 15);

// The mean and the sample standard deviation of one figure over the cycles left in; the deviation
// is empty for fewer than two values.
struct FigureSpread {
    std::optional<double> mean;
    std::optional<double> deviation;
};
// For each figure of kFigures, in its order (empty for one without numbers); `included[i]` keeps cycle i in.
std::vector<FigureSpread> figureSpreads(const std::vector<CycleFigures>& figures,
                                        const std::vector<bool>& included);
// The least-squares slope of Relativ kapasitet against the cycle number, in % per cycle, over the
// cycles left in that have one; empty for fewer than two such cycles.
std::optional<double> capacitySlope(const std::vector<CycleFigures>& figures,
                                    const std::vector<bool>& included);

// The capacity against the cycle number over the cycles left in that are not noise: Opptak when any
// of them has one, else Relativ kapasitet; and its stability models as `settings` ask.
struct CapacityStability {
    FigureField field = &CycleFigures::relativeCapacity;
    std::vector<double> cycles;
    std::vector<double> capacity;
    StabilityAnalysis analysis;
};
CapacityStability capacityStability(const std::vector<CycleFigures>& figures,
                                    const std::vector<bool>& included, const AnalysisSettings& settings);

// The stability as lines of text for the printed summary: each model's parameters with their 95 %
// intervals and AICc (or why it has none), the model chosen, the retention and the cycles left.
QString stabilityText(const CapacityStability& stability, const Regional& regional, int digits);

// The name of the model choice on the command line and in Bremlo.ini: "linear", "exponential",
// "residual", "best".
QString modelChoiceName(ModelChoice choice);
std::optional<ModelChoice> modelChoiceNamed(const QString& name);

}  // namespace bremlo
