#include "store/line_blocks.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "core/civil_time.h"
#include "store/database.h"
#include "store/line_walk.h"
#include "store/schema.h"

namespace bremlo {
namespace {

constexpr char kBlockTable[] = "DataLinjer_Blokker";
constexpr char kReachTable[] = "DataLinjer_Blokkdekning";

constexpr char kCreateBlockTable[] =
    "CREATE TABLE IF NOT EXISTS DataLinjer_Blokker (Kolonne TEXT, Storrelse INTEGER, ForsteID INTEGER, "
    "SisteID INTEGER, Antall INTEGER, Tidligst INTEGER, Senest INTEGER, MinID INTEGER, MinTid INTEGER, "
    "MinVerdi REAL, MaksID INTEGER, MaksTid INTEGER, MaksVerdi REAL, PosMinID INTEGER, PosMinTid INTEGER, "
    "PosMinVerdi REAL, IkkePositive INTEGER, Merker INTEGER, PRIMARY KEY (Kolonne, Storrelse, ForsteID)) "
    "WITHOUT ROWID";
// The lines the kept blocks reach over, their sizes and the columns kept ("CDE").
constexpr char kCreateReachTable[] =
    "CREATE TABLE IF NOT EXISTS DataLinjer_Blokkdekning (ForsteID INTEGER, SisteID INTEGER, "
    "Grunnstorrelse INTEGER, Faktor INTEGER, Nivaaer INTEGER, Kolonner TEXT)";
constexpr char kBlockColumns[] =
    "ForsteID, SisteID, Antall, Tidligst, Senest, MinID, MinTid, MinVerdi, MaksID, MaksTid, MaksVerdi, "
    "PosMinID, PosMinTid, PosMinVerdi, IkkePositive, Merker";

constexpr char kDropBlocks[] = "Delete from DataLinjer_Blokkdekning; Delete from DataLinjer_Blokker;";

// Flags of Merker.
constexpr std::int64_t kPositiveZero = 1;
constexpr std::int64_t kNegativeZero = 2;
constexpr std::int64_t kOdd = 4;

// Integers up to this size convert to a double and compare as the engine compares them.
constexpr std::int64_t kExactInteger = std::int64_t(1) << 53;

void seeFirst(LineBlock& block, const BlockLine& line) {
    block.earliest = block.latest = line.time;
    block.smallest = block.largest = line;
}

// The blocks of one level merged `factor` at a time, in ID order.
std::vector<LineBlock> mergedLevel(const std::vector<LineBlock>& finer, int factor) {
    std::vector<LineBlock> merged;
    const std::size_t step = static_cast<std::size_t>(factor);
    merged.reserve(finer.size() / step + 1);
    for (std::size_t at = 0; at < finer.size(); at += step) {
        LineBlock m;
        m.firstId = finer[at].firstId;
        for (std::size_t k = at; k < std::min(finer.size(), at + step); ++k) {
            const LineBlock& b = finer[k];
            m.lastId = b.lastId;
            m.nonPositive += b.nonPositive;
            m.positiveZero = m.positiveZero || b.positiveZero;
            m.negativeZero = m.negativeZero || b.negativeZero;
            m.odd = m.odd || b.odd;
            if (b.smallestPositive &&
                (!m.smallestPositive || b.smallestPositive->value < m.smallestPositive->value))
                m.smallestPositive = b.smallestPositive;
            if (b.count == 0) continue;
            if (m.count == 0) {
                m.earliest = b.earliest;
                m.latest = b.latest;
                m.smallest = b.smallest;
                m.largest = b.largest;
            } else {
                m.earliest = std::min(m.earliest, b.earliest);
                m.latest = std::max(m.latest, b.latest);
                if (b.smallest.value < m.smallest.value) m.smallest = b.smallest;
                if (b.largest.value > m.largest.value) m.largest = b.largest;
            }
            m.count += b.count;
        }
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
    reach.columns = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 5)));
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

void bindLine(Statement& insert, int index, const BlockLine* line) {
    if (line == nullptr) {
        for (int k = 0; k < 3; ++k) insert.bindNull(index + k);
        return;
    }
    insert.bind(index, line->id);
    insert.bind(index + 1, line->time);
    insert.bind(index + 2, line->value);
}

void writeBlocks(Connection& connection, const std::vector<std::vector<std::vector<LineBlock>>>& levels,
                 BlockSizes sizes) {
    Statement insert(
        connection,
        QStringLiteral("Insert into %1 (Kolonne, Storrelse, %2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(kBlockTable), QLatin1String(kBlockColumns)));
    for (std::size_t level = 0; level < levels.size(); ++level) {
        for (std::size_t column = 0; column < levels[level].size(); ++column) {
            const char* letter = kValueColumns[column];
            for (const LineBlock& b : levels[level][column]) {
                const bool counted = b.count > 0;
                insert.bindText(1, letter, 1);
                insert.bind(2, static_cast<std::int64_t>(sizes.size(static_cast<int>(level))));
                insert.bind(3, b.firstId);
                insert.bind(4, b.lastId);
                insert.bind(5, b.count);
                bindOptional(insert, 6, counted ? std::optional(b.earliest) : std::nullopt);
                bindOptional(insert, 7, counted ? std::optional(b.latest) : std::nullopt);
                bindLine(insert, 8, counted ? &b.smallest : nullptr);
                bindLine(insert, 11, counted ? &b.largest : nullptr);
                bindLine(insert, 14, b.smallestPositive ? &*b.smallestPositive : nullptr);
                insert.bind(17, b.nonPositive);
                insert.bind(18, (b.positiveZero ? kPositiveZero : 0) | (b.negativeZero ? kNegativeZero : 0) |
                                    (b.odd ? kOdd : 0));
                insert.step();
                insert.reset();
            }
        }
    }
}

void writeReach(Connection& connection, const Reach& reach) {
    connection.execute(QStringLiteral("Delete from %1").arg(QLatin1String(kReachTable)));
    Statement insert(connection, QStringLiteral("Insert into %1 (ForsteID, SisteID, Grunnstorrelse, Faktor, "
                                                "Nivaaer, Kolonner) values (?, ?, ?, ?, ?, ?)")
                                     .arg(QLatin1String(kReachTable)));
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
    connection.execute(QLatin1String(kCreateBlockTable));
    connection.execute(QLatin1String(kCreateReachTable));
}

// A deleted or changed line, or one inserted among the kept ones, drops the blocks.
void createTriggers(Connection& connection) {
    const QString drop = QLatin1String(kDropBlocks);
    connection.execute(
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS DataLinjer_Blokker_Slettet AFTER DELETE ON "
                       "DataLinjer BEGIN %1 END")
            .arg(drop));
    connection.execute(
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS DataLinjer_Blokker_Endret AFTER UPDATE ON "
                       "DataLinjer BEGIN %1 END")
            .arg(drop));
    connection.execute(
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS DataLinjer_Blokker_Innimellom AFTER INSERT ON "
                       "DataLinjer WHEN NEW.ID <= (Select SisteID from DataLinjer_Blokkdekning) "
                       "BEGIN %1 END")
            .arg(drop));
}

// Runs `work` as one savepoint: inside the caller's transaction, or as one of its own.
template <typename Work>
void asOneChange(Connection& connection, Work work) {
    connection.execute(QStringLiteral("SAVEPOINT Blokker"));
    try {
        work();
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK TO Blokker"));
            connection.execute(QStringLiteral("RELEASE Blokker"));
        } catch (const DbError&) {
        }
        throw;
    }
    connection.execute(QStringLiteral("RELEASE Blokker"));
}

QStringList walkColumns(int columns) {
    QStringList names{QStringLiteral("DatoTid")};
    for (int c = 0; c < columns; ++c) names.append(QLatin1String(kValueColumns[c]));
    return names;
}

QString letters(int columns) {
    QString text;
    for (int c = 0; c < columns; ++c) text += QLatin1String(kValueColumns[c]);
    return text;
}

}  // namespace

std::optional<double> exactDouble(std::int64_t whole) {
    if (whole > kExactInteger || whole < -kExactInteger) return std::nullopt;
    return static_cast<double>(whole);
}

int BlockSizes::size(int level) const {
    int s = finest;
    for (int k = 0; k < level; ++k) s *= factor;
    return s;
}

LineBlockBuilder::LineBlockBuilder(int columns, BlockSizes sizes)
    : columns_(columns),
      sizes_(sizes),
      inBlock_(sizes.finest),
      blocks_(static_cast<std::size_t>(std::max(0, columns))) {}

void LineBlockBuilder::startLine(std::int64_t id) {
    if (inBlock_ == sizes_.finest) {
        closeBlock();
        LineBlock opened;
        opened.firstId = opened.lastId = id;
        for (auto& column : blocks_) column.push_back(opened);
        inBlock_ = 0;
    }
    ++inBlock_;
    lastId_ = id;
}

void LineBlockBuilder::closeBlock() {
    for (auto& column : blocks_)
        if (!column.empty()) column.back().lastId = lastId_;
}

void LineBlockBuilder::see(std::size_t column, std::int64_t id, std::int64_t time, double value) {
    LineBlock& block = blocks_[column].back();
    const BlockLine line{id, time, value};
    if (block.count == 0) {
        seeFirst(block, line);
    } else {
        if (time < block.earliest) block.earliest = time;
        if (time > block.latest) block.latest = time;
        if (value < block.smallest.value) block.smallest = line;
        if (value > block.largest.value) block.largest = line;
    }
    ++block.count;
    if (value > 0) {
        if (!block.smallestPositive || value < block.smallestPositive->value) block.smallestPositive = line;
    } else {
        ++block.nonPositive;
        if (value == 0) (std::signbit(value) ? block.negativeZero : block.positiveZero) = true;
    }
}

void LineBlockBuilder::add(std::int64_t id, std::int64_t time, const double* values, int valueCount) {
    startLine(id);
    if (!timeKeyRange().holds(time)) {
        for (auto& column : blocks_) column.back().odd = true;
        return;
    }
    const int n = std::min(valueCount, columns_);
    for (int c = 0; c < n; ++c) {
        const double v = values[c];
        if (std::isnan(v)) continue;
        // A REAL column keeps a whole value as an integer, so a zero reads back without its sign.
        see(static_cast<std::size_t>(c), id, time, v == 0 ? 0.0 : v);
    }
}

void LineBlockBuilder::add(const WalkedLine& line) {
    const std::int64_t id = line.id();
    startLine(id);
    const bool keyed = line.type(0) == ValueType::Integer && timeKeyRange().holds(line.integer(0));
    if (!keyed) {
        for (auto& column : blocks_) column.back().odd = true;
        return;
    }
    const std::int64_t time = line.integer(0);
    for (int c = 0; c < columns_; ++c) {
        const auto column = static_cast<std::size_t>(c);
        switch (line.type(c + 1)) {
            case ValueType::Null:
                break;
            case ValueType::Real:
                see(column, id, time, line.real(c + 1));
                break;
            case ValueType::Integer:
                if (const auto exact = exactDouble(line.integer(c + 1)))
                    see(column, id, time, *exact);
                else
                    blocks_[column].back().odd = true;
                break;
            default:
                blocks_[column].back().odd = true;
        }
    }
}

std::vector<std::vector<std::vector<LineBlock>>> LineBlockBuilder::finish(int columns) {
    closeBlock();
    if (columns >= 0 && columns < columns_) blocks_.resize(static_cast<std::size_t>(columns));
    std::vector<std::vector<std::vector<LineBlock>>> levels{std::move(blocks_)};
    blocks_.clear();
    for (int level = 1; level < sizes_.levels; ++level) {
        std::vector<std::vector<LineBlock>> merged;
        for (const auto& column : levels.back()) merged.push_back(mergedLevel(column, sizes_.factor));
        levels.push_back(std::move(merged));
    }
    return levels;
}

void keepLineBlocks(Connection& connection, std::optional<std::int64_t> firstId,
                    std::optional<std::int64_t> lastId,
                    const std::vector<std::vector<std::vector<LineBlock>>>& levels, BlockSizes sizes) {
    createTables(connection);
    connection.execute(QStringLiteral("Delete from %1").arg(QLatin1String(kBlockTable)));
    const int columns = levels.empty() ? 0 : static_cast<int>(levels.front().size());
    writeReach(connection, {firstId, lastId, sizes, letters(columns)});
    writeBlocks(connection, levels, sizes);
    createTriggers(connection);
}

void keepLineBlocks(Connection& connection, BlockSizes sizes) {
    asOneChange(connection, [&] {
        const int columns = static_cast<int>(std::size(kValueColumns));
        LineBlockBuilder builder(columns, sizes);
        walkLines(connection, QStringLiteral("DataLinjer"), walkColumns(columns),
                  [&](const WalkedLine& line, const WalkRange&) { builder.add(line); });
        const IdRange ids = tableIds(connection);
        createTables(connection);
        connection.execute(QStringLiteral("Delete from %1").arg(QLatin1String(kBlockTable)));
        writeReach(connection, {ids.first, ids.last, sizes, letters(columns)});
        writeBlocks(connection, builder.finish(), sizes);
        createTriggers(connection);
    });
}

void extendLineBlocks(Connection& connection, BlockSizes sizes) {
    const std::optional<Reach> reach = keptReach(connection);
    if (!reach) return keepLineBlocks(connection, sizes);
    const IdRange ids = tableIds(connection);
    if (ids.last == reach->lastId) return;
    if (!reach->firstId || ids.first != reach->firstId || !ids.last || *ids.last < *reach->lastId)
        return keepLineBlocks(connection, reach->sizes);
    // The last block of the coarsest level starts a block of every level: from there on, the blocks
    // are cut again.
    Statement last(
        connection,
        QStringLiteral("Select max(ForsteID) from %1 where Storrelse = ?").arg(QLatin1String(kBlockTable)));
    last.bind(1, static_cast<std::int64_t>(reach->sizes.size(reach->sizes.levels - 1)));
    last.step();
    const std::optional<std::int64_t> from = wholeNumberOf(last, 0);
    last.reset();
    if (!from) return keepLineBlocks(connection, reach->sizes);
    asOneChange(connection, [&] {
        const int columns = static_cast<int>(reach->columns.size());
        LineBlockBuilder builder(columns, reach->sizes);
        walkLines(connection, QStringLiteral("DataLinjer"), walkColumns(columns), WalkRange{*from, *ids.last},
                  [&](const WalkedLine& line, const WalkRange&) { builder.add(line); });
        Statement drop(connection,
                       QStringLiteral("Delete from %1 where ForsteID >= ?").arg(QLatin1String(kBlockTable)));
        drop.bind(1, *from);
        drop.step();
        Reach extended = *reach;
        extended.lastId = ids.last;
        writeReach(connection, extended);
        writeBlocks(connection, builder.finish(), reach->sizes);
    });
}

std::optional<KeptBlocks> keptLineBlocks(Connection& connection, const QString& letter, int level) {
    const std::optional<Reach> reach = keptReach(connection);
    if (!reach || level < 0 || level >= reach->sizes.levels || letter.size() != 1 || !isValueColumn(letter) ||
        !reach->columns.contains(letter))
        return std::nullopt;
    const IdRange ids = tableIds(connection);
    if (ids.first != reach->firstId || ids.last != reach->lastId) return std::nullopt;
    KeptBlocks kept;
    kept.size = reach->sizes.size(level);
    Statement rows(connection,
                   QStringLiteral("Select %1 from %2 where Kolonne = ? and Storrelse = ? order by "
                                  "ForsteID")
                       .arg(QLatin1String(kBlockColumns), QLatin1String(kBlockTable)));
    const QByteArray code = letter.toLatin1();
    rows.bindText(1, code.constData(), 1);
    rows.bind(2, static_cast<std::int64_t>(kept.size));
    const auto lineAt = [&](int column) {
        return BlockLine{rows.columnInteger(column), rows.columnInteger(column + 1),
                         rows.columnDouble(column + 2)};
    };
    while (rows.step()) {
        LineBlock b;
        b.firstId = rows.columnInteger(0);
        b.lastId = rows.columnInteger(1);
        b.count = rows.columnInteger(2);
        if (b.count > 0) {
            b.earliest = rows.columnInteger(3);
            b.latest = rows.columnInteger(4);
            b.smallest = lineAt(5);
            b.largest = lineAt(8);
        }
        if (rows.columnType(11) != ValueType::Null) b.smallestPositive = lineAt(11);
        b.nonPositive = rows.columnInteger(14);
        const std::int64_t flags = rows.columnInteger(15);
        b.positiveZero = (flags & kPositiveZero) != 0;
        b.negativeZero = (flags & kNegativeZero) != 0;
        b.odd = (flags & kOdd) != 0;
        // The blocks must run from the table's first line to its last, one after the other.
        const std::int64_t expected = kept.blocks.empty() ? *reach->firstId : kept.blocks.back().lastId + 1;
        if (b.firstId < expected || b.lastId < b.firstId) return std::nullopt;
        kept.blocks.push_back(b);
    }
    if (reach->firstId && (kept.blocks.empty() || kept.blocks.front().firstId != *reach->firstId ||
                           kept.blocks.back().lastId != *reach->lastId))
        return std::nullopt;
    return kept;
}

}  // namespace bremlo
