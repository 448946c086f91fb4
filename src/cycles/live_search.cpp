#include "cycles/live_search.h"

#include <cmath>

#include "cycles/column_value.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {

LiveSearch::LiveSearch(Session& session, KeptSearch search, DateTime searchStart)
    : session_(&session), search_(std::move(search)), searchStart_(searchStart) {
    const bool adsorption = search_.adsorption;
    const QString letter = search_.letter;
    cutter_ = std::make_unique<RunCutter>(
        session.regional(), searchStart_, search_.gapSeconds, nullptr,
        [&session, adsorption, letter](DateTime from, DateTime before) -> std::optional<ValueLine> {
            RecordSet line =
                session.connection().openRecordSet(turningPointQuery(letter, from, before, adsorption));
            if (line.eof()) return std::nullopt;
            return ValueLine{line.integerValue(0), DateTime::fromSeconds(line.integerValue(1)),
                             line.doubleValue(2)};
        });
}

std::optional<LiveSearch> LiveSearch::start(Session& session) {
    Connection& db = session.connection();
    std::optional<KeptSearch> search = readKeptSearch(db);
    if (!search) return std::nullopt;
    requireValueColumn(search->letter);
    Statement first(
        db, QStringLiteral("Select DatoTid from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    if (!first.step()) return std::nullopt;
    const DateTime searchStart =
        DateTime::fromSeconds(first.columnInteger(0))
            .addMinutes(static_cast<std::int64_t>(std::trunc(search->offsetMinutes)));
    std::optional<LiveSearch> live(LiveSearch(session, std::move(*search), searchStart));
    live->readNewLines();
    return live;
}

void LiveSearch::readNewLines() {
    Connection& db = session_->connection();
    const QString statement = searchQuery(search_.letter, search_.threshold, searchStart_)
                                  .replace(QStringLiteral(" where "), QStringLiteral(" where ID > ?1 and "));
    Statement found(db, statement);
    found.bind(1, lastId_);
    while (found.step())
        cutter_->add(
            {found.columnInteger(0), DateTime::fromSeconds(found.columnInteger(1)), found.columnDouble(2)});
    Statement last(
        db, QStringLiteral("Select ID, DatoTid from Datalinjer where ID = (Select Max(ID) from Datalinjer)"));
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
