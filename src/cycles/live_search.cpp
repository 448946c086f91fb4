/*
 * Carries a kept search on over a growing table by feeding found lines, in the order they are
 * read, to one RunCutter that lives as long as the LiveSearch. start() rebuilds the search from
 * its kept settings and takes the stored lines from the kept blocks, or from the search's query
 * when the blocks cannot answer. Both ways end in readLastLine, whose lastId_ is the mark from
 * which the next readNewLines goes on. The texts and figures are then cut from the closed runs on
 * request.
 */
#include "cycles/live_search.h"

#include <cmath>

#include "cycles/column_value.h"
#include "cycles/value_blocks.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// The turning line of a window as the table holds it when the run closes.
RunCutter::TurningLine queriedTurningLine(Session& session, const KeptSearch& search) {
    // The settings are captured by value and nothing refers to the LiveSearch, because start()
    // moves that object after its constructor has handed this function to the cutter. The session
    // is held by reference and must outlive the cutter.
    return [&session, adsorption = search.adsorption, letter = search.letter](
               DateTime from, DateTime before) -> std::optional<ValueLine> {
        RecordSet line =
            session.connection().openRecordSet(turningPointQuery(letter, from, before, adsorption));
        if (line.eof()) return std::nullopt;
        return ValueLine{line.integerValue(0), DateTime::fromSeconds(line.integerValue(1)),
                         line.doubleValue(2)};
    };
}

}  // namespace

LiveSearch::LiveSearch(Session& session, KeptSearch search, DateTime searchStart)
    : session_(&session), search_(std::move(search)), searchStart_(searchStart) {
    cutter_ = std::make_unique<RunCutter>(session.regional(), searchStart_, search_.gapSeconds, nullptr,
                                          queriedTurningLine(session, search_));
}

std::optional<LiveSearch> LiveSearch::start(Session& session, bool keptBlocks) {
    Connection& db = session.connection();
    std::optional<KeptSearch> search = readKeptSearch(db);
    if (!search) return std::nullopt;
    // The letter becomes part of the SQL text, where a column name cannot be a bound parameter, so
    // it is checked before any statement is built from it.
    requireValueColumn(search->letter);
    Statement first(
        db, QStringLiteral("Select DatoTid from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    // The offset counts from the line with the lowest ID and loses its fraction: a first line at
    // 08:00 and an offset of 90.7 minutes start the search at 09:30.
    if (!first.step()) return std::nullopt;
    const DateTime searchStart =
        DateTime::fromSeconds(first.columnInteger(0))
            .addMinutes(static_cast<std::int64_t>(std::trunc(search->offsetMinutes)));
    std::optional<LiveSearch> live(LiveSearch(session, std::move(*search), searchStart));
    if (keptBlocks && live->readKeptBlocks())
        live->readLastLine();
    else
        live->readNewLines();
    return live;
}

bool LiveSearch::readKeptBlocks() {
    Connection& db = session_->connection();
    BlockLimits limits;
    limits.walk = false;
    std::optional<ValueBlocks> blocks = ValueBlocks::read(db, search_.letter, searchStart_, limits);
    if (!blocks) return false;
    // The blocks are compared with a number here and not by a statement, so a threshold text that
    // yields none sends start() back to the query. This is settled before any line reaches the
    // cutter, which the fallback needs to begin from nothing.
    const std::optional<double> threshold = engineNumber(db, search_.threshold);
    if (!threshold) return false;
    // The kept blocks reach to the table's last line, so they answer every window closed here; a
    // failure here ends the search, with the blocks.
    const bool adsorption = search_.adsorption;
    cutter_->setTurningLine([&blocks, adsorption](DateTime from, DateTime before) {
        return blocks->extremeIn(from, before, adsorption);
    });
    blocks->forEachBelow(*threshold, [this](const ValueLine& line) { cutter_->add(line); });
    // The function set above refers to the local blocks, which end with this method, so it must be
    // replaced before returning. Runs closed by later reads get their turning line from the table.
    cutter_->setTurningLine(queriedTurningLine(*session_, search_));
    return true;
}

void LiveSearch::readNewLines() {
    Connection& db = session_->connection();
    // The ID condition is put into the finder's own statement, so the threshold and start tests
    // stay the same. The replacement is case-sensitive and depends on searchQuery writing " where
    // " in just this form.
    const QString statement = searchQuery(search_.letter, search_.threshold, searchStart_)
                                  .replace(QStringLiteral(" where "), QStringLiteral(" where ID > ?1 and "));
    Statement found(db, statement);
    found.bind(1, lastId_);
    while (found.step())
        cutter_->add(
            {found.columnInteger(0), DateTime::fromSeconds(found.columnInteger(1)), found.columnDouble(2)});
    readLastLine();
}

void LiveSearch::readLastLine() {
    Connection& db = session_->connection();
    Statement last(
        db, QStringLiteral("Select ID, DatoTid from Datalinjer where ID = (Select Max(ID) from Datalinjer)"));
    // The mark moves to the table's last line, whether or not that line was a found one, so lines
    // already tested are not read again. An empty table leaves the mark as it was.
    if (last.step()) {
        lastId_ = last.columnInteger(0);
        lastTime_ = DateTime::fromSeconds(last.columnInteger(1));
    }
}

QString LiveSearch::turningPointText(std::size_t count) const {
    QStringList points;
    const std::vector<FoundRun>& closed = runs();
    for (std::size_t i = 0; i < count && i < closed.size(); ++i)
        points.append(session_->regional().dateTimeText(closed[i].turningPoint));
    return points.join(QLatin1Char('!'));
}

FoundCycles LiveSearch::found(std::size_t count, bool withOpenRun) const {
    const std::vector<FoundRun>& closed = runs();
    // A count beyond the closed runs gives them all. The reads are left empty, since the blocks
    // used in start() are not kept.
    FoundCycles cycles{
        search_.letter,
        search_.adsorption,
        search_.threshold.toDouble(),
        search_.offsetMinutes,
        std::vector<FoundRun>(closed.begin(),
                              closed.begin() + static_cast<std::ptrdiff_t>(std::min(count, closed.size()))),
        std::nullopt,
        search_.gapSeconds,
        {}};
    if (withOpenRun) cycles.openRun = cutter_->openRun(lastId_ + 1);
    return cycles;
}

}  // namespace bremlo
