#include <gtest/gtest.h>
#include <QFileInfo>

#include "analysis/cycle_count.h"
#include "analysis/overview_chart.h"
#include "core/textfiles.h"
#include "store/import_command.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

int columnOf(const ScriptedWindow& window, const QString& letter) {
    const QStringList entries = window.columnEntries();
    for (int i = 0; i < entries.size(); ++i)
        if (HentKode(entries.at(i)) == letter) return i;
    return -1;
}

}  // namespace

// The real analyser log: seven channels, negative readings, the last line cut short after its third value.
TEST(RealLog, ChartAndCycleFinderOnAnImportedAnalyserLog) {
    const QString file = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no shared test data";
    TestProgram program;
    program.start();
    program.window.setOpenFileAnswer(file);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    const int lines = AntallLinjer(file) - 1;
    OverviewChart chart;
    program.window.setChartHandler([&chart](const OverviewChart& c) { chart = c; });

    program.window.selectColumn(columnOf(program.window, QStringLiteral("C")));
    program.window.clearTranscript();
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    EXPECT_EQ(chart.lineCount, lines);
    EXPECT_EQ(chart.chosen().points.size(), lines);
    EXPECT_EQ(chart.chosen().points.y.first(), 1.083137e-11);
    EXPECT_EQ(chart.chosen().points.y.last(), 1.0671e-11);
    EXPECT_TRUE(program.window.transcript().isEmpty());

    // "Carbondioxide" is column I; the cut-short last line has no value there and is drawn as no point.
    program.window.selectColumn(columnOf(program.window, QStringLiteral("I")));
    EXPECT_EQ(openOverviewChart(*program.session), Outcome::Done);
    EXPECT_EQ(chart.lineCount, lines);
    EXPECT_EQ(chart.chosen().points.size(), lines - 1);
    EXPECT_EQ(chart.chosen().points.x.last(), lines - 1);

    // Argon reads below zero at times: the suggested threshold, 100 times its negative minimum, lies
    // below every line.
    program.window.selectColumn(columnOf(program.window, QStringLiteral("H")));
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    EXPECT_EQ(countCycles(*program.session), Outcome::Refused);
    EXPECT_EQ(program.window.transcript().last(),
              QStringLiteral("Ingen datapunkter er lavere enn den angitte verdien (-7,147551E-13)"));
    EXPECT_FALSE(program.window.busy());
}
