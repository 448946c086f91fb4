/*
 * Tests the store: the connection text, the key derivation, opening the encrypted database, record
 * sets, the walk over all lines and the SQL the program depends on. Most tests start a
 * TestProgram, take the connection of its session, insert a few lines with known values and
 * compare what comes back. The line walk is tested in one go, in parts on several threads, and
 * with threads or connections that fail. The tests share no state, as each makes its own folder or
 * program.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <cstring>
#include <system_error>
#include <thread>

#include "core/civil_time.h"
#include "store/database.h"
#include "store/file_key.h"
#include "store/line_walk.h"
#include "store/schema.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Shows only whether the file opens: the connection is local and is gone again at the return, and
// a failure comes out as DbError.
void openData(const TestFolder& folder, const QString& password = QStringLiteral("tekis7QF")) {
    Connection connection;
    connection.setConnectionText(makeConnectionText(folder.file(QStringLiteral("\\Data.mdb")), password));
    connection.open();
}

// Lines 1 to `count`, a second apart, with 0.5 x (ID - 1) in column C.
void insertFortyLines(Connection& db, int count = 40) {
    const DateTime t = at(2012, 1, 1, 0, 0, 0);
    std::vector<Line> lines;
    // On a new table the IDs count from 1, so the line with i = 2 gets ID 3 and C = 1.0. The walk
    // tests work out the expected value from the ID in this way.
    for (int i = 0; i < count; ++i) lines.push_back({t.addSeconds(i), {0.5 * i}, {}});
    insertLines(db, lines);
}

std::vector<std::int64_t> idsUpTo(std::int64_t last) {
    std::vector<std::int64_t> ids;
    for (std::int64_t id = 1; id <= last; ++id) ids.push_back(id);
    return ids;
}

}  // namespace

// A semicolon separates the fields of the text and a quote encloses a value, so a path and a
// password that contain them show whether the values are quoted and read back correctly. The user
// name is not given and comes out as Admin, and a foreign provider is refused.
TEST(ConnectionText, RoundTripsValuesWithSeparators) {
    const QString text = makeConnectionText(QStringLiteral("/tmp/a;b/Data.mdb"), QStringLiteral("p\"w;x"));
    const ConnectionText parsed = ConnectionText::parse(text);
    EXPECT_EQ(parsed.dataSource, QStringLiteral("/tmp/a;b/Data.mdb"));
    EXPECT_EQ(parsed.password, QStringLiteral("p\"w;x"));
    EXPECT_EQ(parsed.userId, QStringLiteral("Admin"));
    EXPECT_THROW(ConnectionText::parse(QStringLiteral("Provider=Other; Data Source=x")), DbError);
}

TEST(FileKey, DerivesAsPbkdf2WithHmacSha1) {
    // The vectors of RFC 6070, and a passphrase longer than the hash's block at the engine's count of
    // rounds (Python's hashlib.pbkdf2_hmac).
    const struct {
        // Byte arrays and not plain strings, because two of the values contain a zero byte, where
        // a C string would end. Those are given with their length.
        QByteArray passphrase;
        QByteArray salt;
        int iterations;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
        {QStringLiteral("æøå").repeated(30).toUtf8(), QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"),
         64000, "bf6d057fbf25240b0d7f5eca7df8f57cb51222307445f19a4c04474f748e6b6d"},
    };
    for (const auto& c : cases) {
        // Two hex digits make one byte, so the expected text also sets the length asked for. The
        // 50 digits of the fourth case ask for 25 bytes, more than the 20 of one SHA-1 result, so
        // a second block has to be derived and cut. The last case asks for 32 bytes from a
        // passphrase of 180 bytes, which HMAC must hash first because its block is 64.
        const auto bytes = static_cast<int>(std::strlen(c.key) / 2);
        EXPECT_EQ(deriveKeyPbkdf2Sha1(c.passphrase, c.salt, c.iterations, bytes).toHex(), QByteArray(c.key))
            << c.passphrase.toHex().constData() << " " << c.iterations;
    }
}

// Also after the right key of the file was derived in the process, and the right one opens after it.
TEST(Connection, WrongPasswordFailsWithTheEngineTextInNorwegian) {
    TestFolder folder;
    openData(folder);
    try {
        openData(folder, QStringLiteral("feil"));
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("fila er ikke en database"))) << e.text().toStdString();
        // The engine's English words are kept beside the Norwegian text, for the details.
        EXPECT_TRUE(e.original().contains(QLatin1String("file is encrypted or is not a database")))
            << e.original().toStdString();
        // The password tried was this very word, and the message to the user must not repeat it.
        EXPECT_FALSE(e.text().contains(QLatin1String("feil")));
    }
    // The failed attempt must leave nothing behind that keeps the right password from working.
    EXPECT_NO_THROW(openData(folder));
}

// The engine's common texts are said in Norwegian; any other is a failure of the engine, its own
// words in the details only.
TEST(Connection, EngineTextsAreSaidInNorwegianOrKeptForTheDetails) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    const struct {
        const char* query;
        const char* said;
        const char* original;
    } cases[] = {
        {"Select x from Ingen", "Databasefeil: databasen mangler en tabell programmet trenger",
         "no such table: Ingen"},
        {"Select Ingen from DataLinjer", "Databasefeil: databasen mangler en kolonne programmet trenger",
         "no such column: Ingen"},
        {"Selectx 1", "Databasefeil: databasemotoren meldte en feil", "near \"Selectx\": syntax error"},
    };
    for (const auto& c : cases) {
        try {
            db.execute(QLatin1String(c.query));
            ADD_FAILURE() << c.query;
        } catch (const DbError& e) {
            // Only the beginning of the text for the user is compared, so more may follow it; the
            // engine's own words must match in full.
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.said))) << e.text().toStdString();
            EXPECT_EQ(e.original(), QLatin1String(c.original));
        }
    }
}

TEST(Connection, MissingFileFailsAndIsNotCreated) {
    TestFolder folder;
    // SQLite creates a missing file on opening unless told not to. An empty database in place of a
    // lost one would hide the loss, so the open must fail and leave the folder as it was.
    QFile::remove(folder.file(QStringLiteral("\\Data.mdb")));
    EXPECT_THROW(openData(folder), DbError);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("\\Data.mdb"))));
}

TEST(Connection, FileIsEncrypted) {
    TestFolder folder;
    const QByteArray bytes = folder.readFile(QStringLiteral("\\Template.mdb"));
    // An unencrypted SQLite file begins with these words, so finding them would mean the template
    // is stored in the clear.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
}

// A long sort keeps its temporary file out of the process's memory only while nothing is mapped.
TEST(Connection, MapsNoFileIntoMemory) {
    TestFolder folder;
    Connection connection;
    connection.setConnectionText(
        makeConnectionText(folder.file(QStringLiteral("\\Data.mdb")), QStringLiteral("tekis7QF")));
    connection.open();
    // Asks for 256 MiB of mapping. The request itself may pass without an error; what counts is
    // the size read back afterwards, where 0 means that no part of the file is mapped.
    connection.execute(QStringLiteral("PRAGMA mmap_size = 268435456"));
    RecordSet mapped = connection.openRecordSet(QStringLiteral("PRAGMA mmap_size"));
    EXPECT_EQ(mapped.field(QStringLiteral("mmap_size")).toDouble(), 0.0);
}

TEST(TimeKey, LastSecondOfAYearAndItsWindow) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // One line just before the window, one on its first second and one on its end. The lower bound
    // is included and the upper one is not, so only the middle line with C = 2 may come back.
    insertLines(db, {{at(2012, 12, 31, 23, 59, 58), {1.0}, {}},
                     {at(2012, 12, 31, 23, 59, 59), {2.0}, {}},
                     {at(2013, 1, 1, 0, 0, 0), {3.0}, {}}});
    // The key has a fixed width and runs from year to second, so comparing keys as text gives the
    // order in time, also across the turn of the year.
    EXPECT_EQ(timeKey(at(2012, 12, 31, 23, 59, 59)), QStringLiteral("20121231235959"));
    RecordSet rs = db.openRecordSet(QStringLiteral(
        "Select * from Datalinjer where format(DatoTid, 'YYYYMMDDHHNNSS') >= '20121231235959' and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') < '20130101000000' order by ID"));
    ASSERT_FALSE(rs.eof());
    // The column is asked for in lower case here and in upper case elsewhere: field names match
    // regardless of case.
    EXPECT_EQ(rs.field(QStringLiteral("c")).toDouble(), 2.0);
    EXPECT_EQ(rs.field(QStringLiteral("DatoTid")).toDateTime(), at(2012, 12, 31, 23, 59, 59));
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST(RecordSet, NullStaysDistinctFromZeroAndStepsBackOnce) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    // The first line has 0 in C, an explicit null in D and nothing at all for the columns after
    // it. Both kinds of missing value must read as null, while the 0 must not.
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
    // One step back returns to the first line with its values, and the walk forward goes on from
    // there as before.
    rs.movePrevious();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 0.0);
    rs.moveNext();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 5.0);
    rs.moveFirst();
    EXPECT_EQ(rs.field(QStringLiteral("C")).toDouble(), 0.0);
    // A column that is not in the result is an error and not a null, so a misspelled name cannot
    // pass for a missing value.
    EXPECT_THROW(rs.field(QStringLiteral("X")), DbError);

    // An aggregate without grouping gives one row even when no line matches. The record set is
    // therefore not at its end, and the missing minimum shows only as a null field.
    RecordSet none =
        db.openRecordSet(QStringLiteral("Select min(C) as Minimum from DataLinjer where C > 99"));
    ASSERT_FALSE(none.eof());
    EXPECT_TRUE(none.field(QStringLiteral("minimum")).isNull());
}

TEST(LineWalk, HandsEveryLineInIdOrderAndPassesAFailureOn) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    const QStringList columns{QStringLiteral("DatoTid"), QStringLiteral("D")};
    int calls = 0;
    // Counts into the shared variable, so the sums below depend on the order of the walks in this
    // test.
    const auto count = [&calls](const WalkedLine&, const WalkRange&) { ++calls; };
    walkLines(db, QStringLiteral("DataLinjer"), columns, count);
    EXPECT_EQ(calls, 0);  // an empty table

    const DateTime t = at(2012, 1, 1, 0, 0, 0);
    insertLines(db, {{t, {1.0, 0.5}, {}},
                     {t.addSeconds(1), {2.0, std::nullopt}, {}},
                     {t.addSeconds(2), {3.0, -2.0}, {}}});
    // Moves the second line to the end of the ID order, so that the order of insertion and of time
    // no longer agrees with it.
    db.execute(QStringLiteral("Update DataLinjer set ID = 7 where ID = 2"));  // IDs 1, 3, 7
    QStringList seen;
    // The index passed to integer, real and isNull is the place in the columns list, not in the
    // table: 0 is DatoTid in seconds and 1 is D. The line with ID 7 gives "7 1 null 99 1-7": one
    // second after t, D null, the 99 given as substitute for null, and the range of the whole
    // walk. The first line already reports 1-7, so the range is known before the walk begins.
    walkLines(db, QStringLiteral("DataLinjer"), columns, [&](const WalkedLine& line, const WalkRange& range) {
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
                               // Thrown at the second of three lines, so a count of 2 shows that
                               // the third was not handed out.
                               if (++calls == 2) throw FileError(QStringLiteral("stopp"));
                           }),
                 FileError);
    EXPECT_EQ(calls, 2);
    // An unknown column fails before any line reaches the visitor. The count stays at 2, and the
    // full walk after it adds three, which gives the 5 below.
    EXPECT_THROW(walkLines(db, QStringLiteral("DataLinjer"), {QStringLiteral("X")}, count), DbError);
    walkLines(db, QStringLiteral("DataLinjer"), columns, count);
    EXPECT_EQ(calls, 5);
}

// The walk's function answers only the walk that names itself with the process's tag: a query text
// that calls it, alone or while a walk runs, is refused and reaches no walk.
TEST(LineWalk, TheWalksFunctionIsNoQueryTextOfItsOwn) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    insertFortyLines(db, 3);
    // The calls differ in the number of arguments, from none to five. Those with five have a text,
    // a blob and a null in second place.
    const char* calls[] = {
        "bremlo_line_walk()",
        "bremlo_line_walk(1, ID)",
        "bremlo_line_walk(ID, ID, ID, ID)",
        "bremlo_line_walk(1, 'bremlo', 3, ID, C)",
        "bremlo_line_walk(1, x'00112233', 3, ID, C)",
        "bremlo_line_walk(null, null, null, ID, C)",
    };
    for (const char* call : calls) {
        const QString query = QStringLiteral("Select %1 from DataLinjer").arg(QLatin1String(call));
        SCOPED_TRACE(call);
        // First alone, with no walk running on the connection.
        EXPECT_THROW(db.openRecordSet(query), DbError);
        std::vector<std::int64_t> seen;
        walkLines(db, QStringLiteral("DataLinjer"), {QStringLiteral("C")},
                  [&](const WalkedLine& line, const WalkRange&) {
                      seen.push_back(line.id());
                      // Once is enough, at the first line, while the walk's own statement is still
                      // running on the same connection. The refused query must neither end that
                      // walk nor add to it, so the IDs 1, 2 and 3 still arrive once each.
                      if (seen.size() == 1) {
                          EXPECT_THROW(program.session->connection().openRecordSet(query), DbError);
                      }
                  });
        EXPECT_EQ(seen, idsUpTo(3));
    }
}

TEST(LineWalk, PartsWalkedAtOnceCoverTheTableInIdOrder) {
    TestProgram program;
    program.start();
    Connection& db = program.session->connection();
    insertFortyLines(db);
    // The change to 3 x ID takes two steps, because rows are updated one at a time and ID 1 would
    // become 3 while the old 3 is still there. The negative numbers in between collide with
    // nothing: 1 becomes -1 and then 3, 40 becomes -40 and then 120.
    db.execute(QStringLiteral("Update DataLinjer set ID = -ID"));
    db.execute(QStringLiteral("Update DataLinjer set ID = -3 * ID"));  // IDs 3 to 120, with gaps
    const WalkParts parts{3, 10, 5, false};
    std::vector<WalkRange> spans;
    // One element for each part, made before the walk. Each thread writes only to the element of
    // its own part, so no lock is needed.
    std::vector<std::vector<std::int64_t>> seen(3);
    std::vector<std::thread::id> threads(3);
    walkLinesInParts(
        db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, parts,
        [&](const std::vector<WalkRange>& s) { spans = s; },
        [&](int part, const WalkedLine& line) {
            const auto k = static_cast<std::size_t>(part);
            seen[k].push_back(line.id());
            threads[k] = std::this_thread::get_id();
            // ID 120 was the 40th line inserted, so its C is 0.5 x 39 = 19.5, the same as 0.5 x
            // (120 / 3 - 1).
            EXPECT_EQ(line.real(0), 0.5 * static_cast<double>(line.id() / 3 - 1));
        });
    // Three parts, the first one longer by its head start.
    ASSERT_EQ(spans.size(), 3U);
    EXPECT_EQ(spans.front().firstId, 3);
    EXPECT_EQ(spans.back().lastId, 120);
    std::vector<std::int64_t> all;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        for (const std::int64_t id : seen[k]) {
            EXPECT_GE(id, spans[k].firstId);
            EXPECT_LE(id, spans[k].lastId);
        }
        // Each part begins right after the last ID of the one before, so no ID falls between two
        // parts or into both. The parts after the first must run on threads other than the
        // caller's; for the first, nothing is demanded.
        if (k > 0) {
            EXPECT_EQ(spans[k].firstId, spans[k - 1].lastId + 1);
            EXPECT_NE(threads[k], std::this_thread::get_id());
        }
        // Joined in the order of the parts. The result equals 3, 6, ... 120 only if each part also
        // hands out its own lines in ID order.
        all.insert(all.end(), seen[k].cbegin(), seen[k].cend());
    }
    EXPECT_GT(spans[0].lastId - spans[0].firstId, spans[1].lastId - spans[1].firstId);
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= 40; ++i) expected.push_back(3 * i);
    EXPECT_EQ(all, expected);

    // A failure in the last part is thrown here, after every part has ended.
    EXPECT_THROW(walkLinesInParts(
                     db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, parts,
                     [](const std::vector<WalkRange>&) {},
                     [&](int, const WalkedLine& line) {
                         // ID 120 is the last line and so belongs to the last part, which runs on
                         // another thread. An exception that left that thread would end the
                         // process, so the walk has to carry it over to the caller.
                         if (line.id() == 120) throw FileError(QStringLiteral("stopp"));
                     }),
                 FileError);
}

// Parts without a thread or a connection of their own are walked on the first connection, each line
// once, whichever of them the others' threads meet at the same time.
TEST(LineWalk, PartsWithoutAThreadOrConnectionAreWalkedOnTheFirst) {
    struct Case {
        const char* name;
        bool connectionsFail;
        // A plain function pointer, which takes only lambdas without captures. It tells for a part
        // whether its thread may start.
        bool (*threadStarts)(int part);
    };
    const Case cases[] = {
        {"connections fail", true, [](int) { return true; }},
        {"no thread starts", false, [](int) { return false; }},
        {"every other thread fails to start", false, [](int part) { return part % 2 == 1; }},
        {"threads fail to start while connections fail", true, [](int part) { return part % 2 == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestProgram program;
        program.start();
        Connection& db = program.session->connection();
        // 400 lines for 16 parts, so that every part has lines to walk.
        insertFortyLines(db, 400);
        // The open connection keeps reading the removed file; no other connection can open it.
        if (c.connectionsFail) {
            // Relies on the Unix rule that an open file can be read after its name is gone.
            ASSERT_TRUE(QFile::remove(program.folder.file(QStringLiteral("\\Data.mdb"))));
        }
        // Stands in for the creation of the thread and fails with the error std::thread itself
        // throws when the system has no more threads to give. Otherwise the work runs on a real
        // thread.
        const StartPartThread start = [&c](int part, std::function<void()> work) {
            if (!c.threadStarts(part))
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(work));
        };
        // When connections fail, the threads compete for the first connection, and who gets it
        // when differs from run to run. Repeating the walk 200 times tries many such orders; one
        // round will do for the other cases.
        for (int round = 0; round < (c.connectionsFail ? 200 : 1); ++round) {
            std::vector<std::vector<std::int64_t>> seen(16);
            walkLinesInParts(
                db, QStringLiteral("DataLinjer"), {QStringLiteral("C")}, WalkParts{16, 10, 0, false},
                [](const std::vector<WalkRange>& spans) { ASSERT_EQ(spans.size(), 16U); },
                [&](int part, const WalkedLine& line) {
                    seen[static_cast<std::size_t>(part)].push_back(line.id());
                },
                start);
            std::vector<std::int64_t> all;
            for (const auto& part : seen) all.insert(all.end(), part.cbegin(), part.cend());
            // Joined by part, the IDs must be exactly 1 to 400: a line walked twice or left out,
            // or one handed to the wrong part, breaks the equality.
            ASSERT_EQ(all, idsUpTo(400)) << "round " << round;
        }
    }
}

TEST(RecordSet, FirstLineQueryOnAnEmptyTableIsAtItsEnd) {
    TestProgram program;
    program.start();
    // Min over no rows is null, and a comparison with null is not true for any row, so the result
    // is empty and not an error.
    RecordSet rs = program.session->connection().openRecordSet(
        QStringLiteral("Select * from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    EXPECT_TRUE(rs.eof());
}

TEST(QueryPlan, WindowedStatementsSearchTheTimeKeyIndex) {
    TestProgram program;
    program.start();
    // The first statement also sorts by ID, which could tempt the planner to read the table in
    // that order and test each row. The second has the window twice, in the subquery and around
    // it, and both places need the index.
    const char* statements[] = {
        "Select * from Datalinjer where format(DatoTid, 'YYYYMMDDHHNNSS') > '20120101000000' and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') <= '20120102000000' order by ID",
        "Select DatoTid from Datalinjer where E = (Select max(E) from DataLinjer where format(DatoTid, "
        "'YYYYMMDDHHNNSS') > '20120101000000' and format(DatoTid, 'YYYYMMDDHHNNSS') < '20120102000000') and "
        "format(DatoTid, 'YYYYMMDDHHNNSS') > '20120101000000' and format(DatoTid, 'YYYYMMDDHHNNSS') < "
        "'20120102000000'",
    };
    for (const char* sql : statements) {
        // EXPLAIN QUERY PLAN returns the planned steps as rows without running the statement, so
        // an empty table is enough here.
        RecordSet plan = program.session->connection().openRecordSet(QStringLiteral("EXPLAIN QUERY PLAN ") +
                                                                     QLatin1String(sql));
        QStringList details;
        for (; !plan.eof(); plan.moveNext()) details << plan.field(QStringLiteral("detail")).toText();
        // One step that uses the index satisfies this check, even if another part of the statement
        // reads the whole table. The check for scans below covers that.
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
    // The only pattern accepted in this file is the full one down to the second; a shorter one is
    // refused, not formatted in part.
    EXPECT_THROW(db.openRecordSet(QStringLiteral("select format(1, 'YYYY')")), DbError);
    EXPECT_THROW(db.openRecordSet(QStringLiteral("select format('x', 'YYYYMMDDHHNNSS')")), DbError);
    RecordSet rs = db.openRecordSet(QStringLiteral("select format(0, 'YYYYMMDDHHNNSS') as k"));
    // A date is a number of days counted from 30 December 1899, so 0 is midnight on that day.
    EXPECT_EQ(rs.field(QStringLiteral("k")).toText(), QStringLiteral("18991230000000"));
}

TEST(ValueColumn, OnlyCToLEnterAQuery) {
    // Both ends of the range and two letters from its middle.
    for (const char* ok : {"C", "H", "I", "L"}) EXPECT_TRUE(isValueColumn(QLatin1String(ok))) << ok;
    // The empty name, the neighbours on either side, a lower-case letter, a valid letter with more
    // text after it and a real column outside the range. The match is exact, unlike the field
    // names of a record set, because such a name becomes part of the query text.
    for (const char* bad : {"", "B", "M", "c", "C;", "ID"})
        EXPECT_FALSE(isValueColumn(QLatin1String(bad))) << bad;
    // The same rule as an exception, for callers that cannot go on with a wrong column.
    EXPECT_THROW(requireValueColumn(QStringLiteral("M")), DbError);
}
