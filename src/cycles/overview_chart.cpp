#include "cycles/overview_chart.h"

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

QString headingOf(const QString& entry) {
    const qsizetype bracket = entry.lastIndexOf(QLatin1Char('['));
    return (bracket < 0 ? entry : entry.left(bracket)).trimmed();
}

// The row of the first line at each turning point, by one look-up on the time key each.
void placeTurningPoints(Session& session, const QVector<float>& values, OverviewChart& chart) {
    const auto points = readTurningPoints(session.file(QLatin1String(kTurningPointFile)), session.regional());
    if (!points || points->isEmpty()) return;
    Connection& db = session.connection();
    // Two queries: min or max of the key alone is one step down the table, both at once a scan.
    const std::int64_t firstId =
        db.openRecordSet(QStringLiteral("Select Min(ID) from DataLinjer")).integerValue(0);
    const std::int64_t lastId =
        db.openRecordSet(QStringLiteral("Select Max(ID) from DataLinjer")).integerValue(0);
    // Rows follow the IDs only when no ID is missing between the first and the last line.
    if (lastId - firstId + 1 != values.size()) return;
    for (const DateTime t : *points) {
        if (t == DateTime()) continue;
        const QString key = timeKey(t);
        if (key.isEmpty()) continue;
        RecordSet line = db.openRecordSet(
            QStringLiteral(
                "Select Min(ID) as Linje from DataLinjer where format(DatoTid, 'YYYYMMDDHHNNSS') = '%1'")
                .arg(key));
        if (line.isNull(0)) continue;
        const std::int64_t row = line.integerValue(0) - firstId;
        chart.turningX.append(static_cast<double>(row + 1));
        chart.turningY.append(static_cast<double>(values.at(static_cast<qsizetype>(row))));
    }
}

// The rows of each cycle's window of the cycle data file, when the file was made from this column:
// the first line at its start time and the last at its end time, by the time-key index.
void placeCycleWindows(Session& session, const QString& letter, qint64 rows, OverviewChart& chart) {
    QFile file(session.file(QLatin1String(kCycleDataFile)));
    if (!file.open(QIODevice::ReadOnly)) return;
    const auto data = parseCycleData(file.readAll());
    if (!data || data->search.letter != letter) return;
    Connection& db = session.connection();
    const std::int64_t firstId =
        db.openRecordSet(QStringLiteral("Select Min(ID) from DataLinjer")).integerValue(0);
    const std::int64_t lastId =
        db.openRecordSet(QStringLiteral("Select Max(ID) from DataLinjer")).integerValue(0);
    if (lastId - firstId + 1 != rows) return;
    const auto rowAt = [&](DateTime t, const char* pick) -> std::optional<double> {
        const QString key = timeKey(t);
        if (key.isEmpty()) return std::nullopt;
        RecordSet line = db.openRecordSet(
            QStringLiteral("Select %1(ID) from DataLinjer where format(DatoTid, 'YYYYMMDDHHNNSS') = '%2'")
                .arg(QLatin1String(pick), key));
        if (line.isNull(0)) return std::nullopt;
        return static_cast<double>(line.integerValue(0) - firstId + 1);
    };
    for (const CycleFigures& f : data->figures) {
        if (!f.baseline) continue;
        const auto from = rowAt(f.start, "Min");
        const auto to = rowAt(f.end, "Max");
        if (from && to) chart.cycleWindows.append({*from, *to, *f.baseline});
    }
}

Outcome drawChart(Session& session, BusyPointer& busy) {
    WindowPort& window = session.window();
    const QString entry = window.currentColumnText();
    const QString letter = HentKode(entry);
    if (entry.trimmed().isEmpty()) throw ChartFailure(QStringLiteral("Velg en kolonne i lista først."));
    if (!isValueColumn(letter))
        throw ChartFailure(
            QStringLiteral("Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")
                .arg(headingOf(entry).isEmpty() ? letter : headingOf(entry)));

    RecordSet lines = session.connection().openRecordSet(
        QStringLiteral("Select %1 from DataLinjer order by ID").arg(letter));
    if (lines.eof()) {
        window.showMessage(QStringLiteral("Ingen graf kan vises"));
        return Outcome::Refused;
    }
    // One walk: every value is kept, so the lines are counted and read at once. A line without a
    // reading in this column (a log's cut-short last line) is kept as NaN and drawn as no point.
    QVector<float> values;
    const int column = lines.columnIndex(letter);
    for (; !lines.eof(); lines.moveNext()) {
        // HentVerdi with the column looked up once.
        values.append(lines.isNull(column) ? std::numeric_limits<float>::quiet_NaN()
                                           : static_cast<float>(lines.doubleValue(column)));
    }

    OverviewChart chart;
    chart.heading = headingOf(entry);
    chart.lineCount = values.size();
    thinSeries(values, chart.x, chart.y);
    for (const float v : values) {
        if (v > 1.0f) {
            window.showMessage(session.regional().singleText(v), MessageIcon::None);
            break;
        }
    }
    placeTurningPoints(session, values, chart);
    placeCycleWindows(session, letter, values.size(), chart);
    values = {};
    window.showOverviewChart(chart);
    busy.clear();
    return Outcome::Done;
}

}  // namespace

void thinSeries(const QVector<float>& values, QVector<double>& x, QVector<double>& y) {
    const qsizetype n = values.size();
    x.clear();
    y.clear();
    if (n <= kMaxChartPoints) {
        x.reserve(n);
        y.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (std::isnan(values.at(i))) continue;
            x.append(static_cast<double>(i + 1));
            y.append(static_cast<double>(values.at(i)));
        }
        return;
    }
    const qsizetype stretches = kMaxChartPoints / 2;
    x.reserve(kMaxChartPoints);
    y.reserve(kMaxChartPoints);
    for (qsizetype s = 0; s < stretches; ++s) {
        const qsizetype begin = s * n / stretches;
        const qsizetype end = (s + 1) * n / stretches;
        qsizetype low = begin;
        while (low < end && std::isnan(values.at(low))) ++low;
        if (low == end) continue;
        qsizetype high = low;
        for (qsizetype i = low + 1; i < end; ++i) {
            if (values.at(i) < values.at(low)) low = i;
            if (values.at(i) > values.at(high)) high = i;
        }
        const qsizetype a = std::min(low, high);
        const qsizetype b = std::max(low, high);
        x.append(static_cast<double>(a + 1));
        y.append(static_cast<double>(values.at(a)));
        if (b != a) {
            x.append(static_cast<double>(b + 1));
            y.append(static_cast<double>(values.at(b)));
        }
    }
}

Outcome openOverviewChart(Session& session) {
    WindowPort& window = session.window();
    if (window.columnEntries().isEmpty()) {
        window.showMessage(QStringLiteral("Ingen data importert"));
        return Outcome::Refused;
    }
    BusyPointer busy(window, BusyScope::MainWindow);
    try {
        return drawChart(session, busy);
    } catch (const ChartFailure& e) {
        busy.clear();
        window.showMessage(e.text());
    } catch (const Error& e) {
        busy.clear();
        window.showMessage(QStringLiteral("Grafen kan ikke vises: ") + e.text());
    } catch (const std::bad_alloc&) {
        busy.clear();
        window.showMessage(QStringLiteral("Grafen kan ikke vises: det er ikke nok minne til alle linjene."));
    }
    return Outcome::Failed;
}

}  // namespace bremlo
