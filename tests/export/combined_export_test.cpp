// The combined workbook: zero points in both modes, the layout by run, clearing and saving.
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>

#include "core/regional.h"
#include "export/workbook/workbook.h"
#include "export_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

const QString kFailed =
    QStringLiteral("Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.");
// The "r" is the base name that ExportProgram::run types unless a test sets another answer.
const QString kCombined = QStringLiteral("r_Samlefil.xlsm");

// A missing cell, or a missing "cells" object, gives an undefined value, which the tests take as
// an empty cell. Rows past the maxRow given to read() are undefined too, so a check for emptiness
// means something only when maxRow covers that row.
QJsonValue cell(const QJsonObject& book, const char* name) {
    return book.value(QStringLiteral("cells")).toObject().value(QLatin1String(name));
}

// The fallback of -1e9 keeps a missing or non-numeric cell from passing as 0, a value that the
// turning point's own line really has.
double number(const QJsonObject& book, const char* name) {
    return cell(book, name).toDouble(-1e9);
}
// A run column holds single-precision values.
float single(const QJsonObject& book, const char* name) {
    return static_cast<float>(number(book, name));
}

}  // namespace

// Each run goes from 10 minutes before its maximum to 120 minutes after its turning point. That is
// minute -30 to +120, or 151 lines, which fill rows 2 to 152; row r therefore holds minute r - 32.
TEST(CombinedExport, AdsorptionLaysEachRunFromItsZeroPoint) {
    // In order: minutes before the maximum, minutes after the turning point, first cycle and last
    // cycle.
    ExportProgram program({"10", "120", "1", "3"});
    program.window.setAdsorption(true);
    program.insertCycles(3);
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    EXPECT_EQ(program.outputEntries(), QStringList{kCombined});
    EXPECT_EQ(program.window.transcript().last(), QStringLiteral("Eksporten er ferdig"));
    // 153 is the row after the last one filled: 151 lines starting at row 2.
    EXPECT_EQ(program.window.lineCounter(), countText(153) + QStringLiteral(" (Run 3)"));
    // The bar reaches its end before the closing text, then goes.
    const auto& progress = program.window.progress();
    ASSERT_GE(progress.size(), 2);
    EXPECT_EQ(progress.at(progress.size() - 2), (QPair<qint64, qint64>(3, 3)));
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>(0, 0)));

    // The largest value lies 20 minutes before each turning point; the zero point 10 minutes before that.
    const QJsonObject book = program.read(kCombined, 154);
    const DateTime zero1 = cycleTurningPoint(1).addMinutes(-30);
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(zero1)));
    EXPECT_EQ(cell(book, "A152"), QJsonValue(program.lineText(cycleTurningPoint(1).addMinutes(120))));
    EXPECT_TRUE(cell(book, "A153").isUndefined());
    EXPECT_EQ(cell(book, "C1"), QJsonValue(QStringLiteral("Cycle nr.1")));
    // The three runs give equal values because the data repeats every 200 minutes. Row 2 is 170
    // minutes into a cycle, hence 17.0, and row 152 is 120 minutes into the next, hence 12.0.
    for (const char* column : {"C", "D", "E"}) {
        SCOPED_TRACE(column);
        const auto at = [&](int row) {
            return single(book, (QByteArray(column) + QByteArray::number(row)).constData());
        };
        EXPECT_FLOAT_EQ(at(2), 17.0f);    // 30 minutes before the turning point
        EXPECT_FLOAT_EQ(at(12), 100.0f);  // the maximum
        EXPECT_FLOAT_EQ(at(32), 0.0f);    // the turning point
        EXPECT_FLOAT_EQ(at(152), 12.0f);  // 120 minutes after it
        EXPECT_TRUE(cell(book, (QByteArray(column) + "153").constData()).isUndefined());
    }
    // Three runs take C, D and E, so the next column must stay empty.
    EXPECT_TRUE(cell(book, "F2").isUndefined());
    EXPECT_TRUE(cell(book, "B2").toString().startsWith(QLatin1Char('=')));
    EXPECT_TRUE(program.templatesUnchanged());
}

TEST(CombinedExport, DesorptionZeroPointLiesTenMinutesBeforeTheMaximumOfThePeriod) {
    struct Case {
        const char* period;
        int zeroAfterTurningPoint;  // minutes
        double firstValue;
    };
    // m1 lies 20 minutes before the turning point; the second search looks from m1 + 60 to m1 + P.
    for (const Case c : {Case{"140", 70, 7.0}, Case{"80", 49, 4.9}, Case{"80,5", 49, 4.9}}) {
        SCOPED_TRACE(c.period);
        ExportProgram program({"10", "120", "1", "1"});
        program.window.setAdsorption(false);
        program.insertCycles(1);
        program.window.setInputAnswer(QStringLiteral("Periode"), QString::fromUtf8(c.period));
        ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
        EXPECT_TRUE(program.window.transcript().contains(
            QStringLiteral(
                "? Periode: Angi antall minutter større enn ventilskift, mindre enn makspunktet for "
                "desorpsjonskurva: [140] -> %1")
                .arg(QString::fromUtf8(c.period))));
        const DateTime zero = cycleTurningPoint(1).addMinutes(c.zeroAfterTurningPoint);
        const QJsonObject book = program.read(kCombined, 123);
        EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(zero)));
        EXPECT_FLOAT_EQ(single(book, "C2"), static_cast<float>(c.firstValue));
        // In this mode the 120 minutes count from the zero point, not from the turning point,
        // which gives 121 lines in rows 2 to 122.
        EXPECT_EQ(cell(book, "A122"), QJsonValue(program.lineText(zero.addMinutes(120))));
        EXPECT_TRUE(cell(book, "A123").isUndefined());
        EXPECT_TRUE(program.templatesUnchanged());
    }
}

TEST(CombinedExport, EqualMaximaTakeTheFirstLineInIdOrder) {
    ExportProgram program({"10", "20", "1", "1"});
    program.window.setAdsorption(true);
    const DateTime tp = cycleTurningPoint(1);
    // Two lines hold the maximum, 25 and 15 minutes before the turning point; the later one has the smaller
    // ID.
    std::vector<Line> lines =
        evenLines(cyclesStart(), 401, 60, [&](DateTime t) -> std::vector<std::optional<double>> {
            return {t == tp.addMinutes(-25) || t == tp.addMinutes(-15) ? 100.0 : 1.0};
        });
    // Index 175 is 25 minutes before the turning point and index 185 is 15 minutes before it, as
    // the lines are a minute apart and the turning point is at index 200. Swapping them before the
    // insert separates ID order from time order.
    std::swap(lines[175], lines[185]);
    program.insert(lines);
    program.writeTurningPoints({tp});
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    // Zero point tp - 25 min: in ID order the window starts with the line stored in the slot of tp - 25 min.
    const QJsonObject book = program.read(kCombined, 3);
    // The maximum chosen is the one at -15, which puts the zero point at -25. Choosing the one at
    // -25 would move the zero point to -35 and put a value of 1 in this row.
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(tp.addMinutes(-15))));
    EXPECT_FLOAT_EQ(single(book, "C2"), 100.0f);
}

TEST(CombinedExport, FailuresSaveNothing) {
    struct Case {
        const char* name;
        bool adsorption;
        // Without a value the period question gets no text as its answer; the adsorption cases
        // leave it so.
        std::optional<QString> period;
        // Empty braces keep the defaults 10, 120, 1 and 3.
        ExportFields fields;
        std::function<void(ExportProgram&)> prepare;
        const char* detail = "";  // the start of the message's details, where it matters
    };
    // A period of 60 makes the second search start and end at the same minute, so it finds no
    // line. Column index 8 is K, which is empty in each line, and index 10 lies past L, the last
    // of the ten values. 4294967295 minutes is over 8,000 years, too far for the end of the window
    // to be a date.
    const Case cases[] = {
        {"PeriodNotAboveSixty",
         false,
         QStringLiteral("60"),
         {},
         [](ExportProgram&) {},
         "Syklus 1: Ingen linje i søkevinduet etter "},
        {"PeriodCancelled", false, std::nullopt, {}, [](ExportProgram&) {}},
        {"PeriodNotANumber", false, QStringLiteral("lenge"), {}, [](ExportProgram&) {}},
        {"SearchBelowTheFirstCycleFails",
         true,
         {},
         {"10", "120", "3", "3"},
         [](ExportProgram& p) {
             // Only cycle 3 is exported, yet the error names cycle 1: the search also runs for the
             // cycles before the first one asked for. Here the first turning point lies an hour
             // before the table begins.
             p.writeTurningPoints(
                 {cyclesStart().addMinutes(-60), cycleTurningPoint(2), cycleTurningPoint(3)});
         },
         "Syklus 1: Ingen linje i søkevinduet"},
        {"ColumnWithoutValues",
         true,
         {},
         {},
         [](ExportProgram& p) { p.window.selectColumn(8); },
         "Syklus 1: "},
        {"ColumnBeyondTheTable",
         true,
         {},
         {},
         [](ExportProgram& p) { p.window.selectColumn(10); },
         "Syklus 1: "},
        {"AWindowPastTheCalendarNamesItsRun",
         true,
         {},
         {"10", "4294967295", "1", "3"},
         [](ExportProgram&) {},
         "Syklus 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eleven columns are named although the lines hold ten values, so that index 10 can be
        // selected at all.
        ExportProgram program(c.fields, 11);
        program.window.setAdsorption(c.adsorption);
        program.insertCycles(3);
        program.window.setInputAnswer(QStringLiteral("Periode"), c.period);
        // Must follow insertCycles, which writes turning points of its own that would replace
        // those set by a case.
        c.prepare(program);
        EXPECT_EQ(program.run(Export::Combined), Outcome::Failed);
        EXPECT_EQ(program.window.transcript().last(), kFailed);
        // The two cases without a detail text, the cancelled and the non-numeric period, check
        // only the general message.
        if (*c.detail) {
            ASSERT_FALSE(program.window.details().isEmpty());
            EXPECT_TRUE(program.window.details().last().startsWith(QString::fromUtf8(c.detail)))
                << program.window.details().last().toStdString();
        }
        // The listing includes hidden and temporary files, so a half-written workbook left behind
        // would fail here too.
        EXPECT_TRUE(program.outputEntries().isEmpty());
        EXPECT_FALSE(program.window.busy());
        EXPECT_TRUE(program.templatesUnchanged());
    }
}

// A run's column follows from its cycle number, not from its place in the export: run 3 goes to E
// even when it is the only one. The times in column A come from the first run exported.
TEST(CombinedExport, FirstCycleThreeTakesColumnAFromRunThreeAndLeavesTheEarlierColumnsAlone) {
    ExportProgram program({"10", "120", "3", "3"});
    program.window.setAdsorption(true);
    program.insertCycles(3);
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    const QJsonObject book = program.read(kCombined, 153);
    const DateTime zero3 = cycleTurningPoint(3).addMinutes(-30);
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(zero3)));
    EXPECT_EQ(cell(book, "A152"), QJsonValue(program.lineText(cycleTurningPoint(3).addMinutes(120))));
    EXPECT_TRUE(cell(book, "A153").isUndefined());
    EXPECT_TRUE(cell(book, "C2").isUndefined());
    EXPECT_TRUE(cell(book, "D2").isUndefined());
    EXPECT_FLOAT_EQ(single(book, "E2"), 17.0f);
}

TEST(CombinedExport, EachRunColumnIsClearedToRow2000) {
    ExportProgram program({"10", "1968", "1", "2"});
    program.window.setAdsorption(true);
    {
        // A template whose run columns hold values down to row 2001.
        xlsx::Workbook workbook =
            xlsx::Workbook::open(program.folder.file(QStringLiteral("\\Mal_Alle_Adsorpsjon.xlsm")));
        // Row 2001 gets a value as well, to show where the clearing stops. Columns 3 and 4 are C
        // and D, the columns of runs 1 and 2.
        for (int row = 2; row <= 2001; ++row) {
            workbook.worksheet(1).setNumber(row, 3, 7);
            workbook.worksheet(1).setNumber(row, 4, 7);
        }
        workbook.save();
    }
    // The template has just been changed on purpose, so the final comparison needs these bytes as
    // its reference.
    program.keepTemplates();
    // Run 1's window holds 1 999 lines; run 2's ends with the table 151 lines in.
    program.insert(evenLines(cyclesStart(), 2921, 60, cycleValues));
    // The second point is 2800 minutes after the start and the table ends at minute 2920, so run 2
    // gets 30 + 120 + 1 = 151 lines, although 1968 minutes are asked for.
    program.writeTurningPoints({cycleTurningPoint(1), cycleTurningPoint(14)});
    ASSERT_EQ(program.run(Export::Combined), Outcome::Done);
    const QJsonObject book = program.read(kCombined, 2001);
    // Row 2000 is the last one run 1 fills: 30 + 1968 + 1 = 1999 lines from row 2.
    EXPECT_FLOAT_EQ(single(book, "C2000"), static_cast<float>(cycleC(cycleTurningPoint(1).addMinutes(1968))));
    EXPECT_EQ(number(book, "C2001"), 7.0);
    EXPECT_FLOAT_EQ(single(book, "D152"), 12.0f);
    EXPECT_TRUE(cell(book, "D153").isUndefined());
    // The template's 7 is gone from the rows below run 2's short data, which would otherwise look
    // like measurements.
    EXPECT_TRUE(cell(book, "D2000").isUndefined());
    EXPECT_EQ(number(book, "D2001"), 7.0);
    EXPECT_TRUE(program.templatesUnchanged());
}

TEST(CombinedExport, LastCycleThatIsNoWholeNumberStillSavesTheFilledWorkbook) {
    struct Case {
        const char* first;
        bool saved;
    };
    // Runs go on while their number is at most 2.5: starting at 1 gives runs 1 and 2, while
    // starting at 3 gives none. The second case still ends as Done with the usual closing text,
    // but leaves no file.
    for (const Case c : {Case{"1", true}, Case{"3", false}}) {
        SCOPED_TRACE(c.first);
        ExportProgram program({"10", "120", c.first, "2,5"});
        program.window.setAdsorption(true);
        program.insertCycles(3);
        EXPECT_EQ(program.run(Export::Combined), Outcome::Done);
        EXPECT_EQ(program.window.transcript().last(), QStringLiteral("Eksporten er ferdig"));
        if (!c.saved) {
            EXPECT_TRUE(program.outputEntries().isEmpty());
            continue;
        }
        ASSERT_EQ(program.outputEntries(), QStringList{kCombined});
        const QJsonObject book = program.read(kCombined, 2);
        EXPECT_FLOAT_EQ(single(book, "C2"), 17.0f);
        EXPECT_FLOAT_EQ(single(book, "D2"), 17.0f);
        EXPECT_TRUE(cell(book, "E2").isUndefined());
    }
}

TEST(CombinedExport, MissingTemplateEndsBeforeTheFileName) {
    ExportProgram program;
    program.window.setAdsorption(false);
    program.insertCycles(3);
    // This is the template for desorption, the mode set above; the adsorption one stays in place.
    QFile::remove(program.folder.file(QStringLiteral("\\Mal_Alle_Desorpsjon.xlsm")));
    program.window.clearTranscript();
    EXPECT_EQ(program.run(Export::Combined), Outcome::Refused);
    // Comparing the whole transcript shows that no file name was asked for after the missing
    // template was reported. The outcome is Refused, not the Failed of an export that breaks off
    // with the general error text.
    EXPECT_EQ(program.window.transcript(),
              (QStringList{QStringLiteral("? Vil du lage en samlefil for 3 run? -> Ja"),
                           QStringLiteral("Du mangler malfila")}));
    EXPECT_TRUE(program.outputEntries().isEmpty());
}
