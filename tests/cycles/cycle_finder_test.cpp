/*
 * Runs the cycle search end to end in a test program with scripted answers and compares its
 * questions, window fields, turning-point file and failure details with literal expectations.
 * Readings given as seconds and values become database lines, and countRuns takes them through
 * findCycles with a plain-text writer for the cycle data. Answers and settings have to be in place
 * before a search starts, because it asks for them while it runs. The later tests hold two ways of
 * reading the same lines against each other: blocks against queries in the finder, and a live
 * search started from kept blocks against one started by query.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include "core/program_files.h"
#include "cycles/cycle_finder.h"
#include "cycles/kept_search.h"
#include "cycles/live_search.h"
#include "cycles/run_gap.h"
#include "cycles/turning_point_file.h"
#include "cycles/value_blocks.h"
#include "store/database.h"
#include "store/line_blocks.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The text is the same for every failure tested here; the cause is looked for in the window's
// details instead.
const QString kFailure = QStringLiteral("Det oppstod en feil i denne rutinen");
// Expected texts such as 03.12.2012 10:01:10 are this time plus a reading's seconds, here 70, so
// moving it breaks the literals.
const DateTime kStart = at(2012, 12, 3, 10, 0, 0);

// One value of column C, `second` seconds after the first line.
struct Reading {
    // May be negative or fall back from one reading to the next, which gives logs whose times run
    // against their ID order.
    int second;
    double value;
};

std::vector<Line> linesOf(const std::vector<Reading>& readings) {
    std::vector<Line> lines;
    // The list isn't sorted by time. Lines get their IDs in list order, and several cases depend
    // on ID order and time order being different.
    for (const Reading& r : readings) lines.push_back({kStart.addSeconds(r.second), {r.value}, {}});
    return lines;
}

// Lines every 10 s from `from`, the values in order.
std::vector<Reading> run(int from, std::initializer_list<double> values) {
    std::vector<Reading> readings;
    int second = from;
    for (const double v : values) {
        // run(60, {0.5, 0.4, 0.6}) gives seconds 60, 70 and 80. Ten seconds is the largest gap
        // that holds a run together by default, so neighbouring values below the threshold form
        // one run.
        readings.push_back({second, v});
        second += 10;
    }
    return readings;
}

// Joins without sorting, so the lines of b get the later IDs even when their times are earlier.
std::vector<Reading> operator+(std::vector<Reading> a, const std::vector<Reading>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

QByteArray lineText(const ValueLine& line) {
    // Seventeen significant digits bring a double back exactly and the C locale keeps the decimal
    // point, so two results that differ in the last bit also differ as text, whatever region the
    // program runs under.
    return QByteArray::number(line.id) + ' ' + QByteArray::number(line.time.seconds()) + ' ' +
           QLocale::c().toString(line.value, 'g', 17).toLatin1();
}

QByteArray runText(const FoundRun& run) {
    // A run without a turning line shows a dash, so a missing extreme can't pass for a line.
    return lineText(run.first) + ';' + lineText(run.last) + ';' + lineText(run.nextFirst) + ';' +
           (run.turningLine ? lineText(*run.turningLine) : QByteArray("-"));
}

// The finder with a cycle data file that lists what it found: the search, then each run's lines.
Outcome countRuns(Session& session, const FinderReading& reading = {}) {
    return findCycles(
        session,
        [](Connection&, const FoundCycles& found) {
            // The head line holds the letter, direction, threshold and offset that the search
            // handed over, so a comparison of cycle data also catches a search that read its input
            // differently.
            QByteArray text = found.letter.toLatin1() + (found.adsorption ? " adsorpsjon " : " desorpsjon ") +
                              QLocale::c().toString(found.threshold, 'g', 17).toLatin1() + ' ' +
                              QLocale::c().toString(found.offsetMinutes, 'g', 17).toLatin1() + '\n';
            for (const FoundRun& run : found.runs) text += runText(run) + '\n';
            return text;
        },
        reading);
}

// A program whose column list holds "CO2" as C, with the first line (value 5) at kStart followed by
// `readings`.
class CycleProgram : public TestProgram {
  public:
    explicit CycleProgram(const std::vector<Reading>& readings,
                          const QLocale& testLocale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                          const QStringList& headings = {QStringLiteral("CO2")})
        : TestProgram(testLocale) {
        // The column file is written before start, since a program without one refuses the search.
        // Clearing the transcript afterwards lets the tests count only the search's own messages.
        writeColumnFile(folder, headings);
        start();
        window.clearTranscript();
        // An empty list leaves the table without even the first line. The empty-table case needs
        // that, and so do the tests that insert their own lines.
        if (!readings.empty())
            insertLines(session->connection(), linesOf(std::vector<Reading>{{0, 5.0}} + readings));
    }

    Outcome find(const QString& offset, const QString& threshold) {
        // Each answer is filed under the title of the input box that asks for it, so the titles
        // here must match the search's word for word.
        window.setInputAnswer(QStringLiteral("Start søking"), offset);
        window.setInputAnswer(QStringLiteral("Minste verdi"), threshold);
        return countRuns(*session);
    }

    QByteArray turningPointFile() const { return folder.readFile(QLatin1String(kTurningPointFile)); }
    bool hasTurningPointFile() const { return QFile::exists(folder.file(QLatin1String(kTurningPointFile))); }
    // Formats through the session's regional settings, the zero date-time included, so
    // expectations follow the locale the program was started with.
    QString text(DateTime t) const { return session->regional().dateTimeText(t); }
};

DateTime second(int s) {
    // Names a reading's time in the expectations: second(70) is 10:01:10.
    return kStart.addSeconds(s);
}

struct ScanCase {
    const char* name;
    std::vector<Reading> readings;
    bool adsorption;
    // One less than the runs found: the last run has no later run to close it and isn't counted.
    int cycles;
    // Whole minutes, cut and not rounded; it stays 0 until there is a fourth run.
    int interval;
    std::vector<DateTime> turningPoints;  // the zero date-time for an empty window
};

}  // namespace

// The cases hold the rules of a scan with threshold 1. A run goes on while found lines lie at most
// 10 s apart, and its window reaches from its first line up to, but not including, its last. With
// 0.5 at 60, 0.2 at 70 and 0.4 at 81, the first run is 60 to 70, so its turning point is 60
// although 70 is lower. A single line gives an empty window and the zero date-time.
TEST(CycleFinder, ScanRules) {
    // The extreme is sought among all lines in the window's time span, not just those below the
    // threshold. In the desorption case 3.0 at second 65 wins, and it doesn't end the run either,
    // because the gap is measured between the found lines at 60 and 70.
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
        // The fields checked below are filled in only when the question is answered with yes.
        program.window.setQuestionAnswer(true);
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Done);
        EXPECT_EQ(program.window.fieldText(Field::Text6), QString::number(c.cycles));
        EXPECT_EQ(program.window.fieldText(Field::Text5), QString::number(c.interval));
        QStringList texts;
        for (const DateTime t : c.turningPoints) texts.append(program.text(t));
        // Times are joined by exclamation marks, with one line end after the last. With no closed
        // run the file is still written and holds just the line end.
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
    // The runs at 60 to 80, 300 and 900 give two cycles with a threshold of 0.55; a larger number
    // would add the line at 600 and give three. The second run is a single line, so the file ends
    // in the zero date-time, which one region writes as 00:00:00 and the other as 12:00:00 AM.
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
        // The answer no shows up as Nei at the end of the transcript line; the turning-point file
        // is expected all the same.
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
    // Four single-line runs close three cycles. The interval goes from second 600 to second 1000,
    // and those 400 s are cut to 6 minutes.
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
        // These fields are no part of the suggestion, so even a yes has to leave them at their
        // defaults.
        for (const Field untouched : {Field::Text1, Field::Text2, Field::Text4})
            EXPECT_EQ(program.window.fieldText(untouched), defaultFieldText(untouched));
        // The file doesn't depend on the answer: the three closed runs have empty windows, so
        // three zero date-times are written both times.
        EXPECT_EQ(program.turningPointFile(), QByteArray("00:00:00!00:00:00!00:00:00\r\n"));
    }
}

TEST(CycleFinder, SearchStartIsStrictlyAfterTheFirstLinePlusWholeMinutes) {
    // 1.9 minutes are cut to 1: the line at exactly 10:01:00 is neither the minimum nor found.
    CycleProgram program(std::vector<Reading>{{60, 0.01}, {70, 0.3}, {80, 0.4}, {300, 0.5}});
    program.window.setQuestionAnswer(false);
    EXPECT_EQ(program.find(QStringLiteral("1,9"), QStringLiteral("1")), Outcome::Done);
    const QStringList& t = program.window.transcript();
    // Two input boxes and the closing question; one message more would shift the entries checked
    // below.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t.at(0), QStringLiteral("? Start søking: Start søking etter X minutter [50] -> 1,9"));
    EXPECT_EQ(t.at(1),
              QStringLiteral("? Minste verdi: Den minste verdien er 0,3. Oppgi søkeverdien som skal brukes "
                             "under: [30] -> 1"));
    EXPECT_TRUE(t.at(2).contains(QStringLiteral("tidspunktet 03.12.2012 10:01:10 (1 minutter")));
    // The found lines are 70, 80 and 300. The first run's window holds just 70, since 80 is its
    // last line, and the run at 300 stays open and adds no time.
    EXPECT_EQ(program.turningPointFile(), QByteArray("03.12.2012 10:01:10\r\n"));
}

TEST(CycleFinder, FailuresTakeTheOneFailurePathWithTheirCause) {
    const QStringList co2{QStringLiteral("CO2")};
    const char* const notANumber =
        "er ikke et tall fra -3,402823E+38 til 3,402823E+38 med «,» som desimaltegn.";
    struct FailureCase {
        const char* name;
        // std::nullopt stands for Cancel in the input box, which has a message of its own, apart
        // from that for an answer left empty.
        std::optional<QString> offset;
        std::optional<QString> threshold;
        QStringList headings;
        // An old turning-point file survives a failure that comes before the threshold question
        // and is gone when the threshold itself is what fails. The column that isn't in the
        // database counts as an early failure, so the file remains there too.
        bool oldFileRemains;
        QString details;  // what the details hold
    };
    // The large offsets lie on both sides of the calendar's end. 1000000000 minutes are about
    // 1,900 years and still reach a valid date, so the search fails for lack of values, while
    // 5000000000 are about 9,500 years and pass the year 9999. In the last case the codes count
    // from C for the first heading, which makes the eleventh M.
    const FailureCase cases[] = {
        {"Cancel at the offset", std::nullopt, QStringLiteral("1"), co2, true,
         QStringLiteral("Starten av søket (minutter) ble ikke oppgitt: inndataboksen ble avbrutt.")},
        {"an offset that is no number", QStringLiteral("tja"), QStringLiteral("1"), co2, true,
         QStringLiteral("Starten av søket (minutter) «tja» ") + QString::fromUtf8(notANumber)},
        {"an offset past ten thousand years", QStringLiteral("99999999999"), QStringLiteral("1"), co2, true,
         QStringLiteral(
             "Starten av søket, 1E+11 minutter etter den første linjen, ligger utenfor årene 0 til 9999.")},
        {"an offset past the year 9999", QStringLiteral("5000000000"), QStringLiteral("1"), co2, true,
         QStringLiteral("Starten av søket, 5000000000 minutter etter den første linjen, ligger utenfor årene "
                        "0 til 9999.")},
        {"an offset past the last line", QStringLiteral("1000000000"), QStringLiteral("1"), co2, true,
         QStringLiteral("Kolonnen har ingen verdi etter starten av søket, ")},
        {"Cancel at the threshold", QStringLiteral("0"), std::nullopt, co2, false,
         QStringLiteral("Søkeverdien ble ikke oppgitt: inndataboksen ble avbrutt.")},
        {"an empty threshold", QStringLiteral("0"), QStringLiteral(""), co2, false,
         QStringLiteral("Søkeverdien er tom. Skriv et tall.")},
        {"a threshold with the wrong separator", QStringLiteral("0"), QStringLiteral("0.5"), co2, false,
         QStringLiteral("Søkeverdien «0.5» ") + QString::fromUtf8(notANumber)},
        {"a column code after L",
         QStringLiteral("0"),
         QStringLiteral("1"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
          QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"),
          QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("CO2")},
         true,
         QStringLiteral("Databasefeil: kolonnen «M» finnes ikke i databasen.")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        CycleProgram program(run(60, {0.5}) + run(300, {0.5}),
                             QLocale(QLocale::NorwegianBokmal, QLocale::Norway), c.headings);
        // The file name is spelled out here while hasTurningPointFile goes by the constant, so the
        // cases that expect the old file to remain pass only when both mean the same file.
        program.folder.writeFile(QStringLiteral("\\snupunkter.txt"), "gammel\r\n");
        program.window.setInputAnswer(QStringLiteral("Start søking"), c.offset);
        program.window.setInputAnswer(QStringLiteral("Minste verdi"), c.threshold);
        // countRuns is called directly because find would replace the answers just set and has no
        // way to pass a Cancel.
        EXPECT_EQ(countRuns(*program.session), Outcome::Failed);
        ASSERT_FALSE(program.window.transcript().isEmpty());
        EXPECT_EQ(program.window.transcript().last(), kFailure);
        EXPECT_EQ(program.window.icons().last(), MessageIcon::Information);
        ASSERT_EQ(program.window.details().size(), 1);
        // Only the beginning is compared, since some causes go on with a time or with advice.
        EXPECT_TRUE(program.window.details().last().startsWith(c.details))
            << program.window.details().last().toStdString();
        // A failure must end the busy state just as a finished search does.
        EXPECT_FALSE(program.window.busy());
        EXPECT_EQ(program.hasTurningPointFile(), c.oldFileRemains);
    }
}

TEST(CycleFinder, NoChosenColumnTakesTheFailurePathAndSaysChooseOne) {
    CycleProgram program(run(60, {0.5}) + run(300, {0.5}));
    program.folder.writeFile(QLatin1String(kTurningPointFile), "gammel\r\n");
    // Index -1 clears the selection. The search gives up before it touches the old file.
    program.window.selectColumn(-1);
    EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailure);
    EXPECT_EQ(program.window.details(), QStringList{QStringLiteral("Velg en kolonne i lista først.")});
    EXPECT_TRUE(program.hasTurningPointFile());
}

TEST(CycleFinder, ThresholdsThatAreNoSingleNumberAreNamedInTheDetails) {
    // 1e999 is too large for a double, 1e39 only for a single, whose limit is about 3.4E+38. The C
    // library's strtod would accept nan, inf and 0x10, but here they are no numbers.
    for (const char* threshold : {"abc", "nan", "inf", "-inf", "1e999", "1e39", "0x10", " ", "1,5,0", "1e"}) {
        SCOPED_TRACE(threshold);
        CycleProgram program(run(60, {0.5}) + run(300, {0.5}));
        EXPECT_EQ(program.find(QStringLiteral("0"), QLatin1String(threshold)), Outcome::Failed);
        EXPECT_EQ(program.window.transcript().last(), kFailure);
        ASSERT_EQ(program.window.details().size(), 1);
        // The message for an empty answer and the one for a wrong number both open with this word,
        // so the blank text can go through the same check.
        EXPECT_TRUE(program.window.details().last().startsWith(QStringLiteral("Søkeverdien ")))
            << program.window.details().last().toStdString();
    }
}

TEST(CycleFinder, NoValueAfterTheSearchStartFailsBeforeTheThresholdQuestion) {
    {
        SCOPED_TRACE("the start past the last line");
        CycleProgram program(run(60, {0.5}));
        program.folder.writeFile(QLatin1String(kTurningPointFile), "gammel\r\n");
        // No threshold answer is set. The start, 10:10:00, lies past the last line at 10:01:00,
        // and the search has to fail before it would ask.
        program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("10"));
        EXPECT_EQ(countRuns(*program.session), Outcome::Failed);
        // The offset question and the failure message, with no threshold question between them.
        EXPECT_EQ(program.window.transcript().size(), 2);
        EXPECT_EQ(program.window.transcript().last(), kFailure);
        EXPECT_EQ(
            program.window.details(),
            QStringList{QStringLiteral("Kolonnen har ingen verdi etter starten av søket, 03.12.2012 10:10:00 "
                                       "(10 minutter etter den første linjen). Velg en tidligere start.")});
        EXPECT_TRUE(program.hasTurningPointFile());
    }
    {
        SCOPED_TRACE("a log whose time runs backwards");
        // By ID the first line is from 10:00:00 and the last, 300 s earlier, from 09:55:00. No
        // line lies after a start at 10:01:00, and because the ends are in the wrong order the
        // details add the hint about sorting.
        CycleProgram program(run(-600, {0.5, 0.4}) + run(-300, {0.5}));
        EXPECT_EQ(program.find(QStringLiteral("1"), QStringLiteral("1")), Outcome::Failed);
        ASSERT_EQ(program.window.details().size(), 1);
        EXPECT_TRUE(program.window.details().last().endsWith(QStringLiteral(
            "\nLinjene går bakover i tid: den første er fra 03.12.2012 10:00:00, den siste fra "
            "03.12.2012 09:55:00. Søket går fremover i tid fra den første linjen; sorter loggen "
            "etter tid og importer den på nytt.")))
            << program.window.details().last().toStdString();
    }
}

TEST(CycleFinder, EndsQuietlyOrWithItsMessages) {
    {
        SCOPED_TRACE("no column list");
        // A plain TestProgram, since CycleProgram would write a column list.
        TestProgram program;
        program.start();
        EXPECT_EQ(countRuns(*program.session), Outcome::Refused);
        EXPECT_EQ(program.window.transcript(), QStringList{QStringLiteral("Ingen data importert")});
    }
    {
        SCOPED_TRACE("empty table: only the first question");
        CycleProgram program({});
        program.folder.writeFile(QLatin1String(kTurningPointFile), "gammel\r\n");
        EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Refused);
        // The offset is asked for before an empty table ends the search, so one question shows
        // even without lines.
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
        // The threshold was accepted here, so the old file is already gone when the scan finds
        // nothing. The empty table above ends the search earlier and keeps its file.
        EXPECT_FALSE(program.hasTurningPointFile());
    }
}

namespace {

QStringList planOf(Connection& db, const QString& query) {
    // SQLite answers EXPLAIN QUERY PLAN with one row per step; the detail column says in words
    // whether a table is searched or scanned and through which index.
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
        // Both directions are explained, because one asks for the smallest value and the other for
        // the largest, and the planner may treat them differently.
        const QStringList steps =
            planOf(db, turningPointQuery(QStringLiteral("L"), kStart, second(600), adsorption));
        const std::string plan = steps.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(steps.join(QLatin1Char('|')).contains(QLatin1String("USING INDEX DataLinjer_Tidsnokkel")))
            << plan;
        // A scan is accepted when its text has USING, which means it goes through an index; a bare
        // SCAN reads the whole table.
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
    // TEMP B-TREE in a plan means that SQLite collects and sorts the rows before it can hand out
    // the first one.
    EXPECT_FALSE(search.join(QLatin1Char('|')).contains(QLatin1String("TEMP B-TREE")))
        << search.join(QLatin1Char('|')).toStdString();
    // Column letters are upper case. Another name is refused while the query text is being built,
    // before a database is involved.
    EXPECT_THROW(minimumQuery(QStringLiteral("c"), kStart), DbError);
}

TEST(CycleFinder, CycleCountStopsAt32767) {
    // Single-line runs 20 s apart: n runs close n - 1 of them.
    std::vector<Reading> readings;
    // 20 s is more than the 10 s that hold a run together. The loop gives 32768 runs and so 32767
    // closed ones, the largest count that fits a signed 16-bit number.
    for (int i = 0; i < 32768; ++i) readings.push_back({60 + 20 * i, 0.5});
    CycleProgram program(readings);
    EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Done);
    EXPECT_EQ(program.window.fieldText(Field::Text6), QStringLiteral("32767"));

    // One more run, 20 s after the last, closes the 32768th and takes the count past the limit.
    insertLines(program.session->connection(), linesOf({{60 + 20 * 32768, 0.5}}));
    EXPECT_EQ(program.find(QStringLiteral("0"), QStringLiteral("1")), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailure);
    // The details tell why: too many runs below the threshold.
    ASSERT_FALSE(program.window.details().isEmpty());
    EXPECT_TRUE(program.window.details().last().contains(QLatin1String("32 767")));
    // The first search wrote a file; after the failed one it must be gone, or it would look like
    // the result of the new search.
    EXPECT_FALSE(program.hasTurningPointFile());
}

namespace {

struct FinderCase {
    const char* name;
    std::vector<Reading> readings;
    const char* change;  // SQL run after the lines are in, or nullptr
    bool adsorption;
    // Whole minutes, because the test also converts this text to an int for the start of its own
    // block read.
    const char* offset;
    // Typed as in the Norwegian region, with a decimal comma.
    const char* threshold;
    bool inBlocks;  // false where the finder must fall back to its queries
};

// What one search shows and leaves.
struct Results {
    Outcome outcome;
    QStringList transcript;
    QStringList fields;
    // Left empty when the search has written no such file; the same goes for cycleData.
    QByteArray turningPoints;
    QByteArray cycleData;
};

// EXPECT_EQ compares whole results with this and prints both through the operator below when they
// differ.
bool operator==(const Results& a, const Results& b) {
    return a.outcome == b.outcome && a.transcript == b.transcript && a.fields == b.fields &&
           a.turningPoints == b.turningPoints && a.cycleData == b.cycleData;
}

std::ostream& operator<<(std::ostream& out, const Results& r) {
    return out << "outcome " << static_cast<int>(r.outcome) << "\n"
               << r.transcript.join(QLatin1Char('\n')).toStdString() << "\nfields "
               << r.fields.join(QLatin1Char(' ')).toStdString() << "\n"
               << r.turningPoints.toStdString() << r.cycleData.toStdString();
}

// Puts the three fields that a search can set back to their defaults and removes its two files
// first. What is read afterwards then comes from this search; without that, one that wrote nothing
// would show the results of the search before it.
Results search(TestProgram& program, const FinderReading& reading) {
    for (const Field f : {Field::Text3, Field::Text5, Field::Text6})
        program.window.setFieldText(f, defaultFieldText(f));
    QFile::remove(program.folder.file(QLatin1String(kTurningPointFile)));
    QFile::remove(program.folder.file(QLatin1String(kCycleDataFile)));
    program.window.clearTranscript();
    Results r;
    r.outcome = countRuns(*program.session, reading);
    r.transcript = program.window.transcript();
    for (const Field f : {Field::Text3, Field::Text5, Field::Text6}) r.fields << program.window.fieldText(f);
    if (QFile::exists(program.folder.file(QLatin1String(kTurningPointFile))))
        r.turningPoints = program.folder.readFile(QLatin1String(kTurningPointFile));
    if (QFile::exists(program.folder.file(QLatin1String(kCycleDataFile))))
        r.cycleData = program.folder.readFile(QLatin1String(kCycleDataFile));
    return r;
}

// Dips of several lengths between lines above the threshold, so that blocks of one to a few lines
// cut through runs, windows and extremes.
std::vector<Reading> dips() {
    // With threshold 1 the runs are 70 to 100, 400, 710 to 750, 1100, 1120, 1500 to 1520 and 1900:
    // seven, of which the last stays open. 1100 and 1120 are separate because 20 s lie between
    // them.
    return run(60, {2, 0.5, 0.3, 0.2, 0.4, 2}) + run(400, {0.1}) + run(700, {2, 0.3, 0.3, 0.2, 0.2, 0.6, 2}) +
           run(1100, {0.9, 2, 0.25}) + run(1500, {0.4, 0.35, 0.3}) + run(1900, {0.5});
}

// Lines whose times run back: a late line opens a block that holds earlier ones, inside the
// window of the run before.
std::vector<Reading> outOfOrder() {
    // The line at second 65 is stored after the one at 200, yet its 0.05 is the lowest value in
    // the first run's window. A reader that looked only at the IDs between the window's ends would
    // miss it.
    return std::vector<Reading>{{60, 0.5},  {70, 0.4},  {80, 0.3},  {200, 2.0},  {65, 0.05},
                                {75, 9.0},  {90, 0.6},  {400, 0.5}, {410, 0.45}, {300, 0.4},
                                {310, 0.1}, {600, 0.5}, {605, 0.2}, {900, 0.2}};
}

}  // namespace

TEST(CycleFinderBlocks, GivesWhatTheQueriesGive) {
    // Some cases turn on exact values. With a start of 2 minutes, seconds 30 and 50 are left out
    // although their IDs lie between later lines. With the threshold 8,23202E-12 an equal value
    // isn't below it, so second 70 with 8.2320199e-12 is a run of its own. Zero and minus zero
    // compare equal but can be written differently, so the smallest value in the threshold
    // question has to agree as well.
    const FinderCase cases[] = {
        {"dips across block edges", dips(), nullptr, true, "0", "1", true},
        {"desorption: the largest line of a window lies above the threshold", dips(), nullptr, false, "0",
         "1", true},
        {"equal extremes in different blocks, the first in ID order",
         run(60, {0.2, 0.7, 0.2, 0.2, 0.9}) + run(400, {0.9, 0.2, 0.9}) + run(700, {0.5}), nullptr, false,
         "0", "1", true},
        {"times out of ID order", outOfOrder(), nullptr, true, "0", "1", true},
        {"times out of ID order, desorption", outOfOrder(), nullptr, false, "0", "1", true},
        {"null values and null times", dips(),
         "UPDATE DataLinjer SET C = NULL WHERE ID IN (4, 9, 15); UPDATE DataLinjer SET DatoTid = NULL WHERE "
         "ID IN "
         "(5, 12)",
         true, "0", "1", true},
        {"lines before the search start between later ones",
         run(60, {0.5, 0.1}) +
             std::vector<Reading>{{200, 0.3}, {30, 0.01}, {210, 0.2}, {50, 0.02}, {220, 0.4}} +
             run(600, {0.3}),
         nullptr, true, "2", "1", true},
        {"a value equal to the threshold as the engine reads it",
         std::vector<Reading>{{60, 8.23202e-12},
                              {70, 8.2320199e-12},
                              {80, 8.23202e-12},
                              {300, 1e-12},
                              {310, 8.23202e-12},
                              {600, 1e-12}},
         nullptr, true, "0", "8,23202E-12", true},
        {"a whole threshold", run(60, {1.0, 0.999, 1.0}) + run(300, {0.5, 1.0}) + run(600, {0.2}), nullptr,
         true, "0", "1", true},
        {"no line below the threshold", dips(), nullptr, true, "0", "0,01", true},
        {"no line after the search start", run(60, {0.5}), nullptr, true, "20", "1", true},
        {"a text value after the start", dips(), "UPDATE DataLinjer SET C = 'tekst' WHERE ID = 6", false, "0",
         "1", false},
        {"a smallest value of zero given with both signs",
         std::vector<Reading>{{60, 0.0}, {70, -0.0}, {300, 0.5}, {600, -0.0}}, nullptr, true, "0", "1", true},
        {"a time without a key in a table without the time-key index", dips(),
         "DROP INDEX DataLinjer_Tidsnokkel; UPDATE DataLinjer SET DatoTid = 1.5e13 WHERE ID = 7", true, "0",
         "1", false},
    };
    // Blocks of one to a few lines, the cache too small or none; and a first walk in two parts.
    const BlockLimits limits[] = {
        {1, 0, {1, 1, 0}, false}, {2, 3, {1, 1, 0}, false}, {3, 0, {2, 2, 1, false}, false}, {}};
    // Kept blocks of one to a few lines at three levels, and of two levels.
    const BlockSizes keptSizes[] = {{1, 4, 3}, {3, 16, 2}};
    for (const FinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime searchStart = kStart.addMinutes(QString::fromUtf8(c.offset).toInt());
        const std::vector<Line> lines = linesOf(std::vector<Reading>{{0, 5.0}} + c.readings);
        // The lines as inserted, then the blocks kept of them; and their first half inserted with its
        // blocks kept, the rest appended and the blocks brought up to it.
        for (const bool appended : {false, true}) {
            SCOPED_TRACE(appended ? "appended" : "inserted");
            CycleProgram program({});
            Connection& db = program.session->connection();
            // In the appended pass the lines go in as two halves; in the other the whole list goes
            // in at once and blocks are kept later, once for each size.
            const auto half = static_cast<std::ptrdiff_t>(appended ? lines.size() / 2 : lines.size());
            insertLines(db, {lines.begin(), lines.begin() + half});
            if (appended) {
                // Blocks are kept before the second half is in, so that extendLineBlocks has older
                // ones to bring up to date.
                keepLineBlocks(db, {2, 2, 3});
                insertLines(db, {lines.begin() + half, lines.end()});
                extendLineBlocks(db);
            }
            // In the appended pass this comes after the blocks were kept; in the other pass blocks
            // are built from lines that are already changed.
            if (c.change != nullptr)
                for (const QString& statement : QString::fromUtf8(c.change).split(QLatin1Char(';')))
                    db.execute(statement);
            program.window.setAdsorption(c.adsorption);
            program.window.setQuestionAnswer(true);
            program.window.setInputAnswer(QStringLiteral("Start søking"), QString::fromUtf8(c.offset));
            program.window.setInputAnswer(QStringLiteral("Minste verdi"), QString::fromUtf8(c.threshold));

            // With the blocks switched off, this search is the yardstick for the ones below.
            // Taking it once is enough, as the lines don't change after it.
            const Results queries = search(program, FinderReading{false, {}, {}});
            // A finder that fell back to its queries would match them without proving a thing, so
            // the first check pins down whether blocks can be read at all. They can't for a text
            // value, nor for a time without a key when the index is gone.
            const auto expectTheQueries = [&](const BlockLimits& limit) {
                EXPECT_EQ(ValueBlocks::read(db, QStringLiteral("C"), searchStart, limit).has_value(),
                          c.inBlocks);
                EXPECT_EQ(search(program, FinderReading{true, limit, {}}), queries);
            };
            if (appended) {
                // A change of the lines dropped the blocks.
                EXPECT_EQ(keptLineBlocks(db, QStringLiteral("C")).has_value(), c.change == nullptr);
                // With the default limits the extended blocks are read where they still stand;
                // where a change dropped them, blocks can only come from a walk through the lines.
                expectTheQueries({});
                continue;
            }
            for (const BlockLimits& limit : limits) {
                SCOPED_TRACE(limit.linesPerBlock);
                expectTheQueries(limit);
            }
            for (const BlockSizes& sizes : keptSizes) {
                SCOPED_TRACE(sizes.finest);
                keepLineBlocks(db, sizes);
                // Without kept blocks the next check would walk the lines instead and pass without
                // having tried this size.
                ASSERT_TRUE(keptLineBlocks(db, QStringLiteral("C")));
                expectTheQueries({});
            }
        }
    }
}

TEST(CycleFinder, TheLargestGapInsideARunIsASetting) {
    // A log sampled every 30 s: two dips of four lines each, then the plateau again.
    std::vector<Reading> readings;
    // Forty lines with dips at 60 to 150 and 600 to 690. A gap of 10 s makes each of the eight low
    // lines a run, which closes seven; a gap of 60 s joins each dip into one run, which closes
    // one.
    for (int s = 30; s <= 1200; s += 30)
        readings.push_back({s, (s >= 60 && s <= 150) || (s >= 600 && s <= 690) ? 0.1 : 5.0});
    const struct {
        const char* name;
        const char* kept;  // gapSeconds under [cycles] in Bremlo.ini; nullptr: none
        // A gap given this way wins over the kept one and isn't written back: the file still says
        // 10 after a search with 60.
        std::optional<std::int64_t> given;
        const char* field;      // the window's field; empty: the window has none
        const char* found;      // the start of the finder's question; nullptr: it fails
        // Held as text, so that a kept line which is no gap, such as 1.5, is seen to stay as it
        // was.
        const char* keptAfter;  // gapSeconds after the search; nullptr: none
        // Set where the window's own field is no gap: the search then ends as Refused with a
        // message, while a bad line in the ini file ends as Failed.
        bool refused = false;
    } cases[] = {
        {"ten seconds unless set: every line a run of its own", nullptr, std::nullopt, "",
         "Det ble funnet 7 sykluser.", nullptr},
        {"kept in Bremlo.ini", "60", std::nullopt, "", "Det ble funnet 1 sykluser.", "60"},
        {"given for the run, over the kept one", "10", 60, "", "Det ble funnet 1 sykluser.", "10"},
        {"the window's field, kept for the next search", "10", std::nullopt, " 60 ",
         "Det ble funnet 1 sykluser.", "60"},
        {"the window's field at the default removes the line", "60", std::nullopt, "10",
         "Det ble funnet 7 sykluser.", nullptr},
        {"a field that is no gap is refused", "60", std::nullopt, "1,5", "«1,5» er ikke et opphold i et løp",
         "60", true},
        {"a kept line that is no gap", "1.5", std::nullopt, "", nullptr, "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CycleProgram program(readings);
        const QString ini = program.folder.file(QLatin1String(kConfigFile));
        // The temporary QSettings writes its change when it is destroyed at the end of the
        // statement, so the file is ready before the search reads it.
        if (c.kept)
            QSettings(ini, QSettings::IniFormat)
                .setValue(QStringLiteral("cycles/gapSeconds"), QLatin1String(c.kept));
        program.window.setQuestionAnswer(false);
        program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
        program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("1"));
        program.window.setRunGapText(QLatin1String(c.field));
        FinderReading reading;
        reading.runGapSeconds = c.given;
        const Outcome outcome = countRuns(*program.session, reading);
        const QString transcript = program.window.transcript().join(QLatin1Char('\n'));
        if (c.found) {
            EXPECT_EQ(outcome, c.refused ? Outcome::Refused : Outcome::Done);
            EXPECT_TRUE(transcript.contains(QString::fromUtf8(c.found))) << transcript.toStdString();
        } else {
            EXPECT_EQ(outcome, Outcome::Failed);
            const QString details = program.window.details().join(QLatin1Char('\n'));
            // The details quote the line with its section, so that it can be found in the file;
            // 1.5 is refused because a gap is whole seconds.
            EXPECT_TRUE(details.contains(QStringLiteral("Linja gapSeconds=1.5 under [cycles]")))
                << details.toStdString();
            EXPECT_FALSE(program.hasTurningPointFile());
        }
        // A new object sees what the search left behind. A removed key gives an empty string,
        // which is what a nullptr in keptAfter stands for.
        const QSettings after(ini, QSettings::IniFormat);
        EXPECT_EQ(after.value(QStringLiteral("cycles/gapSeconds")).toString(),
                  c.keptAfter ? QString::fromLatin1(c.keptAfter) : QString());
    }
    // 86400 s, one day, is the largest gap accepted. 0, 86401 and a fraction give no value instead
    // of a clipped or rounded one, while blanks around a number are allowed.
    for (const auto& [text, seconds] :
         std::vector<std::pair<QString, std::optional<std::int64_t>>>{{"60", 60},
                                                                      {" 30 ", 30},
                                                                      {"86400", 86400},
                                                                      {"0", {}},
                                                                      {"86401", {}},
                                                                      {"1.5", {}},
                                                                      {"", {}},
                                                                      {"abc", {}}})
        EXPECT_EQ(parseRunGap(text), seconds) << text.toStdString();
}

namespace {

struct LiveCase {
    const char* name;
    std::vector<Reading> readings;
    const char* change;  // SQL run on the lines before their blocks are kept, or nullptr
    bool adsorption;
    int offsetMinutes;
    // Written with a decimal point, as SQL has it, where the finder's cases hold typed text with a
    // comma.
    const char* threshold;  // as the search's statement reads it
    std::int64_t gapSeconds;
    std::optional<BlockSizes> kept;  // none: no blocks kept
    bool fromBlocks;                 // false where the start must read the lines by the query
};

// What a live search holds: its closed runs with their turning points, the open run and the time
// of the last line read.
std::string stateOf(const LiveSearch& live) {
    // Asking for as many runs as there are, together with the open one, puts the whole state into
    // the text, so two searches can be compared as strings.
    const FoundCycles found = live.found(live.runs().size(), true);
    QByteArray text = live.turningPointText(found.runs.size()).toUtf8() + '\n';
    for (const FoundRun& run : found.runs) text += runText(run) + '\n';
    text += found.openRun ? "open " + runText(*found.openRun) : QByteArray("no open run");
    // The last line's time is included because a search that has read fewer lines could still hold
    // the same runs.
    return (text + " last " + QByteArray::number(live.lastLineTime().seconds())).toStdString();
}

}  // namespace

TEST(LiveSearch, StartFromTheKeptBlocksHoldsWhatTheQueryReads) {
    // The first number is the count of lines in a finest block. With ones every line is a block's
    // edge; with threes a run can begin or end inside a block.
    const BlockSizes ones{1, 4, 3}, threes{3, 4, 2};
    // A gap of 400 s joins the whole of dips(), whose found lines lie at most 380 s apart, so only
    // an open run remains. A start of 12 minutes is second 720: the line at exactly 720 is left
    // out and reading begins at 730, in the middle of a dip.
    const LiveCase cases[] = {
        {"dips across blocks of one line", dips(), nullptr, true, 0, "1", 10, ones, true},
        {"dips across blocks of three lines", dips(), nullptr, true, 0, "1", 10, threes, true},
        {"desorption", dips(), nullptr, false, 0, "1", 10, threes, true},
        {"a wider run gap joins dips", dips(), nullptr, true, 0, "1", 400, threes, true},
        {"a start offset inside a block", dips(), nullptr, true, 12, "0.35", 10, threes, true},
        {"times out of ID order", outOfOrder(), nullptr, true, 0, "1", 10, threes, true},
        {"times out of ID order, desorption", outOfOrder(), nullptr, false, 0, "1", 10, ones, true},
        {"no line below the threshold", dips(), nullptr, true, 0, "0.01", 10, threes, true},
        {"a text value in a kept block", dips(), "UPDATE DataLinjer SET C = 'tekst' WHERE ID = 6", true, 0,
         "1", 10, threes, false},
        {"no blocks kept", dips(), nullptr, true, 0, "1", 10, std::nullopt, false},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Line> lines = linesOf(std::vector<Reading>{{0, 5.0}} + c.readings);
        CycleProgram program({});
        Connection& db = program.session->connection();
        // Started on all the lines, inside a run near their end, and halfway; the rest appended
        // with the blocks brought up to them, as a follow's round does.
        for (const std::size_t stored : {lines.size(), lines.size() - 2, lines.size() / 2}) {
            SCOPED_TRACE(stored);
            // The program is reused for the three starting points, so the lines of the pass before
            // have to go first.
            db.execute(QStringLiteral("DELETE FROM DataLinjer"));
            // In the cases with dips() there are 22 lines, the first one included. 20 of them end
            // at second 1510, inside the run 1500 to 1520, and 11 end at 720, inside 710 to 750.
            // The run that is open at the start then has to be carried on by the lines appended
            // later.
            insertLines(db, {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(stored)});
            if (c.change != nullptr) db.execute(QString::fromUtf8(c.change));
            if (c.kept) keepLineBlocks(db, *c.kept);
            // LiveSearch::start gets no search as an argument, only the session, so the one to
            // follow has to be kept here first.
            keepSearch(db, {QStringLiteral("C"), c.adsorption, QString::fromUtf8(c.threshold),
                            static_cast<double>(c.offsetMinutes), c.gapSeconds});
            BlockLimits keptOnly;
            // Without the walk the read has only the kept blocks to go by, so its result tells
            // whether they can serve. A walk would hide that they can't.
            keptOnly.walk = false;
            EXPECT_EQ(ValueBlocks::read(db, QStringLiteral("C"), kStart.addMinutes(c.offsetMinutes), keptOnly)
                          .has_value(),
                      c.fromBlocks);

            std::optional<LiveSearch> fromBlocks = LiveSearch::start(*program.session);
            // The false keeps this search away from the blocks, which makes it the yardstick for
            // the other one.
            std::optional<LiveSearch> byQuery = LiveSearch::start(*program.session, false);
            // This has to stop the test on failure, since both optionals are dereferenced from
            // here on.
            ASSERT_TRUE(fromBlocks && byQuery);
            EXPECT_EQ(stateOf(*fromBlocks), stateOf(*byQuery));
            insertLines(db, {lines.begin() + static_cast<std::ptrdiff_t>(stored), lines.end()});
            if (c.kept) extendLineBlocks(db, *c.kept);
            // Both searches read on from the state they started with. On the pass where all lines
            // were stored at the start nothing has been added, and the texts still have to agree.
            fromBlocks->readNewLines();
            byQuery->readNewLines();
            EXPECT_EQ(stateOf(*fromBlocks), stateOf(*byQuery));
        }
    }
}

TEST(LiveSearch, BlocksThatDoNotReachTheLastLineLeaveTheStartToTheQuery) {
    const std::vector<Line> lines = linesOf(std::vector<Reading>{{0, 5.0}} + dips());
    CycleProgram program({});
    Connection& db = program.session->connection();
    const auto half = static_cast<std::ptrdiff_t>(lines.size() / 2);
    insertLines(db, {lines.begin(), lines.begin() + half});
    keepLineBlocks(db, {1, 4, 3});
    // The blocks now end at the eleventh of 22 lines, and extendLineBlocks is left out on purpose
    // of this case.
    insertLines(db, {lines.begin() + half, lines.end()});
    keepSearch(db, {QStringLiteral("C"), true, QStringLiteral("1"), 0, 10});
    // Blocks that stop short of the last line count as none, because a reader relying on them
    // would not see the lines after them.
    ASSERT_FALSE(keptLineBlocks(db, QStringLiteral("C")));
    // Blocks are allowed for this start, unlike the next, yet there are none to use, so it has to
    // find its own way to the query.
    const std::optional<LiveSearch> fromBlocks = LiveSearch::start(*program.session);
    const std::optional<LiveSearch> byQuery = LiveSearch::start(*program.session, false);
    ASSERT_TRUE(fromBlocks && byQuery);
    EXPECT_EQ(stateOf(*fromBlocks), stateOf(*byQuery));
    // The seven runs of dips() less the open one at 1900. A start from the blocks of the first
    // half alone would know just two closed runs, 70 to 100 and 400.
    EXPECT_EQ(fromBlocks->runs().size(), 6u);
}
