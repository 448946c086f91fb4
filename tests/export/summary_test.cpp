// The summary workbook, read back by openpyxl, and the summary through bremlo-batch.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include "analysis/cycle_count.h"
#include "analysis/cycle_summary.h"
#include "export/summary_export.h"
#include "export/summary_workbook.h"
#include "store/import_command.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Line times are offsets from this moment, so expected stamps follow by addition: 610 s is
// 10:10:10, where the first dip starts, 620 s its bottom and 630 s its last low line.
const DateTime kStart = at(2012, 12, 3, 10, 0, 0);
const QString kReader = QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/read_summary.py");

// The figure's cells of the two cycles on sheet "Sammendrag", as a chart names them.
QString figureRange(FigureField field) {
    // figureColumn counts from 0 and the letters from 1, hence the + 1. Column letters have no
    // zero digit, so each round takes 1 off before dividing: 26 gives Z and stops, 27 gives A,
    // then (27 - 1) / 26 = 1 gives another A, so AA. Rows 2 and 3 are fixed because row 1 holds
    // the headings and the program has two cycles.
    QString letters;
    for (int column = figureColumn(field) + 1; column > 0; column = (column - 1) / 26)
        letters.prepend(QChar(u'A' + (column - 1) % 26));
    return QStringLiteral("Sammendrag!$%1$2:$%1$3").arg(letters);
}

// Column C ("CO2") at level 1.0 every 10 s with dips 0.2, 0.0, 0.2 at 610 s and 1250 s and a
// single low line at 1910 s: two cycles, each of stoichiometric time 0.3 min.
class SummaryProgram : public TestProgram {
  public:
    SummaryProgram() {
        writeColumnFile(folder, {QStringLiteral("CO2")});
        start();
        std::vector<Line> lines;
        for (int s = 0; s <= 1900; s += 10) {
            // Seconds into the nearest dip that has begun, negative before the first one. At s =
            // 620 it is 10 and the level 0.0; at s = 1250 the second branch restarts it at 0 and
            // the level is 0.2. Values past 20 fall back to 1.0.
            const int into = s < 1250 ? s - 610 : s - 1250;
            double v = 1.0;
            if (into >= 0 && into <= 20) v = into == 10 ? 0.0 : 0.2;
            lines.push_back({kStart.addSeconds(s), {v}, {}});
        }
        // The loop gives 191 lines, from 0 to 1900 s, and this one makes 192, the count the method
        // sheet is later expected to state.
        lines.push_back({kStart.addSeconds(1910), {0.1}, {}});
        insertLines(session->connection(), lines);
    }
    // The answers must be in place before countCycles runs, since it asks for them as it goes. The
    // threshold has a decimal comma, as the program's regional settings want it. The ASSERT ends
    // only this helper when it fails, not the calling test, so a test goes on with no cycles and
    // fails further down.
    void findCycles() {
        window.setAdsorption(true);
        window.setQuestionAnswer(false);
        window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
        window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
        ASSERT_EQ(countCycles(*session), Outcome::Done);
    }
    // An empty name gives the output folder itself, which the refusal test uses to look for stray
    // files.
    QString output(const QString& name) const {
        return folder.file(QStringLiteral("\\Data_Bearbeidet\\") + name);
    }
    // Goes through a separate Python process, so the workbook is judged by another library than
    // the one that wrote it. Output that is not JSON becomes an empty object, and its missing keys
    // then read as empty arrays and strings; the size checks in the tests catch that.
    QJsonObject read(const QString& name) const {
        return QJsonDocument::fromJson(runPython(kReader, {output(name)}).toUtf8()).object();
    }
};

}  // namespace

TEST(Summary, TheWorkbookReadsBackWithEveryFigureAndSetting) {
    SummaryProgram program;
    program.findCycles();
    AnalysisSettings settings;
    // Flow 50, feed share 0.1, mass 0.5 and blank time 0.05, in the order the uptake formula below
    // uses them. Without an experiment the uptake cells would be empty.
    settings.experiment = Experiment{50, 0.1, 0.5, 0.05};
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("forsøk"));
    ASSERT_EQ(summaryCommand(*program.session, settings), Outcome::Done);
    EXPECT_EQ(program.window.transcript().last(),
              QStringLiteral("Sammendraget er lagret i ") +
                  QDir::toNativeSeparators(program.output(QStringLiteral("forsøk_Sammendrag.xlsx"))));

    const QJsonObject book = program.read(QStringLiteral("forsøk_Sammendrag.xlsx"));
    EXPECT_EQ(book[QStringLiteral("sheets")].toArray(),
              (QJsonArray{"Sammendrag", "Metode", "Graf", "Stabilitet"}));
    EXPECT_EQ(book[QStringLiteral("freeze")].toString(), QStringLiteral("A2"));
    const QJsonArray rows = book[QStringLiteral("rows")].toArray();
    // One heading row and one row for each of the two cycles. It is an ASSERT because the lines
    // below index into the rows.
    ASSERT_EQ(rows.size(), 3);
    QJsonArray headings;
    for (const Figure& figure : kFigures) headings.append(figure.heading());
    EXPECT_EQ(rows[0].toArray(), headings);
    // The comparison above takes its headings from the program's own table, so it would still hold
    // if a heading were changed there. This literal pins one of them independently.
    EXPECT_EQ(rows[0].toArray()[figureColumn(&CycleFigures::relativeCapacity)].toString(),
              QStringLiteral("Relativ kapasitet (%)"));
    const QJsonArray first = rows[1].toArray();
    const auto figure = [&first](FigureField field) { return first[figureColumn(field)]; };
    EXPECT_EQ(figure(&CycleFigures::cycle).toDouble(), 1);
    // Times are compared as text: 10:10:10 is 610 s after the start, and the cycle ends at its
    // last low line, 630 s, not at the first high line after it.
    EXPECT_EQ(figure(&CycleFigures::start).toString(), QStringLiteral("2012-12-03 10:10:10"));
    EXPECT_EQ(figure(&CycleFigures::end).toString(), QStringLiteral("2012-12-03 10:10:30"));
    EXPECT_EQ(figure(&CycleFigures::turningPoint).toString(), QStringLiteral("2012-12-03 10:10:20"));
    // The whole area of the hand dip: (10 / 60) · 2.6 minutes.
    const double tau = (10.0 / 60) * 2.6;
    EXPECT_NEAR(figure(&CycleFigures::stoichiometricTime).toDouble(), tau, 1e-12);
    EXPECT_NEAR(figure(&CycleFigures::relativeCapacity).toDouble(), 100, 1e-9);
    // Flow times feed share times the time less the blank, over the molar volume 22.414 mL/mmol
    // times the mass: 5 · 0.3833 / 11.207 is about 0.171 mmol/g. Leaving out the blank would give
    // 0.193, so the check also shows that it is subtracted.
    EXPECT_NEAR(figure(&CycleFigures::uptake).toDouble(), 50 * 0.1 * (tau - 0.05) / (22.414 * 0.5), 1e-12);
    EXPECT_EQ(rows[2].toArray()[figureColumn(&CycleFigures::cycle)].toDouble(), 2);

    const QJsonArray method = book[QStringLiteral("method")].toArray();
    QStringList names;
    for (const auto& pair : method) names.append(pair.toArray()[0].toString());
    EXPECT_EQ(method[0].toArray()[1].toString(), QStringLiteral("CO2 [C]"));
    EXPECT_EQ(method[1].toArray()[1].toString(), QStringLiteral("Adsorpsjon"));
    EXPECT_EQ(method[2].toArray()[1].toDouble(), 0.5);
    EXPECT_TRUE(names.contains(QStringLiteral("Gasstrøm (mL/min ved 0 °C og 1 atm)")));
    EXPECT_TRUE(names.contains(QStringLiteral("Programversjon")));
    // What a methods section needs: the settings, the sampling, the merged runs, each formula.
    for (const char* name : {"Grunnlinjemetode", "Holdetid for gjennombrudd (min)", "Gassens trykk (atm)",
                             "Molvolum (mL/mmol)", "Median prøveintervall (s)", "Sammenslåtte løp",
                             "Formel: Støkiometrisk tid (min)", "Formel: Merknad"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    // The facts of the log, then the method whole: no file applied, its heading, one row per setting.
    const auto lines = names.indexOf(QStringLiteral("Antall linjer"));
    ASSERT_GE(lines, 0);
    EXPECT_EQ(method[lines].toArray(), (QJsonArray{"Antall linjer", 192}));
    EXPECT_EQ(method[lines + 2].toArray(), (QJsonArray{"Metodefil", "ingen"}));
    EXPECT_EQ(method[lines + 3].toArray(), (QJsonArray{"innstilling", "verdi"}));
    // JSON values compare by type as well: the setting must be the text "10", while the line count
    // above must be the number 192.
    EXPECT_EQ(method[lines + 4].toArray(), (QJsonArray{"baselineMinutes", "10"}));
    // The last two settings are found from the end of the sheet, so a setting added after
    // blankLog, or between these two, must be entered here too.
    EXPECT_EQ(method[method.size() - 2].toArray(), (QJsonArray{"cyclesAhead", "100"}));
    EXPECT_EQ(method.last().toArray().first(), QStringLiteral("blankLog"));

    const QJsonArray charts = book[QStringLiteral("charts")].toArray();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(charts[0].toObject()[QStringLiteral("title")].toString(), QStringLiteral("CO2 [C]"));
    // Cycles 1 to 2 across, the capacity from 0 up: a flat line reads as flat.
    EXPECT_EQ(charts[0].toObject()[QStringLiteral("axes")].toObject(),
              (QJsonObject{{"b", QJsonObject{{"min", 1}, {"max", 2}}}, {"l", QJsonObject{{"min", 0}}}}));
    // The whole array is compared, so a second series would fail the test. Both ranges must point
    // at the summary sheet's cells of rows 2 and 3, which keeps the chart tied to the table rather
    // than to a copy of the figures.
    EXPECT_EQ(charts[0].toObject()[QStringLiteral("series")].toArray(),
              (QJsonArray{QJsonObject{{"x", figureRange(&CycleFigures::cycle)},
                                      {"y", figureRange(&CycleFigures::relativeCapacity)}}}));
}

TEST(Summary, EmptyFiguresAreEmptyCellsAndUncalibratedIsSaid) {
    SummaryProgram program;
    program.findCycles();
    program.window.setAdsorption(false);
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("b"));
    // Desorption: no breakthroughs; no experiment: no uptake.
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("0,5"));
    // A second search over the same lines, now as desorption. The empty breakthrough cells below
    // show that the summary follows the latest search and not the adsorption run before it.
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    ASSERT_EQ(summaryCommand(*program.session, AnalysisSettings{}), Outcome::Done);
    const QJsonObject book = program.read(QStringLiteral("b_Sammendrag.xlsx"));
    const QJsonArray first = book[QStringLiteral("rows")].toArray()[1].toArray();
    // Wrapping the members in FigureField gives the braced list a single element type, whatever
    // types the members have. isNull is stricter than it looks: a cell beyond the end of the row
    // reads as undefined, not null, so the columns must exist and be empty.
    for (const FigureField field :
         {FigureField(&CycleFigures::breakthrough5), FigureField(&CycleFigures::breakthrough50),
          FigureField(&CycleFigures::uptake)})
        EXPECT_TRUE(first[figureColumn(field)].isNull()) << figureOf(field).heading().toStdString();
    // The row's position is left open; it is enough that some method row has this value.
    bool uncalibrated = false;
    for (const auto& pair : book[QStringLiteral("method")].toArray())
        uncalibrated |= pair.toArray()[1].toString() == QStringLiteral("ukalibrert");
    EXPECT_TRUE(uncalibrated);
}

TEST(Summary, RefusalsKeepTheFolderAsItWas) {
    {
        SCOPED_TRACE("no data file");
        SummaryProgram program;
        // No search has been run here, so there is nothing to summarise. The command refuses and
        // tells the user which menu step comes first.
        EXPECT_EQ(summaryCommand(*program.session, {}), Outcome::Refused);
        EXPECT_EQ(program.window.transcript().last(),
                  QStringLiteral("Ingen sykluser funnet ennå. Kjør «4. Finn antall sykluser» først."));
    }
    SummaryProgram program;
    program.findCycles();
    // A path upwards, a path into a subfolder and a name of spaces alone. All three must be
    // stopped while the name is still only text, before a file is created.
    for (const char* name : {"../ut", "a/b", "   "}) {
        SCOPED_TRACE(name);
        program.window.setInputAnswer(QStringLiteral("Filnavn"), QString::fromUtf8(name));
        EXPECT_EQ(summaryCommand(*program.session, {}), Outcome::Refused);
        EXPECT_TRUE(program.window.transcript().last().startsWith(QStringLiteral("Filnavnet kan ikke")));
    }
    // No value stands for a prompt the user cancelled. That is Declined, which callers can tell
    // apart from the Refused of a bad name.
    program.window.setInputAnswer(QStringLiteral("Filnavn"), std::nullopt);
    EXPECT_EQ(summaryCommand(*program.session, {}), Outcome::Declined);
    // Passes both when the output folder was never made and when it is there but empty; the
    // refusals may not leave a file in it.
    EXPECT_FALSE(QFileInfo::exists(program.output(QString())) && !QDir(program.output(QString())).isEmpty());
}

TEST(Summary, ADamagedDataFileIsNamedWithWhatToDo) {
    SummaryProgram program;
    program.findCycles();
    const QString name = QStringLiteral("\\Syklusdata.txt");
    const QByteArray good = program.folder.readFile(name);
    // The file ends its lines with CR LF, so each piece keeps its CR, and adding '\n' again below
    // restores the line as it was. Piece 0 is the search settings, piece 1 the headings and piece
    // 2 the first run.
    const QList<QByteArray> lines = good.split('\n');
    ASSERT_GE(lines.size(), 4);
    QByteArray noise(4096, '\0');
    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    QRandomGenerator random(24);
    for (char& byte : noise) byte = static_cast<char>(random.bounded(256));
    // Settings and headings stay valid and only the run is repeated, 3000 times. Each line can be
    // read on its own, so the reader has to notice that the runs do not fit together.
    QByteArray repeated = lines.at(0) + '\n' + lines.at(1) + '\n';
    for (int i = 0; i < 3000; ++i) repeated += lines.at(2) + '\n';
    QByteArray badHeading = good;
    badHeading.replace("Første funnet ID", "Første ID");
    QByteArray longBaseline = good;
    longBaseline.replace(";0.5;0;10;0\r\n", ";0.5;0;1e10;0\r\n");
    // QByteArray::replace does nothing when the text is not found. Without this check a change in
    // the settings line would leave an undamaged file under the name of a damaged one. A week is
    // 10 080 minutes, far below the 1e10 put in.
    ASSERT_NE(longBaseline, good);
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"random bytes", noise},
        {"cut in half", good.left(good.size() / 2)},
        {"one run repeated", repeated},
        {"a heading missing", badHeading},
        {"a baseline length past a week", longBaseline},
        {"no column", QByteArray(good).replace("C;Adsorpsjon", "Z;Adsorpsjon")},
    };
    // One message for all six kinds of damage: it names the file by its full path and gives the
    // menu step that writes it anew.
    const QString expected =
        QStringLiteral(
            "Kan ikke lese fila «%1»: den er skadet, eller den er ikke skrevet av Bremlo. Kjør «4. Finn "
            "antall sykluser» på nytt, så skrives den på nytt.")
            .arg(program.folder.file(name));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        program.folder.writeFile(name, c.text);
        program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("s"));
        EXPECT_EQ(summaryCommand(*program.session, {}), Outcome::Failed);
        EXPECT_EQ(program.window.transcript().last(), expected);
        // Reading the cycle data has to fail before the workbook is created, or a half-made
        // summary would stay behind.
        EXPECT_FALSE(QFileInfo::exists(program.output(QStringLiteral("s_Sammendrag.xlsx"))));
    }
    // The batch tool says the same.
    program.session->connection().close();
    const BatchRun run = runBatchTool(QStringLiteral(BREMLO_BATCH), program.folder.path(), {"summary"},
                                      QStringLiteral("nb_NO.UTF-8"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains(expected)) << run.out.toStdString() << run.err.toStdString();
}

TEST(Summary, BatchPrintsTheTableByTheRegionalSettings) {
    SummaryProgram program;
    // All runs here use a Norwegian locale, so decimals are given and printed with a comma.
    const auto batch = [&](const QStringList& args) {
        return runBatchTool(QStringLiteral(BREMLO_BATCH), program.folder.path(), args,
                            QStringLiteral("nb_NO.UTF-8"));
    };
    program.session->connection().close();
    const BatchRun none = batch({"summary"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.contains(QStringLiteral("Ingen sykluser funnet ennå."))) << none.out.toStdString();

    const BatchRun cycles = batch({"--mode", "adsorpsjon", "cycles", "--offset", "0", "--threshold", "0,5",
                                   "--no", "--baseline-minutes", "2,5", "--zero", "0,1"});
    EXPECT_EQ(cycles.status, 0) << cycles.out.toStdString();
    // The options came with commas, but the file has points: it is written independently of the
    // locale, so a folder can be read under other regional settings. The last two fields are the
    // baseline minutes, 2.5, and the zero level, 0.1.
    EXPECT_TRUE(program.folder.readFile(QStringLiteral("\\Syklusdata.txt"))
                    .startsWith("C;Adsorpsjon;0.5;0;2.5;0.1\r\n"));

    const BatchRun done = batch({"summary", "--name", "s", "--flow", "50", "--feed", "0,1", "--mass", "0,5"});
    EXPECT_EQ(done.status, 0) << done.out.toStdString() << done.err.toStdString();
    // S0 = 0.1 as the finder used it: (10 / 60) · 2.6 / 0.9 minutes, to 4 significant digits.
    EXPECT_TRUE(done.out.contains(QStringLiteral("\n1\t03.12.2012 10:10:10\t03.12.2012 10:10:30\t0,3333\t")))
        << done.out.toStdString();
    // 0.4333 is 26 s in minutes; divided by 1 - 0.1 it becomes 0.4815. The zero level thus has to
    // travel from the cycles run through the data file to this separate summary run.
    EXPECT_TRUE(done.out.contains(QStringLiteral("\t0,4333\t0,4815\t100\t"))) << done.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(program.output(QStringLiteral("s_Sammendrag.xlsx"))));
    // The stability after the table: two cycles are too few for any model.
    EXPECT_TRUE(
        done.out.contains(QStringLiteral("Stabilitet over 2 sykluser, Opptak (mmol/g):\n"
                                         "  lineær: For få punkter (2, minst 5).\n")))
        << done.out.toStdString();

    // Wrong or incomplete options give status 2, unlike the status 1 above for a folder without
    // cycles, so a script can tell the two apart.
    const BatchRun usage = batch({"summary", "--flow", "50"});
    EXPECT_EQ(usage.status, 2);

    // The analysis options: both hand dips of three lines are noise when a cycle needs four.
    const BatchRun noise = batch({"summary", "--name", "n", "--noise-lines", "4", "--baseline-method", "før",
                                  "--hold-minutes", "0,5", "--gas-celsius", "25"});
    EXPECT_EQ(noise.status, 0) << noise.err.toStdString();
    // The two cycles stay in the table and are marked, not dropped. No new search is run: the
    // summary applies the noise limit to the cycles already found.
    EXPECT_EQ(noise.out.count(QStringLiteral("\tstøy\t")), 2) << noise.out.toStdString();
    // Each list breaks one rule: a word that is not among the choices, a fraction where whole
    // lines or cycles are counted, a zero pressure or length, or a velocity given alone.
    for (const QStringList& wrong :
         {QStringList{"summary", "--baseline-method", "midt"}, QStringList{"summary", "--noise-lines", "2,5"},
          QStringList{"summary", "--gas-atm", "0"}, QStringList{"summary", "--velocity", "2"},
          QStringList{"summary", "--bed-length", "0"}, QStringList{"summary", "--model", "kubisk"},
          QStringList{"summary", "--cycles-ahead", "1,5"}})
        EXPECT_EQ(batch(wrong).status, 2) << wrong.join(QLatin1Char(' ')).toStdString();
}

// The experiment's figures out of their range are refused; an uptake too large for a double is an
// empty cell, and Merknad says why. The workbook follows the user's file-creation mask.
TEST(Summary, FiguresOutOfRangeAreRefusedAndInfiniteOnesAreEmptyCells) {
    SummaryProgram program;
    program.findCycles();
    program.session->connection().close();
    // Under this locale the decimal sign is a point, hence "0.1" below where the Norwegian runs
    // have "0,1".
    const auto batch = [&](const QStringList& args) {
        return runBatchTool(QStringLiteral(BREMLO_BATCH), program.folder.path(), args,
                            QStringLiteral("C.UTF-8"));
    };
    const struct {
        QStringList options;
        const char* said;
    } refused[] = {
        {{"--flow", "50", "--feed", "5", "--mass", "1"}, "Andelen av gassen i føden må være"},
        {{"--flow", "1e308", "--feed", "1e308", "--mass", "1e-308"}, "Gasstrømmen må være"},
        {{"--flow", "50", "--feed", "0.1", "--mass", "2e6"}, "Prøvens masse må være"},
        {{"--flow", "50", "--feed", "0.1", "--mass", "1", "--blank", "-1"},
         "Blindprøvens støkiometriske tid"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const BatchRun run = batch(QStringList{"summary", "--name", "nei"} + c.options);
        // Bad options are reported on the error stream with status 2, while the messages about the
        // cycle data in the tests above are looked for in the normal output.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(program.output(QStringLiteral("nei_Sammendrag.xlsx"))));

    // The tool inherits this process's mask, so it is set just around the run and put back before
    // any ASSERT can leave the test. A new file of mode 0666 under mask 022 becomes 0644, the mode
    // checked below; a private temporary file renamed into place would show as 0600.
    const mode_t mask = ::umask(022);
    // Each figure is accepted on its own, but together they overflow: 1e6 · 0.4333 / (22.414 ·
    // 1e-308) is about 1.9e312, above the largest double of about 1.8e308.
    const BatchRun done =
        batch({"summary", "--name", "stor", "--flow", "1000000", "--feed", "1", "--mass", "1e-308"});
    ::umask(mask);
    ASSERT_EQ(done.status, 0) << done.out.toStdString() << done.err.toStdString();
    const QString path = program.output(QStringLiteral("stor_Sammendrag.xlsx"));
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0644u) << "as the other workbooks";
    const QJsonObject book = program.read(QStringLiteral("stor_Sammendrag.xlsx"));
    for (const int row : {1, 2})
        EXPECT_TRUE(book[QStringLiteral("rows")]
                        .toArray()[row]
                        .toArray()[figureColumn(&CycleFigures::uptake)]
                        .isNull());
    for (const int row : {1, 2}) {
        const QString remark = book[QStringLiteral("rows")]
                                   .toArray()[row]
                                   .toArray()[figureColumn(&CycleFigures::remark)]
                                   .toString();
        EXPECT_TRUE(remark.contains(QStringLiteral("Opptak ikke endelig"))) << remark.toStdString();
    }
}

// The real analyser log: Water (column E) dips below 3E-14 now and then, in runs of single lines.
TEST(Summary, TheStabilitySheetHoldsTheFitsAndTheirChart) {
    // 30 cycles whose uptake falls by 0.40 % of the first a cycle, with noise of 0.2 %.
    TestProgram program;
    program.start();
    std::vector<CycleFigures> figures;
    const double noise[] = {0.7, -1.1, 0.3, 1.6, -0.4, -0.9, 0.2, 1.2, -1.5, 0.5};
    for (int n = 1; n <= 30; ++n) {
        CycleFigures f;
        f.cycle = n;
        // Cycle 1 gets 0.45 · 0.996 less 1.1 noise steps of 0.0009, or 0.4472. The noise is a
        // fixed table used in turn, entry 0 for cycles 10, 20 and 30, so the fit is the same on
        // every run.
        f.uptake = 0.45 * (1 - 0.004 * n) + 0.002 * 0.45 * noise[n % 10];
        figures.push_back(f);
    }
    figures[4].remark = QString::fromUtf8(kNoiseRemark);  // left out
    SummaryFacts facts;
    // In the order of the data file's first line: column, adsorption, threshold, offset, baseline
    // minutes and zero level. No search is run in this test; the facts only describe one.
    facts.search = {QStringLiteral("C"), true, 0.5, 0, 10, 0};
    // Naming the model fixes the "Valgt modell" row checked below, and the 50 cycles ahead decide
    // the label "Beholdt etter 50" that the loop looks for.
    facts.settings.stabilityModel = ModelChoice::Linear;
    facts.settings.cyclesAhead = 50;
    facts.columnHeading = QStringLiteral("CO2");
    facts.methods = methodLines(program.session->regional(), facts.settings, std::nullopt, figures);
    const QString path = program.folder.file(QStringLiteral("\\s_Sammendrag.xlsx"));
    writeSummaryWorkbook(path, figures, facts);
    const QJsonObject book = QJsonDocument::fromJson(runPython(kReader, {path}).toUtf8()).object();
    const QJsonArray rows = book[QStringLiteral("stability")].toArray();
    ASSERT_GT(rows.size(), 20);
    EXPECT_EQ(rows[0].toArray()[1].toString(), QStringLiteral("Opptak (mmol/g)"));
    // The linear model's a with its interval holding the truth; every model has a row.
    QJsonArray a, chosen, retention;
    QStringList models;
    // Rows are picked by their text, so the sheet may gain rows without breaking the test. When
    // several rows match, the last one is kept. Rows with an empty first cell belong to the model
    // named above them.
    for (const auto& row : rows) {
        const QJsonArray r = row.toArray();
        if (!r[0].isNull()) models.append(r[0].toString());
        if (r[1].toString() == QStringLiteral("a (%/syklus)")) a = r;
        if (r[0].toString() == QStringLiteral("Valgt modell")) chosen = r;
        if (r[0].toString().startsWith(QStringLiteral("Beholdt etter 50"))) retention = r;
    }
    EXPECT_TRUE(models.contains(QStringLiteral("lineær")) &&
                models.contains(QStringLiteral("eksponentiell")) &&
                models.contains(QStringLiteral("restkapasitet")));
    ASSERT_EQ(a.size(), 8);
    EXPECT_NEAR(a[2].toDouble(), 0.40, 0.02);
    EXPECT_LT(a[4].toDouble(), 0.40);
    EXPECT_GT(a[5].toDouble(), 0.40);
    EXPECT_EQ(chosen[1].toString(), QStringLiteral("lineær"));
    // After 50 cycles 1 - 0.004 · 50 = 0.80 is left. Retention is counted from cycle 1, which is
    // already down to 0.996, so about 80.3 % is expected.
    EXPECT_NEAR(retention[2].toDouble(), 80 / 0.996, 1);
    // The points: 29 cycles, cycle 5 left out; the chart draws them, the fit and its band.
    qsizetype pointsFrom = -1;
    // The points are the last block of the sheet, so every row after their heading is counted as a
    // point. Anything written below them would break the count of 29.
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toArray()[0].toString() == QStringLiteral("Syklus")) pointsFrom = i + 1;
    ASSERT_GT(pointsFrom, 0);
    EXPECT_EQ(rows.size() - pointsFrom, 29);
    // The fifth point is cycle 6, because cycle 5 was marked as noise: the points keep their own
    // cycle numbers instead of being numbered anew.
    EXPECT_EQ(rows[pointsFrom + 4].toArray()[0].toDouble(), 6);
    const QJsonArray charts = book[QStringLiteral("charts")].toArray();
    ASSERT_EQ(charts.size(), 2);
    EXPECT_EQ(charts[1].toObject()[QStringLiteral("title")].toString(), QStringLiteral("Stabilitet"));
    // One series for the points, one for the fit and two for the edges of the band.
    EXPECT_EQ(charts[1].toObject()[QStringLiteral("series")].toArray().size(), 4);
    QStringList method;
    for (const auto& pair : book[QStringLiteral("method")].toArray())
        method.append(pair.toArray()[0].toString());
    EXPECT_TRUE(method.contains(QStringLiteral("Gjennombruddsmodell")));
    EXPECT_TRUE(method.contains(QStringLiteral("Stabilitetsmodell")));
}

TEST(Summary, RealAnalyserLogEndToEnd) {
    const QString file = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");
    if (!QFileInfo::exists(file)) GTEST_SKIP() << "no shared test data";
    TestProgram program;
    program.start();
    program.window.setOpenFileAnswer(file);
    program.window.setQuestionAnswer(true);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    const QStringList entries = program.window.columnEntries();
    // The list is searched by the column letter at the end of each entry, since an entry's
    // position need not match the column's place in the log.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).endsWith(QStringLiteral("[E]"))) program.window.selectColumn(i);
    program.window.setAdsorption(true);
    program.window.setQuestionAnswer(false);
    program.window.setInputAnswer(QStringLiteral("Start søking"), QStringLiteral("0"));
    program.window.setInputAnswer(QStringLiteral("Minste verdi"), QStringLiteral("3E-14"));
    ASSERT_EQ(countCycles(*program.session), Outcome::Done);
    program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("ekte"));
    CycleData data;
    // The third argument takes the figures out, so they can be checked directly before the
    // workbook is read.
    ASSERT_EQ(summaryCommand(*program.session, {}, &data), Outcome::Done);
    ASSERT_EQ(data.figures.size(), 15u);
    for (const CycleFigures& f : data.figures) {
        EXPECT_TRUE(f.baseline.has_value());
        // A run of a single line starts and ends at the same time, so equality has to be allowed.
        EXPECT_LE(f.start, f.end);
    }
    const QJsonObject book =
        QJsonDocument::fromJson(
            runPython(kReader,
                      {program.folder.file(QStringLiteral("\\Data_Bearbeidet\\ekte_Sammendrag.xlsx"))})
                .toUtf8())
            .object();
    // The 15 cycles and the heading row.
    EXPECT_EQ(book[QStringLiteral("rows")].toArray().size(), 16);
    bool logNamed = false;
    // The log is named by its file name alone, without the folder it was imported from.
    for (const auto& pair : book[QStringLiteral("method")].toArray())
        logNamed |= pair.toArray() == QJsonArray{"Logg", "tga-ms-log.csv"};
    EXPECT_TRUE(logNamed);
}
