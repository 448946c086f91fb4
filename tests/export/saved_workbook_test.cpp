// What the saved workbooks hold beside their cells: parts a strict reader takes, the pages they print,
// the combined chart's series and the document properties.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QJsonArray>

#include "export_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The text has no zone, so it is parsed as local time. Setting the zone afterwards keeps the
// digits and changes only their meaning: 08:00 stays 08:00 but is then UTC. Without it the
// comparisons would be off by the local offset.
QDateTime propertyTime(const QJsonObject& props, const char* name) {
    QDateTime t = QDateTime::fromString(props.value(QLatin1String(name)).toString(), Qt::ISODate);
    t.setTimeSpec(Qt::UTC);  // the reader gives the UTC time without its zone
    return t;
}

}  // namespace

TEST(SavedWorkbooks, SingleCycleWorkbookPrintsItsRowsAndEachChartOnALandscapePage) {
    ExportProgram program({"10", "120", "1", "1"});
    program.insertCycles(1);
    // The margins here and in the checks below allow for a stored time in whole seconds: a save at
    // 12:00:05.900 may be read back as 12:00:05, earlier than the moment the clock was read.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    const QString path = program.output(QStringLiteral("r_1.xlsx"));
    EXPECT_EQ(strictXmlProblems(path), QStringList());

    const QJsonObject read =
        readWorkbook(path, {QStringLiteral("print:1"), QStringLiteral("print:2"), QStringLiteral("props")});
    const QJsonObject data = read[QStringLiteral("print:1")].toObject();
    // The window runs from 9 minutes before the turning point to 120 after it, one line a minute,
    // which gives 130 rows under the heading and so row 131.
    EXPECT_EQ(data[QStringLiteral("area")].toString(), QStringLiteral("$A$1:$O$131"));  // 130 lines
    EXPECT_EQ(data[QStringLiteral("titles")].toString(), QStringLiteral("$1:$1"));
    EXPECT_TRUE(data[QStringLiteral("landscape")].toBool());
    EXPECT_EQ(data[QStringLiteral("fit")].toArray(), (QJsonArray{1, 0}));
    const QJsonObject charts = read[QStringLiteral("print:2")].toObject();
    EXPECT_TRUE(charts[QStringLiteral("landscape")].toBool());
    EXPECT_EQ(charts[QStringLiteral("breaks")].toArray(), QJsonArray{27});  // the second chart's first row
    EXPECT_EQ(charts[QStringLiteral("scale")].toInt(), 70);

    // The properties are the export's; the template's stay its own.
    const QJsonObject props = read[QStringLiteral("props")].toObject();
    EXPECT_EQ(props[QStringLiteral("application")].toString(), QStringLiteral("Bremlo"));
    const QDateTime created = propertyTime(props, "created");
    EXPECT_GE(created, before.addSecs(-1));
    EXPECT_LE(created, QDateTime::currentDateTimeUtc().addSecs(1));
    // Both times must be the same, which shows that the modified time is set with the created one
    // and not carried over from the template.
    EXPECT_EQ(propertyTime(props, "modified"), created);
    EXPECT_TRUE(program.templatesUnchanged());
}

// The number of series follows the exported runs, but the print area follows the cycle numbers.
// Cycle 1 stands in column C, so cycle 8 ends at J, and cycle 3 ends at E even when it is the only
// run and the chart has one series.
TEST(SavedWorkbooks, CombinedChartKeepsTheSeriesOfTheExportedRunsOnly) {
    struct Case {
        const char* first;
        int cycles;
        int series;
        const char* area;
    };
    for (const Case c : {Case{"1", 8, 8, "$A$1:$J$152"}, Case{"3", 3, 1, "$A$1:$E$152"}}) {
        SCOPED_TRACE(c.first);
        // The first cycle comes from the case and the last equals the number of cycles inserted,
        // so {"3", 3} exports run 3 alone out of three.
        ExportProgram program({"10", "120", c.first, QString::number(c.cycles)});
        program.window.setAdsorption(true);
        program.insertCycles(c.cycles);
        ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
        const QString path = program.output(QStringLiteral("r_Samlefil.xlsm"));
        EXPECT_EQ(strictXmlProblems(path), QStringList());
        const QJsonObject read = readWorkbook(path, {QStringLiteral("charts:2"), QStringLiteral("print:1")});
        const QJsonArray charts = read[QStringLiteral("charts:2")].toArray();
        // Must stop the test on failure, since charts[0] is read next.
        ASSERT_EQ(charts.size(), 1);
        EXPECT_EQ(charts[0][QStringLiteral("series")].toInt(), c.series);
        EXPECT_EQ(read[QStringLiteral("print:1")][QStringLiteral("area")].toString(), QLatin1String(c.area));
        EXPECT_TRUE(program.templatesUnchanged());  // the template keeps all its series
    }
}
