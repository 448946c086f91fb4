#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bremlo {

class Connection;
class WalkedLine;

// A value as the engine compares it, when a double holds it exactly: integers up to 2^53.
std::optional<double> exactDouble(std::int64_t whole);

// A line of a block: its ID, time (seconds) and value.
struct BlockLine {
    std::int64_t id = 0;
    std::int64_t time = 0;
    double value = 0;
};

// One column's facts over one block of lines in ID order. A line counts when its time is a whole
// count of seconds with a time key and its value is a number (a real, or an integer a double holds
// exactly); the facts are those of the counted lines.
struct LineBlock {
    std::int64_t firstId = 0;  // the block's first and last line, counted or not
    std::int64_t lastId = 0;
    std::int64_t count = 0;
    std::int64_t earliest = 0;  // the times and extremes hold only when count > 0
    std::int64_t latest = 0;
    BlockLine smallest;  // the first in ID order of equal ones
    BlockLine largest;
    std::optional<BlockLine> smallestPositive;  // the smallest value above zero
    std::int64_t nonPositive = 0;               // values at or below zero
    bool positiveZero = false;
    bool negativeZero = false;
    // A line that does not count but is no plain gap either: its time is null or has no key, or its
    // value is text, a blob or an integer beyond what a double holds. Only its lines tell more.
    bool odd = false;
};

// The block sizes kept, finest first: each a whole multiple of the one before.
struct BlockSizes {
    int finest = 256;
    int factor = 4;
    int levels = 5;
    int size(int level) const;
};

// Consecutive blocks of one column at one size, as one row of the kept table holds them: the row
// starts at a whole multiple of kBlocksPerRow blocks from the first. The last block of a column at a
// size, the one appends still change, is kept apart in a row marked `last`.
inline constexpr std::size_t kBlocksPerRow = 256;
struct BlockRow {
    int column = 0;  // counted from 0: kValueColumns[column]
    int size = 0;
    std::vector<LineBlock> blocks;
    bool last = false;  // `blocks` is the one last block
};

// The lines a builder cut: the first ID and the last (nullopt when no line was added), and the
// columns up to the last that a line of the import could fill.
struct BlockReach {
    std::optional<std::int64_t> firstId;
    std::optional<std::int64_t> lastId;
    int columns = 0;
    BlockSizes sizes;
};

// Cuts the lines, handed over in ID order, into blocks of `sizes.finest` lines for each column and
// merges them level by level as they close; it holds only the open block and row of each level.
class LineBlockBuilder {
  public:
    LineBlockBuilder(int columns, BlockSizes sizes);

    // A line of the import: a time with a key, real values (NaN stores as null), columns past
    // `valueCount` null.
    void add(std::int64_t id, std::int64_t time, const double* values, int valueCount);
    // A line of a walk of DatoTid and the columns in order.
    void add(const WalkedLine& line);
    // The rows completed since the last call, of the columns a line filled so far.
    std::vector<BlockRow> takeRows();
    // Closes the open block of every level and hands over the rows not yet taken, each column's
    // last block at each size in a row of its own after the others.
    std::vector<BlockRow> finish();
    BlockReach reach() const { return {firstId_, lastId_, filled_, sizes_}; }

  private:
    // One column's block so far; its lines are counted from 0 within the block.
    struct Running {
        double smallest = 0, largest = 0, positive = 0;
        std::int64_t earliest = 0, latest = 0;
        std::int32_t smallestAt = -1, largestAt = -1, positiveAt = -1;
        std::int64_t count = 0, nonPositive = 0;
        bool positiveZero = false, negativeZero = false, odd = false;
    };
    // One column's blocks at one size not yet handed over, and the block being merged from the
    // finer size.
    struct Level {
        std::vector<LineBlock> row;
        LineBlock open;
        int merged = 0;  // finer blocks in `open`
    };
    // A finest block closed while a column was still unfilled: such a column's block holds no
    // counted line, only these.
    struct EmptyBlock {
        std::int64_t firstId = 0;
        std::int64_t lastId = 0;
        bool odd = false;
    };

    void startLine(std::int64_t id, std::int64_t time);
    void see(std::size_t column, double value);
    void closeBlock();
    void fill(int columns);
    void closed(std::size_t column, std::size_t level, const LineBlock& block);

    int columns_;
    BlockSizes sizes_;
    std::vector<std::vector<Level>> levels_;  // per column, finest first
    std::vector<BlockRow> rows_;              // completed, not yet handed over
    std::vector<EmptyBlock> empty_;           // while a column is unfilled
    std::vector<Running> running_;            // per column
    std::vector<std::int64_t> ids_;           // the lines of the open block
    std::vector<std::int64_t> times_;
    std::optional<std::int64_t> firstId_;
    std::optional<std::int64_t> lastId_;
    int filled_ = 0;
};

// Empties the kept blocks, ready for rows written as an import goes. Part of the caller's
// transaction. Throws DbError.
void clearLineBlocks(Connection& connection);

// Writes rows of blocks after clearLineBlocks. Throws DbError.
void writeLineBlocks(Connection& connection, const std::vector<BlockRow>& rows);

// Keeps the rows written since clearLineBlocks as the blocks of the lines `reach` gives (the whole
// table, just inserted), with the triggers that drop them when a line is deleted or changed or a
// line is inserted among them. Part of the caller's transaction. Throws DbError.
void keepWrittenLineBlocks(Connection& connection, const BlockReach& reach);

// Keeps the blocks of the whole table from one walk of it, at `sizes`. Throws DbError.
void keepLineBlocks(Connection& connection, BlockSizes sizes = {});

// Brings the kept blocks up to lines appended after them, walking only the last blocks and the new
// lines; keeps them from scratch at `sizes` when none are kept. Throws DbError.
void extendLineBlocks(Connection& connection, BlockSizes sizes = {});

// The kept blocks of `letter` at `level` (0 the finest), in ID order, with their size; nullopt
// when none are kept or they no longer reach from the table's first line to its last.
struct KeptBlocks {
    int size = 0;
    std::vector<LineBlock> blocks;
};
std::optional<KeptBlocks> keptLineBlocks(Connection& connection, const QString& letter, int level = 0);
// How many blocks of `letter` at `level` the rows hold, the last block kept apart not counted,
// from the rows' lengths alone: 0 when none are kept. Throws DbError.
std::int64_t keptRowBlockCount(Connection& connection, const QString& letter, int level);

}  // namespace bremlo
