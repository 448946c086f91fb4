#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "cycles/found_run.h"

namespace bremlo {

class Connection;

// The experiment's figures that turn a stoichiometric time into an uptake: the flow in mL/min at
// 0 °C and 1 atm, the feed fraction of the gas, the sample mass in g, a blank's stoichiometric time
// in minutes.
struct Experiment {
    double flow = 0;
    double feed = 0;
    double mass = 0;
    double blank = 0;
};

struct AnalysisSettings {
    double baselineMinutes = 10;  // B
    double zero = 0;              // S0, the reading that means none of the gas
    std::optional<Experiment> experiment;
};

// The figures of one cycle; an empty optional is an empty figure.
struct CycleFigures {
    int cycle = 0;
    DateTime start;  // the integration window's first line
    DateTime end;    // its last line
    double durationMinutes = 0;
    DateTime turningPoint;
    std::optional<double> turningValue;
    std::optional<double> plateau;
    std::optional<double> noise;
    std::optional<double> baseline;
    std::optional<double> area;
    std::optional<double> stoichiometricTime;
    std::optional<double> relativeCapacity;
    std::optional<double> breakthrough5;
    std::optional<double> breakthrough50;
    std::optional<double> baselineAfter;
    std::optional<double> drift;
    std::optional<double> uptake;
};

// The headings of the figures, in the order of figureCells.
inline constexpr const char* kFigureHeadings[] = {"Syklus",
                                                  "Start",
                                                  "Slutt",
                                                  "Varighet (min)",
                                                  "Snupunkt",
                                                  "Verdi ved snupunkt",
                                                  "Grunnlinje",
                                                  "Støy",
                                                  "Areal",
                                                  "Støkiometrisk tid (min)",
                                                  "Relativ kapasitet (%)",
                                                  "Gjennombrudd 5 % (min)",
                                                  "Gjennombrudd 50 % (min)",
                                                  "Grunnlinje etter",
                                                  "Drift (%)",
                                                  "Opptak (mmol/g)"};
inline constexpr int kFigureCount = 16;

// One figure as a table shows it: a number, a date-time, or nothing.
struct FigureCell {
    std::optional<double> number;
    std::optional<DateTime> time;
    bool isEmpty() const { return !number && !time; }
};
// The figures of a cycle in heading order; the zero date-time of a run without a turning point is
// an empty cell.
std::vector<FigureCell> figureCells(const CycleFigures& figures);

// The median; the mean of the two middle values for an even count; empty for no value. Reorders
// `values`.
std::optional<double> median(std::vector<double>& values);

// The trapezoid sum of (G - v) over consecutive lines, time in minutes; 0 for fewer than two lines.
double areaBelow(const std::vector<ValueLine>& window, double baseline);

// How the figures read the lines of a time window: along the ID span that holds them, where the
// table's times keep close to ID order (else through the key index), or always through the key index.
enum class WindowReading { Spans, KeyIndex };

// The figures of every run, read from column `letter` through indexed queries that touch only the
// lines around each run. Throws DbError.
std::vector<CycleFigures> analyseRuns(Connection& connection, const QString& letter, bool adsorption,
                                      const std::vector<FoundRun>& runs, const AnalysisSettings& settings,
                                      WindowReading reading = WindowReading::Spans);

// The molar volume of an ideal gas at 0 °C and 1 atm, in mL/mmol.
inline constexpr double kMolarVolume = 22.414;

}  // namespace bremlo
