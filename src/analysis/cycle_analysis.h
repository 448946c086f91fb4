#pragma once

#include <QString>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <variant>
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

// One figure as a table shows it: a number, a date-time, or nothing.
struct FigureCell {
    std::optional<double> number;
    std::optional<DateTime> time;
    bool isEmpty() const { return !number && !time; }
};

// Where CycleFigures keeps a figure. Its type is the figure's kind: a whole count, a number (empty
// when the optional is), a date-time (the zero date-time is an empty cell).
using FigureField = std::variant<int CycleFigures::*, double CycleFigures::*,
                                 std::optional<double> CycleFigures::*, DateTime CycleFigures::*>;
enum class FigureKind { Count, Number, Time };

// A figure as every table of them has it: the cycle data file (its heading line names each field),
// the window "Syklusanalyse", the summary workbook, the printed table and the README's list.
// Numbers are written in the shortest C form in the file, by the regional settings on screen and
// in print, as numbers in the workbook; date-times as "yyyy-MM-dd HH:mm:ss" in the file and as
// date-times elsewhere.
struct Figure {
    const char* name;  // "Gjennombrudd 50 %"
    const char* unit;  // "min"; empty for none
    FigureField field;
    double workbookWidth;  // the summary workbook's column width, in characters

    constexpr FigureKind kind() const {
        if (std::holds_alternative<int CycleFigures::*>(field)) return FigureKind::Count;
        if (std::holds_alternative<DateTime CycleFigures::*>(field)) return FigureKind::Time;
        return FigureKind::Number;
    }
    // The name with its unit: "Gjennombrudd 50 % (min)".
    QString heading() const;
    FigureCell cell(const CycleFigures& figures) const;
    // Keeps `cell` in the figure; an empty cell is 0 for a count or a plain number.
    void set(CycleFigures& figures, const FigureCell& cell) const;
};

// The figures in the order every table shows them. A new figure is a row here, its member in
// CycleFigures and its computation; a file written before it reads with the figure empty.
inline constexpr Figure kFigures[] = {
    {"Syklus", "", &CycleFigures::cycle, 8},
    {"Start", "", &CycleFigures::start, 20},
    {"Slutt", "", &CycleFigures::end, 20},
    {"Varighet", "min", &CycleFigures::durationMinutes, 12},
    {"Snupunkt", "", &CycleFigures::turningPoint, 20},
    {"Verdi ved snupunkt", "", &CycleFigures::turningValue, 14},
    {"Grunnlinje", "", &CycleFigures::baseline, 14},
    {"Støy", "", &CycleFigures::noise, 14},
    {"Areal", "", &CycleFigures::area, 14},
    {"Støkiometrisk tid", "min", &CycleFigures::stoichiometricTime, 14},
    {"Relativ kapasitet", "%", &CycleFigures::relativeCapacity, 14},
    {"Gjennombrudd 5 %", "min", &CycleFigures::breakthrough5, 14},
    {"Gjennombrudd 50 %", "min", &CycleFigures::breakthrough50, 14},
    {"Grunnlinje etter", "", &CycleFigures::baselineAfter, 14},
    {"Drift", "%", &CycleFigures::drift, 14},
    {"Opptak", "mmol/g", &CycleFigures::uptake, 14},
};

// The column of the figure kept in `field` among kFigures.
constexpr int figureColumn(FigureField field) {
    for (std::size_t i = 0; i < std::size(kFigures); ++i)
        if (kFigures[i].field == field) return static_cast<int>(i);
    throw std::invalid_argument("no figure keeps this field");
}
// The figure kept in `field`.
constexpr const Figure& figureOf(FigureField field) {
    return kFigures[figureColumn(field)];
}

// The figures of a cycle in the order of kFigures.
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
