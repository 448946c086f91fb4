#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "export/chart_titles.h"
#include "export_fixture.h"

static void PrintTo(const QJsonArray& array, std::ostream* os) {
    *os << QJsonDocument(array).toJson().toStdString();
}

using namespace bremlo;
using namespace bremlo::test;

namespace {

QJsonArray chartTitles(const QString& path) {
    const QString out = runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/chart_title_workbook.py"),
                                  {QStringLiteral("read"), path});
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
    const QJsonArray two{QStringLiteral("Forsøk 12 – CO₂"), QStringLiteral("Forsøk 12 – CO₂")};
    EXPECT_EQ(chartTitles(program.output(QStringLiteral("r_Samlefil.xlsm"))), one);
    for (const char* name : {"r_1.xlsx", "r_3.xlsx"})
        EXPECT_EQ(chartTitles(program.output(QLatin1String(name))), two) << name;
}
