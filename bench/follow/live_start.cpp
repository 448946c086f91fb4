// bremlo-bench-follow-start: the start of the kept cycle search on a followed program folder, as
// "Følg loggen" starts it, measured inside the process.
//   bremlo-bench-follow-start FOLDER [kept|query]: the search started once from the kept blocks
//     (kept, the default) or by the search's query over the whole table (query); prints its
//     milliseconds, the database pages it read, and the closed runs and the open one it found.
// The page reads are the engine's cache misses: run it on a folder whose file is not in the
// engine's cache, once per process.
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "common/bench_session.h"
#include "core/c_numeric.h"
#include "cycles/live_search.h"
#include "store/database.h"

namespace {

using namespace bremlo;

int cacheMisses(Connection& connection) {
    int misses = 0;
    int highest = 0;
    sqlite3_db_status(connection.handle(), SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0);
    return misses;
}

int startCost(Session& session, bool kept) {
    Connection& connection = session.connection();
    const int missesBefore = cacheMisses(connection);
    QElapsedTimer clock;
    clock.start();
    const std::optional<LiveSearch> search = LiveSearch::start(session, kept);
    const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const int pages = cacheMisses(connection) - missesBefore;
    if (!search) {
        QTextStream(stderr) << "mappen har ikke noe lagret søk\n";
        return 1;
    }
    const std::size_t runs = search->runs().size();
    const bool open = search->found(runs, true).openRun.has_value();
    QTextStream(stdout) << "start " << (kept ? "from the kept blocks" : "by the query") << " " << milliseconds
                        << " ms, " << pages << " pages read, " << runs << " closed runs"
                        << (open ? " and an open one" : "") << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    const QStringList args = QCoreApplication::arguments();
    const bool kept = args.size() < 3 || args.at(2) == QLatin1String("kept");
    if (args.size() < 2 || (args.size() > 2 && !kept && args.at(2) != QLatin1String("query"))) {
        QTextStream(stderr) << "bruk: bremlo-bench-follow-start MAPPE [kept|query]\n";
        return 2;
    }
    try {
        bremlo::bench::BenchSession program(args.at(1));
        return startCost(program.session, kept);
    } catch (const bremlo::Error& e) {
        QTextStream(stderr) << e.text() << '\n';
        return 1;
    }
}
