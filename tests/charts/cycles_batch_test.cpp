/*
 * The tests run the batch tool on a small program folder and judge it from outside, by its exit
 * status, its printed text and the files it leaves. A test fills the folder's database through a
 * session, closes that connection, and then hands the folder to the tool, which works as a process
 * of its own. Later runs in the same test therefore meet what earlier ones left in the folder, and
 * the overlay test depends on this. Status 0 stands for success, 1 for a command that started but
 * could not finish, and 2 for a command line that is refused.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "cycles/turning_point_file.h"
#include "store/database.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The locale is fixed to US English while the expected messages are Norwegian, so the wording must
// not follow the system's language. A fixed locale also keeps the machine's own settings out of
// the compared dates and decimal points.
BatchRun runBatch(const QString& folder, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), folder, args, QStringLiteral("en_US.UTF-8"));
}

// A program folder with "CO2" as column C: the first line at 10:00:00, then two runs below 1.
class BatchFolder {
  public:
    BatchFolder() {
        // The column file is in place before start(), and the lines go in after it through the
        // session's connection. The test that builds its own program below keeps the same order.
        writeColumnFile(program.folder, {QStringLiteral("CO2")});
        program.start();
        const DateTime start = at(2012, 12, 3, 10, 0, 0);
        // The second argument of a line holds its column values. The times are 10:00:00, 10:01:00,
        // 10:01:10, 10:01:20 and 10:05:00, so a gap of 220 seconds parts the two low runs, and
        // 0.25 is the lowest value of the first.
        insertLines(program.session->connection(), {{start, {5.0}, {}},
                                                    {start.addSeconds(60), {0.5}, {}},
                                                    {start.addSeconds(70), {0.25}, {}},
                                                    {start.addSeconds(80), {0.5}, {}},
                                                    {start.addSeconds(300), {0.5}, {}}});
        // The test lets go of the database here, before the tool opens the same one from another
        // process.
        program.session->connection().close();
    }
    // Public, so that a test reaches the folder's path and files through it; it has to outlive the
    // runs that use the folder.
    TestProgram program;
};

}  // namespace

// The options stand in for the answers a user would give to the prompts. An offset of 0.5 minutes
// starts the search at 10:00:30, past the 5.0 line, and 0.75 lies above the three values of the
// first run.
TEST(CyclesBatch, CyclesTakesTheAnswersAndWritesTheFile) {
    BatchFolder folder;
    const BatchRun run =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("--mode"), QStringLiteral("adsorpsjon"), QStringLiteral("cycles"),
                  QStringLiteral("--offset"), QStringLiteral("0.5"), QStringLiteral("--threshold"),
                  QStringLiteral("0.75"), QStringLiteral("--no")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // A prompt is printed with its default in brackets and the answer taken after the arrow, so
    // the output shows that 0.5 replaced the default of 50.
    EXPECT_TRUE(run.out.contains(QStringLiteral("? Start søking: Start søking etter X minutter [50] -> 0.5")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Det ble funnet 1 sykluser. Den første syklusen med en verdi mindre enn 0.75")));
    // The question that follows the search is answered by --no, and that answer is echoed like the
    // others.
    EXPECT_TRUE(run.out.contains(QStringLiteral("-> Nei")));
    // The turning point is the 0.25 line, 70 seconds after 10:00:00. The comparison is by bytes,
    // so the month-first date, the 12-hour clock and the CR LF are part of what is kept.
    EXPECT_EQ(folder.program.folder.readFile(QLatin1String(kTurningPointFile)),
              QByteArray("12/3/2012 10:01:10 AM\r\n"));
}

// A threshold that is not a number gets past the command line and stops the search itself, hence
// status 1 and not 2. The general message goes to standard output, the cause to standard error.
TEST(CyclesBatch, FailedSearchPrintsItsCauseAsDetails) {
    BatchFolder folder;
    const BatchRun run = runBatch(folder.program.folder.path(),
                                  {QStringLiteral("cycles"), QStringLiteral("--offset"), QStringLiteral("0"),
                                   QStringLiteral("--threshold"), QStringLiteral("abc")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Det oppstod en feil i denne rutinen")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Detaljer: Søkeverdien «abc» er ikke et tall")))
        << run.err.toStdString();
}

TEST(CyclesBatch, BaselineLengthsPastAWeekAreRefusedOnTheCommandLine) {
    BatchFolder folder;
    // Both commands take the option and must share its limit. A week is 7 * 24 * 60 = 10080
    // minutes, so 10081 is the first whole number past it; 5e9 does not fit in 32 bits, and 1e308
    // minutes would overflow a double once turned into seconds.
    for (const char* command : {"cycles", "summary"}) {
        for (const char* length : {"5e9", "1e308", "10081"}) {
            SCOPED_TRACE(std::string(command) + " " + length);
            const BatchRun run = runBatch(
                folder.program.folder.path(),
                {QLatin1String(command), QStringLiteral("--baseline-minutes"), QLatin1String(length)});
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.err.contains(QStringLiteral("--baseline-minutes kan være høyst 10080 (en uke)")))
                << run.err.toStdString();
            // The first prompt must be missing: the length is refused before the command begins
            // its work.
            EXPECT_FALSE(run.out.contains(QStringLiteral("Start søking")));
        }
    }
}

TEST(CyclesBatch, GraphWritesThePointsAndThePicture) {
    BatchFolder folder;
    // The names begin with a backslash, and file() turns them into real paths for the tool's
    // arguments; readFile() takes the same short names.
    const QString points = folder.program.folder.file(QStringLiteral("\\punkter.txt"));
    const QString png = folder.program.folder.file(QStringLiteral("\\graf.png"));
    const BatchRun run =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("graph"), QStringLiteral("--png"), png, QStringLiteral("--points"), points});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // A point is the line's number from 1, a semicolon and the value, ended by LF. The first field
    // is the line number even though no axis was chosen and the default one counts minutes.
    EXPECT_EQ(folder.program.folder.readFile(QStringLiteral("\\punkter.txt")),
              QByteArray("1;5\n2;0.5\n3;0.25\n4;0.5\n5;0.5\n"));
    // The first bytes of the PNG signature show that a picture was written in the right format,
    // not what it shows.
    EXPECT_TRUE(folder.program.folder.readFile(QStringLiteral("\\graf.png")).startsWith("\x89PNG"));
}

TEST(CyclesBatch, ValuesBeyondSinglePrecisionKeepTheirDoubleFromTheDatabaseToTheChart) {
    // Past the largest single, below its smallest, and ordinary ones: none is drawn as inf or 0.
    const double values[] = {0.5, 1.5e39, 3e300, -2e39, 1.5e-46, 1e-300, 4.9e-324, 8.558257e-11, 5.0};
    TestProgram program;
    writeColumnFile(program.folder, {QStringLiteral("CO2")});
    program.start();
    std::vector<Line> lines;
    QByteArray expected;
    const DateTime start = at(2012, 12, 3, 10, 0, 0);
    // The lines stand one minute apart, and the expected text is built in the same pass so that
    // line numbers and values cannot drift apart.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        lines.push_back({start.addSeconds(60 * static_cast<int>(i)), {values[i]}, {}});
        // The shortest text that reads back as the same double is expected, so the second value
        // gives "2;1.5e+39". A value that had passed through a single on its way would come out
        // with other digits, as infinity or as 0.
        expected += QByteArray::number(static_cast<qint64>(i + 1)) + ';' +
                    QByteArray::number(values[i], 'g', QLocale::FloatingPointShortest) + '\n';
    }
    insertLines(program.session->connection(), lines);
    program.session->connection().close();
    const QString points = program.folder.file(QStringLiteral("\\punkter.txt"));
    // The points must be the same on both scales, although a logarithmic axis has no place for
    // -2e39 or other negative values.
    for (const char* scale : {"--x", "--log"}) {
        SCOPED_TRACE(scale);
        QStringList args{QStringLiteral("graph"), QStringLiteral("--points"), points, QStringLiteral("--png"),
                         program.folder.file(QStringLiteral("\\graf.png"))};
        // The --log run keeps the default axis; the other run names the line axis and a linear
        // scale.
        args += scale == std::string("--log") ? QStringList{QStringLiteral("--log")}
                                              : QStringList{QStringLiteral("--x"), QStringLiteral("line")};
        const BatchRun run = runBatch(program.folder.path(), args);
        // Both passes write to the same two files, so a failed run ends the test here, before the
        // points of the first pass could be taken for its own.
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(program.folder.readFile(QStringLiteral("\\punkter.txt")), expected);
        // The first value above 1, as the chart shows it.
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("1.5E+39\n"))) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << run.out.toStdString();
    }
    // The cycle finder's default search value: 100 times the smallest, not a single's infinity.
    const BatchRun cycles = runBatch(
        program.folder.path(), {QStringLiteral("cycles"), QStringLiteral("--offset"), QStringLiteral("0")});
    // No threshold was given, so the default in brackets is also the answer after the arrow. It is
    // 100 * -2e39 = -2e41, far outside a single's range of about 3.4e38 either way.
    EXPECT_TRUE(
        cycles.out.contains(QStringLiteral("Den minste verdien er -2E+39. Oppgi søkeverdien som skal "
                                           "brukes under: [-2E+41] -> -2E+41")))
        << cycles.out.toStdString();
}

TEST(CyclesBatch, GraphDrawsTheChosenAxisAndColumnsIntoEachFormat) {
    BatchFolder folder;
    const auto file = [&](const char* name) { return folder.program.folder.file(QLatin1String(name)); };
    const BatchRun run = runBatch(
        folder.program.folder.path(),
        {QStringLiteral("graph"), QStringLiteral("--x"), QStringLiteral("line"), QStringLiteral("--log"),
         QStringLiteral("--columns"), QStringLiteral("C"), QStringLiteral("--size"),
         QStringLiteral("640x400"), QStringLiteral("--png"), file("\\graf.png"), QStringLiteral("--svg"),
         file("\\graf.svg"), QStringLiteral("--pdf"), file("\\graf.pdf")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The PNG is read back for its size in pixels; a file that cannot be read gives an empty image
    // and fails here too.
    EXPECT_EQ(QImage(file("\\graf.png")).size(), QSize(640, 400));
    const QString svg = QString::fromUtf8(folder.program.folder.readFile(QStringLiteral("\\graf.svg")));
    // The angle brackets tie the words to the text of an SVG element, so the labels must be
    // written as text and not drawn as outlines. "Linje" belongs to --x line and "CO2" to column
    // C.
    EXPECT_TRUE(svg.contains(QStringLiteral(">Linje<")));
    EXPECT_TRUE(svg.contains(QStringLiteral(">CO2<")));
    QProcess text;
    // The words of the PDF are read with the external program pdftotext, where "-" sends them to
    // standard output. The wait fails if the program is not installed or takes more than 20
    // seconds.
    text.start(QStringLiteral("pdftotext"), {file("\\graf.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains(QStringLiteral("Linje"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("CO2")));

    // The default axis counts minutes; words that are off are refused with the usage.
    const BatchRun minutes =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("graph"), QStringLiteral("--svg"), file("\\minutter.svg")});
    ASSERT_EQ(minutes.status, 0) << minutes.err.toStdString();
    EXPECT_TRUE(folder.program.folder.readFile(QStringLiteral("\\minutter.svg")).contains(">Minutter<"));
    // One thing is wrong in each case: an unknown axis word, a size without its height, and a list
    // in which C exists but K does not, so one unknown column is enough to refuse the whole list.
    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {{QStringLiteral("--x"), QStringLiteral("timer")}, "--x tar minutes, line eller clock"},
        {{QStringLiteral("--size"), QStringLiteral("640")}, "--size tar BREDDExHØYDE"},
        {{QStringLiteral("--columns"), QStringLiteral("C,K")}, "Finner ingen kolonne K i kolonnelista."},
    };
    for (const auto& c : refused) {
        const BatchRun bad =
            runBatch(folder.program.folder.path(), QStringList{QStringLiteral("graph")} + c.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.error))) << bad.err.toStdString();
    }
}

TEST(CyclesBatch, GraphOverlayNeedsTheCyclesAndTakesItsOptions) {
    BatchFolder folder;
    const QString png = folder.program.folder.file(QStringLiteral("\\overlegg.png"));
    // No search has been made in this folder yet, so the overlay has nothing to draw. The words
    // are valid, which makes it status 1, and the count of 0 is still printed before the failure.
    const BatchRun none =
        runBatch(folder.program.folder.path(),
                 {QStringLiteral("graph"), QStringLiteral("--overlay"), QStringLiteral("--png"), png});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.contains(QStringLiteral("Overlegg: 0 sykluser"))) << none.out.toStdString();
    EXPECT_TRUE(none.err.contains(QStringLiteral("Ingen sykluser å legge over hverandre")))
        << none.err.toStdString();

    // This run finds the cycle that the overlay below draws. It hands it over through the folder,
    // since the two runs share no memory; a failure here would make the rest meaningless, so it
    // ends the test.
    ASSERT_EQ(runBatch(folder.program.folder.path(),
                       {QStringLiteral("--mode"), QStringLiteral("adsorpsjon"), QStringLiteral("cycles"),
                        QStringLiteral("--offset"), QStringLiteral("0.5"), QStringLiteral("--threshold"),
                        QStringLiteral("0.75"), QStringLiteral("--baseline-minutes"), QStringLiteral("1")})
                  .status,
              0);
    const QString svg = folder.program.folder.file(QStringLiteral("\\overlegg.svg"));
    const BatchRun run = runBatch(
        folder.program.folder.path(),
        {QStringLiteral("graph"), QStringLiteral("--overlay"), QStringLiteral("--cycles"),
         QStringLiteral("1"), QStringLiteral("--align"), QStringLiteral("turning"),
         QStringLiteral("--normalised"), QStringLiteral("--png"), png, QStringLiteral("--svg"), svg});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Overlegg: 1 sykluser"))) << run.out.toStdString();
    EXPECT_TRUE(folder.program.folder.readFile(QStringLiteral("\\overlegg.png")).startsWith("\x89PNG"));
    const QByteArray text = folder.program.folder.readFile(QStringLiteral("\\overlegg.svg"));
    // The axis title C/C0 goes with --normalised, and the time axis is in minutes.
    EXPECT_TRUE(text.contains(">C/C0<"));
    EXPECT_TRUE(text.contains(">Tid (min)<"));
    EXPECT_TRUE(text.contains(">Syklus<"));

    // The folder has its cycle by now, so these fail on their words alone. A range that runs
    // backwards (3-1) and a step of 0 are refused with the same message as an unknown form.
    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {{QStringLiteral("--align"), QStringLiteral("midt")}, "--align tar start, turning eller zero"},
        {{QStringLiteral("--cycles"), QStringLiteral("3-1")}, "--cycles tar all, first-last, every:N"},
        {{QStringLiteral("--cycles"), QStringLiteral("every:0")}, "--cycles tar all, first-last, every:N"},
    };
    for (const auto& c : refused) {
        const BatchRun bad =
            runBatch(folder.program.folder.path(),
                     QStringList{QStringLiteral("graph"), QStringLiteral("--overlay")} + c.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.error))) << bad.err.toStdString();
    }
}

TEST(CyclesBatch, FigureWritesEachKindAtItsSizeOnPaper) {
    BatchFolder folder;
    const QString pdf = folder.program.folder.file(QStringLiteral("\\figur.pdf"));
    const QString svg = folder.program.folder.file(QStringLiteral("\\figur.svg"));
    const QString png = folder.program.folder.file(QStringLiteral("\\figur.png"));
    // One run writes the three formats, so they share the width, the resolution and the font size.
    const BatchRun run = runBatch(
        folder.program.folder.path(),
        {QStringLiteral("figure"), QStringLiteral("--pdf"), pdf, QStringLiteral("--svg"), svg,
         QStringLiteral("--png"), png, QStringLiteral("--width"), QStringLiteral("two-column"),
         QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("--font"), QStringLiteral("9")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Two columns: 180 mm wide and 110 mm high unless told; the PNG's pixels at 300 dpi.
    for (const QSizeF mm : {pdfPageMillimetres(pdf), svgMillimetres(svg)}) {
        EXPECT_NEAR(mm.width(), 180, 0.27);
        EXPECT_NEAR(mm.height(), 110, 0.27);
    }
    const QImage image(png);
    // 180 / 25.4 * 300 = 2125.98 and 110 / 25.4 * 300 = 1299.2, rounded to whole pixels.
    EXPECT_EQ(image.size(), QSize(2126, 1299));
    // The resolution is stored in the file as well: 300 dots per inch are 300 / 0.0254 = 11811 per
    // metre, which lets a reader find the size on paper again.
    EXPECT_EQ(image.dotsPerMeterX(), 11811);
    const QByteArray text = folder.program.folder.readFile(QStringLiteral("\\figur.svg"));
    EXPECT_TRUE(text.contains(">Tid (min)<"));
    EXPECT_TRUE(text.contains(">CO2<"));

    // The first case names no output at all. The others name a PNG, so that the missing output is
    // not what they are refused for.
    const struct {
        QStringList args;
        const char* error;
    } refused[] = {
        {{}, "figure trenger --pdf, --svg eller --png"},
        {{QStringLiteral("--png"), png, QStringLiteral("--width"), QStringLiteral("bred")},
         "--width tar millimeter, one-column (85) eller two-column (180)"},
        {{QStringLiteral("--png"), png, QStringLiteral("--dpi"), QStringLiteral("-3")},
         "--dpi tar et helt tall"},
    };
    for (const auto& c : refused) {
        const BatchRun bad =
            runBatch(folder.program.folder.path(), QStringList{QStringLiteral("figure")} + c.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_TRUE(bad.err.contains(QString::fromUtf8(c.error))) << bad.err.toStdString();
    }
}
