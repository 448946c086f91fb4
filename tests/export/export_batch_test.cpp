// The exports through bremlo-batch, in a child with its own regional settings.
#include <gtest/gtest.h>

#include "export/export_frame.h"
#include "export_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The child process gets the nb_NO.UTF-8 locale as its own, so the run does not depend on the
// settings of the test process. The fixed options stand before args, so a test's args may begin
// with further options and then name the command. Text4=1 and Text6=2 ask for 2 - 1 + 1 = 2 runs.
BatchRun runBatch(const ExportProgram& program, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), program.folder.path(),
                        QStringList{"--letter", "C", "--set", "Text4=1", "--set", "Text6=2"} + args,
                        QStringLiteral("nb_NO.UTF-8"));
}

}  // namespace

// A declined question ends with status 0, the same as a finished export, so only the output text
// and the folder tell the two apart. The declined run has to come first, because the check for an
// empty folder would not hold after the second run has saved its files.
TEST(ExportBatch, ExportSingleTakesTheNameAndTheNo) {
    ExportProgram program;
    program.insertCycles(2);
    const BatchRun declined = runBatch(program, {"export-single", "--name", "b", "--no"});
    EXPECT_EQ(declined.status, 0) << declined.out.toStdString();
    EXPECT_TRUE(declined.out.contains(QStringLiteral("Vil du lage excel-filer for 2 run? -> Nei")));
    EXPECT_TRUE(program.outputEntries().isEmpty());

    const BatchRun done = runBatch(program, {"export-single", "--name", "b"});
    EXPECT_EQ(done.status, 0) << done.out.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("-> b\nEksporten er ferdig!"))) << done.out.toStdString();
    EXPECT_EQ(program.outputEntries(), (QStringList{"b_1.xlsx", "b_2.xlsx"}));
}

// The second call works in the same folder as the first. That the entries stay the same shows two
// things: the failed export left no file named after c, and it did not touch the finished b file.
TEST(ExportBatch, ExportCombinedTakesThePeriodAndFailsWithStatusOne) {
    ExportProgram program;
    program.insertCycles(2);
    const BatchRun done =
        runBatch(program, {"--mode", "desorpsjon", "export-combined", "--name", "b", "--period", "140"});
    EXPECT_EQ(done.status, 0) << done.out.toStdString();
    EXPECT_TRUE(done.out.contains(QStringLiteral("desorpsjonskurva: [140] -> 140\nEksporten er ferdig")))
        << done.out.toStdString();
    EXPECT_EQ(program.outputEntries(), QStringList{"b_Samlefil.xlsm"});

    const BatchRun failed =
        runBatch(program, {"--mode", "desorpsjon", "export-combined", "--name", "c", "--period", "60"});
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    EXPECT_EQ(program.outputEntries(), QStringList{"b_Samlefil.xlsm"});
}

// The two streams split the failure: standard output carries the fixed message, standard error the
// field and the text it could not read. The check that "Detaljer" is absent from the output keeps
// the cause from appearing in both.
TEST(ExportBatch, AFailureShowsItsFixedMessageAndItsCauseOnStandardError) {
    ExportProgram program;
    program.insertCycles(2);
    const BatchRun failed = runBatch(program, {"--set", "Text2=abc", "export-single", "--name", "b"});
    EXPECT_EQ(failed.status, 1) << failed.out.toStdString();
    EXPECT_TRUE(failed.out.contains(QString::fromUtf8(kExportFailedText))) << failed.out.toStdString();
    EXPECT_FALSE(failed.out.contains(QStringLiteral("Detaljer")));
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Detaljer: Text2 er ikke et tall: abc\n")))
        << failed.err.toStdString();
}
