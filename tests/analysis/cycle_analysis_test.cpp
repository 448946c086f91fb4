#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>
#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_balance.h"
#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "analysis/cycle_summary.h"
#include "analysis/method_file.h"
#include "core/program_files.h"
#include "cycles/turning_point_file.h"
#include "log_generator.h"
#include "store/import_command.h"
#include "store/line_blocks.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const DateTime kStart = at(2012, 12, 3, 10, 0, 0);

struct Reading {
    int second;
    double value;
};

// Readings every 10 s from `from`.
std::vector<Reading> every10s(int from, std::initializer_list<double> values) {
    std::vector<Reading> readings;
    int second = from;
    for (const double v : values) readings.push_back({std::exchange(second, second + 10), v});
    return readings;
}

std::vector<Reading> level(int from, int to, double value) {
    std::vector<Reading> readings;
    for (int s = from; s <= to; s += 10) readings.push_back({s, value});
    return readings;
}

std::vector<Reading> operator+(std::vector<Reading> a, const std::vector<Reading>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A started program with column C ("CO2") holding the readings.
class AnalysisProgram : public TestProgram {
  public:
    AnalysisProgram() {
        writeColumnFile(folder, {QStringLiteral("CO2")});
        start();
    }
    explicit AnalysisProgram(const std::vector<Reading>& readings) : AnalysisProgram() {
        std::vector<Line> lines;
        for (const Reading& r : readings) lines.push_back({kStart.addSeconds(r.second), {r.value}, {}});
        insertLines(session->connection(), lines);
    }

    // The cycle finder with offset 0 and `threshold`; the data file it wrote.
    CycleData find(const QString& threshold, const AnalysisSettings& settings = {}, bool adsorption = true) {
        window.setAdsorption(adsorption);
        window.setQuestionAnswer(false);
        window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
        window.setInputAnswer(QStringLiteral("Minste verdi"), threshold);
        EXPECT_EQ(findCyclesWith(*session, settings), Outcome::Done);
        const auto data = parseCycleData(folder.readFile(QLatin1String(kCycleDataFile)));
        EXPECT_TRUE(data.has_value());
        return data.value_or(CycleData{});
    }
    bool hasFile(const char* name) const { return QFile::exists(folder.file(QLatin1String(name))); }
};

// Level 1.0 with dips 0.2, 0.0, 0.2 at 610 s and 1250 s; a single line at 1910 s closes the second.
std::vector<Reading> twoHandDips() {
    return std::vector<Reading>{{0, 5.0}} + level(10, 600, 1.0) + every10s(610, {0.2, 0.0, 0.2}) +
           level(640, 1240, 1.0) + every10s(1250, {0.2, 0.0, 0.2}) + level(1280, 1900, 1.0) +
           every10s(1910, {0.1});
}

}  // namespace

TEST(CycleAnalysis, FiguresOfAHandComputedDip) {
    AnalysisProgram program(twoHandDips());
    AnalysisSettings settings;
    settings.experiment = Experiment{50, 0.1, 0.5, 0.05};
    const CycleData data = program.find(QStringLiteral("0,5"), settings);
    ASSERT_EQ(data.figures.size(), 2u);
    for (const CycleFigures& f : data.figures) {
        SCOPED_TRACE(f.cycle);
        const int dipStart = f.cycle == 1 ? 610 : 1250;
        // The plateau's median is not moved by the single 5.0; the noise is 0.
        EXPECT_EQ(f.plateau, 1.0);
        EXPECT_EQ(f.noise, 0.0);
        EXPECT_EQ(f.start, kStart.addSeconds(dipStart));
        EXPECT_EQ(f.end, kStart.addSeconds(dipStart + 20));
        EXPECT_DOUBLE_EQ(f.durationMinutes, 20.0 / 60);
        EXPECT_EQ(f.turningPoint, kStart.addSeconds(dipStart + 10));
        EXPECT_EQ(f.turningValue, 0.0);
        EXPECT_EQ(f.baseline, 1.0);
        // Four trapezoids of 10 s from the line above the band before to the one after: under
        // (1 - 1, 1 - 0.2), (1 - 0.2, 1 - 0), (1 - 0, 1 - 0.2) and (1 - 0.2, 1 - 1).
        const double area = (10.0 / 60) * (0.4 + 0.9 + 0.9 + 0.4);
        EXPECT_DOUBLE_EQ(*f.area, area);
        EXPECT_DOUBLE_EQ(*f.stoichiometricTime, area);
        EXPECT_DOUBLE_EQ(*f.relativeCapacity, 100);
        // The running median of θ from the turning point on: 0, 0.2, 1, ...: 5 % a quarter and 50 %
        // three eighths of the way to the next line, held to the next run.
        EXPECT_DOUBLE_EQ(*f.breakthrough5, 12.5 / 60);
        EXPECT_DOUBLE_EQ(*f.breakthrough50, 23.75 / 60);
        EXPECT_DOUBLE_EQ(*f.breakthrough95, 29.375 / 60);
        EXPECT_DOUBLE_EQ(*f.frontWidth, (29.375 - 12.5) / 60);
        EXPECT_EQ(f.baselineAfter, 1.0);
        EXPECT_EQ(f.drift, 0.0);
        EXPECT_DOUBLE_EQ(*f.uptake, 50 * 0.1 * (area - 0.05) / (22.414 * 0.5));
        // Up to t5: the trapezoids to the turning point and a quarter of the way on, where 1 - θ has
        // fallen from 1 to 0.95.
        EXPECT_NEAR(
            *f.dynamicCapacity,
            50 * 0.1 * ((10.0 / 60) * (0.4 + 0.9) + (2.5 / 60) * (1 + 0.95) / 2 - 0.05) / (22.414 * 0.5),
            1e-12);
        // No noise on the plateau: no uncertainty from it.
        EXPECT_EQ(f.timeUncertainty, 0.0);
        EXPECT_EQ(f.runs, 1);
        EXPECT_FALSE(f.isNoise());
    }
    EXPECT_EQ(data.search.letter, QStringLiteral("C"));
    EXPECT_EQ(data.search.threshold, 0.5);
    EXPECT_TRUE(program.hasFile(kTurningPointFile));
}

TEST(CycleAnalysis, TheFileReadsBackToTheSameFigures) {
    AnalysisProgram program(twoHandDips());
    AnalysisSettings settings;
    settings.baselineMinutes = 2.5;
    settings.zero = 0.1;
    const CycleData data = program.find(QStringLiteral("0,5"), settings);
    const QList<QByteArray> lines = program.folder.readFile(QLatin1String(kCycleDataFile)).split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QByteArray("C;Adsorpsjon;0.5;0;2.5;0.1\r"));
    // The method's lines: every setting, the sampling interval, the merged runs, each formula.
    qsizetype h = 1;
    while (h < lines.size() && lines.at(h).startsWith("# ")) ++h;
    const QByteArray head = lines.mid(1, h - 1).join('\n');
    for (const char* line : {"# Grunnlinjemetode: linje: ", "# Holdetid for gjennombrudd (min): 1\r",
                             "# Gassens temperatur (°C): 0\r", "# Molvolum (mL/mmol): 22.414\r",
                             "# Median prøveintervall (s): 10\r", "# Sammenslåtte løp: 0\r",
                             "# Formel: Frontbredde (min): t95 − t5\r"})
        EXPECT_TRUE(head.contains(line)) << line;
    ASSERT_GE(lines.size(), h + 2);
    EXPECT_TRUE(lines.at(h).startsWith("Syklus;Start;Slutt;Varighet (min);Snupunkt;Verdi ved snupunkt;"));
    EXPECT_TRUE(
        lines.at(h + 1).startsWith("1;2012-12-03 10:10:10;2012-12-03 10:10:30;0.3333333333333333;"
                                   "2012-12-03 10:10:20;0;1;0;0.43333333333333335;0.48148148148148145;100;"))
        << lines.at(h + 1).toStdString();
    ASSERT_TRUE(data.intervalSeconds);
    EXPECT_EQ(*data.intervalSeconds, 10);
    // With S0 = 0.1 the stoichiometric time is the area / 0.9; the fields left empty without experiment.
    ASSERT_EQ(data.figures.size(), 2u);
    EXPECT_DOUBLE_EQ(*data.figures[0].stoichiometricTime, 0.43333333333333335 / 0.9);
    EXPECT_FALSE(data.figures[0].uptake);
    // Writing the parsed data gives the same bytes.
    EXPECT_EQ(cycleDataText(data), program.folder.readFile(QLatin1String(kCycleDataFile)));
}

namespace {

// The line of the headings, after the search's and the method's.
qsizetype headingLine(const QStringList& lines) {
    qsizetype h = 1;
    while (h < lines.size() && lines.at(h).startsWith(QLatin1String("# "))) ++h;
    return h;
}

// The file's text with the fields under the headings `dropped` taken out of every line from the
// headings on.
QByteArray withoutFields(const QByteArray& text, const QStringList& dropped) {
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    const QStringList headings = lines.at(headingLine(lines)).split(QLatin1Char(';'));
    for (qsizetype i = headingLine(lines); i < lines.size(); ++i) {
        if (lines.at(i).isEmpty()) continue;
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        QStringList kept;
        for (qsizetype k = 0; k < fields.size(); ++k)
            if (!dropped.contains(headings.at(k))) kept.append(fields.at(k));
        lines[i] = kept.join(QLatin1Char(';'));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

TEST(CycleAnalysis, AFileOfFewerFiguresReadsWithThoseEmpty) {
    AnalysisProgram program(twoHandDips());
    AnalysisSettings settings;
    settings.experiment = Experiment{50, 0.1, 0.5, 0.05};
    const CycleData data = program.find(QStringLiteral("0,5"), settings);
    const QByteArray text = program.folder.readFile(QLatin1String(kCycleDataFile));
    const QString uptake = figureOf(&CycleFigures::uptake).heading();
    const QString drift = figureOf(&CycleFigures::drift).heading();

    const auto older = parseCycleData(withoutFields(text, {uptake, drift}));
    ASSERT_TRUE(older.has_value());
    ASSERT_EQ(older->figures.size(), data.figures.size());
    for (std::size_t i = 0; i < data.figures.size(); ++i) {
        EXPECT_FALSE(older->figures[i].uptake);
        EXPECT_FALSE(older->figures[i].drift);
        EXPECT_EQ(older->runs[i].first.id, data.runs[i].first.id);
        EXPECT_EQ(older->runs[i].nextFirst.id, data.runs[i].nextFirst.id);
        for (const Figure& figure : kFigures) {
            if (figure.heading() == uptake || figure.heading() == drift) continue;
            EXPECT_EQ(figure.cell(older->figures[i]).number, figure.cell(data.figures[i]).number)
                << figure.heading().toStdString();
            EXPECT_EQ(figure.cell(older->figures[i]).time, figure.cell(data.figures[i]).time)
                << figure.heading().toStdString();
        }
    }
    // The window computes the figures anew from it, the missing ones too.
    program.folder.writeFile(QLatin1String(kCycleDataFile), withoutFields(text, {uptake, drift}));
    const auto anew = figuresAnew(*program.session, settings);
    ASSERT_TRUE(anew.has_value());
    EXPECT_EQ(anew->figures.at(0).uptake, data.figures.at(0).uptake);

    // A field of a later program is passed over.
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    const qsizetype h = headingLine(lines);
    for (qsizetype i = h; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            lines[i] += i == h ? QStringLiteral(";Senere tall") : QStringLiteral(";7");
    const auto later = parseCycleData(lines.join(QStringLiteral("\r\n")).toUtf8());
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(cycleDataText(*later), text);

    // Without the lines of the runs there is nothing to compute from.
    EXPECT_FALSE(parseCycleData(withoutFields(text, {QStringLiteral("Neste funnet ID")})));
}

TEST(CycleAnalysis, EdgeRuns) {
    {
        SCOPED_TRACE("a run of one line: a window of one line, no turning point, noise");
        AnalysisProgram program(level(0, 600, 1.0) + every10s(610, {0.2}) + level(620, 1200, 1.0) +
                                every10s(1210, {0.2}));
        const CycleData data = program.find(QStringLiteral("0,5"));
        ASSERT_EQ(data.figures.size(), 1u);
        const CycleFigures& f = data.figures[0];
        EXPECT_EQ(f.start, f.end);
        EXPECT_EQ(f.durationMinutes, 0);
        EXPECT_EQ(f.turningPoint, DateTime());
        EXPECT_FALSE(f.turningValue);
        // The half trapezoids to the lines on each side.
        EXPECT_DOUBLE_EQ(*f.area, 2 * (10.0 / 60) * 0.4);
        EXPECT_EQ(f.remark, QStringLiteral("støy"));
        // The only cycle is noise: no reference for the relative capacity; no line after a turning point.
        EXPECT_FALSE(f.relativeCapacity);
        EXPECT_FALSE(f.breakthrough5);
        EXPECT_FALSE(f.breakthrough50);
        EXPECT_TRUE(figureOf(&CycleFigures::turningPoint).cell(f).isEmpty());
    }
    {
        SCOPED_TRACE("nothing before a run: no plateau, noise or baseline, the window the found lines");
        AnalysisProgram program(every10s(0, {1.0}) + every10s(3600, {0.2, 0.0, 0.2}) + every10s(7200, {0.1}));
        const CycleData data = program.find(QStringLiteral("0,5"));
        ASSERT_EQ(data.figures.size(), 1u);
        const CycleFigures& f = data.figures[0];
        EXPECT_FALSE(f.plateau);
        EXPECT_FALSE(f.noise);
        EXPECT_FALSE(f.baseline);
        EXPECT_EQ(f.start, kStart.addSeconds(3600));
        EXPECT_EQ(f.end, kStart.addSeconds(3620));
        for (const auto& figure :
             {f.area, f.stoichiometricTime, f.relativeCapacity, f.breakthrough5, f.drift})
            EXPECT_FALSE(figure);
        EXPECT_EQ(f.turningValue, 0.0);
    }
    {
        SCOPED_TRACE("desorption: the largest value is the turning point, no breakthrough");
        AnalysisProgram program(twoHandDips());
        const CycleData data = program.find(QStringLiteral("0,5"), {}, false);
        ASSERT_EQ(data.figures.size(), 2u);
        EXPECT_EQ(data.figures[0].turningValue, 0.2);
        EXPECT_DOUBLE_EQ(*data.figures[0].stoichiometricTime, (10.0 / 60) * 2.6);
        EXPECT_FALSE(data.figures[0].breakthrough5);
        EXPECT_FALSE(data.figures[0].breakthrough50);
        EXPECT_TRUE(program.folder.readFile(QLatin1String(kCycleDataFile)).startsWith("C;Desorpsjon;"));
    }
}

TEST(CycleAnalysis, AFigureThatIsNotFiniteIsEmptyWithItsReason) {
    // The level after the first dip reads as infinite in the table.
    const double inf = std::numeric_limits<double>::infinity();
    AnalysisProgram program(level(0, 600, 1.0) + every10s(610, {0.2, 0.0, 0.2}) + level(640, 1240, inf) +
                            every10s(1250, {0.2, 0.0, 0.2}) + level(1280, 1900, 1.0) + every10s(1910, {0.1}));
    const CycleData data = program.find(QStringLiteral("0,5"));
    ASSERT_EQ(data.figures.size(), 2u);
    const CycleFigures& f = data.figures[0];
    EXPECT_FALSE(f.baselineAfter);
    EXPECT_FALSE(f.drift);
    // The line after the window, with the rest, reads as infinite: the area too.
    EXPECT_FALSE(f.area);
    for (const char* reason : {"Grunnlinje etter ikke endelig", "Drift ikke endelig", "Areal ikke endelig"})
        EXPECT_TRUE(f.remark.split(QStringLiteral(", ")).contains(QLatin1String(reason)))
            << f.remark.toStdString();
    const QByteArray file = program.folder.readFile(QLatin1String(kCycleDataFile)).toLower();
    EXPECT_FALSE(file.contains("inf") || file.contains("nan")) << file.toStdString();
}

TEST(CycleAnalysis, TheDataFileGoesWithTheTurningPointFile) {
    AnalysisProgram program(twoHandDips());
    program.find(QStringLiteral("0,5"));
    ASSERT_TRUE(program.hasFile(kCycleDataFile));
    // No line below the new threshold: the finder's delete step takes both files.
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("-1"));
    EXPECT_EQ(countCycles(*program.session), Outcome::Refused);
    EXPECT_FALSE(program.hasFile(kTurningPointFile));
    EXPECT_FALSE(program.hasFile(kCycleDataFile));
}

TEST(CycleAnalysis, ABaselineOfTheSettingsFileOutOfItsRangeIsNamedAndTheTurningPointsAreWritten) {
    for (const char* length : {"1e10", "1e15", "1e308", "10080.5", "0", "-3", "abc", "nan", "inf", ""}) {
        SCOPED_TRACE(length);
        AnalysisProgram program(twoHandDips());
        {
            QSettings ini(program.session->file(QLatin1String(kConfigFile)), QSettings::IniFormat);
            ini.setValue(QStringLiteral("analysis/baselineMinutes"), QLatin1String(length));
        }
        program.window.setQuestionAnswer(false);
        program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
        program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
        EXPECT_EQ(countCycles(*program.session), Outcome::Failed);
        EXPECT_EQ(program.window.transcript().last(),
                  QStringLiteral("Snupunktene er skrevet til SnuPunkter.txt, men syklusdataene kunne ikke "
                                 "beregnes, så Syklusdata.txt mangler."));
        ASSERT_EQ(program.window.details().size(), 1);
        EXPECT_TRUE(program.window.details().last().startsWith(
            QStringLiteral("Linja baselineMinutes=%1 under [analysis] i «").arg(QLatin1String(length))))
            << program.window.details().last().toStdString();
        EXPECT_TRUE(
            program.folder.readFile(QLatin1String(kTurningPointFile)).startsWith("03.12.2012 10:10:10!"));
        EXPECT_FALSE(program.hasFile(kCycleDataFile));
    }
    // A week is the longest baseline.
    AnalysisProgram program(twoHandDips());
    {
        QSettings ini(program.session->file(QLatin1String(kConfigFile)), QSettings::IniFormat);
        ini.setValue(QStringLiteral("analysis/baselineMinutes"), QStringLiteral("10080"));
    }
    EXPECT_EQ(
        program.find(QStringLiteral("0,5"), loadAnalysisSettings(*program.session)).search.baselineMinutes,
        10080);
}

TEST(CycleAnalysis, TheSettingsAreKeptInBremloIni) {
    AnalysisProgram program;
    AnalysisSettings settings;
    settings.baselineMethod = BaselineMethod::Before;
    settings.holdMinutes = 0.5;
    settings.medianMinutes = 0;
    settings.noiseDepth = 3;
    settings.noiseLines = 2;
    settings.gasCelsius = 25;
    settings.gasAtmospheres = 0.9;
    settings.molarMass = 28.01;
    settings.bedLength = 5;
    settings.velocity = 20;
    settings.stabilityModel = ModelChoice::Residual;
    settings.cyclesAhead = 500;
    settings.background = MinuteSpan{1, 2.5};
    settings.fragmentColumn = QStringLiteral("F");
    settings.fragmentSpan = MinuteSpan{3, 4};
    saveAnalysisSettings(*program.session, settings);
    const AnalysisSettings kept = loadAnalysisSettings(*program.session);
    // Every setting of the method, as its file would hold it.
    EXPECT_EQ(methodText(kept).toStdString(), methodText(settings).toStdString());
    EXPECT_EQ(kept.baselineMethod, BaselineMethod::Before);
    EXPECT_EQ(kept.holdMinutes, 0.5);
    EXPECT_EQ(kept.medianMinutes, 0);
    EXPECT_EQ(kept.noiseDepth, 3);
    EXPECT_EQ(kept.noiseLines, 2);
    EXPECT_EQ(kept.gasCelsius, 25);
    EXPECT_EQ(kept.gasAtmospheres, 0.9);
    EXPECT_DOUBLE_EQ(molarVolume(kept), 22.414 * 298.15 / 273.15 / 0.9);
    EXPECT_EQ(kept.molarMass, 28.01);
    EXPECT_EQ(kept.bedLength, 5);
    EXPECT_EQ(kept.velocity, 20);
    EXPECT_EQ(kept.stabilityModel, ModelChoice::Residual);
    EXPECT_EQ(kept.cyclesAhead, 500);
    // Out of range: the default.
    {
        QSettings ini(program.session->file(QLatin1String(kConfigFile)), QSettings::IniFormat);
        ini.setValue(QStringLiteral("analysis/noiseLines"), QStringLiteral("0"));
        ini.setValue(QStringLiteral("analysis/gasAtmospheres"), QStringLiteral("-1"));
        ini.setValue(QStringLiteral("analysis/baselineMethod"), QStringLiteral("midt"));
        ini.setValue(QStringLiteral("analysis/bedLength"), QStringLiteral("0"));
        ini.setValue(QStringLiteral("analysis/stabilityModel"), QStringLiteral("kubisk"));
        ini.setValue(QStringLiteral("analysis/cyclesAhead"), QStringLiteral("2.5"));
        ini.setValue(QStringLiteral("analysis/backgroundTo"), QStringLiteral("0.5"));
        ini.setValue(QStringLiteral("analysis/fragmentColumn"), QStringLiteral("B"));
    }
    const AnalysisSettings defaults = loadAnalysisSettings(*program.session);
    EXPECT_EQ(defaults.noiseLines, 3);
    EXPECT_EQ(defaults.gasAtmospheres, 1);
    EXPECT_EQ(defaults.baselineMethod, BaselineMethod::Line);
    // No bed length, so no velocity either.
    EXPECT_FALSE(defaults.bedLength || defaults.velocity);
    EXPECT_EQ(defaults.stabilityModel, ModelChoice::Best);
    EXPECT_EQ(defaults.cyclesAhead, kDefaultCyclesAhead);
    EXPECT_FALSE(defaults.background.has_value());
    EXPECT_TRUE(defaults.fragmentColumn.isEmpty());
}

namespace {

// Imports a generated log into a fresh program and runs the cycle finder one minute in.
class GeneratedLog : public AnalysisProgram {
  public:
    // Three dips of 20 minutes, 100 minutes apart, at 3 s: two cycles; or the shape as given.
    explicit GeneratedLog(tools::LogShape shape, bool asGiven = false) {
        if (!asGiven) {
            shape.stepSeconds = 3;
            shape.periodMinutes = 100;
            shape.dipMinutes = 20;
            shape.lines = 6000;
        }
        const QString file = folder.file(QStringLiteral("\\logg.csv"));
        std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        facts = tools::writeLog(shape, out);
        std::fclose(out);
        window.setOpenFileAnswer(file);
        window.setQuestionAnswer(true);
        EXPECT_EQ(chooseAndImportLog(*session), Outcome::Done);
    }
    CycleData find(double threshold, const AnalysisSettings& settings = {}) {
        window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("1"));
        window.setInputAnswer(QStringLiteral("Minste verdi"), session->regional().numberText(threshold, 7));
        window.setQuestionAnswer(false);
        window.setAdsorption(true);
        EXPECT_EQ(findCyclesWith(*session, settings), Outcome::Done);
        return parseCycleData(folder.readFile(QLatin1String(kCycleDataFile))).value_or(CycleData{});
    }
    DateTime dipStart(int dip, int stepSeconds = 3) const {
        return at(2012, 12, 3, 10, 15, 30)
            .addSeconds(stepSeconds * (facts.firstDipLine + dip * facts.periodLines));
    }
    tools::LogFacts facts;
};

tools::LogShape shapeOf(tools::DipShape dipShape) {
    tools::LogShape shape;
    shape.shape = dipShape;
    shape.noise = 0.002;
    return shape;
}

}  // namespace

TEST(CycleAnalysis, RectangularDipsGiveTheirLengthWhateverTheSensitivityAndZero) {
    struct ShapeCase {
        const char* name;
        double sensitivity;
        double zeroFraction;
    };
    for (const ShapeCase c : {ShapeCase{"plain", 1, 0}, ShapeCase{"sensitivity tripled after cycle 1", 3, 0},
                              ShapeCase{"S0 at 30 % of the level", 1, 0.3}}) {
        SCOPED_TRACE(c.name);
        tools::LogShape shape = shapeOf(tools::DipShape::Rectangular);
        shape.sensitivity = c.sensitivity;
        shape.sensitivityFromDip = c.sensitivity != 1 ? 1 : 0;
        shape.zeroFraction = c.zeroFraction;
        GeneratedLog log(shape);
        AnalysisSettings settings;
        settings.zero = log.facts.zero;
        const CycleData data = log.find(log.facts.zero + (log.facts.level - log.facts.zero) / 10, settings);
        ASSERT_EQ(data.figures.size(), 2u);
        for (const CycleFigures& f : data.figures) {
            SCOPED_TRACE(f.cycle);
            EXPECT_NEAR(*f.stoichiometricTime, 20.0, 20.0 * 0.005);
            EXPECT_NEAR(*f.relativeCapacity, 100.0, 0.5);
            EXPECT_EQ(f.start, log.dipStart(f.cycle - 1));
        }
        // The raw area follows the sensitivity; the stoichiometric time does not.
        EXPECT_NEAR(*data.figures[1].area / *data.figures[0].area, c.sensitivity, 0.01 * c.sensitivity);
    }
}

TEST(CycleAnalysis, TheWindowTakesTheSlopingShoulders) {
    tools::LogShape shape = shapeOf(tools::DipShape::Sloped);
    shape.shoulderMinutes = 5;
    GeneratedLog log(shape);
    // Only the flat bottom lies below the threshold.
    const CycleData data = log.find(log.facts.level / 50);
    ASSERT_EQ(data.figures.size(), 2u);
    for (const CycleFigures& f : data.figures) {
        SCOPED_TRACE(f.cycle);
        EXPECT_LE(std::llabs(secondCount(log.dipStart(f.cycle - 1), f.start)), 6);
        EXPECT_LE(std::llabs(secondCount(log.dipStart(f.cycle - 1).addSeconds(20 * 60 - 3), f.end)), 6);
        // The flat 10 minutes and two shoulders of 5 minutes at half depth on average.
        EXPECT_NEAR(*f.stoichiometricTime, 15.0, 15.0 * 0.01);
        ASSERT_TRUE(f.breakthrough5 && f.breakthrough50);
        EXPECT_LT(*f.breakthrough5, *f.breakthrough50);
        EXPECT_GT(*f.breakthrough5, 15.0);
        EXPECT_LT(*f.breakthrough50, 20.0);
    }
}

TEST(CycleAnalysis, DriftIsMeasuredBeforeAndAfterEachCycle) {
    tools::LogShape shape = shapeOf(tools::DipShape::Rectangular);
    shape.driftPercentPerHour = 10;
    GeneratedLog log(shape);
    const CycleData data = log.find(log.facts.level / 10);
    ASSERT_EQ(data.figures.size(), 2u);
    for (const CycleFigures& f : data.figures) {
        SCOPED_TRACE(f.cycle);
        // The medians lie about 5 minutes before the window and 5 after it: 30 minutes apart.
        const auto scale = [&](DateTime t) {
            return 1 + 0.1 * static_cast<double>(secondCount(at(2012, 12, 3, 10, 15, 30), t)) / 3600;
        };
        const double before = scale(f.start.addSeconds(-300));
        const double after = scale(f.end.addSeconds(300));
        EXPECT_NEAR(*f.drift, (after - before) / before * 100, 0.2);
        EXPECT_NEAR(*f.stoichiometricTime, 20.0, 20.0 * 0.005);
    }
}

TEST(CycleAnalysis, DesorptionPeaksThatHoldNinetyPercentOfTheDipCloseTheBalanceAtNinety) {
    tools::LogShape shape = shapeOf(tools::DipShape::Rectangular);
    shape.desorptionShare = 0.9;
    GeneratedLog log(shape);
    AnalysisSettings settings;
    settings.experiment = Experiment{100, 0.1, 0.5, 0};
    const CycleData data = log.find(log.facts.level / 10, settings);
    ASSERT_EQ(data.figures.size(), 2u);
    for (const CycleFigures& f : data.figures) {
        SCOPED_TRACE(f.cycle);
        ASSERT_TRUE(f.uptake && f.desorbed && f.residual && f.closure && f.regeneration);
        EXPECT_NEAR(*f.stoichiometricTime, 20.0, 20.0 * 0.005);
        EXPECT_NEAR(*f.desorptionTime, 0.9 * 20.0, 0.9 * 20.0 * 0.005);
        EXPECT_NEAR(*f.closure, 90.0, 0.5);
        EXPECT_NEAR(*f.residual, *f.uptake - *f.desorbed, 1e-12);
        EXPECT_NEAR(*f.regeneration, 100.0, 0.5);
        EXPECT_TRUE(f.remark.split(QStringLiteral(", ")).contains(QString::fromUtf8(kClosureRemark)));
        EXPECT_FALSE(f.isNoise());
    }
    // Without peaks nothing is desorbed and nothing is flagged.
    GeneratedLog plain(shapeOf(tools::DipShape::Rectangular));
    for (const CycleFigures& f : plain.find(plain.facts.level / 10, settings).figures) {
        EXPECT_FALSE(f.desorptionTime || f.closure);
        EXPECT_TRUE(f.remark.isEmpty());
    }
}

TEST(CycleAnalysis, TheBlankFromABlankRunIsMeasuredBesideTheSampleAndIsTheBlankOfTheUptake) {
    GeneratedLog log(shapeOf(tools::DipShape::Rectangular));
    // The blank: the same flow through an empty bed, dips of 0.80 min.
    tools::LogShape blankShape = shapeOf(tools::DipShape::Rectangular);
    blankShape.stepSeconds = 3;
    blankShape.periodMinutes = 100;
    blankShape.dipMinutes = 0.8;
    blankShape.lines = 6000;
    const QString blankLog = log.folder.file(QStringLiteral("\\blank.csv"));
    std::FILE* out = std::fopen(QFile::encodeName(blankLog).constData(), "wb");
    tools::writeLog(blankShape, out);
    std::fclose(out);
    const QByteArray sampleBefore = log.folder.readFile(QLatin1String(kDatabaseFile));
    ASSERT_EQ(importBlankLog(*log.session, blankLog), Outcome::Done);
    const QString blankFile = log.folder.file(QString::fromUtf8(kBlankDatabaseFile));
    EXPECT_TRUE(QFile::exists(blankFile));
    EXPECT_FALSE(QFile::permissions(blankFile) &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    EXPECT_FALSE(QFile::exists(blankFile + QLatin1String(kImportSuffix)));
    EXPECT_EQ(log.folder.readFile(QLatin1String(kDatabaseFile)), sampleBefore);

    AnalysisSettings settings;
    settings.experiment = Experiment{100, 0.1, 0.5, 0};
    log.find(log.facts.level / 10, settings);
    const QByteArray points = log.folder.readFile(QLatin1String(kTurningPointFile));
    const QByteArray cycleData = log.folder.readFile(QLatin1String(kCycleDataFile));
    settings.blankLog = QString::fromUtf8(kBlankDatabaseFile + 1);
    const std::optional<CycleData> data = figuresAnew(*log.session, settings);
    ASSERT_TRUE(data && data->blank);
    // Two blank cycles, each of 0.80 min.
    ASSERT_EQ(data->blank->times.size(), 2u);
    for (const double t : data->blank->times) EXPECT_NEAR(t, 0.80, 0.01);
    EXPECT_NEAR(data->blank->mean, 0.80, 0.01);
    ASSERT_TRUE(data->blank->deviation);
    EXPECT_LT(*data->blank->deviation, 0.01);
    ASSERT_EQ(data->figures.size(), 2u);
    for (const CycleFigures& f : data->figures) {
        SCOPED_TRACE(f.cycle);
        ASSERT_TRUE(f.uptake && f.stoichiometricTime);
        // n_ads = Q · y0 · (τ − t_b) / (V_m · m), in mmol/g.
        EXPECT_NEAR(*f.uptake, 100 * 0.1 * (*f.stoichiometricTime - data->blank->mean) / (22.414 * 0.5),
                    1e-9);
        // The sample's τ is its dips' 20 minutes within 0.5 %.
        EXPECT_NEAR(*f.uptake, 100 * 0.1 * (20.0 - 0.8) / (22.414 * 0.5), 0.1);
    }
    const auto method = [&](const QString& name) -> const MethodLine* {
        for (const MethodLine& m : data->methods)
            if (m.name == name) return &m;
        return nullptr;
    };
    ASSERT_TRUE(method(QStringLiteral("Blindprøve")));
    EXPECT_TRUE(method(QStringLiteral("Blindprøve"))->text.startsWith(QStringLiteral("Blindprøve.mdb")));
    EXPECT_EQ(method(QStringLiteral("Blindprøve: antall sykluser"))->number, 2.0);
    EXPECT_EQ(method(QStringLiteral("Blindprøve: t_b, middel (min)"))->number, data->blank->mean);
    // The sample's cycle files are as the finder wrote them.
    EXPECT_EQ(log.folder.readFile(QLatin1String(kTurningPointFile)), points);
    EXPECT_EQ(log.folder.readFile(QLatin1String(kCycleDataFile)), cycleData);

    // A blank log that is not there is named.
    settings.blankLog = QStringLiteral("Mangler.mdb");
    try {
        figuresAnew(*log.session, settings);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("«Mangler.mdb» finnes ikke"))) << e.text().toStdString();
    }
}

TEST(CycleAnalysis, TheRatioToAnInertColumnTakesOutASensitivityDriftOfBoth) {
    // 12 cycles over 13 hours, the analyser's sensitivity 10 % higher at the end in every column.
    tools::LogShape shape = shapeOf(tools::DipShape::Rectangular);
    shape.stepSeconds = 6;
    shape.lines = 7800;
    shape.cycles = 12;
    shape.dipMinutes = 10;
    shape.driftPercentPerHour = 10.0 / 13;
    shape.driftEveryColumn = true;
    GeneratedLog log(shape, true);
    AnalysisSettings settings;
    settings.ratioColumn = QStringLiteral("H");  // Ar
    const CycleData data = log.find(log.facts.level / 10, settings);
    ASSERT_EQ(data.figures.size(), 12u);
    for (const CycleFigures& f : data.figures) {
        SCOPED_TRACE(f.cycle);
        EXPECT_NEAR(*f.relativeCapacity, 100.0, 0.5);
    }
    // The ratio's area stays; the column's own follows the sensitivity.
    EXPECT_NEAR(*data.figures.back().area / *data.figures.front().area, 1.0, 0.005);
    settings.ratioColumn.clear();
    const CycleData raw = log.find(log.facts.level / 10, settings);
    ASSERT_EQ(raw.figures.size(), 12u);
    EXPECT_GT(*raw.figures.back().area / *raw.figures.front().area, 1.07);
}

TEST(CycleAnalysis, SpansGiveWhatTheKeyIndexGives) {
    // Two dips between long plateaus; the cases make the table odd. Late lines with early times make
    // the ID span of their windows long, so those windows are read through the key index.
    // A noisy level, so that a line more or less in a window moves its median.
    const auto level = [](int from, int to, double value) {
        std::vector<Reading> readings;
        for (int s = from; s <= to; s += 10) readings.push_back({s, value + 0.02 * std::sin(0.7 * s)});
        return readings;
    };
    const auto dips = [&] {
        return level(0, 1800, 1.0) + every10s(1810, {0.6, 0.2, 0.0, 0.2, 0.6}) + level(1860, 3600, 1.0) +
               every10s(3610, {0.5, 0.1, 0.3, 0.7}) + level(3650, 9000, 1.0) + every10s(9010, {0.1});
    };
    struct Case {
        const char* name;
        std::vector<Reading> readings;
        const char* sql;  // run on the table before the search; may be empty
        BaselineMethod method;
    };
    constexpr BaselineMethod line = BaselineMethod::Line;
    std::vector<Reading> swapped = dips();
    for (std::size_t i = 1; i + 1 < swapped.size(); i += 2)
        if (swapped[i].value > 0.9 && swapped[i + 1].value > 0.9) std::swap(swapped[i], swapped[i + 1]);
    // Late lines whose times lie before the first dip, and one in its baseline after.
    const std::vector<Reading> late =
        dips() + every10s(9020, {1.0}) + std::vector<Reading>{{1500, 0.95}, {1700, 1.05}, {1900, 0.9}};
    const std::vector<Case> cases = {
        {"times in ID order", dips(), "", line},
        {"neighbours swapped", swapped, "", line},
        {"lines far out of ID order", late, "", line},
        {"a dip within the baseline of the one before",
         level(0, 1800, 1.0) + every10s(1810, {0.6, 0.2, 0.0, 0.2, 0.6}) + level(1860, 2100, 1.0) +
             every10s(2110, {0.5, 0.1, 0.3, 0.7}) + level(2150, 9000, 1.0) + every10s(9010, {0.1}),
         "", line},
        {"null values in the windows", dips(), "Update DataLinjer set C = null where ID % 5 = 0 and C > 0.95",
         line},
        {"null times in the windows", dips(),
         "Update DataLinjer set DatoTid = null where ID % 7 = 0 and C > 0.95", line},
        // Against the flat level before, the first front never holds 95 %: its walk goes on over
        // 25 000 lines to the next run.
        {"a walk longer than the lines kept at once",
         level(0, 1800, 1.0) + every10s(1810, {0.6, 0.2, 0.0, 0.2, 0.6}) + level(1860, 251860, 0.945) +
             every10s(251870, {0.5, 0.1, 0.3, 0.7}) + level(251910, 253000, 0.945) + every10s(253010, {0.1}),
         "", BaselineMethod::Before},
    };
    for (const Case& c : cases) {
        for (const bool adsorption : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QLatin1String(c.name), adsorption ? "adsorption" : "desorption")
                             .toStdString());
            AnalysisProgram program(c.readings);
            if (*c.sql) program.session->connection().execute(QString::fromLatin1(c.sql));
            AnalysisSettings settings;
            settings.baselineMethod = c.method;
            const CycleData data = program.find(QStringLiteral("0,75"), settings, adsorption);
            ASSERT_EQ(data.figures.size(), 2u);
            const auto figures = [&](WindowReading reading) {
                std::vector<std::vector<FigureCell>> cells;
                for (const CycleFigures& f :
                     analyseRuns(program.session->connection(), program.session->regional(),
                                 QStringLiteral("C"), adsorption, data.runs, settings, reading))
                    cells.push_back(figureCells(f));
                return cells;
            };
            const auto byIndex = figures(WindowReading::KeyIndex);
            const auto bySpans = figures(WindowReading::Spans);
            ASSERT_EQ(bySpans.size(), byIndex.size());
            for (std::size_t k = 0; k < byIndex.size(); ++k)
                for (std::size_t i = 0; i < std::size(kFigures); ++i) {
                    const std::string figure = kFigures[i].heading().toStdString();
                    EXPECT_EQ(bySpans[k][i].number, byIndex[k][i].number)
                        << "cycle " << k + 1 << " " << figure;
                    EXPECT_EQ(bySpans[k][i].time, byIndex[k][i].time) << "cycle " << k + 1 << " " << figure;
                }
            const std::size_t baseline = figureColumn(&CycleFigures::baseline);
            EXPECT_EQ(figureOf(&CycleFigures::baseline).cell(data.figures[0]).number,
                      byIndex[0][baseline].number);
        }
    }
}

TEST(CycleAnalysis, TheFindersLinesGiveWhatTheTableGives) {
    // The finder hands the figures the lines it read, and the kept blocks say where a window's lines
    // lie; the figures read afresh through the key index must be the same, with times in ID order
    // and out of it, for a dip and for a peak.
    const auto noisy = [](int from, int to, double value) {
        std::vector<Reading> readings;
        for (int s = from; s <= to; s += 10) readings.push_back({s, value + 0.02 * std::sin(0.7 * s)});
        return readings;
    };
    const std::vector<Reading> ordered = noisy(0, 1800, 1.0) + every10s(1810, {0.6, 0.2, 0.0, 0.2, 0.6}) +
                                         noisy(1860, 3600, 1.0) + every10s(3610, {0.5, 0.1, 0.3, 0.7}) +
                                         noisy(3650, 9000, 1.0) + every10s(9010, {0.1});
    std::vector<Reading> swapped = ordered;
    for (std::size_t i = 1; i + 1 < swapped.size(); i += 4) std::swap(swapped[i], swapped[i + 1]);
    for (const auto& readings : {ordered, swapped}) {
        for (const bool adsorption : {true, false}) {
            SCOPED_TRACE(adsorption ? "adsorption" : "desorption");
            AnalysisProgram program(readings);
            // Blocks of 16 lines, as an import keeps them (of 256), so that the windows meet several.
            keepLineBlocks(program.session->connection(), BlockSizes{16, 4, 2});
            const CycleData data = program.find(QStringLiteral("0,75"), {}, adsorption);
            ASSERT_EQ(data.figures.size(), 2u);
            std::vector<int> held;
            for (const CycleFigures& f : data.figures) held.push_back(f.runs);
            const std::vector<CycleFigures> afresh =
                analyseCycles(program.session->connection(), program.session->regional(), QStringLiteral("C"),
                              adsorption, data.runs, {}, held, WindowReading::KeyIndex)
                    .figures;
            ASSERT_EQ(afresh.size(), data.figures.size());
            for (std::size_t k = 0; k < afresh.size(); ++k)
                for (std::size_t i = 0; i < std::size(kFigures); ++i) {
                    const FigureCell found = figureCells(data.figures[k])[i];
                    const FigureCell read = figureCells(afresh[k])[i];
                    EXPECT_EQ(found.number, read.number) << "cycle " << k + 1 << " " << kFigures[i].name;
                    EXPECT_EQ(found.time, read.time) << "cycle " << k + 1 << " " << kFigures[i].name;
                }
        }
    }
}

TEST(Figures, TheReadmeListsEveryFigureInTheirOrder) {
    QFile readme(QStringLiteral(BREMLO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const qsizetype heading = lines.indexOf(QStringLiteral("| figure | in plain words | formula |"));
    ASSERT_NE(heading, -1);
    QStringList listed;
    for (qsizetype i = heading + 2; i < lines.size() && lines.at(i).startsWith(QLatin1Char('|')); ++i)
        listed.append(lines.at(i).section(QLatin1Char('|'), 1, 1).trimmed());
    QStringList figures;
    for (const Figure& figure : kFigures) figures.append(figure.heading());
    EXPECT_EQ(listed, figures) << "the README's first column should read: "
                               << figures.join(QStringLiteral(" | ")).toStdString();
}

namespace {

// Dips of `dipMinutes` every `periodMinutes`, sampled every `stepSeconds`, with normal noise of 2 %
// of the level (the same in the dips) from `seed`.
tools::LogShape noisyShape(tools::DipShape dipShape, double dipMinutes, double periodMinutes, int stepSeconds,
                           int dips, std::uint64_t seed) {
    tools::LogShape shape;
    shape.shape = dipShape;
    shape.noise = 0.02;
    shape.gaussianNoise = true;
    shape.seed = seed;
    shape.dipMinutes = dipMinutes;
    shape.periodMinutes = periodMinutes;
    shape.stepSeconds = stepSeconds;
    shape.lines = std::llround(dips * periodMinutes * 60 / stepSeconds);
    return shape;
}

}  // namespace

TEST(CycleAnalysis, OneDipIsOneCycleAndItsWholeAreaCounts) {
    struct Curve {
        const char* name;
        double dipMinutes;
        int stepSeconds;
        int runsPerDip;  // the finder's runs in each dip
    };
    // Up to a tenth of the dip between two lines; at 30 s every line is a run of its own.
    for (const Curve c : {Curve{"1 minute at 3 s", 1, 3, 1}, Curve{"1 minute at 6 s", 1, 6, 1},
                          Curve{"5 minutes at 30 s", 5, 30, 10}, Curve{"10 minutes at 60 s", 10, 60, 10}}) {
        SCOPED_TRACE(c.name);
        tools::LogShape shape = shapeOf(tools::DipShape::Rectangular);
        shape.dipMinutes = c.dipMinutes;
        shape.periodMinutes = 12 * c.dipMinutes;
        shape.stepSeconds = c.stepSeconds;
        shape.lines = std::llround(3 * shape.periodMinutes * 60 / c.stepSeconds);
        GeneratedLog log(shape, true);
        AnalysisSettings settings;
        settings.baselineMinutes = 2 * c.dipMinutes;
        const CycleData data = log.find(log.facts.level / 10, settings);
        ASSERT_GE(data.figures.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const CycleFigures& f = data.figures[static_cast<std::size_t>(k)];
            SCOPED_TRACE(f.cycle);
            EXPECT_EQ(f.runs, c.runsPerDip);
            EXPECT_EQ(f.start, log.dipStart(k, c.stepSeconds));
            EXPECT_NEAR(*f.stoichiometricTime, c.dipMinutes, c.dipMinutes * 0.005);
            EXPECT_FALSE(f.isNoise());
        }
        // The file keeps the merged run: its figures come again from it alone.
        EXPECT_EQ(data.runs[0].first.time, log.dipStart(0, c.stepSeconds));
        EXPECT_EQ(data.runs[0].last.time,
                  log.dipStart(0, c.stepSeconds).addSeconds(std::llround(c.dipMinutes * 60) - c.stepSeconds));
        const std::optional<CycleData> anew = figuresAnew(*log.session, settings);
        ASSERT_TRUE(anew);
        ASSERT_EQ(anew->figures.size(), data.figures.size());
        for (std::size_t k = 0; k < data.figures.size(); ++k) {
            EXPECT_EQ(figureCells(anew->figures[k]).size(), figureCells(data.figures[k]).size());
            for (std::size_t i = 0; i < std::size(kFigures); ++i) {
                const FigureCell a = figureCells(anew->figures[k])[i];
                const FigureCell b = figureCells(data.figures[k])[i];
                EXPECT_TRUE(a.number == b.number && a.time == b.time && a.text == b.text)
                    << "cycle " << k + 1 << " " << kFigures[i].name;
            }
        }
        EXPECT_EQ(anew->intervalSeconds, c.stepSeconds);
        // The window and the summary say how many runs were merged and, from 10 s on, the interval.
        const QString note = mergeNote(anew->intervalSeconds, anew->figures, QString::number(c.stepSeconds));
        EXPECT_EQ(note.contains(QStringLiteral("slått sammen")), c.runsPerDip > 1) << note.toStdString();
        EXPECT_EQ(note.contains(QStringLiteral("Loggens median prøveintervall er %1 s.").arg(c.stepSeconds)),
                  c.stepSeconds >= 10)
            << note.toStdString();
        EXPECT_EQ(
            note.contains(QStringLiteral("Foreslått største opphold i et løp: %1 s.").arg(3 * c.stepSeconds)),
            c.stepSeconds >= 10)
            << note.toStdString();
    }
}

TEST(CycleAnalysis, ADipCutByTheGapRuleIsOneCycle) {
    // The dip's middle line lies above the threshold: the finder's found lines are 20 s apart there.
    AnalysisProgram program(level(0, 600, 1.0) + every10s(610, {0.2, 0.0, 0.6, 0.0, 0.2}) +
                            level(660, 1300, 1.0) + every10s(1310, {0.1}));
    const CycleData data = program.find(QStringLiteral("0,5"));
    ASSERT_EQ(data.figures.size(), 1u);
    const CycleFigures& f = data.figures[0];
    EXPECT_EQ(f.runs, 2);
    EXPECT_EQ(f.start, kStart.addSeconds(610));
    EXPECT_EQ(f.end, kStart.addSeconds(650));
    EXPECT_DOUBLE_EQ(*f.area, (10.0 / 60) * (0.4 + 0.9 + 0.7 + 0.7 + 0.9 + 0.4));
    // The turning point is the first run's.
    EXPECT_LE(f.turningPoint, kStart.addSeconds(620));
}

TEST(CycleAnalysis, TheWindowCrossesTheGapsTheFinderAllows) {
    // A hole of 30 s in the dip's shoulder: with the finder's gap of 30 s the window reaches over it
    // to the line above the band; with the default 10 s it ends before it.
    const std::vector<Reading> readings = level(0, 600, 1.0) + every10s(610, {0.2, 0.0}) +
                                          std::vector<Reading>{{650, 0.6}} + level(660, 1300, 1.0) +
                                          every10s(1310, {0.1});
    struct Case {
        std::int64_t gap;
        int endSecond;
        double area;
    };
    for (const Case c : {Case{10, 620, (10.0 / 60) * (0.4 + 0.9)},
                         Case{30, 650, (10.0 / 60) * (0.4 + 0.9) + (30.0 / 60) * 0.7 + (10.0 / 60) * 0.2}}) {
        SCOPED_TRACE(c.gap);
        AnalysisProgram program(readings);
        program.window.setAdsorption(true);
        program.window.setQuestionAnswer(false);
        program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
        program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
        FinderReading reading;
        reading.runGapSeconds = c.gap;
        ASSERT_EQ(findCyclesWith(*program.session, AnalysisSettings{}, reading), Outcome::Done);
        const QByteArray text = program.folder.readFile(QLatin1String(kCycleDataFile));
        EXPECT_TRUE(text.contains(
            QStringLiteral("# %1: %2\r\n").arg(QString::fromUtf8(kRunGapLine)).arg(c.gap).toUtf8()));
        const auto data = parseCycleData(text);
        ASSERT_TRUE(data && data->figures.size() == 1u);
        EXPECT_EQ(data->runGapSeconds, c.gap);
        // The search's gap is not kept for the next one: the summary takes it from the file.
        const std::optional<CycleData> anew = figuresAnew(*program.session, AnalysisSettings{});
        ASSERT_TRUE(anew && anew->figures.size() == 1u);
        for (const CycleFigures& f : {data->figures[0], anew->figures[0]}) {
            EXPECT_EQ(f.end, kStart.addSeconds(c.endSecond));
            EXPECT_DOUBLE_EQ(*f.area, c.area);
        }
    }
}

TEST(CycleAnalysis, ABaselineAcrossTheDipTakesTheDriftOut) {
    // Rectangular dips of 10 minutes with 2 % noise, each cycle with noise of its own: the same noise
    // with and without drift.
    std::vector<double> still;
    for (const double drift : {0.0, 5.0, -5.0}) {
        SCOPED_TRACE(drift);
        tools::LogShape shape = noisyShape(tools::DipShape::Rectangular, 10, 60, 3, drift == 0 ? 21 : 4, 1);
        shape.driftPercentPerHour = drift;
        GeneratedLog log(shape, true);
        const CycleData data = log.find(log.facts.level / 10);
        ASSERT_EQ(data.figures.size(), drift == 0 ? 20u : 3u);
        if (drift == 0) {
            double mean = 0;
            for (const CycleFigures& f : data.figures) {
                still.push_back(*f.stoichiometricTime);
                mean += *f.drift / 20;
            }
            EXPECT_NEAR(mean, 0, 0.15);
            continue;
        }
        for (const CycleFigures& f : data.figures)
            EXPECT_NEAR(*f.stoichiometricTime, still[f.cycle - 1], 0.002 * still[f.cycle - 1]) << f.cycle;
    }
}

TEST(CycleAnalysis, SustainedBreakthroughsOfAnErfFront) {
    // t50 12 minutes, width 2: t5 = 12 - 1.645 * 2 = 8.71, t95 = 15.29; 20 cycles, each front with
    // noise of its own.
    tools::LogShape shape = noisyShape(tools::DipShape::Front, 30, 40, 3, 21, 1);
    GeneratedLog log(shape, true);
    const CycleData data = log.find(log.facts.level / 4);
    // The last dip's front may leave runs of its own behind the last closed one.
    ASSERT_GE(data.figures.size(), 20u);
    for (int k = 0; k < 20; ++k) {
        const CycleFigures& f = data.figures[static_cast<std::size_t>(k)];
        SCOPED_TRACE(f.cycle);
        EXPECT_EQ(f.start, log.dipStart(k));
        ASSERT_TRUE(f.breakthrough5 && f.breakthrough50 && f.breakthrough95 && f.frontWidth);
        EXPECT_NEAR(*f.breakthrough5, tools::frontMinutes(shape, 0.05), 0.3);
        EXPECT_NEAR(*f.breakthrough50, 12, 0.3);
        EXPECT_NEAR(*f.breakthrough95, tools::frontMinutes(shape, 0.95), 0.5);
        EXPECT_NEAR(*f.frontWidth, 2 * 1.6448536 * 2, 0.6);
    }
}

TEST(CycleAnalysis, TheStatedUncertaintyIsTheSpreadOverNoiseSeeds) {
    // 201 dips of 5 minutes with 2 % noise, 6 s apart: 200 cycles of one dip with their own noise.
    tools::LogShape shape = noisyShape(tools::DipShape::Rectangular, 5, 20, 6, 201, 7);
    GeneratedLog log(shape, true);
    AnalysisSettings settings;
    settings.baselineMinutes = 3;
    settings.experiment = Experiment{50, 0.1, 0.5, 0};
    const CycleData data = log.find(log.facts.level / 10, settings);
    ASSERT_EQ(data.figures.size(), 200u);
    const auto check = [&](auto value, auto uncertainty, const char* name) {
        SCOPED_TRACE(name);
        double sum = 0, squares = 0, stated = 0;
        for (const CycleFigures& f : data.figures) {
            sum += *(f.*value);
            squares += *(f.*value) * *(f.*value);
            stated += *(f.*uncertainty) / 200;
        }
        const double spread = std::sqrt((squares - sum * sum / 200) / 199);
        EXPECT_NEAR(spread / stated, 1, 0.2) << spread << " against " << stated;
    };
    check(&CycleFigures::stoichiometricTime, &CycleFigures::timeUncertainty, "τ");
    check(&CycleFigures::area, &CycleFigures::areaUncertainty, "Areal");
    check(&CycleFigures::uptake, &CycleFigures::uptakeUncertainty, "Opptak");
}

TEST(CycleAnalysis, NoiseIsNotACycle) {
    // A plateau of 0.98, 1, 1.02 in turn (σ = 1.4826 · 0.02): a run to 0.9 (less than 5σ deep), a
    // deep dip, a run of two lines, another deep dip; a single line closes the last.
    const auto rough = [](int from, int to) {
        std::vector<Reading> readings;
        for (int s = from; s <= to; s += 10) readings.push_back({s, 1 + 0.02 * ((s / 10) % 3 - 1)});
        return readings;
    };
    AnalysisProgram program(rough(0, 600) + every10s(610, {0.9, 0.9, 0.9}) + rough(640, 1240) +
                            every10s(1250, {0.2, 0.0, 0.2}) + rough(1280, 1880) + every10s(1890, {0.1, 0.1}) +
                            rough(1910, 2500) + every10s(2510, {0.2, 0.0, 0.0, 0.2}) + rough(2550, 3100) +
                            every10s(3110, {0.1}));
    const CycleData data = program.find(QStringLiteral("0,95"));
    ASSERT_EQ(data.figures.size(), 4u);
    std::vector<CycleFigures> figures = data.figures;
    EXPECT_TRUE(figures[0].isNoise());
    EXPECT_FALSE(figures[1].isNoise());
    EXPECT_TRUE(figures[2].isNoise());
    EXPECT_FALSE(figures[3].isNoise());
    // The reference of Relativ kapasitet is cycle 2, the first that is not noise; unticked, cycle 4.
    EXPECT_DOUBLE_EQ(*figures[1].relativeCapacity, 100);
    EXPECT_DOUBLE_EQ(*figures[3].relativeCapacity,
                     *figures[3].stoichiometricTime / *figures[1].stoichiometricTime * 100);
    referCapacities(figures, {true, false, true, true});
    EXPECT_DOUBLE_EQ(*figures[3].relativeCapacity, 100);
    // The noise is kept in the file, marked.
    EXPECT_TRUE(program.folder.readFile(QLatin1String(kCycleDataFile)).contains(";støy;"));
}

TEST(CycleAnalysis, TheYoonNelsonFitOfAGeneratedFrontAndTheBedFigures) {
    // k·τ = 10 (τ 12 min), 4 s sampling, noise 0.5 % of the plateau: 10 cycles, each front with noise
    // of its own. Then the front without noise for the bed figures of a 5 cm bed, sampled each second:
    // the dip's sudden fall adds half a sampling interval to τ (the trapezoid from the plateau's last
    // line), which at 4 s would move LUB by 0.7 %.
    struct Case {
        double noise;
        int stepSeconds;
        int dips;
    };
    for (const Case c : {Case{0.005, 4, 11}, Case{0, 1, 3}}) {
        SCOPED_TRACE(c.noise);
        tools::LogShape shape = noisyShape(tools::DipShape::YoonNelson, 30, 40, c.stepSeconds, c.dips, 1);
        shape.noise = c.noise;
        shape.depth = 1e6;
        GeneratedLog log(shape, true);
        AnalysisSettings settings;
        settings.bedLength = 5;
        if (c.noise == 0) {
            settings.experiment = Experiment{50, 0.15, 0.2, 0};
            settings.velocity = 20;
        }
        const CycleData data = log.find(log.facts.level / 4, settings);
        ASSERT_GE(data.figures.size(), static_cast<std::size_t>(c.dips - 1));
        for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(c.dips); ++k) {
            const CycleFigures& f = data.figures[k];
            SCOPED_TRACE(f.cycle);
            ASSERT_TRUE(f.fitK && f.fitTau && f.fitKError && f.fitRSquared) << f.fitRemark.toStdString();
            EXPECT_NEAR(*f.fitK, 10.0 / 12, 0.01 * 10 / 12);
            EXPECT_NEAR(*f.fitTau, 12, 0.002 * 12);
            EXPECT_TRUE(f.fitRemark.isEmpty());
            EXPECT_GT(f.fitPoints, 100);
            if (c.noise > 0) {
                // Uncalibrated: no Thomas form and no Bohart–Adams fit.
                EXPECT_FALSE(f.thomasQ0 || f.bohartK);
                continue;
            }
            // The fitted capacity beside the integrated one, and Bohart–Adams on the foot.
            ASSERT_TRUE(f.thomasQ0Molar && f.uptake && f.capacityDifference && f.bohartK && f.bohartN0);
            EXPECT_NEAR(*f.thomasQ0Molar, 50 * 0.15 * 12 / (22.414 * 0.2), 1e-3);
            EXPECT_NEAR(*f.capacityDifference, (*f.stoichiometricTime - *f.fitTau) / *f.fitTau * 100, 1e-9);
            const double c0 = 0.15 * 44.01 / 22.414;
            EXPECT_NEAR(*f.bohartK, 10.0 / 12 / c0, 0.01 * 10 / 12 / c0);
            EXPECT_NEAR(*f.bohartN0, 12 * 20 * c0 / 5, 0.01 * 12 * 20 * c0 / 5);
            ASSERT_TRUE(f.unusedBedLength && f.transferZone && f.bedUtilisation);
            EXPECT_NEAR(*f.unusedBedLength, 1.472, 1.472 * 0.005);
            EXPECT_NEAR(*f.transferZone, 2.944, 2.944 * 0.005);
        }
    }
}

TEST(CycleAnalysis, AGeneratedLinearCapacityDecayIsRecoveredOverThirtyCycles) {
    // Yoon–Nelson fronts whose τ falls by 0.40 % of 12 minutes a cycle, noise 0.5 % of the plateau.
    tools::LogShape shape = noisyShape(tools::DipShape::YoonNelson, 30, 40, 4, 32, 1);
    shape.noise = 0.005;
    shape.depth = 1e6;
    shape.decay = tools::CapacityDecay::Linear;
    shape.decayRate = 0.4;
    GeneratedLog log(shape, true);
    const CycleData data = log.find(log.facts.level / 4);
    ASSERT_GE(data.figures.size(), 30u);
    const std::vector<CycleFigures> cycles(data.figures.begin(), data.figures.begin() + 30);
    AnalysisSettings settings;
    settings.stabilityModel = ModelChoice::Linear;
    const CapacityStability stability = capacityStability(cycles, {}, settings);
    EXPECT_EQ(stability.field, FigureField(&CycleFigures::relativeCapacity));
    ASSERT_EQ(stability.cycles.size(), 30u);
    const StabilityFit* fit = stability.analysis.chosenFit();
    ASSERT_TRUE(fit) << stability.analysis.failure.toStdString();
    const Estimate a = fit->estimates[1];
    EXPECT_NEAR(a.value, 0.40, 0.02);
    EXPECT_LT(a.low, 0.40);
    EXPECT_GT(a.high, 0.40);
}

// A column that holds a background of 0.3 and 0.2 of another gas's column beside the gas itself,
// corrected by the background's span (no gas) and the fragment's span (the other gas alone), gives
// the figures of the gas alone; a span without lines is named.
TEST(CycleAnalysis, BackgroundAndFragmentCorrectionLeaveTheGasAlone) {
    TestProgram program;
    writeColumnFile(program.folder, {QStringLiteral("Rå"), QStringLiteral("Annen"), QStringLiteral("Ren")});
    program.start();
    std::vector<Line> lines;
    const auto gas = [](int s) {
        if (s < 240) return 0.0;
        for (const int dip : {1210, 1850})
            if (s >= dip && s <= dip + 20) return s == dip + 10 ? 0.0 : 0.2;
        return 1.0 + 0.01 * std::sin(0.7 * s);
    };
    for (int s = 0; s <= 2500; s += 10) {
        const double other = s < 120 ? 0.0 : s < 240 ? 1.0 : 0.5 + 0.25 * ((s / 10) % 5);
        lines.push_back({kStart.addSeconds(s), {gas(s) + 0.3 + 0.2 * other, other, gas(s)}, {}});
    }
    lines.push_back({kStart.addSeconds(2510), {0.4, 0.0, 0.1}, {}});
    insertLines(program.session->connection(), lines);
    program.window.selectColumn(2);
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("5"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
    ASSERT_EQ(findCyclesWith(*program.session, AnalysisSettings{}), Outcome::Done);
    const auto data = parseCycleData(program.folder.readFile(QLatin1String(kCycleDataFile)));
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->runs.size(), 2u);

    Connection& db = program.session->connection();
    // Norwegian regional settings: the spans' minutes with a decimal comma.
    const Regional& regional = program.session->regional();
    AnalysisSettings corrected;
    corrected.background = MinuteSpan{0, 1.9};
    corrected.fragmentColumn = QStringLiteral("D");
    corrected.fragmentSpan = MinuteSpan{2, 3.9};
    const AnalysedCycles raw = analyseCycles(db, regional, QStringLiteral("C"), true, data->runs, corrected);
    const AnalysedCycles clean =
        analyseCycles(db, regional, QStringLiteral("E"), true, data->runs, AnalysisSettings{});
    EXPECT_NEAR(*raw.correction.background, 0.3, 1e-12);
    EXPECT_NEAR(*raw.correction.fragmentFactor, 0.2, 1e-12);
    ASSERT_EQ(raw.figures.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(raw.figures[i].start, clean.figures[i].start);
        EXPECT_EQ(raw.figures[i].end, clean.figures[i].end);
        for (const auto member : {&CycleFigures::baseline, &CycleFigures::noise, &CycleFigures::area,
                                  &CycleFigures::stoichiometricTime, &CycleFigures::breakthrough50})
            EXPECT_NEAR(*(raw.figures[i].*member), *(clean.figures[i].*member), 1e-9);
    }
    // The raw column alone is off by the background.
    const AnalysedCycles plain =
        analyseCycles(db, regional, QStringLiteral("C"), true, data->runs, AnalysisSettings{});
    EXPECT_GT(*plain.figures[0].baseline - *clean.figures[0].baseline, 0.35);
    // The Metode sheet says what was measured.
    const std::vector<MethodLine> method =
        methodLines(regional, corrected, raw.intervalSeconds, raw.figures, raw.correction);
    const auto line = [&](const char* name) {
        for (const MethodLine& m : method)
            if (m.name == QString::fromUtf8(name)) return m;
        return MethodLine{};
    };
    EXPECT_NEAR(line("Fragmentfaktor f").number.value_or(0), 0.2, 1e-12);
    EXPECT_EQ(
        line("Bakgrunn").text,
        QStringLiteral("middel over minutt 0 til 1,9 etter loggens første linje, trukket fra hver linje"));

    AnalysisSettings empty = corrected;
    empty.background = MinuteSpan{100, 200};
    try {
        analyseCycles(db, regional, QStringLiteral("C"), true, data->runs, empty);
        ADD_FAILURE() << "a span without lines was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(),
                  QStringLiteral("Bakgrunnen kan ikke måles: ingen linjer med verdi fra minutt 100 til "
                                 "200 etter loggens første linje."));
    }
}
