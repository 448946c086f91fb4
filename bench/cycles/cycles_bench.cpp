// Times the cycle finder or the overview chart against one plain full-table query on the same
// database in the same process. Usage: bremlo-bench-cycles FOLDER cycles|graph
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "common/plain_scan.h"
#include "core/config.h"
#include "core/scripted_window.h"
#include "cycles/cycle_finder.h"
#include "cycles/overview_chart.h"
#include "store/database.h"
#include "store/session.h"

using namespace bremlo;
using bench::plainScanSeconds;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 || (args.at(2) != QLatin1String("cycles") && args.at(2) != QLatin1String("graph"))) {
        QTextStream(stderr) << "bruk: bremlo-bench-cycles MAPPE cycles|graph\n";
        return 2;
    }
    const QString folder = args.at(1);
    QStringList messages;
    ScriptedWindow window([&messages](const QString& line) { messages.append(line); });
    try {
        Session session(folder, Config::loadOrCreate(folder),
                        Regional(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)), window);
        session.startUp();
        window.clearTranscript();
        messages.clear();
        window.setAdsorption(true);
        window.setQuestionAnswer(false);
        window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));

        plainScanSeconds(session.connection());  // the file's pages into the system's cache
        const double scan = plainScanSeconds(session.connection());

        QElapsedTimer timer;
        timer.start();
        double seconds = 0;
        Outcome outcome = Outcome::Failed;
        QString detail;
        if (args.at(2) == QLatin1String("cycles")) {
            outcome = countCycles(session);
            seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
            detail = messages.isEmpty() ? QString() : messages.last().section(QLatin1Char('.'), 0, 0);
        } else {
            window.setChartHandler([&](const OverviewChart& chart) {
                seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
                detail = QStringLiteral("%1 punkter for %2 linjer").arg(chart.x.size()).arg(chart.lineCount);
            });
            outcome = openOverviewChart(session);
        }
        if (outcome != Outcome::Done) {
            QTextStream(stderr) << "kommandoen endte uten resultat: " << messages.join(QLatin1String(" | "))
                                << "\n";
            return 1;
        }
        out << QStringLiteral("scan=%1 command=%2 detail=%3\n")
                   .arg(scan, 0, 'f', 3)
                   .arg(seconds, 0, 'f', 3)
                   .arg(detail);
    } catch (const Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
