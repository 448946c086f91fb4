/*
 * Computes the figures of the stored cycles anew and turns them into a table, spreads, a capacity
 * slope and a stability text. figuresAnew starts from the parsed data file, settles the run gap,
 * measures a blank when the settings name one and lets analyseCycles replace the runs and figures.
 * The statistics need just those figures and a parallel list of flags, in which a missing entry
 * counts as included. capacityStability collects the points and model fits that stabilityText
 * writes out.
 */
#include "analysis/cycle_summary.h"

#include <QCoreApplication>
#include <QStringList>
#include <cmath>

#include "analysis/cycle_count.h"
#include "core/config.h"
#include "core/regional.h"
#include "core/textfiles.h"
#include "cycles/run_cutter.h"
#include "cycles/run_gap.h"
#include "store/session.h"

namespace bremlo {

namespace {

// Tells a missing file from a bad one: the first gives nullopt, while a file that does not open or
// that parseCycleData rejects throws.
std::optional<CycleData> readDataFile(Session& session) {
    const QString fileName = session.file(QLatin1String(kCycleDataFile));
    if (!FilFinnes(fileName)) return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("lese"), fileName, file.errorString());
    auto data = parseCycleData(file.readAll());
    if (!data)
        throw FileError(fileErrorText(
            QStringLiteral("lese"), fileName,
            QCoreApplication::translate("Bremlo",
                                        "den er skadet, eller den er ikke skrevet av Bremlo. "
                                        "Kjør «4. Finn antall sykluser» på nytt, så skrives den "
                                        "på nytt.")));
    return data;
}

}  // namespace

std::optional<CycleSearch> readCycleSearch(Session& session) {
    const auto data = readDataFile(session);
    if (!data) return std::nullopt;
    return data->search;
}

// The runs and the search come from the file, the rest from the settings. The result is just
// returned; nothing here writes it back to the data file.
std::optional<CycleData> figuresAnew(Session& session, const AnalysisSettings& settings) {
    auto data = readDataFile(session);
    if (!data) return std::nullopt;
    // The returned search has to name the baseline and zero that the new figures are computed
    // with, not those stored with the old ones.
    data->search.baselineMinutes = settings.baselineMinutes;
    data->search.zero = settings.zero;
    // The runs' own gap: the one the finder cut them with, else the one kept for the next search.
    AnalysisSettings analysed = settings;
    if (data->runGapSeconds) {
        analysed.runGapSeconds = *data->runGapSeconds;
    } else {
        // A run gap that cannot be loaded does not stop the analysis: an Error leads to the
        // default gap, other exceptions pass on.
        try {
            analysed.runGapSeconds = loadRunGap(session);
        } catch (const Error&) {
            analysed.runGapSeconds = kDefaultRunGapSeconds;
        }
    }
    // The blank must be measured before analyseCycles runs, because its mean goes into the
    // experiment used there. Without an experiment the mean still appears in the result and its
    // method lines.
    if (!settings.blankLog.isEmpty()) {
        data->blank = analyseBlank(session, data->search, analysed.runGapSeconds, analysed);
        if (analysed.experiment) analysed.experiment->blank = data->blank->mean;
    }
    // Must be collected before data->figures is replaced below. Each stored run takes the run
    // count of the figure at its index, at least 1: stored counts 2 and 0 followed by a run
    // without a figure give 2, 1, 1.
    std::vector<int> held;
    for (std::size_t i = 0; i < data->runs.size(); ++i)
        held.push_back(i < data->figures.size() ? std::max(1, data->figures[i].runs) : 1);
    AnalysedCycles cycles = analyseCycles(session.connection(), session.regional(), data->search.letter,
                                          data->search.adsorption, data->runs, analysed, held);
    data->runs = std::move(cycles.runs);
    data->figures = std::move(cycles.figures);
    data->intervalSeconds = cycles.intervalSeconds;
    data->methods = methodLines(session.regional(), analysed, data->intervalSeconds, data->figures,
                                cycles.correction, true);
    // methodLines has just replaced the whole list, so the blank's lines can be put in front only
    // now.
    if (data->blank) {
        const std::vector<MethodLine> blank = blankLines(*data->blank);
        data->methods.insert(data->methods.begin(), blank.begin(), blank.end());
    }
    return data;
}

// Repeats the sample's search on the blank's database and averages the stoichiometric times found.
// Letter, adsorption, threshold and offset are the sample's, so that both logs are searched alike
// and their times can be compared.
BlankRun analyseBlank(Session& session, const CycleSearch& search, std::int64_t gapSeconds,
                      const AnalysisSettings& settings) {
    BlankRun blank;
    blank.source = settings.blankLog;
    const QString path = session.file(QLatin1Char('\\') + settings.blankLog);
    if (!FilFinnes(path))
        throw FileError(
            QCoreApplication::translate(
                "Bremlo", "Blindprøven «%1» finnes ikke i programmappen. Importer blindprøven først.")
                .arg(settings.blankLog));
    Connection connection;
    connection.setConnectionText(makeConnectionText(path, session.config().password));
    connection.open();
    const RepeatedSearch again{search.letter, search.adsorption, search.threshold, search.offsetMinutes,
                               gapSeconds};
    FoundCycles found;
    try {
        found = repeatSearch(connection, session.regional(), again);
    } catch (const CycleFinderFailure& e) {
        throw Error(QCoreApplication::translate("Bremlo", "Blindprøven «%1» kan ikke leses: %2")
                        .arg(settings.blankLog, e.text()));
    }
    // The experiment is dropped from a copy, so that the blank is not analysed with the
    // experiment->blank that this measurement is meant to supply.
    AnalysisSettings own = settings;
    own.experiment.reset();
    const CycleData data = cycleDataFor(connection, session.regional(), found, own);
    double sum = 0;
    for (const CycleFigures& f : data.figures) {
        if (f.isNoise() || !f.stoichiometricTime) continue;
        blank.times.push_back(*f.stoichiometricTime);
        sum += *f.stoichiometricTime;
    }
    if (blank.times.empty())
        throw Error(QCoreApplication::translate(
                        "Bremlo",
                        "Blindprøven «%1» har ingen sykluser med støkiometrisk tid med søket og "
                        "innstillingene til prøven.")
                        .arg(settings.blankLog));
    const double n = static_cast<double>(blank.times.size());
    blank.mean = sum / n;
    // A single time has no spread, so the deviation stays empty and blankLines omits its line.
    // Times of 2.0, 2.2 and 2.4 have the mean 2.2 and squares adding up to 0.08; divided by n - 1
    // = 2 that gives √0.04 = 0.2.
    if (blank.times.size() > 1) {
        double squares = 0;
        for (const double t : blank.times) squares += (t - blank.mean) * (t - blank.mean);
        blank.deviation = std::sqrt(squares / (n - 1));
    }
    return blank;
}

std::vector<MethodLine> blankLines(const BlankRun& blank) {
    std::vector<MethodLine> lines{
        {QCoreApplication::translate("Bremlo", "Blindprøve"), std::nullopt,
         QCoreApplication::translate("Bremlo", "%1, analysert med prøvens søk og innstillinger")
             .arg(blank.source)},
        {QCoreApplication::translate("Bremlo", "Blindprøve: t_b, middel (min)"), blank.mean, {}}};
    if (blank.deviation)
        lines.push_back({QCoreApplication::translate("Bremlo", "Blindprøve: t_b, standardavvik (min)"),
                         blank.deviation,
                         {}});
    lines.push_back({QCoreApplication::translate("Bremlo", "Blindprøve: antall sykluser"),
                     static_cast<double>(blank.times.size()),
                     {}});
    return lines;
}

QString columnHeading(Session& session, const QString& letter) {
    // The cut is at the last bracket, so a bracketed unit survives: "Trykk [bar] [C]" becomes
    // "Trykk [bar]". An entry without a bracket comes back whole, because left(-1) keeps the
    // entire string.
    for (const QString& entry : session.window().columnEntries())
        if (HentKode(entry) == letter) return entry.left(entry.lastIndexOf(QLatin1Char('['))).trimmed();
    return letter;
}

// Headings follow kFigures while fields follow shownFigureCells, so the two must agree in order
// and count for the columns to line up.
QString figureTableText(const std::vector<CycleFigures>& figures, const Regional& regional, int digits) {
    QStringList lines;
    QStringList headings;
    for (const Figure& figure : kFigures) headings.append(figure.title());
    lines.append(headings.join(QLatin1Char('\t')));
    for (const CycleFigures& f : figures) {
        QStringList fields;
        for (const FigureCell& cell : shownFigureCells(f)) {
            // A number takes precedence over a time, and a time over text. An empty text still
            // adds its field, which keeps later columns in place.
            if (cell.number)
                fields.append(regional.numberText(*cell.number, digits));
            else if (cell.time)
                fields.append(regional.dateTimeText(*cell.time));
            else
                fields.append(cell.text);
        }
        lines.append(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each column keeps its own count, since a cycle may lack one figure and have another.
std::vector<FigureSpread> figureSpreads(const std::vector<CycleFigures>& figures,
                                        const std::vector<bool>& included) {
    std::vector<FigureSpread> spreads(std::size(kFigures));
    for (std::size_t column = 0; column < std::size(kFigures); ++column) {
        double sum = 0;
        int count = 0;
        std::vector<double> values;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (i < included.size() && !included[i]) continue;
            const FigureCell cell = kFigures[column].cell(figures[i]);
            if (!cell.number) continue;
            values.push_back(*cell.number);
            sum += *cell.number;
            ++count;
        }
        if (count == 0) continue;
        const double mean = sum / count;
        spreads[column].mean = mean;
        // One value gives a mean but no deviation. For 90, 94 and 98 the mean is 94, the squares
        // add up to 32 and the deviation is √(32 / 2) = 4.
        if (count < 2) continue;
        double squares = 0;
        for (const double v : values) squares += (v - mean) * (v - mean);
        spreads[column].deviation = std::sqrt(squares / (count - 1));
    }
    return spreads;
}

// The slope is sxy / sxx about the means. Points (1, 100), (2, 98) and (3, 96) give sxy = −4 and
// sxx = 2, hence −2 % per cycle.
std::optional<double> capacitySlope(const std::vector<CycleFigures>& figures,
                                    const std::vector<bool>& included) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (i < included.size() && !included[i]) continue;
        if (figures[i].relativeCapacity) points.emplace_back(figures[i].cycle, *figures[i].relativeCapacity);
    }
    if (points.size() < 2) return std::nullopt;
    double meanX = 0, meanY = 0;
    for (const auto& [x, y] : points) {
        meanX += x;
        meanY += y;
    }
    meanX /= static_cast<double>(points.size());
    meanY /= static_cast<double>(points.size());
    double sxy = 0, sxx = 0;
    for (const auto& [x, y] : points) {
        sxy += (x - meanX) * (y - meanY);
        sxx += (x - meanX) * (x - meanX);
    }
    // Points that all share one cycle number determine no slope, and the division would be by
    // zero.
    if (sxx == 0) return std::nullopt;
    return sxy / sxx;
}

CapacityStability capacityStability(const std::vector<CycleFigures>& figures,
                                    const std::vector<bool>& included, const AnalysisSettings& settings) {
    CapacityStability s;
    const auto left = [&](std::size_t i) {
        return (i >= included.size() || included[i]) && !figures[i].isNoise();
    };
    // One kept cycle with an uptake switches the field for the whole series, so two different
    // quantities are never mixed in one fit. Kept cycles without an uptake then drop out.
    for (std::size_t i = 0; i < figures.size(); ++i)
        if (left(i) && figures[i].uptake) s.field = &CycleFigures::uptake;
    const Figure& figure = figureOf(s.field);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (!left(i)) continue;
        // Both lists grow together, so an index means the same point in each. Non-finite values
        // are left out because fitLeastSquares refuses a whole set of points for one of them.
        if (const auto value = figure.cell(figures[i]).number; value && std::isfinite(*value)) {
            s.cycles.push_back(figures[i].cycle);
            s.capacity.push_back(*value);
        }
    }
    s.analysis = analyseStability(s.cycles, s.capacity, settings.stabilityModel, settings.cyclesAhead);
    return s;
}

QString stabilityText(const CapacityStability& stability, const Regional& regional, int digits) {
    const StabilityAnalysis& a = stability.analysis;
    const auto number = [&](double v) { return regional.numberText(v, digits); };
    const auto interval = [&](const Estimate& e) {
        return QCoreApplication::translate("Bremlo", "%1 (95 %: %2 til %3)")
            .arg(number(e.value), number(e.low), number(e.high));
    };
    QStringList lines;
    lines.append(QCoreApplication::translate("Bremlo", "Stabilitet over %1 sykluser, %2:")
                     .arg(stability.cycles.size())
                     .arg(figureOf(stability.field).title()));
    for (const StabilityFit& fit : a.fits) {
        if (!fit.ok()) {
            lines.append(QStringLiteral("  %1: %2").arg(modelName(fit.model), shownText(fit.failure)));
            continue;
        }
        QStringList parts;
        const std::vector<QString> names = parameterNames(fit.model);
        // Names and estimates are paired by index, so their orders must match. Both texts go into
        // one arg() call, which replaces the markers in a single pass; the percent sign in "a
        // (%/syklus)" is therefore not taken for a marker.
        for (std::size_t j = 0; j < fit.estimates.size(); ++j)
            parts.append(QStringLiteral("%1 = %2").arg(names[j], interval(fit.estimates[j])));
        parts.append(
            QCoreApplication::translate("Bremlo", "AICc = %1").arg(fit.aicc ? number(*fit.aicc) : QString()));
        lines.append(QStringLiteral("  %1: %2").arg(modelName(fit.model), parts.join(QStringLiteral("; "))));
    }
    // A chosen model does not guarantee the figures derived from it: a missing retention prints as
    // nothing, missing cycles left as their reason.
    if (const StabilityFit* chosen = a.chosenFit()) {
        lines.append(QCoreApplication::translate("Bremlo", "Modell: %1").arg(modelName(chosen->model)));
        lines.append(QCoreApplication::translate("Bremlo", "Kapasitet beholdt etter %1 sykluser (%): %2")
                         .arg(a.cyclesAhead)
                         .arg(a.retention ? interval(*a.retention) : QString()));
        lines.append(QCoreApplication::translate("Bremlo", "Sykluser igjen til %1 %: %2")
                         .arg(kRetentionLimit)
                         .arg(a.cyclesLeft ? interval(*a.cyclesLeft) : shownText(a.cyclesLeftFailure)));
    } else {
        lines.append(QCoreApplication::translate("Bremlo", "Modell: ingen (%1)").arg(shownText(a.failure)));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString modelChoiceName(ModelChoice choice) {
    // There is no default case, so compilers that warn about unhandled enumerators can point out a
    // new choice. Best leaves the switch and gets its name from the last return.
    switch (choice) {
        case ModelChoice::Best:
            break;
        case ModelChoice::Linear:
            return QStringLiteral("linear");
        case ModelChoice::Exponential:
            return QStringLiteral("exponential");
        case ModelChoice::Residual:
            return QStringLiteral("residual");
    }
    return QStringLiteral("best");
}

// Inverts modelChoiceName by trying each choice, which keeps the spellings in one place. The match
// is case-sensitive: "linear" is found, "Linear" gives nullopt. A new choice must also be added to
// this list.
std::optional<ModelChoice> modelChoiceNamed(const QString& name) {
    for (const ModelChoice choice :
         {ModelChoice::Best, ModelChoice::Linear, ModelChoice::Exponential, ModelChoice::Residual})
        if (name == modelChoiceName(choice)) return choice;
    return std::nullopt;
}

}  // namespace bremlo
