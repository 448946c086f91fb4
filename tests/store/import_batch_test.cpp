// bremlo-batch import on a generated log, run as the built executable, and the dips the generator makes.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/regional.h"
#include "log_generator.h"
#include "store/database.h"
#include "store/import_command.h"
#include "store/session.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Runs the built tool in the folder under a fixed Norwegian UTF-8 locale, so that its output can
// be compared word for word whatever language the machine is set to.
BatchRun runBatch(const TestFolder& folder, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), folder.path(), args, QStringLiteral("nb_NO.UTF-8"));
}

// The log gets a heading on top of the requested data lines, so 2600 gives a file of 2601 lines.
// The writer has to report one dip more than there are cycles; if it doesn't, the running test
// fails but still gets the path.
QString generateLog(const TestFolder& folder, std::int64_t lines, int cycles = 2) {
    const QString file = folder.file(QStringLiteral("\\generert.csv"));
    std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    tools::LogShape shape;
    shape.lines = lines;
    shape.cycles = cycles;
    EXPECT_EQ(tools::writeLog(shape, out).dips, cycles + 1);
    std::fclose(out);
    return file;
}

}  // namespace

// Both imports work on the same folder, and the refused one has to come first: status can then
// show 0 rows, which it couldn't once the second import has stored its 2600.
TEST(ImportBatch, ImportsTheFileAndNoLeavesTheDatabase) {
    const TestFolder folder;
    const QString log = generateLog(folder, 2600);

    const BatchRun no = runBatch(folder, {QStringLiteral("import"), log, QStringLiteral("--no")});
    EXPECT_EQ(no.status, 0) << no.err.toStdString();
    EXPECT_EQ(no.out, QStringLiteral("? Fila %1 består av %2 linjer. Vil du starte importen? -> Nei\n")
                          .arg(log, countText(2601)));
    EXPECT_TRUE(runBatch(folder, {QStringLiteral("status")}).out.startsWith(captionText(0)));

    const BatchRun yes = runBatch(folder, {QStringLiteral("import"), log});
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    // The two-argument arg() fills both %2 marks in a single pass, so a percent sign in the path
    // isn't taken for a mark.
    EXPECT_EQ(yes.out, QStringLiteral("? Fila %1 består av %2 linjer. Vil du starte importen? -> Ja\n"
                                      "Antall linjer importert: %2\n")
                           .arg(log, countText(2601)));
    const BatchRun status = runBatch(folder, {QStringLiteral("status")});
    // The count is 2600 and not 2601, as the heading isn't stored as a row.
    EXPECT_TRUE(status.out.startsWith(captionText(2600) + QLatin1Char('\n'))) << status.out.toStdString();
    EXPECT_TRUE(
        status.out.contains(QStringLiteral("*CO2") + QString(20, QLatin1Char(' ')) + QStringLiteral("[D]\n")))
        << status.out.toStdString();
}

// The generator's promise: under 100 times the smallest value, each dip is one run of lines.
TEST(GeneratedLog, EachDipIsOneRunBelowTheDefaultThreshold) {
    TestProgram program;
    program.start();
    const QString log = generateLog(program.folder, 20000, 5);
    program.window.setOpenFileAnswer(log);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    Connection& db = program.session->connection();
    const double threshold = 100 * db.openRecordSet(QStringLiteral("Select min(D) as m from DataLinjer"))
                                       .field(QStringLiteral("m"))
                                       .toDouble();
    int runs = 0;
    // Starting as not below lets a dip that opens the log count as a run.
    bool below = false;
    for (RecordSet rs = db.openRecordSet(QStringLiteral("Select D from DataLinjer order by ID")); !rs.eof();
         rs.moveNext()) {
        const bool now = rs.doubleValue(0) < threshold;
        // Counts the step from not below to below: low, low, high, low makes 2 runs, not 3.
        runs += now && !below;
        below = now;
    }
    EXPECT_EQ(runs, 6);
}

TEST(ImportBatch, AMissingFileFailsWithItsMessage) {
    const TestFolder folder;
    const BatchRun run =
        runBatch(folder, {QStringLiteral("import"), folder.file(QStringLiteral("\\borte.csv"))});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Importen ble avbrutt: Kan ikke åpne fila")))
        << run.out.toStdString();
}
