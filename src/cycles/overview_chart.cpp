/*
 * Builds the overview chart of one or more value columns and hands it to the window. drawChart
 * reads the table once into a LineTable, and the later steps refer to a line by its index there: a
 * line at index i is drawn at x = i + 1, with its time as seconds since the first line. The series
 * are thinned to a bounded number of points, while turning points and cycle runs are looked up
 * among all the lines. showOverviewChart guards the command and turns exceptions into messages for
 * the user.
 */
#include "cycles/overview_chart.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/textfiles.h"
#include "cycles/cycle_data_file.h"
#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// A failure of the chart command, with its text for the user.
class ChartFailure : public Error {
  public:
    using Error::Error;
};

// Cuts at the last bracket, so "Trykk [bar] [F]" gives "Trykk [bar]"; an entry without a bracket
// is its own heading.
QString headingOf(const QString& entry) {
    const qsizetype bracket = entry.lastIndexOf(QLatin1Char('['));
    return (bracket < 0 ? entry : entry.left(bracket)).trimmed();
}

// The value columns of the column list, in list order.
QVector<ChartColumn> valueColumns(const QStringList& entries) {
    QVector<ChartColumn> columns;
    for (const QString& entry : entries) {
        const QString letter = HentKode(entry);
        if (!isValueColumn(letter)) continue;
        // The first entry of a letter gives its heading; later entries with the same letter are
        // passed over.
        bool seen = false;
        for (const ChartColumn& c : columns) seen = seen || c.letter == letter;
        if (!seen) columns.append({letter, headingOf(entry)});
    }
    return columns;
}

QString headingFor(const QVector<ChartColumn>& columns, const QString& letter) {
    for (const ChartColumn& c : columns)
        if (c.letter == letter) return c.heading;
    // A column missing from the list is still drawn, with its letter as heading.
    return letter;
}

// Every line's ID and time and the values of some columns, from one walk of the table in line order.
struct LineTable {
    // The arrays run in parallel: index i is the same line in ids, seconds and each column of
    // values. The IDs ascend, as the walk is ordered by them, and the binary search in
    // cyclePicture depends on that.
    QVector<std::int64_t> ids;
    QVector<std::int64_t> seconds;   // DatoTid as a seconds count
    QVector<QVector<float>> values;  // per letter; NaN where a line holds no reading
};

// Shows the walk's progress in the window by line ID, from the first line to the table's last ID
// (the walk's last column).
LineTable readLines(Connection& db, WindowPort& window, const QStringList& letters) {
    QString sql = QStringLiteral("Select ID, DatoTid");
    for (const QString& letter : letters) {
        // The letters are joined into the statement as column names, so each is checked first.
        requireValueColumn(letter);
        sql += QStringLiteral(", ") + letter;
    }
    RecordSet lines = db.openRecordSet(
        sql + QStringLiteral(", (Select Max(ID) from DataLinjer) from DataLinjer order by ID"));
    LineTable table;
    table.values.resize(letters.size());
    const int count = static_cast<int>(letters.size());
    if (lines.eof()) return table;
    const std::int64_t firstId = lines.integerValue(0);
    ProgressShown progress(window, lines.integerValue(count + 2) - firstId + 1);
    for (; !lines.eof(); lines.moveNext()) {
        const std::int64_t id = lines.integerValue(0);
        table.ids.append(id);
        table.seconds.append(lines.integerValue(1));
        // A line without a reading gets a NaN and is not skipped, since a shorter column would
        // shift its values against the times.
        for (int c = 0; c < count; ++c)
            table.values[c].append(lines.isNull(c + 2) ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(lines.doubleValue(c + 2)));
        progress.set(id - firstId + 1);
    }
    return table;
}

// The threshold, the closed runs and the integration windows of the cycle data file, when its column is among
// `letters`.
std::optional<CyclePicture> cyclePicture(Session& session, const LineTable& table,
                                         const QStringList& letters) {
    QFile file(session.file(QLatin1String(kCycleDataFile)));
    // The cycle picture is an addition to the chart: without a readable file, or with one for a
    // column not drawn here, the chart is shown without it.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto data = parseCycleData(file.readAll());
    if (!data || !letters.contains(data->search.letter)) return std::nullopt;
    CyclePicture picture{data->search.letter, data->search.threshold, {}, {}};
    // Needs at least one line; drawChart has already returned for an empty table.
    const std::int64_t first = table.seconds.front();
    const auto lineOf = [&table](std::int64_t id) -> qsizetype {
        // lower_bound gives the first ID not below the wanted one, so the match must be tested:
        // among 10, 20, 30 the ID 20 gives index 1, while 25 lands on 30 and gives -1.
        const auto at = std::lower_bound(table.ids.cbegin(), table.ids.cend(), id);
        return at != table.ids.cend() && *at == id ? at - table.ids.cbegin() : -1;
    };
    for (const FoundRun& run : data->runs) {
        const qsizetype a = lineOf(run.first.id);
        const qsizetype b = lineOf(run.last.id);
        // A run with an end that is not in the table is left out alone; the others are still
        // shown.
        if (a < 0 || b < 0) continue;
        picture.runs.append({static_cast<double>(a + 1), static_cast<double>(b + 1),
                             static_cast<double>(table.seconds.at(a) - first),
                             static_cast<double>(table.seconds.at(b) - first)});
    }
    // Cycles without a baseline get no window.
    for (const CycleFigures& f : data->figures)
        if (f.baseline) picture.windows.append({f.start, f.end, *f.baseline, QString()});
    return picture;
}

// Turns line indexes into three parallel arrays. Index 4, read 40 seconds after the first line,
// becomes x = 5 and seconds = 40.
ChartPoints pointsOf(const QVector<qsizetype>& chosen, const QVector<float>& values,
                     const QVector<std::int64_t>& seconds, std::int64_t first) {
    ChartPoints points;
    points.x.reserve(chosen.size());
    points.seconds.reserve(chosen.size());
    points.y.reserve(chosen.size());
    for (const qsizetype i : chosen) {
        points.x.append(static_cast<double>(i + 1));
        points.seconds.append(static_cast<double>(seconds.at(i) - first));
        points.y.append(static_cast<double>(values.at(i)));
    }
    return points;
}

QVector<ChartSeries> seriesOf(const LineTable& table, const QStringList& letters,
                              const QVector<ChartColumn>& columns, std::int64_t first) {
    QVector<ChartSeries> series;
    for (qsizetype c = 0; c < letters.size(); ++c) {
        const QVector<float>& values = table.values.at(c);
        ChartSeries s;
        s.letter = letters.at(c);
        s.heading = headingFor(columns, s.letter);
        s.points = pointsOf(thinnedLines(values), values, table.seconds, first);
        // Thinned by itself and not filtered from the points above: a stretch holding -2, 3 and 5
        // keeps -2 and 5 there, but 3 and 5 here.
        s.positive = pointsOf(thinnedLines(values, true), values, table.seconds, first);
        // Counted over all the lines, not the thinned ones. A NaN fails the comparison, so a
        // missing reading does not count.
        for (const float v : values) s.nonPositive += v <= 0.0f ? 1 : 0;
        series.append(std::move(s));
    }
    return series;
}

// The turning points of the file at the first line of each one's time, numbered like their cycles.
QVector<TurningMark> turningMarks(Session& session, const LineTable& table, const QVector<float>& values) {
    QVector<TurningMark> marks;
    const auto points = readTurningPoints(session.file(QLatin1String(kTurningPointFile)), session.regional());
    if (!points || points->isEmpty() || table.seconds.isEmpty()) return marks;
    QHash<std::int64_t, int> wanted;  // seconds count -> cycle
    for (qsizetype k = 0; k < points->size(); ++k) {
        const DateTime t = points->at(k);
        // A zero date-time stands for a cycle without a turning point. It is skipped but keeps its
        // number, so a gap at the second point leaves marks 1 and 3. Of two cycles with the same
        // time, the earlier keeps it.
        if (t != DateTime() && !wanted.contains(t.seconds()))
            wanted.insert(t.seconds(), static_cast<int>(k + 1));
    }
    const std::int64_t first = table.seconds.front();
    for (qsizetype i = 0; i < table.seconds.size() && !wanted.isEmpty(); ++i) {
        const auto hit = wanted.constFind(table.seconds.at(i));
        // A line of the right time without a reading leaves the time wanted, so a later line of
        // the same time can still take the mark.
        if (hit == wanted.constEnd() || std::isnan(values.at(i))) continue;
        marks.append({hit.value(), static_cast<double>(i + 1),
                      static_cast<double>(table.seconds.at(i) - first), static_cast<double>(values.at(i))});
        // Removing the time keeps later lines of the same second from being marked again, and lets
        // the walk stop once all are found. The iterator is invalid after this, so the mark is
        // made first.
        wanted.erase(hit);
    }
    // Marks are found in line order, which differs from cycle order where times in the table do
    // not ascend.
    std::sort(marks.begin(), marks.end(),
              [](const TurningMark& a, const TurningMark& b) { return a.cycle < b.cycle; });
    return marks;
}

Outcome drawChart(Session& session, QStringList letters, BusyPointer& busy) {
    WindowPort& window = session.window();
    const QString entry = window.currentColumnText();
    const QString letter = HentKode(entry);
    if (entry.trimmed().isEmpty()) throw ChartFailure(QStringLiteral("Velg en kolonne i lista først."));
    if (!isValueColumn(letter))
        throw ChartFailure(
            QStringLiteral("Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")
                .arg(headingOf(entry).isEmpty() ? letter : headingOf(entry)));
    if (letters.isEmpty()) letters.append(letter);
    // Each letter left here becomes a column of the statement and a series of its own, so repeats
    // are dropped before reading.
    letters.removeDuplicates();
    for (const QString& l : letters)
        if (!isValueColumn(l))
            throw ChartFailure(
                QStringLiteral(
                    "Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")
                    .arg(l));

    const LineTable table = readLines(session.connection(), window, letters);
    if (table.seconds.isEmpty()) {
        window.showMessage(QStringLiteral("Ingen graf kan vises"));
        return Outcome::Refused;
    }

    OverviewChart chart;
    chart.regional = session.regional();
    chart.columns = valueColumns(window.columnEntries());
    chart.lineCount = table.seconds.size();
    chart.firstTime = DateTime::fromSeconds(table.seconds.front());
    const std::int64_t first = table.seconds.front();
    chart.series = seriesOf(table, letters, chart.columns, first);
    // The first letter leads: the turning points are placed on its values.
    const QVector<float>& chosen = table.values.front();
    for (const float v : chosen) {
        if (v > 1.0f) {
            window.showMessage(session.regional().singleText(v), MessageIcon::None);
            break;
        }
    }
    chart.turningPoints = turningMarks(session, table, chosen);
    chart.cycles = cyclePicture(session, table, letters);
    const QVector<ChartColumn> columns = chart.columns;
    // The column list and the first time are captured as copies, so the callback does not depend
    // on this method's locals. Keeping the same first time puts columns read later on the same
    // time scale as those already drawn. The session is held by reference and must outlive the
    // callback.
    chart.readColumns = [&session, columns, first](const QStringList& more) {
        const LineTable again = readLines(session.connection(), session.window(), more);
        return seriesOf(again, more, columns, first);
    };
    window.showOverviewChart(chart);
    busy.clear();
    return Outcome::Done;
}

}  // namespace

QVector<qsizetype> thinnedLines(const QVector<float>& values, bool positiveOnly) {
    const qsizetype n = values.size();
    // NaN fails every comparison, so one test leaves out both kinds of line.
    const auto shown = [positiveOnly](float v) { return positiveOnly ? v > 0.0f : !std::isnan(v); };
    QVector<qsizetype> lines;
    if (n <= kMaxChartPoints) {
        lines.reserve(n);
        for (qsizetype i = 0; i < n; ++i)
            if (shown(values.at(i))) lines.append(i);
        return lines;
    }
    // Each stretch gives at most two points, so 15000 stretches stay within the 30000 allowed.
    const qsizetype stretches = kMaxChartPoints / 2;
    lines.reserve(kMaxChartPoints);
    for (qsizetype s = 0; s < stretches; ++s) {
        // Multiplying before dividing spreads the remainder: 40000 lines give the bounds 0, 2, 5,
        // 8 and so on. One stretch ends where the next begins, so no line is missed or taken
        // twice.
        const qsizetype begin = s * n / stretches;
        const qsizetype end = (s + 1) * n / stretches;
        qsizetype low = begin;
        while (low < end && !shown(values.at(low))) ++low;
        // A stretch with nothing to show gives no point and leaves a gap in the line numbers.
        if (low == end) continue;
        qsizetype high = low;
        for (qsizetype i = low + 1; i < end; ++i) {
            const float v = values.at(i);
            if (!shown(v)) continue;
            // Strict comparisons keep the first of equal values, for the smallest and the largest
            // alike.
            if (v < values.at(low)) low = i;
            if (v > values.at(high)) high = i;
        }
        lines.append(std::min(low, high));
        if (high != low) lines.append(std::max(low, high));
    }
    return lines;
}

Outcome openOverviewChart(Session& session) {
    // The empty list stands for the column chosen in the window, which drawChart fills in.
    return showOverviewChart(session, {});
}

Outcome showOverviewChart(Session& session, const QStringList& letters) {
    WindowPort& window = session.window();
    if (!hasImportedData(window)) return Outcome::Refused;
    BusyPointer busy(window, BusyScope::MainWindow);
    // ChartFailure must be caught before Error, its base, or its finished text would be shown as
    // the detail of a general failure. The handlers take the busy pointer down before they show
    // their message, and all end in Failed.
    try {
        return drawChart(session, letters, busy);
    } catch (const ChartFailure& e) {
        busy.clear();
        window.showMessage(e.text());
    } catch (const Error& e) {
        busy.clear();
        window.showDetailedMessage(QStringLiteral("Grafen kan ikke vises: ") + e.text(), e.original());
    } catch (const std::bad_alloc&) {
        busy.clear();
        window.showMessage(QStringLiteral("Grafen kan ikke vises: det er ikke nok minne til alle linjene."));
    }
    return Outcome::Failed;
}

}  // namespace bremlo
