// Every part a save writes is XML 1.0, whatever characters the titles and cell texts hold.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <vector>

#include "export/workbook/workbook.h"
#include "workbook_test_support.h"

using bremlo::xlsx::Workbook;

namespace {

// Runs awkward characters through cell texts and chart titles, then checks that the saved parts
// are strict XML and that the text comes back as expected. Each TextCase pairs an input with two
// results, because cells can keep characters by escaping them while titles have them replaced.
// textCases builds the list, the first test writes it by save and again by saveAs, and
// strictProblems reports what the strict reader objects to. The second test starts from a file
// that is already broken.
struct TextCase {
    QString text;
    QString cell;   // as a spreadsheet program shows the cell
    QString title;  // as the chart title reads back
};

// Built from single UTF-16 units so that a text can hold a NUL or half of a surrogate pair.
QString chars(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t u : units) text += QChar(u);
    return text;
}

// Every control character, the non-characters and lone surrogates XML cannot hold, and texts shaped
// like the format's own escapes.
std::vector<TextCase> textCases() {
    std::vector<TextCase> cases;
    for (char16_t u = 0; u < 0x20; ++u) {
        const QString text = chars({u'a', u, u'b'});
        // The cell gives every control character back unchanged. A title keeps only the line feed
        // and shows the others, tab and lone carriage return included, as a space.
        cases.push_back({text, text, u == u'\n' ? text : QStringLiteral("a b")});
    }
    cases.push_back({QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb"), QStringLiteral("a\nb")});
    for (const char16_t u : {char16_t(0x7F), char16_t(0x85), char16_t(0xFFFE), char16_t(0xFFFF)})
        cases.push_back({chars({u'a', u, u'b'}), chars({u'a', u, u'b'}), QStringLiteral("a b")});
    // Half a pair is no character, so even the cell cannot keep it and shows U+FFFD instead. The
    // complete pair in the next case passes unchanged.
    for (const char16_t u : {char16_t(0xD800), char16_t(0xDFFF)})
        cases.push_back({chars({u'a', u, u'b'}), chars({u'a', 0xFFFD, u'b'}), QStringLiteral("a b")});
    cases.push_back({QStringLiteral("a😀b"), QStringLiteral("a😀b"), QStringLiteral("a😀b")});
    // A reader takes _x0041_ in a cell for the letter A, so such literal text must be escaped on
    // writing. The last three have too few digits, no hex digits or no leading underscore, and
    // must come back unchanged too.
    for (const char* text : {"_x0041_", "_x00e6__x0001_", "_x005F_x0041_", "_x004_", "_xZZZZ_", "x0041_"}) {
        const QString t = QString::fromLatin1(text);
        cases.push_back({t, t, t});
    }
    return cases;
}

QStringList strictProblems(const QString& path) {
    QStringList problems;
    for (const QJsonValue p :
         wbtest::readBack(path, {QStringLiteral("strict")})[QStringLiteral("strict")].toArray())
        problems << p.toString();
    return problems;
}

}  // namespace

TEST(WorkbookCharacters, TitlesAndTextsOfAnyCharactersGiveStrictPartsThatReadBackAsMended) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    const std::vector<TextCase> cases = textCases();
    QString title;
    QString titleRead;
    for (const TextCase& c : cases) {
        title += c.text + QLatin1Char('|');
        titleRead += c.title + QLatin1Char('|');
    }
    {
        // The title commands' way: the file itself rewritten.
        Workbook book = Workbook::open(path);
        // Case i goes to row i + 5, the same offset that the reading loop uses below.
        for (size_t i = 0; i < cases.size(); ++i)
            book.worksheet(1).setText(static_cast<int>(i) + 5, 1, cases[i].text);
        book.worksheet(2).chart(1).setTitle(title);
        book.worksheet(2).chart(2).setTitle(title);
        // The title is already mended when read from the open workbook, before the save.
        EXPECT_EQ(book.worksheet(2).chart(1).title(), titleRead);
        book.save();
    }
    // And an export's way: a new file made from it, its charts moved.
    const QString made = dir.filePath(QStringLiteral("made.xlsx"));
    {
        Workbook book = Workbook::open(path);
        // A2 lies in the category range of both charts in this fixture, so the change affects
        // their cached values as well as the sheet.
        book.worksheet(1).setNumber(2, 1, 4);
        book.worksheet(2).chart(1).setCategoryAxisMinimum(1);
        book.saveAs(made);
    }
    // The second file was made from the first, so its texts have been through loading and writing
    // twice. An escape added or undone once too often would show here.
    for (const QString& file : {path, made}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(strictProblems(file), QStringList());
        const QString shown = QStringLiteral("shown:1:A5:A%1").arg(cases.size() + 4);
        const QJsonObject read = wbtest::readBack(file, {shown, QStringLiteral("charts:2")});
        const QJsonObject cells = read[shown].toObject();
        for (size_t i = 0; i < cases.size(); ++i) {
            EXPECT_EQ(cells[QStringLiteral("A%1").arg(i + 5)].toString(), cases[i].cell)
                << "case " << i << ": " << cases[i].text.toStdString();
        }
        for (const QJsonValue chart : read[QStringLiteral("charts:2")].toArray())
            EXPECT_EQ(chart[QStringLiteral("title")].toString(), titleRead);
    }
}

TEST(WorkbookCharacters, AChartBrokenByAControlCharacterIsMendedByTheNextSave) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    // As an earlier writer left it: character references XML 1.0 does not allow, in a title and a cell.
    std::string& chart = parts["xl/charts/chart2.xml"];
    // The lengths given here and for the cell below, 16 and 22, are those of the exact strings
    // searched for and must follow them if the fixture changes.
    chart.replace(chart.find("<a:t>Linje</a:t>"), 16, "<a:t>Lin&#11;je&#1;</a:t>");
    std::string& sheet = parts["xl/worksheets/sheet2.xml"];
    sheet.replace(sheet.find("<c r=\"A3\"><v>2</v></c>"), 22,
                  "<c r=\"A3\" t=\"inlineStr\"><is><t>to&#2;</t></is></c>");
    const QString path = wbtest::writeFixture(dir.path(), parts);
    const QString made = dir.filePath(QStringLiteral("made.xlsx"));
    {
        Workbook book = Workbook::open(path);
        book.worksheet(1).setNumber(2, 1, 4);
        book.worksheet(2).chart(1).setCategoryAxisMinimum(1);
        book.saveAs(made);
    }
    EXPECT_EQ(strictProblems(made), QStringList());
    const QJsonObject read =
        wbtest::readBack(made, {QStringLiteral("charts:2"), QStringLiteral("shown:1:A3:A3")});
    // The reader lists the chart from chart2.xml first. Forbidden references found in a file are
    // dropped, giving Linje without a gap, unlike the space put in by setTitle.
    EXPECT_EQ(read[QStringLiteral("charts:2")].toArray()[0][QStringLiteral("title")].toString(),
              QStringLiteral("Linje"));
    EXPECT_EQ(read[QStringLiteral("shown:1:A3:A3")][QStringLiteral("A3")].toString(), QStringLiteral("to"));
}
