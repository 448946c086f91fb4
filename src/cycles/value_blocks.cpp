/*
 * Answers minimum, threshold and time-window searches over one column from summaries of blocks of
 * lines, going back to the table only where a summary is not enough. read() builds the blocks,
 * either from those kept with the table or by a walk in parts, and gives up when a line or a pair
 * of signed zeros could make the answers differ from the engine's. The searches then pass over
 * blocks by their ranges and extremes, and linesOf() reads the remaining ones through a cache
 * bounded by a line count. All walks judge lines with LineReader, so the first reading and later
 * ones count the same lines.
 */
#include "cycles/value_blocks.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

#include "store/database.h"
#include "store/line_blocks.h"
#include "store/line_walk.h"
#include "store/schema.h"

namespace bremlo {
namespace {

enum class LineKind { Skipped, Counted, Odd };

// Reads one line's DatoTid and value (columns 0 and 1 of the walk; its ID is read only where needed):
// counted when its time key lies after the search start (for a time held as whole seconds with a
// key, that is a later time) and its value is a number; skipped when either is null or the time is
// not later; odd otherwise.
class LineReader {
  public:
    explicit LineReader(std::int64_t start) : start_(start) {}

    // Gives `value` only for a counted line; `seconds` may be set for a skipped one too.
    LineKind read(const WalkedLine& walked, std::int64_t& seconds, double& value) const {
        switch (walked.type(0)) {
            case ValueType::Null:
                return LineKind::Skipped;
            case ValueType::Integer:
                break;
            default:
                return LineKind::Odd;
        }
        seconds = walked.integer(0);
        // Tested before the search start, so a time outside the key range is odd even when it lies
        // before the start, not skipped.
        if (!timeKeyRange().holds(seconds)) return LineKind::Odd;
        if (seconds <= start_) return LineKind::Skipped;
        switch (walked.type(1)) {
            case ValueType::Null:
                return LineKind::Skipped;
            case ValueType::Real:
                value = walked.real(1);
                return LineKind::Counted;
            case ValueType::Integer: {
                // A double cannot hold every 64-bit integer: 9007199254740993 would round to
                // 9007199254740992 and could then fall on the wrong side of a threshold. Such a
                // line is odd.
                const auto exact = exactDouble(walked.integer(1));
                if (!exact) return LineKind::Odd;
                value = *exact;
                return LineKind::Counted;
            }
            default:
                return LineKind::Odd;
        }
    }

    static ValueLine lineOf(const WalkedLine& walked, std::int64_t seconds, double value) {
        return {walked.id(), DateTime::fromSeconds(seconds), value};
    }

  private:
    std::int64_t start_;
};

// Ends the first walk at a line that only the engine's own queries answer exactly; caught by read().
class OddLine : public Error {
  public:
    OddLine() : Error(QCoreApplication::translate("Bremlo", "En linje må leses av databasen selv.")) {}
};

// The order sets the column numbers LineReader uses: 0 for the time, 1 for the value.
QStringList columnsOf(const QString& letter) {
    requireValueColumn(letter);
    return {QStringLiteral("DatoTid"), letter};
}

}  // namespace

// Has the engine evaluate the text, so its own parsing decides the number and no second parser can
// differ from it. Text the engine rejects raises DbError, which counts as no number.
std::optional<double> engineNumber(Connection& db, const QString& text) {
    try {
        Statement number(db, QStringLiteral("Select ") + text);
        if (!number.step()) return std::nullopt;
        switch (number.columnType(0)) {
            case ValueType::Real:
                return number.columnDouble(0);
            case ValueType::Integer:
                return exactDouble(number.columnInteger(0));
            default:
                return std::nullopt;
        }
    } catch (const DbError&) {
        return std::nullopt;
    }
}

// Cuts the counted lines into blocks as the walk hands them over.
class ValueBlocks::Builder {
  public:
    Builder(std::int64_t start, int linesPerBlock) : reader_(start), blockSize_(std::max(1, linesPerBlock)) {}

    void take(const WalkedLine& walked) {
        std::int64_t t = 0;
        double value = 0;
        switch (reader_.read(walked, t, value)) {
            case LineKind::Skipped:
                return;
            case LineKind::Odd:
                throw OddLine();
            case LineKind::Counted:
                break;
        }
        // 0.0 and -0.0 compare equal, so the sign bit is needed to note which of them occur;
        // read() needs this when zero is the minimum.
        if (value == 0) (std::signbit(value) ? negativeZero : positiveZero) = true;
        if (inBlock_ == blockSize_) {
            const ValueLine line = LineReader::lineOf(walked, t, value);
            // The last ID is provisional. After a full walk read() stretches it: blocks that start
            // at IDs 1 and 300 end at 299 and at the largest 64-bit ID. readKept() sets the kept
            // block's range instead.
            blocks.push_back({line.id, line.id, t, t, line, line, false});
            inBlock_ = 1;
            return;
        }
        Block& block = blocks.back();
        if (t < block.earliest) block.earliest = t;
        if (t > block.latest) block.latest = t;
        // The strict comparison keeps the first line in ID order among equal values, here and for
        // the largest.
        if (value < block.smallest.value) block.smallest = LineReader::lineOf(walked, t, value);
        if (value > block.largest.value) block.largest = LineReader::lineOf(walked, t, value);
        ++inBlock_;
    }

    std::vector<Block> blocks;
    bool positiveZero = false;
    bool negativeZero = false;

  private:
    LineReader reader_;
    int blockSize_;
    // Starts as full, so the first counted line opens a block and blocks.back() is not reached on
    // an empty list. It must stay declared after blockSize_, which initializes it.
    int inBlock_ = blockSize_;
};

ValueBlocks::ValueBlocks(Connection& db, const QString& letter, DateTime searchStart, BlockLimits limits)
    : db_(&db), letter_(letter), start_(searchStart.seconds()), limits_(limits) {}

std::optional<ValueBlocks> ValueBlocks::read(Connection& db, const QString& letter, DateTime searchStart,
                                             BlockLimits limits) {
    ValueBlocks result(db, letter, searchStart, limits);
    if (limits.kept) {
        if (std::optional<KeptBlocks> kept = keptLineBlocks(db, letter)) {
            bool positiveZero = false, negativeZero = false;
            // An odd line among the kept blocks ends the reading here; the full walk is not tried
            // instead.
            if (!result.readKept(*kept, positiveZero, negativeZero)) return std::nullopt;
            result.kept_ = std::make_shared<const KeptBlocks>(std::move(*kept));
            result.finishReading();
            const auto smallest = result.minimum();
            // With 0.0, -0.0 and 3 the minimum is a zero of uncertain sign, so the blocks give no
            // answer. Add a -1 and the zeros no longer matter.
            if (smallest && *smallest == 0 && positiveZero && negativeZero) return std::nullopt;
            return result;
        }
    }
    if (!limits.walk) return std::nullopt;
    std::vector<Builder> parts;
    try {
        walkLinesInParts(
            db, QStringLiteral("DataLinjer"), columnsOf(letter), limits.parts,
            [&](const std::vector<WalkRange>& spans) {
                // Each part gets a Builder of its own before its lines arrive, so parts walked at
                // the same time share no block or counter.
                parts.assign(spans.size(), Builder(result.start_, limits.linesPerBlock));
            },
            [&](int part, const WalkedLine& line) { parts[static_cast<std::size_t>(part)].take(line); });
    } catch (const OddLine&) {
        return std::nullopt;
    }
    bool positiveZero = false, negativeZero = false;
    for (Builder& part : parts) {
        // Appending part by part keeps the blocks in ID order, which the search order and the
        // choice among equal values depend on.
        result.blocks_.insert(result.blocks_.end(), part.blocks.begin(), part.blocks.end());
        positiveZero = positiveZero || part.positiveZero;
        negativeZero = negativeZero || part.negativeZero;
    }
    // A block reaches to the next one's first line: the lines between count in neither.
    for (std::size_t k = 0; k < result.blocks_.size(); ++k)
        result.blocks_[k].lastId = k + 1 < result.blocks_.size() ? result.blocks_[k + 1].firstId - 1
                                                                 : std::numeric_limits<std::int64_t>::max();
    result.finishReading();
    const auto smallest = result.minimum();
    if (smallest && *smallest == 0 && positiveZero && negativeZero) return std::nullopt;
    return result;
}

bool ValueBlocks::readKept(const KeptBlocks& kept, bool& positiveZero, bool& negativeZero) {
    const auto valueLine = [](const BlockLine& line) {
        return ValueLine{line.id, DateTime::fromSeconds(line.time), line.value};
    };
    for (const LineBlock& k : kept.blocks) {
        // A block with odd lines is not dropped on its count or times; its lines must be read to
        // tell whether they stop the search.
        if (!k.odd && (k.count == 0 || k.latest <= start_)) continue;
        if (!k.odd && k.earliest > start_) {
            blocks_.push_back({k.firstId, k.lastId, k.earliest, k.latest, valueLine(k.smallest),
                               valueLine(k.largest), true});
            positiveZero = positiveZero || k.positiveZero;
            negativeZero = negativeZero || k.negativeZero;
            continue;
        }
        // The search start cuts through this block, or it has odd lines. The huge block size puts
        // all its counted lines in one block, so front() below is complete.
        Builder part(start_, std::numeric_limits<int>::max());
        try {
            walkLines(*db_, QStringLiteral("DataLinjer"), columnsOf(letter_), WalkRange{k.firstId, k.lastId},
                      [&](const WalkedLine& line, const WalkRange&) { part.take(line); });
        } catch (const OddLine&) {
            return false;
        }
        if (part.blocks.empty()) continue;
        Block block = part.blocks.front();
        // Takes over the kept ID range, not just that of the first counted line, so linesOf()
        // reads the same lines again. `whole` stays false, since lines may have been left out.
        block.firstId = k.firstId;
        block.lastId = k.lastId;
        blocks_.push_back(block);
        positiveZero = positiveZero || part.positiveZero;
        negativeZero = negativeZero || part.negativeZero;
    }
    return true;
}

// Must run once the blocks are complete, before extremeIn() relies on the flag. A block that ends
// at 100 may be followed by one that starts at 100, but one that starts at 99 clears it.
void ValueBlocks::finishReading() {
    for (std::size_t k = 1; k < blocks_.size(); ++k)
        if (blocks_[k].earliest < blocks_[k - 1].latest) timeOrdered_ = false;
}

std::optional<double> ValueBlocks::minimum() const {
    std::optional<double> smallest;
    for (const Block& block : blocks_)
        if (!smallest || block.smallest.value < *smallest) smallest = block.smallest.value;
    return smallest;
}

ValueBlocks::Lines ValueBlocks::linesOf(std::size_t index) {
    // The returned pointer shares ownership, so a caller can go on using the lines after the cache
    // lets go of them.
    if (const auto cached = cache_.find(index); cached != cache_.end()) return cached->second;
    const WalkRange span{blocks_[index].firstId, blocks_[index].lastId};
    auto lines = std::make_shared<std::vector<ValueLine>>();
    const LineReader reader(start_);
    walkLines(*db_, QStringLiteral("DataLinjer"), columnsOf(letter_), span,
              [&](const WalkedLine& walked, const WalkRange&) {
                  std::int64_t seconds = 0;
                  double value = 0;
                  if (reader.read(walked, seconds, value) == LineKind::Counted)
                      lines->push_back(LineReader::lineOf(walked, seconds, value));
              });
    // The blocks first in ID order leave first: the search goes forward.
    cachedLines_ += static_cast<std::int64_t>(lines->size());
    // The new block is already counted but not yet stored, so room is made for it first. At a
    // limit of 65536 with 65536 lines held, 256 more push out one block of 256. A block larger
    // than the whole limit empties the cache and is stored anyway.
    while (!cache_.empty() && cachedLines_ > limits_.cachedLines) {
        cachedLines_ -= static_cast<std::int64_t>(cache_.begin()->second->size());
        cache_.erase(cache_.begin());
    }
    cache_.emplace(index, lines);
    return lines;
}

SearchReads ValueBlocks::reads() const {
    SearchReads read{kept_, {}};
    // The map is sorted by block index, which gives the ID order.
    for (const auto& [index, lines] : cache_)
        if (blocks_[index].whole)
            read.lines.push_back({blocks_[index].firstId, blocks_[index].lastId, lines});
    return read;
}

void ValueBlocks::forEachBelow(double threshold, const std::function<void(const ValueLine&)>& found) {
    for (std::size_t index = 0; index < blocks_.size(); ++index) {
        // A block whose smallest value equals the threshold is passed over without a read, as no
        // line in it can lie below.
        if (!(blocks_[index].smallest.value < threshold)) continue;
        // This handle keeps the lines alive while `found` runs, even if the callback leads to
        // another search that empties the cache.
        const Lines lines = linesOf(index);
        for (const ValueLine& line : *lines)
            if (line.value < threshold) found(line);
    }
}

// For the window [100, 200), a block with times 120 to 180 answers with its stored extreme, one
// with 180 to 220 has its lines read and tested one by one, and one that starts at 200 is outside.
std::optional<ValueLine> ValueBlocks::extremeIn(DateTime from, DateTime before, bool smallest) {
    const std::int64_t a = from.seconds(), b = before.seconds();
    std::optional<ValueLine> best;
    const auto consider = [&](const ValueLine& line) {
        if (!best || (smallest ? line.value < best->value : line.value > best->value)) best = line;
    };
    auto first = blocks_.begin();
    // The binary search needs latest times that never fall from block to block, which timeOrdered_
    // ensures. Otherwise the scan starts at the first block.
    if (timeOrdered_)
        first = std::partition_point(blocks_.begin(), blocks_.end(),
                                     [a](const Block& block) { return block.latest < a; });
    for (auto it = first; it != blocks_.end(); ++it) {
        const Block& block = *it;
        if (block.earliest >= b) {
            // In time order all later blocks lie past the window too; without it, one of them may
            // still reach back into the window.
            if (timeOrdered_) break;
            continue;
        }
        if (block.latest < a) continue;
        if (a <= block.earliest && block.latest < b) {
            consider(smallest ? block.smallest : block.largest);
            continue;
        }
        const Lines lines = linesOf(static_cast<std::size_t>(it - blocks_.begin()));
        for (const ValueLine& line : *lines)
            if (line.time.seconds() >= a && line.time.seconds() < b) consider(line);
    }
    return best;
}

}  // namespace bremlo
