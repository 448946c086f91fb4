#include <gtest/gtest.h>
#include <QFileInfo>

#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "core/program_files.h"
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

// A real purged bed read directly from the residual gas analyser's export: one front, its feed
// level, the purge's background as the zero level, and the uptake of 1 % CO2 at 10 mL/min on 0.25 g.
TEST(RealLog, ThePurgedBedOfTheLewatitRunIsOneCycle) {
    const QString file =
        QStringLiteral(BREMLO_SHARED_TESTDATA "/real-rig/Lewatit_Dry_25C_1%CO220230502133217.csv");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no shared test data";
    TestProgram program;
    program.start();
    program.window.setOpenFileAnswer(file);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    program.window.selectColumn(columnOf(program.window, QStringLiteral("G")));  // CO2 44.00
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setRunGapText(QStringLiteral("150"));
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("119"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("2,5E-10"));
    AnalysisSettings settings;
    settings.shape = CycleShape::PurgedBed;
    settings.experiment = Experiment{10, 0.01, 0.25, 0};
    ASSERT_EQ(findCyclesWith(*program.session, settings), Outcome::Done);
    const auto data = parseCycleData(program.folder.readFile(QLatin1String(kCycleDataFile)));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->figures.size(), 1u);
    const CycleFigures& f = data->figures[0];
    EXPECT_EQ(f.shape, QString::fromUtf8(kPurgedBedShape));
    // The background is about a tenth of the feed level.
    EXPECT_NEAR(*f.zeroLevel / *f.baseline, 0.1, 0.02);
    EXPECT_NEAR(*f.stoichiometricTime, 137, 1);
    EXPECT_NEAR(*f.breakthrough5, 108, 1);
    EXPECT_NEAR(*f.breakthrough50, 140, 1);
    EXPECT_NEAR(*f.uptake, 2.445, 0.01);
    ASSERT_TRUE(data->intervalSeconds);
    EXPECT_NEAR(*data->intervalSeconds, 50, 5);
}
