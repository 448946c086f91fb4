/*
 * Turns the cycles of a cycle data file into curves whose x axis is minutes from each cycle's own
 * start. For each cycle, readCycleCurves widens the time span so that it also covers the
 * zero-point search, and one SpanReader, reused with its two statements, fetches the lines.
 * zeroPointOf searches the wide span, while the curve itself keeps only the lines from start to
 * end and is then thinned. Times stay whole seconds until the last step, where the start is
 * subtracted and the rest divided by 60.
 */
#include "analysis/cycle_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/overview_chart.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

constexpr std::int64_t kZeroSearchSeconds = 30 * 60;
constexpr std::int64_t kSecondSearchFromSeconds = 60 * 60;
constexpr std::int64_t kProposedPeriodSeconds = 140 * 60;
constexpr std::int64_t kZeroBeforeSecondMaximumSeconds = 10 * 60;
// The points of all curves together, so that a thousand cycles draw as fast as a few: each curve
// keeps its share, between these bounds.
constexpr qsizetype kCurvePointsInAll = 200'000;
constexpr qsizetype kLeastCurvePoints = 200;

struct TimedValue {
    std::int64_t seconds;
    double value;
};

// The lines of the column whose time lies in [from, to], in ID order.
class SpanReader {
  public:
    // The letter goes into the SQL as text, since a column name cannot be bound, so it has to name
    // a column of DataLinjer.
    SpanReader(Connection& connection, const QString& letter)
        : bounds_(connection,
                  QStringLiteral("Select min(ID), max(ID) from DataLinjer where %1 >= ?1 and %1 <= ?2")
                      .arg(key())),
          lines_(connection,
                 QStringLiteral("Select DatoTid, %1 from DataLinjer where ID >= ?1 and ID <= ?2 and "
                                "%1 is not null order by ID")
                     .arg(letter)) {}

    // Works in two steps: the time keys give the lowest and highest ID of the span, then the lines
    // between those IDs are read. An empty result means that a time had no key or that no line
    // lies in the span.
    std::vector<TimedValue> read(std::int64_t from, std::int64_t to) {
        std::vector<TimedValue> lines;
        const QByteArray fromKey = timeKey(DateTime::fromSeconds(from)).toLatin1();
        const QByteArray toKey = timeKey(DateTime::fromSeconds(to)).toLatin1();
        if (fromKey.isEmpty() || toKey.isEmpty()) return lines;
        bounds_.reset();
        bounds_.bindText(1, fromKey.constData(), static_cast<int>(fromKey.size()));
        bounds_.bindText(2, toKey.constData(), static_cast<int>(toKey.size()));
        // min and max without matching rows still give one row, holding nulls, so the null test is
        // what detects an empty span.
        if (!bounds_.step() || bounds_.columnType(0) == ValueType::Null) return lines;
        lines_.reset();
        lines_.bind(1, bounds_.columnInteger(0));
        lines_.bind(2, bounds_.columnInteger(1));
        while (lines_.step()) {
            if (lines_.columnType(0) != ValueType::Integer) continue;
            const std::int64_t s = lines_.columnInteger(0);
            // Lines between the two IDs can lie outside the span when the log's times do not rise
            // with the ID, so each time is tested again.
            if (s >= from && s <= to) lines.push_back({s, lines_.columnDouble(1)});
        }
        return lines;
    }

  private:
    static QString key() { return QStringLiteral("format(DatoTid, 'YYYYMMDDHHNNSS')"); }

    Statement bounds_;
    Statement lines_;
};

// The first line, in ID order, holding the largest value among the lines whose time lies strictly
// between `from` and `to`; nullptr when none does.
const TimedValue* firstMaximum(const std::vector<TimedValue>& lines, std::int64_t from, std::int64_t to) {
    const TimedValue* best = nullptr;
    for (const TimedValue& line : lines)
        if (line.seconds > from && line.seconds < to && (best == nullptr || line.value > best->value))
            best = &line;
    return best;
}

std::optional<std::int64_t> zeroPointOf(const std::vector<TimedValue>& lines, std::int64_t turning,
                                        bool adsorption, double minutesBefore) {
    // With the turning point at 10:00 the first search covers 09:30 to 10:00, both ends excluded.
    // If it finds 09:50, adsorption with 5 minutes before gives 09:45. Desorption searches on
    // between 10:50 and 12:10, and a maximum at 11:20 there gives 11:10.
    const TimedValue* m1 = firstMaximum(lines, turning - kZeroSearchSeconds, turning);
    if (m1 == nullptr) return std::nullopt;
    if (adsorption) return m1->seconds - std::llround(minutesBefore * 60);
    const TimedValue* m2 =
        firstMaximum(lines, m1->seconds + kSecondSearchFromSeconds, m1->seconds + kProposedPeriodSeconds);
    if (m2 == nullptr) return std::nullopt;
    return m2->seconds - kZeroBeforeSecondMaximumSeconds;
}

}  // namespace

QVector<CycleCurve> readCycleCurves(Connection& connection, const CycleData& data, double minutesBefore) {
    QVector<CycleCurve> curves;
    SpanReader reader(connection, data.search.letter);
    const std::int64_t after = std::llround(data.search.baselineMinutes * 60);
    // 100 cycles get up to 2000 points each, if kMaxCurvePoints allows it, and 1000 or more get
    // 200. The clamp needs kMaxCurvePoints to be at least 200.
    const qsizetype most = std::clamp<qsizetype>(
        kCurvePointsInAll / std::max<qsizetype>(1, static_cast<qsizetype>(data.figures.size())),
        kLeastCurvePoints, kMaxCurvePoints);
    for (std::size_t k = 0; k < data.figures.size(); ++k) {
        const CycleFigures& f = data.figures[k];
        // A cycle without a start is left out, so a curve's index can differ from its figure's;
        // curve.cycle tells which cycle it is.
        if (f.start == DateTime()) continue;
        const std::int64_t start = f.start.seconds();
        const std::int64_t next = k + 1 < data.figures.size() && data.figures[k + 1].start != DateTime()
                                      ? data.figures[k + 1].start.seconds()
                                      : std::numeric_limits<std::int64_t>::max();
        // With an end at 12:00, 10 baseline minutes and the next start at 12:05, the curve stops
        // at 12:04:59.
        const std::int64_t end = std::min(f.end.seconds() + after, next - 1);
        const bool turns = f.turningPoint != DateTime();
        const std::int64_t turning = f.turningPoint.seconds();
        std::int64_t from = start;
        std::int64_t to = end;
        if (turns) {
            from = std::min(from, turning - kZeroSearchSeconds);
            // The first maximum lies before the turning point, so its 140 minutes end before this
            // bound and the second search never lacks lines.
            if (!data.search.adsorption) to = std::max(to, turning + kProposedPeriodSeconds);
        }
        const std::vector<TimedValue> lines = reader.read(from, to);

        CycleCurve curve;
        curve.cycle = f.cycle;
        curve.baseline = f.baseline;
        curve.baselineAtStart = f.baselineAtStart;
        curve.baselineAtEnd = f.baselineAtEnd;
        curve.endMinutes = static_cast<double>(f.end.seconds() - start) / 60.0;
        curve.turningMinutes = turns ? static_cast<double>(turning - start) / 60.0 : 0;
        // The zero point can lie before the start and is then negative; it stays unset when a
        // search finds nothing.
        if (turns)
            if (const auto zero = zeroPointOf(lines, turning, data.search.adsorption, minutesBefore))
                curve.zeroMinutes = static_cast<double>(*zero - start) / 60.0;
        QVector<double> values;
        QVector<std::int64_t> seconds;
        for (const TimedValue& line : lines) {
            // Lines read just for the zero-point search are dropped here, before thinning, so they
            // take no share of the points.
            if (line.seconds < start || line.seconds > end) continue;
            values.append(line.value);
            seconds.append(line.seconds);
        }
        const ThinnedLines thinned = thinnedBoth(values, most);
        curve.minutes.reserve(thinned.shown.size());
        curve.values.reserve(thinned.shown.size());
        for (const qsizetype i : thinned.shown) {
            curve.minutes.append(static_cast<double>(seconds.at(i) - start) / 60.0);
            curve.values.append(values.at(i));
        }
        curves.append(std::move(curve));
    }
    return curves;
}

}  // namespace bremlo
