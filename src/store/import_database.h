#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "store/database.h"
#include "store/line_blocks.h"
#include "store/log_line.h"

namespace bremlo {

// Inserts data lines into DataLinjer of a connection, one prepared statement for each count of
// values, naming only the columns it fills.
class LineInserter {
  public:
    explicit LineInserter(Connection& connection);
    LineInserter(const LineInserter&) = delete;
    LineInserter& operator=(const LineInserter&) = delete;

    // One row, after those inserted before it. Throws DbError.
    void insert(const LogRow& row);
    // Rows in order, after those inserted before them; several rows of the same count of values at
    // a time in one statement. Throws DbError.
    void insert(const std::vector<LogRow>& rows);

  private:
    // Rows of one statement of several.
    static constexpr std::size_t kRowsAtOnce = 64;

    Connection& connection_;
    std::array<std::unique_ptr<Statement>, kMaxValues> inserts_;
    std::array<std::unique_ptr<Statement>, kMaxValues> multiInserts_;  // made when first needed
};

// A fresh copy of the template that an import fills. While it fills, it keeps no journal and does
// not wait for the disk: a failed or killed import throws the copy away, so nothing needs them.
class ImportDatabase {
  public:
    // Copies the template to path, opens the copy keyed with password and empties its table. The
    // engine's temporary files (the spill of the index's sort, which holds every time key unencrypted)
    // go into the folder of path, beside the database they belong to, never into the system's
    // temporary folder; the engine creates each owner-only (0600) and removes its name at once, so not
    // even a killed import leaves one behind. Throws Error.
    ImportDatabase(const QString& templateFile, const QString& path, const QString& password);
    ~ImportDatabase();
    ImportDatabase(const ImportDatabase&) = delete;
    ImportDatabase& operator=(const ImportDatabase&) = delete;

    // One row per data line, in file order.
    void insert(const LogRow& row);
    void insert(const std::vector<LogRow>& rows);
    // Rows of blocks of the rows inserted, numbered from 1 on.
    void insertBlocks(const std::vector<BlockRow>& rows);
    // The lines the rows of blocks were cut from: kept beside them when they are the table's.
    void keepBlocks(const BlockReach& reach) { blocks_ = reach; }
    // Commits the rows (with the blocks given, when the table numbered them from 1 on), builds the time-key
    // index, closes the file and flushes it to the disk. While the engine works, tick is called about every
    // 50 ms; beforeCommit, when given, adds its own statements to the rows' transaction.
    void finish(const std::function<void()>& tick, const std::function<void(Connection&)>& beforeCommit = {});

  private:
    static int onProgress(void* self);
    void writeBlocks();

    QString path_;
    std::function<void()> tick_;
    QElapsedTimer sinceTick_;
    qint64 stored_ = 0;
    Connection connection_;
    std::unique_ptr<LineInserter> inserter_;
    std::optional<BlockReach> blocks_;
};

}  // namespace bremlo
