/*
 * Answers how many lines DataLinjer holds without counting them each time, by keeping the count
 * with the first and last ID in a one-row table. A read uses that row only if it agrees with the
 * table's present ID range, and otherwise counts in full. Storing a count also creates triggers
 * that empty the row on a delete or ID change, while appends adjust it in place.
 */
#include "store/line_count.h"

#include <optional>

#include "store/database.h"

namespace bremlo {
namespace {

constexpr char kKeptCountTable[] = "DataLinjer_Antall";

// The first and last ID; null on an empty table. Each is one walk down the table's tree.
constexpr char kIdRangeQuery[] =
    "Select (Select Min(ID) from DataLinjer) as ForsteID, (Select Max(ID) from DataLinjer) as SisteID";

// Asked before the kept table is read, since selecting from a table that does not exist is an SQL
// error, not an empty result.
bool hasKeptCount(Connection& connection) {
    RecordSet found = connection.openRecordSet(
        QStringLiteral("Select count(*) from sqlite_master where type = 'table' and name = '%1'")
            .arg(QLatin1String(kKeptCountTable)));
    return found.integerValue(0) > 0;
}

std::optional<qint64> wholeNumber(const RecordSet& line, int column) {
    const FieldValue value = line.value(column);
    if (const auto* number = std::get_if<std::int64_t>(&value.storage())) return *number;
    return std::nullopt;
}

// The kept count when it still describes the table. IDs are assigned one after another, so a table
// without deleted lines holds exactly last - first + 1 of them; the triggers drop the kept row on
// every delete and renumbering, and a line added since moves the last ID.
std::optional<qint64> checkedKeptCount(Connection& connection) {
    if (!hasKeptCount(connection)) return std::nullopt;
    RecordSet kept = connection.openRecordSet(
        QStringLiteral("Select Antall, ForsteID, SisteID from %1").arg(QLatin1String(kKeptCountTable)));
    // The triggers empty the table but leave it standing, so it can exist without a row.
    if (kept.eof()) return std::nullopt;
    const std::optional<qint64> count = wholeNumber(kept, 0);
    const std::optional<qint64> first = wholeNumber(kept, 1);
    const std::optional<qint64> last = wholeNumber(kept, 2);
    kept.moveNext();
    if (!kept.eof() || !count) return std::nullopt;

    RecordSet range = connection.openRecordSet(QLatin1String(kIdRangeQuery));
    // Two missing IDs compare equal, so an empty table with null IDs kept passes on to the next
    // check.
    if (wholeNumber(range, 0) != first || wholeNumber(range, 1) != last) return std::nullopt;
    if (!first || !last) return *count == 0 ? std::optional<qint64>(0) : std::nullopt;
    // IDs 1, 2 and 5 with a count of 3 fail here, as 5 - 1 + 1 is 5; a table with gaps is counted
    // in full.
    if (*count != *last - *first + 1) return std::nullopt;
    return count;
}

}  // namespace

qint64 countLines(Connection& connection) {
    if (const std::optional<qint64> kept = checkedKeptCount(connection)) return *kept;
    RecordSet lines = connection.openRecordSet(QStringLiteral("Select count(*) from dataLinjer"));
    return lines.integerValue(0);
}

void keepLineCount(Connection& connection, qint64 stored) {
    const QString table = QLatin1String(kKeptCountTable);
    connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Antall INTEGER, ForsteID INTEGER, "
                                      "SisteID INTEGER)")
                           .arg(table));
    // Leaves one row after the insert; checkedKeptCount refuses two.
    connection.execute(QStringLiteral("Delete from %1").arg(table));
    connection.execute(QStringLiteral("Insert into %1 (Antall, ForsteID, SisteID) Select %2, ForsteID, "
                                      "SisteID from (%3)")
                           .arg(table)
                           .arg(stored)
                           .arg(QLatin1String(kIdRangeQuery)));
    connection.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_Slettet AFTER DELETE ON DataLinjer "
                                      "BEGIN Delete from %1; END")
                           .arg(table));
    connection.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_NyID AFTER UPDATE OF ID ON DataLinjer "
                                      "BEGIN Delete from %1; END")
                           .arg(table));
}

// Call after the lines are inserted, as the new last ID is read from the table: 10 lines with IDs
// 1 to 10 plus 5 become 15, 1 and 15. A row the triggers removed stays gone, since the update then
// matches nothing.
void addToLineCount(Connection& connection, qint64 added) {
    if (added == 0 || !hasKeptCount(connection)) return;
    connection.execute(QStringLiteral("Update %1 set Antall = Antall + %2, ForsteID = ifnull(ForsteID, "
                                      "(Select Min(ID) from DataLinjer)), SisteID = (Select Max(ID) from "
                                      "DataLinjer)")
                           .arg(QLatin1String(kKeptCountTable))
                           .arg(added));
}

}  // namespace bremlo
