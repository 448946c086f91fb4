// The import of the mass spectrometer software's tab-separated ASCII export: the rows, the column
// file and the messages it gives, against the same readings in the comma-separated log form.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "core/textfiles.h"
#include "store/import_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The rows of an export as those of its log form: the same count, and each the same time, time
// text and values.
void expectSameRows(const std::vector<StoredRow>& fromExport, const std::vector<StoredRow>& fromLog) {
    // The sizes must agree before the loop, which indexes both vectors by the log's count. An
    // ASSERT leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    ASSERT_EQ(fromExport.size(), fromLog.size());
    for (std::size_t i = 0; i < fromLog.size(); ++i) {
        // ASSERT and not EXPECT, so that the first differing row ends the comparison instead of
        // every later row of a long log failing too.
        ASSERT_EQ(fromExport[i].time, fromLog[i].time) << "row " << i;
        ASSERT_EQ(fromExport[i].text, fromLog[i].text) << "row " << i;
        ASSERT_EQ(fromExport[i].values, fromLog[i].values) << "row " << i;
    }
}

// Imports the log form first, keeps its results, then imports the export and compares. The test is
// skipped unless both shared files are present.
TEST_F(Import, RealExportGivesWhatItsHandConvertedLogGives) {
    const QString log = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");
    const QString exported = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-export.asc");
    if (!QFileInfo::exists(log) || !QFileInfo::exists(exported)) GTEST_SKIP() << "no shared test data";

    ASSERT_EQ(run(log), Outcome::Done);
    // Rows, column file and caption are copied out here because the second import puts its own in
    // their place. Read later, they would be compared with themselves.
    const std::vector<StoredRow> fromLog = rows();
    const QByteArray columnsFromLog = columnFile();
    const QString captionFromLog = program.window.caption();

    ASSERT_EQ(run(exported), Outcome::Done);
    const std::vector<StoredRow> fromExport = rows();
    ASSERT_NO_FATAL_FAILURE(expectSameRows(fromExport, fromLog));
    EXPECT_EQ(columnFile(), columnsFromLog);
    EXPECT_EQ(program.window.caption(), captionFromLog);
    // The file's own lines are counted, header and cut-short last line included.
    const int lines = AntallLinjer(exported);
    EXPECT_EQ(lines, 1374);
    // The whole transcript is compared, so a third message, such as one on lines not stored, would
    // fail the test although the last line is cut short.
    EXPECT_EQ(program.window.transcript(),
              (QStringList{question(exported, lines),
                           QStringLiteral("Antall linjer importert: ") + countText(lines)}));
}

// Puts each fault on a line of its own in one small file, so that the stored rows, the rejected
// lines and the line number in the message can each be traced to one input line.
TEST_F(Import, CraftedExportWithItsFaults) {
    const QString file = writeLog(
        "Sourcefile\tprove.qmp\n"
        "Exporttime\t28/11/2022 15:24:02\n"
        "\n"
        "Start Time\t28/11/2022 13:51:12\n"
        "End Time\t28/11/2022 13:51:37\n"
        "\n"
        "\t\tH2\t\t\tCO2\t\n"  // three channels, two names
        "Time\tTime Relative [s]\tPartial Pressure [mbar]\tTime\tTime Relative [s]\tPartial Pressure "
        "[mbar]\tTime\tTime Relative [s]\tIon Current [A]\t\n"
        "28/11/2022 13:51:12\t0.000\t1.5e-011\t28/11/2022 13:51:12\t0.222\t2.5e-012\t28/11/2022 "
        "13:51:13\t0.445\t3.0e-013\n"
        "28/11/2022 13:51:16\t4.163\t\t28/11/2022 13:51:16\t4.376\t2.6e-012\t28/11/2022 "
        "13:51:17\t4.593\t3.1e-013\n"
        "28/11/2022 13:51:20\t8.142\t1.7e-011\t28/11/2022 13:51:20\t8.355\n"  // the second channel lacks its
                                                                              // reading
        "31/11/2022 13:51:24\t12.114\t1.1e-011\n"                             // no such date
        "2022-11-28 13:51:28\t16.100\t1.1e-011\n"                             // not the export's form
        "28/11/2022 13:51:32\t20.0\n"                                         // no reading at all
        "\n"
        "28/11/2022 13:51:36\t24.100\t1.8e-011\t28/11/2022 13:51:36\t24.3\t2.7e-012\t28/11/2022 "
        "13:51:37\t24.5\t3.2e-0",
        QStringLiteral("\\prove.asc"));
    EXPECT_EQ(run(file), Outcome::Done);

    const std::vector<StoredRow> stored = rows();
    // A row takes its time from the first channel: the last one is stored at 13:51:36 although its
    // third channel says 13:51:37. An empty reading between others keeps its place as 0, while
    // readings missing at the end just make the list shorter. The cut-short "3.2e-0" still reads
    // as a number, 3.2.
    ASSERT_NO_FATAL_FAILURE(expectRows(
        stored,
        {
            {at(2022, 11, 28, 13, 51, 12), values({1.5e-11, 2.5e-12, 3.0e-13})},
            {at(2022, 11, 28, 13, 51, 16), values({0, 2.6e-12, 3.1e-13})},  // a missing reading stores 0
            {at(2022, 11, 28, 13, 51, 20), values({1.7e-11})},
            {at(2022, 11, 28, 13, 51, 36), values({1.8e-11, 2.7e-12, 3.2})},  // cut short: as far as it goes
        }));
    // The text has the log's form and not the export's: year first, two spaces before the time,
    // then a comma and the first two characters of the relative time. That makes 23 characters, so
    // "0.000" leaves "0." and "24.100" leaves "24".
    EXPECT_EQ(stored[0].text, QStringLiteral("2022/11/28  13:51:12,0."));
    EXPECT_EQ(stored[3].text, QStringLiteral("2022/11/28  13:51:36,24"));

    // Columns are lettered from C in channel order. The third channel has no name in the file and
    // gets one made from its number, "Kanal 3".
    EXPECT_EQ(columnFile(),
              ("H2" + kBlanks + "[C]\r\nCO2" + kBlanks + "[D]\r\nKanal 3" + kBlanks + "[E]\r\n").toUtf8());
    EXPECT_EQ(program.window.transcript(),
              (QStringList{
                  question(file, 16),
                  QStringLiteral("Antall linjer importert: ") + countText(16),
                  QStringLiteral(
                      "3 linjer ble ikke lagret: 2 med dato og tid som ikke kan leses og 1 uten tid, "
                      "relativ tid og måling for den første kanalen. Den første av dem er linje 12 i fila."),
              }));
    // The caption goes by the 4 stored rows, not by the 16 lines of the file.
    EXPECT_EQ(program.window.caption(), captionText(4));
    EXPECT_FALSE(temporariesLeft());
}

// An export of more channels than the table holds stores the first ten and names those left out:
// all of them when they are few, the first five and a count of the rest when they are many.
TEST_F(Import, ExportOfMoreThanTenChannelsStoresTheFirstTenAndNamesAFewLeftOut) {
    // The cases sit on both sides of the limit: six channels left out (16 in all) are all named,
    // while seven (17 in all) give five names and "2 andre". The last case also checks the
    // grouping of thousands in both counts.
    const struct {
        int channels;
        const char* leftOut;
    } cases[] = {
        {12,
         "Fila har 12 kanaler, og bare de 10 første ble lagret. Disse ble ikke lagret: «m11» og «Helium»."},
        {16,
         "Fila har 16 kanaler, og bare de 10 første ble lagret. Disse ble ikke lagret: «m11», «m12», «m13», "
         "«m14», «m15» og «Helium»."},
        {17,
         "Fila har 17 kanaler, og bare de 10 første ble lagret. Disse 7 ble ikke lagret: «m11», «m12», "
         "«m13», «m14», «m15» og 2 andre."},
        {10010,
         "Fila har 10 010 kanaler, og bare de 10 første ble lagret. Disse 10 000 ble ikke lagret: «m11», "
         "«m12», «m13», «m14», «m15» og 9 995 andre."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        QStringList names, columns, fields;
        for (int i = 1; i <= c.channels; ++i) {
            // Two empty fields put each name above the third column of its channel, the reading.
            // The last channel is called Helium, so a list that names them all must end with it.
            names << QString() << QString()
                  << (i == c.channels ? QStringLiteral("Helium") : QStringLiteral("m%1").arg(i));
            columns << QStringLiteral("Time") << QStringLiteral("Time Relative [s]")
                    << QStringLiteral("Partial Pressure [mbar]");
            // The reading is the channel's own number, so the expected 1 to 10 shows both which
            // channels were stored and their order. The relative time is a quarter of that, so
            // taking the wrong field would show.
            fields << QStringLiteral("28/11/2022 13:51:12") << QString::number(0.25 * i)
                   << QString::number(i);
        }
        const QString file = writeLog(("Sourcefile\tx\r\n\r\n" + names.join('\t') + "\r\n" +
                                       columns.join('\t') + "\r\n" + fields.join('\t') + "\r\n")
                                          .toUtf8(),
                                      QStringLiteral("\\mange.asc"));
        EXPECT_EQ(run(file), Outcome::Done);
        const std::vector<StoredRow> stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].values, values({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // The column file ends with a break, which would otherwise give an empty eleventh part.
        const QStringList columnLines =
            QString::fromUtf8(columnFile()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(columnLines.size(), 10);
        // Ten columns from C end at L.
        EXPECT_EQ(columnLines.last(), QStringLiteral("m10") + kBlanks + QStringLiteral("[L]"));
        // The message follows the question and the line count. value() gives an empty string when
        // there is no third entry, so a missing message fails the comparison instead of reading
        // outside the list.
        EXPECT_EQ(program.window.transcript().value(2), QString::fromUtf8(c.leftOut));
        EXPECT_EQ(program.window.transcript().size(), 3);
    }
}

}  // namespace

namespace {

// The hand conversion of a residual gas analyser's export into the log form: the line of column
// names as the heading, and each scan's line with its relative time replaced by the start plus its
// milliseconds, in whole seconds.
QByteArray handConvertedRigExport(const QString& file) {
    // Reads in two stages: header lines until the column names are found, then scans. The start
    // must have been read by then, since every scan's time is counted from it. A file that can't
    // be opened gives an empty log.
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    QDateTime start;
    QByteArray out;
    bool data = false;
    for (QByteArray line : in.readAll().split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (data) {
            const qsizetype comma = line.indexOf(',');
            // Skips lines without fields, such as the empty piece that split() leaves after the
            // last break.
            if (comma < 0) continue;
            // Only the scan's clock field is dropped. The milliseconds stay as the second column,
            // where the log form has them.
            const QByteArray rest = line.mid(comma + 1);
            const qint64 ms = rest.left(rest.indexOf(',')).trimmed().toLongLong();
            // Whole-number division cuts the fraction off and never rounds up: 2999 ms adds 2
            // seconds.
            out += start.addSecs(ms / 1000).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() + ',' +
                   rest + "\r\n";
        } else if (line.startsWith("\"Date\",")) {
            // Split at the commas, the date is field 1 and the time of day field 3. value() gives
            // an empty field for a short line, and the start is then invalid.
            const QList<QByteArray> f = line.split(',');
            start = QDateTime::fromString(QString::fromLatin1(f.value(1) + ' ' + f.value(3)),
                                          QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        } else if (line.startsWith("\"Time\",\"ms\"")) {
            out += line + "\r\n";
            data = true;
        }
    }
    return out;
}

// The text of `utf8` as UTF-16 with its byte-order mark, in either byte order.
QByteArray utf16(const QByteArray& utf8, bool bigEndian) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    // Goes by UTF-16 units, not characters: a character outside the basic plane comes as two
    // surrogates, each written in the chosen byte order.
    for (const QChar c : text) {
        const auto unit = c.unicode();
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

}  // namespace

TEST_F(Import, RealRigExportsGiveWhatTheirHandConvertedLogsGive) {
    for (const char* name : {"200217-test1.csv", "Lewatit_Dry_25C_1%CO220230426122012.csv",
                             "Lewatit_Dry_25C_1%CO220230502133217.csv"}) {
        SCOPED_TRACE(name);
        const QString exported = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-rig/") + QLatin1String(name);
        if (!QFileInfo::exists(exported)) GTEST_SKIP() << "no shared test data";
        const QString log = writeLog(handConvertedRigExport(exported), QStringLiteral("\\hand.csv"));

        ASSERT_EQ(run(log), Outcome::Done);
        const std::vector<StoredRow> fromLog = rows();
        const QByteArray columnsFromLog = columnFile();
        const QString captionFromLog = program.window.caption();
        // Two nearly empty imports would also be equal, so the log must first have given a fair
        // number of rows.
        ASSERT_GT(fromLog.size(), 300u);

        ASSERT_EQ(run(exported), Outcome::Done);
        const std::vector<StoredRow> fromExport = rows();
        ASSERT_NO_FATAL_FAILURE(expectSameRows(fromExport, fromLog));
        EXPECT_EQ(columnFile(), columnsFromLog);
        EXPECT_EQ(program.window.caption(), captionFromLog);
        // Just the question and the line count: no line of these exports may be reported as not
        // stored.
        EXPECT_EQ(program.window.transcript().size(), 2)
            << program.window.transcript().join('\n').toStdString();
    }
}

// Checks the times counted from the header's start, one line without milliseconds and one short
// line, then two headers that must be refused.
TEST_F(Import, CraftedRigExportWithItsFaults) {
    // Kept apart from the scans because the second refused file below uses the same header without
    // the line of column names.
    const QByteArray head =
        "0000000004,scans,0000000092,DataLength\r\n"
        "\"header\",0000000003,\"lines\"\r\n"
        "\"Date\",31/12/2022,\"Time\",23:59:58\r\n"
        "\"Data\",2\r\n";
    const QString file = writeLog(head +
                                      "\"Time\",\"ms\",\"Carbon dioxide\",\"Scan 2 : none 0.40\",\r\n"
                                      "00:00:01,      1002,  7.89279e-09, -1.5e-12,\r\n"
                                      "00:00:01,      x,  7.9e-09, -1.5e-12,\r\n"  // no milliseconds
                                      "00:00:02,      2999,  8.1e-09,\r\n"         // the year turns
                                      "00:00:03,      3000,  8.2e-09, 2.5e-12,\r\n",
                                  QStringLiteral("\\rig.csv"));
    EXPECT_EQ(run(file), Outcome::Done);
    const std::vector<StoredRow> stored = rows();
    ASSERT_NO_FATAL_FAILURE(
        expectRows(stored, {
                               {at(2022, 12, 31, 23, 59, 59), values({7.89279e-09, -1.5e-12})},
                               {at(2023, 1, 1, 0, 0, 0), values({8.1e-09})},
                               {at(2023, 1, 1, 0, 0, 1), values({8.2e-09, 2.5e-12})},
                           }));
    // The milliseconds are padded with spaces in the file, so the two characters after the comma
    // are spaces.
    EXPECT_EQ(stored[0].text, QStringLiteral("2022/12/31  23:59:59,  "));
    EXPECT_EQ(columnFile(),
              ("Carbon dioxide" + kBlanks + "[C]\r\nScan 2 : none 0.40" + kBlanks + "[D]\r\n").toUtf8());
    EXPECT_TRUE(program.window.transcript().value(2).startsWith(QStringLiteral("1 linje ble ikke lagret")))
        << program.window.transcript().join('\n').toStdString();

    // A header without its start, or without its line of column names, stops the import with the
    // cause, and the earlier database stays.
    const struct {
        QByteArray content;
        const char* cause;
    } refused[] = {
        {"0000000001,scans,0000000092,DataLength\r\n\"Data\",1\r\n\"Time\",\"ms\",\"CO2\",\r\n00:00:01,1002,"
         "1,\r\n",
         "starttidspunktet («Date», dd/mm/åååå, «Time», tt:mm:ss) mangler"},
        {head + "00:00:01,1002,1,\r\n", "linja med kolonnenavn («Time», «ms», …) mangler"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.cause);
        const QString bad = writeLog(c.content, QStringLiteral("\\bad.csv"));
        EXPECT_NE(run(bad), Outcome::Done);
        EXPECT_TRUE(program.window.transcript().join('\n').contains(QString::fromUtf8(c.cause)))
            << program.window.transcript().join('\n').toStdString();
        // The 3 rows are those of rig.csv above, which must outlast both refused imports.
        EXPECT_EQ(rows().size(), 3u);
    }
}

// A log or an export saved as UTF-16 (with its byte-order mark, either byte order) is read as the
// text it is: the same rows, column file and line count as the same text in UTF-8.
TEST_F(Import, Utf16LogsAndExportsGiveWhatTheirUtf8Gives) {
    // The log's column names hold a three-byte and a four-byte UTF-8 sequence, and the latter
    // becomes a surrogate pair in UTF-16. Its last line has no break, and the export ends its
    // lines with a bare LF, so both kinds of ending are covered.
    std::vector<std::pair<std::string, QByteArray>> texts{
        {"log",
         "Tid,ms,H\xE2\x82\x82,CO\xF0\x9D\x9F\x9A,\r\n2012/12/03 10:15:30,5,1,2,\r\n2012/12/03 "
         "10:15:33,5,3,4,"},
        {"export",
         "Sourcefile\tprove.qmp\n\n\t\tH2\t\t\tCO2\t\nTime\tTime Relative [s]\tPartial Pressure "
         "[mbar]\tTime\tTime Relative [s]\tIon Current [A]\t\n28/11/2022 13:51:12\t0.000\t1.5e-011\t28/"
         "11/2022 13:51:12\t0.222\t2.5e-012\n"},
    };
    for (const char* shared : {"/real-analyser/tga-ms-log.csv", "/real-analyser/tga-ms-export.asc"}) {
        QFile file(QStringLiteral(BREMLO_SHARED_TESTDATA) + QLatin1String(shared));
        // The shared files are extra: when they are missing, the two texts above are still tested.
        if (file.open(QIODevice::ReadOnly)) texts.emplace_back(shared, file.readAll());
    }
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        const QString plain = writeLog(text, QStringLiteral("\\utf8.asc"));
        ASSERT_EQ(run(plain), Outcome::Done);
        const std::vector<StoredRow> expected = rows();
        const QByteArray columns = columnFile();
        // Without rows the comparisons below would hold for an import that read nothing.
        ASSERT_FALSE(expected.empty());
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
            const QString wide = writeLog(utf16(text, bigEndian), QStringLiteral("\\utf16.asc"));
            // Counted on the files themselves, apart from the import, since a break takes twice as
            // many bytes in UTF-16.
            EXPECT_EQ(AntallLinjer(wide), AntallLinjer(plain));
            ASSERT_EQ(run(wide), Outcome::Done) << program.window.transcript().join('\n').toStdString();
            const std::vector<StoredRow> stored = rows();
            ASSERT_EQ(stored.size(), expected.size());
            for (std::size_t i = 0; i < stored.size(); ++i) {
                ASSERT_EQ(stored[i].time, expected[i].time) << "row " << i;
                ASSERT_EQ(stored[i].text, expected[i].text) << "row " << i;
                ASSERT_EQ(stored[i].values, expected[i].values) << "row " << i;
            }
            EXPECT_EQ(columnFile(), columns);
        }
    }
}
