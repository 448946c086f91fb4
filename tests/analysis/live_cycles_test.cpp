// The cycles of a followed log: the kept search carried on over each round's new lines ends with
// the turning-point and cycle data files of a plain import and search of the final file, a cycle
// shows once the log holds the minutes after it, and the batch tool prints each cycle as it closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>

#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "analysis/live_cycles.h"
#include "core/program_files.h"
#include "cycles/kept_search.h"
#include "log_generator.h"
#include "store/import_command.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Dips of 20 minutes, 100 minutes apart, at 3 s, and the level of the dipping column.
struct Generated {
    QByteArray text;
    tools::LogFacts facts;
};

Generated generatedLog(std::int64_t lines) {
    tools::LogShape shape;
    shape.lines = lines;
    shape.stepSeconds = 3;
    shape.periodMinutes = 100;
    shape.dipMinutes = 20;
    shape.noise = 0.002;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    Generated log;
    log.facts = tools::writeLog(shape, out);
    std::fclose(out);
    log.text = QByteArray(buffer, static_cast<qsizetype>(size));
    std::free(buffer);
    return log;
}

void append(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::Append));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

void answerSearch(ScriptedWindow& window, const QString& threshold) {
    window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("1"));
    window.setInputAnswer(QStringLiteral("Minste verdi"), threshold);
    window.setQuestionAnswer(false);
    window.setAdsorption(true);
}

struct CycleFiles {
    QByteArray turningPoints;
    QByteArray data;
};

CycleFiles cycleFiles(const TestFolder& folder) {
    return {folder.readFile(QLatin1String(kTurningPointFile)),
            folder.readFile(QLatin1String(kCycleDataFile))};
}

// The files of a plain import and search of content.
CycleFiles plainSearch(const QByteArray& content, const QString& threshold) {
    TestProgram program;
    program.start();
    program.folder.writeFile(QStringLiteral("\\logg.csv"), content);
    program.window.setOpenFileAnswer(program.folder.file(QStringLiteral("\\logg.csv")));
    EXPECT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    answerSearch(program.window, threshold);
    EXPECT_EQ(countCycles(*program.session), Outcome::Done);
    return cycleFiles(program.folder);
}

int cyclesIn(const QByteArray& data) {
    const auto parsed = parseCycleData(data);
    return parsed ? static_cast<int>(parsed->figures.size()) : 0;
}

}  // namespace

// A log searched once and then followed in random chunks that split lines and fields: its cycles
// are written as they close, and the files end byte for byte as those of a plain import and
// search of the final file.
TEST(LiveCycles, AFollowedLogEndsWithTheCycleFilesOfASearchOfItsFinalFile) {
    const Generated log = generatedLog(20000);
    const QString threshold = QLocale(QLocale::NorwegianBokmal).toString(log.facts.level / 10, 'g', 7);
    TestProgram program;
    program.start();
    const QString file = program.folder.file(QStringLiteral("\\logg.csv"));
    const QByteArray& whole = log.text;
    // The first part holds two dips; the search is made on it, between two follows.
    const qsizetype searched = whole.size() / 4;
    program.folder.writeFile(QStringLiteral("\\logg.csv"), whole.left(searched));
    program.window.setOpenFileAnswer(file);
    program.window.setFileWaitHandler([](const QString&) { return false; });
    ASSERT_EQ(followLogWithCycles(*program.session), Outcome::Done);
    answerSearch(program.window, threshold);
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    ASSERT_TRUE(readKeptSearch(program.session->connection()));
    const int searchedCycles = cyclesIn(cycleFiles(program.folder).data);

    std::mt19937_64 random(5);
    std::vector<qsizetype> cuts;
    for (qsizetype at = searched; at < whole.size();
         at += std::uniform_int_distribution<qsizetype>(1, whole.size() / 30)(random))
        cuts.push_back(at);
    cuts.push_back(whole.size());
    std::size_t next = 1;
    std::vector<int> shown;  // cycles in the data file after each round
    program.window.setFileWaitHandler([&](const QString&) {
        shown.push_back(cyclesIn(program.folder.readFile(QLatin1String(kCycleDataFile))));
        if (next == cuts.size()) return false;
        append(file, whole.mid(cuts[next - 1], cuts[next] - cuts[next - 1]));
        ++next;
        return true;
    });
    std::vector<int> told;
    ASSERT_EQ(followLogWithCycles(*program.session,
                                  [&](const std::vector<CycleFigures>& figures) {
                                      for (const CycleFigures& f : figures) told.push_back(f.cycle);
                                  }),
              Outcome::Done);

    const CycleFiles expected = plainSearch(whole, threshold);
    const CycleFiles followed = cycleFiles(program.folder);
    EXPECT_EQ(followed.turningPoints, expected.turningPoints);
    EXPECT_EQ(followed.data, expected.data);
    // The cycles came one round after another, each told once, in order.
    const int cycles = cyclesIn(expected.data);
    EXPECT_GE(cycles, searchedCycles + 5);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GE(std::set<int>(shown.begin(), shown.end()).size(),
              static_cast<std::size_t>(cycles - searchedCycles));
    std::vector<int> all(static_cast<std::size_t>(cycles));
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(told, all);
}

// A cycle shows once the log holds the B minutes (10 by default) after the first line of the run
// that closed it; a follow without a kept search writes no cycle files.
TEST(LiveCycles, ACycleShowsOnceTheMinutesAfterItAreInTheLog) {
    const Generated log = generatedLog(6000);
    const QString threshold = QLocale(QLocale::NorwegianBokmal).toString(log.facts.level / 10, 'g', 7);
    TestProgram program;
    program.start();
    const QString file = program.folder.file(QStringLiteral("\\logg.csv"));
    const QList<QByteArray> lines = log.text.split('\n');
    const auto span = [&](qsizetype from, qsizetype to) {
        return lines.mid(from, to - from).join('\n') + '\n';
    };
    // The heading, the first dip and the plateau after it: one run, still open.
    const qsizetype secondDip = 1 + log.facts.firstDipLine + log.facts.periodLines;
    program.folder.writeFile(QStringLiteral("\\logg.csv"), span(0, secondDip - 100));
    program.window.setOpenFileAnswer(file);
    program.window.setFileWaitHandler([](const QString&) { return false; });
    ASSERT_EQ(followLogWithCycles(*program.session), Outcome::Done);
    EXPECT_FALSE(QFile::exists(program.folder.file(QLatin1String(kTurningPointFile))));
    answerSearch(program.window, threshold);
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    ASSERT_EQ(cyclesIn(cycleFiles(program.folder).data), 0);

    // At 3 s a line: the second dip begins, then 7.5 minutes of it, then 13 minutes.
    const qsizetype ends[] = {secondDip + 10, secondDip + 150, secondDip + 260};
    qsizetype written = secondDip - 100;
    std::vector<int> shown;
    std::size_t next = 0;
    program.window.setFileWaitHandler([&](const QString&) {
        if (next > 0) shown.push_back(cyclesIn(program.folder.readFile(QLatin1String(kCycleDataFile))));
        if (next == std::size(ends)) return false;
        append(file, span(written, ends[next]));
        written = ends[next++];
        return true;
    });
    ASSERT_EQ(followLogWithCycles(*program.session), Outcome::Done);
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
}

// bremlo-batch follow prints the heading of the figures once and each cycle's line as it closes.
TEST(LiveCyclesBatch, FollowPrintsEachCycleAsItCloses) {
    const TestFolder folder;
    const Generated log = generatedLog(12000);
    const QString threshold = QLocale::c().toString(log.facts.level / 10, 'g', 7);
    const QString file = folder.file(QStringLiteral("\\logg.csv"));
    const QByteArray& whole = log.text;
    folder.writeFile(QStringLiteral("\\logg.csv"), whole.left(whole.size() / 3));
    const QStringList idle = {QStringLiteral("--interval"), QStringLiteral("0.02"),
                              QStringLiteral("--until-idle"), QStringLiteral("0.1")};
    const auto batch = [&](const QStringList& args) {
        const BatchRun run =
            runBatchTool(QStringLiteral(BREMLO_BATCH), folder.path(), args, QStringLiteral("C.UTF-8"));
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        return run;
    };
    batch(QStringList{QStringLiteral("follow"), file} + idle);
    batch({QStringLiteral("cycles"), QStringLiteral("--offset"), QStringLiteral("1"),
           QStringLiteral("--threshold"), threshold, QStringLiteral("--no")});
    const int searched = cyclesIn(folder.readFile(QLatin1String(kCycleDataFile)));

    QProcess follower;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    follower.setProcessEnvironment(environment);
    follower.start(QStringLiteral(BREMLO_BATCH),
                   {QStringLiteral("--folder"), folder.path(), QStringLiteral("follow"), file,
                    QStringLiteral("--interval"), QStringLiteral("0.02"), QStringLiteral("--until-idle"),
                    QStringLiteral("3")});
    ASSERT_TRUE(follower.waitForStarted());
    QByteArray printed;
    std::vector<int> printedLines;  // the printed lines of figures after each chunk
    const qsizetype chunk = whole.size() / 12;
    for (qsizetype at = whole.size() / 3; at < whole.size(); at += chunk) {
        append(file, whole.mid(at, chunk));
        // A follower slowed by a loaded machine may print its first lines late: until it has, it gets
        // up to two seconds a chunk (less than its idle time), so that they still come while the log grows.
        const int waits = printed.isEmpty() ? 100 : 10;
        for (int i = 0; i < waits; ++i) {
            follower.waitForReadyRead(20);
            printed += follower.readAllStandardOutput();
            if (i >= 9 && !printed.isEmpty()) break;
        }
        printedLines.push_back(static_cast<int>(printed.count('\n')));
    }
    ASSERT_TRUE(follower.waitForFinished(60000));
    printed += follower.readAllStandardOutput();
    EXPECT_EQ(follower.exitCode(), 0) << follower.readAllStandardError().toStdString();

    const QString figureHeading = figureOf(&CycleFigures::cycle).heading();
    QStringList table = QString::fromUtf8(printed).split(QLatin1Char('\n')).filter(QStringLiteral("\t"));
    ASSERT_FALSE(table.isEmpty()) << printed.toStdString();
    EXPECT_TRUE(table.first().startsWith(figureHeading));
    EXPECT_EQ(table.filter(figureHeading).size(), 1);
    const int cycles = cyclesIn(folder.readFile(QLatin1String(kCycleDataFile)));
    EXPECT_GT(cycles, searched);
    ASSERT_EQ(table.size(), cycles + 1);
    for (int c = 1; c <= cycles; ++c)
        EXPECT_TRUE(table.at(c).startsWith(QStringLiteral("%1\t").arg(c))) << table.at(c).toStdString();
    // Printed while the log grew, not all at its end.
    EXPECT_LT(printedLines.front(), printedLines.back());
}
