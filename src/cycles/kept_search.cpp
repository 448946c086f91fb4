/*
 * Stores one cycle search as the single row of a table in the working database and gives it back
 * when the search is to be carried on. readKeptSearch treats a missing table and an empty one
 * alike, as no kept search, so dropKeptSearch can empty the table and leave it in place.
 * keepSearch creates the table at need, which is why the other two look for it before they select
 * from it.
 */
#include "cycles/kept_search.h"

#include "store/database.h"

namespace bremlo {
namespace {

constexpr char kSearchTable[] = "DataLinjer_Sok";

bool hasSearchTable(Connection& connection) {
    RecordSet found = connection.openRecordSet(
        QStringLiteral("Select count(*) from sqlite_master where type = 'table' and name = '%1'")
            .arg(QLatin1String(kSearchTable)));
    return found.integerValue(0) > 0;
}

}  // namespace

std::optional<KeptSearch> readKeptSearch(Connection& connection) {
    if (!hasSearchTable(connection)) return std::nullopt;
    RecordSet read(connection, QStringLiteral("Select Kolonne, Adsorpsjon, Sokeverdi, Start, Opphold from %1")
                                   .arg(QLatin1String(kSearchTable)));
    if (read.eof()) return std::nullopt;
    KeptSearch search;
    search.letter = read.value(0).toText();
    search.adsorption = read.integerValue(1) != 0;
    // The threshold stays text on its way in and out, so a later statement reads the same digits,
    // with no round trip through a double.
    search.threshold = read.value(2).toText();
    search.offsetMinutes = read.doubleValue(3);
    search.gapSeconds = read.integerValue(4);
    return search;
}

void keepSearch(Connection& connection, const KeptSearch& search) {
    const QString table = QLatin1String(kSearchTable);
    // One commit for the three statements: each commit of its own waits for the disk.
    asOneChange(connection, [&] {
        connection.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Kolonne TEXT, Adsorpsjon INTEGER, "
                                          "Sokeverdi TEXT, Start REAL, Opphold INTEGER)")
                               .arg(table));
        // Emptying the table before the insert holds it at one row, which lets readKeptSearch take
        // the first row without any ordering.
        connection.execute(QStringLiteral("Delete from %1").arg(table));
        Statement insert(connection, QStringLiteral("Insert into %1 values (?, ?, ?, ?, ?)").arg(table));
        // The UTF-8 bytes live in named locals because the statement is given bare pointers, which
        // must stay valid until step() has run.
        const QByteArray letter = search.letter.toUtf8();
        const QByteArray threshold = search.threshold.toUtf8();
        insert.bindText(1, letter.constData(), static_cast<int>(letter.size()));
        insert.bind(2, std::int64_t{search.adsorption ? 1 : 0});
        insert.bindText(3, threshold.constData(), static_cast<int>(threshold.size()));
        insert.bind(4, search.offsetMinutes);
        insert.bind(5, search.gapSeconds);
        insert.step();
    });
}

void dropKeptSearch(Connection& connection) {
    if (!hasSearchTable(connection)) return;
    // Nothing to forget writes nothing, so a search after a failed one commits no empty change.
    RecordSet kept(connection, QStringLiteral("Select 1 from %1 limit 1").arg(QLatin1String(kSearchTable)));
    if (!kept.eof()) connection.execute(QStringLiteral("Delete from %1").arg(QLatin1String(kSearchTable)));
}

}  // namespace bremlo
