// Both exports on the real analyser log, imported as a user would: its time texts, its values, and
// its last line cut short after the third value.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include "core/textfiles.h"
#include "export_fixture.h"
#include "store/import_command.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const QString kLog = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");

// The log's lines after the heading, split at the commas.
QList<QStringList> logLines() {
    // Field 0 is the date and time, field 1 the relative time, and the values begin at field 2.
    // The last line has fewer fields than the others, so callers must not ask it for a field after
    // the third value, field 4.
    QList<QStringList> lines;
    LineReader reader(kLog);
    QByteArray line;
    // Reads the heading and drops it, so index 0 in the result is the first measurement.
    reader.next(line);
    while (reader.next(line)) lines.append(QString::fromLatin1(line).split(QLatin1Char(',')));
    return lines;
}

QJsonValue cell(const QJsonObject& book, const QString& name) {
    return book.value(QStringLiteral("cells")).toObject().value(name);
}

// The import keeps the log's date and time, two blanks apart, and adds the hundredths of the relative time.
void expectLineText(const QJsonValue& value, const QString& logTime) {
    EXPECT_TRUE(value.toString().startsWith(QString(logTime).replace(QLatin1Char(' '), QLatin1String("  "))))
        << value.toString().toStdString() << " for " << logTime.toStdString();
}

// Callers build the program with 0 columns, so no made-up column file is there before the import.
// The ASSERT leaves only this function when it fails; the calling test goes on.
void importLog(ExportProgram& program) {
    program.window.setOpenFileAnswer(kLog);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    const QStringList entries = program.window.columnEntries();
    // The combined export copies the selected column, and the test compares it with log field 8,
    // which is column I. The entry is found by its code, so its place in the list does not matter.
    for (int i = 0; i < entries.size(); ++i)
        if (HentKode(entries.at(i)) == QLatin1String("I")) program.window.selectColumn(i);  // "Carbondioxide"
}

}  // namespace

TEST(RealLogExport, SingleCycleCopiesTheLogsTextsAndValuesAndLeavesMissingOnesEmpty) {
    if (!QFileInfo::exists(kLog)) GTEST_SKIP() << "no shared test data";
    // Text1 is the minutes before the turning point and Text2 the minutes after it, so run 1 at
    // 14:10 reaches from 14:00 to 16:10 and run 2 at 15:15 starts from 15:05.
    ExportProgram program({"10", "120", "1", "2"}, 0);
    importLog(program);
    const QList<QStringList> log = logLines();
    // Run 1 from 14:00:00 (excluded) to 16:10:00; run 2 reaches past the log's cut-short last line.
    program.writeTurningPoints({at(2022, 11, 28, 14, 10, 0), at(2022, 11, 28, 15, 15, 0)});
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);

    // Year, month, day and time stand in falling order with fixed widths, so comparing the texts
    // compares the times. The <= also passes over a line at exactly 14:00:00, because the start of
    // the window is not part of the run.
    qsizetype first = 0;
    while (log.at(first).at(0) <= QLatin1String("2022/11/28 14:00:00")) ++first;
    const QJsonObject run1 = program.read(QStringLiteral("r_1.xlsx"), 3);
    expectLineText(cell(run1, QStringLiteral("A2")), log.at(first).at(0));
    const char* const columns[] = {"C", "D", "E", "F", "G", "H", "I"};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(columns[c]);
        EXPECT_EQ(cell(run1, QLatin1String(columns[c]) + QLatin1Char('2')).toDouble(),
                  log.at(first).at(c + 2).toDouble());
    }
    EXPECT_TRUE(cell(run1, QStringLiteral("J2")).isUndefined());

    qsizetype second = 0;
    while (log.at(second).at(0) <= QLatin1String("2022/11/28 15:05:00")) ++second;
    // Row 1 is the heading, so n lines end in row n + 1: three lines would fill rows 2 to 4. The
    // read below takes one row more to show that nothing follows the last line.
    const int lastRow = static_cast<int>(log.size() - second) + 1;
    const QJsonObject run2 = program.read(QStringLiteral("r_2.xlsx"), lastRow + 1);
    const QString last = QString::number(lastRow);
    expectLineText(cell(run2, QStringLiteral("A") + last), log.last().at(0));
    // E holds the third value, the last one on the cut-short line. The cells after it must be
    // missing and not hold 0, and the run still counts as done.
    EXPECT_EQ(cell(run2, QStringLiteral("E") + last).toDouble(), log.last().at(4).toDouble());
    EXPECT_TRUE(cell(run2, QStringLiteral("F") + last).isUndefined());
    EXPECT_TRUE(cell(run2, QStringLiteral("I") + last).isUndefined());
    EXPECT_TRUE(cell(run2, QStringLiteral("A") + QString::number(lastRow + 1)).isUndefined());
}

TEST(RealLogExport, CombinedRunsFromTheLargestCarbonDioxideReadingAndFailsOnTheCutShortLine) {
    if (!QFileInfo::exists(kLog)) GTEST_SKIP() << "no shared test data";
    ExportProgram program({"10", "20", "1", "1"}, 0);
    program.window.setAdsorption(true);
    importLog(program);
    const QList<QStringList> log = logLines();
    program.writeTurningPoints({at(2022, 11, 28, 14, 40, 0)});
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);

    // The first line holding the largest reading between 14:10 and 14:40 (both excluded), then 10 minutes
    // back.
    qsizetype maximum = -1;
    // Finds the expected peak from the log itself, independent of the export. The time test comes
    // before field 8 is read, which keeps the cut-short last line, outside this window, from being
    // indexed there.
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QString& time = log.at(i).at(0);
        if (time <= QLatin1String("2022/11/28 14:10:00") || time >= QLatin1String("2022/11/28 14:40:00"))
            continue;
        // The strict comparison keeps the earliest of several equal readings, and -1 means that
        // none has been found yet.
        if (maximum < 0 || log.at(i).at(8).toFloat() > log.at(maximum).at(8).toFloat()) maximum = i;
    }
    ASSERT_GE(maximum, 0);
    qsizetype zero = maximum;
    const QString pattern = QStringLiteral("yyyy/MM/dd HH:mm:ss");
    // Walks back from the peak to the earliest line not before the time 600 seconds earlier. With
    // a peak at 14:30:05 that time is 14:20:05, and if no line has it exactly, the next later line
    // is taken.
    const QString zeroTime =
        QDateTime::fromString(log.at(maximum).at(0), pattern).addSecs(-600).toString(pattern);
    while (zero > 0 && log.at(zero - 1).at(0) >= zeroTime) --zero;
    const QJsonObject book = program.read(QStringLiteral("r_Samlefil.xlsm"), 2);
    expectLineText(cell(book, QStringLiteral("A2")), log.at(zero).at(0));
    // The cell is narrowed to float so that both sides carry the same rounding; as doubles, a
    // reading kept in single precision could differ from the log's text in the last digits.
    EXPECT_EQ(static_cast<float>(cell(book, QStringLiteral("C2")).toDouble()), log.at(zero).at(8).toFloat());

    // A window that reaches the last line meets its missing reading.
    program.writeTurningPoints({at(2022, 11, 28, 15, 15, 0)});
    // A new base name keeps the workbook of the first export from being mistaken for a result of
    // the second one.
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("s"));
    // With 120 in Text2 the window reaches the end of the log. A missing reading that the single
    // export leaves as an empty cell makes the combined export fail, and no file may remain.
    program.setFields({"10", "120", "1", "1"});
    EXPECT_EQ(program.run(Export::Combined), Outcome::Failed);
    EXPECT_FALSE(QFile::exists(program.output(QStringLiteral("s_Samlefil.xlsm"))));
}

// The charts of the workbooks we write show the log's columns under its headings, over the filled
// rows only, with their values cached; the logarithmic chart holds the positive points itself, the
// linear one gives the chosen column an axis of its own.
TEST(RealLogExport, ChartsShowTheFilledRowsOfTheLogsColumnsByTheirHeadings) {
    if (!QFileInfo::exists(kLog)) GTEST_SKIP() << "no shared test data";
    ExportProgram program({"10", "120", "1", "1"}, 0);
    importLog(program);
    program.writeTurningPoints({at(2022, 11, 28, 15, 15, 0)});
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    const QList<QStringList> log = logLines();
    qsizetype first = 0;
    while (log.at(first).at(0) <= QLatin1String("2022/11/28 15:05:00")) ++first;
    const int lastRow = static_cast<int>(log.size() - first) + 1;  // the cut-short last line
    const QJsonObject book = program.read(QStringLiteral("r_1.xlsx"), 1);
    const QJsonArray charts = book[QStringLiteral("series")].toArray();
    ASSERT_EQ(charts.size(), 2);
    const QStringList headings = {"14",     "16",    "Water",        "Nitrogen.Carbonmonoxide",
                                  "Oxygen", "Argon", "Carbondioxide"};
    const QJsonArray linear = charts[0].toArray();
    const QJsonArray logarithmic = charts[1].toArray();
    ASSERT_EQ(linear.size(), headings.size());
    ASSERT_EQ(logarithmic.size(), headings.size());
    for (qsizetype i = 0; i < headings.size(); ++i) {
        SCOPED_TRACE(headings.at(i).toStdString());
        const QJsonObject s = linear[i].toObject();
        const QString letter(QChar(static_cast<char16_t>(u'C' + i)));
        // C to E hold a value on the cut-short last line, F to I do not.
        const int last = i < 3 ? lastRow : lastRow - 1;
        EXPECT_EQ(s[QStringLiteral("name")].toString(), headings.at(i));
        EXPECT_EQ(s[QStringLiteral("y")].toString(),
                  QStringLiteral("Data!$%1$2:$%1$%2").arg(letter).arg(last));
        EXPECT_EQ(s[QStringLiteral("x")].toString(), QStringLiteral("Data!$B$2:$B$%1").arg(last));
        EXPECT_EQ(s[QStringLiteral("count")].toInt(), last - 1);
        EXPECT_EQ(s[QStringLiteral("values")].toArray().size(), last - 1);
        EXPECT_EQ(s[QStringLiteral("values")].toArray()[0].toDouble(), log.at(first).at(i + 2).toDouble());

        const QJsonObject p = logarithmic[i].toObject();
        EXPECT_EQ(p[QStringLiteral("name")].toString(), headings.at(i));
        EXPECT_EQ(p[QStringLiteral("y")].toString(), QStringLiteral("points"));
        int positive = 0;
        for (qsizetype line = first; line < log.size(); ++line)
            positive += log.at(line).size() > i + 2 && !log.at(line).at(i + 2).isEmpty() &&
                        log.at(line).at(i + 2).toDouble() > 0;
        EXPECT_EQ(p[QStringLiteral("count")].toInt(), positive);
        for (const QJsonValue v : p[QStringLiteral("values")].toArray()) EXPECT_GT(v.toDouble(), 0);
    }

    // The chosen column (I) on an axis of its own in the linear chart.
    EXPECT_EQ(book[QStringLiteral("rightAxes")].toArray(),
              (QJsonArray{QJsonArray{QJsonObject{{"title", "Carbondioxide"},
                                                 {"series", QJsonArray{"Carbondioxide"}}}},
                          QJsonArray{}}));

    // The combined workbook prints as wide as the page, its times and headings on every page.
    program.writeTurningPoints({at(2022, 11, 28, 14, 40, 0)});
    program.setFields({"10", "20", "1", "1"});
    program.window.setAdsorption(true);
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("s"));
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    const QJsonObject combined = program.read(QStringLiteral("s_Samlefil.xlsm"), 1);
    EXPECT_EQ(combined[QStringLiteral("print")].toObject(),
              (QJsonObject{{"titles", "Data!$A:$B,Data!$1:$1"}, {"fitToWidth", true}}));
    const QJsonObject run = combined[QStringLiteral("series")].toArray()[0].toArray()[0].toObject();
    EXPECT_TRUE(run[QStringLiteral("y")].toString().startsWith(QStringLiteral("Data!$C$2:$C$")));
    EXPECT_FALSE(run[QStringLiteral("y")].toString().endsWith(QStringLiteral("32767")));
    EXPECT_GT(run[QStringLiteral("count")].toInt(), 1);
    // Counted as 0, the rows a shorter run lacks would draw a line to the origin.
    EXPECT_EQ(combined[QStringLiteral("blanks")].toArray(), QJsonArray{"gap"});
    EXPECT_EQ(book[QStringLiteral("blanks")].toArray()[0], QJsonValue("gap"));
}
