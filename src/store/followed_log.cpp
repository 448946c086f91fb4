#include "store/followed_log.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>

#include "core/system_text.h"
#include "core/textfiles.h"
#include "store/database.h"
#include "store/import_database.h"
#include "store/line_blocks.h"
#include "store/line_count.h"

namespace bremlo {
namespace {

constexpr char kFollowedTable[] = "DataLinjer_Folging";
constexpr int kRoundBatchLines = 2048;
// Ten minutes of rounds at one a second.
constexpr int kRoundsPerCacheRelease = 600;

bool hasFollowedTable(Connection& connection) {
    RecordSet found = connection.openRecordSet(
        QStringLiteral("Select count(*) from sqlite_master where type = 'table' and name = '%1'")
            .arg(QLatin1String(kFollowedTable)));
    return found.integerValue(0) > 0;
}

// The log's form as the table keeps it.
std::int64_t formatCode(LogFormat format) {
    switch (format) {
        case LogFormat::CommaLog:
            return 0;
        case LogFormat::AsciiExport:
            return 1;
        case LogFormat::RgaExport:
            return 2;
    }
    return 0;
}

LogFormat formatOf(std::int64_t code) {
    for (const LogFormat format : {LogFormat::AsciiExport, LogFormat::RgaExport})
        if (formatCode(format) == code) return format;
    return LogFormat::CommaLog;
}

QByteArray columnBytes(const Statement& statement, int column) {
    const void* bytes = sqlite3_column_blob(statement.handle(), column);
    const int size = sqlite3_column_bytes(statement.handle(), column);
    return bytes == nullptr ? QByteArray() : QByteArray(static_cast<const char*>(bytes), size);
}

// Rolls the round's transaction back unless it was committed.
class RoundTransaction {
  public:
    explicit RoundTransaction(Connection& connection) : connection_(connection) {
        connection_.execute(QStringLiteral("BEGIN"));
    }
    ~RoundTransaction() {
        if (open_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    RoundTransaction(const RoundTransaction&) = delete;
    RoundTransaction& operator=(const RoundTransaction&) = delete;
    void commit() {
        connection_.execute(QStringLiteral("COMMIT"));
        open_ = false;
    }

  private:
    Connection& connection_;
    bool open_ = true;
};

}  // namespace

std::optional<FollowedLog> readFollowedLog(Connection& connection) {
    if (!hasFollowedTable(connection)) return std::nullopt;
    Statement read(connection,
                   QStringLiteral("Select Fil, Enhet, Inode, Start, Posisjon, Linjer, Format, Behandlet, "
                                  "FeilFelt, FeilTid, FeilTall, FeilEksport, ForsteFeil, Starttid from %1")
                       .arg(QLatin1String(kFollowedTable)));
    if (!read.step()) return std::nullopt;
    FollowedLog log;
    log.path = QString::fromUtf8(columnBytes(read, 0));
    log.device = read.columnInteger(1);
    log.inode = read.columnInteger(2);
    log.head = columnBytes(read, 3);
    log.position.offset = read.columnInteger(4);
    log.position.lineNumber = read.columnInteger(5);
    log.position.format = formatOf(read.columnInteger(6));
    log.position.rgaStart = DateTime::fromSeconds(read.columnInteger(13));
    log.handled = read.columnInteger(7);
    log.skipped.fieldCount = read.columnInteger(8);
    log.skipped.dateTime = read.columnInteger(9);
    log.skipped.number = read.columnInteger(10);
    log.skipped.exportFields = read.columnInteger(11);
    log.skipped.firstLine = read.columnInteger(12);
    return log;
}

void keepFollowedLog(Connection& connection, const FollowedLog& log) {
    const QString table = QLatin1String(kFollowedTable);
    connection.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Fil TEXT, Enhet INTEGER, Inode INTEGER, "
                       "Start BLOB, Posisjon INTEGER, Linjer INTEGER, Format INTEGER, "
                       "Behandlet INTEGER, FeilFelt INTEGER, FeilTid INTEGER, FeilTall "
                       "INTEGER, FeilEksport INTEGER, ForsteFeil INTEGER, Starttid INTEGER)")
            .arg(table));
    connection.execute(QStringLiteral("Delete from %1").arg(table));
    Statement insert(
        connection,
        QStringLiteral("Insert into %1 values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
    const QByteArray path = log.path.toUtf8();
    insert.bindText(1, path.constData(), static_cast<int>(path.size()));
    insert.bind(2, std::int64_t{log.device});
    insert.bind(3, std::int64_t{log.inode});
    sqlite3_bind_blob(insert.handle(), 4, log.head.constData(), static_cast<int>(log.head.size()),
                      SQLITE_TRANSIENT);
    insert.bind(5, std::int64_t{log.position.offset});
    insert.bind(6, std::int64_t{log.position.lineNumber});
    insert.bind(7, formatCode(log.position.format));
    insert.bind(8, std::int64_t{log.handled});
    insert.bind(9, std::int64_t{log.skipped.fieldCount});
    insert.bind(10, std::int64_t{log.skipped.dateTime});
    insert.bind(11, std::int64_t{log.skipped.number});
    insert.bind(12, std::int64_t{log.skipped.exportFields});
    insert.bind(13, std::int64_t{log.skipped.firstLine});
    insert.bind(14, log.position.rgaStart.seconds());
    insert.step();
}

FollowedLog identifyLog(const QString& path, qint64 read) {
    FollowedLog log;
    log.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QCoreApplication::translate("Bremlo", "åpne"), path, file.errorString());
    struct stat info {};
    if (::fstat(file.handle(), &info) != 0)
        throw fileError(QCoreApplication::translate("Bremlo", "lese"), path, systemErrorText(errno));
    log.device = static_cast<qint64>(info.st_dev);
    log.inode = static_cast<qint64>(info.st_ino);
    log.head = file.read(qMin(read, kFollowedHeadBytes));
    return log;
}

LogChange changeOf(const FollowedLog& log) {
    struct stat info {};
    if (::stat(QFile::encodeName(log.path).constData(), &info) != 0) return LogChange::Deleted;
    if (static_cast<qint64>(info.st_dev) != log.device || static_cast<qint64>(info.st_ino) != log.inode)
        return LogChange::Replaced;
    if (static_cast<qint64>(info.st_size) < log.position.offset) return LogChange::Smaller;
    QFile file(log.path);
    if (!file.open(QIODevice::ReadOnly)) return LogChange::Deleted;
    if (file.read(log.head.size()) != log.head) return LogChange::Replaced;
    return LogChange::None;
}

FollowRound appendNewLines(Connection& connection, FollowedLog& log, bool extendBlocks) {
    FollowRound round;
    round.change = changeOf(log);
    if (round.change != LogChange::None) return round;
    LogReader reader(log.path, log.position);
    reader.setCompleteLinesOnly(true);
    round.size = reader.size();
    if (round.size == log.position.offset) return round;

    FollowedLog next = log;
    RoundTransaction transaction(connection);
    {
        LineInserter inserter(connection);
        LogBatch batch;
        do {
            reader.readBatch(batch, kRoundBatchLines);
            for (const LogRow& row : batch.rows) inserter.insert(row);
            round.stored += static_cast<qint64>(batch.rows.size());
            round.handled += batch.handled;
            next.skipped.add(batch.skipped);
        } while (!batch.last);
    }
    next.position = reader.position();
    if (next.position.offset == log.position.offset) return round;
    next.handled += round.handled;
    addToLineCount(connection, round.stored);
    if (round.stored > 0 && extendBlocks) extendLineBlocks(connection);
    keepFollowedLog(connection, next);
    transaction.commit();
    log = next;
    // Every page the rounds write would stay in the page cache up to its cap, the database's growth
    // held as memory; handed back now and then, the cache keeps about what a round reads.
    if (round.stored > 0 && ++log.roundsSinceRelease >= kRoundsPerCacheRelease) {
        connection.releaseCache();
        log.roundsSinceRelease = 0;
    }
    return round;
}

}  // namespace bremlo
