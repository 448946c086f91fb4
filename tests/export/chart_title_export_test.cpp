/*
 * Gives the charts a new title through the two retitle commands, runs both exports and reads the
 * titles back out of the finished workbooks through a Python script. The title travels by way of
 * the templates in the program folder, so retitling has to come before the export. One test
 * compares plain titles; the other feeds in characters that XML cannot hold and also checks the
 * files themselves.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "export/chart_titles.h"
#include "export_fixture.h"

// Stays in the global namespace beside QJsonArray, where GoogleTest's argument-dependent lookup
// finds it; inside the anonymous namespace below it would be passed over.
static void PrintTo(const QJsonArray& array, std::ostream* os) {
    *os << QJsonDocument(array).toJson().toStdString();
}

using namespace bremlo;
using namespace bremlo::test;

namespace {

QJsonArray chartTitles(const QString& path) {
    const QString out = runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/chart_title_workbook.py"),
                                  {QStringLiteral("read"), path});
    // Output that does not parse, or that has no titles array, becomes an empty array here rather
    // than an error.
    return QJsonDocument::fromJson(out.toUtf8()).object().value(QLatin1String("titles")).toArray();
}

}  // namespace

TEST(ChartTitlesAndExports, LaterExportsCarryTheNewTitles) {
    ExportProgram program;
    program.insertCycles(3);
    program.window.setAdsorption(true);
    program.window.setInputAnswer(QStringLiteral("Tittel"), QStringLiteral("Forsøk 12 – CO₂"));
    ASSERT_EQ(retitleCombinedChart(*program.session), Outcome::Done);
    ASSERT_EQ(retitleSingleCycleCharts(*program.session), Outcome::Done);

    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);

    const QJsonArray one{QStringLiteral("Forsøk 12 – CO₂")};
    // A single-cycle workbook holds two charts and both take the same title; the combined workbook
    // holds one.
    const QJsonArray two{QStringLiteral("Forsøk 12 – CO₂"), QStringLiteral("Forsøk 12 – CO₂")};
    EXPECT_EQ(chartTitles(program.output(QStringLiteral("r_Samlefil.xlsm"))), one);
    for (const char* name : {"r_1.xlsx", "r_3.xlsx"})
        EXPECT_EQ(chartTitles(program.output(QLatin1String(name))), two) << name;
}

TEST(ChartTitlesAndExports, TitlesWithControlCharactersLeaveTemplatesAndExportsThatEveryReaderTakes) {
    ExportProgram program;
    program.insertCycles(3);
    program.window.setAdsorption(true);
    // A soft line break pasted from a word processor, a control character and a NUL; a line feed.
    const QString typed = QStringLiteral("Forsøk\v12") + QChar(1) + QStringLiteral("–") + QChar(0) +
                          QStringLiteral("CO₂\nandre linje");
    // The vertical tab, the character 1 and the NUL each turn into one space, while the line feed
    // is kept.
    const QString mended = QStringLiteral("Forsøk 12 – CO₂\nandre linje");
    program.window.setInputAnswer(QStringLiteral("Tittel"), typed);
    ASSERT_EQ(retitleCombinedChart(*program.session), Outcome::Done);
    ASSERT_EQ(retitleSingleCycleCharts(*program.session), Outcome::Done);
    for (const char* name : {"\\Mal_Alle_Adsorpsjon.xlsm", "\\Mal_Sykluser.xlsx"}) {
        const QString path = program.folder.file(QLatin1String(name));
        EXPECT_EQ(strictXmlProblems(path), QStringList()) << name;
        // The fixed text written over the template's own header leaves the table's count true.
        const QJsonObject sst = readWorkbook(path, {QStringLiteral("sst")})[QStringLiteral("sst")].toObject();
        EXPECT_EQ(sst[QStringLiteral("count")].toInt(), sst[QStringLiteral("used")].toInt()) << name;
    }

    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    for (const char* name : {"r_Samlefil.xlsm", "r_1.xlsx"}) {
        const QString path = program.output(QLatin1String(name));
        EXPECT_EQ(strictXmlProblems(path), QStringList()) << name;
        for (const QJsonValue title : chartTitles(path)) EXPECT_EQ(title.toString(), mended) << name;
    }
}
