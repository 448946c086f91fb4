// The import command on real files: a real encrypted database, the column file read back byte for
// byte, the window's messages in order.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "core/config.h"
#include "core/regional.h"
#include "core/textfiles.h"
#include "store/cycle_results.h"
#include "store/database.h"
#include "store/import_command.h"
#include "store/import_database.h"
#include "store/import_fixture.h"
#include "store/import_reader.h"
#include "store/schema.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

TEST_F(Import, EveryKindOfDataLine) {
    const QString file = writeLog(
        "\r\n"
        "\"Tid\",\"ms\",\"H2\",\"CO2\",\"m/z 32\",\r\n"
        "2012/12/03 10:15:30,5,1.2E-10,3.5,\r\n"  // closing comma: the empty last field is not stored
        "2012/12/03 10:15:33,5,1.2E-10,3.5\r\n"   // without it the last value is lost
        "\r\n"
        "2012/12/03 10:15:36,5,,abc, 12.5x,\r\n"  // empty and lettered fields store 0
        "\"2012/12/03 10:15:39\",\"8\",1.083137e-011,2d3,\r\n"
        "2012/12/03 10:15:42,5,1,\r\n"                        // 4 fields: one value
        "2012/12/03 10:15:45,5,1\r\n"                         // 3 fields: nothing
        "2012/12/03 10:15:48,5,1,2,3,4,5,6,7,8,9,10,11,\r\n"  // 14 fields: nothing
        "2012/12/03 10:15:51,5,1,2,3,4,5,6,7,8,9,10,\r\n"     // 13 fields: ten values
        "2012/02/30 10:15:54,5,1,2,\r\n"                      // no such date: nothing
        "2012/12/03 10:15:57.250,5,7,\r\n");
    EXPECT_EQ(run(file), Outcome::Done);

    const std::vector<StoredRow> stored = rows();
    // A fatal failure inside a helper returns only from that helper. The wrapper ends the test
    // here instead, before stored[6] is read from a list that may be shorter.
    ASSERT_NO_FATAL_FAILURE(
        expectRows(stored, {
                               {at(2012, 12, 3, 10, 15, 30), values({1.2e-10, 3.5})},
                               {at(2012, 12, 3, 10, 15, 33), values({1.2e-10})},
                               {at(2012, 12, 3, 10, 15, 36), values({0, 0, 12.5})},
                               {at(2012, 12, 3, 10, 15, 39), values({1.083137e-11, 2000})},
                               {at(2012, 12, 3, 10, 15, 42), values({1})},
                               {at(2012, 12, 3, 10, 15, 51), values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
                               {at(2012, 12, 3, 10, 15, 57), values({7})},
                           }));
    // The stored text is the start of the raw line with a second blank put between date and time.
    // Both expected texts are 23 characters long, so the first runs on into the next field while
    // the second loses the last digit of .250. The time itself drops the fraction and stays at
    // second 57.
    EXPECT_EQ(stored[0].text, QStringLiteral("2012/12/03  10:15:30,5,"));
    EXPECT_EQ(stored[6].text, QStringLiteral("2012/12/03  10:15:57.25"));

    // Tid and ms get no entry, and neither does the empty heading after the closing comma, so the
    // first value column is C. The slash in m/z 32 is written as a period.
    EXPECT_EQ(columnFile(),
              ("H2" + kBlanks + "[C]\r\nCO2" + kBlanks + "[D]\r\nm.z 32" + kBlanks + "[E]\r\n").toUtf8());
    // The question and the closing count both say 13, which includes the two empty lines. The
    // third message comes only when lines were left out, and its line number counts empty lines
    // too: the line with three fields is number 9 in the file.
    const QStringList expectedTranscript = {
        question(file, 13),
        QStringLiteral("Antall linjer importert: ") + countText(13),
        QStringLiteral(
            "3 linjer ble ikke lagret: 2 med feil antall felt (en datalinje skal ha fra 4 til 13 felt) "
            "og 1 med dato og tid som ikke kan leses. Den første av dem er linje 9 i fila."),
    };
    EXPECT_EQ(program.window.transcript(), expectedTranscript);
    EXPECT_EQ(program.window.icons().at(1), MessageIcon::None);
    EXPECT_EQ(program.window.fileFilters(),
              QStringList{QStringLiteral("CSV-filer (*.CSV)|*.CSV|ASCII-eksport (*.asc)|*.asc")});
    EXPECT_EQ(program.window.lineCounter(), countText(11));  // non-empty lines, the heading included
    // The caption counts stored rows, unlike the line counter above: 11 less the heading and the
    // three lines left out is 7.
    EXPECT_EQ(program.window.caption(), captionText(7));
    EXPECT_EQ(program.window.columnEntries().size(), 3);
    // The entries count from 0, so 1 is CO2, the column selected after an import when there is
    // one.
    EXPECT_EQ(program.window.selectedColumn(), 1);
    EXPECT_FALSE(program.window.busy());
    EXPECT_FALSE(temporariesLeft());
}

TEST_F(Import, LineEndingsAndTheFirstNonEmptyLine) {
    const struct {
        const char* name;
        QByteArray content;
        qsizetype rows;
        // False means that the column file from before the import must come through byte for byte.
        bool newColumnFile;
    } cases[] = {
        {"LF only", "Tid,ms,H2,CO2,\n2012/12/03 10:15:30,5,1,2,\n2012/12/03 10:15:33,5,1,2,\n", 2, true},
        {"CR only", "Tid,ms,H2,CO2,\r2012/12/03 10:15:30,5,1,2,\r2012/12/03 10:15:33,5,1,2,", 2, true},
        {"empty lines first", "\r\n\r\nTid,ms,H2,CO2,\r\n2012/12/03 10:15:30,5,1,2,\r\n", 1, true},
        // A line of blanks is the heading: too few fields, so the old column file stays.
        {"blank heading", "   \r\n2012/12/03 10:15:30,5,1,2,\r\n", 1, false},
        {"heading only", "Tid,ms,H2,CO2,\r\n", 0, true},
        {"empty file", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An old list with a name found in none of the logs tells a rewritten column file from one
        // left alone. It is written again for each case because the case before may have replaced
        // it.
        writeColumnFile(program.folder, {QStringLiteral("Gammel")});
        const QByteArray before = columnFile();
        const QString file = writeLog(c.content);
        // Even the heading alone and the empty file end as Done with no rows. An import fails for
        // want of rows only when there were data lines and not one could be stored.
        EXPECT_EQ(run(file), Outcome::Done);
        // The closing count comes from the read that stored the lines and agrees with the question's.
        EXPECT_EQ(program.window.transcript().value(1),
                  QStringLiteral("Antall linjer importert: ") + countText(AntallLinjer(file)));
        const std::vector<StoredRow> stored = rows();
        // The cases share one database, so this count also shows that an import replaces the rows
        // of the case before and does not add to them.
        ASSERT_EQ(static_cast<qsizetype>(stored.size()), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(stored[0].values, values({1, 2}));
        }
        EXPECT_EQ(columnFile(),
                  c.newColumnFile ? ("H2" + kBlanks + "[C]\r\nCO2" + kBlanks + "[D]\r\n").toUtf8() : before);
    }
}

// Appending would give four rows here, and the caption would say 4.
TEST_F(Import, TheSameFileAgainReplacesTheLines) {
    const QString file = writeLog("Tid,ms,CO2,\r\n2012/12/03 10:15:30,5,1,\r\n2012/12/03 10:15:33,5,2,\r\n");
    ASSERT_EQ(run(file), Outcome::Done);
    ASSERT_EQ(run(file), Outcome::Done);
    const std::vector<StoredRow> stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].values, values({2}));
    EXPECT_EQ(program.window.caption(), captionText(2));
}

// The caption after later changes to the imported table, each on top of the one before.
TEST_F(Import, TheCaptionCountsTheTableAfterLaterChanges) {
    ASSERT_EQ(run(writeLog("Tid,ms,CO2,\r\n2012/12/03 10:15:30,5,1,\r\n2012/12/03 10:15:33,5,2,\r\n"
                           "2012/12/03 10:15:36,5,3,\r\n2012/12/03 10:15:39,5,4,\r\n")),
              Outcome::Done);
    Connection& connection = program.session->connection();
    // The changes add up, so their order matters. The count goes 4, 3, 4, 4, 3, 0. After the first
    // delete the IDs are 1, 3 and 4, so a count taken from the first and last ID would still say
    // 4. Moving ID 3 to 9 widens that gap without changing the number of rows.
    const struct {
        const char* change;
        qint64 lines;
    } cases[] = {
        {"", 4},
        {"Delete from DataLinjer where ID = 2", 3},
        {"Insert into DataLinjer (DatoTid, C) values (1, 5)", 4},
        {"Update DataLinjer set ID = 9 where ID = 3", 4},
        {"Delete from DataLinjer where ID = 9", 3},
        {"Delete from DataLinjer", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The empty change runs no SQL, so the first pass checks the count as the import left it.
        if (*c.change != '\0') connection.execute(QLatin1String(c.change));
        // Emptying the caption makes sure that the text compared below was written by this call
        // and is not left from the pass before.
        program.window.setCaption(QString());
        program.session->VisAntallPoster();
        EXPECT_EQ(program.window.caption(), captionText(c.lines));
    }
    // A fresh import keeps its own count again.
    ASSERT_EQ(run(writeLog("Tid,ms,CO2,\r\n2012/12/03 10:15:30,5,1,\r\n")), Outcome::Done);
    program.session->VisAntallPoster();
    EXPECT_EQ(program.window.caption(), captionText(1));
}

// There are two ways to decline, and they differ in the caption: with no file chosen it is
// refreshed and no message is shown, while Nei to the question leaves it alone. In both cases the
// row and the column file stay.
TEST_F(Import, NoFileOrNoChangesNothing) {
    insertLines(program.session->connection(), {{at(2012, 1, 1, 0, 0, 0), {1.0}, {}}});
    writeColumnFile(program.folder, {QStringLiteral("CO2")});
    const QByteArray before = columnFile();

    EXPECT_EQ(run(QString()), Outcome::Declined);
    EXPECT_TRUE(program.window.transcript().isEmpty());
    EXPECT_EQ(program.window.caption(), captionText(1));  // refreshed

    // With an empty caption, a refresh after Nei would show up as text.
    program.window.setCaption(QString());
    program.window.setQuestionAnswer(false);
    const QString file = writeLog("Tid,ms,H2,\r\n2012/12/03 10:15:30,5,1,\r\n");
    EXPECT_EQ(run(file), Outcome::Declined);
    EXPECT_EQ(program.window.transcript(), QStringList{question(file, 2, false)});
    EXPECT_EQ(program.window.caption(), QString());  // not refreshed after Nei
    EXPECT_FALSE(program.window.busy());
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(columnFile(), before);
}

TEST_F(Import, FailuresLeaveTheWorkingDatabaseAsItWas) {
    // The state that a failed import must leave behind: one row that is in none of the logs, and a
    // column list with one name.
    const auto setUpBefore = [this] {
        insertLines(program.session->connection(), {{at(2012, 1, 1, 0, 0, 0), {1.0}, {}}});
        writeColumnFile(program.folder, {QStringLiteral("CO2")});
    };
    const QString good = writeLog("Tid,ms,H2,\r\n2012/12/03 10:15:30,5,1,\r\n", QStringLiteral("\\god.csv"));
    // A line longer than the reader takes fails the import after rows have gone in.
    QByteArray tooLong = "Tid,ms,H2,\r\n2012/12/03 10:15:30,5,1,\r\n";
    // 64 << 20 is 67,108,864 bytes, so this line is 16 bytes longer than 64 MB. The good line
    // before it has been read by then, which makes the failure come midway.
    tooLong += QByteArray((64 << 20) + 16, '1');
    const QString broken = writeLog(tooLong, QStringLiteral("\\lang.csv"));
    // A tab-separated export with its source line and the line naming H2, but where the line with
    // the column names should follow, the data starts.
    const QString headless =
        writeLog("Sourcefile\tx.qmp\r\n\t\tH2\r\n28/11/2022 13:51:12\t0.000\t1.5e-011\r\n",
                 QStringLiteral("\\uten-kolonnenavn.asc"));
    const QString notOne = writeLog("Tid,ms,H2,\r\n2012/12/03 10:15:30\r\n2012/13/45 10:15:30,5,1,\r\n",
                                    QStringLiteral("\\ingen-gode.csv"));
    // The missing template has to come last: its step deletes the file from the shared folder and
    // nothing puts it back, so a later case would fail for that reason and not for its own.
    const struct {
        const char* name;
        QString file;
        std::function<void()> breakIt;
        const char* inMessage;
    } cases[] = {
        {"missing log", program.folder.file(QStringLiteral("\\finnes-ikke.csv")), [] {},
         "Kan ikke åpne fila"},
        {"line too long", broken, [] {}, "en linje er lengre enn 64 MB"},
        {"export without its column names", headless, [] {}, "linja med kolonnenavn"},
        {"not one line could be stored", notOne, [] {},
         "ingen av linjene i fila kunne lagres. 2 linjer ble ikke lagret: 1 med feil antall felt (en "
         "datalinje skal ha fra 4 til 13 felt) og 1 med dato og tid som ikke kan leses. Den første av dem er "
         "linje 2 i fila."},
        {"missing template", good,
         [this] { QFile::remove(program.folder.file(QStringLiteral("\\Template.mdb"))); },
         "Kan ikke kopiere malen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row from the pass before is still there, since the failure kept it. Without this
        // delete the set-up would add a second one and the count of 1 below would not hold.
        program.session->connection().execute(QStringLiteral("Delete from DataLinjer"));
        setUpBefore();
        const QByteArray columnsBefore = columnFile();
        // The damage is done after the column file has been read for comparison, and just before
        // the import.
        c.breakIt();
        EXPECT_EQ(run(c.file), Outcome::Failed);
        const QStringList transcript = program.window.transcript();
        ASSERT_FALSE(transcript.isEmpty());
        EXPECT_TRUE(transcript.last().startsWith(QLatin1String("Importen ble avbrutt: ")))
            << transcript.last().toStdString();
        EXPECT_TRUE(transcript.last().contains(QString::fromUtf8(c.inMessage)))
            << transcript.last().toStdString();
        EXPECT_TRUE(
            transcript.last().endsWith(QStringLiteral("Databasen og kolonnelista er som før importen.")));
        EXPECT_FALSE(program.window.busy());
        EXPECT_EQ(rows().size(), 1u);
        EXPECT_EQ(columnFile(), columnsBefore);
        EXPECT_EQ(program.window.caption(), captionText(1));
        EXPECT_EQ(program.window.columnEntries().size(), 1);
        EXPECT_FALSE(temporariesLeft());
    }
    // A fresh start opens the database the failures left.
    ScriptedWindow window;
    // A second session on the same folder reads what is on disk, so the check does not rest on
    // anything the first session holds in memory.
    Session again(program.folder.path(), Config::loadOrCreate(program.folder.path()),
                  Regional(program.locale), window);
    again.startUp();
    EXPECT_EQ(window.caption(), captionText(1));
}

// The turning points and cycle figures belong to the log they were found in: only a new log in the
// database takes them.
TEST_F(Import, OnlyASuccessfulImportRemovesTheTurningPoints) {
    const QString good = writeLog("Tid,ms,H2,\r\n2012/12/03 10:15:30,5,1,\r\n");
    const struct {
        const char* name;
        QString file;
        bool yes;
        Outcome outcome;
    } cases[] = {
        {"answer Nei", good, false, Outcome::Declined},
        {"missing log", program.folder.file(QStringLiteral("\\finnes-ikke.csv")), true, Outcome::Failed},
        {"imported", good, true, Outcome::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are written again for each case, so that what is found afterwards is the work
        // of that case alone.
        for (const char* name : {kTurningPointFile, kCycleDataFile})
            program.folder.writeFile(QLatin1String(name), "03.12.2012 10:00:02\r\n");
        program.window.setQuestionAnswer(c.yes);
        EXPECT_EQ(run(c.file), c.outcome);
        for (const char* name : {kTurningPointFile, kCycleDataFile})
            EXPECT_EQ(QFileInfo::exists(program.folder.file(QLatin1String(name))), c.outcome != Outcome::Done)
                << name;
    }
}

// The names are those the import uses for its own unfinished files. Their content is neither a
// database nor a column list, so an import that tried to go on from them could not end as Done
// with one row.
TEST_F(Import, LeftoversOfAKilledImportAreReplaced) {
    program.folder.writeFile(QStringLiteral("\\Data.mdb.import"), "halvferdig");
    program.folder.writeFile(QStringLiteral("\\Kolonner.txt.import"), "halvferdig");
    EXPECT_EQ(run(writeLog("Tid,ms,H2,\r\n2012/12/03 10:15:30,5,1,\r\n")), Outcome::Done);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(columnFile(), ("H2" + kBlanks + "[C]\r\n").toUtf8());
    EXPECT_FALSE(temporariesLeft());
}

TEST_F(Import, RealAnalyserLog) {
    const QString file = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no shared test data";
    EXPECT_EQ(run(file), Outcome::Done);
    const std::vector<StoredRow> stored = rows();
    const int lines = AntallLinjer(file);
    // Only the heading is missing from the rows, so this holds only while the log has no empty
    // line and no line that cannot be stored.
    ASSERT_EQ(static_cast<int>(stored.size()), lines - 1);
    EXPECT_EQ(stored.front().time, at(2022, 11, 28, 13, 51, 12));
    EXPECT_EQ(stored.front().values, values({1.083137e-11, 8.512007e-12, -1.415928e-13, 3.765051e-13,
                                             2.359224e-13, 8.967970e-15, 7.596080e-14}));
    // The last line is cut short after its third value.
    EXPECT_EQ(stored.back().values, values({1.0671e-11, 8.718997e-12, 4.948199e-14}));
    EXPECT_EQ(columnFile(), ("14" + kBlanks + "[C]\r\n16" + kBlanks + "[D]\r\nWater" + kBlanks +
                             "[E]\r\nNitrogen.Carbonmonoxide" + kBlanks + "[F]\r\nOxygen" + kBlanks +
                             "[G]\r\nArgon" + kBlanks + "[H]\r\nCarbondioxide" + kBlanks + "[I]\r\n")
                                .toUtf8());
    EXPECT_EQ(program.window.selectedColumn(), -1);    // no heading holds "CO2"
    EXPECT_EQ(program.window.transcript().size(), 2);  // no line was left out
}

// The faults are added out of order to show that the text has its own: field count, date and time,
// then number. The total is 1 + 1234 + 1 = 1236, a reason without lines is left out, and numbers
// from a thousand up are grouped.
TEST(SkippedLinesText, OneLineAndAllReasons) {
    LineTally one;
    one.add(LineFault::DateTime, 7);
    EXPECT_EQ(skippedLinesText(one),
              QStringLiteral("1 linje ble ikke lagret: 1 med dato og tid som ikke kan leses. "
                             "Den første av dem er linje 7 i fila."));
    LineTally all;
    all.add(LineFault::Number, 1500);
    for (int i = 0; i < 1234; ++i) all.add(LineFault::FieldCount, 2000 + i);
    all.add(LineFault::DateTime, 9000);
    EXPECT_EQ(
        skippedLinesText(all),
        QStringLiteral(
            "1 236 linjer ble ikke lagret: 1 234 med feil antall felt (en datalinje skal ha fra 4 til 13 "
            "felt), 1 med dato og tid som ikke kan leses og 1 med et tall som er for stort. Den første "
            "av dem er linje 1 500 i fila."));
}

// The engine's temporary files of an import (the spill of the index's sort holds its time keys
// unencrypted) are made beside the database, not in the system's temporary folder. A temporary table
// of 2 MB in a cache of two pages spills to such a file, where the sort spills only past 16 MB.
TEST(ImportDatabase, KeepsTheEnginesTemporaryFilesBesideTheDatabase) {
    const TestFolder folder;
    // Without IN_NONBLOCK the read loop below would wait forever once the queue is empty; with it,
    // read returns -1 and the loop ends. The watch has to be in place before the database is made,
    // or early files would go unseen.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_CREATE), 0);
    {
        ImportDatabase database(folder.file(QStringLiteral("\\Template.mdb")),
                                folder.file(QStringLiteral("\\Ny.mdb")), QStringLiteral("tekis7QF"));
        // The second function gets the import's own connection, so the temporary table is made
        // under the same settings as the import's own temporary files.
        database.finish([] {},
                        [](Connection& connection) {
                            connection.execute(QStringLiteral("Create temp table Sortert (Tid blob)"));
                            connection.execute(QStringLiteral("PRAGMA temp.cache_size = 2"));
                            // 2000 rows of 1000 random bytes make the 2 MB, far more than two
                            // pages can hold.
                            connection.execute(QStringLiteral(
                                "With recursive n(i) as (Select 1 union all Select i + 1 from n where i < "
                                "2000) Insert into Sortert Select randomblob(1000) from n"));
                        });
    }
    QStringList created;
    // The events are read in place through a cast pointer, so the buffer needs the alignment of
    // the struct.
    alignas(struct inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        // One read can return several events of different lengths. The header is followed by len
        // bytes of name, padding included, so the step to the next event is the sum of both.
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
            if (event->len > 0) created << QString::fromLocal8Bit(event->name);
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
    ::close(watch);
    // SQLite names its temporary files with the prefix etilqs_. The events show that such a file
    // was made in this folder, even though it is gone by the time the folder is listed below.
    EXPECT_FALSE(created.filter(QStringLiteral("etilqs_")).isEmpty()) << created.join(' ').toStdString();
    EXPECT_TRUE(
        QDir(folder.path()).entryList({QStringLiteral("etilqs_*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "each removed as it is made";
}

TEST(ImportDatabase, HasTheTimeKeyIndexBuiltAfterTheRows) {
    const TestFolder folder;
    const QString path = folder.file(QStringLiteral("\\Ny.mdb"));
    {
        ImportDatabase database(folder.file(QStringLiteral("\\Template.mdb")), path,
                                QStringLiteral("tekis7QF"));
        LogRow row;
        row.time = at(2012, 12, 3, 10, 15, 30).seconds();
        row.valueCount = 1;
        database.insert(row);
        int ticks = 0;
        database.finish([&ticks] { ++ticks; });
    }
    // The import's database object has gone out of scope, so a new connection reads the finished
    // file.
    Connection connection;
    connection.setConnectionText(makeConnectionText(path, QStringLiteral("tekis7QF")));
    connection.open();
    RecordSet index = connection.openRecordSet(
        QStringLiteral("Select name from sqlite_master where type = 'index' and name = '%1'")
            .arg(QLatin1String(kTimeKeyIndexName)));
    EXPECT_FALSE(index.eof());
    // The row is looked up by its time written as text, where NN stands for minutes: 2012-12-03
    // 10:15:30 becomes 20121203101530.
    RecordSet lines =
        connection.openRecordSet(QStringLiteral("Select count(*) as n from DataLinjer where "
                                                "format(DatoTid, 'YYYYMMDDHHNNSS') = '20121203101530'"));
    EXPECT_EQ(lines.field(QStringLiteral("n")).toDouble(), 1.0);
}

}  // namespace

namespace {

// Rows of one to three values in runs shorter, as long as and longer than one statement of several
// rows takes, the same stored as each is inserted alone.
TEST(ImportDatabase, RowsInsertedManyAtATimeStoreAsOneAtATime) {
    const TestFolder folder;
    std::vector<LogRow> rows;
    // Each pair is a number of rows and their number of values. The lengths lie around 64. The
    // pairs {1, 3} and {130, 3} have the same number of values and follow each other, so together
    // they make a run of 131 rows.
    for (const auto& [count, values] : {std::pair{5, 1}, {64, 2}, {1, 3}, {130, 3}, {63, 1}, {70, 2}}) {
        for (int i = 0; i < count; ++i) {
            LogRow row;
            // The row's index gives its time, text and values, so a row that is lost, doubled or
            // moved shows up in the comparison.
            const auto k = static_cast<int>(rows.size());
            row.time = at(2012, 12, 3, 10, 0, 0).seconds() + k;
            // to_chars writes no closing zero, so the length is taken from the end pointer. The
            // highest index is 332, well within the 8 characters.
            row.textLength =
                static_cast<std::int32_t>(std::to_chars(row.text, row.text + 8, k).ptr - row.text);
            row.valueCount = values;
            // Halves are exact in binary, so the values can be compared for equality after the
            // round trip through the database.
            for (int v = 0; v < values; ++v) row.values[v] = k * 0.5 - v;
            rows.push_back(row);
        }
    }
    // Writes the same rows to a database of its own, either in one call or row by row, and reads
    // them back through a new connection once the writer is gone.
    const auto stored = [&](const QString& name, bool together) {
        const QString path = folder.file(name);
        {
            ImportDatabase database(folder.file(QStringLiteral("\\Template.mdb")), path,
                                    QStringLiteral("tekis7QF"));
            if (together)
                database.insert(rows);
            else
                for (const LogRow& row : rows) database.insert(row);
            database.finish([] {});
        }
        Connection connection;
        connection.setConnectionText(makeConnectionText(path, QStringLiteral("tekis7QF")));
        connection.open();
        return storedRows(connection);
    };
    const std::vector<StoredRow> one = stored(QStringLiteral("\\En.mdb"), false);
    const std::vector<StoredRow> many = stored(QStringLiteral("\\Mange.mdb"), true);
    // The loop below indexes both lists by the number of rows put in, so a wrong size has to stop
    // the test here.
    ASSERT_EQ(one.size(), rows.size());
    ASSERT_EQ(many.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(many[i].time, one[i].time);
        EXPECT_EQ(many[i].text, one[i].text);
        EXPECT_EQ(many[i].values, one[i].values);
    }
    // Fixed numbers catch a fault that both ways of inserting share. Index 68 is the last row of
    // the run of 64 (5 + 64 - 1) and 69 the first with three values: 69 * 0.5 = 34.5, then 33.5
    // and 32.5.
    EXPECT_EQ(many[68].values, values({34, 33}));
    EXPECT_EQ(many[69].values, values({34.5, 33.5, 32.5}));
    EXPECT_EQ(many[70].values, values({35, 34, 33}));
}

}  // namespace
