// Chart objects: which chart is which, the category axis minimum and the title.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include "export/workbook/workbook.h"
#include "workbook_test_support.h"

using bremlo::xlsx::Workbook;
using bremlo::xlsx::WorkbookError;

// Opens workbooks made from generated templates and from the hand-built fixture, reads or changes
// the titles and category axis minima of their charts, and saves. A chart is reached as
// worksheet(n).chart(m), both counted from 1, and a number with no chart behind it throws
// WorkbookError. Results are checked through the Chart objects, through a reopened file or the
// openpyxl reader, and in the raw text of the chart parts. The last tests first edit the fixture's
// chart2.xml as a string, so they depend on markup being present there.
TEST(WorkbookCharts, CycleTemplateTakesAxisMinimumAndTitleOnBothCharts) {
    QTemporaryDir dir;
    const QString path = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    const QString title = QStringLiteral("Syklus 3 – CO₂, ÆØÅ");
    {
        Workbook book = Workbook::open(path);
        auto& sheet = book.worksheet(2);
        EXPECT_EQ(sheet.chart(1).title(), QStringLiteral("Syklus"));
        // Both charts get the same values and both are checked below, so a setter that reached
        // only the first chart would leave "Syklus"-era values in the second and fail.
        for (int index : {1, 2}) {
            sheet.chart(index).setCategoryAxisMinimum(90);
            sheet.chart(index).setTitle(title);
        }
        // One past the last of two charts. The failed lookup must leave the book usable, since the
        // save that follows still has to write both changes.
        EXPECT_THROW(sheet.chart(3), WorkbookError);
        book.save();
    }
    const QJsonArray charts =
        wbtest::readBack(path, {QStringLiteral("charts:2")})[QStringLiteral("charts:2")].toArray();
    // ASSERT, because the loop below would pass without a single check on an empty array.
    ASSERT_EQ(charts.size(), 2);
    for (const auto& chart : charts) {
        EXPECT_EQ(chart[QStringLiteral("xmin")].toDouble(), 90.0);
        EXPECT_EQ(chart[QStringLiteral("title")].toString(), title);
    }
    Workbook again = Workbook::open(path);
    EXPECT_EQ(again.worksheet(2).chart(2).categoryAxisMinimum(), 90.0);
    EXPECT_EQ(again.worksheet(2).chart(2).title(), title);
}

TEST(WorkbookCharts, CombinedTemplatesHaveOneTitledChart) {
    QTemporaryDir dir;
    // The names are plain ASCII and go through fromLatin1; the titles hold a dash outside Latin-1
    // and must be decoded as UTF-8.
    const std::pair<const char*, const char*> templates[] = {
        {"Mal_Alle_Adsorpsjon.xlsm", "Adsorpsjon – alle sykluser"},
        {"Mal_Alle_Desorpsjon.xlsm", "Desorpsjon – alle sykluser"}};
    for (const auto& [name, title] : templates) {
        Workbook book = Workbook::open(wbtest::freshTemplate(dir.path(), QString::fromLatin1(name)));
        EXPECT_EQ(book.worksheet(2).chart(1).title(), QString::fromUtf8(title));
        // A stored minimum of 0 differs from none at all: the getter returns an optional, and an
        // empty one would not equal 0.0.
        EXPECT_EQ(book.worksheet(2).chart(1).categoryAxisMinimum(), 0.0);
        EXPECT_THROW(book.worksheet(2).chart(2), WorkbookError);
    }
}

TEST(WorkbookCharts, FramesCountInDocumentOrderAndAxesByTheFirstPlot) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    {
        Workbook book = Workbook::open(path);
        auto& sheet = book.worksheet(2);
        bremlo::xlsx::Chart& line = sheet.chart(1);  // chart2.xml, named by the first frame
        // The first reference is used again after this second lookup, so fetching another chart
        // must not invalidate it.
        bremlo::xlsx::Chart& scatter = sheet.chart(2);
        EXPECT_EQ(line.title(), QStringLiteral("Linje"));
        EXPECT_EQ(scatter.title(), QString());
        EXPECT_EQ(line.categoryAxisMinimum(), std::nullopt);
        line.setCategoryAxisMinimum(2);        // the category axis (id 10), listed after the value axis
        scatter.setCategoryAxisMinimum(-1.5);  // the X value axis (id 30), which already has a maximum
        line.setTitle(QStringLiteral("To\nlinjer"));
        scatter.setTitle(QString());
        EXPECT_EQ(line.title(), QStringLiteral("To\nlinjer"));
        EXPECT_EQ(scatter.title(), QString());
        book.save();
    }
    const wbtest::Parts parts = wbtest::readZip(path);
    const std::string& line = parts.at("xl/charts/chart2.xml");
    // The children of c:scaling have a fixed order in the schema, with max before min and both
    // after orientation. The new minimum therefore goes after orientation here, and after the
    // existing maximum in chart1.xml below.
    EXPECT_NE(
        line.find(
            "<c:catAx><c:axId val=\"10\"/><c:scaling><c:orientation val=\"minMax\"/><c:min val=\"2\"/>"),
        std::string::npos);
    EXPECT_NE(line.find("<a:rPr lang=\"nb-NO\" b=\"1\"/><a:t>To</a:t>"), std::string::npos);  // look kept
    EXPECT_NE(parts.at("xl/charts/chart1.xml").find("<c:max val=\"10\"/><c:min val=\"-1.5\"/>"),
              std::string::npos);

    const QJsonArray charts =
        wbtest::readBack(path, {QStringLiteral("charts:2")})[QStringLiteral("charts:2")].toArray();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(charts[0][QStringLiteral("title")].toString(), QStringLiteral("To\nlinjer"));
    EXPECT_EQ(charts[1][QStringLiteral("title")].toString(), QString());
    EXPECT_EQ(charts[1][QStringLiteral("xmin")].toDouble(), -1.5);
}

TEST(WorkbookCharts, SheetWithoutDrawingHasNoChart) {
    QTemporaryDir dir;
    Workbook book = Workbook::open(wbtest::writeFixture(dir.path(), wbtest::fixtureParts()));
    // Caught by hand rather than with EXPECT_THROW because the text must name the chart number
    // that was asked for.
    try {
        book.worksheet(1).chart(1);
        FAIL() << "no error";
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("diagram nummer 1"))) << e.text().toStdString();
    }
}

TEST(WorkbookCharts, TitleFromACellReadsItsCachedTextAndIsReplacedByText) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    std::string& chart = parts["xl/charts/chart2.xml"];
    const size_t from = chart.find("<c:tx><c:rich>");
    // The 7 is the length of "</c:tx>", so the range runs from the opening tag through the end of
    // the closing one. The first "</c:tx>" in the part has to be the title's.
    chart.replace(from, chart.find("</c:tx>") + 7 - from,
                  "<c:tx><c:strRef><c:f>Ark1!$A$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\">"
                  "<c:v>Tid</c:v></c:pt></c:strCache></c:strRef></c:tx>");
    const QString path = wbtest::writeFixture(dir.path(), parts);
    Workbook book = Workbook::open(path);
    bremlo::xlsx::Chart& titled = book.worksheet(2).chart(1);
    // The text comes from the cached c:v, "Tid", stored in the chart next to the formula.
    EXPECT_EQ(titled.title(), QStringLiteral("Tid"));
    titled.setTitle(QStringLiteral("Egen tittel"));
    EXPECT_EQ(titled.title(), QStringLiteral("Egen tittel"));
    book.save();
    // A strRef left behind would still tie the title to the cell, so the whole reference has to
    // go.
    EXPECT_EQ(wbtest::readZip(path).at("xl/charts/chart2.xml").find("strRef"), std::string::npos);
}

// A chart that binds the drawing namespace to a prefix that is no XML name gets one of its own for the
// title written into it, so that the part stays XML.
TEST(WorkbookCharts, TitleInAChartWhoseDrawingPrefixIsNoNameStaysXml) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    std::string& chart = parts["xl/charts/chart2.xml"];
    // Old and new text are both 8 characters, and just the declaration changes. A name in XML
    // cannot start with a dot.
    chart.replace(chart.find("xmlns:a="), 8, "xmlns:.=");
    const QString path = wbtest::writeFixture(dir.path(), parts);
    Workbook book = Workbook::open(path);
    book.worksheet(2).chart(1).setTitle(QStringLiteral("Syklus 1 – CO₂"));
    book.save();
    EXPECT_EQ(wbtest::readBack(path, {QStringLiteral("strict")})[QStringLiteral("strict")].toArray().size(),
              0);
    EXPECT_EQ(Workbook::open(path).worksheet(2).chart(1).title(), QStringLiteral("Syklus 1 – CO₂"));
}
