/*
 * Runs the batch program on a prepared folder and checks its exit status, the dialogue it prints
 * and the files it writes. Each test builds a BatchFolder, which stores five lines and closes the
 * database, then hands the folder's path and the command's arguments to runBatch. The results are
 * read back from that same folder, so the BatchFolder stays in scope until the last check.
 */
#include <gtest/gtest.h>

#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

BatchRun runBatch(const QString& folder, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), folder, args, QStringLiteral("en_US.UTF-8"));
}

// A program folder with "CO2" as column C: the first line at 10:00:00, then two runs below 1.
class BatchFolder {
  public:
    BatchFolder() {
        writeColumnFile(program.folder, {QStringLiteral("CO2")});
        program.start();
        const DateTime start = at(2012, 12, 3, 10, 0, 0);
        insertLines(program.session->connection(), {{start, {5.0}, {}},
                                                    {start.addSeconds(60), {0.5}, {}},
                                                    {start.addSeconds(70), {0.25}, {}},
                                                    {start.addSeconds(80), {0.5}, {}},
                                                    {start.addSeconds(300), {0.5}, {}}});
        // Closed here so that this process no longer holds the database when a test starts the
        // batch program on the folder.
        program.session->connection().close();
    }
    TestProgram program;
};

}  // namespace

TEST(CyclesBatch, CyclesTakesTheAnswersAndWritesTheFile) {
    BatchFolder folder;
    const BatchRun run =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("--mode"), QStringLiteral("adsorpsjon"), QStringLiteral("cycles"),
                  QStringLiteral("--offset"), QStringLiteral("0.5"), QStringLiteral("--threshold"),
                  QStringLiteral("0.75"), QStringLiteral("--no")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("? Start søking: Start søking etter X minutter [50] -> 0.5")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Det ble funnet 1 sykluser. Den første syklusen med en verdi mindre enn 0.75")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("-> Nei")));
    // Only 10:01:10, the lowest value (0.25) of the first run below 0.75, is written; the lone 0.5
    // at 10:05:00 adds no second turning point.
    EXPECT_EQ(folder.program.folder.readFile(QLatin1String(kTurningPointFile)),
              QByteArray("12/3/2012 10:01:10 AM\r\n"));
}

TEST(CyclesBatch, GraphWritesThePointsAndThePicture) {
    BatchFolder folder;
    const QString points = folder.program.folder.file(QStringLiteral("\\punkter.txt"));
    const QString png = folder.program.folder.file(QStringLiteral("\\graf.png"));
    const BatchRun run =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("graph"), QStringLiteral("--png"), png, QStringLiteral("--points"), points});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Points are numbered from 1 in line order and end in a bare line feed, unlike the
    // turning-point file with its CR LF.
    EXPECT_EQ(folder.program.folder.readFile(QStringLiteral("\\punkter.txt")),
              QByteArray("1;5\n2;0.5\n3;0.25\n4;0.5\n5;0.5\n"));
    // The hex escape stops at 89 because P is no hex digit, so this compares the first four bytes
    // of the PNG signature.
    EXPECT_TRUE(folder.program.folder.readFile(QStringLiteral("\\graf.png")).startsWith("\x89PNG"));
}
