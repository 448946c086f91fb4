// The single-cycle workbooks: cells, start offset, axis minima, file names and the failure path.
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "core/regional.h"
#include "export_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Every failing export in this file must end its transcript with exactly this text.
const QString kFailed =
    QStringLiteral("Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.");

// A cell that is absent from the book comes back as an undefined value, which is how the tests
// tell an empty cell from one holding 0. This overload takes plain literals, the next one names
// put together at run time.
QJsonValue cell(const QJsonObject& book, const char* name) {
    return book.value(QStringLiteral("cells")).toObject().value(QLatin1String(name));
}
QJsonValue cell(const QJsonObject& book, const QString& name) {
    return book.value(QStringLiteral("cells")).toObject().value(name);
}

}  // namespace

TEST(SingleCycleExport, WritesEachRunsLinesOffsetAndAxisMinima) {
    ExportProgram program({"10", "120", "1", "2"});
    program.insertCycles(2);
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    EXPECT_EQ(program.outputEntries(), (QStringList{"r_1.xlsx", "r_2.xlsx"}));
    EXPECT_EQ(program.window.transcript().last(), QStringLiteral("Eksporten er ferdig!"));
    // The counter stands one past the last filled row: 130 lines fill rows 2 to 131, which leaves
    // it at 132.
    EXPECT_EQ(program.window.lineCounter(), countText(132) + QStringLiteral(" (Run 2)"));

    // Run 2: the line at 10 minutes before the turning point is left out, the one 120 minutes after is taken.
    const DateTime tp = cycleTurningPoint(2);
    // Reads beyond row 132, whose cells are checked to be empty below.
    const QJsonObject book = program.read(QStringLiteral("r_2.xlsx"), 133);
    EXPECT_EQ(cell(book, "A1"), QJsonValue(QStringLiteral("Time&Date")));
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(tp.addMinutes(-9))));
    // Lines come a minute apart, so minutes -9 to 120 make 130 lines, and the last one lands in
    // row 2 + 129 = 131.
    EXPECT_EQ(cell(book, "A131"), QJsonValue(program.lineText(tp.addMinutes(120))));
    EXPECT_TRUE(cell(book, "A132").isUndefined());
    EXPECT_TRUE(cell(book, "C132").isUndefined());
    const std::vector<std::optional<double>> first = cycleValues(tp.addMinutes(-9));
    const char* const columns[] = {"C", "D", "E", "F", "G", "H", "I", "J", "K"};
    for (std::size_t c = 0; c < 9; ++c) {
        SCOPED_TRACE(columns[c]);
        const QJsonValue value = cell(book, QLatin1String(columns[c]) + QLatin1Char('2'));
        // The fallback of -1 keeps a missing cell from passing as a 0.
        if (first[c])
            EXPECT_EQ(value.toDouble(-1), *first[c]);
        else
            EXPECT_TRUE(value.isUndefined());  // a null leaves the cell empty
    }
    EXPECT_TRUE(cell(book, "L2").isUndefined());
    EXPECT_EQ(cell(book, "D131").toDouble(), 520.0);
    EXPECT_TRUE(cell(book, "B2").toString().startsWith(QLatin1Char('=')));  // the template's column B stays
    // The start offset in minutes. It is whole here, so both axis minima equal it; the next test
    // covers the rounding.
    EXPECT_EQ(cell(book, "O1").toDouble(), 391.0);
    EXPECT_EQ(book.value(QStringLiteral("minima")).toArray(), (QJsonArray{391.0, 391.0}));
    EXPECT_TRUE(program.templatesUnchanged());
}

TEST(SingleCycleExport, AxisMinimumIsTheStartOffsetRoundedHalfToEven) {
    struct Case {
        int offsetSeconds;
        double o1;
        double minimum;
    };
    // Both halves are needed: rounding up would turn 90.5 into 91, and rounding down would turn
    // 91.5 into 91, so only half to even passes both.
    for (const Case c : {Case{90 * 60 + 30, 90.5, 90}, Case{91 * 60 + 30, 91.5, 92}}) {
        SCOPED_TRACE(c.offsetSeconds);
        ExportProgram program({"5", "10", "1", "1"});
        const DateTime start = cyclesStart();
        const DateTime runStart = start.addSeconds(c.offsetSeconds);
        // The first line lies outside the run's window and only marks where the log starts, the
        // point the offset is counted from. The other two fill rows 2 and 3.
        program.insert({{start, {1.0}, {}}, {runStart, {2.0}, {}}, {runStart.addSeconds(60), {3.0}, {}}});
        // The window opens 5 minutes before this, one minute ahead of runStart. O1 still expects
        // 90.5 and not 89.5, so the offset belongs to the first line taken, not to the window's
        // edge.
        program.writeTurningPoints({runStart.addMinutes(4)});
        ASSERT_EQ(program.run(Export::Single), Outcome::Done);
        const QJsonObject book = program.read(QStringLiteral("r_1.xlsx"), 4);
        EXPECT_EQ(cell(book, "O1").toDouble(), c.o1);
        EXPECT_EQ(cell(book, "C2").toDouble(), 2.0);
        EXPECT_EQ(cell(book, "C3").toDouble(), 3.0);
        EXPECT_EQ(book.value(QStringLiteral("minima")).toArray(), (QJsonArray{c.minimum, c.minimum}));
    }
}

TEST(SingleCycleExport, FractionalMinutesCountToTheSecond) {
    // The fields take a decimal comma: 2,5 minutes are 150 seconds and 0,5 are 30.
    ExportProgram program({"2,5", "0,5", "1", "1"});
    const DateTime tp = cycleTurningPoint(1);
    program.insert(evenLines(tp.addMinutes(-5), 21, 30, [](DateTime t) -> std::vector<std::optional<double>> {
        return {static_cast<double>(t.seconds() % 100000)};
    }));
    program.writeTurningPoints({tp});
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    // (tp - 150 s, tp + 30 s]: six lines, from tp - 120 s to tp + 30 s.
    const QJsonObject book = program.read(QStringLiteral("r_1.xlsx"), 10);
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(tp.addSeconds(-120))));
    EXPECT_EQ(cell(book, "A7"), QJsonValue(program.lineText(tp.addSeconds(30))));
    EXPECT_TRUE(cell(book, "A8").isUndefined());
}

TEST(SingleCycleExport, MissingTemplateIsReportedForEveryRunWithLines) {
    ExportProgram program({"10", "120", "1", "3"});
    program.insertCycles(3);
    program.writeTurningPoints(
        {cycleTurningPoint(1), DateTime(), cycleTurningPoint(3)});  // run 2 holds no lines
    // Removed only after the program is set up, so the export itself is what meets the missing
    // template.
    QFile::remove(program.folder.file(QStringLiteral("\\Mal_Sykluser.xlsx")));
    program.window.clearTranscript();
    EXPECT_EQ(program.run(Export::Single), Outcome::Done);
    const QStringList transcript = program.window.transcript();
    // The first two entries are the questions. Runs 1 and 3 each report the template, while run 2
    // is passed over without doing so. Only run 2 counts in the closing summary, and the outcome
    // stays Done.
    EXPECT_EQ(transcript.mid(2),
              (QStringList{"Du mangler malfila", "Du mangler malfila", "Eksporten er ferdig!",
                           "1 av 3 run ble ikke eksportert:\nRun 2 har ikke noe snupunkt (et run på bare én "
                           "linje får ikke noe)."}));
    EXPECT_TRUE(program.outputEntries().isEmpty());
}

TEST(SingleCycleExport, TheRunsPassedOverAreNamedWithTheirReasonAfterTheClosingText) {
    // Runs 2 and 4-6 have no turning point (the finder's one-line runs), run 7's window lies past the
    // log; the first cycle 2 leaves run 1 unasked.
    ExportProgram program({"10", "120", "2", "8"});
    program.insertCycles(3);
    // The position in this list is the run number, whatever cycle the time belongs to: run 3 uses
    // the second cycle's data and run 8 the third's, hence the files r_3 and r_8.
    program.writeTurningPoints({cycleTurningPoint(1), DateTime(), cycleTurningPoint(2), DateTime(),
                                DateTime(), DateTime(), cycleTurningPoint(40), cycleTurningPoint(3)});
    program.window.clearTranscript();
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    EXPECT_EQ(program.outputEntries(), (QStringList{"r_3.xlsx", "r_8.xlsx"}));
    const QStringList transcript = program.window.transcript();
    ASSERT_GE(transcript.size(), 2);
    EXPECT_EQ(transcript.at(transcript.size() - 2), QStringLiteral("Eksporten er ferdig!"));
    // Cycles 2 to 8 make 7 runs, of which 2, 4, 5, 6 and 7 are passed over. Neighbouring numbers
    // are joined, so 4, 5 and 6 read "4-6", and the runs are grouped by reason.
    EXPECT_EQ(transcript.last(), QStringLiteral("5 av 7 run ble ikke eksportert:\n"
                                                "Run 2 og 4-6 har ikke noe snupunkt (et run på bare én linje "
                                                "får ikke noe).\n"
                                                "Run 7 har ingen linjer i vinduet rundt snupunktet."));
    // The bar reaches its end before the closing text, then goes.
    const auto& progress = program.window.progress();
    ASSERT_GE(progress.size(), 2);
    // The bar counts up to the last cycle's number, 8, although only 7 runs were asked for.
    EXPECT_EQ(progress.at(progress.size() - 2), (QPair<qint64, qint64>(8, 8)));
    EXPECT_EQ(progress.last(), (QPair<qint64, qint64>(0, 0)));

    // Every run taken: no further message.
    program.setFields({"10", "120", "3", "3"});
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("s"));
    program.window.clearTranscript();
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    EXPECT_EQ(program.window.transcript().last(), QStringLiteral("Eksporten er ferdig!"));
}

TEST(SingleCycleExport, RunPastTheLastSheetRowFailsAndKeepsEarlierRuns) {
    // 32 765 lines fill rows 2 to 32 766; one more line passes the last row the counter can take.
    ExportProgram program({"1", "600", "1", "2"});
    const DateTime start = cyclesStart();
    program.insert(
        evenLines(start, 3, 60, [](DateTime) -> std::vector<std::optional<double>> { return {1.0}; }));
    const DateTime bigStart = start.addMinutes(60);
    // 32 766 lines a second apart would fill rows 2 to 32 767, one line more than a run may hold.
    program.insert(
        evenLines(bigStart, 32766, 1, [](DateTime) -> std::vector<std::optional<double>> { return {2.0}; }));
    // Run 1's 600 minutes reach into the big block as well: 2 early lines and 32 461 of the block
    // make 32 463, which still fits. Run 2's window takes the whole block and fails.
    program.writeTurningPoints({start.addMinutes(1), bigStart});
    program.window.clearTranscript();
    EXPECT_EQ(program.run(Export::Single), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailed);
    EXPECT_EQ(program.outputEntries(), QStringList{"r_1.xlsx"});
    EXPECT_FALSE(program.window.busy());
}

TEST(SingleCycleExport, SameNameReplacesTheEarlierFile) {
    ExportProgram program({"10", "120", "1", "1"});
    program.insertCycles(1);
    QDir(program.folder.path()).mkdir(QStringLiteral("Data_Bearbeidet"));
    // The old content is no workbook, so reading A2 afterwards proves that the file was replaced
    // as a whole.
    program.folder.writeFile(QStringLiteral("\\Data_Bearbeidet\\r_1.xlsx"), "ikke en arbeidsbok");
    ASSERT_EQ(program.run(Export::Single), Outcome::Done);
    EXPECT_EQ(program.outputEntries(), QStringList{"r_1.xlsx"});
    const QJsonObject book = program.read(QStringLiteral("r_1.xlsx"), 2);
    EXPECT_EQ(cell(book, "A2"), QJsonValue(program.lineText(cycleTurningPoint(1).addMinutes(-9))));
}

TEST(SingleCycleExport, FolderInTheOutputFilesPlaceFailsWithoutAPartialFile) {
    ExportProgram program({"10", "120", "1", "1"});
    program.insertCycles(1);
    // A folder under the workbook's own name lets the export get as far as saving and fail there.
    QDir(program.folder.path()).mkpath(QStringLiteral("Data_Bearbeidet/r_1.xlsx"));
    program.window.clearTranscript();
    EXPECT_EQ(program.run(Export::Single), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailed);
    // The one entry is the folder itself, so no temporary file has been left beside it.
    EXPECT_EQ(program.outputEntries(), QStringList{"r_1.xlsx"});
    EXPECT_TRUE(QFileInfo(program.output(QStringLiteral("r_1.xlsx"))).isDir());
    EXPECT_FALSE(program.window.busy());
}

TEST(SingleCycleExport, AFileThatCannotBeWrittenStopsTheRunsAfterIt) {
    ExportProgram program({"10", "120", "1", "4"});
    program.insertCycles(4);
    QDir(program.folder.path()).mkpath(QStringLiteral("Data_Bearbeidet/r_2.xlsx"));
    program.window.clearTranscript();
    EXPECT_EQ(program.run(Export::Single), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailed);
    // Here r_2.xlsx is the blocking folder. Runs 3 and 4 have data but no file, since the failed
    // save ends the loop, while run 1 stays complete.
    EXPECT_EQ(program.outputEntries(), (QStringList{"r_1.xlsx", "r_2.xlsx"}));
    EXPECT_EQ(cell(program.read(QStringLiteral("r_1.xlsx"), 2), "A2"),
              QJsonValue(program.lineText(cycleTurningPoint(1).addMinutes(-9))));
    EXPECT_FALSE(program.window.busy());
}

TEST(SingleCycleExport, ReadOnlyOutputFolderFailsWithoutAPartialFile) {
    // Root may write whatever the permission bits say, so the export would succeed and the test
    // would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    ExportProgram program({"10", "120", "1", "1"});
    program.insertCycles(1);
    const QString out = program.folder.file(QStringLiteral("\\Data_Bearbeidet"));
    QDir().mkdir(out);
    // Without the write bit the folder can still be entered and listed, but no file can be created
    // in it.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(program.run(Export::Single), Outcome::Failed);
    EXPECT_EQ(program.window.transcript().last(), kFailed);
    EXPECT_TRUE(program.outputEntries().isEmpty());
    // Gives the write bit back so that the folder can be cleaned up. The checks above are EXPECTs,
    // so this line is reached even when one of them fails.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
