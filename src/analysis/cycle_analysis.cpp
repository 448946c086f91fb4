#include "analysis/cycle_analysis.h"
#include "analysis/signal_correction.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "analysis/cycle_balance.h"
#include "analysis/cycle_fits.h"
#include "analysis/purged_bed.h"
#include "core/language.h"
#include "store/database.h"
#include "store/line_blocks.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// The plateau is measured over this many baseline lengths before a run.
constexpr double kPlateauSpan = 3;
// The scale that makes the median absolute deviation a standard deviation for normal noise.
constexpr double kMadScale = 1.4826;
constexpr double kNoiseBand = 3;
// Lines an ID span may hold beyond twice its window's before the key index is read instead.
constexpr std::int64_t kSpanSlack = 256;

QString keyText(DateTime t) {
    const QString key = timeKey(t);
    if (key.isEmpty())
        throw DbError(QCoreApplication::translate("Bremlo", "Tidspunktet ligger utenfor årene 0 til 9999."));
    return key;
}

std::int64_t secondsOf(double minutes) {
    return std::llround(minutes * 60);
}

double minutesBetween(DateTime a, DateTime b) {
    return static_cast<double>(secondCount(a, b)) / 60.0;
}

// Where a column's lines with a value lie in time, from its kept blocks: for a window of time, the ID
// span outside which no such line has its time in the window, whatever the order of the times.
class TimeBlocks {
  public:
    // None when a block holds a line the blocks do not describe (a time that is not whole seconds
    // with a key, a value that is not a number): such a line may lie in any window.
    static std::optional<TimeBlocks> of(const std::optional<KeptBlocks>& kept) {
        if (!kept) return std::nullopt;
        return of(*kept);
    }
    static std::optional<TimeBlocks> of(const KeptBlocks& kept) {
        TimeBlocks t;
        t.size_ = kept.size;
        for (const LineBlock& b : kept.blocks) {
            if (b.odd) return std::nullopt;
            if (b.count > 0)
                t.blocks_.push_back(
                    {b.firstId, b.lastId, b.earliest, b.latest, b.latest, b.earliest, b.count});
        }
        for (std::size_t k = 1; k < t.blocks_.size(); ++k)
            t.blocks_[k].latestSoFar = std::max(t.blocks_[k].latestSoFar, t.blocks_[k - 1].latestSoFar);
        for (std::size_t k = t.blocks_.size(); k-- > 1;)
            t.blocks_[k - 1].earliestFromHere =
                std::min(t.blocks_[k - 1].earliestFromHere, t.blocks_[k].earliestFromHere);
        return t;
    }

    // The IDs first to last of the blocks that may hold a line whose time (seconds) lies in [from, to),
    // and how many lines the blocks that meet the window hold; wide when the blocks are too many to
    // be worth reading (times far out of ID order).
    struct Span {
        std::int64_t first = 0;
        std::int64_t last = 0;
        std::int64_t count = 0;
        bool wide = false;
    };
    // None when no line lies in the window.
    std::optional<Span> span(std::int64_t from, std::int64_t to) const {
        // Every block before the first lies wholly before `from`, every block after the last from `to` on.
        const auto first = std::partition_point(blocks_.begin(), blocks_.end(),
                                                [from](const Block& b) { return b.latestSoFar < from; });
        const auto end = std::partition_point(first, blocks_.end(),
                                              [to](const Block& b) { return b.earliestFromHere < to; });
        if (first == end) return std::nullopt;
        Span span{first->firstId, (end - 1)->lastId, 0, end - first > kMostBlocks};
        if (span.wide) return span;
        for (auto b = first; b != end; ++b)
            if (b->earliest < to && b->latest >= from) span.count += b->count;
        if (span.count == 0) return std::nullopt;
        return span;
    }
    // The lines a span may hold beyond those of its window's blocks.
    std::int64_t slack() const { return 2 * size_; }

  private:
    static constexpr std::ptrdiff_t kMostBlocks = 64;
    struct Block {
        std::int64_t firstId = 0;
        std::int64_t lastId = 0;
        std::int64_t earliest = 0;
        std::int64_t latest = 0;
        std::int64_t latestSoFar = 0;       // the latest time of this block and those before it
        std::int64_t earliestFromHere = 0;  // the earliest of this block and those after it
        std::int64_t count = 0;
    };
    std::vector<Block> blocks_;  // those holding a line with a value, in ID order
    std::int64_t size_ = 0;
};

// The lines of one stretch of IDs with a value, nearest first, as a walk meets them: from the
// reader's kept lines, or from a statement that yields them in that order.
class LineCursor {
  public:
    bool step();
    const ValueLine& line() const { return line_; }

  private:
    friend class RunReader;
    class RunReader* reader_ = nullptr;
    Statement* statement_ = nullptr;
    bool forward_ = true;
    bool done_ = false;
    std::int64_t lastId_ = 0;       // the ID the lines begin beyond: the last line's, or where it starts
    std::int64_t bound_ = 0;        // the ID the lines stop short of
    std::int64_t index_ = 0;        // the next kept line's place
    std::uint64_t generation_ = 0;  // of the kept lines the place counts in
    std::int64_t reach_ = 64;       // the IDs the walk reads on by when it passes the kept lines
    ValueLine line_;
};

// The prepared statements of one analysis, each rebound per run, and the lines of the ID range
// the runs' windows and walks met last, kept so that each line is read once: what the statements
// give, taken from memory.
class RunReader {
  public:
    // `readLines`: lines of the column read before, in ID order, each with every line of its IDs
    // that has a value, each of those with a time in whole seconds.
    RunReader(Connection& connection, const QString& letter, WindowReading reading,
              std::optional<TimeBlocks> blocks, std::vector<ReadLines> readLines)
        : reading_(reading),
          blocks_(reading == WindowReading::Spans ? std::move(blocks) : std::nullopt),
          readLines_(std::move(readLines)),
          gap_(connection, QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and +ID > ?3 "
                                          "and +ID < ?4 and %1 is not null")
                               .arg(letter, key())),
          range_(connection,
                 QStringLiteral("Select %1 from DataLinjer where %2 >= ?1 and %2 < ?2 and %1 is not null")
                     .arg(letter, key())),
          bounds_(
              connection,
              QStringLiteral("Select min(ID), max(ID), count(*) from DataLinjer where %1 >= ?1 and %1 < ?2")
                  .arg(key())),
          span_(connection,
                QStringLiteral(
                    "Select ID, DatoTid, %1 from DataLinjer where ID >= ?1 and ID <= ?2 and %1 is not null")
                    .arg(letter)),
          back_(connection, QStringLiteral("Select ID, DatoTid, %1 from DataLinjer where ID < ?1 and ID > ?2 "
                                           "and %1 is not null order by ID desc")
                                .arg(letter)),
          forward_(connection,
                   QStringLiteral("Select ID, DatoTid, %1 from DataLinjer where ID > ?1 and ID < ?2 "
                                  "and %1 is not null order by ID")
                       .arg(letter)) {
        // Each end alone, so that the engine reads it from the end of the table.
        Statement ends(
            connection,
            QStringLiteral("Select (Select min(ID) from DataLinjer), (Select max(ID) from DataLinjer)"));
        if (ends.step() && ends.columnType(0) != ValueType::Null) {
            firstTableId_ = ends.columnInteger(0);
            lastTableId_ = ends.columnInteger(1);
        } else {
            firstTableId_ = 1;
            lastTableId_ = 0;
        }
    }

    // The values whose time lies in [from, to) and whose ID lies strictly between the bounds.
    std::vector<double> gapValues(DateTime from, DateTime to, std::int64_t afterId, std::int64_t beforeId) {
        const QByteArray fromKey = keyText(from).toLatin1();
        const QByteArray toKey = keyText(to).toLatin1();
        if (std::optional<std::vector<double>> values =
                spanValues(from, to, fromKey, toKey, afterId, beforeId))
            return *values;
        gap_.reset();
        bindKey(gap_, 1, fromKey);
        bindKey(gap_, 2, toKey);
        gap_.bind(3, afterId);
        gap_.bind(4, beforeId);
        return valuesOf(gap_);
    }

    // The values whose time lies in [from, to).
    std::vector<double> rangeValues(DateTime from, DateTime to) {
        const QByteArray fromKey = keyText(from).toLatin1();
        const QByteArray toKey = keyText(to).toLatin1();
        if (std::optional<std::vector<double>> values =
                spanValues(from, to, fromKey, toKey, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max()))
            return *values;
        range_.reset();
        bindKey(range_, 1, fromKey);
        bindKey(range_, 2, toKey);
        return valuesOf(range_);
    }

    // Lines before `beforeId` and after `afterId`, the nearest first.
    LineCursor backFrom(std::int64_t beforeId, std::int64_t afterId) {
        return cursorFrom(false, beforeId, afterId);
    }
    // Lines after `afterId` and before `beforeId`, the nearest first.
    LineCursor forwardFrom(std::int64_t afterId, std::int64_t beforeId) {
        return cursorFrom(true, afterId, beforeId);
    }

    std::vector<ValueLine> windowLines(std::int64_t firstId, std::int64_t lastId) {
        std::vector<ValueLine> lines;
        LineCursor cursor = forwardFrom(firstId - 1, lastId + 1);
        while (cursor.step()) lines.push_back(cursor.line());
        return lines;
    }

    bool readsSpans() const { return reading_ == WindowReading::Spans; }

    static ValueLine lineOf(const Statement& statement) {
        return {statement.columnInteger(0), DateTime::fromSeconds(statement.columnInteger(1)),
                statement.columnDouble(2)};
    }

  private:
    friend class LineCursor;

    static QString key() { return QStringLiteral("format(DatoTid, 'YYYYMMDDHHNNSS')"); }

    static void bindKey(Statement& statement, int index, const QByteArray& key) {
        statement.bindText(index, key.constData(), static_cast<int>(key.size()));
    }

    static std::vector<double> valuesOf(Statement& statement) {
        std::vector<double> values;
        while (statement.step()) values.push_back(statement.columnDouble(0));
        return values;
    }

    // The values whose time lies in [from, to) and whose ID lies strictly between the bounds, taken
    // from the lines of the ID span that holds the window's lines (found from the key index alone):
    // the span is read without a table lookup per line, and held for the next window that lies in
    // it. A whole-second time's key compares as its seconds compare; every time the key index (or
    // the bounds' full scan) accepted is such a time or null. None when a time of another kind turns
    // up, or when the span holds many more lines than the window (times out of ID order): the key
    // index is then the road.
    std::optional<std::vector<double>> spanValues(DateTime from, DateTime to, const QByteArray& fromKey,
                                                  const QByteArray& toKey, std::int64_t afterId,
                                                  std::int64_t beforeId) {
        if (reading_ == WindowReading::KeyIndex) return std::nullopt;
        if (holding_ && heldWhole_ && from.seconds() >= heldFrom_ && to.seconds() <= heldTo_)
            return heldValues(from, to, afterId + 1, beforeId - 1);
        if (blocks_) {
            const std::optional<TimeBlocks::Span> span = blocks_->span(from.seconds(), to.seconds());
            if (!span) return std::vector<double>{};
            if (span->wide) return std::nullopt;
            return heldWindow(from, to, *span, afterId, beforeId, blocks_->slack());
        }
        bounds_.reset();
        bindKey(bounds_, 1, fromKey);
        bindKey(bounds_, 2, toKey);
        if (!bounds_.step()) return std::vector<double>{};
        const std::int64_t count = bounds_.columnInteger(2);
        if (count == 0) return std::vector<double>{};
        return heldWindow(from, to, {bounds_.columnInteger(0), bounds_.columnInteger(1), count}, afterId,
                          beforeId, 0);
    }

    // The values of the window from the held lines of `span` (every line of the window lies in it),
    // held first unless they are; none when the span holds too many lines more than the window, or a
    // time of another kind.
    std::optional<std::vector<double>> heldWindow(DateTime from, DateTime to, const TimeBlocks::Span& span,
                                                  std::int64_t afterId, std::int64_t beforeId,
                                                  std::int64_t slack) {
        const std::int64_t first = std::max(span.first, afterId + 1);
        const std::int64_t last = std::min(span.last, beforeId - 1);
        if (first > last) return std::vector<double>{};
        if (!(holding_ && first >= heldFirst_ && last <= heldLast_)) {
            if (last - first > 2 * span.count + kSpanSlack + slack || !hold(first, last)) return std::nullopt;
            heldWhole_ = first == span.first && last == span.last;
            heldFrom_ = from.seconds();
            heldTo_ = to.seconds();
        }
        return heldValues(from, to, first, last);
    }

    // The held lines of IDs first to last whose time lies in [from, to).
    std::vector<double> heldValues(DateTime from, DateTime to, std::int64_t first, std::int64_t last) const {
        std::vector<double> values;
        const std::int64_t lo = std::max(first, heldFirst_);
        const std::int64_t hi = std::min(last, heldLast_);
        for (std::int64_t i = placeAfter(lo - 1); i < end() && line(i).line.id <= hi; ++i) {
            const Kept& k = line(i);
            if (k.wholeSeconds && k.line.time.seconds() >= from.seconds() &&
                k.line.time.seconds() < to.seconds())
                values.push_back(k.line.value);
        }
        return values;
    }

    // Holds the lines of IDs first to last with a value and a time; false for a time that is not
    // whole seconds.
    bool hold(std::int64_t first, std::int64_t last) {
        holding_ = false;
        keep(first, last);
        for (std::int64_t i = placeAfter(first - 1); i < end() && line(i).line.id <= last; ++i)
            if (line(i).oddTime) return false;
        holding_ = true;
        heldFirst_ = first;
        heldLast_ = last;
        return true;
    }

    // Lines from `fromId` towards `boundId`, both left out, the nearest first.
    LineCursor cursorFrom(bool forward, std::int64_t fromId, std::int64_t boundId) {
        LineCursor cursor;
        cursor.forward_ = forward;
        cursor.lastId_ = fromId;
        cursor.bound_ = boundId;
        if (readsSpans()) {
            cursor.reader_ = this;
            place(cursor);
        } else {
            cursor.statement_ = &start(forward ? forward_ : back_, fromId, boundId);
        }
        return cursor;
    }

    static Statement& start(Statement& statement, std::int64_t first, std::int64_t second) {
        statement.reset();
        statement.bind(1, first);
        statement.bind(2, second);
        return statement;
    }

    // A kept line: what the statements give, and whether its time is whole seconds (a null time
    // is neither: the walks read it as 0, the windows pass it over).
    struct Kept {
        ValueLine line;
        bool wholeSeconds = false;
        bool oddTime = false;
    };

    // The kept lines are those of the IDs keptFirst_ to keptLast_; the one of place i (counted
    // from origin_, so that places stay as lines are put in front) is kept_[i - origin_].
    std::int64_t begin() const { return origin_; }
    std::int64_t end() const { return origin_ + static_cast<std::int64_t>(kept_.size()); }
    const Kept& line(std::int64_t place) const { return kept_[static_cast<std::size_t>(place - origin_)]; }
    // The place of the first kept line whose ID lies after `id`.
    std::int64_t placeAfter(std::int64_t id) const {
        const auto it = std::upper_bound(kept_.begin(), kept_.end(), id,
                                         [](std::int64_t i, const Kept& k) { return i < k.line.id; });
        return origin_ + (it - kept_.begin());
    }

    // The lines of IDs first to last: those the finder read from memory, the others from the table.
    std::vector<Kept> read(std::int64_t first, std::int64_t last) {
        std::vector<Kept> lines;
        while (first <= last) {
            const auto known = std::partition_point(readLines_.begin(), readLines_.end(),
                                                    [first](const ReadLines& r) { return r.lastId < first; });
            if (known != readLines_.end() && known->firstId <= first) {
                const std::int64_t upTo = std::min(last, known->lastId);
                auto at = std::partition_point(known->lines->begin(), known->lines->end(),
                                               [first](const ValueLine& l) { return l.id < first; });
                for (; at != known->lines->end() && at->id <= upTo; ++at) lines.push_back({*at, true, false});
                first = upTo + 1;
                continue;
            }
            const std::int64_t upTo = known != readLines_.end() ? std::min(last, known->firstId - 1) : last;
            start(span_, first, upTo);
            while (span_.step()) {
                const ValueType type = span_.columnType(1);
                lines.push_back({lineOf(span_), type == ValueType::Integer,
                                 type != ValueType::Integer && type != ValueType::Null});
            }
            first = upTo + 1;
        }
        return lines;
    }

    // Puts the cursor at the kept line after its last one, keeping that line's ID; done when no
    // line can follow.
    void place(LineCursor& cursor) {
        if (cursor.forward_) {
            const std::int64_t target = std::max(cursor.lastId_ + 1, firstTableId_);
            if (target > lastTableId_ || target >= cursor.bound_) {
                cursor.done_ = true;
                return;
            }
            keep(target, target);
            cursor.index_ = placeAfter(cursor.lastId_);
        } else {
            const std::int64_t target = std::min(cursor.lastId_ - 1, lastTableId_);
            if (target < firstTableId_ || target <= cursor.bound_) {
                cursor.done_ = true;
                return;
            }
            keep(target, target);
            cursor.index_ = placeAfter(target) - 1;
        }
        cursor.generation_ = generation_;
    }

    // Keeps the lines of IDs first to last: beside those kept when they meet or lie near, else in
    // their place.
    void keep(std::int64_t first, std::int64_t last) {
        first = std::max(first, firstTableId_);
        last = std::min(last, lastTableId_);
        if (first > last) return;
        if (keptFirst_ > keptLast_ || last < keptFirst_ - kJoinIds || first > keptLast_ + kJoinIds) {
            kept_ = read(first, last);
            origin_ = 0;
            ++generation_;
            keptFirst_ = first;
            keptLast_ = last;
            holding_ = false;
            return;
        }
        if (first < keptFirst_) {
            std::vector<Kept> lines = read(first, keptFirst_ - 1);
            origin_ -= static_cast<std::int64_t>(lines.size());
            lines.insert(lines.end(), kept_.begin(), kept_.end());
            kept_ = std::move(lines);
            keptFirst_ = first;
        }
        if (last > keptLast_) {
            std::vector<Kept> lines = read(keptLast_ + 1, last);
            kept_.insert(kept_.end(), lines.begin(), lines.end());
            keptLast_ = last;
        }
    }

    // Keeps `reach` more IDs beyond the kept ones towards `bound` (exclusive), doubling `reach` for
    // the walk's next time; false when there are none to keep. A long walk lets go of the lines
    // behind it.
    bool keepMore(bool forward, std::int64_t bound, std::int64_t& reach) {
        if (forward) {
            const std::int64_t limit = std::min(bound - 1, lastTableId_);
            if (keptLast_ >= limit) return false;
            if (kept_.size() > kMostKept) letGo(true);
            keep(keptLast_ + 1, std::min(limit, keptLast_ + reach));
        } else {
            const std::int64_t limit = std::max(bound + 1, firstTableId_);
            if (keptFirst_ <= limit) return false;
            if (kept_.size() > kMostKept) letGo(false);
            keep(std::max(limit, keptFirst_ - reach), keptFirst_ - 1);
        }
        reach = std::min(reach * 2, kMostReach);
        return true;
    }

    // Lets go of the older half of the kept lines: those in front of a walk forward, else those
    // after a walk back.
    void letGo(bool front) {
        const std::size_t half = kept_.size() / 2;
        if (front) {
            keptFirst_ = kept_[half - 1].line.id + 1;
            kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(half));
            origin_ += static_cast<std::int64_t>(half);
            if (heldFirst_ < keptFirst_) holding_ = false;
        } else {
            keptLast_ = kept_[kept_.size() - half].line.id - 1;
            kept_.resize(kept_.size() - half);
            if (heldLast_ > keptLast_) holding_ = false;
        }
    }

    // Kept ranges this close are joined into one; a walk reads on by up to 4096 IDs at a time; at
    // most this many lines are kept.
    static constexpr std::int64_t kJoinIds = 4096;
    static constexpr std::int64_t kMostReach = 4096;
    static constexpr std::size_t kMostKept = 1 << 14;

    WindowReading reading_;
    std::optional<TimeBlocks> blocks_;
    std::vector<ReadLines> readLines_;
    Statement gap_;
    Statement range_;
    Statement bounds_;
    Statement span_;
    Statement back_;
    Statement forward_;
    std::int64_t firstTableId_ = 0;
    std::int64_t lastTableId_ = 0;

    std::vector<Kept> kept_;
    std::int64_t origin_ = 0;
    std::int64_t keptFirst_ = 1;
    std::int64_t keptLast_ = 0;
    std::uint64_t generation_ = 0;  // counts the times the kept lines were put in others' place
    // The held span of IDs, within the kept lines, and the window [heldFrom_, heldTo_) whose lines
    // were held, and whether all of them are held: then every window inside it is read from the
    // held lines alone.
    bool holding_ = false;
    std::int64_t heldFirst_ = 0;
    std::int64_t heldLast_ = 0;
    bool heldWhole_ = false;
    std::int64_t heldFrom_ = 0;
    std::int64_t heldTo_ = 0;
};

bool LineCursor::step() {
    if (statement_) {
        if (!statement_->step()) return false;
        line_ = RunReader::lineOf(*statement_);
        return true;
    }
    if (done_) return false;
    RunReader& r = *reader_;
    if (generation_ != r.generation_) {
        r.place(*this);
        if (done_) return false;
    }
    if (forward_) {
        while (index_ >= r.end() && r.keepMore(true, bound_, reach_)) {
        }
        done_ = index_ >= r.end() || r.line(index_).line.id >= bound_;
    } else {
        while (index_ < r.begin() && r.keepMore(false, bound_, reach_)) {
        }
        done_ = index_ < r.begin() || r.line(index_).line.id <= bound_;
    }
    if (done_) return false;
    line_ = r.line(index_).line;
    index_ += forward_ ? 1 : -1;
    lastId_ = line_.id;
    return true;
}

// Holds one read transaction (a savepoint, so that it nests in one already begun) while it lives.
class ReadTogether {
  public:
    explicit ReadTogether(Connection& connection) : connection_(connection) {
        connection_.execute(QStringLiteral("Savepoint figures"));
    }
    ~ReadTogether() {
        try {
            connection_.execute(QStringLiteral("Release figures"));
        } catch (const Error&) {
            // Releasing a savepoint that only read fails only with the connection, which its next
            // statement reports; a destructor throws nothing.
        }
    }
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

  private:
    Connection& connection_;
};

// Where a walk from a window's edge stopped: its last line below the band, and the line that
// stopped it (none when the lines ran out).
struct Walk {
    ValueLine edge;
    std::optional<ValueLine> stopper;
};

// Steps from `edge` over neighbouring lines (at most `gap` seconds apart) below `limit`; the
// statement yields the lines in the direction of the step.
Walk walkWhileBelow(LineCursor lines, ValueLine edge, double limit, std::int64_t gap) {
    while (lines.step()) {
        const ValueLine line = lines.line();
        if (!(line.value < limit) || std::llabs(secondCount(line.time, edge.time)) > gap) return {edge, line};
        edge = line;
    }
    return {edge, std::nullopt};
}

// The median's standard error for normal noise of deviation σ over n values.
double medianUncertainty(double sigma, std::size_t n) {
    return 1.2533 * sigma / std::sqrt(static_cast<double>(n));
}

// The level the dip is measured against at each time: the line from (tBefore, before) to
// (tAfter, after), or `before` flat.
struct Baseline {
    double before = 0;
    double after = 0;
    std::int64_t tBefore = 0;  // seconds
    std::int64_t tAfter = 0;
    bool sloped = false;
    // The weight of the level after at time t (0 for a flat baseline).
    double afterWeight(DateTime t) const {
        if (!sloped) return 0;
        return static_cast<double>(t.seconds() - tBefore) / static_cast<double>(tAfter - tBefore);
    }
    double at(DateTime t) const {
        const double w = afterWeight(t);
        return before + (after - before) * w;
    }
};

// The lines after `from` up to `limitId` (exclusive) whose time lies within `seconds` of `from`'s.
std::vector<ValueLine> linesAfter(RunReader& reader, const ValueLine& from, std::int64_t limitId,
                                  std::int64_t seconds) {
    std::vector<ValueLine> lines;
    LineCursor cursor = reader.forwardFrom(from.id, limitId);
    while (cursor.step()) {
        const ValueLine line = cursor.line();
        if (secondCount(from.time, line.time) > seconds) break;
        lines.push_back(line);
    }
    return lines;
}

// What a cycle is made from: its run (merged from the finder's runs), its window and the lines that
// close it on each side.
struct CycleWindow {
    FoundRun run;
    int runs = 1;
    std::optional<double> plateau;
    std::optional<double> noise;
    ValueLine start;
    ValueLine end;
    std::optional<ValueLine> before;  // the last line above the band before Start
    std::optional<ValueLine> after;   // the first line above it after Slutt
};

// The cycle that begins with runs[i], holding every following run whose window meets it; `next` is
// set to the index of the first run after it.
CycleWindow cycleWindow(RunReader& reader, const std::vector<FoundRun>& runs, std::size_t i,
                        std::size_t& next, std::int64_t previousLastId, const AnalysisSettings& settings,
                        std::int64_t gap, const std::vector<int>& heldRuns) {
    const auto held = [&](std::size_t k) { return k < heldRuns.size() ? heldRuns[k] : 1; };
    CycleWindow w;
    const FoundRun& first = runs[i];
    std::vector<double> values =
        reader.gapValues(first.first.time.addSeconds(-secondsOf(kPlateauSpan * settings.baselineMinutes)),
                         first.first.time, previousLastId, first.first.id);
    w.plateau = median(values);
    w.start = first.first;
    std::size_t j = i;
    w.end = runs[j].last;
    w.runs = held(i);
    if (w.plateau) {
        for (double& v : values) v = std::fabs(v - *w.plateau);
        w.noise = kMadScale * *median(values);
        const double limit = *w.plateau - kNoiseBand * *w.noise;
        const Walk back =
            walkWhileBelow(reader.backFrom(first.first.id, previousLastId), w.start, limit, gap);
        w.start = back.edge;
        if (back.stopper && !(back.stopper->value < limit) &&
            std::llabs(secondCount(back.stopper->time, w.start.time)) <= gap)
            w.before = back.stopper;
        for (;;) {
            const Walk forward = walkWhileBelow(reader.forwardFrom(runs[j].last.id, runs[j].nextFirst.id),
                                                runs[j].last, limit, gap);
            w.end = forward.edge;
            if (!forward.stopper && j + 1 < runs.size() &&
                std::llabs(secondCount(runs[j].nextFirst.time, w.end.time)) <= gap) {
                ++j;
                w.runs += held(j);
                continue;
            }
            if (forward.stopper && !(forward.stopper->value < limit) &&
                std::llabs(secondCount(forward.stopper->time, w.end.time)) <= gap)
                w.after = forward.stopper;
            break;
        }
    }
    w.run = {first.first, runs[j].last, runs[j].nextFirst, first.turningPoint, first.turningLine};
    next = j + 1;
    return w;
}

CycleFigures figuresOf(RunReader& reader, const CycleWindow& w, bool adsorption,
                       const AnalysisSettings& settings, int medianLines, std::int64_t gap) {
    const std::int64_t baselineSeconds = secondsOf(settings.baselineMinutes);
    const std::int64_t holdSeconds = secondsOf(settings.holdMinutes);
    const FoundRun& run = w.run;
    CycleFigures figures;
    figures.runs = w.runs;
    figures.plateau = w.plateau;
    figures.noise = w.noise;
    figures.start = w.start.time;
    figures.end = w.end.time;
    figures.durationMinutes = minutesBetween(w.start.time, w.end.time);
    figures.turningPoint = run.turningPoint;
    if (run.turningLine) figures.turningValue = run.turningLine->value;

    const std::vector<ValueLine> window = reader.windowLines(w.start.id, w.end.id);
    double lowest = w.start.value;
    for (const ValueLine& line : window) lowest = std::min(lowest, line.value);
    if (static_cast<int>(window.size()) < settings.noiseLines ||
        (w.plateau && w.noise && *w.plateau - lowest < settings.noiseDepth * *w.noise))
        figures.remark = QString::fromUtf8(kNoiseRemark);

    std::vector<double> before = reader.rangeValues(w.start.time.addSeconds(-baselineSeconds), w.start.time);
    const std::size_t beforeCount = before.empty() ? 0 : before.size();
    figures.baseline = before.empty() ? w.plateau : median(before);
    if (!figures.baseline) return figures;
    const double g = *figures.baseline;
    const double s0 = settings.zero;

    // The level after: from the B minutes after Slutt, or (the line) from the B minutes that begin
    // where the outlet is back at the plateau: the running median of θ at 0.99 or more for the hold
    // time, beginning within B minutes after Slutt, else the next cycle's plateau window.
    Baseline line{g, g, 0, 0, false};
    std::size_t afterCount = 0;
    if (settings.baselineMethod == BaselineMethod::Before) {
        std::vector<double> after =
            reader.rangeValues(w.end.time.addSeconds(1), w.end.time.addSeconds(baselineSeconds + 1));
        afterCount = after.size();
        figures.baselineAfter = median(after);
    } else {
        const std::int64_t plateauSeconds = secondsOf(kPlateauSpan * settings.baselineMinutes);
        DateTime from = std::max(w.end.time.addSeconds(1), run.nextFirst.time.addSeconds(-plateauSeconds));
        if (g - s0 > 0) {
            const std::vector<ValueLine> tail =
                linesAfter(reader, w.end, run.nextFirst.id, baselineSeconds + holdSeconds);
            std::vector<double> theta;
            for (const ValueLine& l : tail) theta.push_back((l.value - s0) / (g - s0));
            if (const auto back =
                    sustainedCrossing(tail, runningMedian(theta, medianLines), 0.99, holdSeconds);
                back && !tail.empty())
                from = std::min(from, tail.front().time.addSeconds(std::llround(*back)));
        }
        std::vector<double> after =
            reader.gapValues(from, from.addSeconds(baselineSeconds), w.end.id, run.nextFirst.id);
        afterCount = after.size();
        figures.baselineAfter = median(after);
        if (figures.baselineAfter) {
            line = {g, *figures.baselineAfter, w.start.time.seconds() - baselineSeconds / 2,
                    from.seconds() + baselineSeconds / 2, true};
            if (line.tAfter <= line.tBefore) line.sloped = false;
        }
    }
    if (figures.baselineAfter && g != 0) figures.drift = (*figures.baselineAfter - g) / g * 100;
    figures.baselineAtStart = line.at(w.start.time);
    figures.baselineAtEnd = line.at(w.end.time);

    // The whole area: the window and the lines that close it on each side.
    std::vector<ValueLine> lines;
    if (w.before) lines.push_back(*w.before);
    lines.insert(lines.end(), window.begin(), window.end());
    if (w.after) lines.push_back(*w.after);
    double area = 0;
    double tau = 0;
    bool tauFormed = true;
    // The trapezoid sum as Σ weight_j · f_j, each line's weight half the time to its neighbours.
    std::vector<double> weights(lines.size(), 0.0);
    for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
        const double dt = minutesBetween(lines[j].time, lines[j + 1].time);
        weights[j] += dt / 2;
        weights[j + 1] += dt / 2;
    }
    double uArea = 0, uTau = 0, areaByBefore = 0, areaByAfter = 0, tauByBefore = 0, tauByAfter = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        const double b = line.at(lines[j].time);
        const double lambda = line.afterWeight(lines[j].time);
        area += weights[j] * (b - lines[j].value);
        areaByBefore += weights[j] * (1 - lambda);
        areaByAfter += weights[j] * lambda;
        if (!(b - s0 > 0)) {
            tauFormed = false;
            continue;
        }
        tau += weights[j] * (b - lines[j].value) / (b - s0);
        const double sensitivity = weights[j] * (lines[j].value - s0) / ((b - s0) * (b - s0));
        tauByBefore += sensitivity * (1 - lambda);
        tauByAfter += sensitivity * lambda;
        uArea += weights[j] * weights[j];
        uTau += weights[j] * weights[j] / ((b - s0) * (b - s0));
    }
    figures.area = area;
    if (g - s0 > 0 && tauFormed) figures.stoichiometricTime = tau;
    if (w.noise) {
        const double sigma = *w.noise;
        const double uBefore = beforeCount > 0 ? medianUncertainty(sigma, beforeCount) : sigma;
        const double uAfter = line.sloped && afterCount > 0 ? medianUncertainty(sigma, afterCount) : 0;
        figures.areaUncertainty = std::sqrt(sigma * sigma * uArea + std::pow(areaByBefore * uBefore, 2) +
                                            std::pow(areaByAfter * uAfter, 2));
        if (figures.stoichiometricTime)
            figures.timeUncertainty = std::sqrt(sigma * sigma * uTau + std::pow(tauByBefore * uBefore, 2) +
                                                std::pow(tauByAfter * uAfter, 2));
    }

    // The desorption peak: the first lines above b(t) + 3σ after Slutt, beginning within B minutes
    // of it and before the next run, with the line that closes it on each side.
    if (adsorption && w.noise && g - s0 > 0) {
        const double band = kNoiseBand * *w.noise;
        std::vector<ValueLine> peak;
        std::vector<double> base;
        ValueLine previous = w.end;
        bool inPeak = false;
        LineCursor next = reader.forwardFrom(w.end.id, run.nextFirst.id);
        while (next.step()) {
            const ValueLine l = next.line();
            const bool above = l.value > line.at(l.time) + band;
            if (!inPeak) {
                if (secondCount(w.end.time, l.time) > baselineSeconds) break;
                if (above) {
                    inPeak = true;
                    if (secondCount(previous.time, l.time) <= gap) {
                        peak.push_back(previous);
                        base.push_back(line.at(previous.time));
                    }
                }
            } else if (secondCount(previous.time, l.time) > gap) {
                break;
            }
            if (inPeak) {
                peak.push_back(l);
                base.push_back(line.at(l.time));
                if (!above) break;
            }
            previous = l;
        }
        if (inPeak) figures.desorptionTime = peakTime(peak, base, s0);
    }

    // Breakthroughs: on the running median of θ from the turning point's line on, the first time
    // from which θ stays at the level for the hold time.
    std::optional<double> tau5;
    std::optional<CurvePoints> fitCurve;
    if (adsorption && figures.stoichiometricTime && run.turningLine) {
        std::vector<ValueLine> front;
        for (const ValueLine& l : window)
            if (l.id >= run.turningLine->id) front.push_back(l);
        if (front.empty() || front.front().id != run.turningLine->id)
            front.insert(front.begin(), *run.turningLine);
        const auto thetaOf = [&](const ValueLine& l) { return (l.value - s0) / (line.at(l.time) - s0); };
        std::vector<double> theta;
        for (const ValueLine& l : front) theta.push_back(thetaOf(l));
        // On through the table until θ has held 95 % or the next run begins.
        std::optional<double> at95;
        LineCursor more = reader.forwardFrom(front.back().id, run.nextFirst.id);
        const auto fromStart = [&](double seconds) {
            return (static_cast<double>(secondCount(w.start.time, front.front().time)) + seconds) / 60.0;
        };
        std::int64_t heldSince = -1;
        std::int64_t fullSince = -1;
        while (more.step()) {
            front.push_back(more.line());
            theta.push_back(thetaOf(front.back()));
            // A raw θ at 0.95 or more for the hold time and the median's half width is past every
            // later crossing: the lines read so far decide.
            // The fit reads on until 99 % holds, or five minutes longer than 95 % needs.
            if (theta.back() >= 0.95) {
                if (heldSince < 0) heldSince = front.back().time.seconds();
                if (front.back().time.seconds() - heldSince >= holdSeconds + 360) break;
            } else {
                heldSince = -1;
            }
            if (theta.back() >= 0.99) {
                if (fullSince < 0) fullSince = front.back().time.seconds();
                if (heldSince >= 0 && front.back().time.seconds() - heldSince >= holdSeconds + 60 &&
                    front.back().time.seconds() - fullSince >= holdSeconds)
                    break;
            } else {
                fullSince = -1;
            }
        }
        const std::vector<double> medians = runningMedian(theta, medianLines);
        if (const auto t = sustainedCrossing(front, medians, 0.05, holdSeconds))
            figures.breakthrough5 = fromStart(*t);
        if (const auto t = sustainedCrossing(front, medians, 0.50, holdSeconds))
            figures.breakthrough50 = fromStart(*t);
        if (const auto t = sustainedCrossing(front, medians, 0.95, holdSeconds)) at95 = fromStart(*t);
        figures.breakthrough95 = at95;
        if (figures.breakthrough5 && at95) figures.frontWidth = *at95 - *figures.breakthrough5;
        // The curve from Start: the window's lines before the turning point's, then the front.
        CurvePoints curve;
        const auto add = [&](const ValueLine& l, double fraction) {
            curve.t.push_back(static_cast<double>(secondCount(w.start.time, l.time)) / 60.0);
            curve.theta.push_back(fraction);
        };
        for (const ValueLine& l : window)
            if (l.id < front.front().id) add(l, thetaOf(l));
        for (std::size_t j = 0; j < front.size(); ++j) add(front[j], theta[j]);
        fitCurve = std::move(curve);
        // The stoichiometric time up to t5: the trapezoids before it and the part of the one it cuts.
        if (figures.breakthrough5) {
            const double until = static_cast<double>(w.start.time.seconds()) + *figures.breakthrough5 * 60;
            double sum = 0;
            for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
                const double t0 = static_cast<double>(lines[j].time.seconds());
                const double t1 = static_cast<double>(lines[j + 1].time.seconds());
                if (t0 >= until) break;
                const double f0 = (line.at(lines[j].time) - lines[j].value) / (line.at(lines[j].time) - s0);
                double f1 =
                    (line.at(lines[j + 1].time) - lines[j + 1].value) / (line.at(lines[j + 1].time) - s0);
                double end = t1;
                if (t1 > until) {
                    f1 = f0 + (f1 - f0) * (until - t0) / (t1 - t0);
                    end = until;
                }
                sum += (end - t0) / 60 * (f0 + f1) / 2;
            }
            tau5 = sum;
        }
    }
    if (fitCurve) addFitFigures(figures, *fitCurve, settings);
    if (settings.experiment && figures.stoichiometricTime) {
        const Experiment& e = *settings.experiment;
        const double perMinute = e.flow * e.feed / (molarVolume(settings) * e.mass);
        figures.uptake = perMinute * (*figures.stoichiometricTime - e.blank);
        if (figures.timeUncertainty) figures.uptakeUncertainty = perMinute * *figures.timeUncertainty;
        if (tau5) figures.dynamicCapacity = perMinute * (*tau5 - e.blank);
    }
    balanceFigures(figures, settings);
    return figures;
}

// A figure that is not finite (from values the table holds as infinite, or a level at S0) is empty,
// and the remark says so.
void emptyWhatIsNotFinite(CycleFigures& figures) {
    QStringList reasons;
    if (!figures.remark.isEmpty()) reasons << figures.remark;
    for (const Figure& figure : kFigures) {
        if (figure.kind() != FigureKind::Number) continue;
        const FigureCell cell = figure.cell(figures);
        if (!cell.number || std::isfinite(*cell.number)) continue;
        figure.set(figures, FigureCell{});
        reasons << QStringLiteral("%1 ikke endelig").arg(QString::fromUtf8(figure.name));
    }
    figures.remark = reasons.join(QStringLiteral(", "));
    if (figures.plateau && !std::isfinite(*figures.plateau)) figures.plateau.reset();
}

// The median interval between neighbouring lines around the first run: up to 500 lines before its
// first line and 500 from it on, in ID order.
std::optional<double> medianInterval(Connection& connection, const std::vector<FoundRun>& runs) {
    if (runs.empty()) return std::nullopt;
    std::vector<std::int64_t> times;
    Statement back(connection, QStringLiteral("Select DatoTid from DataLinjer where ID < ?1 and "
                                              "typeof(DatoTid) = 'integer' order by ID desc limit 500"));
    back.bind(1, runs.front().first.id);
    while (back.step()) times.push_back(back.columnInteger(0));
    std::reverse(times.begin(), times.end());
    Statement on(connection, QStringLiteral("Select DatoTid from DataLinjer where ID >= ?1 and "
                                            "typeof(DatoTid) = 'integer' order by ID limit 500"));
    on.bind(1, runs.front().first.id);
    while (on.step()) times.push_back(on.columnInteger(0));
    std::vector<double> intervals;
    for (std::size_t i = 0; i + 1 < times.size(); ++i)
        if (times[i + 1] != times[i])
            intervals.push_back(static_cast<double>(std::llabs(times[i + 1] - times[i])));
    return median(intervals);
}

}  // namespace

std::optional<QString> experimentProblem(const Experiment& e) {
    constexpr double kMost = 1e6;
    const auto within = [](double value, double low, bool lowIncluded, double high) {
        return std::isfinite(value) && (lowIncluded ? value >= low : value > low) && value <= high;
    };
    if (!within(e.flow, 0, false, kMost))
        return QCoreApplication::translate("Bremlo",
                                           "Gasstrømmen må være større enn 0 og høyst 1 000 000 mL/min.");
    if (!within(e.feed, 0, false, 1))
        return QCoreApplication::translate(
            "Bremlo", "Andelen av gassen i føden må være større enn 0 og høyst 1 (100 %).");
    if (!within(e.mass, 0, false, kMost))
        return QCoreApplication::translate("Bremlo",
                                           "Prøvens masse må være større enn 0 og høyst 1 000 000 g.");
    if (!within(e.blank, 0, true, kMost))
        return QCoreApplication::translate(
            "Bremlo", "Blindprøvens støkiometriske tid må være fra 0 til 1 000 000 min.");
    return std::nullopt;
}

QString Figure::heading() const {
    const QString text = QString::fromUtf8(name);
    return *unit ? QStringLiteral("%1 (%2)").arg(text, QString::fromUtf8(unit)) : text;
}

QString Figure::title() const {
    const QString text = QCoreApplication::translate("Bremlo", name);
    return *unit ? QStringLiteral("%1 (%2)").arg(text, QString::fromUtf8(unit)) : text;
}

QString Figure::formulaText() const {
    return QCoreApplication::translate("Bremlo", formula);
}

FigureCell Figure::cell(const CycleFigures& figures) const {
    return std::visit(
        [&figures](auto member) -> FigureCell {
            const auto& value = figures.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, DateTime>)
                return value == DateTime() ? FigureCell{} : FigureCell{std::nullopt, value, {}};
            else if constexpr (std::is_same_v<Value, QString>)
                return FigureCell{std::nullopt, std::nullopt, value};
            else if constexpr (std::is_same_v<Value, std::optional<double>>)
                return FigureCell{value, std::nullopt, {}};
            else
                return FigureCell{static_cast<double>(value), std::nullopt, {}};
        },
        field);
}

void Figure::set(CycleFigures& figures, const FigureCell& cell) const {
    std::visit(
        [&figures, &cell](auto member) {
            auto& value = figures.*member;
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, DateTime>)
                value = cell.time.value_or(DateTime());
            else if constexpr (std::is_same_v<Value, QString>)
                value = cell.text;
            else if constexpr (std::is_same_v<Value, std::optional<double>>)
                value = cell.number;
            else
                value = static_cast<Value>(cell.number.value_or(0));
        },
        field);
}

std::vector<FigureCell> figureCells(const CycleFigures& f) {
    std::vector<FigureCell> cells;
    cells.reserve(std::size(kFigures));
    for (const Figure& figure : kFigures) cells.push_back(figure.cell(f));
    return cells;
}

namespace {

// The texts figures and fits keep in Norwegian, with their placeholders.
constexpr const char* kKeptTexts[] = {
    kNoiseRemark,
    kClosureRemark,
    kDipShape,
    kPurgedBedShape,
    QT_TRANSLATE_NOOP("Bremlo", "%1 ikke endelig"),
    QT_TRANSLATE_NOOP("Bremlo", "Bohart–Adams: %1"),
    QT_TRANSLATE_NOOP("Bremlo", "For få punkter (%1, minst %2)."),
    QT_TRANSLATE_NOOP("Bremlo", "Punktene eller startverdiene er ikke endelige tall."),
    QT_TRANSLATE_NOOP("Bremlo", "Det er ikke minne nok til tilpasningen."),
    QT_TRANSLATE_NOOP("Bremlo", "Tilpasningen konvergerte ikke."),
    QT_TRANSLATE_NOOP("Bremlo", "Tilpasningen ga ingen endelige parametere."),
    QT_TRANSLATE_NOOP("Bremlo", "Punktene bestemmer ikke alle parameterne."),
    QT_TRANSLATE_NOOP("Bremlo", "Kurven går ikke fra under til over 50 % i punktene."),
    QT_TRANSLATE_NOOP("Bremlo", "Fronten har for få punkter mellom 5 % og 95 % (%1, minst %2)."),
    QT_TRANSLATE_NOOP("Bremlo", "Tilpasningen ga ingen stigende kurve innenfor punktene."),
    QT_TRANSLATE_NOOP("Bremlo", "Sjiktlengden, hastigheten og fødekonsentrasjonen må være over 0."),
};

// Each kept text as a pattern that matches it at a place of a remark, up to its end or the next ", ".
const std::vector<std::pair<QRegularExpression, const char*>>& keptPatterns() {
    static const std::vector<std::pair<QRegularExpression, const char*>> patterns = [] {
        std::vector<std::pair<QRegularExpression, const char*>> list;
        // escape() writes "%1" as "\\%1".
        static const QRegularExpression placeholder(QStringLiteral(R"(\\%\d)"));
        for (const char* text : kKeptTexts) {
            QString pattern = QRegularExpression::escape(QString::fromUtf8(text));
            pattern.replace(placeholder, QStringLiteral("(.+?)"));
            list.emplace_back(QRegularExpression(pattern + QStringLiteral("(?=, |$)")), text);
        }
        return list;
    }();
    return patterns;
}

}  // namespace

QString shownText(const QString& kept) {
    if (kept.isEmpty() || installedLanguage() == Language::Norwegian) return kept;
    QString shown;
    qsizetype at = 0;
    while (at < kept.size()) {
        qsizetype end = -1;
        QString part;
        for (const auto& [pattern, text] : keptPatterns()) {
            const QRegularExpressionMatch m = pattern.match(kept, at, QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch() || m.capturedEnd() <= end) continue;
            end = m.capturedEnd();
            part = QCoreApplication::translate("Bremlo", text);
            for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
                const QString value = m.captured(i);
                const QString name = QCoreApplication::translate("Bremlo", value.toUtf8().constData());
                part = part.arg(name != value ? name : shownText(value));
            }
        }
        if (end < 0) {
            // Not a kept text: as it is, up to the next part.
            const qsizetype next = kept.indexOf(QStringLiteral(", "), at);
            end = next < 0 ? kept.size() : next;
            part = kept.mid(at, end - at);
        }
        shown += part;
        at = end;
        if (kept.mid(at, 2) == QLatin1String(", ")) {
            shown += QStringLiteral(", ");
            at += 2;
        }
    }
    return shown;
}

std::vector<FigureCell> shownFigureCells(const CycleFigures& f) {
    std::vector<FigureCell> cells = figureCells(f);
    for (FigureCell& cell : cells) cell.text = shownText(cell.text);
    return cells;
}

std::optional<double> median(std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(values.begin(), middle);
    return (lower + upper) / 2;
}

double areaBelow(const std::vector<ValueLine>& window, double baseline) {
    double area = 0;
    for (std::size_t j = 0; j + 1 < window.size(); ++j)
        area += minutesBetween(window[j].time, window[j + 1].time) *
                ((baseline - window[j].value) + (baseline - window[j + 1].value)) / 2;
    return area;
}

// The running median of width `width`, centred on each line; near the ends it narrows to the
// lines that keep it centred.
std::vector<double> runningMedian(const std::vector<double>& values, int width) {
    const auto half = static_cast<std::ptrdiff_t>(std::max(width, 1) / 2);
    const auto n = static_cast<std::ptrdiff_t>(values.size());
    std::vector<double> result(values.size());
    std::vector<double> part;
    // The lines near the ends, each on the narrower window that keeps it centred.
    const auto narrowed = [&](std::ptrdiff_t i) {
        const std::ptrdiff_t h = std::min({half, i, n - 1 - i});
        part.assign(values.begin() + (i - h), values.begin() + (i + h + 1));
        result[static_cast<std::size_t>(i)] = *median(part);
    };
    if (n <= 2 * half + 1) {
        for (std::ptrdiff_t i = 0; i < n; ++i) narrowed(i);
        return result;
    }
    for (std::ptrdiff_t i = 0; i < half; ++i) {
        narrowed(i);
        narrowed(n - 1 - i);
    }
    // The full windows, slid along a sorted copy: one value out, one in.
    std::vector<double> window(values.begin(), values.begin() + (2 * half + 1));
    std::sort(window.begin(), window.end());
    for (std::ptrdiff_t i = half;; ++i) {
        result[static_cast<std::size_t>(i)] = window[static_cast<std::size_t>(half)];
        if (i + half + 1 >= n) break;
        const double out = values[static_cast<std::size_t>(i - half)];
        // A value that is not a number leaves the copy unordered: the last one goes then.
        const auto at = std::lower_bound(window.begin(), window.end(), out);
        window.erase(at == window.end() ? at - 1 : at);
        const double in = values[static_cast<std::size_t>(i + half + 1)];
        window.insert(std::upper_bound(window.begin(), window.end(), in), in);
    }
    return result;
}

// The first time (seconds from the first line) from which the running median stays at or above
// `level` for `holdSeconds`, interpolated between the two lines around the crossing; none when it
// never holds so long before the lines end.
std::optional<double> sustainedCrossing(const std::vector<ValueLine>& lines,
                                        const std::vector<double>& medians, double level,
                                        std::int64_t holdSeconds) {
    std::optional<std::size_t> from;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (!(medians[j] >= level)) {
            from.reset();
            continue;
        }
        if (!from) from = j;
        if (secondCount(lines[*from].time, lines[j].time) < holdSeconds) continue;
        const std::size_t c = *from;
        const double tc = static_cast<double>(secondCount(lines.front().time, lines[c].time));
        if (c == 0) return tc;
        const double tp = static_cast<double>(secondCount(lines.front().time, lines[c - 1].time));
        const double share = (level - medians[c - 1]) / (medians[c] - medians[c - 1]);
        return tp + std::clamp(share, 0.0, 1.0) * (tc - tp);
    }
    return std::nullopt;
}

std::int64_t suggestedRunGap(double intervalSeconds) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::ceil(3 * intervalSeconds)), 1, 86400);
}

int mergedRuns(const std::vector<CycleFigures>& figures) {
    int merged = 0;
    for (const CycleFigures& f : figures) merged += std::max(0, f.runs - 1);
    return merged;
}

QString mergeNote(std::optional<double> intervalSeconds, const std::vector<CycleFigures>& figures,
                  const QString& intervalText) {
    QStringList sentences;
    if (const int merged = mergedRuns(figures); merged > 0)
        sentences << QCoreApplication::translate("Bremlo",
                                                 "%1 løp fra syklussøket er slått sammen med syklusen før.")
                         .arg(merged);
    if (intervalSeconds && *intervalSeconds >= 10) {
        sentences << QCoreApplication::translate("Bremlo", "Loggens median prøveintervall er %1 s.")
                         .arg(intervalText);
        sentences << QCoreApplication::translate("Bremlo", "Foreslått største opphold i et løp: %1 s.")
                         .arg(suggestedRunGap(*intervalSeconds));
    }
    return sentences.join(QLatin1Char(' '));
}

std::vector<MethodLine> methodLines(const Regional& regional, const AnalysisSettings& settings,
                                    std::optional<double> intervalSeconds,
                                    const std::vector<CycleFigures>& figures,
                                    const SignalCorrection& correction, bool shown) {
    const auto say = [shown](const char* text) {
        return shown ? QCoreApplication::translate("Bremlo", text) : QString::fromUtf8(text);
    };
    std::vector<MethodLine> lines;
    const auto number = [&](const char* name, double value) {
        lines.push_back({say(name), value, QString()});
    };
    const auto text = [&](const QString& name, const QString& value) {
        lines.push_back({name, std::nullopt, value});
    };
    text(say(QT_TRANSLATE_NOOP("Bremlo", "Grunnlinjemetode")),
         settings.baselineMethod == BaselineMethod::Line
             ? say(QT_TRANSLATE_NOOP("Bremlo", "linje: rett linje fra nivået før til nivået etter dyppet"))
             : say(QT_TRANSLATE_NOOP("Bremlo", "før: nivået før dyppet, flatt")));
    text(say(QT_TRANSLATE_NOOP("Bremlo", "Form")),
         settings.shape == CycleShape::PurgedBed
             ? say(QT_TRANSLATE_NOOP("Bremlo",
                                     "spylt seng: fra nullnivået under spylingen opp til fødenivået"))
             : say(QT_TRANSLATE_NOOP("Bremlo", "dypp: fra platået ned og tilbake")));
    if (settings.shape == CycleShape::PurgedBed)
        number(QT_TRANSLATE_NOOP("Bremlo", "Fødenivå (minutter før neste løp)"), settings.feedMinutes);
    text(say(QT_TRANSLATE_NOOP("Bremlo", "Utløpsstrøm")),
         settings.carrier.isEmpty() || settings.shape != CycleShape::PurgedBed
             ? say(QT_TRANSLATE_NOOP("Bremlo", "konstant: lik innløpets (fortynnet føde)"))
             : say(QT_TRANSLATE_NOOP("Bremlo",
                                     "fra bæregassens balanse, kolonne %1: Fut · (1 − y) = Finn · (1 − y0)"))
                   .arg(settings.carrier));
    if (!settings.ratioColumn.isEmpty())
        text(say(QT_TRANSLATE_NOOP("Bremlo", "Delt linje for linje på kolonne")), settings.ratioColumn);
    for (const MethodLine& line : correctionLines(settings, correction, regional, shown))
        lines.push_back(line);
    number(QT_TRANSLATE_NOOP("Bremlo", "Holdetid for gjennombrudd (min)"), settings.holdMinutes);
    number(QT_TRANSLATE_NOOP("Bremlo", "Løpende median (min)"), settings.medianMinutes);
    number(QT_TRANSLATE_NOOP("Bremlo", "Støy: dybde under platået (× σ)"), settings.noiseDepth);
    number(QT_TRANSLATE_NOOP("Bremlo", "Støy: færre linjer enn"), settings.noiseLines);
    number(QT_TRANSLATE_NOOP("Bremlo", "Gassens temperatur (°C)"), settings.gasCelsius);
    number(QT_TRANSLATE_NOOP("Bremlo", "Gassens trykk (atm)"), settings.gasAtmospheres);
    number(QT_TRANSLATE_NOOP("Bremlo", "Molvolum (mL/mmol)"), molarVolume(settings));
    text(say(QT_TRANSLATE_NOOP("Bremlo", "Gjennombruddsmodell")),
         say(QT_TRANSLATE_NOOP(
             "Bremlo",
             "Yoon–Nelson, θ = 1 / (1 + e^(k · (τ − t))), tilpasset med ikke-lineær minste "
             "kvadraters metode (GSL) til θ fra Start til θ ≥ 0,99 holder. Thomas og Yoon–Nelson "
             "er én modell i to parametriseringer: k Thomas = k / C0, q0 = τ · C0 · Q / m.")));
    number(QT_TRANSLATE_NOOP("Bremlo", "Gassens molare masse (g/mol)"), settings.molarMass);
    if (settings.bedLength)
        number(QT_TRANSLATE_NOOP("Bremlo", "Sjiktets lengde L (cm)"), *settings.bedLength);
    if (settings.velocity)
        number(QT_TRANSLATE_NOOP("Bremlo", "Overflatehastighet U0 (cm/min)"), *settings.velocity);
    text(say(QT_TRANSLATE_NOOP("Bremlo", "Stabilitetsmodell")),
         settings.stabilityModel == ModelChoice::Best
             ? say(QT_TRANSLATE_NOOP("Bremlo", "beste etter AICc"))
             : modelName(kStabilityModels[static_cast<int>(settings.stabilityModel) - 1], shown));
    number(QT_TRANSLATE_NOOP("Bremlo", "Kapasitet beholdt etter (sykluser)"), settings.cyclesAhead);
    if (intervalSeconds) number(kIntervalLine, *intervalSeconds);
    number(kRunGapLine, static_cast<double>(settings.runGapSeconds));
    number(QT_TRANSLATE_NOOP("Bremlo", "Sammenslåtte løp"), mergedRuns(figures));
    for (const Figure& figure : kFigures)
        text(say(QT_TRANSLATE_NOOP("Bremlo", "Formel: %1")).arg(shown ? figure.title() : figure.heading()),
             shown ? figure.formulaText() : QString::fromUtf8(figure.formula));
    return lines;
}

double molarVolume(const AnalysisSettings& settings) {
    return kMolarVolume * (273.15 + settings.gasCelsius) / 273.15 / settings.gasAtmospheres;
}

void referCapacities(std::vector<CycleFigures>& figures, const std::vector<bool>& included) {
    std::optional<double> reference;
    std::optional<double> referenceUptake;
    for (std::size_t i = 0; i < figures.size() && !reference; ++i) {
        const CycleFigures& f = figures[i];
        if ((i >= included.size() || included[i]) && !f.isNoise() && f.stoichiometricTime &&
            *f.stoichiometricTime != 0) {
            reference = *f.stoichiometricTime;
            referenceUptake = f.uptake;
        }
    }
    for (CycleFigures& f : figures) {
        f.relativeCapacity.reset();
        f.regeneration.reset();
        if (reference && f.stoichiometricTime) f.relativeCapacity = *f.stoichiometricTime / *reference * 100;
        if (referenceUptake && *referenceUptake != 0 && f.uptake)
            f.regeneration = *f.uptake / *referenceUptake * 100;
    }
}

AnalysedCycles analyseCycles(Connection& connection, const Regional& regional, const QString& letter,
                             bool adsorption, const std::vector<FoundRun>& runs,
                             const AnalysisSettings& settings, const std::vector<int>& heldRuns,
                             WindowReading reading, const SearchReads& reads) {
    requireValueColumn(letter);
    // One read of the table for the whole analysis: the engine takes its lock and checks the file
    // once, not for each statement.
    ReadTogether together(connection);
    AnalysedCycles result;
    result.correction = signalCorrection(connection, letter, settings, regional);
    const QString column = result.correction.expression;
    std::optional<TimeBlocks> blocks;
    if (reading == WindowReading::Spans)
        blocks =
            reads.blocks ? TimeBlocks::of(*reads.blocks) : TimeBlocks::of(keptLineBlocks(connection, letter));
    // The finder's lines are those of the column itself, and they are all of their IDs' lines only
    // where no line's time is of another kind.
    const bool known = blocks && column == letter;
    RunReader reader(connection, column, reading, std::move(blocks),
                     known ? reads.lines : std::vector<ReadLines>{});
    // A run read back from a file without the next found line's time takes it from the table.
    std::vector<FoundRun> timed = runs;
    if (column != letter) {
        // The finder's lines carry the column's own values: the analysis reads the corrected ones there.
        Statement ratioOf(connection, QStringLiteral("Select %1 from DataLinjer where ID = ?1").arg(column));
        const auto reread = [&](ValueLine& line) {
            ratioOf.reset();
            ratioOf.bind(1, line.id);
            line.value = ratioOf.step() && ratioOf.columnType(0) != ValueType::Null
                             ? ratioOf.columnDouble(0)
                             : std::numeric_limits<double>::quiet_NaN();
        };
        for (FoundRun& run : timed) {
            reread(run.first);
            reread(run.last);
            reread(run.nextFirst);
            if (run.turningLine) reread(*run.turningLine);
        }
    }
    Statement timeOf(connection, QStringLiteral("Select DatoTid from DataLinjer where ID = ?1"));
    for (FoundRun& run : timed) {
        if (run.nextFirst.time != DateTime()) continue;
        timeOf.reset();
        timeOf.bind(1, run.nextFirst.id);
        if (timeOf.step() && timeOf.columnType(0) == ValueType::Integer)
            run.nextFirst.time = DateTime::fromSeconds(timeOf.columnInteger(0));
    }
    result.intervalSeconds = medianInterval(connection, runs);
    // Lines of a dip sampled sparsely are still neighbours.
    const std::int64_t gap =
        std::max<std::int64_t>(settings.runGapSeconds, std::llround(2 * result.intervalSeconds.value_or(0)));
    // The running median's width in lines at the median interval, odd so that it is centred.
    const int medianLines =
        result.intervalSeconds && *result.intervalSeconds > 0
            ? 2 * static_cast<int>(std::clamp(
                      std::floor(settings.medianMinutes * 60 / *result.intervalSeconds / 2), 0.0, 10000.0)) +
                  1
            : 1;
    std::int64_t previousLastId = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = 0; i < timed.size();) {
        if (settings.shape == CycleShape::PurgedBed) {
            // Each run is the bed before its front; the front and the feed come after it.
            result.figures.push_back(
                purgedBedFigures(connection, letter, timed[i], previousLastId, settings, medianLines));
            emptyWhatIsNotFinite(result.figures.back());
            result.figures.back().cycle = static_cast<int>(result.figures.size());
            result.runs.push_back(timed[i]);
            previousLastId = timed[i].last.id;
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        const CycleWindow w = cycleWindow(reader, timed, i, next, previousLastId, settings, gap, heldRuns);
        result.figures.push_back(figuresOf(reader, w, adsorption, settings, medianLines, gap));
        emptyWhatIsNotFinite(result.figures.back());
        result.figures.back().shape = QString::fromUtf8(kDipShape);
        result.figures.back().zeroLevel = settings.zero;
        result.figures.back().cycle = static_cast<int>(result.figures.size());
        result.runs.push_back(w.run);
        previousLastId = w.run.last.id;
        i = next;
    }
    referCapacities(result.figures);

    return result;
}

std::vector<CycleFigures> analyseRuns(Connection& connection, const Regional& regional, const QString& letter,
                                      bool adsorption, const std::vector<FoundRun>& runs,
                                      const AnalysisSettings& settings, WindowReading reading) {
    return analyseCycles(connection, regional, letter, adsorption, runs, settings, {}, reading).figures;
}

}  // namespace bremlo
