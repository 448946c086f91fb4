#include "analysis/cycle_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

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
constexpr double kNoiseBand = 3;
// Lines an ID span may hold beyond twice its window's before the key index is read instead.
constexpr std::int64_t kSpanSlack = 256;

QString keyText(DateTime t) {
    const QString key = timeKey(t);
    if (key.isEmpty()) throw DbError(QStringLiteral("Tidspunktet ligger utenfor årene 0 til 9999."));
    return key;
}

std::int64_t secondsOf(double minutes) {
    return std::llround(minutes * 60);
}

double minutesBetween(DateTime a, DateTime b) {
    return static_cast<double>(secondCount(a, b)) / 60.0;
}

bool nextTo(DateTime a, DateTime b) {
    return std::llabs(secondCount(a, b)) <= kRunGapSeconds;
}

// The prepared statements of one analysis, each rebound per run.
class RunReader {
  public:
    RunReader(Connection& connection, const QString& letter, WindowReading reading)
        : reading_(reading),
          gap_(connection, QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and +ID > ?3 "
                                          "and +ID < ?4 and %1 is not null")
                               .arg(letter, key())),
          range_(connection,
                 QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and %1 is not null")
                     .arg(letter, key())),
          bounds_(
              connection,
              QStringLiteral("Select min(ID), max(ID), count(*) from DataLinjer where %1 >= ?1 and %1 < ?2")
                  .arg(key())),
          span_(connection,
                QStringLiteral(
                    "Select ID, DatoTid, %1 from DataLinjer where ID >= ?1 and ID <= ?2 and %1 is not null")
                    .arg(letter)),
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
        const QByteArray fromKey = keyText(from).toLatin1();
        const QByteArray toKey = keyText(to).toLatin1();
        if (std::optional<std::vector<double>> values =
                spanValues(from, to, fromKey, toKey, afterId, beforeId))
            return *values;
        gap_.reset();
        bindKey(gap_, 1, fromKey);
        bindKey(gap_, 2, toKey);
        gap_.bind(3, afterId);
        gap_.bind(4, beforeId);
        return valuesOf(gap_);
    }

    // The values whose time lies in [from, to).
    std::vector<double> rangeValues(DateTime from, DateTime to) {
        const QByteArray fromKey = keyText(from).toLatin1();
        const QByteArray toKey = keyText(to).toLatin1();
        if (std::optional<std::vector<double>> values =
                spanValues(from, to, fromKey, toKey, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()))
            return *values;
        range_.reset();
        bindKey(range_, 1, fromKey);
        bindKey(range_, 2, toKey);
        return valuesOf(range_);
    }

    // Lines before `beforeId` and after `afterId`, the nearest first.
    Statement& backFrom(std::int64_t beforeId, std::int64_t afterId) {
        return start(back_, beforeId, afterId);
    }
    // Lines after `afterId` and before `beforeId`, the nearest first.
    Statement& forwardFrom(std::int64_t afterId, std::int64_t beforeId) {
        return start(forward_, afterId, beforeId);
    }

    std::vector<ValueLine> windowLines(std::int64_t firstId, std::int64_t lastId) {
        start(window_, firstId, lastId);
        std::vector<ValueLine> lines;
        while (window_.step()) lines.push_back(lineOf(window_));
        return lines;
    }

    bool readsSpans() const { return reading_ == WindowReading::Spans; }

    static ValueLine lineOf(const Statement& statement) {
        return {statement.columnInteger(0), DateTime::fromSeconds(statement.columnInteger(1)),
                statement.columnDouble(2)};
    }

  private:
    static QString key() { return QStringLiteral("format(DatoTid, 'YYYYMMDDHHNNSS')"); }

    static void bindKey(Statement& statement, int index, const QByteArray& key) {
        statement.bindText(index, key.constData(), static_cast<int>(key.size()));
    }

    static std::vector<double> valuesOf(Statement& statement) {
        std::vector<double> values;
        while (statement.step()) values.push_back(statement.columnDouble(0));
        return values;
    }

    // The values whose time lies in [from, to) and whose ID lies strictly between the bounds, taken
    // from the lines of the ID span that holds the window's lines (found from the key index alone):
    // the span is read without a table lookup per line, and held for the next window that lies in
    // it. A whole-second time's key compares as its seconds compare; every time the key index (or
    // the bounds' full scan) accepted is such a time or null. None when a time of another kind turns
    // up, or when the span holds many more lines than the window (times out of ID order): the key
    // index is then the road.
    std::optional<std::vector<double>> spanValues(DateTime from, DateTime to, const QByteArray& fromKey,
                                                  const QByteArray& toKey, std::int64_t afterId,
                                                  std::int64_t beforeId) {
        if (reading_ == WindowReading::KeyIndex) return std::nullopt;
        if (holding_ && heldWhole_ && from.seconds() >= heldFrom_ && to.seconds() <= heldTo_)
            return heldValues(from, to, afterId + 1, beforeId - 1);
        bounds_.reset();
        bindKey(bounds_, 1, fromKey);
        bindKey(bounds_, 2, toKey);
        if (!bounds_.step()) return std::vector<double>{};
        const std::int64_t count = bounds_.columnInteger(2);
        if (count == 0) return std::vector<double>{};
        const std::int64_t first = std::max(bounds_.columnInteger(0), afterId + 1);
        const std::int64_t last = std::min(bounds_.columnInteger(1), beforeId - 1);
        if (first > last) return std::vector<double>{};
        if (!(holding_ && first >= heldFirst_ && last <= heldLast_)) {
            if (last - first > 2 * count + kSpanSlack || !hold(first, last)) return std::nullopt;
            heldWhole_ = first == bounds_.columnInteger(0) && last == bounds_.columnInteger(1);
            heldFrom_ = from.seconds();
            heldTo_ = to.seconds();
        }
        return heldValues(from, to, first, last);
    }

    // The held lines of IDs first to last whose time lies in [from, to).
    std::vector<double> heldValues(DateTime from, DateTime to, std::int64_t first, std::int64_t last) const {
        std::vector<double> values;
        for (const HeldLine& line : held_)
            if (line.id >= first && line.id <= last && line.seconds >= from.seconds() &&
                line.seconds < to.seconds())
                values.push_back(line.value);
        return values;
    }

    // Holds the lines of IDs first to last with a value and a time; false for a time that is not
    // whole seconds.
    bool hold(std::int64_t first, std::int64_t last) {
        holding_ = false;
        held_.clear();
        span_.reset();
        span_.bind(1, first);
        span_.bind(2, last);
        while (span_.step()) {
            const ValueType type = span_.columnType(1);
            if (type == ValueType::Null) continue;
            if (type != ValueType::Integer) return false;
            held_.push_back({span_.columnInteger(0), span_.columnInteger(1), span_.columnDouble(2)});
        }
        holding_ = true;
        heldFirst_ = first;
        heldLast_ = last;
        return true;
    }

    static Statement& start(Statement& statement, std::int64_t first, std::int64_t second) {
        statement.reset();
        statement.bind(1, first);
        statement.bind(2, second);
        return statement;
    }

    WindowReading reading_;
    Statement gap_;
    Statement range_;
    Statement bounds_;
    Statement span_;
    Statement back_;
    Statement forward_;
    Statement window_;

    struct HeldLine {
        std::int64_t id;
        std::int64_t seconds;
        double value;
    };
    std::vector<HeldLine> held_;
    bool holding_ = false;
    std::int64_t heldFirst_ = 0;
    std::int64_t heldLast_ = 0;
    // The window [heldFrom_, heldTo_) whose lines were held, and whether all of them are held: then
    // every window inside it is read from the held lines alone.
    bool heldWhole_ = false;
    std::int64_t heldFrom_ = 0;
    std::int64_t heldTo_ = 0;
};

// Steps from `edge` over neighbouring lines below `limit`; the statement yields the lines in the
// direction of the step.
ValueLine stepWhileBelow(Statement& lines, ValueLine edge, double limit) {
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

// The first lines after the turning point's line whose fraction reaches 5 % and 50 %: along the
// window's lines (which end at line `window.back()`), then on through the table.
Breakthroughs breakthroughs(RunReader& reader, const FoundRun& run, const std::vector<ValueLine>& window,
                            DateTime start, double baseline, double zero) {
    Breakthroughs result;
    if (!run.turningLine) return result;
    // True once the 50 % line is found.
    const auto meet = [&](const ValueLine& line) {
        const double theta = (line.value - zero) / (baseline - zero);
        if (!result.at5 && theta >= 0.05) result.at5 = minutesBetween(start, line.time);
        if (theta < 0.5) return false;
        result.at50 = minutesBetween(start, line.time);
        return true;
    };
    std::int64_t from = run.turningLine->id;
    // The window holds every line of its IDs with a value; it serves the lines after the turning
    // point's line when that line lies in it.
    if (!window.empty() && window.front().id <= from) {
        for (const ValueLine& line : window) {
            if (line.id <= run.turningLine->id || line.id >= run.nextFirst.id) continue;
            if (meet(line)) return result;
        }
        from = std::max(from, window.back().id);
    }
    Statement& lines = reader.forwardFrom(from, run.nextFirst.id);
    while (lines.step())
        if (meet(RunReader::lineOf(lines))) break;
    return result;
}

CycleFigures figuresOf(RunReader& reader, const FoundRun& run, std::int64_t previousLastId, bool adsorption,
                       const AnalysisSettings& settings) {
    const std::int64_t baselineSeconds = secondsOf(settings.baselineMinutes);
    CycleFigures figures;

    std::vector<double> gap =
        reader.gapValues(run.first.time.addSeconds(-secondsOf(kPlateauSpan * settings.baselineMinutes)),
                         run.first.time, previousLastId, run.first.id);
    figures.plateau = median(gap);
    ValueLine start = run.first;
    ValueLine end = run.last;
    if (figures.plateau) {
        for (double& v : gap) v = std::fabs(v - *figures.plateau);
        figures.noise = kMadScale * *median(gap);
        const double limit = *figures.plateau - kNoiseBand * *figures.noise;
        start = stepWhileBelow(reader.backFrom(run.first.id, previousLastId), start, limit);
        end = stepWhileBelow(reader.forwardFrom(run.last.id, run.nextFirst.id), end, limit);
    }
    figures.start = start.time;
    figures.end = end.time;
    figures.durationMinutes = minutesBetween(start.time, end.time);
    figures.turningPoint = run.turningPoint;
    if (run.turningLine) figures.turningValue = run.turningLine->value;

    std::vector<double> before = reader.rangeValues(start.time.addSeconds(-baselineSeconds), start.time);
    figures.baseline = before.empty() ? figures.plateau : median(before);
    std::vector<double> after =
        reader.rangeValues(end.time.addSeconds(1), end.time.addSeconds(baselineSeconds + 1));
    figures.baselineAfter = median(after);
    if (!figures.baseline) return figures;

    const double g = *figures.baseline;
    const std::vector<ValueLine> window = reader.windowLines(start.id, end.id);
    figures.area = areaBelow(window, g);
    if (g - settings.zero > 0) figures.stoichiometricTime = *figures.area / (g - settings.zero);
    if (adsorption && g - settings.zero > 0) {
        const Breakthroughs b =
            breakthroughs(reader, run, reader.readsSpans() ? window : std::vector<ValueLine>{}, start.time, g,
                          settings.zero);
        figures.breakthrough5 = b.at5;
        figures.breakthrough50 = b.at50;
    }
    if (figures.baselineAfter && g != 0) figures.drift = (*figures.baselineAfter - g) / g * 100;
    if (settings.experiment && figures.stoichiometricTime) {
        const Experiment& e = *settings.experiment;
        figures.uptake = e.flow * e.feed * (*figures.stoichiometricTime - e.blank) / (kMolarVolume * e.mass);
    }
    return figures;
}

}  // namespace

QString Figure::heading() const {
    const QString text = QString::fromUtf8(name);
    return *unit ? QStringLiteral("%1 (%2)").arg(text, QString::fromUtf8(unit)) : text;
}

FigureCell Figure::cell(const CycleFigures& figures) const {
    return std::visit(
        [&figures](auto member) -> FigureCell {
            const auto& value = figures.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, DateTime>)
                return value == DateTime() ? FigureCell{} : FigureCell{std::nullopt, value};
            else if constexpr (std::is_same_v<Value, std::optional<double>>)
                return FigureCell{value, std::nullopt};
            else
                return FigureCell{static_cast<double>(value), std::nullopt};
        },
        field);
}

void Figure::set(CycleFigures& figures, const FigureCell& cell) const {
    std::visit(
        [&figures, &cell](auto member) {
            auto& value = figures.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, DateTime>)
                value = cell.time.value_or(DateTime());
            else if constexpr (std::is_same_v<Value, std::optional<double>>)
                value = cell.number;
            else
                value = static_cast<Value>(cell.number.value_or(0));
        },
        field);
}

std::vector<FigureCell> figureCells(const CycleFigures& f) {
    std::vector<FigureCell> cells;
    cells.reserve(std::size(kFigures));
    for (const Figure& figure : kFigures) cells.push_back(figure.cell(f));
    return cells;
}

std::optional<double> median(std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

double areaBelow(const std::vector<ValueLine>& window, double baseline) {
    double area = 0;
    for (std::size_t j = 0; j + 1 < window.size(); ++j)
        area += minutesBetween(window[j].time, window[j + 1].time) *
                ((baseline - window[j].value) + (baseline - window[j + 1].value)) / 2;
    return area;
}

std::vector<CycleFigures> analyseRuns(Connection& connection, const QString& letter, bool adsorption,
                                      const std::vector<FoundRun>& runs, const AnalysisSettings& settings,
                                      WindowReading reading) {
    requireValueColumn(letter);
    RunReader reader(connection, letter, reading);
    std::vector<CycleFigures> cycles;
    cycles.reserve(runs.size());
    std::int64_t previousLastId = std::numeric_limits<std::int64_t>::min();
    for (const FoundRun& run : runs) {
        cycles.push_back(figuresOf(reader, run, previousLastId, adsorption, settings));
        cycles.back().cycle = static_cast<int>(cycles.size());
        previousLastId = run.last.id;
    }
    if (!cycles.empty() && cycles.front().stoichiometricTime && *cycles.front().stoichiometricTime != 0) {
        const double first = *cycles.front().stoichiometricTime;
        for (CycleFigures& c : cycles)
            if (c.stoichiometricTime) c.relativeCapacity = *c.stoichiometricTime / first * 100;
    }
    return cycles;
}

}  // namespace bremlo
