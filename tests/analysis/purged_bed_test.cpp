#include <gtest/gtest.h>
#include <functional>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "core/program_files.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const DateTime kStart = at(2021, 3, 1, 9, 0, 0);

// A started program with the lines of `values(second)` every 10 s up to `last` seconds in columns
// C ("CO2") and D ("N2").
class BedProgram : public TestProgram {
  public:
    BedProgram(int last, const std::function<std::pair<double, double>(int)>& values) {
        writeColumnFile(folder, {QStringLiteral("CO2"), QStringLiteral("N2")});
        start();
        std::vector<Line> lines;
        for (int s = 0; s <= last; s += 10) {
            const auto [co2, n2] = values(s);
            lines.push_back({kStart.addSeconds(s), {co2, n2}, {}});
        }
        insertLines(session->connection(), lines);
    }

    // The cycle finder in adsorption mode from `offset` minutes below `threshold`; its data file.
    CycleData find(const char* offset, const char* threshold, const AnalysisSettings& settings) {
        window.setAdsorption(true);
        window.setQuestionAnswer(false);
        window.setInputAnswer(QStringLiteral("Start søking"), QLatin1String(offset));
        window.setInputAnswer(QStringLiteral("Minste verdi"), QLatin1String(threshold));
        EXPECT_EQ(findCyclesWith(*session, settings), Outcome::Done);
        return parseCycleData(folder.readFile(QLatin1String(kCycleDataFile))).value_or(CycleData{});
    }
};

AnalysisSettings purgedBed() {
    AnalysisSettings settings;
    settings.shape = CycleShape::PurgedBed;
    return settings;
}

}  // namespace

TEST(PurgedBed, FiguresOfAHandComputedFront) {
    // Purge at 0.1 for 10 min, the feed from 600 s: still 0.1 until 1200 s, a straight rise to 1.1 at
    // 1800 s, then the feed level to the end. The log's end closes the run.
    BedProgram program(3600, [](int s) {
        const double v = s <= 1200 ? 0.1 : s >= 1800 ? 1.1 : 0.1 + (s - 1200) / 600.0;
        return std::pair{v, 1.0};
    });
    AnalysisSettings settings = purgedBed();
    settings.experiment = Experiment{10, 0.01, 0.25, 0.5};
    const CycleData data = program.find("10", "0,5", settings);
    ASSERT_EQ(data.figures.size(), 1u);
    const CycleFigures& f = data.figures[0];
    EXPECT_EQ(f.shape, QString::fromUtf8(kPurgedBedShape));
    // The search takes the lines after its start: the first is at 610 s.
    EXPECT_EQ(f.start, kStart.addSeconds(610));
    EXPECT_EQ(f.end, kStart.addSeconds(3600 - 600 - 10));  // before the last 10 minutes
    EXPECT_DOUBLE_EQ(*f.zeroLevel, 0.1);
    EXPECT_DOUBLE_EQ(*f.baseline, 1.1);
    EXPECT_DOUBLE_EQ(*f.noise, 0);
    // The minutes at zero and half of the 10 minutes' rise.
    const double zeroMinutes = (1200 - 610) / 60.0;
    EXPECT_NEAR(*f.stoichiometricTime, zeroMinutes + 5, 1e-9);
    EXPECT_NEAR(*f.area, zeroMinutes + 5, 1e-9);
    EXPECT_NEAR(*f.breakthrough5, zeroMinutes + 0.5, 1e-9);
    EXPECT_NEAR(*f.breakthrough50, zeroMinutes + 5, 1e-9);
    EXPECT_NEAR(*f.breakthrough95, zeroMinutes + 9.5, 1e-9);
    EXPECT_NEAR(*f.frontWidth, 9, 1e-9);
    const double perMinute = 10 * 0.01 / (kMolarVolume * 0.25);
    EXPECT_NEAR(*f.uptake, perMinute * (zeroMinutes + 5 - 0.5), 1e-9);
    // Up to t5: the minutes at zero and the first half minute of the rise, (1 + 0.95) / 2 of it.
    EXPECT_NEAR(*f.dynamicCapacity, perMinute * (zeroMinutes + 0.5 * 1.95 / 2 - 0.5), 1e-9);
    EXPECT_FALSE(f.baselineAfter);
    EXPECT_FALSE(f.drift);
    EXPECT_FALSE(f.isNoise());
    // The methods say the shape and that the outlet flow is taken as the inlet's.
    const QString head = QString::fromUtf8(program.folder.readFile(QLatin1String(kCycleDataFile)));
    EXPECT_TRUE(head.contains(QStringLiteral("# Form: spylt seng"))) << head.toStdString();
    EXPECT_TRUE(head.contains(QStringLiteral("# Utløpsstrøm: konstant"))) << head.toStdString();

    // As a dip the same log has no closed run and no cycle; the purge's level is the dip's S0.
    EXPECT_TRUE(program.find("10", "0,5", AnalysisSettings{}).figures.empty());
}

TEST(PurgedBed, ANonDiluteFeedTakesTheOutletFlowFromTheCarrier) {
    // 22 % CO2 in N2 at 10 mL/min after a helium purge: the bed takes all CO2 for 20 min, then less
    // and less, none after 40 min. The outlet's fractions follow the balance; the analyser reads them.
    const double q = 10, y0 = 0.22, feedOn = 600;
    const auto uptakeRate = [&](double s) {  // mL/min
        if (s < feedOn) return 0.0;
        const double minutes = (s - feedOn) / 60;
        return minutes <= 20 ? q * y0 : minutes >= 40 ? 0.0 : q * y0 * (40 - minutes) / 20;
    };
    BedProgram program(6600, [&](int s) {
        if (s < feedOn) return std::pair{0.0, 0.0};
        const double r = uptakeRate(s);
        const double y = (q * y0 - r) / (q - r);
        return std::pair{y, 1 - y};
    });
    const double known = q * y0 * (20 + 10) / (kMolarVolume * 1);  // mmol/g
    AnalysisSettings settings = purgedBed();
    settings.experiment = Experiment{q, y0, 1, 0};
    settings.carrier = QStringLiteral("D");
    const CycleData balanced = program.find("10", "0,1", settings);
    ASSERT_EQ(balanced.figures.size(), 1u);
    EXPECT_NEAR(*balanced.figures[0].uptake, known, known * 0.01) << "known " << known;
    EXPECT_TRUE(QString::fromUtf8(program.folder.readFile(QLatin1String(kCycleDataFile)))
                    .contains(QStringLiteral("# Utløpsstrøm: fra bæregassens balanse, kolonne D")));
    // The signal alone takes the outlet flow for the inlet's, which it is not while the bed takes
    // CO2 (up to 22 % less): it falls short.
    settings.carrier.clear();
    const CycleData signalOnly = program.find("10", "0,1", settings);
    ASSERT_EQ(signalOnly.figures.size(), 1u);
    EXPECT_LT(*signalOnly.figures[0].uptake, known * 0.98);
}
