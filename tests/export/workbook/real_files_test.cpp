// Workbooks saved by a spreadsheet application (../shared/testdata/excel-made), edited by the layer.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include "export/workbook/workbook.h"
#include "workbook_test_support.h"

using bremlo::xlsx::Workbook;

// The macro declares the variable in the test's own scope, so it cannot be wrapped in a block.
// GTEST_SKIP returns from the function it stands in, so it belongs directly in a test body, and
// name must be a string literal because it is joined to the message.
#define REAL_WORKBOOK(var, name)                                 \
    const QString var = wbtest::excelMade(QStringLiteral(name)); \
    if (var.isEmpty()) GTEST_SKIP() << "no ../shared/testdata/excel-made/" name

TEST(WorkbookRealFiles, EditingTheChartDataOfBook1KeepsEverythingElse) {
    REAL_WORKBOOK(source, "Book1.xlsx");
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Book1.xlsx"));
    {
        Workbook book = Workbook::open(source);
        EXPECT_EQ(book.worksheet(1).chart(1).title(),
                  QStringLiteral("Monitor"));      // automatic: the one series
        book.worksheet(2).setNumber(2, 2, 99.25);  // read by chart 1's values
        book.worksheet(2).setText(12, 1, QStringLiteral("Ny rad"));
        book.saveAs(target);
    }
    const wbtest::Parts before = wbtest::readZip(source);
    const wbtest::Parts after = wbtest::readZip(target);
    // Equal counts, together with at() throwing for a missing name below, prove that no part was
    // added or lost.
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [name, bytes] : before) {
        if (name == "xl/worksheets/sheet2.xml" || name == "xl/workbook.xml" ||
            name.rfind("xl/charts/chart", 0) == 0 || name.rfind("docProps/", 0) == 0)
            continue;
        EXPECT_EQ(after.at(name), bytes) << name;  // comments, table, image, drawing, styles, shared strings
    }
    const std::string& chart = after.at("xl/charts/chart1.xml");
    // The closing tag follows the formula directly, so the cached numbers are gone: B2 lies in
    // B2:B5 and was changed, which made them stale.
    EXPECT_NE(chart.find("<c:f>Sheet2!$B$2:$B$5</c:f></c:numRef>"), std::string::npos);
    // The new text went to A12, outside this range, so the cached category names are still right
    // and must stay.
    EXPECT_NE(chart.find("<c:f>Sheet2!$A$2:$A$5</c:f><c:strCache>"), std::string::npos);  // A2:A5 unchanged

    const QString query = QStringLiteral("cells:2:A1:B12");
    const QJsonObject cells = wbtest::readBack(target, {query})[query].toObject();
    EXPECT_EQ(cells[QStringLiteral("B2")].toArray()[1].toDouble(), 99.25);
    EXPECT_EQ(cells[QStringLiteral("A12")].toArray()[1].toString(), QStringLiteral("Ny rad"));
    // The expected text is read from the source, so the test does not depend on what the cell
    // says.
    EXPECT_EQ(
        cells[QStringLiteral("A2")].toArray()[1].toString(),
        wbtest::readBack(source, {query})[query].toObject()[QStringLiteral("A2")].toArray()[1].toString());
}

TEST(WorkbookRealFiles, ClearingAFormulaOfCalcChainMendsItsChain) {
    REAL_WORKBOOK(source, "CalcChain.xlsx");
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("CalcChain.xlsx"));
    {
        Workbook book = Workbook::open(source);  // its shared strings part is xl/SharedStrings.xml
        // A1 is a formula cell, so its entry has to leave the calculation chain together with the
        // formula.
        book.worksheet(1).clear(1, 1);
        book.worksheet(1).setText(3, 1, QStringLiteral("tekst"));
        book.saveAs(target);
    }
    const wbtest::Parts after = wbtest::readZip(target);
    const std::string& chain = after.at("xl/calcChain.xml");
    EXPECT_EQ(chain.find("r=\"A1\""), std::string::npos) << chain;
    // An entry without i takes the sheet id of the entry before it. With A1 gone, B1 must state
    // the id itself, or it and those after it would lose their sheet.
    EXPECT_NE(chain.find("<c r=\"B1\" i=\"2\" l=\"1\"/>"), std::string::npos) << chain;
    // New text is stored inline in its cell, so the shared strings keep their bytes, even under
    // this unusual capitalised part name.
    EXPECT_EQ(after.at("xl/SharedStrings.xml"), wbtest::readZip(source).at("xl/SharedStrings.xml"));
    const std::string& sheet = after.at("xl/worksheets/sheet1.xml");
    // The new cell in row 3 must lie within the stated used range.
    EXPECT_NE(sheet.find("<dimension ref=\"A1:B3\"/>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"A3\" t=\"inlineStr\"><is><t>tekst</t></is></c>"), std::string::npos);
}

TEST(WorkbookRealFiles, InlineTextBesideSharedStrings) {
    REAL_WORKBOOK(source, "SharedStrings.xlsx");
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("SharedStrings.xlsx"));
    const QString query = QStringLiteral("cells:2:A1:B2");
    const QJsonObject before = wbtest::readBack(source, {query})[query].toObject();
    {
        Workbook book = Workbook::open(source);
        book.worksheet(2).setText(2, 2, QStringLiteral("ny"));
        book.saveAs(target);
    }
    const QJsonObject after = wbtest::readBack(target, {query, QStringLiteral("sheets")});
    // The whole entry for A1 is compared, not just its value, since its text must still resolve
    // beside the new inline cell.
    EXPECT_EQ(after[query].toObject()[QStringLiteral("A1")], before[QStringLiteral("A1")]);
    EXPECT_EQ(after[query].toObject()[QStringLiteral("B2")].toArray()[1].toString(), QStringLiteral("ny"));
    EXPECT_EQ(after[QStringLiteral("sheets")].toArray().size(), 2);
}
