#include "analysis/overview_chart.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <bitset>
#include <cmath>
#include <functional>
#include <limits>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_curves.h"
#include "analysis/cycle_data_file.h"
#include "core/textfiles.h"
#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "store/line_blocks.h"
#include "store/line_walk.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// A failure of the chart command, with its text for the user.
class ChartFailure : public Error {
  public:
    using Error::Error;
};

QString headingOf(const QString& entry) {
    const qsizetype bracket = entry.lastIndexOf(QLatin1Char('['));
    return (bracket < 0 ? entry : entry.left(bracket)).trimmed();
}

// The value columns of the column list, in list order.
QVector<ChartColumn> valueColumns(const QStringList& entries) {
    QVector<ChartColumn> columns;
    for (const QString& entry : entries) {
        const QString letter = HentKode(entry);
        if (!isValueColumn(letter)) continue;
        bool seen = false;
        for (const ChartColumn& c : columns) seen = seen || c.letter == letter;
        if (!seen) columns.append({letter, headingOf(entry)});
    }
    return columns;
}

// A ratio's heading is its columns' joined by "/": "CO2/Ar".
QString headingFor(const QVector<ChartColumn>& columns, const QString& letter) {
    if (isRatioColumn(letter)) {
        const QStringList parts = letter.split(QLatin1Char('/'));
        return headingFor(columns, parts.at(0)) + QLatin1Char('/') + headingFor(columns, parts.at(1));
    }
    for (const ChartColumn& c : columns)
        if (c.letter == letter) return c.heading;
    return letter;
}

// The value columns the chart window offers, and after them the chosen column divided by the
// analysis's ratio column when one is set.
QVector<ChartColumn> chartColumns(Session& session, const QString& chosen) {
    QVector<ChartColumn> columns = valueColumns(session.window().columnEntries());
    QString by;
    try {
        by = loadAnalysisSettings(session).ratioColumn;
    } catch (const Error&) {
        // The analysis names its own bad settings; the chart offers no ratio meanwhile.
    }
    if (isValueColumn(chosen) && isValueColumn(by) && by != chosen) {
        const QString ratio = chosen + QLatin1Char('/') + by;
        columns.append({ratio, headingFor(columns, ratio)});
    }
    return columns;
}

// The most lines whose room the reading takes at once from the ID range.
constexpr std::int64_t kMostLinesReserved = 50'000'000;

// The reading's parts: each walked by a thread of its own, when the table is long enough that this
// pays for opening their connections (the first part walks on meanwhile).
constexpr WalkParts kReadingParts{4, 250'000, 200'000};

// Progress steps (thousandths) between two looks at the window's events.
constexpr int kStepsBetweenPaints = 20;

// Each line's DatoTid as a seconds count: 32 bits after the first line's while every line fits
// (a log of less than 68 years), 64 bits from the first line that does not.
class LineSeconds {
  public:
    qsizetype size() const { return wide_ ? wideValues_.size() : narrow_.size(); }
    bool isEmpty() const { return size() == 0; }
    qsizetype capacity() const { return wide_ ? wideValues_.capacity() : narrow_.capacity(); }
    std::int64_t at(qsizetype i) const { return wide_ ? wideValues_.at(i) : base_ + narrow_.at(i); }
    std::int64_t front() const { return at(0); }
    void reserve(qsizetype lines) {
        if (wide_)
            wideValues_.reserve(lines);
        else
            narrow_.reserve(lines);
    }
    void append(std::int64_t seconds) {
        if (!wide_) {
            if (narrow_.isEmpty()) base_ = seconds;
            const std::int64_t after = seconds - base_;
            if (after >= std::numeric_limits<qint32>::min() && after <= std::numeric_limits<qint32>::max()) {
                narrow_.append(static_cast<qint32>(after));
                return;
            }
            widen();
        }
        wideValues_.append(seconds);
    }
    // Appends the lines of `next` and lets its room go.
    void append(LineSeconds&& next) {
        reserve(size() + next.size());
        for (qsizetype i = 0; i < next.size(); ++i) append(next.at(i));
        next = {};
    }

  private:
    void widen() {
        wideValues_.reserve(narrow_.capacity());
        for (const qint32 after : narrow_) wideValues_.append(base_ + after);
        narrow_ = {};
        wide_ = true;
    }

    std::int64_t base_ = 0;
    bool wide_ = false;
    QVector<qint32> narrow_;
    QVector<std::int64_t> wideValues_;
};

// Every line's ID and time and the values of some columns, from one walk of the table in line order.
struct LineTable {
    std::int64_t firstId = 0;
    bool gapless = true;        // the IDs run on from firstId by one a line
    QVector<std::int64_t> ids;  // held only once a gap is met
    LineSeconds seconds;
    QVector<QVector<double>> values;  // per letter; NaN where a line holds no reading

    qsizetype size() const { return seconds.size(); }
    // The line (from 0) holding `id`; -1 when none does.
    qsizetype lineOf(std::int64_t id) const {
        if (gapless) return id >= firstId && id - firstId < seconds.size() ? id - firstId : -1;
        const auto at = std::lower_bound(ids.cbegin(), ids.cend(), id);
        return at != ids.cend() && *at == id ? at - ids.cbegin() : -1;
    }
    // Holds the IDs from here on, as a gap has been met.
    void holdIds() {
        if (!gapless) return;
        gapless = false;
        ids.reserve(seconds.capacity());
        for (qsizetype k = 0; k < size(); ++k) ids.append(firstId + k);
    }
    void reserve(qsizetype lines) {
        seconds.reserve(lines);
        for (QVector<double>& v : values) v.reserve(lines);
    }
    void append(const WalkedLine& line) {
        const std::int64_t id = line.id();
        if (isEmpty())
            firstId = id;
        else if (gapless && id != firstId + size())
            holdIds();
        if (!gapless) ids.append(id);
        seconds.append(line.integer(0));
        for (qsizetype c = 0; c < values.size(); ++c)
            values[c].append(line.real(static_cast<int>(c) + 1, kNoReading));
    }
    bool isEmpty() const { return seconds.isEmpty(); }
    // Appends the lines of `next`, which come after these; empties `next` as it goes.
    void append(LineTable&& next) {
        if (next.isEmpty()) return;
        if (isEmpty()) {
            firstId = next.firstId;
            gapless = next.gapless;
        } else if (!next.gapless || next.firstId != firstId + size()) {
            holdIds();
        }
        if (!gapless) {
            if (next.gapless)
                for (qsizetype k = 0; k < next.size(); ++k) ids.append(next.firstId + k);
            else
                ids.append(next.ids);
        }
        next.ids = {};
        seconds.append(std::move(next.seconds));
        for (qsizetype c = 0; c < values.size(); ++c) {
            values[c].append(next.values.at(c));
            next.values[c] = {};
        }
    }

    static constexpr double kNoReading = std::numeric_limits<double>::quiet_NaN();
};

// Shows the walk's progress in the window by line ID: the first part's, which the calling thread
// walks while the others run alongside, stands for the whole.
// With `paint`, the window takes its events at every fiftieth of the way, so that the bar is seen.
LineTable readLines(Connection& db, WindowPort& window, const QStringList& letters, bool paint) {
    QStringList columns{QStringLiteral("DatoTid")};
    for (const QString& letter : letters) columns.append(columnExpression(letter));
    std::vector<LineTable> parts;
    std::optional<ProgressShown> progress;
    WalkRange shown;  // the first part's IDs
    std::int64_t scale = 1;
    std::int64_t nextStep = 0;
    std::int64_t stepLength = 1;
    int steps = 0;
    const auto begin = [&](const std::vector<WalkRange>& spans) {
        const std::int64_t total = spans.back().lastId - spans.front().firstId + 1;
        shown = spans.front();
        const std::int64_t first = shown.lastId - shown.firstId + 1;
        scale = std::max<std::int64_t>(1, total / first);
        progress.emplace(window, first * scale);
        stepLength = std::max<std::int64_t>(1, first / 1000);
        parts.resize(spans.size());
        for (std::size_t k = 0; k < spans.size(); ++k) {
            parts[k].values.resize(letters.size());
            // The ID span bounds the line count; room reserved and never written costs no memory.
            parts[k].reserve(static_cast<qsizetype>(
                std::min<std::int64_t>(spans[k].lastId - spans[k].firstId + 1, kMostLinesReserved)));
        }
    };
    walkLinesInParts(db, QStringLiteral("DataLinjer"), columns, kReadingParts, begin,
                     [&](int part, const WalkedLine& line) {
                         parts[static_cast<std::size_t>(part)].append(line);
                         if (part != 0) return;
                         const std::int64_t id = line.id();
                         if (id >= nextStep || id == shown.lastId) {
                             progress->set((id - shown.firstId + 1) * scale);
                             nextStep = id + stepLength;
                             if (paint && ++steps % kStepsBetweenPaints == 0) window.processEvents();
                         }
                     });
    if (parts.size() == 1) return std::move(parts.front());
    // Joined into room for all, each part let go once copied (none for an empty table).
    LineTable table;
    table.values.resize(letters.size());
    qsizetype lines = 0;
    for (const LineTable& part : parts) lines += part.size();
    table.reserve(lines);
    for (LineTable& part : parts) table.append(std::move(part));
    return table;
}

// The minutes before the turning point of the combined export's zero point when Text1 holds no number.
constexpr double kMinutesBeforeUnset = 10;

// Where the chart shows the line `id`: its line number and its seconds after the first line's time.
using LinePlace = std::function<std::optional<std::pair<double, double>>(std::int64_t id)>;

// The threshold, the closed runs and the integration windows of the cycle data file, when its column
// is among `letters`.
std::optional<CyclePicture> cyclePictureOf(Session& session, const QStringList& letters,
                                           const LinePlace& place) {
    QFile file(session.file(QLatin1String(kCycleDataFile)));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto data = parseCycleData(file.readAll());
    if (!data || !letters.contains(data->search.letter)) return std::nullopt;
    CyclePicture picture{data->search.letter, data->search.threshold, {}, {}, {}, data->search.zero, {}};
    for (const FoundRun& run : data->runs) {
        const auto a = place(run.first.id);
        const auto b = place(run.last.id);
        if (!a || !b) continue;
        picture.runs.append({a->first, b->first, a->second, b->second});
    }
    for (const CycleFigures& f : data->figures)
        // The baseline as the area lies under it; a file without its ends has the level before.
        if (f.baseline)
            picture.windows.append({f.start, f.end, f.baselineAtStart ? f.baselineAtStart : f.baseline,
                                    QString(), f.baselineAtStart ? f.baselineAtEnd : std::nullopt});
    const double minutesBefore = session.regional()
                                     .parseNumber(session.window().fieldText(Field::Text1))
                                     .value_or(kMinutesBeforeUnset);
    const bool laid = std::any_of(data->figures.begin(), data->figures.end(),
                                  [](const CycleFigures& f) { return f.start != DateTime(); });
    if (laid)
        picture.readCurves = [&session, cycles = *data, minutesBefore] {
            return readCycleCurves(session.connection(), cycles, minutesBefore);
        };
    return picture;
}

std::optional<CyclePicture> cyclePicture(Session& session, const LineTable& table,
                                         const QStringList& letters) {
    const std::int64_t first = table.seconds.front();
    return cyclePictureOf(session, letters, [&](std::int64_t id) -> std::optional<std::pair<double, double>> {
        const qsizetype line = table.lineOf(id);
        if (line < 0) return std::nullopt;
        return std::pair(static_cast<double>(line + 1), static_cast<double>(table.seconds.at(line) - first));
    });
}

ChartPoints pointsOf(const QVector<qsizetype>& chosen, const QVector<double>& values,
                     const LineSeconds& seconds, std::int64_t first) {
    ChartPoints points;
    points.x.reserve(chosen.size());
    points.seconds.reserve(chosen.size());
    points.y.reserve(chosen.size());
    for (const qsizetype i : chosen) {
        points.x.append(static_cast<double>(i + 1));
        points.seconds.append(static_cast<double>(seconds.at(i) - first));
        points.y.append(values.at(i));
    }
    return points;
}

QVector<ChartSeries> seriesOf(const LineTable& table, const QStringList& letters,
                              const QVector<ChartColumn>& columns, std::int64_t first) {
    QVector<ChartSeries> series;
    for (qsizetype c = 0; c < letters.size(); ++c) {
        const QVector<double>& values = table.values.at(c);
        ChartSeries s;
        s.letter = letters.at(c);
        s.heading = headingFor(columns, s.letter);
        const ThinnedLines thinned = thinnedBoth(values);
        s.points = pointsOf(thinned.shown, values, table.seconds, first);
        s.positive = pointsOf(thinned.positive, values, table.seconds, first);
        s.nonPositive = thinned.nonPositive;
        series.append(std::move(s));
    }
    return series;
}

// A span of at most this many lines is walked line by line for the chart.
constexpr qint64 kSpanLinesWalked = 8 * kMaxChartPoints;

// Adds the lines a and b as points of the chart, in line order, once when they are one.
void addPair(ChartPoints& points, const BlockLine& a, const BlockLine& b, std::int64_t firstId,
             std::int64_t firstTime) {
    const auto add = [&](const BlockLine& line) {
        points.x.append(static_cast<double>(line.id - firstId + 1));
        points.seconds.append(static_cast<double>(line.time - firstTime));
        points.y.append(line.value);
    };
    const BlockLine& early = a.id <= b.id ? a : b;
    const BlockLine& late = a.id <= b.id ? b : a;
    add(early);
    if (late.id != early.id) add(late);
}

// The chart from the blocks the import keeps: each block of the coarsest size that still gives the
// chart more stretches than it shows points shows its smallest and its largest line, so that no
// peak or dip is lost and no line is read. Only for tables that the blocks describe whole: one
// line per ID from the first to the last, each with a time, more lines than the chart holds.
class BlockReading {
  public:
    // nullopt when a walk of the lines must draw the chart. Throws DbError.
    static std::optional<BlockReading> read(Connection& db, const QStringList& letters) {
        BlockReading reading;
        // A ratio has no blocks of its own: its lines are walked.
        for (const QString& letter : letters)
            if (isRatioColumn(letter)) return std::nullopt;
        for (const QString& letter : letters) {
            std::optional<KeptBlocks> kept;
            for (int level = 0; !kept || kept->blocks.size() > static_cast<std::size_t>(kMaxChartPoints / 2);
                 ++level) {
                // A level whose rows alone hold too many blocks is passed over unread.
                if (keptRowBlockCount(db, letter, level) > kMaxChartPoints / 2) continue;
                kept = keptLineBlocks(db, letter, level);
                if (!kept) return std::nullopt;
                if (!reading.blocks_.empty() && kept->size == reading.blocks_.front().size) break;
            }
            if (!reading.blocks_.empty() && kept->size != reading.blocks_.front().size) return std::nullopt;
            std::int64_t next = kept->blocks.empty() ? 0 : kept->blocks.front().firstId;
            for (const LineBlock& b : kept->blocks) {
                if (b.odd || b.firstId != next) return std::nullopt;
                next = b.lastId + 1;
            }
            reading.blocks_.push_back(std::move(*kept));
        }
        const std::vector<LineBlock>& blocks = reading.blocks_.front().blocks;
        if (blocks.empty()) return std::nullopt;
        reading.firstId_ = blocks.front().firstId;
        reading.lines_ = blocks.back().lastId - reading.firstId_ + 1;
        if (reading.lines_ <= kMaxChartPoints) return std::nullopt;
        const auto first = reading.timeOf(db, reading.firstId_);
        if (!first) return std::nullopt;
        reading.firstTime_ = *first;
        return reading;
    }

    qint64 lineCount() const { return lines_; }
    std::int64_t firstTime() const { return firstTime_; }
    std::int64_t firstId() const { return firstId_; }

    QVector<ChartSeries> series(const QStringList& letters, const QVector<ChartColumn>& columns) const {
        QVector<ChartSeries> all;
        for (qsizetype c = 0; c < letters.size(); ++c) {
            ChartSeries s;
            s.letter = letters.at(c);
            s.heading = headingFor(columns, s.letter);
            for (const LineBlock& b : blocks_[static_cast<std::size_t>(c)].blocks) {
                s.nonPositive += b.nonPositive;
                if (b.count == 0) continue;
                addPair(s.points, b.smallest, b.largest, firstId_, firstTime_);
                // A value above zero makes the largest one of them too.
                if (b.smallestPositive)
                    addPair(s.positive, *b.smallestPositive, b.largest, firstId_, firstTime_);
            }
            all.append(std::move(s));
        }
        return all;
    }

    // The first value of the first column above 1, as the chart reads it.
    std::optional<double> firstAboveOne(Connection& db, const QString& letter) const {
        for (const LineBlock& b : blocks_.front().blocks) {
            if (b.count == 0 || !(b.largest.value > 1)) continue;
            std::optional<double> found;
            walkLines(db, QStringLiteral("DataLinjer"), {letter}, WalkRange{b.firstId, b.lastId},
                      [&](const WalkedLine& line, const WalkRange&) {
                          const double v = line.real(0, LineTable::kNoReading);
                          if (!found && v > 1) found = v;
                      });
            if (found) return found;
        }
        return std::nullopt;
    }

    // The time of the line `id`; nullopt when no line holds it.
    static std::optional<std::int64_t> timeOf(Connection& db, std::int64_t id) {
        Statement line(db, QStringLiteral("Select DatoTid from DataLinjer where ID = ?1"));
        line.bind(1, id);
        if (!line.step() || line.columnType(0) != ValueType::Integer) return std::nullopt;
        return line.columnInteger(0);
    }

  private:
    std::vector<KeptBlocks> blocks_;  // per letter, all of one size
    std::int64_t firstId_ = 0;
    qint64 lines_ = 0;
    std::int64_t firstTime_ = 0;
};

// The lines firstLine to lastLine (from 1) of a table the blocks describe whole, at the detail of a
// chart of them alone: every line thinned as the whole chart thins them when there are few enough
// to walk, else the finest blocks of which the chart still holds all.
QVector<ChartSeries> spanSeries(Connection& db, const QStringList& letters,
                                const QVector<ChartColumn>& columns, std::int64_t firstId,
                                std::int64_t firstTime, qint64 firstLine, qint64 lastLine) {
    const std::int64_t from = firstId + firstLine - 1, to = firstId + lastLine - 1;
    QVector<ChartSeries> all;
    // A short span is walked, and so is a ratio, which has no blocks; in one walk.
    const bool walk = lastLine - firstLine + 1 <= kSpanLinesWalked;
    QStringList walkedLetters;
    QStringList walked{QStringLiteral("DatoTid")};
    for (const QString& letter : letters) {
        if (!walk && !isRatioColumn(letter)) continue;
        walkedLetters.append(letter);
        walked.append(columnExpression(letter));
    }
    QVector<ChartSeries> walkedSeries;
    if (!walkedLetters.isEmpty()) {
        LineTable table;
        table.values.resize(walkedLetters.size());
        walkLines(db, QStringLiteral("DataLinjer"), walked, WalkRange{from, to},
                  [&](const WalkedLine& line, const WalkRange&) { table.append(line); });
        walkedSeries = seriesOf(table, walkedLetters, columns, firstTime);
        for (ChartSeries& s : walkedSeries)
            for (ChartPoints* points : {&s.points, &s.positive})
                for (double& x : points->x) x += static_cast<double>(table.firstId - firstId);
    }
    for (const QString& letter : letters) {
        if (const auto at = walkedLetters.indexOf(letter); at >= 0) {
            all.append(walkedSeries.at(at));
            continue;
        }
        ChartSeries s;
        s.letter = letter;
        s.heading = headingFor(columns, letter);
        for (int level = 0;; ++level) {
            const std::optional<KeptBlocks> kept = keptLineBlocks(db, letter, level);
            if (!kept)
                throw DbError(
                    QCoreApplication::translate("Bremlo", "Databasefeil: blokkene av kolonne %1 mangler.")
                        .arg(letter));
            std::vector<LineBlock> inSpan;
            for (const LineBlock& b : kept->blocks)
                if (b.lastId >= from && b.firstId <= to) inSpan.push_back(b);
            if (inSpan.size() > static_cast<std::size_t>(kMaxChartPoints / 2) &&
                keptLineBlocks(db, letter, level + 1))
                continue;
            for (const LineBlock& b : inSpan) {
                s.nonPositive += b.nonPositive;
                if (b.count == 0) continue;
                addPair(s.points, b.smallest, b.largest, firstId, firstTime);
                if (b.smallestPositive)
                    addPair(s.positive, *b.smallestPositive, b.largest, firstId, firstTime);
            }
            break;
        }
        all.append(std::move(s));
    }
    return all;
}

// The turning points of the file, each at the first line of its time with a value of `letter`,
// found through the time-key index.
QVector<TurningMark> turningMarks(Session& session, const BlockReading& reading, const QString& letter) {
    QVector<TurningMark> marks;
    const auto points = readTurningPoints(session.file(QLatin1String(kTurningPointFile)), session.regional());
    if (!points || points->isEmpty()) return marks;
    Statement line(
        session.connection(),
        QStringLiteral("Select ID, %1 from DataLinjer where format(DatoTid, 'YYYYMMDDHHNNSS') = ?1 "
                       "and %1 is not null order by ID limit 1")
            .arg(letter));
    QSet<std::int64_t> seen;
    for (qsizetype k = 0; k < points->size(); ++k) {
        const DateTime t = points->at(k);
        if (t == DateTime() || seen.contains(t.seconds())) continue;
        seen.insert(t.seconds());
        const QByteArray key = timeKey(t).toLatin1();
        if (key.isEmpty()) continue;
        line.bindText(1, key.constData(), static_cast<int>(key.size()));
        if (line.step())
            marks.append({static_cast<int>(k + 1),
                          static_cast<double>(line.columnInteger(0) - reading.firstId() + 1),
                          static_cast<double>(t.seconds() - reading.firstTime()), line.columnDouble(1)});
        line.reset();
    }
    return marks;
}

// The cycle search of the cycle data file, its runs placed by their lines' IDs.
std::optional<CyclePicture> cyclePicture(Session& session, const BlockReading& reading,
                                         const QStringList& letters) {
    return cyclePictureOf(session, letters, [&](std::int64_t id) -> std::optional<std::pair<double, double>> {
        if (id < reading.firstId() || id - reading.firstId() >= reading.lineCount()) return std::nullopt;
        const auto time = BlockReading::timeOf(session.connection(), id);
        if (!time) return std::nullopt;
        return std::pair(static_cast<double>(id - reading.firstId() + 1),
                         static_cast<double>(*time - reading.firstTime()));
    });
}

constexpr std::size_t kSieveSize = 1 << 16;

// The turning points of the file at the first line of each one's time, numbered like their cycles.
QVector<TurningMark> turningMarks(Session& session, const LineTable& table, const QVector<double>& values) {
    QVector<TurningMark> marks;
    const auto points = readTurningPoints(session.file(QLatin1String(kTurningPointFile)), session.regional());
    if (!points || points->isEmpty() || table.seconds.isEmpty()) return marks;
    QHash<std::int64_t, int> wanted;  // seconds count -> cycle
    for (qsizetype k = 0; k < points->size(); ++k) {
        const DateTime t = points->at(k);
        if (t != DateTime() && !wanted.contains(t.seconds()))
            wanted.insert(t.seconds(), static_cast<int>(k + 1));
    }
    // A sieve by the low bits of the seconds spares the hash lookup on nearly every line.
    std::bitset<kSieveSize> sieve;
    for (auto w = wanted.cbegin(); w != wanted.cend(); ++w)
        sieve.set(static_cast<std::size_t>(w.key()) % kSieveSize);
    const std::int64_t first = table.seconds.front();
    for (qsizetype i = 0; i < table.seconds.size() && !wanted.isEmpty(); ++i) {
        const std::int64_t seconds = table.seconds.at(i);
        if (!sieve.test(static_cast<std::size_t>(seconds) % kSieveSize)) continue;
        const auto hit = wanted.constFind(seconds);
        if (hit == wanted.constEnd() || std::isnan(values.at(i))) continue;
        marks.append({hit.value(), static_cast<double>(i + 1),
                      static_cast<double>(table.seconds.at(i) - first), values.at(i)});
        wanted.erase(hit);
    }
    std::sort(marks.begin(), marks.end(),
              [](const TurningMark& a, const TurningMark& b) { return a.cycle < b.cycle; });
    return marks;
}

// The smallest and the largest value met in one stretch of lines, and their lines.
class StretchExtremes {
  public:
    void see(qsizetype line, double v) {
        if (low_ < 0) {
            low_ = high_ = line;
            lowValue_ = highValue_ = v;
            return;
        }
        if (v < lowValue_) {
            low_ = line;
            lowValue_ = v;
        }
        if (v > highValue_) {
            high_ = line;
            highValue_ = v;
        }
    }
    // Adds the stretch's lines, ascending, and starts the next stretch.
    void end(QVector<qsizetype>& lines) {
        if (low_ < 0) return;
        lines.append(std::min(low_, high_));
        if (high_ != low_) lines.append(std::max(low_, high_));
        low_ = -1;
    }

  private:
    qsizetype low_ = -1;
    qsizetype high_ = -1;
    double lowValue_ = 0;
    double highValue_ = 0;
};

}  // namespace

ThinnedLines thinnedBoth(const QVector<double>& values, qsizetype most) {
    const qsizetype n = values.size();
    const double* v = values.constData();
    ThinnedLines thinned;
    if (n <= most) {
        thinned.shown.reserve(n);
        thinned.positive.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            // NaN fails every comparison: no reading is neither shown nor counted.
            if (!std::isnan(v[i])) thinned.shown.append(i);
            if (v[i] > 0) thinned.positive.append(i);
            if (v[i] <= 0) ++thinned.nonPositive;
        }
        return thinned;
    }
    const qsizetype stretches = most / 2;
    thinned.shown.reserve(most);
    thinned.positive.reserve(most);
    StretchExtremes shown;
    StretchExtremes positive;
    for (qsizetype s = 0; s < stretches; ++s) {
        const qsizetype end = (s + 1) * n / stretches;
        for (qsizetype i = s * n / stretches; i < end; ++i) {
            if (std::isnan(v[i])) continue;
            shown.see(i, v[i]);
            if (v[i] > 0)
                positive.see(i, v[i]);
            else
                ++thinned.nonPositive;
        }
        shown.end(thinned.shown);
        positive.end(thinned.positive);
    }
    return thinned;
}

namespace {

// Further columns for the chart window: from the blocks when they give the same lines, else walked.
QVector<ChartSeries> furtherSeries(Session& session, const QStringList& more,
                                   const QVector<ChartColumn>& columns, std::int64_t first, qint64 lines) {
    if (const auto blocks = BlockReading::read(session.connection(), more))
        if (blocks->firstTime() == first && blocks->lineCount() == lines)
            return blocks->series(more, columns);
    const LineTable again = readLines(session.connection(), session.window(), more, false);
    return seriesOf(again, more, columns, first);
}

std::optional<OverviewChart> chartOf(Session& session, QStringList letters, bool notes);

OverviewChart chartFromBlocks(Session& session, const QStringList& letters, const BlockReading& blocks,
                              bool notes) {
    WindowPort& window = session.window();
    OverviewChart chart;
    chart.regional = session.regional();
    chart.columns = chartColumns(session, letters.front());
    chart.lineCount = blocks.lineCount();
    chart.firstTime = DateTime::fromSeconds(blocks.firstTime());
    chart.series = blocks.series(letters, chart.columns);
    if (notes)
        if (const auto above = blocks.firstAboveOne(session.connection(), letters.front()))
            window.showMessage(session.regional().numberText(*above, 7), MessageIcon::None);
    chart.turningPoints = turningMarks(session, blocks, letters.front());
    chart.cycles = cyclePicture(session, blocks, letters);
    const QVector<ChartColumn> columns = chart.columns;
    const std::int64_t first = blocks.firstTime();
    const qint64 lines = blocks.lineCount();
    chart.readColumns = [&session, columns, first, lines](const QStringList& more) {
        return furtherSeries(session, more, columns, first, lines);
    };
    const std::int64_t firstId = blocks.firstId();
    chart.readSpan = [&session, columns, firstId, first](const QStringList& shown, qint64 firstLine,
                                                         qint64 lastLine) {
        return spanSeries(session.connection(), shown, columns, firstId, first, firstLine, lastLine);
    };
    return chart;
}

// The chart of `letters`, the chosen column first; nullopt when the table has no line to draw.
// With `notes`, a first value above one is shown as a message. Throws Error.
std::optional<OverviewChart> chartOf(Session& session, QStringList letters, bool notes) {
    WindowPort& window = session.window();
    const QString entry = window.currentColumnText();
    const QString letter = HentKode(entry);
    if (entry.trimmed().isEmpty())
        throw ChartFailure(QCoreApplication::translate("Bremlo", "Velg en kolonne i lista først."));
    if (!isValueColumn(letter))
        throw ChartFailure(
            QCoreApplication::translate(
                "Bremlo", "Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")
                .arg(headingOf(entry).isEmpty() ? letter : headingOf(entry)));
    if (letters.isEmpty()) letters.append(letter);
    letters.removeDuplicates();
    for (const QString& l : letters)
        if (!isValueColumn(l) && !isRatioColumn(l))
            throw ChartFailure(
                QCoreApplication::translate(
                    "Bremlo",
                    "Kolonnen «%1» kan ikke vises som graf: bare kolonnene C til L har måleverdier.")
                    .arg(l));

    std::optional<OverviewChart> chart;
    if (std::optional<BlockReading> blocks = BlockReading::read(session.connection(), letters)) {
        chart = chartFromBlocks(session, letters, *blocks, notes);
    } else {
        const LineTable table = readLines(session.connection(), window, letters, true);
        if (table.seconds.isEmpty()) return std::nullopt;
        chart.emplace();
        chart->regional = session.regional();
        chart->columns = chartColumns(session, letters.front());
        chart->lineCount = table.seconds.size();
        chart->firstTime = DateTime::fromSeconds(table.seconds.front());
        const std::int64_t first = table.seconds.front();
        chart->series = seriesOf(table, letters, chart->columns, first);
        const QVector<double>& chosen = table.values.front();
        for (const double v : chosen) {
            if (notes && v > 1) {
                window.showMessage(session.regional().numberText(v, 7), MessageIcon::None);
                break;
            }
        }
        chart->turningPoints = turningMarks(session, table, chosen);
        chart->cycles = cyclePicture(session, table, letters);
        const QVector<ChartColumn> columns = chart->columns;
        const qint64 lines = chart->lineCount;
        chart->readColumns = [&session, columns, first, lines](const QStringList& more) {
            // Called by the chart window itself: its events wait for the reading's end.
            return furtherSeries(session, more, columns, first, lines);
        };
    }
    chart->readGrown = [&session](const QStringList& shown) { return chartOf(session, shown, false); };
    return chart;
}

Outcome drawChart(Session& session, const QStringList& letters, BusyPointer& busy) {
    WindowPort& window = session.window();
    const std::optional<OverviewChart> chart = chartOf(session, letters, true);
    if (!chart) {
        window.showMessage(QCoreApplication::translate("Bremlo", "Ingen graf kan vises"));
        return Outcome::Refused;
    }
    window.showOverviewChart(*chart);
    busy.clear();
    return Outcome::Done;
}

}  // namespace

QVector<qsizetype> thinnedLines(const QVector<double>& values, bool positiveOnly) {
    const ThinnedLines thinned = thinnedBoth(values);
    return positiveOnly ? thinned.positive : thinned.shown;
}

Outcome openOverviewChart(Session& session) {
    return showOverviewChart(session, {});
}

Outcome showOverviewChart(Session& session, const QStringList& letters) {
    WindowPort& window = session.window();
    if (!hasImportedData(window)) return Outcome::Refused;
    BusyPointer busy(window, BusyScope::MainWindow);
    try {
        return drawChart(session, letters, busy);
    } catch (const ChartFailure& e) {
        busy.clear();
        window.showMessage(e.text());
    } catch (const Error& e) {
        busy.clear();
        window.showDetailedMessage(
            QCoreApplication::translate("Bremlo", "Grafen kan ikke vises: ") + e.text(), e.original());
    } catch (const std::bad_alloc&) {
        busy.clear();
        window.showMessage(QCoreApplication::translate(
            "Bremlo", "Grafen kan ikke vises: det er ikke nok minne til alle linjene."));
    }
    return Outcome::Failed;
}

}  // namespace bremlo
