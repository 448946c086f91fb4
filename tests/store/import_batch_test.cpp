// bremlo-batch import on a generated log, run as the built executable.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/regional.h"
#include "app/session.h"
#include "log_generator.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

BatchRun runBatch(const TestFolder& folder, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), folder.path(), args, QStringLiteral("nb_NO.UTF-8"));
}

QString generateLog(const TestFolder& folder, std::int64_t lines) {
    const QString file = folder.file(QStringLiteral("\\generert.csv"));
    std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
    tools::LogShape shape;
    shape.lines = lines;
    shape.cycles = 2;
    tools::writeLog(shape, out);
    std::fclose(out);
    return file;
}

}  // namespace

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
    EXPECT_EQ(yes.out, QStringLiteral("? Fila %1 består av %2 linjer. Vil du starte importen? -> Ja\n"
                                      "Antall linjer importert: %2\n")
                           .arg(log, countText(2601)));
    const BatchRun status = runBatch(folder, {QStringLiteral("status")});
    EXPECT_TRUE(status.out.startsWith(captionText(2600) + QLatin1Char('\n'))) << status.out.toStdString();
    EXPECT_TRUE(
        status.out.contains(QStringLiteral("*CO2") + QString(20, QLatin1Char(' ')) + QStringLiteral("[D]\n")))
        << status.out.toStdString();
}

TEST(ImportBatch, AMissingFileFailsWithItsMessage) {
    const TestFolder folder;
    const BatchRun run =
        runBatch(folder, {QStringLiteral("import"), folder.file(QStringLiteral("\\borte.csv"))});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Importen ble avbrutt: Kan ikke åpne fila")))
        << run.out.toStdString();
}
