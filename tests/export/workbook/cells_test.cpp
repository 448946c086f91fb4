// Cell values, formats and formulas as an independent reader sees them after saving.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>
#include <limits>
#include <stdexcept>

#include "export/workbook/workbook.h"
#include "workbook_test_support.h"

using bremlo::xlsx::Chart;
using bremlo::xlsx::Workbook;
using bremlo::xlsx::WorkbookError;
using bremlo::xlsx::Worksheet;

namespace {

// Each cell reads back as three values: type, content and number format. The answer is keyed by
// the query's own text, so the same string must be used to ask and to look up. A cell that is not
// there gives an empty array, and its type then reads as an empty text.
QJsonArray cell(const QJsonObject& read, const QString& query, const QString& ref) {
    return read[query].toObject()[ref].toArray();
}

}  // namespace

TEST(WorkbookCells, ValuesOfEveryKindReadBackExactly) {
    QTemporaryDir dir;
    const QString path = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    // Values that a short decimal form would spoil: 17 significant digits, the smallest subnormal,
    // and 2^53 + 1, which the compiler already rounds to 9007199254740992. The comparison treats
    // -0.0 and 0.0 as equal, so the sign of zero is not tested.
    const double numbers[] = {0.1,      1.083137e-11, -2.5e-12, 123456789.12345679, 1e300, -0.0,
                              4.9e-324, 90.5,         1.0 / 3,  9007199254740993.0, -7};
    const QString texts[] = {QStringLiteral("18.12.2026 11:30:00"), QStringLiteral("Æ ø å <&> \"q\""),
                             QStringLiteral("  space around  "), QStringLiteral("two\nlines")};
    {
        Workbook book = Workbook::open(path);
        auto& sheet = book.worksheet(1);
        // Rows and columns count from 1 and row 1 is the header, so value i lands in row i + 2.
        // The eleven numbers fill C2 to C12.
        for (int i = 0; i < static_cast<int>(std::size(numbers)); ++i) sheet.setNumber(i + 2, 3, numbers[i]);
        for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) sheet.setText(i + 2, 1, texts[i]);
        sheet.setDateTime(2, 4, 46374.5);  // 18 December 2026, noon
        // A cell's number cannot hold NaN, so the value is expected back as an error cell, type
        // "e", and not as a broken number.
        sheet.setNumber(3, 4, std::numeric_limits<double>::quiet_NaN());
        sheet.setText(1, 1, QStringLiteral("Time&Date"));  // over the template's own header
        book.save();
    }
    const QString query = QStringLiteral("cells:1:A1:D14");
    const QJsonObject read = wbtest::readBack(path, {query});
    for (int i = 0; i < static_cast<int>(std::size(numbers)); ++i) {
        const QJsonArray c = cell(read, query, QStringLiteral("C%1").arg(i + 2));
        ASSERT_EQ(c.size(), 3) << i;
        EXPECT_EQ(c[0].toString(), QStringLiteral("n"));
        // Exact equality, not a tolerance: the text in the file must give back the very same
        // double.
        EXPECT_EQ(c[1].toDouble(), numbers[i]) << "row " << i + 2;
    }
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        const QJsonArray c = cell(read, query, QStringLiteral("A%1").arg(i + 2));
        EXPECT_EQ(c[0].toString(), QStringLiteral("s"));
        EXPECT_EQ(c[1].toString(), texts[i]);
    }
    EXPECT_EQ(cell(read, query, QStringLiteral("A1"))[1].toString(), QStringLiteral("Time&Date"));
    const QJsonArray date = cell(read, query, QStringLiteral("D2"));
    EXPECT_EQ(date[0].toString(), QStringLiteral("d"));
    EXPECT_EQ(date[1].toString(), QStringLiteral("2026-12-18T12:00:00"));
    // A date in a sheet is a plain number and only its format makes a reader see a date, so
    // setDateTime must have set one with a year in it.
    EXPECT_TRUE(date[2].toString().contains(QStringLiteral("yyyy"))) << date[2].toString().toStdString();
    EXPECT_EQ(cell(read, query, QStringLiteral("D3"))[0].toString(), QStringLiteral("e"));
    // Column B keeps the template's formulas.
    EXPECT_EQ(cell(read, query, QStringLiteral("B5"))[0].toString(), QStringLiteral("f"));
}

TEST(WorkbookCells, DimensionStaysTrueAndWorkbookRecalculatesOnLoad) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    {
        Workbook book = Workbook::open(path);
        // Row 40, column 26 is Z40, far outside the fixture's cells, so the stated dimension has
        // to grow. Sheets are numbered in the workbook's order, not by part name: worksheet 1 is
        // stored in sheet2.xml and worksheet 2 in sheet1.xml.
        book.worksheet(1).setNumber(40, 26, 1);
        book.worksheet(2).setText(5, 2, QStringLiteral("x"));
        book.save();
    }
    const wbtest::Parts parts = wbtest::readZip(path);
    EXPECT_NE(parts.at("xl/worksheets/sheet2.xml").find("<dimension ref=\"A1:Z40\"/>"), std::string::npos);
    EXPECT_NE(parts.at("xl/worksheets/sheet1.xml").find("<dimension ref=\"B5\"/>"), std::string::npos);
    // Stored formula results may be out of date after cells are changed, so the file asks the
    // spreadsheet program to calculate everything when it opens it.
    EXPECT_NE(parts.at("xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    // Rows and cells stay in ascending order with their references.
    const std::string& sheet = parts.at("xl/worksheets/sheet2.xml");
    // The search for row 40 would also pass if that row were missing, because npos is the largest
    // value; the check for Z40 just below rules that out.
    EXPECT_LT(sheet.find("<row r=\"3\""), sheet.find("<row r=\"40\""));
    EXPECT_NE(sheet.find("<c r=\"Z40\"><v>1</v></c>"), std::string::npos);
}

TEST(WorkbookCells, ValueKeepsFormatAndReplacesFormulaWithTheChainMended) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    {
        Workbook book = Workbook::open(path);
        auto& sheet = book.worksheet(1);
        sheet.setNumber(1, 2, 8);  // B1 carries format 1 ("0.00")
        sheet.setNumber(2, 2, 4);  // B2 held a formula, first in the chain with the sheet's id
        book.save();
    }
    const QString query = QStringLiteral("cells:1:A1:C3");
    const QJsonObject read = wbtest::readBack(path, {query});
    EXPECT_EQ(cell(read, query, QStringLiteral("B1"))[2].toString(), QStringLiteral("0.00"));
    EXPECT_EQ(cell(read, query, QStringLiteral("B2"))[0].toString(), QStringLiteral("n"));
    EXPECT_EQ(cell(read, query, QStringLiteral("C3"))[0].toString(), QStringLiteral("f"));
    const std::string chain = wbtest::readZip(path).at("xl/calcChain.xml");
    EXPECT_EQ(chain.find("B2"), std::string::npos);
    // An entry without i belongs to the same sheet as the one before it. B2 carried the id for the
    // entries after it, so when B2 goes the id has to move to C2, or C2 and C3 would lose their
    // sheet.
    EXPECT_NE(chain.find("<c r=\"C2\" i=\"3\"/><c r=\"C3\"/>"), std::string::npos) << chain;
}

TEST(WorkbookCells, ClearRemovesValueFormatAndFormulasAndTheEmptyChain) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    {
        Workbook book = Workbook::open(path);
        auto& sheet = book.worksheet(1);
        sheet.clear(1, 2);    // a formatted value
        sheet.clear(2, 2);    // a formula
        sheet.clear(2, 3);    // the first cell of a shared formula: C3 takes its text over
        sheet.clear(90, 90);  // nothing there
        book.save();
    }
    const QString query = QStringLiteral("cells:1:A1:C3");
    const QJsonObject cells = wbtest::readBack(path, {query})[query].toObject();
    // Unlike writing a value, which keeps the format, clear removes the cell altogether. An empty
    // cell that still had its format would be listed by the reader.
    EXPECT_FALSE(cells.contains(QStringLiteral("B1")));
    EXPECT_FALSE(cells.contains(QStringLiteral("B2")));
    EXPECT_FALSE(cells.contains(QStringLiteral("C2")));
    EXPECT_EQ(cells[QStringLiteral("C3")].toArray()[1].toString(), QStringLiteral("=A3+1"));
    wbtest::Parts parts = wbtest::readZip(path);
    // In a shared formula only the first cell has the text and the others refer to it by si. With
    // C2 gone, C3 must hold the text itself, moved one row down to A3+1, and the range shrinks to
    // C3 alone.
    EXPECT_NE(parts.at("xl/worksheets/sheet2.xml").find("<f t=\"shared\" si=\"0\" ref=\"C3:C3\">A3+1</f>"),
              std::string::npos);
    EXPECT_NE(parts.at("xl/calcChain.xml").find("<c r=\"C3\" i=\"3\"/></calcChain>"), std::string::npos);
    EXPECT_EQ(parts.at("xl/worksheets/sheet2.xml").find("<c r=\"B1\""), std::string::npos);

    {
        Workbook book = Workbook::open(path);
        // This overwrites the last formula, so the calculation chain has no entries left. The part
        // must then go together with its relationship and its content type, as either one left
        // behind would point to a part that is not there.
        book.worksheet(1).setText(3, 3, QStringLiteral("no formula left"));
        book.save();
    }
    parts = wbtest::readZip(path);
    EXPECT_EQ(parts.count("xl/calcChain.xml"), 0u);
    EXPECT_EQ(parts.at("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(parts.at("[Content_Types].xml").find("calcChain"), std::string::npos);
}

TEST(WorkbookCells, CellsOutsideTheSheetAreErrors) {
    QTemporaryDir dir;
    Workbook book = Workbook::open(wbtest::writeFixture(dir.path(), wbtest::fixtureParts()));
    auto& sheet = book.worksheet(1);
    // Row and column just below 1, one past the last row, one past the last column, and both
    // negative. The limits are 1048576 rows and 16384 columns, and the cell at both limits is
    // still valid, as the last check shows.
    const std::pair<int, int> outside[] = {{0, 1}, {1, 0}, {1048577, 1}, {1, 16385}, {-3, -3}};
    for (const auto& [row, column] : outside) {
        EXPECT_THROW(sheet.setNumber(row, column, 1), WorkbookError) << row << "," << column;
        EXPECT_THROW(sheet.clear(row, column), WorkbookError);
    }
    EXPECT_NO_THROW(sheet.setText(1048576, 16384, QStringLiteral("last")));
}

TEST(WorkbookCells, ChartCachesOfChangedCellsGoAndOthersStay) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    {
        Workbook book = Workbook::open(path);
        book.worksheet(1).setNumber(3, 1, 5);  // A3: in both charts' Ark1!$A$2:$A$3, not in $C$2:$C$3
        book.save();
    }
    const wbtest::Parts parts = wbtest::readZip(path);
    // Whether the reference to `area` still carries its cached values.
    auto cached = [](const std::string& chart, const std::string& area) {
        const size_t at = chart.find(area + "</c:f>");
        if (at == std::string::npos) throw std::runtime_error("no reference " + area);
        return chart.compare(at + area.size() + 6, 12, "<c:numCache>") == 0;
    };
    // One chart writes the sheet name in quotes and the other without. Both forms must be
    // recognised as the changed sheet, or an old value would stay in the chart.
    EXPECT_FALSE(cached(parts.at("xl/charts/chart1.xml"), "'Ark1'!$A$2:$A$3"));
    EXPECT_TRUE(cached(parts.at("xl/charts/chart1.xml"), "Ark1!$C$2:$C$3"));
    EXPECT_FALSE(cached(parts.at("xl/charts/chart2.xml"), "Ark1!$A$2:$A$3"));
    EXPECT_TRUE(cached(parts.at("xl/charts/chart2.xml"), "Ark1!$C$2:$C$3"));
}

TEST(WorkbookCells, ChartPointsAreTheLastWrittenAndStayThroughASecondSave) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    // Finds the chart by its content, so the test does not depend on the part's name, and returns
    // a copy, since the archive read here is gone when the lambda ends.
    const auto scatterPart = [&path] {
        for (const auto& [name, bytes] : wbtest::readZip(path)) {
            if (name.rfind("xl/charts/", 0) == 0 && bytes.find("scatterChart") != std::string::npos)
                return bytes;
        }
        throw std::runtime_error("no scatter chart");
    };
    const std::string pt = "<c:pt idx=\"";
    const std::string cache = "<c:formatCode>General</c:formatCode><c:ptCount val=\"3\"/>";
    std::string saved;
    {
        Workbook book = Workbook::open(path);
        Worksheet& data = book.worksheet(1);
        Chart& scatter = book.worksheet(2).chart(2);
        scatter.fitSeriesToRows(data, 2, {{1, {1.0, 2.0}}, {3, {7.0, 8.0}}});
        // The second call replaces the first: three rows from row 2 on, column 1 for x and column
        // 3 for y. The missing middle value of column 3 leaves out point 1, while the count stays
        // 3 and the next point keeps index 2, so it still belongs to its own row.
        scatter.fitSeriesToRows(data, 2, {{1, {1.0, 2.5, 3.0}}, {3, {-4.0, bremlo::xlsx::kNoValue, 1e-11}}});
        book.save();
        saved = scatterPart();
        EXPECT_NE(saved.find("<c:numCache>" + cache + pt + "0\"><c:v>1</c:v></c:pt>" + pt +
                             "1\"><c:v>2.5</c:v></c:pt>" + pt + "2\"><c:v>3</c:v></c:pt></c:numCache>"),
                  std::string::npos)
            << saved;
        EXPECT_NE(saved.find("<c:numCache>" + cache + pt + "0\"><c:v>-4</c:v></c:pt>" + pt +
                             "2\"><c:v>1e-11</c:v></c:pt></c:numCache>"),
                  std::string::npos)
            << saved;
        EXPECT_EQ(saved.find("<!--"), std::string::npos);
        EXPECT_EQ(saved.find("<c:v>7</c:v>"), std::string::npos);
        // Saving again without a change must give the same chart bytes: the points may not be
        // lost, doubled or written in another way because they were already saved once.
        book.save();
    }
    EXPECT_EQ(scatterPart(), saved);
}

TEST(WorkbookCells, RowsAndCellsOutOfOrderAreWrittenInOrder) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    // Row 4 comes first and is split in two, C2 stands before A2, and B4 occurs twice. Expected
    // are sorted rows and cells, one row 4, and the later B4, value 5. The new A3 must find its
    // place between rows 2 and 4.
    parts["xl/worksheets/sheet1.xml"] =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"4\"><c r=\"B4\"><v>1</v></c></row><row r=\"2\"><c r=\"C2\"><v>2</v></c><c "
        "r=\"A2\"><v>3</v></c>"
        "</row><row r=\"4\"><c r=\"A4\"><v>4</v></c><c r=\"B4\"><v>5</v></c></row></sheetData></worksheet>";
    const QString path = wbtest::writeFixture(dir.path(), parts);
    {
        Workbook book = Workbook::open(path);
        book.worksheet(2).setNumber(3, 1, 6);
        book.save();
    }
    EXPECT_NE(
        wbtest::readZip(path)
            .at("xl/worksheets/sheet1.xml")
            .find("<dimension ref=\"A2:C4\"/><sheetData><row r=\"2\"><c r=\"A2\"><v>3</v></c><c "
                  "r=\"C2\"><v>2</v>"
                  "</c></row><row r=\"3\"><c r=\"A3\"><v>6</v></c></row><row r=\"4\"><c r=\"A4\"><v>4</v></c>"
                  "<c r=\"B4\"><v>5</v></c></row></sheetData>"),
        std::string::npos);
}

TEST(WorkbookCells, DateTimeInAWorkbookWithoutStylesAddsThem) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    parts.erase("xl/styles.xml");
    // The styles part and its relationship are taken out together, so the workbook lacks styles
    // instead of pointing to a missing part. The + 2 includes the closing "/>" in what is erased.
    std::string& rels = parts["xl/_rels/workbook.xml.rels"];
    const size_t rel = rels.find("<Relationship Id=\"rId3\"");
    rels.erase(rel, rels.find("/>", rel) + 2 - rel);
    const QString path = wbtest::writeFixture(dir.path(), parts);
    {
        Workbook book = Workbook::open(path);
        // A quarter of a day is 06:00. The reader can only report type "d" if the cell has a date
        // format, so the styles part must have been made and linked to the workbook.
        book.worksheet(1).setDateTime(5, 1, 45000.25);
        book.save();
    }
    const QString query = QStringLiteral("cells:1:A5:A5");
    const QJsonArray date = cell(wbtest::readBack(path, {query}), query, QStringLiteral("A5"));
    EXPECT_EQ(date[0].toString(), QStringLiteral("d"));
    EXPECT_EQ(date[1].toString(), QStringLiteral("2023-03-15T06:00:00"));
}
