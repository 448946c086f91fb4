// Times the cycle finder or the overview chart against one plain full-table query on the same
// database in the same process; with the cycle finder, also the finder with its figures against the
// finder without them (median of 7 runs each, in turn), and the figures of each cycle computed once
// more alone. "graph3" draws the chosen column and the two after it, read in one walk; "summary"
// writes the summary workbook of 1 000 cycles; "scan" is the plain-scan process: start-up and one
// plain scan.
// Usage: bremlo-bench-cycles FOLDER cycles|graph|graph3|summary|scan
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "analysis/cycle_count.h"
#include "analysis/cycle_data_file.h"
#include "analysis/overview_chart.h"
#include "common/bench_session.h"
#include "common/plain_scan.h"
#include "core/c_numeric.h"
#include "core/config.h"
#include "core/scripted_window.h"
#include "core/textfiles.h"
#include "cycles/cycle_finder.h"
#include "export/summary_workbook.h"
#include "store/database.h"
#include "store/schema.h"
#include "store/session.h"

using namespace bremlo;
using bench::plainScanSeconds;

namespace {

// The finder's runs with and without its figures, each.
constexpr int kFinderRuns = 7;

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 1 000 cycles of full figures written as the summary workbook; prints its seconds.
int summaryBench(const QString& folder, QTextStream& out) {
    // The figures are made up in memory; no session or database is opened. The folder receives
    // bench_Sammendrag.xlsx.
    std::vector<CycleFigures> figures;
    const DateTime start = *DateTime::fromCivil(2012, 12, 3, 10, 0, 0);
    for (int k = 1; k <= 1000; ++k) {
        CycleFigures f;
        f.cycle = k;
        // Cycle k starts 100 * k minutes after 10:00 and lasts 20, so cycle 1 runs from 11:40 to
        // 12:00 with its turning point at 11:50, and cycle 2 starts at 13:20. The cycles never
        // overlap.
        f.start = start.addMinutes(100 * k);
        f.end = f.start.addMinutes(20);
        f.durationMinutes = 20;
        f.turningPoint = f.start.addMinutes(10);
        f.turningValue = 8.4e-14;
        f.plateau = f.baseline = f.baselineAfter = 8.4e-11;
        f.noise = 1.4e-13;
        f.area = 1.6e-9;
        // These two fall with k, from 19.949 and 99.995 at cycle 1 to 18.95 and 95 at cycle 1000,
        // while the other figures apart from the times are the same in each row.
        f.stoichiometricTime = 19.95 - k * 1e-3;
        f.relativeCapacity = 100 - k * 5e-3;
        f.breakthrough5 = 19.9;
        f.breakthrough50 = 20.0;
        f.drift = -0.5;
        f.uptake = 0.44;
        figures.push_back(f);
    }
    SummaryFacts facts;
    facts.search = {QStringLiteral("D"), true, 8.4e-12, 50, 10, 0};
    facts.columnHeading = QStringLiteral("CO2");
    facts.version = QString::fromUtf8(kVersionText);
    facts.logName = QStringLiteral("logg.csv");
    facts.lineCount = 1000000;
    // Started after the figures and facts are built, so the printed seconds are those of the
    // workbook alone.
    QElapsedTimer timer;
    timer.start();
    try {
        writeSummaryWorkbook(folder + QStringLiteral("/bench_Sammendrag.xlsx"), figures, facts);
    } catch (const Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    // The scan is a fixed 0 because this mode runs no query to compare with.
    out << QStringLiteral("scan=0 command=%1 detail=1000 sykluser\n").arg(bench::secondsOf(timer), 0, 'f', 3);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bremlo::useCNumbers();
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    const QStringList modes{QStringLiteral("cycles"), QStringLiteral("graph"), QStringLiteral("graph3"),
                            QStringLiteral("summary"), QStringLiteral("scan")};
    if (args.size() != 3 || !modes.contains(args.at(2))) {
        QTextStream(stderr) << "bruk: bremlo-bench-cycles MAPPE cycles|graph|graph3|summary|scan\n";
        return 2;
    }
    if (args.at(2) == QLatin1String("summary")) return summaryBench(args.at(1), out);
    const QString folder = args.at(1);
    try {
        if (args.at(2) == QLatin1String("scan")) {
            // The plain-scan process: the program's start-up, then one plain scan of the table.
            bench::BenchSession program(folder);
            out << QStringLiteral("scan=%1\n")
                       .arg(bench::plainScanSeconds(program.session.connection()), 0, 'f', 3);
            return 0;
        }
        bench::BenchSession program(folder);
        QStringList& messages = program.messages;
        ScriptedWindow& window = program.window;
        Session& session = program.session;
        window.setAdsorption(true);
        window.setQuestionAnswer(false);
        window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));

        const double scan = program.warmScanSeconds();

        QElapsedTimer timer;
        timer.start();
        double seconds = 0;
        double analysis = 0;
        double finderWith = 0;
        double finderWithout = 0;
        Outcome outcome = Outcome::Failed;
        QString detail;
        if (args.at(2) == QLatin1String("cycles")) {
            outcome = countCycles(session);
            seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            detail = messages.isEmpty() ? QString() : messages.last().section(QLatin1Char('.'), 0, 0);
            // The finder with its figures and without them (an empty cycle data file), in turn, the
            // median of each: what the figures add inside the finder's own run.
            std::vector<double> with, without;
            for (int k = 0; k < kFinderRuns && outcome == Outcome::Done; ++k) {
                QElapsedTimer run;
                run.start();
                if (findCycles(session, [](Connection&, const FoundCycles&) { return QByteArray(); }) !=
                    Outcome::Done)
                    throw Error(QStringLiteral("syklussøket uten syklusdata endte uten resultat"));
                without.push_back(bench::secondsOf(run));
                run.restart();
                outcome = countCycles(session);
                with.push_back(bench::secondsOf(run));
            }
            finderWith = medianOf(with);
            finderWithout = medianOf(without);
            // The figures of each cycle once more on their own: what they add to the finder.
            QFile file(session.file(QLatin1String(kCycleDataFile)));
            const auto data = file.open(QIODevice::ReadOnly) ? parseCycleData(file.readAll()) : std::nullopt;
            if (!data) throw Error(QStringLiteral("ingen syklusdata"));
            QElapsedTimer alone;
            alone.start();
            analyseRuns(session.connection(), session.regional(), data->search.letter, true, data->runs,
                        AnalysisSettings{});
            analysis = bench::secondsOf(alone);
        } else {
            window.setChartHandler([&](const OverviewChart& chart) {
                seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
                qsizetype points = 0;
                for (const ChartSeries& series : chart.series) points += series.points.size();
                detail = QStringLiteral("%1 kolonner, %2 punkter for %3 linjer")
                             .arg(chart.series.size())
                             .arg(points)
                             .arg(chart.lineCount);
            });
            QStringList letters;
            if (args.at(2) == QLatin1String("graph3")) {
                const QString chosen = HentKode(window.currentColumnText());
                for (const char* letter : kValueColumns)
                    if (letters.size() < 3 && QLatin1String(letter) >= chosen)
                        letters.append(QLatin1String(letter));
            }
            outcome = showOverviewChart(session, letters);
        }
        if (outcome != Outcome::Done) {
            QTextStream(stderr) << "kommandoen endte uten resultat: " << messages.join(QLatin1String(" | "))
                                << "\n";
            return 1;
        }
        out << QStringLiteral("scan=%1 command=%2 analysis=%3 with=%4 without=%5 detail=%6\n")
                   .arg(scan, 0, 'f', 3)
                   .arg(seconds, 0, 'f', 3)
                   .arg(analysis, 0, 'f', 4)
                   .arg(finderWith, 0, 'f', 4)
                   .arg(finderWithout, 0, 'f', 4)
                   .arg(detail);
    } catch (const Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
