// Times one export of all cycles against one plain full-table query on the same database in the
// same process, and the export's queries alone (the same windows, every line read), so that the
// rest is the writing. Usage: bremlo-bench-exports FOLDER single|combined
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "common/bench_session.h"
#include "common/plain_scan.h"
#include "core/c_numeric.h"
#include "core/config.h"
#include "core/scripted_window.h"
#include "core/textfiles.h"
#include "export/combined_export.h"
#include "export/export_frame.h"
#include "export/single_cycle_export.h"
#include "store/database.h"
#include "store/session.h"

using namespace bremlo;
using bench::plainScanSeconds;
using bench::secondsOf;

namespace {

struct QueryPass {
    double seconds = 0;
    qint64 lines = 0;
    int runs = 0;
};

// The queries of every run as the command makes them, each line stepped through with its columns read.
QueryPass queriesAlone(Session& session, bool single) {
    QueryPass pass;
    QElapsedTimer timer;
    timer.start();
    const QStringList points =
        HentFraFil(session.file(QLatin1String(kTurningPointFile))).split(QLatin1Char('!'));
    const QString letter = HentKode(session.window().currentColumnText());
    const int last = lastCycle(session);
    for (int run = 1; run <= last; ++run) {
        const DateTime tp = turningPoint(session, points, run);
        DateTime start;
        if (single)
            start = addMinutesExact(tp, -fieldNumber(session, Field::Text1));
        else
            start = FinnNullPunktAdsorpsjon(session, tp, letter,
                                            wholeNumber16(fieldNumber(session, Field::Text1)));
        const DateTime end = addMinutesExact(tp, fieldNumber(session, Field::Text2));
        RecordSet lines = session.connection().openRecordSet(
            windowQuery(start, end, single ? WindowStart::Excluded : WindowStart::Included));
        if (!lines.eof()) ++pass.runs;
        for (; !lines.eof(); lines.moveNext()) {
            for (int c = 2; c < 12; ++c) lines.value(c);
            ++pass.lines;
        }
    }
    pass.seconds = secondsOf(timer);
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 ||
        (args.at(2) != QLatin1String("single") && args.at(2) != QLatin1String("combined"))) {
        QTextStream(stderr) << "bruk: bremlo-bench-exports MAPPE single|combined\n";
        return 2;
    }
    const QString folder = args.at(1);
    const bool single = args.at(2) == QLatin1String("single");
    try {
        bench::BenchSession program(folder);
        QStringList& messages = program.messages;
        ScriptedWindow& window = program.window;
        Session& session = program.session;
        window.setAdsorption(true);
        window.setFieldText(Field::Text4, QStringLiteral("1"));
        window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("bench"));

        const double scan = program.warmScanSeconds();
        const QueryPass queries = queriesAlone(session, single);

        messages.clear();
        QElapsedTimer timer;
        timer.start();
        const Outcome outcome =
            single ? exportSingleCycleWorkbooks(session) : exportCombinedWorkbook(session);
        const double seconds = secondsOf(timer);
        if (outcome != Outcome::Done) {
            QTextStream(stderr) << "eksporten endte uten resultat: " << messages.join(QLatin1String(" | "))
                                << "\n";
            return 1;
        }
        // Single: A and C to K per line, O1 per run. Combined: one value per line, column A for run 1.
        const qint64 cells = single ? queries.lines * 10 + queries.runs : queries.lines;
        out << QStringLiteral("scan=%1 command=%2 queries=%3 runs=%4 lines=%5 cells=%6\n")
                   .arg(scan, 0, 'f', 3)
                   .arg(seconds, 0, 'f', 3)
                   .arg(queries.seconds, 0, 'f', 3)
                   .arg(queries.runs)
                   .arg(queries.lines)
                   .arg(cells);
    } catch (const Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
