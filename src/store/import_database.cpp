#include "store/import_database.h"

#include <QCoreApplication>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>

#include "core/file_write.h"
#include "store/import_files.h"
#include "store/line_count.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// The import's own page cache, in KiB; the sort of the index pass keeps as much in memory and
// spills the rest to a temporary file, so its memory stays the same however long the log is. Large
// enough that the pages the rows of blocks go into stay in it while the lines stream through
// between two rows, instead of being written and read back for each.
constexpr int kImportCacheKiB = 16384;
// While the engine commits and builds the index, the window gets its events this often.
constexpr qint64 kTickMilliseconds = 50;
constexpr int kProgressSteps = 100000;  // engine steps between two looks at the clock

QString insertStatement(int valueCount, std::size_t rows = 1) {
    QString columns = QStringLiteral("DatoTid, DatoTid_Tekst");
    QString marks = QStringLiteral("(?, ?");
    for (int i = 0; i < valueCount; ++i) {
        columns += QStringLiteral(", ") + QLatin1String(kValueColumns[i]);
        marks += QStringLiteral(", ?");
    }
    marks += QLatin1Char(')');
    QString values = marks;
    for (std::size_t k = 1; k < rows; ++k) values += QStringLiteral(", ") + marks;
    return QStringLiteral("Insert into DataLinjer (%1) values %2").arg(columns, values);
}

// Binds one row's values from parameter `first` on: the text stays valid until the step, and each
// statement binds all of its parameters every time, so nothing needs clearing.
void bindRow(sqlite3_stmt* stmt, int first, const LogRow& row) {
    sqlite3_bind_int64(stmt, first, row.time);
    sqlite3_bind_text(stmt, first + 1, row.text, row.textLength, SQLITE_STATIC);
    for (int i = 0; i < row.valueCount; ++i) sqlite3_bind_double(stmt, first + 2 + i, row.values[i]);
}

}  // namespace

LineInserter::LineInserter(Connection& connection) : connection_(connection) {
    for (int n = 1; n <= kMaxValues; ++n)
        inserts_[static_cast<std::size_t>(n - 1)] =
            std::make_unique<Statement>(connection, insertStatement(n));
}

void LineInserter::insert(const LogRow& row) {
    Statement& insert = *inserts_[static_cast<std::size_t>(row.valueCount - 1)];
    sqlite3_stmt* stmt = insert.handle();
    bindRow(stmt, 1, row);
    insert.step();
    sqlite3_reset(stmt);
}

void LineInserter::insert(const std::vector<LogRow>& rows) {
    std::size_t at = 0;
    while (at < rows.size()) {
        const int values = rows[at].valueCount;
        std::size_t run = 1;
        while (run < kRowsAtOnce && at + run < rows.size() && rows[at + run].valueCount == values) ++run;
        if (run < kRowsAtOnce) {
            for (std::size_t k = 0; k < run; ++k) insert(rows[at + k]);
        } else {
            std::unique_ptr<Statement>& multi = multiInserts_[static_cast<std::size_t>(values - 1)];
            if (!multi)
                multi = std::make_unique<Statement>(connection_, insertStatement(values, kRowsAtOnce));
            sqlite3_stmt* stmt = multi->handle();
            for (std::size_t k = 0; k < run; ++k)
                bindRow(stmt, 1 + static_cast<int>(k) * (2 + values), rows[at + k]);
            multi->step();
            sqlite3_reset(stmt);
        }
        at += run;
    }
}

ImportDatabase::ImportDatabase(const QString& templateFile, const QString& path, const QString& password)
    : path_(path) {
    try {
        // The copy is flushed with the rows when the import finishes.
        copyFile(templateFile, path, FileAccess::OwnerOnly, Flush::Later);
    } catch (const WriteError& e) {
        throw DbError(QCoreApplication::translate("Bremlo", "Kan ikke kopiere malen «%1»: %2")
                          .arg(templateFile, e.reason()));
    }
    connection_.setConnectionText(makeConnectionText(path, password));
    connection_.open();
    connection_.execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    connection_.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    connection_.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    connection_.execute(QStringLiteral("PRAGMA cache_size = %1").arg(-kImportCacheKiB));
    // The engine's default here keeps temporary files in memory, which would hold the whole sort.
    connection_.execute(QStringLiteral("PRAGMA temp_store = FILE"));
    // A setting of the whole engine: the program works in one folder, and only an import spills.
    QString folder = QFileInfo(path).absolutePath();
    folder.replace(QLatin1Char('\''), QStringLiteral("''"));
    connection_.execute(QStringLiteral("PRAGMA temp_store_directory = '%1'").arg(folder));
    connection_.execute(QStringLiteral("Delete from Datalinjer"));
    // Built in one pass after the rows: that costs less than keeping it up to date row by row.
    connection_.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(kTimeKeyIndexName)));
    connection_.execute(QStringLiteral("BEGIN"));
    clearLineBlocks(connection_);
    inserter_ = std::make_unique<LineInserter>(connection_);
}

ImportDatabase::~ImportDatabase() {
    inserter_.reset();
    connection_.close();
}

void ImportDatabase::insert(const LogRow& row) {
    inserter_->insert(row);
    ++stored_;
}

void ImportDatabase::insert(const std::vector<LogRow>& rows) {
    inserter_->insert(rows);
    stored_ += static_cast<qint64>(rows.size());
}

int ImportDatabase::onProgress(void* self) {
    auto* database = static_cast<ImportDatabase*>(self);
    if (database->sinceTick_.elapsed() >= kTickMilliseconds) {
        database->tick_();
        database->sinceTick_.restart();
    }
    return 0;
}

void ImportDatabase::insertBlocks(const std::vector<BlockRow>& rows) {
    if (!rows.empty()) writeLineBlocks(connection_, rows);
}

void ImportDatabase::writeBlocks() {
    if (!blocks_) return clearLineBlocks(connection_);
    Statement ids(
        connection_,
        QStringLiteral("Select (Select Min(ID) from DataLinjer), (Select Max(ID) from DataLinjer)"));
    ids.step();
    const std::optional<std::int64_t> first = blocks_->firstId, last = blocks_->lastId;
    const bool numbered = stored_ == 0 ? !first
                                       : first == 1 && last == stored_ && ids.columnInteger(0) == 1 &&
                                             ids.columnInteger(1) == stored_;
    if (numbered)
        keepWrittenLineBlocks(connection_, *blocks_);
    else
        clearLineBlocks(connection_);
    blocks_.reset();
}

void ImportDatabase::finish(const std::function<void()>& tick,
                            const std::function<void(Connection&)>& beforeCommit) {
    inserter_.reset();
    tick_ = tick;
    sinceTick_.start();
    sqlite3_progress_handler(connection_.handle(), kProgressSteps, &ImportDatabase::onProgress, this);
    keepLineCount(connection_, stored_);
    writeBlocks();
    if (beforeCommit) beforeCommit(connection_);
    connection_.execute(QStringLiteral("COMMIT"));
    // The rows go to the disk while the index is built.
    startWriteBack(path_);
    connection_.execute(QString::fromLatin1(kCreateTimeKeyIndex));
    sqlite3_progress_handler(connection_.handle(), 0, nullptr, nullptr);
    connection_.close();
    syncFile(path_);
}

}  // namespace bremlo
