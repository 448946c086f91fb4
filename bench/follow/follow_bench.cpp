// bremlo-bench-follow: following a log on a program folder whose working database already follows
// it (bremlo-batch follow LOG --until-idle 0), measured inside the process.
//   round FOLDER LOG [ROUNDS]: ten lines appended, then one round, ROUNDS times (30); prints the
//     median milliseconds of a round.
//   memory FOLDER LOG ROUNDS [CACHE_KIB]: one line and one round at a time; prints the resident
//     memory, its anonymous part, the page cache and the database's size along the rounds, and at
//     the end the resident memory at the start (after the first round), the end and its peak, and
//     its anonymous part; with CACHE_KIB, the page cache held to that size. The page cache counts
//     the pages it holds, not the room of those it handed back.
// A round stores the new lines with the kept blocks and, when the folder's lines were searched for
// cycles, carries that search on over them, as "Følg loggen" does.
#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <vector>

#include "common/bench_session.h"
#include "common/percentile.h"
#include "core/c_numeric.h"
#include "core/program_files.h"
#include "cycles/live_search.h"
#include "store/followed_log.h"

namespace {

using namespace bremlo;
using bench::percentile;

// Appends data lines of ten values, one second apart from 1 January 2030 on.
class LineWriter {
  public:
    explicit LineWriter(const QString& file) : file_(file) {
        if (!file_.open(QIODevice::Append)) throw FileError(QStringLiteral("kan ikke skrive ") + file);
    }
    void write(int lines) {
        QByteArray bytes;
        for (int i = 0; i < lines; ++i, ++second_) {
            const std::int64_t s = second_;
            bytes += QStringLiteral("2030/01/%1 %2:%3:%4,0,1.5E-10,2.5E-9,3.5,1,1,1,1,1,1,1,\r\n")
                         .arg(1 + s / 86400 % 28, 2, 10, QLatin1Char('0'))
                         .arg(s / 3600 % 24, 2, 10, QLatin1Char('0'))
                         .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(s % 60, 2, 10, QLatin1Char('0'))
                         .toLatin1();
        }
        file_.write(bytes);
        file_.flush();
    }

  private:
    QFile file_;
    std::int64_t second_ = 0;
};

// A line of /proc/self/status in KiB: "VmRSS:", "RssAnon:".
qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const qsizetype length = qstrlen(field);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(length).trimmed().split(' ').first().toLongLong();
    return 0;
}

FollowedLog followedLog(Connection& connection) {
    const std::optional<FollowedLog> log = readFollowedLog(connection);
    if (!log) throw Error(QStringLiteral("databasen følger ingen logg"));
    return *log;
}

// One round of a follow: the new lines stored, and the kept cycle search carried on over them.
class Round {
  public:
    explicit Round(Session& session) : session_(session), log_(followedLog(session.connection())) {
        search_ = LiveSearch::start(session);
    }
    qint64 operator()() {
        const qint64 stored = appendNewLines(session_.connection(), log_).stored;
        QElapsedTimer clock;
        clock.start();
        if (search_ && stored > 0) search_->readNewLines();
        searchMilliseconds_ = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        return stored;
    }
    // The part of the last round that carried the search on.
    double searchMilliseconds() const { return searchMilliseconds_; }
    bool searches() const { return search_.has_value(); }

  private:
    Session& session_;
    FollowedLog log_;
    std::optional<LiveSearch> search_;
    double searchMilliseconds_ = 0;
};

int roundCost(Session& session, const QString& file, int rounds) {
    Round round(session);
    LineWriter writer(file);
    std::vector<double> times;
    std::vector<double> searches;
    for (int i = 0; i < rounds; ++i) {
        writer.write(10);
        QElapsedTimer clock;
        clock.start();
        if (round() != 10) throw Error(QStringLiteral("runden lagret ikke ti linjer"));
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        searches.push_back(round.searchMilliseconds());
    }
    QTextStream(stdout) << "round of 10 lines" << (round.searches() ? " with the cycle search" : "")
                        << " median " << percentile(times, 0.5) << " ms, of which the search "
                        << percentile(searches, 0.5) << " ms\n";
    return 0;
}

// The page cache's bytes of the connection, as the engine counts them.
qint64 pageCacheKiB(Connection& connection) {
    int used = 0;
    int highest = 0;
    sqlite3_db_status(connection.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    return used / 1024;
}

QString megabytes(qint64 kib) {
    return QString::number(static_cast<double>(kib) / 1024, 'f', 2);
}

QString ratio(qint64 of, qint64 to) {
    return QString::number(static_cast<double>(of) / static_cast<double>(to), 'f', 3);
}

// ROUNDS rounds of one line each, the resident memory and the page cache sampled a hundred times
// along them; with cacheKiB > 0, the connection's page cache is held to that many KiB first.
int memory(Session& session, const QString& file, int rounds, int cacheKiB) {
    Connection& connection = session.connection();
    if (cacheKiB > 0) connection.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-cacheKiB));
    Round round(session);
    LineWriter writer(file);
    const int every = std::max(1, rounds / 100);
    // The whole resident memory, the anonymous part of it (the heap; the system may drop the
    // programs' and libraries' pages it can read again), and the engine's page cache in the heap.
    struct Sample {
        qint64 resident = 0;
        qint64 anonymous = 0;
        qint64 cache = 0;
    };
    Sample start;
    Sample now;
    qint64 peak = 0;
    QTextStream out(stdout);
    out << "rounds  resident MB  anonymous MB  page cache MB  database MB\n";
    for (int i = 1; i <= rounds; ++i) {
        writer.write(1);
        round();
        if (i % every != 0 && i != 1) continue;
        now = {statusKiB("VmRSS:"), statusKiB("RssAnon:"), pageCacheKiB(connection)};
        if (i == 1) start = now;
        peak = std::max(peak, now.resident);
        if (i == 1 || i % (every * 10) == 0)
            out << QStringLiteral("%1 %2 %3 %4 %5\n")
                       .arg(i, 6)
                       .arg(megabytes(now.resident), 12)
                       .arg(megabytes(now.anonymous), 13)
                       .arg(megabytes(now.cache), 14)
                       .arg(megabytes(QFileInfo(session.file(QLatin1String(kDatabaseFile))).size() / 1024),
                            12);
        out.flush();
    }
    const auto part = [](const char* name, qint64 from, qint64 to) {
        return QStringLiteral("%1: start %2 MB end %3 MB, end/start %4")
            .arg(QLatin1String(name), megabytes(from), megabytes(to), ratio(to, from));
    };
    out << "resident over " << rounds << " rounds of one line: start " << megabytes(start.resident)
        << " MB end " << megabytes(now.resident) << " MB peak " << megabytes(peak) << " MB, end/start "
        << ratio(now.resident, start.resident) << ", peak/start " << ratio(peak, start.resident) << "; "
        << part("anonymous", start.anonymous, now.anonymous) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "bruk: bremlo-bench-follow round|memory MAPPE LOGG [N [KIB]]\n";
        return 2;
    }
    try {
        bremlo::bench::BenchSession program(args.at(2));
        const int n = args.size() > 4 ? args.at(4).toInt() : 0;
        if (args.at(1) == QLatin1String("round"))
            return roundCost(program.session, args.at(3), n > 0 ? n : 30);
        if (args.at(1) == QLatin1String("memory"))
            return memory(program.session, args.at(3), n > 0 ? n : 36000,
                          args.size() > 5 ? args.at(5).toInt() : 0);
    } catch (const bremlo::Error& e) {
        QTextStream(stderr) << e.text() << '\n';
        return 1;
    }
    return 2;
}
