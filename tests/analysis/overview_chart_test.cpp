#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <limits>
#include <tuple>

#include <algorithm>

#include <sqlite3.h>
#include "core/textfiles.h"

#include "analysis/analysis_settings.h"
#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "cycles/column_value.h"
#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "store/import_command.h"
#include "store/line_blocks.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const DateTime kStart = at(2012, 12, 3, 10, 0, 0);

// A started program with the headings as C, D, ... and the given lines, one every second.
class ChartProgram : public TestProgram {
  public:
    ChartProgram(const std::vector<std::vector<std::optional<double>>>& rows, const QStringList& headings) {
        writeColumnFile(folder, headings);
        start();
        window.clearTranscript();
        std::vector<Line> lines;
        lines.reserve(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            lines.push_back({kStart.addSeconds(static_cast<std::int64_t>(i)), rows[i], {}});
        if (!lines.empty()) insertLines(session->connection(), lines);
        window.setChartHandler([this](const OverviewChart& c) {
            chart = c;
            ++shown;
            busyWhileShown = window.busy();
            progressWhileShown = window.progress();
        });
    }

    OverviewChart chart;
    int shown = 0;
    bool busyWhileShown = false;
    QList<QPair<qint64, qint64>> progressWhileShown;
};

// True when the progress bar was shown at some point and is hidden at the end.
bool steppedAndHidden(const QList<QPair<qint64, qint64>>& progress) {
    return progress.size() >= 2 && progress.first().second > 0 && progress.last().second == 0;
}

std::vector<std::vector<std::optional<double>>> columnC(const std::vector<double>& values) {
    std::vector<std::vector<std::optional<double>>> rows;
    rows.reserve(values.size());
    for (const double v : values) rows.push_back({v});
    return rows;
}

// n values around 0.5, with one dip to 0.001 at line `dipLine` (from 1).
QVector<double> wave(qsizetype n, qsizetype dipLine) {
    QVector<double> values(n);
    for (qsizetype i = 0; i < n; ++i) values[i] = 0.5 + 0.1 * static_cast<double>(i % 7);
    values[dipLine - 1] = 0.001;
    return values;
}

// The line numbers and values thinnedLines picks.
std::pair<QVector<double>, QVector<double>> thinned(const QVector<double>& values) {
    QVector<double> x, y;
    for (const qsizetype i : thinnedLines(values)) {
        x.append(static_cast<double>(i + 1));
        y.append(static_cast<double>(values.at(i)));
    }
    return {x, y};
}

}  // namespace

TEST(Thinning, EveryStretchOfTheFileIsShownWithItsDipsAndPeaks) {
    struct ThinCase {
        qsizetype lines;
        qsizetype dipLine;
        qsizetype points;
    };
    const ThinCase cases[] = {{1, 1, 1}, {30000, 29999, 30000}, {30001, 30001, 30000}, {45000, 44999, 30000}};
    for (const ThinCase& c : cases) {
        SCOPED_TRACE(c.lines);
        const QVector<double> values = wave(c.lines, c.dipLine);
        const auto [x, y] = thinned(values);
        ASSERT_EQ(x.size(), y.size());
        EXPECT_EQ(x.size(), c.points);
        EXPECT_TRUE(std::is_sorted(x.cbegin(), x.cend()));
        EXPECT_TRUE(std::adjacent_find(x.cbegin(), x.cend()) == x.cend());
        for (qsizetype i = 0; i < x.size(); ++i)
            ASSERT_EQ(y[i], static_cast<double>(values[static_cast<qsizetype>(x[i]) - 1])) << i;
        // The dip and the top of the wave, and the file's last stretch, are all there.
        const auto dip = std::find(x.cbegin(), x.cend(), static_cast<double>(c.dipLine));
        EXPECT_NE(dip, x.cend());
        EXPECT_EQ(*std::max_element(y.cbegin(), y.cend()), *std::max_element(values.cbegin(), values.cend()));
        EXPECT_GE(x.last(), static_cast<double>(c.lines - 3));
        EXPECT_LE(x.first(), 3.0);
    }
}

TEST(OverviewChart, HandsOverTheWholeFileInRowOrder) {
    // 30 001 lines: the last line holds the one dip and must be shown.
    std::vector<double> values(30001, 0.5);
    values.back() = 0.01;
    values[2] = 0.75;
    ChartProgram program(columnC(values), {QStringLiteral("Masse 44 (CO2)")});
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_EQ(program.shown, 1);
    EXPECT_TRUE(program.busyWhileShown);
    EXPECT_FALSE(program.window.busy());
    EXPECT_TRUE(program.window.transcript().isEmpty());
    const OverviewChart& chart = program.chart;
    EXPECT_EQ(chart.lineCount, 30001);
    EXPECT_EQ(chart.chosen().heading, QStringLiteral("Masse 44 (CO2)"));
    const ChartPoints& points = chart.chosen().points;
    EXPECT_LE(points.size(), kMaxChartPoints);
    EXPECT_EQ(points.x.last(), 30001.0);
    EXPECT_EQ(points.seconds.last(), 30000.0);  // one line a second
    EXPECT_EQ(points.y.last(), 0.01);
    EXPECT_NE(std::find(points.y.cbegin(), points.y.cend(), 0.75), points.y.cend());
    EXPECT_TRUE(chart.turningPoints.isEmpty());
    EXPECT_FALSE(chart.cycles.has_value());
}

TEST(OverviewChart, OneMessageForTheFirstValueAboveOne) {
    struct MessageCase {
        std::vector<double> values;
        QStringList messages;
    };
    const MessageCase cases[] = {
        {{0.5, 1.0, 0.25}, {}},
        {{0.5, 1.0001, 3.0, 5.0, 1.5}, {QStringLiteral("1,0001")}},
    };
    for (const MessageCase& c : cases) {
        ChartProgram program(columnC(c.values), {QStringLiteral("CO2")});
        EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
        EXPECT_EQ(program.window.transcript(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(program.window.icons().first(), MessageIcon::None);
        }
        EXPECT_EQ(program.chart.chosen().points.size(), static_cast<qsizetype>(c.values.size()));
    }
}

TEST(OverviewChart, ReadsEveryValueColumn) {
    std::vector<std::optional<double>> row;
    for (int c = 0; c < 10; ++c) row.push_back(0.125 * (c + 1));
    QStringList headings;
    for (int c = 0; c < 10; ++c) headings.append(QStringLiteral("Masse %1").arg(c));
    ChartProgram program({row, row}, headings);
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        program.window.selectColumn(c);
        EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
        EXPECT_EQ(program.chart.chosen().points.y, QVector<double>(2, 0.125 * (c + 1)));
    }
    // HentVerdi itself: exact letters only.
    RecordSet line = program.session->connection().openRecordSet(QStringLiteral("Select * from DataLinjer"));
    EXPECT_EQ(HentVerdi(QStringLiteral("I"), line), 0.875f);
    EXPECT_THROW(HentVerdi(QStringLiteral("i"), line), DbError);
    EXPECT_THROW(HentVerdi(QStringLiteral("M"), line), DbError);
}

TEST(OverviewChart, LinesWithoutAReadingAreLeftOut) {
    ChartProgram program({{0.5}, {std::nullopt}, {0.7}}, {QStringLiteral("CO2")});
    program.window.selectColumn(0);
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    EXPECT_EQ(program.chart.lineCount, 3);
    EXPECT_EQ(program.chart.chosen().points.x, (QVector<double>{1, 3}));
    EXPECT_EQ(program.chart.chosen().points.y, (QVector<double>{0.5, 0.7}));
    EXPECT_TRUE(program.window.transcript().isEmpty());

    QVector<double> values(45000, 0.25);
    values[44999] = std::numeric_limits<double>::quiet_NaN();
    values[100] = std::numeric_limits<double>::quiet_NaN();
    values[101] = 0.1;
    const auto [x, y] = thinned(values);
    for (const double v : y) EXPECT_FALSE(std::isnan(v));
    EXPECT_GE(x.last(), 44997);  // the last stretch still gives its point
    EXPECT_TRUE(y.contains(0.1));
}

TEST(OverviewChart, FailuresAreReportedAndTheWindowStaysUsable) {
    struct FailureCase {
        const char* name;
        std::vector<std::vector<std::optional<double>>> rows;
        QStringList headings;
        int selected;
        Outcome outcome;
        QString message;
    };
    QStringList eleven;
    for (int c = 0; c < 11; ++c) eleven.append(QStringLiteral("Masse %1").arg(c));
    const FailureCase cases[] = {
        {"empty table",
         {},
         {QStringLiteral("CO2")},
         0,
         Outcome::Refused,
         QStringLiteral("Ingen graf kan vises")},
        {"a column after L",
         {{0.5}},
         eleven,
         10,
         Outcome::Failed,
         QStringLiteral(
             "Kolonnen «Masse 10» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")},
        {"no column chosen",
         {{0.5}},
         {QStringLiteral("CO2")},
         -1,
         Outcome::Failed,
         QStringLiteral("Velg en kolonne i lista først.")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ChartProgram program(c.rows, c.headings);
        program.window.selectColumn(c.selected);
        EXPECT_EQ(openOverviewChart(*program.session), c.outcome);
        EXPECT_EQ(program.window.transcript(), QStringList{c.message});
        EXPECT_EQ(program.window.icons().value(0), MessageIcon::Information);
        EXPECT_EQ(program.shown, 0);
        EXPECT_FALSE(program.window.busy());
        EXPECT_TRUE(program.window.progress().isEmpty() || program.window.progress().last().second == 0);
    }
    TestProgram none;
    none.start();
    EXPECT_EQ(openOverviewChart(*none.session), Outcome::Refused);
    EXPECT_EQ(none.window.transcript(), QStringList{QStringLiteral("Ingen data importert")});
}

TEST(OverviewChart, MarksTheTurningPointsOfTheFile) {
    ChartProgram program(columnC({0.5, 0.4, 0.3, 0.4, 0.5, 0.2, 0.5}), {QStringLiteral("CO2")});
    const Regional& regional = program.session->regional();
    // Line 3 at 10:00:02 and line 6 at 10:00:05; the zero date-time of an empty window marks nothing.
    SkrivTilFil(program.folder.file(QLatin1String(kTurningPointFile)),
                turningPointLine({kStart.addSeconds(2), DateTime(), kStart.addSeconds(5)}, regional));
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    const QVector<TurningMark>& marks = program.chart.turningPoints;
    ASSERT_EQ(marks.size(), 2);
    EXPECT_EQ(marks[0].line, 3.0);
    EXPECT_EQ(marks[0].seconds, 2.0);
    EXPECT_EQ(marks[0].value, 0.3);
    EXPECT_EQ(marks[0].cycle, 1);
    EXPECT_EQ(marks[1].line, 6.0);
    EXPECT_EQ(marks[1].value, 0.2);
    EXPECT_EQ(marks[1].cycle, 3);  // numbered by its place in the file

    // An entry that is no date-time: no marks, and the chart is still shown.
    program.folder.writeFile(QLatin1String(kTurningPointFile), "03.12.2012 10:00:02!tull\r\n");
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    EXPECT_TRUE(program.chart.turningPoints.isEmpty());
    EXPECT_EQ(program.shown, 2);
}

TEST(OverviewChart, TheReadingStepsTheProgressBarAndHidesItBeforeTheWindowOpens) {
    // IDs 101 to 3 100: the bar counts from the first line's ID to the last.
    ChartProgram program(columnC(std::vector<double>(3000, 0.5)), {QStringLiteral("CO2")});
    program.session->connection().execute(QStringLiteral("Update DataLinjer set ID = -ID"));
    program.session->connection().execute(QStringLiteral("Update DataLinjer set ID = 100 - ID"));
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    const QList<QPair<qint64, qint64>>& steps = program.progressWhileShown;
    ASSERT_TRUE(steppedAndHidden(steps));
    for (qsizetype k = 0; k + 1 < steps.size(); ++k) {
        EXPECT_EQ(steps[k].second, 3000);
        if (k > 0) {
            EXPECT_GT(steps[k].first, steps[k - 1].first);
        }
    }
    EXPECT_EQ(steps[steps.size() - 2].first, 3000);
    EXPECT_LE(steps.size(), 1002);  // each thousandth once (0 to 1 000), not every line, and the hiding

    // A column read later from the window shows its own walk the same way.
    const qsizetype before = program.window.progress().size();
    ASSERT_EQ(program.chart.readColumns({QStringLiteral("C")}).size(), 1);
    EXPECT_TRUE(steppedAndHidden(program.window.progress().mid(before)));
}

TEST(OverviewChart, ALineCenturiesAfterTheOthersKeepsItsTime) {
    // Line 3 a hundred years on (past 32 bits of seconds), line 4 back beside the first ones.
    ChartProgram program(columnC({0.5, 0.4, 0.3, 0.2}), {QStringLiteral("CO2")});
    constexpr std::int64_t kCentury = 3'155'760'000;
    program.session->connection().execute(
        QStringLiteral("Update DataLinjer set DatoTid = DatoTid + %1 where ID = 3").arg(kCentury));
    SkrivTilFil(program.folder.file(QLatin1String(kTurningPointFile)),
                turningPointLine({kStart.addSeconds(2 + kCentury), kStart.addSeconds(3)},
                                 program.session->regional()));
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    const double far = static_cast<double>(kCentury + 2);
    EXPECT_EQ(program.chart.chosen().points.seconds, (QVector<double>{0, 1, far, 3}));
    ASSERT_EQ(program.chart.turningPoints.size(), 2);
    EXPECT_EQ(program.chart.turningPoints[0].line, 3.0);
    EXPECT_EQ(program.chart.turningPoints[0].seconds, far);
    EXPECT_EQ(program.chart.turningPoints[1].line, 4.0);
}

// Counts the statements that walk the table while it lives.
class TableWalks {
  public:
    explicit TableWalks(Connection& db) : db_(db) {
        sqlite3_trace_v2(db_.handle(), SQLITE_TRACE_STMT, &TableWalks::traced, this);
    }
    ~TableWalks() { sqlite3_trace_v2(db_.handle(), 0, nullptr, nullptr); }
    int count = 0;

  private:
    static int traced(unsigned, void* self, void*, void* sql) {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql));
        if (text.contains(QLatin1String("from DataLinjer"), Qt::CaseInsensitive))
            ++static_cast<TableWalks*>(self)->count;
        return 0;
    }
    Connection& db_;
};

TEST(OverviewChart, SeveralColumnsComeFromOneWalkWithTheirTimes) {
    // Lines 2 s apart; C holds a zero and a negative value, E has a line without a reading.
    ChartProgram program({{0.5, 2e-10, 7.0}, {0.0, 3e-10, std::nullopt}, {-0.25, 4e-10, 9.0}},
                         {QStringLiteral("H2"), QStringLiteral("CO2"), QStringLiteral("O2")});
    program.session->connection().execute(
        QStringLiteral("Update DataLinjer set DatoTid = DatoTid + (ID - 1)"));
    program.window.selectColumn(1);
    {
        TableWalks walks(program.session->connection());
        EXPECT_EQ(showOverviewChart(*program.session,
                                    {QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("E")}),
                  Outcome::Done);
        EXPECT_EQ(walks.count, 1);
    }
    const OverviewChart& chart = program.chart;
    ASSERT_EQ(chart.series.size(), 3);
    EXPECT_EQ(chart.firstTime, kStart);
    EXPECT_EQ(chart.columns.size(), 3);
    const ChartSeries& co2 = chart.series[0];
    EXPECT_EQ(co2.heading, QStringLiteral("CO2"));
    EXPECT_EQ(co2.points.seconds, (QVector<double>{0, 2, 4}));
    EXPECT_EQ(co2.points.y.last(), 4e-10);
    const ChartSeries& h2 = chart.series[1];
    EXPECT_EQ(h2.letter, QStringLiteral("C"));
    EXPECT_EQ(h2.points.x, (QVector<double>{1, 2, 3}));
    EXPECT_EQ(h2.positive.x, (QVector<double>{1}));  // the logarithmic axis leaves out 0 and -0.25
    EXPECT_EQ(h2.nonPositive, 2);
    EXPECT_EQ(chart.series[2].points.x, (QVector<double>{1, 3}));

    // A column checked later in the window is read in a walk of its own.
    TableWalks walks(program.session->connection());
    const QVector<ChartSeries> more = chart.readColumns({QStringLiteral("E")});
    EXPECT_EQ(walks.count, 1);
    ASSERT_EQ(more.size(), 1);
    EXPECT_EQ(more[0].heading, QStringLiteral("O2"));
    EXPECT_EQ(more[0].points.seconds, (QVector<double>{0, 4}));
}

TEST(OverviewChart, AfterTheCycleFinderTheChartHasItsThresholdAndRuns) {
    // Runs below 0.3 at lines 3-4 and 8 (4 s later breaks nothing; 20 s later starts a run) and 10.
    std::vector<std::vector<std::optional<double>>> rows;
    const std::vector<std::pair<int, double>> lines = {{0, 0.5},  {10, 0.5}, {20, 0.2}, {24, 0.1},
                                                       {30, 0.5}, {40, 0.5}, {50, 0.5}, {60, 0.25},
                                                       {70, 0.5}, {90, 0.2}};
    for (const auto& [second, value] : lines) rows.push_back({value});
    ChartProgram program(rows, {QStringLiteral("CO2")});
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i)
        program.session->connection().execute(
            QStringLiteral("Update DataLinjer set DatoTid = %1 where ID = %2")
                .arg(kStart.seconds() + lines[static_cast<std::size_t>(i)].first)
                .arg(i + 1));
    // IDs 1-5 and 2 000 006-2 000 010: the chart counts lines, not IDs, and a table this long by
    // its IDs is read in parts at once.
    program.session->connection().execute(QStringLiteral("Update DataLinjer set ID = -ID"));
    program.session->connection().execute(
        QStringLiteral("Update DataLinjer set ID = case when ID >= -5 then -ID else 2000000 - ID end"));
    program.window.selectColumn(0);
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,3"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);

    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_TRUE(program.chart.cycles.has_value());
    const CyclePicture& picture = *program.chart.cycles;
    EXPECT_EQ(picture.threshold, 0.3);
    ASSERT_EQ(picture.runs.size(), 2);  // the last run stays open, as in the finder's scan
    EXPECT_EQ(picture.runs[0].firstLine, 3.0);
    EXPECT_EQ(picture.runs[0].lastLine, 4.0);
    EXPECT_EQ(picture.runs[0].lastSeconds, 24.0);
    EXPECT_EQ(picture.runs[1].firstLine, 8.0);
    EXPECT_EQ(picture.runs[1].lastLine, 8.0);
    // The window's end is exclusive: line 3 is the first run's turning point, and the one-line second
    // run has the zero date-time, which marks nothing.
    ASSERT_EQ(program.chart.turningPoints.size(), 1);
    EXPECT_EQ(program.chart.turningPoints[0].line, 3.0);
    EXPECT_EQ(program.chart.turningPoints[0].cycle, 1);

    // The search belongs to the log: a new import takes it away with the turning-point file.
    program.folder.writeFile(QStringLiteral("\\ny.csv"), "Tid,ms,CO2,\r\n2012/12/03 10:15:30,5,1,\r\n");
    program.window.setOpenFileAnswer(program.folder.file(QStringLiteral("\\ny.csv")));
    program.window.setQuestionAnswer(true);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    EXPECT_FALSE(program.chart.cycles.has_value());
    EXPECT_TRUE(program.chart.turningPoints.isEmpty());
}

TEST(OverviewChart, CarriesEachCycleWindowAndBaselineOfItsColumn) {
    // Lines 1 s apart: level 1.0, two dips of three lines at lines 16 and 34, a last low line.
    std::vector<double> values(15, 1.0);
    for (int dip = 0; dip < 2; ++dip) {
        values.insert(values.end(), {0.2, 0.0, 0.2});
        values.insert(values.end(), 15, 1.0);
    }
    values.push_back(0.1);
    ChartProgram program(columnC(values), {QStringLiteral("CO2")});
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_TRUE(program.chart.cycles.has_value());
    const QVector<ChartMark>& windows = program.chart.cycles->windows;
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0].start, kStart.addSeconds(15));  // line 16
    EXPECT_EQ(windows[0].end, kStart.addSeconds(17));
    EXPECT_EQ(windows[1].start, kStart.addSeconds(33));
    EXPECT_EQ(windows[1].level, 1.0);
}

TEST(OverviewChart, EachCycleBaselineRunsAsTheAreaLiesUnderIt) {
    // Lines 1 s apart: level 1.0, a dip of three lines at line 16, level 1.2 after it, a second dip.
    std::vector<double> values(15, 1.0);
    for (int dip = 0; dip < 2; ++dip) {
        values.insert(values.end(), {0.2, 0.0, 0.2});
        values.insert(values.end(), 15, 1.2);
    }
    values.push_back(0.1);
    ChartProgram program(columnC(values), {QStringLiteral("CO2")});
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_TRUE(program.chart.cycles.has_value());
    const QVector<ChartMark>& windows = program.chart.cycles->windows;
    ASSERT_EQ(windows.size(), 2);
    // The first cycle's line runs from G = 1.0 at 15 s - 5 min to Ga = 1.2 at 18 s + 5 min (the B
    // minutes after Slutt): at Start (15 s) and Slutt (17 s) it has risen 300 and 302 of its 603 s.
    EXPECT_DOUBLE_EQ(*windows[0].level, 1.0 + 0.2 * (300.0 / 603.0));
    EXPECT_DOUBLE_EQ(*windows[0].endLevel, 1.0 + 0.2 * (302.0 / 603.0));
    // The file holds them as figures.
    const auto data = parseCycleData(program.folder.readFile(QLatin1String(kCycleDataFile)));
    ASSERT_TRUE(data && data->figures.size() == 2u);
    EXPECT_EQ(data->figures[0].baselineAtStart, windows[0].level);
    EXPECT_EQ(data->figures[0].baselineAtEnd, windows[0].endLevel);
    EXPECT_EQ(data->figures[1].baselineAtEnd, windows[1].endLevel);
}

TEST(OverviewChart, FromTheKeptBlocksEachBlockShowsItsDipAndPeakAsTheWalkFindsThem) {
    // Around 0.5, with dips to near zero, below zero and to zero, values above 1 and a line without
    // a reading.
    std::vector<double> values(40000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.5 + 0.01 * static_cast<double>(i % 13);
    for (std::size_t i = 5000; i < 5400; ++i) values[i] = 0.01 + 0.001 * static_cast<double>(i % 5);
    for (std::size_t i = 20000; i < 20300; ++i) values[i] = -0.2;
    for (std::size_t i = 31000; i < 31100; ++i) values[i] = 0.0;
    values[12345] = 2.5;
    values[30001] = 7.0;
    ChartProgram program(columnC(values), {QStringLiteral("CO2")});
    Connection& db = program.session->connection();
    db.execute(QStringLiteral("Update DataLinjer set C = null where ID = 777"));
    program.window.selectColumn(0);
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,1"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);

    program.window.clearTranscript();
    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    const OverviewChart walked = program.chart;
    const QStringList walkedMessages = program.window.transcript();
    const BlockSizes sizes{64, 4, 3};
    keepLineBlocks(db, sizes);
    program.window.clearTranscript();
    const auto progressBefore = program.window.progress();
    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    const OverviewChart& kept = program.chart;
    EXPECT_EQ(program.progressWhileShown, progressBefore);  // no line was walked

    EXPECT_EQ(program.window.transcript(), walkedMessages);
    EXPECT_EQ(kept.lineCount, walked.lineCount);
    EXPECT_EQ(kept.firstTime, walked.firstTime);
    ASSERT_EQ(kept.turningPoints.size(), walked.turningPoints.size());
    EXPECT_FALSE(kept.turningPoints.isEmpty());
    for (qsizetype k = 0; k < kept.turningPoints.size(); ++k) {
        const TurningMark& a = kept.turningPoints[k];
        const TurningMark& b = walked.turningPoints[k];
        EXPECT_EQ(std::tuple(a.cycle, a.line, a.seconds, a.value),
                  std::tuple(b.cycle, b.line, b.seconds, b.value));
    }
    ASSERT_TRUE(kept.cycles && walked.cycles);
    ASSERT_EQ(kept.cycles->runs.size(), walked.cycles->runs.size());
    for (qsizetype k = 0; k < kept.cycles->runs.size(); ++k) {
        const RunSpan& a = kept.cycles->runs[k];
        const RunSpan& b = walked.cycles->runs[k];
        EXPECT_EQ(std::tuple(a.firstLine, a.lastLine, a.firstSeconds, a.lastSeconds),
                  std::tuple(b.firstLine, b.lastLine, b.firstSeconds, b.lastSeconds));
    }
    const ChartSeries& series = kept.chosen();
    EXPECT_EQ(series.nonPositive, walked.chosen().nonPositive);
    // A zoom into lines 4 901 to 5 300 reads each of them.
    EXPECT_FALSE(walked.readSpan);
    ASSERT_TRUE(kept.readSpan);
    const QVector<ChartSeries> span = kept.readSpan({QStringLiteral("C")}, 4901, 5300);
    ASSERT_EQ(span.size(), 1);
    ASSERT_EQ(span[0].points.size(), 400);
    for (qsizetype k = 0; k < 400; ++k) {
        EXPECT_EQ(span[0].points.x[k], static_cast<double>(4901 + k));
        EXPECT_EQ(span[0].points.seconds[k], static_cast<double>(4900 + k));
        EXPECT_EQ(span[0].points.y[k], values[static_cast<std::size_t>(4900 + k)]);
    }
    // Every point is its line as stored, in line order, and each block shows its smallest and
    // its largest line.
    const auto valueAt = [&](double x) { return values.at(static_cast<std::size_t>(x) - 1); };
    for (const ChartPoints* points : {&series.points, &series.positive}) {
        ASSERT_FALSE(points->isEmpty());
        for (qsizetype k = 0; k < points->size(); ++k) {
            EXPECT_EQ(points->seconds[k], points->x[k] - 1);
            EXPECT_EQ(points->y[k], valueAt(points->x[k]));
            if (k > 0) {
                EXPECT_LT(points->x[k - 1], points->x[k]);
            }
        }
    }
    for (const double y : series.positive.y) EXPECT_GT(y, 0.0);
    for (std::size_t from = 0; from < values.size(); from += 64) {
        double low = 0, high = 0;
        bool any = false;
        for (std::size_t i = from; i < std::min(values.size(), from + 64); ++i) {
            if (i == 776) continue;
            low = any ? std::min(low, values[i]) : values[i];
            high = any ? std::max(high, values[i]) : values[i];
            any = true;
        }
        const auto shown = [&](double v) {
            for (qsizetype k = 0; k < series.points.size(); ++k)
                if (series.points.x[k] > static_cast<double>(from) &&
                    series.points.x[k] <= static_cast<double>(from + 64) && series.points.y[k] == v)
                    return true;
            return false;
        };
        EXPECT_TRUE(shown(low) && shown(high)) << "block from line " << from + 1;
    }
}

TEST(OverviewChart, CarriesEachCycleCurveFromItsWindowToTheNextCycle) {
    // Lines 1 s apart: level 1.0 with a peak of 1.5 at line 5, dips of three lines at lines 16 and 34.
    std::vector<double> values(15, 1.0);
    values[4] = 1.5;
    for (int dip = 0; dip < 2; ++dip) {
        values.insert(values.end(), {0.2, 0.0, 0.2});
        values.insert(values.end(), 15, 1.0);
    }
    values.push_back(0.1);
    ChartProgram program(columnC(values), {QStringLiteral("CO2")});
    program.window.setAdsorption(true);
    program.window.setFieldText(Field::Text1, QStringLiteral("2"));
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_TRUE(program.chart.cycles.has_value());
    // The plain chart leaves the cycles' lines unread until the overlay asks for them.
    EXPECT_TRUE(program.chart.cycles->curves.isEmpty());
    ASSERT_TRUE(program.chart.cycles->hasCurves());
    program.chart.cycles->takeCurves();
    const QVector<CycleCurve>& curves = program.chart.cycles->curves;
    ASSERT_EQ(curves.size(), 2);
    const CycleCurve& first = curves[0];
    EXPECT_EQ(first.cycle, 1);
    EXPECT_EQ(first.baseline, 1.0);
    // From the window's start (line 16) up to the line before the next window (line 33).
    ASSERT_EQ(first.minutes.size(), 18);
    EXPECT_EQ(first.minutes.front(), 0.0);
    EXPECT_DOUBLE_EQ(first.minutes.back(), 17.0 / 60);
    EXPECT_EQ(first.values[1], 0.0);
    EXPECT_DOUBLE_EQ(first.turningMinutes, 1.0 / 60);
    // The combined export's zero point: the first largest value in the 30 minutes before the
    // turning point (line 5, at 4 s) less Text1's 2 minutes, after the window's start at 15 s.
    ASSERT_TRUE(first.zeroMinutes.has_value());
    EXPECT_DOUBLE_EQ(*first.zeroMinutes, (4.0 - 15.0) / 60 - 2);
    // The last cycle runs on to the log's end, within the baseline minutes after its window.
    EXPECT_EQ(curves[1].minutes.size(), 19);
    EXPECT_EQ(program.chart.cycles->zero, 0.0);
}

// With the analysis's ratio column set, the chart offers the chosen column divided by it as a column
// of its own, "CO2/Ar"; a line where Ar is 0 or empty has no ratio.
TEST(OverviewChart, TheRatioColumnIsOfferedAndDrawnAsAColumnOfItsOwn) {
    ChartProgram program({{1.0, 2.0}, {2.0, 0.0}, {3.0, 4.0}, {4.0, std::nullopt}},
                         {QStringLiteral("CO2"), QStringLiteral("Ar")});
    AnalysisSettings settings;
    settings.ratioColumn = QStringLiteral("D");
    saveAnalysisSettings(*program.session, settings);
    program.window.selectColumn(0);
    ASSERT_EQ(openOverviewChart(*program.session), Outcome::Done);
    ASSERT_EQ(program.chart.columns.size(), 3);
    EXPECT_EQ(program.chart.columns.last().letter, QStringLiteral("C/D"));
    EXPECT_EQ(program.chart.columns.last().heading, QStringLiteral("CO2/Ar"));
    const QVector<ChartSeries> ratio = program.chart.readColumns({QStringLiteral("C/D")});
    ASSERT_EQ(ratio.size(), 1);
    EXPECT_EQ(ratio[0].heading, QStringLiteral("CO2/Ar"));
    EXPECT_EQ(ratio[0].points.x, (QVector<double>{1, 3}));
    EXPECT_EQ(ratio[0].points.y, (QVector<double>{0.5, 0.75}));

    // Asked for beside the column itself, it comes from the same walk.
    ASSERT_EQ(showOverviewChart(*program.session, {QStringLiteral("C"), QStringLiteral("C/D")}),
              Outcome::Done);
    ASSERT_EQ(program.chart.series.size(), 2);
    EXPECT_EQ(program.chart.series[1].points.y, (QVector<double>{0.5, 0.75}));
}
