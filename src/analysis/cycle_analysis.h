#pragma once

#include <QCoreApplication>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include "analysis/cycle_stability.h"
#include "core/civil_time.h"
#include "cycles/found_run.h"
#include "cycles/run_gap.h"

namespace bremlo {

class Connection;
class Regional;

// The experiment's figures that turn a stoichiometric time into an uptake: the flow in mL/min at
// 0 °C and 1 atm, the feed fraction of the gas, the sample mass in g, a blank's stoichiometric time
// in minutes.
struct Experiment {
    double flow = 0;
    double feed = 0;
    double mass = 0;
    double blank = 0;
};

// What is wrong with an experiment's figures, or nothing: the flow, the feed fraction and the mass
// must be above 0, the fraction at most 1 (100 %), the blank's time at least 0, each at most what a
// laboratory gives (10^6 of its unit).
std::optional<QString> experimentProblem(const Experiment& experiment);

// How the level the dip is measured against runs across the window.
enum class BaselineMethod {
    Line,    // the straight line from the level before to the level after the dip
    Before,  // the level before, flat; the level after from the B minutes after Slutt
};

// What a cycle looks like in the column: a dip from a feed plateau and back (the feed flows
// before the run), or the purged bed's breakthrough, from the zero level of the purge up to the
// feed level, with no plateau before it.
enum class CycleShape { Dip, PurgedBed };

// A span of the log in minutes after its first line's time, from `from` to `to` (both included).
struct MinuteSpan {
    double from = 0;
    double to = 0;
};

struct AnalysisSettings {
    double baselineMinutes = 10;  // B
    double zero = 0;              // S0, the reading that means none of the gas
    std::optional<Experiment> experiment;
    BaselineMethod baselineMethod = BaselineMethod::Line;
    double holdMinutes = 1;           // a breakthrough (and the return to the plateau) holds this long
    double medianMinutes = 1;         // the width of the running median the fractions are read on
    double noiseDepth = 5;            // a run less deep than this many σ below the plateau is noise
    int noiseLines = 3;               // and so is one of fewer lines
    double gasCelsius = 0;            // the flow's gas temperature
    double gasAtmospheres = 1;        // and pressure
    double molarMass = 44.01;         // of the gas, g/mol: the Thomas and Bohart–Adams figures in mg
    std::optional<double> bedLength;  // L in cm: the bed figures
    std::optional<double> velocity;   // U0 in cm/min, with L: the Bohart–Adams fit
    ModelChoice stabilityModel = ModelChoice::Best;  // the capacity's model over the cycles
    int cyclesAhead = kDefaultCyclesAhead;           // the retention after this many cycles
    CycleShape shape = CycleShape::Dip;
    double feedMinutes = 10;  // the purged bed's feed level: the last this many minutes before the next run
    QString carrier;          // the carrier gas's column letter; empty: the outlet flow is taken as constant
    QString ratioColumn;  // the letter of a column the analysed one is divided by, line by line; empty: none
    // The finder's largest gap inside a run: lines this close (or twice the median sampling interval)
    // are neighbours of one dip.
    std::int64_t runGapSeconds = kDefaultRunGapSeconds;
    // The background level, the mean of the (divided) column over this span, subtracted from every line.
    std::optional<MinuteSpan> background;
    // The fragment correction S' = S − f · S_other: the other gas's column, and the span of pure other gas
    // where f is measured (the mean of S less the background over the mean of S_other).
    QString fragmentColumn;
    std::optional<MinuteSpan> fragmentSpan;
    // The file name of a blank run's database in the program folder ("Blindprøve.mdb"): its mean
    // stoichiometric time takes the place of the experiment's blank. Empty: the blank as typed.
    QString blankLog;
};

// The molar volume of an ideal gas at the flow's temperature and pressure, in mL/mmol.
double molarVolume(const AnalysisSettings& settings);

// The shape a cycle was read as, as the tables and Bremlo.ini name it.
inline constexpr char kDipShape[] = QT_TRANSLATE_NOOP("Bremlo", "dypp");
inline constexpr char kPurgedBedShape[] = QT_TRANSLATE_NOOP("Bremlo", "spylt seng");

// The remark of a cycle the analysis takes for noise.
inline constexpr char kNoiseRemark[] = QT_TRANSLATE_NOOP("Bremlo", "støy");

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
    std::optional<double> baselineAtStart;  // b(t) at Start and at Slutt: the line the area lies under
    std::optional<double> baselineAtEnd;
    std::optional<double> drift;
    std::optional<double> uptake;
    int runs = 1;  // the finder's runs the cycle holds
    std::optional<double> breakthrough95;
    std::optional<double> frontWidth;
    std::optional<double> dynamicCapacity;
    std::optional<double> areaUncertainty;
    std::optional<double> timeUncertainty;
    std::optional<double> uptakeUncertainty;
    QString shape;                    // the shape the cycle was read as: kDipShape or kPurgedBedShape
    std::optional<double> zeroLevel;  // S0, or the purged bed's Z
    // kNoiseRemark and the reason of each figure left empty because it was not finite, joined by ", ".
    QString remark;
    // The Yoon–Nelson fit of θ from Start until θ ≥ 0.99 holds (adsorption), its Thomas form with the
    // experiment's figures, the bed figures with L and the Bohart–Adams fit with L and U0.
    std::optional<double> fitK;
    std::optional<double> fitKError;
    std::optional<double> fitTau;
    std::optional<double> fitTauError;
    std::optional<double> fitRSquared;
    std::optional<double> fitRmse;
    int fitPoints = 0;
    QString fitRemark;  // why the fit's figures are empty
    std::optional<double> thomasK;
    std::optional<double> thomasQ0;
    std::optional<double> thomasQ0Molar;
    std::optional<double> capacityDifference;  // (τ − τ_fit) / τ_fit in %
    std::optional<double> unusedBedLength;
    std::optional<double> transferZone;
    std::optional<double> bedUtilisation;
    std::optional<double> bohartK;
    std::optional<double> bohartN0;
    // The desorption peak after the dip and the balance of the uptake with it (calibrated).
    std::optional<double> desorptionTime;
    std::optional<double> desorbed;
    std::optional<double> residual;
    std::optional<double> closure;
    std::optional<double> regeneration;
    bool isNoise() const {
        return remark.split(QStringLiteral(", ")).contains(QString::fromUtf8(kNoiseRemark));
    }
};

// One figure as a table shows it: a number, a date-time, or nothing.
struct FigureCell {
    std::optional<double> number;
    std::optional<DateTime> time;
    QString text;
    bool isEmpty() const { return !number && !time && text.isEmpty(); }
};

// Where CycleFigures keeps a figure. Its type is the figure's kind: a whole count, a number (empty
// when the optional is), a date-time (the zero date-time is an empty cell).
using FigureField =
    std::variant<int CycleFigures::*, double CycleFigures::*, std::optional<double> CycleFigures::*,
                 DateTime CycleFigures::*, QString CycleFigures::*>;
enum class FigureKind { Count, Number, Time, Text };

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
    const char* formula;   // how it is formed, for the Metode sheet and the head of the cycle data file

    constexpr FigureKind kind() const {
        if (std::holds_alternative<int CycleFigures::*>(field)) return FigureKind::Count;
        if (std::holds_alternative<DateTime CycleFigures::*>(field)) return FigureKind::Time;
        if (std::holds_alternative<QString CycleFigures::*>(field)) return FigureKind::Text;
        return FigureKind::Number;
    }
    // The name with its unit: "Gjennombrudd 50 % (min)", as the cycle data file's heading line has it.
    QString heading() const;
    // The heading in the program's language, for the window, the summary and the printed table.
    QString title() const;
    // The formula in the program's language.
    QString formulaText() const;
    FigureCell cell(const CycleFigures& figures) const;
    // Keeps `cell` in the figure; an empty cell is 0 for a count or a plain number.
    void set(CycleFigures& figures, const FigureCell& cell) const;
};

// The figures in the order every table shows them. A new figure is a row here, its member in
// CycleFigures and its computation; a file written before it reads with the figure empty.
inline constexpr Figure kFigures[] = {
    {QT_TRANSLATE_NOOP("Bremlo", "Syklus"), "", &CycleFigures::cycle, 8,
     QT_TRANSLATE_NOOP("Bremlo", "nummer i tidsrekkefølge fra 1")},
    {QT_TRANSLATE_NOOP("Bremlo", "Start"), "", &CycleFigures::start, 20,
     QT_TRANSLATE_NOOP("Bremlo", "første linje med v < P − 3σ bakover fra syklusens første funne linje")},
    {QT_TRANSLATE_NOOP("Bremlo", "Slutt"), "", &CycleFigures::end, 20,
     QT_TRANSLATE_NOOP("Bremlo", "siste linje med v < P − 3σ fremover fra syklusens siste funne linje")},
    {QT_TRANSLATE_NOOP("Bremlo", "Varighet"), "min", &CycleFigures::durationMinutes, 12,
     QT_TRANSLATE_NOOP("Bremlo", "t(Slutt) − t(Start)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Snupunkt"), "", &CycleFigures::turningPoint, 20,
     QT_TRANSLATE_NOOP("Bremlo", "snupunktet i SnuPunkter.txt (første løps)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Verdi ved snupunkt"), "", &CycleFigures::turningValue, 14,
     QT_TRANSLATE_NOOP("Bremlo", "v ved snupunktet")},
    {QT_TRANSLATE_NOOP("Bremlo", "Grunnlinje"), "", &CycleFigures::baseline, 14,
     QT_TRANSLATE_NOOP("Bremlo", "G = median v over B minutter før Start (P når tom)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Støy"), "", &CycleFigures::noise, 14,
     QT_TRANSLATE_NOOP("Bremlo", "σ = 1,4826 · median |v − P|, P = median v over 3·B minutter før syklusen")},
    {QT_TRANSLATE_NOOP("Bremlo", "Areal"), "", &CycleFigures::area, 14,
     QT_TRANSLATE_NOOP("Bremlo",
                       "Σ w · (b(t) − v) fra siste linje over båndet før Start til første etter Slutt")},
    {QT_TRANSLATE_NOOP("Bremlo", "Støkiometrisk tid"), "min", &CycleFigures::stoichiometricTime, 14,
     QT_TRANSLATE_NOOP("Bremlo", "τ = Σ w · (1 − θ), θ = (v − S0) / (b(t) − S0)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Relativ kapasitet"), "%", &CycleFigures::relativeCapacity, 14,
     QT_TRANSLATE_NOOP("Bremlo", "τ / τ(første avkryssede syklus som ikke er støy) · 100")},
    {QT_TRANSLATE_NOOP("Bremlo", "Gjennombrudd 5 %"), "min", &CycleFigures::breakthrough5, 14,
     QT_TRANSLATE_NOOP(
         "Bremlo",
         "første tid fra Start der løpende median av θ holder seg ≥ 0,05 i holdetiden, interpolert")},
    {QT_TRANSLATE_NOOP("Bremlo", "Gjennombrudd 50 %"), "min", &CycleFigures::breakthrough50, 14,
     QT_TRANSLATE_NOOP("Bremlo", "som 5 %, med θ ≥ 0,50")},
    {QT_TRANSLATE_NOOP("Bremlo", "Grunnlinje etter"), "", &CycleFigures::baselineAfter, 14,
     QT_TRANSLATE_NOOP(
         "Bremlo",
         "Ga = median v over B minutter fra der θ er tilbake ved platået (≥ 0,99 holdt) eller neste syklus' "
         "platåvindu")},
    {QT_TRANSLATE_NOOP("Bremlo", "Grunnlinje ved Start"), "", &CycleFigures::baselineAtStart, 14,
     QT_TRANSLATE_NOOP("Bremlo",
                       "b(t(Start)); linje: G ved t(Start) − B/2 til Ga midt i sine B minutter; før: G")},
    {QT_TRANSLATE_NOOP("Bremlo", "Grunnlinje ved Slutt"), "", &CycleFigures::baselineAtEnd, 14,
     QT_TRANSLATE_NOOP("Bremlo", "b(t(Slutt))")},
    {QT_TRANSLATE_NOOP("Bremlo", "Drift"), "%", &CycleFigures::drift, 14,
     QT_TRANSLATE_NOOP("Bremlo", "(Ga − G) / G · 100")},
    {QT_TRANSLATE_NOOP("Bremlo", "Opptak"), "mmol/g", &CycleFigures::uptake, 14,
     QT_TRANSLATE_NOOP("Bremlo", "Q · y0 · (τ − tb) / (Vm · m)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Gjennombrudd 95 %"), "min", &CycleFigures::breakthrough95, 14,
     QT_TRANSLATE_NOOP("Bremlo", "som 5 %, med θ ≥ 0,95")},
    {QT_TRANSLATE_NOOP("Bremlo", "Frontbredde"), "min", &CycleFigures::frontWidth, 14,
     QT_TRANSLATE_NOOP("Bremlo", "t95 − t5")},
    {QT_TRANSLATE_NOOP("Bremlo", "Dynamisk kapasitet 5 %"), "mmol/g", &CycleFigures::dynamicCapacity, 16,
     QT_TRANSLATE_NOOP("Bremlo", "Q · y0 · (τ5 − tb) / (Vm · m), τ5 = τ fram til Start + t5")},
    {QT_TRANSLATE_NOOP("Bremlo", "u(Areal)"), "", &CycleFigures::areaUncertainty, 14,
     QT_TRANSLATE_NOOP("Bremlo",
                       "√(σ² · Σ w² + (uG · Σ w · (1 − λ))² + (uGa · Σ w · λ)²), uG = 1,2533 · σ / √n")},
    {QT_TRANSLATE_NOOP("Bremlo", "u(Støkiometrisk tid)"), "min", &CycleFigures::timeUncertainty, 16,
     QT_TRANSLATE_NOOP("Bremlo", "som u(Areal), med vektene w / (b − S0) og w · (v − S0) / (b − S0)²")},
    {QT_TRANSLATE_NOOP("Bremlo", "u(Opptak)"), "mmol/g", &CycleFigures::uptakeUncertainty, 16,
     QT_TRANSLATE_NOOP("Bremlo", "Q · y0 · u(τ) / (Vm · m)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Løp"), "", &CycleFigures::runs, 8,
     QT_TRANSLATE_NOOP("Bremlo", "antall løp fra syklussøket i syklusen")},
    {QT_TRANSLATE_NOOP("Bremlo", "Form"), "", &CycleFigures::shape, 12,
     QT_TRANSLATE_NOOP("Bremlo",
                       "dypp: fra platået ned og tilbake; spylt seng: fra nullnivået opp til fødenivået")},
    {QT_TRANSLATE_NOOP("Bremlo", "Nullnivå"), "", &CycleFigures::zeroLevel, 14,
     QT_TRANSLATE_NOOP("Bremlo", "S0; spylt seng: Z = median v over B minutter før Start")},
    {QT_TRANSLATE_NOOP("Bremlo", "Merknad"), "", &CycleFigures::remark, 10,
     QT_TRANSLATE_NOOP("Bremlo", "støy: færre enn N linjer, eller P − minste v < k · σ")},
    {QT_TRANSLATE_NOOP("Bremlo", "k Yoon–Nelson"), "1/min", &CycleFigures::fitK, 14,
     QT_TRANSLATE_NOOP("Bremlo",
                       "θ(t) = 1 / (1 + e^(k · (τ − t))) tilpasset θ fra Start til θ ≥ 0,99 holder (GSL)")},
    {QT_TRANSLATE_NOOP("Bremlo", "u(k Yoon–Nelson)"), "1/min", &CycleFigures::fitKError, 16,
     QT_TRANSLATE_NOOP("Bremlo", "√(C[k,k] · RSS / (n − 2)), C = (JᵀJ)⁻¹")},
    {QT_TRANSLATE_NOOP("Bremlo", "τ tilpasset"), "min", &CycleFigures::fitTau, 14,
     QT_TRANSLATE_NOOP("Bremlo", "τ i samme tilpasning")},
    {QT_TRANSLATE_NOOP("Bremlo", "u(τ tilpasset)"), "min", &CycleFigures::fitTauError, 14,
     QT_TRANSLATE_NOOP("Bremlo", "√(C[τ,τ] · RSS / (n − 2))")},
    {QT_TRANSLATE_NOOP("Bremlo", "R² tilpasning"), "", &CycleFigures::fitRSquared, 12,
     QT_TRANSLATE_NOOP("Bremlo", "1 − RSS / Σ (θ − middel θ)²")},
    {QT_TRANSLATE_NOOP("Bremlo", "RMSE tilpasning"), "", &CycleFigures::fitRmse, 14,
     QT_TRANSLATE_NOOP("Bremlo", "√(RSS / n)")},
    {QT_TRANSLATE_NOOP("Bremlo", "Punkter tilpasning"), "", &CycleFigures::fitPoints, 10,
     QT_TRANSLATE_NOOP("Bremlo", "n, antall linjer i tilpasningen")},
    {QT_TRANSLATE_NOOP("Bremlo", "Merknad tilpasning"), "", &CycleFigures::fitRemark, 30,
     QT_TRANSLATE_NOOP("Bremlo", "hvorfor tilpasningens tall er tomme")},
    {QT_TRANSLATE_NOOP("Bremlo", "k Thomas"), "mL/(mg·min)", &CycleFigures::thomasK, 16,
     QT_TRANSLATE_NOOP("Bremlo", "k / C0, C0 = y0 · M / Vm")},
    {QT_TRANSLATE_NOOP("Bremlo", "q0 Thomas"), "mg/g", &CycleFigures::thomasQ0, 14,
     QT_TRANSLATE_NOOP("Bremlo", "τ tilpasset · C0 · Q / m")},
    {QT_TRANSLATE_NOOP("Bremlo", "q0 Thomas"), "mmol/g", &CycleFigures::thomasQ0Molar, 14,
     QT_TRANSLATE_NOOP("Bremlo", "q0 / M")},
    {QT_TRANSLATE_NOOP("Bremlo", "Integrert mot tilpasset"), "%", &CycleFigures::capacityDifference, 14,
     QT_TRANSLATE_NOOP("Bremlo", "(τ − τ tilpasset) / τ tilpasset · 100")},
    {QT_TRANSLATE_NOOP("Bremlo", "LUB"), "cm", &CycleFigures::unusedBedLength, 10,
     QT_TRANSLATE_NOOP("Bremlo", "L · (1 − t5 / τ)")},
    {QT_TRANSLATE_NOOP("Bremlo", "MTZ"), "cm", &CycleFigures::transferZone, 10,
     QT_TRANSLATE_NOOP("Bremlo", "L · (t95 − t5) / τ")},
    {QT_TRANSLATE_NOOP("Bremlo", "Sjiktutnyttelse"), "%", &CycleFigures::bedUtilisation, 12,
     QT_TRANSLATE_NOOP("Bremlo", "t5 / τ · 100")},
    {QT_TRANSLATE_NOOP("Bremlo", "k Bohart–Adams"), "mL/(mg·min)", &CycleFigures::bohartK, 16,
     QT_TRANSLATE_NOOP(
         "Bremlo", "θ = 1 / (1 + e^(kBA · N0 · L / U0 − kBA · C0 · t)) tilpasset θ ≤ 0,15 før θ når 0,5")},
    {QT_TRANSLATE_NOOP("Bremlo", "N0 Bohart–Adams"), "mg/mL", &CycleFigures::bohartN0, 14,
     QT_TRANSLATE_NOOP("Bremlo", "N0 i samme tilpasning")},
    {QT_TRANSLATE_NOOP("Bremlo", "Desorpsjonstid"), "min", &CycleFigures::desorptionTime, 14,
     QT_TRANSLATE_NOOP(
         "Bremlo",
         "τdes = Σ w · (v − b(t)) / (b(t) − S0) over toppen over b(t) + 3σ etter Slutt, før neste dypp")},
    {QT_TRANSLATE_NOOP("Bremlo", "Desorbert"), "mmol/g", &CycleFigures::desorbed, 14,
     QT_TRANSLATE_NOOP("Bremlo", "ndes = Q · y0 · τdes / (Vm · m), arbeidskapasiteten")},
    {QT_TRANSLATE_NOOP("Bremlo", "Rest"), "mmol/g", &CycleFigures::residual, 12,
     QT_TRANSLATE_NOOP("Bremlo", "nads − ndes, nads = Opptak")},
    {QT_TRANSLATE_NOOP("Bremlo", "Massebalanse"), "%", &CycleFigures::closure, 14,
     QT_TRANSLATE_NOOP("Bremlo", "ndes / nads · 100, i Merknad utenfor 95–105 %")},
    {QT_TRANSLATE_NOOP("Bremlo", "Regenerering"), "%", &CycleFigures::regeneration, 14,
     QT_TRANSLATE_NOOP("Bremlo", "nads / nads(første avkryssede syklus som ikke er støy) · 100")},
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
// The cells as the tables show them: the texts the figures keep (remarks, shapes, the fits' failures,
// in Norwegian as the cycle data file holds them) in the program's language.
std::vector<FigureCell> shownFigureCells(const CycleFigures& figures);
// A text a figure or a fit keeps, in the program's language: each part of a remark joined by ", "
// that is a known text, with its values; any other text as it is.
QString shownText(const QString& kept);

// The median; the mean of the two middle values for an even count; empty for no value. Reorders
// `values`.
std::optional<double> median(std::vector<double>& values);

// The running median of width `width` lines, centred on each line; near the ends it narrows to the
// lines that keep it centred.
std::vector<double> runningMedian(const std::vector<double>& values, int width);
// The first time (seconds from the first line) from which the running median stays at or above
// `level` for `holdSeconds`, interpolated between the two lines around the crossing; none when it
// never holds so long before the lines end.
std::optional<double> sustainedCrossing(const std::vector<ValueLine>& lines,
                                        const std::vector<double>& medians, double level,
                                        std::int64_t holdSeconds);

// The trapezoid sum of (G - v) over consecutive lines, time in minutes; 0 for fewer than two lines.
double areaBelow(const std::vector<ValueLine>& window, double baseline);

// The relative capacity (and the regeneration, the uptake's share of the reference's) of every cycle against
// the first cycle left in (`included[i]`, all when shorter) that is not noise and has a stoichiometric time
// other than 0; empty without one.
void referCapacities(std::vector<CycleFigures>& figures, const std::vector<bool>& included = {});

// How the figures read the lines of a time window: along the ID span that holds them, where the
// table's times keep close to ID order (else through the key index), or always through the key index.
enum class WindowReading { Spans, KeyIndex };

// The column the figures read and what was measured to correct it.
struct SignalCorrection {
    QString expression;                    // the query text of the column as the figures read it
    std::optional<double> background;      // the level subtracted from every line
    std::optional<double> fragmentFactor;  // f of S' = S − f · S_other
};

// The cycles of the analysis: the finder's runs with each run whose integration window meets the
// one before merged into its cycle (a run from the first's first line to the last's last, the first's
// turning point), and their figures.
struct AnalysedCycles {
    std::vector<FoundRun> runs;
    std::vector<CycleFigures> figures;
    std::optional<double> intervalSeconds;  // the log's median sampling interval
    SignalCorrection correction;
};

// The cycles of `runs`, read from column `letter` through indexed queries that touch only the
// lines around each run. `heldRuns[i]`, when given, is how many of the finder's runs run i already
// holds (a run read back from the cycle data file). `reads` is what the finder read of the column
// (kept blocks and lines, read from memory, not again). Throws DbError.
AnalysedCycles analyseCycles(Connection& connection, const Regional& regional, const QString& letter,
                             bool adsorption, const std::vector<FoundRun>& runs,
                             const AnalysisSettings& settings, const std::vector<int>& heldRuns = {},
                             WindowReading reading = WindowReading::Spans, const SearchReads& reads = {});
// The figures of analyseCycles alone.
std::vector<CycleFigures> analyseRuns(Connection& connection, const Regional& regional, const QString& letter,
                                      bool adsorption, const std::vector<FoundRun>& runs,
                                      const AnalysisSettings& settings,
                                      WindowReading reading = WindowReading::Spans);

// The molar volume of an ideal gas at 0 °C and 1 atm, in mL/mmol.
inline constexpr double kMolarVolume = 22.414;

// The name of the method line of the median sampling interval.
inline constexpr char kIntervalLine[] = QT_TRANSLATE_NOOP("Bremlo", "Median prøveintervall (s)");
// The name of the method line of the finder's largest gap inside a run.
inline constexpr char kRunGapLine[] = QT_TRANSLATE_NOOP("Bremlo", "Største opphold i et løp (s)");

// One line of what a methods section needs: a name and a number or a text.
struct MethodLine {
    QString name;
    std::optional<double> number;
    QString text;
};
// The analysis settings with the corrections measured, the median sampling interval, the runs merged
// and the formula of every figure, for the Metode sheet and the head of the cycle data file; the
// numbers inside its texts as `regional` writes them; `shown` in the program's language (the sheet),
// otherwise as the file keeps them.
std::vector<MethodLine> methodLines(const Regional& regional, const AnalysisSettings& settings,
                                    std::optional<double> intervalSeconds,
                                    const std::vector<CycleFigures>& figures,
                                    const SignalCorrection& correction = {}, bool shown = false);
// How many of the finder's runs were merged into a cycle before them.
int mergedRuns(const std::vector<CycleFigures>& figures);
// The largest gap inside a run the finder is offered for a log of this median sampling interval:
// three intervals, whole seconds, so that a late scan or a missing one does not close a run.
std::int64_t suggestedRunGap(double intervalSeconds);
// "3 løp fra syklussøket er slått sammen med syklusen før. Loggens median prøveintervall er 30 s.
// Foreslått største opphold i et løp: 90 s.", each sentence only when it applies (the last two for
// an interval of 10 s or more); empty when none does.
QString mergeNote(std::optional<double> intervalSeconds, const std::vector<CycleFigures>& figures,
                  const QString& intervalText);

}  // namespace bremlo
