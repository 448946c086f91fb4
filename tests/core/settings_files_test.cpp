// The settings file and the column file as start-up reads them, through a started program.
#include <gtest/gtest.h>

#include "core/textfiles.h"
#include "support/test_program.h"

using namespace bremlo;
using bremlo::test::TestProgram;

namespace {

// The six fields in the order of the settings line: Text4, Text6, Text5, Text3, Text1, Text2.
QStringList fieldsInLineOrder(const ScriptedWindow& window) {
    // Walks kSettingsOrder, so entry i of the result answers to piece i of the settings line and
    // can be compared with it directly.
    QStringList texts;
    for (const Field field : kSettingsOrder) texts.append(window.fieldText(field));
    return texts;
}

// The field texts when no settings line has been applied, in line order as well: Text4 holds 1,
// Text6 holds 30, and so on to Text2 with 120.
const QStringList kDefaults = {"1", "30", "200", "230", "10", "120"};

}  // namespace

// A line is applied when it splits into at least six pieces at "!", and what follows the sixth is
// ignored. "!!!!!" has five separators and so six empty pieces, which empties every field, while
// an empty line is a single piece and leaves the defaults.
TEST(HentOppsett, AppliesTheFirstSixPiecesOnly) {
    const struct {
        QByteArray line;
        QStringList fields;
    } cases[] = {
        {"5!9!180!200!15!100\r\n", {"5", "9", "180", "200", "15", "100"}},
        {"5!9!180!200!15!100!x\r\n", {"5", "9", "180", "200", "15", "100"}},
        {"1!30!200!230!10\r\n", kDefaults},                               // five pieces change nothing
        {"1!!200!230!10!120\r\n", {"1", "", "200", "230", "10", "120"}},  // an empty piece empties its field
        {"!!!!!\r\n", {"", "", "", "", "", ""}},
        {"\r\n", kDefaults},
        {"", kDefaults},
        {"7!8!9!10!11!12", {"7", "8", "9", "10", "11", "12"}},          // no final break
        {"7!8!9!10!11!12\nrest\n", {"7", "8", "9", "10", "11", "12"}},  // only the first line counts
    };
    for (const auto& c : cases) {
        TestProgram program;
        // The file has to be in place before start(), which is when it is read.
        program.folder.writeFile(QStringLiteral("\\Oppsett.txt"), c.line);
        program.start();
        EXPECT_EQ(fieldsInLineOrder(program.window), c.fields) << c.line.toPercentEncoding().constData();
    }
}

TEST(HentOppsett, MissingFileKeepsTheDefaults) {
    TestProgram program;
    program.start();
    EXPECT_EQ(fieldsInLineOrder(program.window), kDefaults);
}

// A "!" inside a field is written as it stands and splits the line again on reading. Text3 with
// "2!3" turns six fields into seven pieces: 1, empty, 200, 2, 3, 10, 120. The second program gives
// Text3 the 2, Text1 the 3 and Text2 the 10, and the 120 is dropped as the seventh piece.
TEST(HentOppsett, ReadsTheLineThatExitWrote) {
    TestProgram first;
    first.start();
    first.window.setFieldText(Field::Text3, QStringLiteral("2!3"));  // a "!" typed into a field
    first.window.setFieldText(Field::Text6, QString());
    first.session->saveSettings();
    EXPECT_EQ(first.folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("1!!200!2!3!10!120\r\n"));

    // The line comes back without its CR LF, so the second file has no final break; start-up reads
    // it all the same.
    const QString line = HentFraFil(first.folder.file(QStringLiteral("\\Oppsett.txt")));
    TestProgram second;
    second.folder.writeFile(QStringLiteral("\\Oppsett.txt"), line.toUtf8());
    second.start();
    EXPECT_EQ(fieldsInLineOrder(second.window),
              (QStringList{"1", "", "200", "2", "3", "10"}));  // fields shift
}

// The first entry that contains CO2 is chosen, even when a later one matches exactly: "m/z 44
// (CO2)" at 0 wins over "CO2" at 1. Without a match the selection is -1.
TEST(HentKolonner, SelectsTheFirstEntryHoldingCO2) {
    const struct {
        QStringList headings;
        int selected;
    } cases[] = {
        {{"H2", "CO2", "O2"}, 1},
        {{"co2"}, -1},  // letter case counts
        {{"H2", "O2"}, -1},
        {{"m/z 44 (CO2)", "CO2"}, 0},  // anywhere in the entry
        {{""}, -1},
    };
    for (const auto& c : cases) {
        TestProgram program;
        bremlo::test::writeColumnFile(program.folder, c.headings);
        program.start();
        const QStringList entries = program.window.columnEntries();
        // The loop below indexes both lists by the same number, so unequal sizes must end the test
        // first.
        ASSERT_EQ(entries.size(), c.headings.size());
        EXPECT_EQ(program.window.selectedColumn(), c.selected) << c.headings.join(',').toStdString();
        // An entry is the heading, twenty blanks and the column letter in brackets. Letters start
        // at C, so index 0 ends in [C] and index 1 in [D].
        for (qsizetype i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries.at(i), c.headings.at(i) + QString(20, QLatin1Char(' ')) + QLatin1Char('[') +
                                         QChar(char16_t(u'C' + i)) + QLatin1Char(']'));
    }
}

// Ties the entry format to HentKode: CO2 is second in the file and gets the letter D, which
// HentKode takes back out of the selected text.
TEST(HentKolonner, CodeOfTheSelectedEntryIsItsLetter) {
    TestProgram program;
    bremlo::test::writeColumnFile(program.folder, {"H2", "CO2", "O2"});
    program.start();
    EXPECT_EQ(HentKode(program.window.currentColumnText()), QStringLiteral("D"));
}

TEST(HentKolonner, NoFileLeavesTheListEmpty) {
    TestProgram program;
    program.start();
    // Fills the list first, so that the test shows HentKolonner emptying it and not merely leaving
    // an empty list as it was.
    program.window.setColumnEntries({QStringLiteral("old")}, 0);
    program.session->HentKolonner();
    EXPECT_TRUE(program.window.columnEntries().isEmpty());
    EXPECT_EQ(program.window.selectedColumn(), -1);
    program.session->selectFirstColumnIfBlank();  // clicking the empty list changes nothing
    EXPECT_EQ(program.window.selectedColumn(), -1);
}

TEST(HentKolonner, ReadsWindows1252AndLoneLineFeeds) {
    TestProgram program;
    const QByteArray blanks(20, ' ');
    // The byte b0 is the degree sign in Windows-1252 and is not valid UTF-8 by itself, which is
    // what makes the reader change encoding. The literal is split after it because a hex escape
    // takes in every hex digit that follows, the C included.
    program.folder.writeFile(QStringLiteral("\\Kolonner.txt"),
                             "Temp \xb0"
                             "C" +
                                 blanks + "[C]\nCO2" + blanks + "[D]\n");
    program.start();
    const QString gap(20, QLatin1Char(' '));
    EXPECT_EQ(program.window.columnEntries(),
              (QStringList{QStringLiteral("Temp °C") + gap + QStringLiteral("[C]"),
                           QStringLiteral("CO2") + gap + QStringLiteral("[D]")}));
    EXPECT_EQ(program.window.selectedColumn(), 1);
}
