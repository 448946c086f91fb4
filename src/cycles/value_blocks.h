#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "cycles/found_run.h"
#include "store/line_blocks.h"
#include "store/line_walk.h"

namespace bremlo {

class Connection;

// The number the engine reads the literal `text` as, when a double holds it exactly: what the
// search's "value < text" compares with. nullopt for anything else.
std::optional<double> engineNumber(Connection& db, const QString& text);

struct BlockLimits {
    int linesPerBlock = 256;
    // The lines of blocks read again that stay in memory for the next look.
    std::int64_t cachedLines = 65536;
    // The first walk's parts: each walked by a thread of its own, when the table is long enough
    // that this pays for opening their connections (the first part walks on meanwhile).
    WalkParts parts{4, 250'000, 200'000};
    // The blocks the import keeps beside the lines are read in place of the first walk, when there.
    bool kept = true;
    // Without kept blocks the table is walked; when false, read() gives nullopt instead.
    bool walk = true;
};

// One column of the lines after the search start, read once in ID order. A line counts when its
// time lies after the search start and it has a value. For each block of counted lines it keeps
// the ID range, the time range and the extreme lines, so that the search and the turning points
// read again only the blocks that can hold what they look for. It answers what the finder's
// queries answer: min(), "value < threshold" in ID order, and the extreme of a time window, the
// first in ID order of equal ones.
class ValueBlocks {
  public:
    // nullopt when the table holds what only the engine's own queries answer exactly: a time that
    // is no whole count of seconds with a time key, a value that is text, or a smallest value of
    // zero held with both signs; and without kept blocks when `limits.walk` is false. Throws DbError.
    static std::optional<ValueBlocks> read(Connection& db, const QString& letter, DateTime searchStart,
                                           BlockLimits limits = {});

    // The smallest value; nullopt when no line counts.
    std::optional<double> minimum() const;
    // Calls found for every counted line whose value lies below threshold, in ID order.
    void forEachBelow(double threshold, const std::function<void(const ValueLine&)>& found);
    // The smallest (else the largest) value's line among the counted lines whose time lies in
    // [from, before); nullopt when the window holds none.
    std::optional<ValueLine> extremeIn(DateTime from, DateTime before, bool smallest);
    // The kept blocks read, and the lines read again and still held of the blocks that hold every
    // line with a value (kept blocks wholly after the search start, with no odd line), in ID order.
    SearchReads reads() const;

  private:
    struct Block {
        std::int64_t firstId = 0;  // the lines read again for the block
        std::int64_t lastId = 0;
        std::int64_t earliest = 0;
        std::int64_t latest = 0;
        ValueLine smallest;
        ValueLine largest;
        bool whole = false;  // its counted lines are all its lines with a value
    };
    using Lines = std::shared_ptr<const std::vector<ValueLine>>;
    class Builder;

    ValueBlocks(Connection& db, const QString& letter, DateTime searchStart, BlockLimits limits);
    // From the kept blocks: those wholly after the search start as kept, those it cuts through
    // and those with odd lines read again. False when a line is odd.
    bool readKept(const KeptBlocks& kept, bool& positiveZero, bool& negativeZero);
    void finishReading();
    // The counted lines of block `index`, read again or from the cache.
    Lines linesOf(std::size_t index);

    Connection* db_;
    QString letter_;
    std::int64_t start_;
    BlockLimits limits_;
    std::vector<Block> blocks_;
    bool timeOrdered_ = true;  // every block starts at or after the latest time of the one before
    std::map<std::size_t, Lines> cache_;
    std::shared_ptr<const KeptBlocks> kept_;  // when read from them
    std::int64_t cachedLines_ = 0;
};

}  // namespace bremlo
