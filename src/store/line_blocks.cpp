/*
 * Keeps summaries of runs of consecutive lines, one set for each value column at several sizes,
 * with the extremes, time span and zeros of each run. LineBlockBuilder takes lines in ID order and
 * merges finer blocks into coarser ones. An import writes its rows as they come and records their
 * reach at the end; keepLineBlocks builds everything from the table, and extendLineBlocks remakes
 * only what appended lines change. The reach row vouches for the blocks: triggers delete it with
 * them when kept lines change, and keptLineBlocks returns nothing unless it matches the table's
 * first and last ID.
 */
#include "store/line_blocks.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// Must stand before the include, as the header tests it while it is being read.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "core/civil_time.h"
#include "store/database.h"
#include "store/line_walk.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// The CREATE statements, kDropBlocks and the triggers spell these names out themselves, so a
// changed name must be changed there too.
constexpr char kBlockTable[] = "DataLinjer_Blokker";
constexpr char kReachTable[] = "DataLinjer_Blokkdekning";
constexpr char kLastTable[] = "DataLinjer_SisteBlokk";

// Each row holds up to kBlocksPerRow consecutive blocks of one column at one size, packed.
constexpr char kCreateBlockTable[] =
    "CREATE TABLE IF NOT EXISTS DataLinjer_Blokker (Kolonne TEXT, Storrelse INTEGER, ForsteID INTEGER, "
    "Blokker BLOB, PRIMARY KEY (Kolonne, Storrelse, ForsteID)) WITHOUT ROWID";
// The last block of each column at each size, which appends change: kept apart from the rows of
// the others, so that an append writes the few pages of this table only, and a row of the other
// table only when a block before the last closes. A database without this table holds every block
// in the rows.
constexpr char kCreateLastTable[] =
    "CREATE TABLE IF NOT EXISTS DataLinjer_SisteBlokk (Kolonne TEXT, Storrelse INTEGER, ForsteID INTEGER, "
    "Blokk BLOB, PRIMARY KEY (Kolonne, Storrelse)) WITHOUT ROWID";
// The lines the kept blocks reach over, their sizes and the columns kept ("CDE").
constexpr char kCreateReachTable[] =
    "CREATE TABLE IF NOT EXISTS DataLinjer_Blokkdekning (ForsteID INTEGER, SisteID INTEGER, "
    "Grunnstorrelse INTEGER, Faktor INTEGER, Nivaaer INTEGER, Kolonner TEXT)";
// Serves both as a script of its own and as the body of the triggers, where each statement needs
// its semicolon before END.
constexpr char kDropBlocks[] =
    "Delete from DataLinjer_Blokkdekning; Delete from DataLinjer_Blokker; Delete from DataLinjer_SisteBlokk;";

// A block as the rows hold it, in the machine's own byte order (the working database never leaves
// the machine that made it).
struct PackedBlock {
    std::int64_t firstId, lastId, count, earliest, latest;
    std::int64_t smallestId, smallestTime;
    double smallestValue;
    std::int64_t largestId, largestTime;
    double largestValue;
    std::int64_t positiveId, positiveTime;
    double positiveValue;
    std::int64_t nonPositive, flags;
};
// Sixteen fields of eight bytes without padding. readRow finds the number of blocks by dividing a
// blob's length by this size, so a changed layout would misread rows already kept.
static_assert(sizeof(PackedBlock) == 128);

// These bits are stored in the database, so their values must stay as they are for kept blocks to
// be read back.
constexpr std::int64_t kPositiveZero = 1;
constexpr std::int64_t kNegativeZero = 2;
constexpr std::int64_t kOdd = 4;
constexpr std::int64_t kHasPositive = 8;

PackedBlock packed(const LineBlock& b) {
    // A block without a positive value stores a default line in the three positive fields. The
    // clear kHasPositive bit is what tells unpacked to leave smallestPositive unset.
    const BlockLine none;
    const BlockLine& p = b.smallestPositive ? *b.smallestPositive : none;
    return {b.firstId,
            b.lastId,
            b.count,
            b.earliest,
            b.latest,
            b.smallest.id,
            b.smallest.time,
            b.smallest.value,
            b.largest.id,
            b.largest.time,
            b.largest.value,
            p.id,
            p.time,
            p.value,
            b.nonPositive,
            (b.positiveZero ? kPositiveZero : 0) | (b.negativeZero ? kNegativeZero : 0) | (b.odd ? kOdd : 0) |
                (b.smallestPositive ? kHasPositive : 0)};
}

LineBlock unpacked(const PackedBlock& p) {
    LineBlock b;
    b.firstId = p.firstId;
    b.lastId = p.lastId;
    b.count = p.count;
    b.earliest = p.earliest;
    b.latest = p.latest;
    b.smallest = {p.smallestId, p.smallestTime, p.smallestValue};
    b.largest = {p.largestId, p.largestTime, p.largestValue};
    if ((p.flags & kHasPositive) != 0)
        b.smallestPositive = BlockLine{p.positiveId, p.positiveTime, p.positiveValue};
    b.nonPositive = p.nonPositive;
    b.positiveZero = (p.flags & kPositiveZero) != 0;
    b.negativeZero = (p.flags & kNegativeZero) != 0;
    b.odd = (p.flags & kOdd) != 0;
    return b;
}

// Integers up to this size convert to a double and compare as the engine compares them.
constexpr std::int64_t kExactInteger = std::int64_t(1) << 53;

// Adds block `b`, the next in ID order, to the merged block `m` (whose firstId is set).
void absorb(LineBlock& m, const LineBlock& b) {
    // These fields are taken over before the count is looked at, because a block without values
    // still extends the reach and may be marked odd.
    m.lastId = b.lastId;
    m.nonPositive += b.nonPositive;
    m.positiveZero = m.positiveZero || b.positiveZero;
    m.negativeZero = m.negativeZero || b.negativeZero;
    m.odd = m.odd || b.odd;
    if (b.smallestPositive && (!m.smallestPositive || b.smallestPositive->value < m.smallestPositive->value))
        m.smallestPositive = b.smallestPositive;
    if (b.count == 0) return;
    // While m has no values its extremes are only defaults, so they are copied from b and not
    // compared with it.
    if (m.count == 0) {
        m.earliest = b.earliest;
        m.latest = b.latest;
        m.smallest = b.smallest;
        m.largest = b.largest;
    } else {
        m.earliest = std::min(m.earliest, b.earliest);
        m.latest = std::max(m.latest, b.latest);
        // Strict comparisons keep the earlier line on a tie: with the value 3 at ID 5 in m and at
        // ID 900 in b, ID 5 stays.
        if (b.smallest.value < m.smallest.value) m.smallest = b.smallest;
        if (b.largest.value > m.largest.value) m.largest = b.largest;
    }
    // Added last, since the branch above tests whether m had values before this block.
    m.count += b.count;
}

// The blocks of one level merged `factor` at a time, in ID order.
std::vector<LineBlock> mergedLevel(const std::vector<LineBlock>& finer, int factor) {
    std::vector<LineBlock> merged;
    const auto step = static_cast<std::size_t>(factor);
    merged.reserve(finer.size() / step + 1);
    // The last merged block may cover fewer than factor: 10 finer blocks merged 4 at a time give
    // blocks of 4, 4 and 2.
    for (std::size_t at = 0; at < finer.size(); at += step) {
        LineBlock m;
        m.firstId = finer[at].firstId;
        for (std::size_t k = at; k < std::min(finer.size(), at + step); ++k) absorb(m, finer[k]);
        merged.push_back(m);
    }
    return merged;
}

bool tableExists(Connection& connection, const char* name) {
    RecordSet found = connection.openRecordSet(
        QStringLiteral("Select count(*) from sqlite_master where type = 'table' and name = '%1'")
            .arg(QLatin1String(name)));
    return found.integerValue(0) > 0;
}

// Min and Max of an empty table are NULL, which becomes nullopt here and not an ID of 0.
std::optional<std::int64_t> wholeNumberOf(const Statement& row, int column) {
    if (row.columnType(column) != ValueType::Integer) return std::nullopt;
    return row.columnInteger(column);
}

// The first and the last ID of the table; nullopt each on an empty table.
struct IdRange {
    std::optional<std::int64_t> first;
    std::optional<std::int64_t> last;
};

IdRange tableIds(Connection& connection) {
    // Two subselects, because SQLite can answer a lone Min or Max from an index with one lookup,
    // whereas asking for both in one Select makes it scan.
    Statement range(connection,
                    QStringLiteral("Select (Select Min(ID) from DataLinjer), (Select Max(ID) from "
                                   "DataLinjer)"));
    range.step();
    return {wholeNumberOf(range, 0), wholeNumberOf(range, 1)};
}

struct Reach {
    std::optional<std::int64_t> firstId;
    std::optional<std::int64_t> lastId;
    BlockSizes sizes;
    QString columns;
};

std::optional<Reach> keptReach(Connection& connection) {
    // The tables are looked for first, as preparing a Select on a missing table fails. An empty
    // reach table, as the triggers leave it, also means that nothing is kept.
    if (!tableExists(connection, kReachTable) || !tableExists(connection, kBlockTable)) return std::nullopt;
    Statement row(connection, QStringLiteral("Select ForsteID, SisteID, Grunnstorrelse, Faktor, Nivaaer, "
                                             "Kolonner from %1")
                                  .arg(QLatin1String(kReachTable)));
    if (!row.step()) return std::nullopt;
    Reach reach;
    reach.firstId = wholeNumberOf(row, 0);
    reach.lastId = wholeNumberOf(row, 1);
    reach.sizes = {static_cast<int>(row.columnInteger(2)), static_cast<int>(row.columnInteger(3)),
                   static_cast<int>(row.columnInteger(4))};
    // Copied into a QString before the next step, which makes SQLite's text pointer invalid.
    reach.columns = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 5)));
    // The reach must be exactly one row with sizes of at least 1. Anything else counts as no
    // blocks kept, so that callers build them again.
    if (row.step() || reach.sizes.finest < 1 || reach.sizes.factor < 1 || reach.sizes.levels < 1)
        return std::nullopt;
    return reach;
}

void bindOptional(Statement& insert, int index, const std::optional<std::int64_t>& value) {
    if (value)
        insert.bind(index, *value);
    else
        insert.bindNull(index);
}

// Appends the blocks of one row to `blocks`; false when the row is no whole count of blocks.
bool readRow(const Statement& rows, int column, std::vector<LineBlock>& blocks) {
    const void* data = sqlite3_column_blob(rows.handle(), column);
    const int bytes = sqlite3_column_bytes(rows.handle(), column);
    // An empty blob counts as damaged too; SQLite gives a null pointer for it.
    if (data == nullptr || bytes <= 0 || bytes % static_cast<int>(sizeof(PackedBlock)) != 0) return false;
    const auto* at = static_cast<const unsigned char*>(data);
    for (std::size_t k = 0; k < static_cast<std::size_t>(bytes) / sizeof(PackedBlock); ++k) {
        PackedBlock p;
        // Copied bytewise, because SQLite does not promise a blob aligned for the eight-byte
        // fields.
        std::memcpy(&p, at + k * sizeof(PackedBlock), sizeof p);
        blocks.push_back(unpacked(p));
    }
    return true;
}

void writeReach(Connection& connection, const Reach& reach) {
    // The old row goes first, since keptReach rejects a table with two.
    connection.execute(QStringLiteral("Delete from %1").arg(QLatin1String(kReachTable)));
    Statement insert(connection, QStringLiteral("Insert into %1 (ForsteID, SisteID, Grunnstorrelse, Faktor, "
                                                "Nivaaer, Kolonner) values (?, ?, ?, ?, ?, ?)")
                                     .arg(QLatin1String(kReachTable)));
    // An empty table has no IDs, and both are then stored as NULL. The insert trigger's comparison
    // with NULL is not true, so the first line added does not set it off.
    bindOptional(insert, 1, reach.firstId);
    bindOptional(insert, 2, reach.lastId);
    insert.bind(3, static_cast<std::int64_t>(reach.sizes.finest));
    insert.bind(4, static_cast<std::int64_t>(reach.sizes.factor));
    insert.bind(5, static_cast<std::int64_t>(reach.sizes.levels));
    const QByteArray columns = reach.columns.toUtf8();
    insert.bindText(6, columns.constData(), static_cast<int>(columns.size()));
    insert.step();
}

void createTables(Connection& connection) {
    // IF NOT EXISTS lets this run on a database that has some of the tables already, and add only
    // what it lacks.
    connection.execute(QLatin1String(kCreateBlockTable));
    connection.execute(QLatin1String(kCreateLastTable));
    connection.execute(QLatin1String(kCreateReachTable));
}

// A deleted or changed line, or one inserted among the kept ones, drops the blocks. Made anew, so
// that the triggers of a database kept before the last blocks stood apart drop those too.
void createTriggers(Connection& connection) {
    const QString drop = QLatin1String(kDropBlocks);
    connection.execute(
        QStringLiteral("DROP TRIGGER IF EXISTS DataLinjer_Blokker_Slettet; DROP TRIGGER IF "
                       "EXISTS DataLinjer_Blokker_Endret; DROP TRIGGER IF EXISTS "
                       "DataLinjer_Blokker_Innimellom"));
    connection.execute(
        QStringLiteral("CREATE TRIGGER DataLinjer_Blokker_Slettet AFTER DELETE ON DataLinjer BEGIN %1 END")
            .arg(drop));
    connection.execute(
        QStringLiteral("CREATE TRIGGER DataLinjer_Blokker_Endret AFTER UPDATE ON DataLinjer BEGIN %1 END")
            .arg(drop));
    connection.execute(
        QStringLiteral("CREATE TRIGGER DataLinjer_Blokker_Innimellom AFTER INSERT ON DataLinjer WHEN NEW.ID "
                       "<= (Select SisteID from DataLinjer_Blokkdekning) BEGIN %1 END")
            .arg(drop));
}

// Writes blocks of the columns, each statement prepared at its first use and kept for the next.
class BlockWriter {
  public:
    explicit BlockWriter(Connection& connection) : connection_(connection) {}

    // Writes the rows of `blocks` of one column at one size, kBlocksPerRow to a row.
    void writeRows(const char* letter, int size, const std::vector<LineBlock>& blocks) {
        Statement& insert = prepared(insertRow_,
                                     "Insert into %1 (Kolonne, Storrelse, ForsteID, Blokker) values "
                                     "(?, ?, ?, ?)",
                                     kBlockTable);
        for (std::size_t at = 0; at < blocks.size(); at += kBlocksPerRow) {
            row_.clear();
            for (std::size_t k = at; k < std::min(blocks.size(), at + kBlocksPerRow); ++k)
                row_.push_back(packed(blocks[k]));
            insert.bindText(1, letter, 1);
            insert.bind(2, static_cast<std::int64_t>(size));
            // A row is keyed by the first line of its first block. rewriteFrom and
            // keptBlocksBetween find the row holding a given line by this key.
            insert.bind(3, blocks[at].firstId);
            // SQLITE_STATIC makes SQLite read row_ in place, so row_ must stay unchanged until the
            // step is done. It is cleared only in the next round, after the reset.
            sqlite3_bind_blob(insert.handle(), 4, row_.data(),
                              static_cast<int>(row_.size() * sizeof(PackedBlock)), SQLITE_STATIC);
            insert.step();
            insert.reset();
        }
    }

    // Keeps `block` as the last block of one column at one size: the row there is changed in place.
    void writeLast(const char* letter, int size, const LineBlock& block) {
        const PackedBlock row = packed(block);
        // Both statements number their parameters alike, ?1 to ?4, so one set of bindings fits
        // either, although they use them in a different order.
        const auto write = [&](Statement& statement) {
            statement.bindText(1, letter, 1);
            statement.bind(2, static_cast<std::int64_t>(size));
            statement.bind(3, block.firstId);
            // Read in place too: row outlives the step. The pointer left bound afterwards is
            // replaced before the statement is stepped again.
            sqlite3_bind_blob(statement.handle(), 4, &row, static_cast<int>(sizeof row), SQLITE_STATIC);
            statement.step();
            statement.reset();
        };
        write(prepared(updateLast_,
                       "Update %1 set ForsteID = ?3, Blokk = ?4 where Kolonne = ?1 and Storrelse = ?2",
                       kLastTable));
        // Asked right after the update, before another statement can change the count. No changed
        // row means that this column and size has no last block yet, and one is inserted.
        if (sqlite3_changes(connection_.handle()) > 0) return;
        write(prepared(insertLast_,
                       "Insert into %1 (Kolonne, Storrelse, ForsteID, Blokk) values (?1, ?2, ?3, ?4)",
                       kLastTable));
    }

  private:
    // The caller must reset the statement after stepping it, as the next use binds it again and
    // SQLite refuses that on a statement still running.
    Statement& prepared(std::optional<Statement>& statement, const char* sql, const char* table) {
        if (!statement) statement.emplace(connection_, QLatin1String(sql).arg(QLatin1String(table)));
        return *statement;
    }

    Connection& connection_;
    std::optional<Statement> insertRow_;
    std::optional<Statement> updateLast_;
    std::optional<Statement> insertLast_;
    std::vector<PackedBlock> row_;
};

// The last block kept apart for one column at one size; nullopt when there is none.
std::optional<LineBlock> keptLast(Connection& connection, const char* letter, int size) {
    Statement last(connection, QStringLiteral("Select Blokk from %1 where Kolonne = ? and Storrelse = ?")
                                   .arg(QLatin1String(kLastTable)));
    last.bindText(1, letter, 1);
    last.bind(2, static_cast<std::int64_t>(size));
    std::vector<LineBlock> blocks;
    // A row that holds any number of blocks but one counts as no last block.
    if (!last.step() || !readRow(last, 0, blocks) || blocks.size() != 1) return std::nullopt;
    return blocks.front();
}

// The last block of the rows of one column at one size; nullopt when there is none.
std::optional<LineBlock> lastInRows(Connection& connection, const char* letter, int size) {
    Statement last(connection,
                   QStringLiteral("Select Blokker from %1 where Kolonne = ? and Storrelse = ? order by "
                                  "ForsteID desc limit 1")
                       .arg(QLatin1String(kBlockTable)));
    last.bindText(1, letter, 1);
    last.bind(2, static_cast<std::int64_t>(size));
    std::vector<LineBlock> blocks;
    if (!last.step() || !readRow(last, 0, blocks) || blocks.empty()) return std::nullopt;
    return blocks.back();
}

// Where the last block of one size starts, and whether the rows hold only the blocks before it (it
// is kept apart) or that block too (a database kept before the last blocks stood apart).
struct LastStart {
    std::int64_t from = 0;
    bool apart = false;
};

// The last block kept at `size` of the first column (every column's blocks start alike); nullopt
// when none is kept or its row is damaged.
std::optional<LastStart> lastBlockStart(Connection& connection, int size, bool lastTable) {
    const std::optional<LineBlock> inRows = lastInRows(connection, kValueColumns[0], size);
    const std::optional<LineBlock> apart =
        lastTable ? keptLast(connection, kValueColumns[0], size) : std::nullopt;
    if (apart && (!inRows || inRows->lastId < apart->firstId)) return LastStart{apart->firstId, true};
    if (inRows) return LastStart{inRows->firstId, false};
    return std::nullopt;
}

// Replaces the blocks of one column at one size from the block that starts at `from` on by `closed`
// and the last block `last`. When the rows hold a block at `from` or after, the row holding `from`
// is written again with its blocks before it; otherwise `closed` joins the last row, and a row is
// written only when a block closed.
void rewriteFrom(Connection& connection, BlockWriter& writer, const char* letter, int size,
                 const LastStart& from, const std::vector<LineBlock>& closed, const LineBlock& last) {
    writer.writeLast(letter, size, last);
    // With the last block apart and none closed, the rows already hold exactly the blocks before
    // it. When it is not apart, the work goes on even without closed blocks, because the old last
    // block must leave its row.
    if (from.apart && closed.empty()) return;
    Statement row(connection,
                  QStringLiteral("Select ForsteID, Blokker from %1 where Kolonne = ? and Storrelse = ? "
                                 "and ForsteID <= ? order by ForsteID desc limit 1")
                      .arg(QLatin1String(kBlockTable)));
    row.bindText(1, letter, 1);
    row.bind(2, static_cast<std::int64_t>(size));
    row.bind(3, from.from);
    std::vector<LineBlock> rewritten;
    std::optional<std::int64_t> rowStart;
    if (row.step()) {
        rowStart = row.columnInteger(0);
        // A damaged row ends the change with an error, since going on would delete the row and
        // lose its earlier blocks.
        if (!readRow(row, 1, rewritten))
            throw DbError(QCoreApplication::translate("Bremlo", "Databasefeil: en blokkrad er skadet."));
        // Blocks lie in ID order, so everything from the first one at or after from can be cut off
        // at once.
        rewritten.erase(std::find_if(rewritten.begin(), rewritten.end(),
                                     [&](const LineBlock& b) { return b.firstId >= from.from; }),
                        rewritten.end());
    }
    // Ends the read before the same table is deleted from and written to.
    row.reset();
    // A full row that keeps all its blocks stays as it is.
    if (rewritten.size() == kBlocksPerRow && from.apart) {
        // With rewritten empty and no rowStart, nothing is deleted below and the closed blocks
        // begin a new row.
        rewritten.clear();
        rowStart.reset();
    }
    // Deletes the row and those after it, because writeRows only inserts and the row's key would
    // clash. If the row began with from and nothing closed, rewritten is empty and the row simply
    // disappears.
    if (rowStart) {
        Statement drop(connection,
                       QStringLiteral("Delete from %1 where Kolonne = ? and Storrelse = ? and ForsteID >= ?")
                           .arg(QLatin1String(kBlockTable)));
        drop.bindText(1, letter, 1);
        drop.bind(2, static_cast<std::int64_t>(size));
        drop.bind(3, *rowStart);
        drop.step();
    }
    rewritten.insert(rewritten.end(), closed.begin(), closed.end());
    writer.writeRows(letter, size, rewritten);
}

// The kept blocks of one column at one size that start at `from` or after and before `before`.
std::vector<LineBlock> keptBlocksBetween(Connection& connection, const char* letter, int size,
                                         std::int64_t from, std::int64_t before) {
    // A row may begin before from and still hold it, so reading starts at the last row whose
    // ForsteID is not above from. With rows starting at 1 and 5001 and from at 7001, it starts at
    // the row of 5001. Without such a row, coalesce falls back to from itself.
    Statement rows(
        connection,
        QStringLiteral("Select Blokker from %1 where Kolonne = ?1 and Storrelse = ?2 and ForsteID < ?4 "
                       "and ForsteID >= coalesce((Select max(ForsteID) from %1 where Kolonne = ?1 and "
                       "Storrelse = ?2 and ForsteID <= ?3), ?3) order by ForsteID")
            .arg(QLatin1String(kBlockTable)));
    rows.bindText(1, letter, 1);
    rows.bind(2, static_cast<std::int64_t>(size));
    rows.bind(3, from);
    rows.bind(4, before);
    std::vector<LineBlock> blocks;
    while (rows.step())
        if (!readRow(rows, 0, blocks))
            throw DbError(QCoreApplication::translate("Bremlo", "Databasefeil: en blokkrad er skadet."));
    // The rows at both ends can hold blocks outside the range: earlier ones in the first, and in
    // the last those at or after before.
    std::erase_if(blocks, [&](const LineBlock& b) { return b.firstId < from || b.firstId >= before; });
    return blocks;
}

// The time comes first, which is why the builder reads value column c of a walked line at c + 1.
QStringList walkColumns(int columns) {
    QStringList names{QStringLiteral("DatoTid")};
    for (int c = 0; c < columns; ++c) names.append(QLatin1String(kValueColumns[c]));
    return names;
}

// One letter stands for each column; extendLineBlocks takes the length of this text as the number
// of columns.
QString letters(int columns) {
    QString text;
    for (int c = 0; c < columns; ++c) text += QLatin1String(kValueColumns[c]);
    return text;
}

}  // namespace

std::optional<double> exactDouble(std::int64_t whole) {
    // Beyond 2^53 neighbouring integers share a double: 9007199254740993 would turn into
    // 9007199254740992. The builder marks a block with such a value as odd and leaves the value
    // out.
    if (whole > kExactInteger || whole < -kExactInteger) return std::nullopt;
    return static_cast<double>(whole);
}

int BlockSizes::size(int level) const {
    // With finest 100 and factor 4, level 0 is 100 lines, level 1 is 400 and level 2 is 1600.
    int s = finest;
    for (int k = 0; k < level; ++k) s *= factor;
    return s;
}

// There is at least one level for each column even if sizes asks for none, so closed can index
// level 0 without a test.
LineBlockBuilder::LineBlockBuilder(int columns, BlockSizes sizes)
    : columns_(std::max(0, columns)),
      sizes_(sizes),
      levels_(static_cast<std::size_t>(columns_),
              std::vector<Level>(static_cast<std::size_t>(std::max(1, sizes.levels)))),
      running_(static_cast<std::size_t>(columns_)) {
    ids_.reserve(static_cast<std::size_t>(sizes.finest));
    times_.reserve(static_cast<std::size_t>(sizes.finest));
}

void LineBlockBuilder::startLine(std::int64_t id, std::int64_t time) {
    // A full block is closed by the line after it and not by its own last line. So once a line has
    // been added, the last block is still open when finish runs, which its search for the last
    // blocks relies on.
    if (ids_.size() == static_cast<std::size_t>(sizes_.finest)) closeBlock();
    if (!firstId_) firstId_ = id;
    lastId_ = id;
    ids_.push_back(id);
    times_.push_back(time);
}

void LineBlockBuilder::closeBlock() {
    if (ids_.empty()) return;
    const auto lineAt = [this](std::int32_t k, double value) {
        const auto at = static_cast<std::size_t>(k);
        return BlockLine{ids_[at], times_[at], value};
    };
    // Only columns that have been filled get real blocks here; the others share one short entry in
    // empty_ until fill needs it.
    for (std::size_t c = 0; c < static_cast<std::size_t>(filled_); ++c) {
        const Running& r = running_[c];
        LineBlock b;
        b.firstId = ids_.front();
        b.lastId = ids_.back();
        b.count = r.count;
        // Without values there are no positions to look up, and the time span and extremes keep
        // their defaults.
        if (r.count > 0) {
            b.earliest = r.earliest;
            b.latest = r.latest;
            b.smallest = lineAt(r.smallestAt, r.smallest);
            b.largest = lineAt(r.largestAt, r.largest);
        }
        if (r.positiveAt >= 0) b.smallestPositive = lineAt(r.positiveAt, r.positive);
        b.nonPositive = r.nonPositive;
        b.positiveZero = r.positiveZero;
        b.negativeZero = r.negativeZero;
        b.odd = r.odd;
        closed(c, 0, b);
    }
    // The columns no line filled yet are alike: only a time without a key marks them.
    if (filled_ < columns_)
        empty_.push_back({ids_.front(), ids_.back(), running_[static_cast<std::size_t>(filled_)].odd});
    for (Running& r : running_) r = Running();
    ids_.clear();
    times_.clear();
}

void LineBlockBuilder::closed(std::size_t column, std::size_t level, const LineBlock& block) {
    Level& at = levels_[column][level];
    if (at.row.empty()) at.row.reserve(kBlocksPerRow);
    at.row.push_back(block);
    if (at.row.size() == kBlocksPerRow) {
        // A full row is queued for takeRows at once, so memory does not grow with the whole log
        // when the caller collects rows between batches.
        rows_.push_back({static_cast<int>(column), sizes_.size(static_cast<int>(level)), std::move(at.row)});
        at.row = {};
    }
    if (level + 1 >= levels_[column].size()) return;
    Level& up = levels_[column][level + 1];
    // The first finer block to arrive gives the coarser block its first line; absorb moves only
    // its last.
    if (up.merged == 0) {
        up.open = LineBlock();
        up.open.firstId = block.firstId;
    }
    absorb(up.open, block);
    // Closing carries upwards like a counter. With finest 100 and factor 4, the fourth block of
    // 100 closes one of 400, and the sixteenth also closes one of 1600.
    if (++up.merged == sizes_.factor) {
        up.merged = 0;
        closed(column, level + 1, up.open);
    }
}

// Gives columns that now appear for the first time the blocks they missed, without values, so that
// every filled column's blocks start at the same lines. If two blocks closed with three columns
// filled and a line then brings five values, the fourth and fifth column each get those two blocks
// first.
void LineBlockBuilder::fill(int columns) {
    if (columns <= filled_) return;
    const int from = filled_;
    filled_ = columns;
    for (int c = from; c < columns; ++c)
        for (const EmptyBlock& e : empty_) {
            LineBlock b;
            b.firstId = e.firstId;
            b.lastId = e.lastId;
            b.odd = e.odd;
            closed(static_cast<std::size_t>(c), 0, b);
        }
    // Once each column is filled nothing needs the list, and its memory is released.
    if (filled_ == columns_) empty_ = {};
}

// Needs the line to be entered by startLine first, as k is its place in the open block. The value
// must not be NaN, which would be counted as non-positive.
void LineBlockBuilder::see(std::size_t column, double value) {
    Running& r = running_[column];
    const auto k = static_cast<std::int32_t>(ids_.size() - 1);
    const std::int64_t time = times_.back();
    if (r.count == 0) {
        r.earliest = r.latest = time;
        r.smallest = r.largest = value;
        r.smallestAt = r.largestAt = k;
    } else {
        if (time < r.earliest) r.earliest = time;
        if (time > r.latest) r.latest = time;
        // Strict comparisons here and below keep the first line that has the extreme value,
        // matching absorb.
        if (value < r.smallest) {
            r.smallest = value;
            r.smallestAt = k;
        }
        if (value > r.largest) {
            r.largest = value;
            r.largestAt = k;
        }
    }
    ++r.count;
    if (value > 0) {
        if (r.positiveAt < 0 || value < r.positive) {
            r.positive = value;
            r.positiveAt = k;
        }
    } else {
        ++r.nonPositive;
        // Both zeros compare equal to 0, so the sign bit tells which flag to set.
        if (value == 0) (std::signbit(value) ? r.negativeZero : r.positiveZero) = true;
    }
}

void LineBlockBuilder::add(std::int64_t id, std::int64_t time, const double* values, int valueCount) {
    startLine(id, time);
    // A time outside the key range leaves the line's ID in the block but none of its values. Every
    // column is marked odd, unfilled ones included, so that empty_ can carry the mark.
    if (!timeKeyRange().holds(time)) {
        for (Running& r : running_) r.odd = true;
        return;
    }
    // Values past the builder's columns are ignored, and columns past the line's values get
    // nothing from it.
    const int n = std::min(valueCount, columns_);
    fill(n);
    for (int c = 0; c < n; ++c) {
        const double v = values[c];
        // NaN counts as no value here, as NULL does for a walked line.
        if (std::isnan(v)) continue;
        // A REAL column keeps a whole value as an integer, so a zero reads back without its sign.
        see(static_cast<std::size_t>(c), v == 0 ? 0.0 : v);
    }
}

void LineBlockBuilder::add(const WalkedLine& line) {
    const bool keyed = line.type(0) == ValueType::Integer && timeKeyRange().holds(line.integer(0));
    // The 0 only fills the place: without a key no value of this line is seen, so its time is not
    // looked at.
    startLine(line.id(), keyed ? line.integer(0) : 0);
    // All columns are filled from the first walked line on, whether they hold values or not, so
    // each gets blocks. extendLineBlocks needs at least one for each column.
    fill(columns_);
    if (!keyed) {
        for (Running& r : running_) r.odd = true;
        return;
    }
    for (int c = 0; c < columns_; ++c) {
        const auto column = static_cast<std::size_t>(c);
        switch (line.type(c + 1)) {
            case ValueType::Null:
                break;
            case ValueType::Real:
                see(column, line.real(c + 1));
                break;
            case ValueType::Integer:
                if (const auto exact = exactDouble(line.integer(c + 1)))
                    see(column, *exact);
                else
                    running_[column].odd = true;
                break;
            default:
                // Text or a blob has no place in the number order, so the block is marked odd and
                // the value left uncounted.
                running_[column].odd = true;
        }
    }
}

std::vector<BlockRow> LineBlockBuilder::takeRows() {
    return std::exchange(rows_, {});
}

std::vector<BlockRow> LineBlockBuilder::finish() {
    closeBlock();
    for (std::size_t c = 0; c < static_cast<std::size_t>(filled_); ++c) {
        std::vector<Level>& column = levels_[c];
        // From fine to coarse, because closing one level adds to the next. With finest 100, factor
        // 4, three levels and 550 lines, closeBlock ends 501 to 550, level 1 then closes 401 to
        // 550, and level 2 takes that in and closes 1 to 550.
        for (std::size_t level = 1; level < column.size(); ++level)
            if (column[level].merged > 0) {
                column[level].merged = 0;
                closed(c, level, column[level].open);
            }
        for (std::size_t level = 0; level < column.size(); ++level)
            if (!column[level].row.empty())
                rows_.push_back({static_cast<int>(c), sizes_.size(static_cast<int>(level)),
                                 std::exchange(column[level].row, {})});
    }
    // Every level's last block closed just now, so it is in the last row not yet handed over of its
    // column and size.
    std::vector<BlockRow> last;
    // Going backwards, the first row met for a column and size holds its last block. That block
    // moves into a row of its own marked last, which writeLineBlocks sends to the other table.
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row)
        if (std::none_of(last.begin(), last.end(),
                         [&](const BlockRow& l) { return l.column == row->column && l.size == row->size; })) {
            last.push_back({row->column, row->size, {row->blocks.back()}, true});
            row->blocks.pop_back();
        }
    // A row whose only block was the last is now empty and would have no first ID to be written
    // under.
    std::erase_if(rows_, [](const BlockRow& row) { return row.blocks.empty(); });
    rows_.insert(rows_.end(), last.rbegin(), last.rend());
    return takeRows();
}

void clearLineBlocks(Connection& connection) {
    // The tables must exist before they can be emptied. This removes the reach row too, so the
    // blocks do not count as kept until a new one is written.
    createTables(connection);
    connection.execute(QLatin1String(kDropBlocks));
}

void writeLineBlocks(Connection& connection, const std::vector<BlockRow>& rows) {
    // One writer for the whole call, so that its statements are prepared once and not for each
    // row.
    BlockWriter writer(connection);
    for (const BlockRow& row : rows) {
        const char* letter = kValueColumns[static_cast<std::size_t>(row.column)];
        if (row.last && row.blocks.size() == 1)
            writer.writeLast(letter, row.size, row.blocks.front());
        else
            writer.writeRows(letter, row.size, row.blocks);
    }
}

void keepWrittenLineBlocks(Connection& connection, const BlockReach& reach) {
    // Comes after the blocks are written: until the reach row exists keptReach finds nothing, so a
    // half-written set is not used.
    writeReach(connection, {reach.firstId, reach.lastId, reach.sizes, letters(reach.columns)});
    createTriggers(connection);
}

void keepLineBlocks(Connection& connection, BlockSizes sizes) {
    asOneChange(connection, [&] {
        const int columns = static_cast<int>(std::size(kValueColumns));
        // takeRows is not called during the walk, so all blocks stay in memory until finish, and
        // the old ones are cleared only when the new ones are ready.
        LineBlockBuilder builder(columns, sizes);
        walkLines(connection, QStringLiteral("DataLinjer"), walkColumns(columns),
                  [&](const WalkedLine& line, const WalkRange&) { builder.add(line); });
        const IdRange ids = tableIds(connection);
        clearLineBlocks(connection);
        writeLineBlocks(connection, builder.finish());
        keepWrittenLineBlocks(connection, {ids.first, ids.last, columns, sizes});
    });
}

void extendLineBlocks(Connection& connection, BlockSizes sizes) {
    const std::optional<Reach> reach = keptReach(connection);
    // The caller's sizes count only when nothing usable is kept. The rebuilds further down use the
    // sizes already in the database.
    if (!reach) return keepLineBlocks(connection, sizes);
    const IdRange ids = tableIds(connection);
    // The same last ID means no line was appended; two missing IDs, an empty table then and now,
    // compare equal as well.
    if (ids.last == reach->lastId) return;
    // Only a table that still starts at the same line and goes on past the kept end can be
    // extended. Blocks kept for an empty table have no start to go on from.
    if (!reach->firstId || ids.first != reach->firstId || !ids.last || *ids.last < *reach->lastId ||
        reach->columns.isEmpty())
        return keepLineBlocks(connection, reach->sizes);
    const int levels = reach->sizes.levels;
    const auto columns = static_cast<std::size_t>(reach->columns.size());
    // Where the last block of each level starts: from there on, each level's blocks are made again.
    // A coarser level's last block starts no later than the finer one's.
    const bool lastTable = tableExists(connection, kLastTable);
    std::vector<LastStart> from;
    for (int level = 0; level < levels; ++level) {
        const std::optional<LastStart> start =
            lastBlockStart(connection, reach->sizes.size(level), lastTable);
        if (!start || start->from < *reach->firstId || start->from > *reach->lastId ||
            (level > 0 && start->from > from.back().from))
            return keepLineBlocks(connection, reach->sizes);
        from.push_back(*start);
    }
    const bool apart = std::all_of(from.begin(), from.end(), [](const LastStart& f) { return f.apart; });
    asOneChange(connection, [&] {
        // Brings a database that holds its last blocks in the rows to the newer layout: it gets
        // the missing table, and triggers that empty that one too.
        if (!apart) {
            createTables(connection);
            createTriggers(connection);
        }
        // The finest blocks from the lines; each coarser level from the finer blocks after its start,
        // those kept before the finer level's own start and those just made.
        LineBlockBuilder builder(static_cast<int>(columns), {reach->sizes.finest, reach->sizes.factor, 1});
        walkLines(connection, QStringLiteral("DataLinjer"), walkColumns(static_cast<int>(columns)),
                  WalkRange{from[0].from, *ids.last},
                  [&](const WalkedLine& line, const WalkRange&) { builder.add(line); });
        std::vector<std::vector<std::vector<LineBlock>>> made(1,
                                                              std::vector<std::vector<LineBlock>>(columns));
        for (BlockRow& row : builder.finish()) {
            std::vector<LineBlock>& finest = made[0][static_cast<std::size_t>(row.column)];
            // finish puts the row with the last block behind the others, so appending in its order
            // keeps each column in ID order.
            finest.insert(finest.end(), row.blocks.begin(), row.blocks.end());
        }
        for (int level = 1; level < levels; ++level) {
            const auto at = static_cast<std::size_t>(level);
            const int finerSize = reach->sizes.size(level - 1);
            std::vector<std::vector<LineBlock>> merged;
            for (std::size_t column = 0; column < columns; ++column) {
                // For level 1 of the example this fetches the kept block 401 to 500, which joins
                // the three new ones.
                std::vector<LineBlock> finer = keptBlocksBetween(connection, kValueColumns[column], finerSize,
                                                                 from[at].from, from[at - 1].from);
                const std::vector<LineBlock>& fresh = made[at - 1][column];
                finer.insert(finer.end(), fresh.begin(), fresh.end());
                // Merging starts where a block of this level started, so the groups fall on the
                // same borders as before. In the example the four finer blocks give one from 401
                // to 730.
                merged.push_back(mergedLevel(finer, reach->sizes.factor));
            }
            made.push_back(std::move(merged));
        }
        // Writing begins only when all levels are made, since rewriteFrom changes the rows that
        // keptBlocksBetween reads.
        BlockWriter writer(connection);
        for (std::size_t level = 0; level < made.size(); ++level)
            for (std::size_t column = 0; column < columns; ++column) {
                std::vector<LineBlock>& blocks = made[level][column];
                // There is at least one block: the walk includes the table's last line, and each
                // column is filled from the first line on.
                const LineBlock last = blocks.back();
                blocks.pop_back();
                rewriteFrom(connection, writer, kValueColumns[column],
                            reach->sizes.size(static_cast<int>(level)), from[level], blocks, last);
            }
        // The start, sizes and columns stay as they were recorded; only the end moves.
        Reach extended = *reach;
        extended.lastId = ids.last;
        writeReach(connection, extended);
    });
}

std::optional<KeptBlocks> keptLineBlocks(Connection& connection, const QString& letter, int level) {
    const std::optional<Reach> reach = keptReach(connection);
    if (!reach || level < 0 || level >= reach->sizes.levels || letter.size() != 1 || !isValueColumn(letter) ||
        !reach->columns.contains(letter))
        return std::nullopt;
    const IdRange ids = tableIds(connection);
    // Lines appended since the blocks were kept make them too short, so nothing is returned until
    // extendLineBlocks has run.
    if (ids.first != reach->firstId || ids.last != reach->lastId) return std::nullopt;
    KeptBlocks kept;
    kept.size = reach->sizes.size(level);
    Statement rows(connection,
                   QStringLiteral("Select Blokker from %1 where Kolonne = ? and Storrelse = ? order "
                                  "by ForsteID")
                       .arg(QLatin1String(kBlockTable)));
    const QByteArray code = letter.toLatin1();
    rows.bindText(1, code.constData(), 1);
    rows.bind(2, static_cast<std::int64_t>(kept.size));
    while (rows.step())
        if (!readRow(rows, 0, kept.blocks)) return std::nullopt;
    // Rows that already end at SisteID contain the last block themselves, and adding the one kept
    // apart would count its lines twice.
    if (kept.blocks.empty() || kept.blocks.back().lastId != reach->lastId)
        if (tableExists(connection, kLastTable))
            if (const std::optional<LineBlock> last = keptLast(connection, code.constData(), kept.size))
                kept.blocks.push_back(*last);
    // The blocks must run from the table's first line to its last, one after the other.
    for (std::size_t k = 0; k < kept.blocks.size(); ++k) {
        const LineBlock& b = kept.blocks[k];
        // IDs may have gaps, so only a block that runs backwards or overlaps the one before is
        // refused.
        if (b.lastId < b.firstId || (k > 0 && b.firstId <= kept.blocks[k - 1].lastId)) return std::nullopt;
    }
    // For an empty table there are no IDs to compare, and an empty list is the right answer.
    if (reach->firstId && (kept.blocks.empty() || kept.blocks.front().firstId != *reach->firstId ||
                           kept.blocks.back().lastId != *reach->lastId))
        return std::nullopt;
    return kept;
}

// Counts only the blocks in the rows, without the one kept apart, and does not compare the reach
// with the table.
std::int64_t keptRowBlockCount(Connection& connection, const QString& letter, int level) {
    const std::optional<Reach> reach = keptReach(connection);
    if (!reach || level < 0 || level >= reach->sizes.levels || letter.size() != 1) return 0;
    // The length of a blob is read from its row's header, without its pages.
    Statement rows(connection, QStringLiteral("Select sum(length(Blokker)) from %1 where Kolonne = ? and "
                                              "Storrelse = ?")
                                   .arg(QLatin1String(kBlockTable)));
    const QByteArray code = letter.toLatin1();
    rows.bindText(1, code.constData(), 1);
    rows.bind(2, static_cast<std::int64_t>(reach->sizes.size(level)));
    // The sum over no rows is NULL and not 0, hence the test of the type.
    if (!rows.step() || rows.columnType(0) != ValueType::Integer) return 0;
    // 12800 bytes in all rows together make 100 blocks of 128 bytes.
    return rows.columnInteger(0) / static_cast<std::int64_t>(sizeof(PackedBlock));
}

}  // namespace bremlo
