/*
 * Checks the SQLite store from the connection text up to walks over the stored lines on several
 * threads. The tests that need a database make their own TestFolder or TestProgram, so none
 * depends on what another left behind. Those with a TestProgram start it first, take the
 * connection of its session, insert a few lines and read them back through a RecordSet or a line
 * walk. Expected values are chosen so that a wrong row, order or null shows up as a different
 * number.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <thread>

#include "core/civil_time.h"
#include "store/database.h"
#include "store/line_walk.h"
#include "store/schema.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The connection is local and gone when this returns, so only the success of opening is tested. A
// DbError passes through to the caller.
void openData(const TestFolder& folder, const QString& password = QStringLiteral("tekis7QF")) {
    Connection connection;
    connection.setConnectionText(makeConnectionText(folder.file(QStringLiteral("\\Data.mdb")), password));
    connection.open();
}

// Lines 1 to 40, a second apart, with 0.5 x (ID - 1) in column C.
void insertFortyLines(Connection& db) {
    const DateTime t = at(2012, 1, 1, 0, 0, 0);
    std::vector<Line> lines;
    // In an empty table the IDs follow the order of insertion, so ID 1 holds 0.0 and ID 40 holds
    // 19.5. A test can thus work out the value of C from the ID alone.
    for (int i = 0; i < 40; ++i) lines.push_back({t.addSeconds(i), {0.5 * i}, {}});
    insertLines(db, lines);
}

}  // namespace

TEST(ConnectionText, RoundTripsValuesWithSeparators) {
    // The semicolon separates the parts of a connection text and the quote can enclose a value, so
    // both have to survive being written and parsed. No user is given, yet parsing yields Admin.
    const QString text = makeConnectionText(QStringLiteral("/tmp/a;b/Data.mdb"), QStringLiteral("p\"w;x"));
    const ConnectionText parsed = ConnectionText::parse(text);
    EXPECT_EQ(parsed.dataSource, QStringLiteral("/tmp/a;b/Data.mdb"));
    EXPECT_EQ(parsed.password, QStringLiteral("p\"w;x"));
    EXPECT_EQ(parsed.userId, QStringLiteral("Admin"));
    // A text naming another provider is refused outright.
    EXPECT_THROW(ConnectionText::parse(QStringLiteral("Provider=Other; Data Source=x")), DbError);
}

TEST(Connection, WrongPasswordFailsWithTheEngineTextInNorwegian) {
    TestFolder folder;
    // Caught by hand, not with EXPECT_THROW, because both texts of the error are examined. FAIL
    // leaves the test if the opening succeeds.
    try {
        openData(folder, QStringLiteral("feil"));
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("fila er ikke en database"))) << e.text().toStdString();
        // text() holds the Norwegian wording for the user, while original() keeps the engine's
        // English one.
        EXPECT_TRUE(e.original().contains(QLatin1String("file is encrypted or is not a database")))
            << e.original().toStdString();
        // "feil" is the password that was tried, and it must not be repeated in a message shown to
        // the user.
        EXPECT_FALSE(e.text().contains(QLatin1String("feil")));
    }
}

TEST(Connection, MissingFileFailsAndIsNotCreated) {
    TestFolder folder;
    // SQLite's plain open call creates a file that is missing. A lost database would then look
    // like an empty one, so the absence of the file is checked after the failure too.
    QFile::remove(folder.file(QStringLiteral("\\Data.mdb")));
    EXPECT_THROW(openData(folder), DbError);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("\\Data.mdb"))));
}

TEST(Connection, FileIsEncrypted) {
    TestFolder folder;
    const QByteArray bytes = folder.readFile(QStringLiteral("\\Template.mdb"));
    // An unencrypted SQLite file begins with exactly this text.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
}

// A long sort keeps its temporary file out of the process's memory only while nothing is mapped.
TEST(Connection, MapsNoFileIntoMemory) {
    TestFolder folder;
    Connection connection;
    connection.setConnectionText(
        makeConnectionText(folder.file(QStringLiteral("\\Data.mdb")), QStringLiteral("tekis7QF")));
    connection.open();
    // Asks for 256 MiB (256 x 1024 x 1024 bytes) of mapping. The answer must still be 0, so the
    // limit holds even against a direct request and does not merely start out at zero.
    connection.execute(QStringLiteral("PRAGMA mmap_size = 268435456"));
    RecordSet mapped = connection.openRecordSet(QStringLiteral("PRAGMA mmap_size"));
    EXPECT_EQ(mapped.field(QStringLiteral("mmap_size")).toDouble(), 0.0);
}

TEST(TimeKey, LastSecondOfAYearAndItsWindow) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // One line just before the window, one on its first second and one on its excluded end. The
    // values 1, 2 and 3 tell which of them a query returned.
    insertLines(db, {{at(2012, 12, 31, 23, 59, 58), {1.0}, {}},
                     {at(2012, 12, 31, 23, 59, 59), {2.0}, {}},
                     {at(2013, 1, 1, 0, 0, 0), {3.0}, {}}});
    EXPECT_EQ(timeKey(at(2012, 12, 31, 23, 59, 59)), QStringLiteral("20121231235959"));
    // Keys have fourteen digits from year down to second, so comparing them as text is comparing
    // times. The window includes its start and excludes its end, which leaves only the line with
    // 2.0, also across the change of year.
    RecordSet rs = db.openRecordSet(QStringLiteral(
        "Select * from Datalinjer where format(DatoTid, 'YYYYMMDDHHNNSS') >= '20121231235959' and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') < '20130101000000' order by ID"));
    ASSERT_FALSE(rs.eof());
    // The column is asked for as "c" here and as "C" in other tests; the case of a field name does
    // not matter.
    EXPECT_EQ(rs.field(QStringLiteral("c")).toDouble(), 2.0);
    EXPECT_EQ(rs.field(QStringLiteral("DatoTid")).toDateTime(), at(2012, 12, 31, 23, 59, 59));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST(RecordSet, NullStaysDistinctFromZeroAndStepsBackOnce) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // The first line has a real 0.0 in C and an explicit null in D. L is given no value at all,
    // which must also read back as null.
    insertLines(db,
                {{at(2012, 1, 1, 0, 0, 0), {0.0, std::nullopt}, {}}, {at(2012, 1, 1, 0, 0, 1), {5.0}, {}}});
    RecordSet rs =
        db.openRecordSet(QStringLiteral("Select * from dataLinjer order by ID"), CursorType::Dynamic);
    EXPECT_FALSE(rs.field(QStringLiteral("C")).isNull());
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 0.0);
    EXPECT_TRUE(rs.field(QStringLiteral("D")).isNull());
    EXPECT_TRUE(rs.field(QStringLiteral("L")).isNull());
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 5.0);
    // One step back from the second line must give the first again, and the step forward after it
    // the second, without skipping or repeating a line.
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 0.0);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 5.0);
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 0.0);
    // An unknown column is an error, not a null, so a misspelt name cannot pass for a missing
    // reading.
    EXPECT_THROW(rs.field(QStringLiteral("X")), DbError);

    // An aggregate without grouping returns one row even when no line matches. The set is
    // therefore not at its end, and emptiness shows only as a null field.
    RecordSet none =
        db.openRecordSet(QStringLiteral("Select min(C) as Minimum from DataLinjer where C > 99"));
    ASSERT_FALSE(none.eof());
    EXPECT_TRUE(none.field(QStringLiteral("minimum")).isNull());
}

TEST(LineWalk, HandsEveryLineInIdOrderAndPassesAFailureOn) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // The visitor reads columns by their position in this list: 0 is DatoTid and 1 is D.
    const QStringList columns{QStringLiteral("DatoTid"), QStringLiteral("D")};
    int calls = 0;
    const auto count = [&calls](const WalkedLine&, const WalkRange&) { ++calls; };
    walkLines(db, QStringLiteral("DataLinjer"), columns, count);
    EXPECT_EQ(calls, 0);  // an empty table

    const DateTime t = at(2012, 1, 1, 0, 0, 0);
    insertLines(db, {{t, {1.0, 0.5}, {}},
                     {t.addSeconds(1), {2.0, std::nullopt}, {}},
                     {t.addSeconds(2), {3.0, -2.0}, {}}});
    // The middle line becomes the last by ID while its time stays one second after t. Order by ID
    // thus differs from order by time and of insertion, and the gaps show that IDs need not be
    // consecutive.
    db.execute(QStringLiteral("Update DataLinjer set ID = 7 where ID = 2"));  // IDs 1, 3, 7
    QStringList seen;
    walkLines(db, QStringLiteral("DataLinjer"), columns, [&](const WalkedLine& line, const WalkRange& range) {
        // The parts are the ID, seconds after t, D or "null", D with 99 as the value for null, and
        // the range. The moved line gives "7 1 null 99 1-7". The range is that of the whole walk,
        // the same for the three lines.
        seen.append(QStringLiteral("%1 %2 %3 %4 %5-%6")
                        .arg(line.id())
                        .arg(line.integer(0) - t.seconds())
                        .arg(line.isNull(1) ? QStringLiteral("null") : QString::number(line.real(1)))
                        .arg(line.real(1, 99.0))
                        .arg(range.firstId)
                        .arg(range.lastId));
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 0 0.5 0.5 1-7"), QStringLiteral("3 2 -2 -2 1-7"),
                                 QStringLiteral("7 1 null 99 1-7")}));

    // A failure of the visitor ends the walk and comes out as it was; the connection stays usable.
    calls = 0;
    EXPECT_THROW(walkLines(db, QStringLiteral("DataLinjer"), columns,
                           [&calls](const WalkedLine&, const WalkRange&) {
                               // Thrown on the second of three lines, so a count of 2 shows that
                               // the third was not visited.
                               if (++calls == 2) throw FileError(QStringLiteral("stopp"));
                           }),
                 FileError);
    EXPECT_EQ(calls, 2);
    EXPECT_THROW(walkLines(db, QStringLiteral("DataLinjer"), {QStringLiteral("X")}, count), DbError);
    walkLines(db, QStringLiteral("DataLinjer"), columns, count);
    // The walk over the unknown column X must fail before its first call. The count is then still
    // 2, and the full walk after it adds 3.
    EXPECT_EQ(calls, 5);
    // The walk's function is no query text of its own.
    EXPECT_THROW(db.openRecordSet(QStringLiteral("Select bremlo_line_walk(1, ID) from DataLinjer")), DbError);
}

TEST(LineWalk, PartsWalkedAtOnceCoverTheTableInIdOrder) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    insertFortyLines(db);
    db.execute(QStringLiteral("Update DataLinjer set ID = -ID"));
    db.execute(QStringLiteral("Update DataLinjer set ID = -3 * ID"));  // IDs 3 to 120, with gaps
    const WalkParts parts{3, 10, 5};
    std::vector<WalkRange> spans;
    // One slot for each possible part. A part writes only to its own slot, so the visitor needs no
    // lock although parts run at the same time.
    std::vector<std::vector<std::int64_t>> seen(3);
    std::vector<std::thread::id> threads(3);
    walkLinesInParts(
        db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, parts,
        [&](const std::vector<WalkRange>& s) { spans = s; },
        [&](int part, const WalkedLine& line) {
            const auto k = static_cast<std::size_t>(part);
            seen[k].push_back(line.id());
            threads[k] = std::this_thread::get_id();
            EXPECT_EQ(line.real(0), 0.5 * static_cast<double>(line.id() / 3 - 1));
        });
    // As many parts as the machine runs threads, up to three; the first one longer by its head start.
    ASSERT_GE(spans.size(), 1U);
    EXPECT_EQ(spans.front().firstId, 3);
    EXPECT_EQ(spans.back().lastId, 120);
    std::vector<std::int64_t> all;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // Fewer than three parts may have been made, so only the slots that have a span are looked
        // at.
        for (const std::int64_t id : seen[k]) {
            EXPECT_GE(id, spans[k].firstId);
            EXPECT_LE(id, spans[k].lastId);
        }
        if (k > 0) {
            // Spans adjoin without gap or overlap, including the IDs in between that no line has.
            // A line can thus belong to one part only.
            EXPECT_EQ(spans[k].firstId, spans[k - 1].lastId + 1);
            // Parts after the first must have run on threads other than the test's own.
            EXPECT_NE(threads[k], std::this_thread::get_id());
        }
        // Joined in part order and not sorted, so the comparison below also proves the order
        // within and between the parts.
        all.insert(all.end(), seen[k].cbegin(), seen[k].cend());
    }
    if (spans.size() > 1) {
        EXPECT_GT(spans[0].lastId - spans[0].firstId, spans[1].lastId - spans[1].firstId);
    }
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= 40; ++i) expected.push_back(3 * i);
    EXPECT_EQ(all, expected);

    // A failure in the last part is thrown here, after every part has ended.
    EXPECT_THROW(walkLinesInParts(
                     db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, parts,
                     [](const std::vector<WalkRange>&) {},
                     [&](int, const WalkedLine& line) {
                         // ID 120 is the highest and so belongs to the last part, whichever number
                         // of parts the machine gives.
                         if (line.id() == 120) throw FileError(QStringLiteral("stopp"));
                     }),
                 FileError);
}

TEST(LineWalk, PartsWhoseConnectionWillNotOpenAreWalkedOnTheFirst) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    insertFortyLines(db);
    // The open connection keeps reading the removed file; no other connection can open it.
    ASSERT_TRUE(QFile::remove(program.folder.file(QStringLiteral("\\Data.mdb"))));
    // Three slots again, filled by part number even though a single connection does the reading.
    std::vector<std::vector<std::int64_t>> seen(3);
    walkLinesInParts(
        db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, WalkParts{3, 10, 5},
        [](const std::vector<WalkRange>&) {},
        [&](int part, const WalkedLine& line) { seen[static_cast<std::size_t>(part)].push_back(line.id()); });
    std::vector<std::int64_t> all;
    for (const auto& part : seen) all.insert(all.end(), part.cbegin(), part.cend());
    std::vector<std::int64_t> expected;
    // The IDs were not changed here, so they run from 1 to 40. The failure to open more
    // connections must cost no line, repeat none and raise no error.
    for (int i = 1; i <= 40; ++i) expected.push_back(i);
    EXPECT_EQ(all, expected);
}

TEST(RecordSet, FirstLineQueryOnAnEmptyTableIsAtItsEnd) {
    TestProgram program;
    program.start();
    // Min over an empty table is null, and ID = null is true for no row. The set starts at its
    // end, unlike the bare aggregate tested above, which always has one row.
    RecordSet rs = program.session->connection().openRecordSet(
        QStringLiteral("Select * from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    EXPECT_TRUE(rs.eof());
}

TEST(QueryPlan, WindowedStatementsSearchTheTimeKeyIndex) {
    TestProgram program;
    program.start();
    // The second statement repeats the window outside its subquery. Without it the outer search
    // for E would have no time limits and would have to read the whole table.
    const char* statements[] = {
        "Select * from Datalinjer where format(DatoTid, 'YYYYMMDDHHNNSS') > '20120101000000' and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') <= '20120102000000' order by ID",
        "Select DatoTid from Datalinjer where E = (Select max(E) from DataLinjer where format(DatoTid, "
        "'YYYYMMDDHHNNSS') > '20120101000000' and format(DatoTid, 'YYYYMMDDHHNNSS') < '20120102000000') and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') > '20120101000000' and format(DatoTid, 'YYYYMMDDHHNNSS') < "
        "'20120102000000'",
    };
    for (const char* sql : statements) {
        // EXPLAIN QUERY PLAN returns the planned steps as rows and does not run the statement, so
        // an empty table is enough.
        RecordSet plan = program.session->connection().openRecordSet(QStringLiteral("EXPLAIN QUERY PLAN ") +
                                                                     QLatin1String(sql));
        QStringList details;
        for (; !plan.eof(); plan.moveNext()) details << plan.field(QStringLiteral("detail")).toText();
        // The index must be named in the plan and no step may read a whole table. The second check
        // matters for the nested statement, where one half could use the index and the other not.
        EXPECT_FALSE(details.filter(QLatin1String(kTimeKeyIndexName)).isEmpty())
            << details.join('\n').toStdString();
        EXPECT_TRUE(details.filter(QLatin1String("SCAN TABLE")).isEmpty())
            << details.join('\n').toStdString();
    }
}

TEST(FormatFunction, RejectsOtherPatternsAndNonDates) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // Only the full pattern down to seconds is accepted, and a text that is no date is refused
    // instead of giving a null key.
    EXPECT_THROW(db.openRecordSet(QStringLiteral("select format(1, 'YYYY')")), DbError);
    EXPECT_THROW(db.openRecordSet(QStringLiteral("select format('x', 'YYYYMMDDHHNNSS')")), DbError);
    // Dates count in days from 30 December 1899, so 0 is midnight at the start of that day.
    RecordSet rs = db.openRecordSet(QStringLiteral("select format(0, 'YYYYMMDDHHNNSS') as k"));
    EXPECT_EQ(rs.field(QStringLiteral("k")).toText(), QStringLiteral("18991230000000"));
}

TEST(ValueColumn, OnlyCToLEnterAQuery) {
    for (const char* ok : {"C", "H", "I", "L"}) EXPECT_TRUE(isValueColumn(QLatin1String(ok))) << ok;
    for (const char* bad : {"", "B", "M", "c", "C;", "ID"})
        EXPECT_FALSE(isValueColumn(QLatin1String(bad))) << bad;
    // The same rule in a form that throws, for callers that cannot go on without a valid column.
    EXPECT_THROW(requireValueColumn(QStringLiteral("M")), DbError);
}
