#include <gtest/gtest.h>
#include <QFile>

#include "cycles/cycle_finder.h"
#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const QString kFailure = QStringLiteral("Det oppstod en feil i denne rutinen");
const DateTime kStart = at(2012, 12, 3, 10, 0, 0);

// One value of column C, `second` seconds after the first line.
struct Reading {
    int second;
    double value;
};

std::vector<Line> linesOf(const std::vector<Reading>& readings) {
    std::vector<Line> lines;
    for (const Reading& r : readings) lines.push_back({kStart.addSeconds(r.second), {r.value}, {}});
    return lines;
}

// Lines every 10 s from `from`, the values in order.
std::vector<Reading> run(int from, std::initializer_list<double> values) {
    std::vector<Reading> readings;
    int second = from;
    for (const double v : values) {
        readings.push_back({second, v});
        second += 10;
    }
    return readings;
}

std::vector<Reading> operator+(std::vector<Reading> a, const std::vector<Reading>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A program whose column list holds "CO2" as C, with the first line (value 5) at kStart followed by
// `readings`.
class CycleProgram : public TestProgram {
  public:
    explicit CycleProgram(const std::vector<Reading>& readings,
                          const QLocale& testLocale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                          const QStringList& headings = {QStringLiteral("CO2")})
        : TestProgram(testLocale) {
        writeColumnFile(folder, headings);
        start();
        window.clearTranscript();
        if (!readings.empty())
            insertLines(session->connection(), linesOf(std::vector<Reading>{{0, 5.0}} + readings));
    }

    Outcome find(const QString& offset, const QString& threshold) {
        window.setInputAnswer(QStringLiteral("Start søking"), offset);
        window.setInputAnswer(QStringLiteral("Minste verdi"), threshold);
        return countCycles(*session);
    }

    QByteArray turningPointFile() const { return folder.readFile(QLatin1String(kTurningPointFile)); }
    bool hasTurningPointFile() const { return QFile::exists(folder.file(QLatin1String(kTurningPointFile))); }
    QString text(DateTime t) const { return session->regional().dateTimeText(t); }
};

DateTime second(int s) {
    return kStart.addSeconds(s);
}

struct ScanCase {
    const char* name;
    std::vector<Reading> readings;
    bool adsorption;
    int cycles;
    int interval;
    std::vector<DateTime> turningPoints;  // the zero date-time for an empty window
};

}  // namespace

TEST(CycleFinder, ScanRules) {
    const ScanCase cases[] = {
        {"one run", run(60, {0.5, 0.4, 0.6}), true, 0, 0, {}},
        {"two runs", run(60, {0.5, 0.4, 0.6}) + run(300, {0.5}), true, 1, 0, {second(70)}},
        {"three runs, interval still 0",
         run(60, {0.5, 0.4}) + run(300, {0.3, 0.5}) + run(600, {0.5}),
         true,
         2,
         0,
         {second(60), second(300)}},
        {"four runs: interval from the third run's last line to the fourth's first",
         run(60, {0.5, 0.4}) + run(300, {0.3, 0.5}) + run(600, {0.5, 0.2, 0.6}) + run(1000, {0.5}),
         true,
         3,
         // 10:10:20 to 10:16:40
         6,
         {second(60), second(300), second(610)}},
        {"10 s stays in the run, 11 s breaks it; the run's last line is outside its window",
         std::vector<Reading>{{60, 0.5}, {70, 0.2}, {81, 0.4}},
         true,
         1,
         0,
         {second(60)}},
        {"a single-line run has an empty window", run(60, {0.5}) + run(300, {0.4}), true, 1, 0, {DateTime()}},
        {"an extreme also found outside the window",
         run(60, {0.5, 0.2, 0.6, 0.7}) + run(300, {0.2, 0.6, 0.7}) + run(600, {0.2}),
         true,
         2,
         0,
         {second(70), second(300)}},
        {"equal extremes: the first in ID order, not in time order",
         std::vector<Reading>{{60, 0.5}, {70, 0.2}, {65, 0.2}, {75, 0.6}, {200, 0.5}},
         true,
         1,
         0,
         {second(70)}},
        {"desorption: the largest value of the window, lines above the threshold included",
         std::vector<Reading>{{60, 0.5}, {65, 3.0}, {70, 0.6}, {75, 0.4}, {200, 0.5}},
         false,
         1,
         0,
         {second(65)}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        CycleProgram program(c.readings);
        program.window.setAdsorption(c.adsorption);
        program.window.setQuestionAnswer(true);
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Done);
        EXPECT_EQ(program.window.fieldText(Field::Text6), QString::number(c.cycles));
        EXPECT_EQ(program.window.fieldText(Field::Text5), QString::number(c.interval));
        QStringList texts;
        for (const DateTime t : c.turningPoints) texts.append(program.text(t));
        EXPECT_EQ(program.turningPointFile(),
                  (texts.join(QLatin1Char('!')) + QStringLiteral("\r\n")).toUtf8());
        EXPECT_FALSE(program.window.busy());
    }
}

TEST(CycleFinder, QuestionAndFileTextByTheRegionalSettings) {
    struct RegionCase {
        QLocale locale;
        const char* threshold;
        const char* question;
        const char* file;
    };
    const RegionCase cases[] = {
        {QLocale(QLocale::NorwegianBokmal, QLocale::Norway), "0,55",
         "? Det ble funnet 2 sykluser. Den første syklusen med en verdi mindre enn 0,55 er ved tidspunktet "
         "03.12.2012 "
         "10:01:00 (1 minutter etter oppstart).\nIntervallet mellom den første og andre syklusen er ca. 0 "
         "minutter. Vil "
         "du sette inn disse verdiene som valg i oppsettet? -> Nei",
         "03.12.2012 10:01:10!00:00:00\r\n"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "0.55",
         "? Det ble funnet 2 sykluser. Den første syklusen med en verdi mindre enn 0.55 er ved tidspunktet "
         "12/3/2012 "
         "10:01:00 AM (1 minutter etter oppstart).\nIntervallet mellom den første og andre syklusen er ca. 0 "
         "minutter. "
         "Vil du sette inn disse verdiene som valg i oppsettet? -> Nei",
         "12/3/2012 10:01:10 AM!12:00:00 AM\r\n"},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.threshold);
        // The value 0.56 lies above 0.55 only when the threshold is read with the right separator.
        CycleProgram program(run(60, {0.5, 0.4, 0.5}) + run(300, {0.5}) + run(600, {0.56}) + run(900, {0.5}),
                             c.locale);
        program.window.setAdsorption(true);
        program.window.setQuestionAnswer(false);
        EXPECT_EQ(program.find(QStringLiteral("0"), QLatin1String(c.threshold)), Outcome::Done);
        ASSERT_FALSE(program.window.transcript().isEmpty());
        EXPECT_EQ(program.window.transcript().last(), QString::fromUtf8(c.question));
        EXPECT_EQ(program.window.titles().last(), QStringLiteral("Bremlo"));
        EXPECT_EQ(program.turningPointFile(), QByteArray(c.file));
    }
}

TEST(CycleFinder, YesSetsThreeFieldsAndNoLeavesThem) {
    // The first found line lies 1 minute after the first line: Text3 becomes 1 - 15.
    const auto readings = run(60, {0.5}) + run(300, {0.5}) + run(600, {0.5}) + run(1000, {0.5});
    for (const bool yes : {true, false}) {
        CycleProgram program(readings);
        program.window.setQuestionAnswer(yes);
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Done);
        EXPECT_EQ(program.window.fieldText(Field::Text6),
                  yes ? QStringLiteral("3") : defaultFieldText(Field::Text6));
        EXPECT_EQ(program.window.fieldText(Field::Text3),
                  yes ? QStringLiteral("-14") : defaultFieldText(Field::Text3));
        EXPECT_EQ(program.window.fieldText(Field::Text5),
                  yes ? QStringLiteral("6") : defaultFieldText(Field::Text5));
        for (const Field untouched : {Field::Text1, Field::Text2, Field::Text4})
            EXPECT_EQ(program.window.fieldText(untouched), defaultFieldText(untouched));
        EXPECT_EQ(program.turningPointFile(), QByteArray("00:00:00!00:00:00!00:00:00\r\n"));
    }
}

TEST(CycleFinder, SearchStartIsStrictlyAfterTheFirstLinePlusWholeMinutes) {
    // 1.9 minutes are cut to 1: the line at exactly 10:01:00 is neither the minimum nor found.
    CycleProgram program(std::vector<Reading>{{60, 0.01}, {70, 0.3}, {80, 0.4}, {300, 0.5}});
    program.window.setQuestionAnswer(false);
    EXPECT_EQ(program.find(QStringLiteral("1,9"), QStringLiteral("1")), Outcome::Done);
    const QStringList& t = program.window.transcript();
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0), QStringLiteral("? Start søking: Start søking etter X minutter [50] -> 1,9"));
    EXPECT_EQ(t.at(1),
              QStringLiteral("? Minste verdi: Den minste verdien er 0,3. Oppgi søkeverdien som skal brukes "
                             "under: [30] -> 1"));
    EXPECT_TRUE(t.at(2).contains(QStringLiteral("tidspunktet 03.12.2012 10:01:10 (1 minutter")));
    EXPECT_EQ(program.turningPointFile(), QByteArray("03.12.2012 10:01:10\r\n"));
}

TEST(CycleFinder, FailuresTakeTheOneFailurePath) {
    struct FailureCase {
        const char* name;
        std::optional<QString> offset;
        std::optional<QString> threshold;
        QStringList headings;
        bool oldFileRemains;
    };
    const FailureCase cases[] = {
        {"Cancel at the offset", std::nullopt, QStringLiteral("1"), {QStringLiteral("CO2")}, true},
        {"an offset that is no number",
         QStringLiteral("tja"),
         QStringLiteral("1"),
         {QStringLiteral("CO2")},
         true},
        {"Cancel at the threshold", QStringLiteral("0"), std::nullopt, {QStringLiteral("CO2")}, false},
        {"a threshold with the wrong separator",
         QStringLiteral("0"),
         QStringLiteral("0.5"),
         {QStringLiteral("CO2")},
         false},
        {"a column code after L",
         QStringLiteral("0"),
         QStringLiteral("1"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
          QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
          QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("CO2")},
         true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        CycleProgram program(run(60, {0.5}) + run(300, {0.5}),
                             QLocale(QLocale::NorwegianBokmal, QLocale::Norway), c.headings);
        program.folder.writeFile(QStringLiteral("\\snupunkter.txt"), "gammel\r\n");
        program.window.setInputAnswer(QStringLiteral("Start søking"), c.offset);
        program.window.setInputAnswer(QStringLiteral("Minste verdi"), c.threshold);
        EXPECT_EQ(countCycles(*program.session), Outcome::Failed);
        ASSERT_FALSE(program.window.transcript().isEmpty());
        EXPECT_EQ(program.window.transcript().last(), kFailure);
        EXPECT_EQ(program.window.icons().last(), MessageIcon::Information);
        EXPECT_FALSE(program.window.busy());
        EXPECT_EQ(program.hasTurningPointFile(), c.oldFileRemains);
    }
}

TEST(CycleFinder, EndsQuietlyOrWithItsMessages) {
    {
        SCOPED_TRACE("no column list");
        TestProgram program;
        program.start();
        EXPECT_EQ(countCycles(*program.session), Outcome::Refused);
        EXPECT_EQ(program.window.transcript(), QStringList{QStringLiteral("Ingen data importert")});
    }
    {
        SCOPED_TRACE("empty table: only the first question");
        CycleProgram program({});
        program.folder.writeFile(QLatin1String(kTurningPointFile), "gammel\r\n");
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Refused);
        EXPECT_EQ(program.window.transcript().size(), 1);
        EXPECT_FALSE(program.window.busy());
        EXPECT_TRUE(program.hasTurningPointFile());
    }
    {
        SCOPED_TRACE("no line below the threshold");
        CycleProgram program(run(60, {0.5, 0.4}));
        program.folder.writeFile(QLatin1String(kTurningPointFile), "gammel\r\n");
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("0,05")), Outcome::Refused);
        EXPECT_EQ(program.window.transcript().last(),
                  QStringLiteral("Ingen datapunkter er lavere enn den angitte verdien (0,05)"));
        EXPECT_FALSE(program.window.busy());
        EXPECT_FALSE(program.hasTurningPointFile());
    }
    {
        SCOPED_TRACE("no line after the search start: no minimum, no default");
        CycleProgram program(run(60, {0.5}));
        program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("10"));
        EXPECT_EQ(countCycles(*program.session), Outcome::Failed);
        EXPECT_EQ(
            program.window.transcript().at(1),
            QStringLiteral(
                "? Minste verdi: Den minste verdien er . Oppgi søkeverdien som skal brukes under: [] -> "));
        EXPECT_EQ(program.window.transcript().last(), kFailure);
    }
}

namespace {

QStringList planOf(Connection& db, const QString& query) {
    RecordSet explain = db.openRecordSet(QStringLiteral("EXPLAIN QUERY PLAN ") + query);
    QStringList steps;
    for (; !explain.eof(); explain.moveNext()) steps.append(explain.field(QStringLiteral("detail")).toText());
    return steps;
}

}  // namespace

TEST(CycleFinder, QueryPlans) {
    CycleProgram program(run(60, {0.5}));
    Connection& db = program.session->connection();
    // The cycle windows are looked up through the time-key index, never by walking the table.
    for (const bool adsorption : {true, false}) {
        const QStringList steps =
            planOf(db, turningPointQuery(QStringLiteral("L"), kStart, second(600), adsorption));
        const std::string plan = steps.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(steps.join(QLatin1Char('|')).contains(QLatin1String("USING INDEX DataLinjer_Tidsnokkel")))
            << plan;
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(QLatin1String("SCAN")) && !step.contains(QLatin1String("USING")))
                << plan;
    }
    EXPECT_TRUE(planOf(db, minimumQuery(QStringLiteral("C"), kStart))
                    .join(QLatin1Char('|'))
                    .contains(QLatin1String("DataLinjer_Tidsnokkel")));
    // The found lines come in ID order in one pass, without sorting them first.
    const QStringList search =
        planOf(db, searchQuery(QStringLiteral("D"), QStringLiteral("1.5E-10"), kStart));
    EXPECT_FALSE(search.join(QLatin1Char('|')).contains(QLatin1String("TEMP B-TREE")))
        << search.join(QLatin1Char('|')).toStdString();
    EXPECT_THROW(minimumQuery(QStringLiteral("c"), kStart), DbError);
}

TEST(CycleFinder, CycleCountStopsAt32767) {
    // Single-line runs 20 s apart: n runs close n - 1 of them.
    std::vector<Reading> readings;
    for (int i = 0; i < 32768; ++i) readings.push_back({60 + 20 * i, 0.5});
    CycleProgram program(readings);
    EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Done);
    EXPECT_EQ(program.window.fieldText(Field::Text6), QStringLiteral("32767"));

    insertLines(program.session->connection(), linesOf({{60 + 20 * 32768, 0.5}}));
    EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailure);
    EXPECT_FALSE(program.hasTurningPointFile());
}
