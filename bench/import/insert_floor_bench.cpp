// The engine's floor under the import: every data line of a log parsed into rows first (not timed),
// then only the inserts into a fresh copy of the template in one transaction, the commit and the
// time-key index, as the import does them. Prints "seconds=S rows=N".
// Usage: bremlo-bench-insert-floor PROGRAM_FOLDER LOG
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <string>
#include <vector>

#include "common/plain_scan.h"
#include "core/c_numeric.h"
#include "core/config.h"
#include "core/program_files.h"
#include "core/program_folder.h"
#include "core/textfiles.h"
#include "store/import_database.h"
#include "store/log_line.h"

using namespace bremlo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "bruk: bremlo-bench-insert-floor MAPPE LOGG\n";
        return 2;
    }
    const ProgramFolder folder(args.at(1));
    try {
        std::vector<LogRow> rows;
        LineReader reader(args.at(2));
        QByteArray line;
        std::string cleaned;
        bool heading = true;
        while (reader.next(line)) {
            if (heading) {
                heading = false;
                continue;
            }
            cleanLogLine(std::string_view(line.constData(), static_cast<size_t>(line.size())), cleaned);
            LogRow row;
            if (parseDataLine(cleaned, row) == LineFault::None) rows.push_back(row);
        }

        const Config config = Config::loadOrCreate(folder.path());
        const QString path = folder.file(QStringLiteral("\\Gulv.mdb"));
        QFile::remove(path);
        QElapsedTimer timer;
        timer.start();
        {
            ImportDatabase database(folder.file(QLatin1String(kTemplateDatabaseFile)), path, config.password);
            database.insert(rows);
            database.finish([] {});
        }
        const double seconds = bench::secondsOf(timer);
        QFile::remove(path);
        QTextStream(stdout)
            << QStringLiteral("seconds=%1 rows=%2\n").arg(seconds, 0, 'f', 3).arg(rows.size());
    } catch (const Error& e) {
        QTextStream(stderr) << e.text() << "\n";
        return 1;
    }
    return 0;
}
