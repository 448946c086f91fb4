/*
 * Measures each run the search found and turns it into figures for one cycle. analyseRuns goes
 * through the runs in order with one RunReader. For each run figuresOf takes plateau and noise
 * from the lines before it, widens the run's edges with them, and from the widened run works out
 * baselines, area and the times derived from the area. Later figures rest on earlier ones, so a
 * missing one leaves those that need it empty. Relative capacity comes last, since it compares the
 * cycles with the first one.
 */
#include "cycles/cycle_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// Two lines further apart than this belong to different runs, as in the scan.
constexpr std::int64_t kRunGapSeconds = 10;
// The plateau is measured over this many baseline lengths before a run.
constexpr double kPlateauSpan = 3;
// The scale that makes the median absolute deviation a standard deviation for normal noise.
constexpr double kMadScale = 1.4826;
// A value counts as part of the run while it lies more than this many noise widths below the
// plateau: plateau 100 and noise 2 put the limit at 94.
constexpr double kNoiseBand = 3;

// An empty key must not reach a query: as text it sorts before any other key, so a lower bound
// made from it would let all times through.
QString keyText(DateTime t) {
    const QString key = timeKey(t);
    if (key.isEmpty()) throw DbError(QStringLiteral("Tidspunktet ligger utenfor årene 0 til 9999."));
    return key;
}

void bindKey(Statement& statement, int index, DateTime t) {
    const QByteArray key = keyText(t).toLatin1();
    statement.bindText(index, key.constData(), static_cast<int>(key.size()));
}

// Rounds to the nearest second, so 0.01 minutes (0.6 seconds) becomes 1.
std::int64_t secondsOf(double minutes) {
    return std::llround(minutes * 60);
}

double minutesBetween(DateTime a, DateTime b) {
    return static_cast<double>(secondCount(a, b)) / 60.0;
}

// Works in both directions of time; a distance of exactly 10 seconds still joins two lines.
bool nextTo(DateTime a, DateTime b) {
    return std::llabs(secondCount(a, b)) <= kRunGapSeconds;
}

// The prepared statements of one analysis, each rebound per run.
class RunReader {
  public:
    // The letter goes into the SQL text itself, as a column name cannot be bound, so it must have
    // passed requireValueColumn first. back_, forward_ and window_ select ID, time and value in
    // the order lineOf reads them. The plus before ID leaves the compared value as it is; in
    // SQLite it keeps the term from using an index on ID.
    RunReader(Connection& connection, const QString& letter)
        : gap_(connection, QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and +ID > ?3 "
                                          "and +ID < ?4 and %1 is not null")
                               .arg(letter, key())),
          range_(connection,
                 QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and %1 is not null")
                     .arg(letter, key())),
          back_(connection, QStringLiteral("Select ID, DatoTid, %1 from DataLinjer where ID < ?1 and ID > ?2 "
                                           "and %1 is not null order by ID desc")
                                .arg(letter)),
          forward_(connection,
                   QStringLiteral("Select ID, DatoTid, %1 from DataLinjer where ID > ?1 and ID < ?2 "
                                  "and %1 is not null order by ID")
                       .arg(letter)),
          window_(connection,
                  QStringLiteral("Select ID, DatoTid, %1 from DataLinjer where ID >= ?1 and ID <= ?2 "
                                 "and %1 is not null order by ID")
                      .arg(letter)) {}

    // The values whose time lies in [from, to) and whose ID lies strictly between the bounds.
    std::vector<double> gapValues(DateTime from, DateTime to, std::int64_t afterId, std::int64_t beforeId) {
        gap_.reset();
        bindKey(gap_, 1, from);
        bindKey(gap_, 2, to);
        // The ID bounds keep the previous run's lines out even when the time span reaches back
        // past them.
        gap_.bind(3, afterId);
        gap_.bind(4, beforeId);
        std::vector<double> values;
        while (gap_.step()) values.push_back(gap_.columnDouble(0));
        return values;
    }

    // The values whose time lies in [from, to).
    std::vector<double> rangeValues(DateTime from, DateTime to) {
        range_.reset();
        bindKey(range_, 1, from);
        bindKey(range_, 2, to);
        std::vector<double> values;
        while (range_.step()) values.push_back(range_.columnDouble(0));
        return values;
    }

    // Lines before `beforeId` and after `afterId`, the nearest first.
    Statement& backFrom(std::int64_t beforeId, std::int64_t afterId) {
        // The caller gets the shared statement, not a copy: a second call restarts it, so one walk
        // must be over before the next begins.
        return start(back_, beforeId, afterId);
    }
    // Lines after `afterId` and before `beforeId`, the nearest first.
    Statement& forwardFrom(std::int64_t afterId, std::int64_t beforeId) {
        return start(forward_, afterId, beforeId);
    }

    // Both ends are included, and the lines come in ID order because areaBelow pairs each line
    // with the one after it.
    std::vector<ValueLine> windowLines(std::int64_t firstId, std::int64_t lastId) {
        start(window_, firstId, lastId);
        std::vector<ValueLine> lines;
        while (window_.step()) lines.push_back(lineOf(window_));
        return lines;
    }

    static ValueLine lineOf(const Statement& statement) {
        return {statement.columnInteger(0), DateTime::fromSeconds(statement.columnInteger(1)),
                statement.columnDouble(2)};
    }

  private:
    static QString key() { return QStringLiteral("format(DatoTid, 'YYYYMMDDHHNNSS')"); }
    static Statement& start(Statement& statement, std::int64_t first, std::int64_t second) {
        statement.reset();
        statement.bind(1, first);
        statement.bind(2, second);
        return statement;
    }

    Statement gap_;
    Statement range_;
    Statement back_;
    Statement forward_;
    Statement window_;
};

// Steps from `edge` over neighbouring lines below `limit`; the statement yields the lines in the
// direction of the step.
ValueLine stepWhileBelow(Statement& lines, ValueLine edge, double limit) {
    // The edge moves along with each accepted line, so the 10 seconds are measured between
    // neighbours and not from the first edge. The negated test also stops at a value that is not a
    // number. With no line accepted the edge comes back unchanged.
    while (lines.step()) {
        const ValueLine line = RunReader::lineOf(lines);
        if (!(line.value < limit) || !nextTo(line.time, edge.time)) break;
        edge = line;
    }
    return edge;
}

struct Breakthroughs {
    std::optional<double> at5;
    std::optional<double> at50;
};

// Walks from the turning line towards the next run's first line, past the end of this run if need
// be. The baseline must lie above `zero`, which the caller checks, or the division has no meaning.
// With zero 0 and baseline 80 the marks are 4 and 40; a jump from 3 to 45 sets both to the same
// time.
Breakthroughs breakthroughs(RunReader& reader, const FoundRun& run, DateTime start, double baseline,
                            double zero) {
    Breakthroughs result;
    if (!run.turningLine) return result;
    Statement& lines = reader.forwardFrom(run.turningLine->id, run.nextFirst.id);
    while (lines.step()) {
        const ValueLine line = RunReader::lineOf(lines);
        const double theta = (line.value - zero) / (baseline - zero);
        if (!result.at5 && theta >= 0.05) result.at5 = minutesBetween(start, line.time);
        if (theta >= 0.5) {
            result.at50 = minutesBetween(start, line.time);
            break;
        }
    }
    return result;
}

CycleFigures figuresOf(RunReader& reader, const FoundRun& run, std::int64_t previousLastId, bool adsorption,
                       const AnalysisSettings& settings) {
    const std::int64_t baselineSeconds = secondsOf(settings.baselineMinutes);
    CycleFigures figures;

    // With a baseline length of 5 minutes this takes the 15 minutes before the run.
    std::vector<double> gap =
        reader.gapValues(run.first.time.addSeconds(-secondsOf(kPlateauSpan * settings.baselineMinutes)),
                         run.first.time, previousLastId, run.first.id);
    figures.plateau = median(gap);
    ValueLine start = run.first;
    ValueLine end = run.last;
    if (figures.plateau) {
        // gap is reused for the deviations. Values 98, 100 and 101 give plateau 100, deviations 2,
        // 0 and 1, their median 1 and noise 1.4826, so the limit is 100 - 4.4478 = 95.5522.
        for (double& v : gap) v = std::fabs(v - *figures.plateau);
        figures.noise = kMadScale * *median(gap);
        const double limit = *figures.plateau - kNoiseBand * *figures.noise;
        // The ID bounds stop the widening short of the previous run's last line and of the next
        // run's first line.
        start = stepWhileBelow(reader.backFrom(run.first.id, previousLastId), start, limit);
        end = stepWhileBelow(reader.forwardFrom(run.last.id, run.nextFirst.id), end, limit);
    }
    figures.start = start.time;
    figures.end = end.time;
    figures.durationMinutes = minutesBetween(start.time, end.time);
    figures.turningPoint = run.turningPoint;
    if (run.turningLine) figures.turningValue = run.turningLine->value;

    // The span ends just before the widened start, so the start line itself stays out; with no
    // values there the plateau stands in.
    std::vector<double> before = reader.rangeValues(start.time.addSeconds(-baselineSeconds), start.time);
    figures.baseline = before.empty() ? figures.plateau : median(before);
    // One second is added at both ends, which skips the end line's own second and keeps the
    // length: 300 seconds after 12:00:00 run from 12:00:01 through 12:05:00.
    std::vector<double> after =
        reader.rangeValues(end.time.addSeconds(1), end.time.addSeconds(baselineSeconds + 1));
    figures.baselineAfter = median(after);
    // The figures below all need the baseline and stay empty without it.
    if (!figures.baseline) return figures;

    const double g = *figures.baseline;
    figures.area = areaBelow(reader.windowLines(start.id, end.id), g);
    // Area divided by the baseline's height over zero is a time in minutes: 400 over 80 gives 5. A
    // baseline at or below zero leaves the time empty.
    if (g - settings.zero > 0) figures.stoichiometricTime = *figures.area / (g - settings.zero);
    if (adsorption && g - settings.zero > 0) {
        const Breakthroughs b = breakthroughs(reader, run, start.time, g, settings.zero);
        figures.breakthrough5 = b.at5;
        figures.breakthrough50 = b.at50;
    }
    if (figures.baselineAfter && g != 0) figures.drift = (*figures.baselineAfter - g) / g * 100;
    if (settings.experiment && figures.stoichiometricTime) {
        const Experiment& e = *settings.experiment;
        // The blank is taken off a time in minutes, so it must be given in minutes too.
        figures.uptake = e.flow * e.feed * (*figures.stoichiometricTime - e.blank) / (kMolarVolume * e.mass);
    }
    return figures;
}

}  // namespace

// A cell holds a number or a time, or neither when the figure is missing. Nothing but its position
// tells which figure a cell is, so the order here matters to whoever reads the row.
std::vector<FigureCell> figureCells(const CycleFigures& f) {
    const auto number = [](std::optional<double> v) { return FigureCell{v, std::nullopt}; };
    const auto time = [](DateTime t) { return FigureCell{std::nullopt, t}; };
    return {number(f.cycle),
            time(f.start),
            time(f.end),
            number(f.durationMinutes),
            f.turningPoint == DateTime() ? FigureCell{} : time(f.turningPoint),
            number(f.turningValue),
            number(f.baseline),
            number(f.noise),
            number(f.area),
            number(f.stoichiometricTime),
            number(f.relativeCapacity),
            number(f.breakthrough5),
            number(f.breakthrough50),
            number(f.baselineAfter),
            number(f.drift),
            number(f.uptake)};
}

// Reorders the caller's values. With an even count nth_element leaves the lower half before the
// middle, and the largest of that half is the other middle value: 4, 1, 3, 2 gives (2 + 3) / 2 =
// 2.5.
std::optional<double> median(std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

// Sums trapezoids between neighbouring lines, in value times minutes: baseline 100 with values 90
// and 80 two minutes apart gives 2 * (10 + 20) / 2 = 30. Parts above the baseline count as
// negative, and fewer than two lines give 0.
double areaBelow(const std::vector<ValueLine>& window, double baseline) {
    double area = 0;
    for (std::size_t j = 0; j + 1 < window.size(); ++j)
        area += minutesBetween(window[j].time, window[j + 1].time) *
                ((baseline - window[j].value) + (baseline - window[j + 1].value)) / 2;
    return area;
}

std::vector<CycleFigures> analyseRuns(Connection& connection, const QString& letter, bool adsorption,
                                      const std::vector<FoundRun>& runs, const AnalysisSettings& settings) {
    requireValueColumn(letter);
    RunReader reader(connection, letter);
    std::vector<CycleFigures> cycles;
    cycles.reserve(runs.size());
    // The smallest possible ID, so the first run has in effect no lower bound.
    std::int64_t previousLastId = std::numeric_limits<std::int64_t>::min();
    for (const FoundRun& run : runs) {
        cycles.push_back(figuresOf(reader, run, previousLastId, adsorption, settings));
        cycles.back().cycle = static_cast<int>(cycles.size());
        // The next run's look back stops here, which is why the runs must come in ID order. This
        // is the last line the search found, not the widened end.
        previousLastId = run.last.id;
    }
    // The first cycle is the 100 % mark: 5 minutes there and 4.5 in a later cycle give 90. Without
    // a usable time in the first cycle, no cycle gets a relative capacity.
    if (!cycles.empty() && cycles.front().stoichiometricTime && *cycles.front().stoichiometricTime != 0) {
        const double first = *cycles.front().stoichiometricTime;
        for (CycleFigures& c : cycles)
            if (c.stoichiometricTime) c.relativeCapacity = *c.stoichiometricTime / first * 100;
    }
    return cycles;
}

}  // namespace bremlo
