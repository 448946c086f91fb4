// The whole road through bremlo-batch on a generated log, under Norwegian and American regional
// settings: import, chart, cycle finder, both exports and both chart titles.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "core/regional.h"
#include "road/road_support.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The name sets the regional settings of the batch child, while the locale is what the test itself
// parses with, so the two must describe the same settings or the comparison means nothing.
struct RoadLocale {
    QString name;
    QLocale locale;
    // Anchored at both ends, so leftover text around a date-time fails the match. Left empty where
    // no turning points are checked.
    QRegularExpression turningPoint;  // one date-time text of the turning-point file
};

// Runs one step and expects it to end well; returns its output.
QString step(const TestProgram& program, const RoadLocale& road, const QStringList& args) {
    // A failed step is recorded but not fatal, since a helper that returns a value cannot use
    // ASSERT. The caller goes on with whatever output there was.
    const BatchRun run = runBatch(program.folder.path(), args, {road.name, {}, {}, {}, true});
    EXPECT_EQ(run.status, 0) << args.join(' ').toStdString() << "\n"
                             << run.out.toStdString() << run.err.toStdString();
    return run.out;
}

// The smallest number in one column of a workbook's cells, and how many rows carry a time.
std::pair<double, int> columnMinimum(const QJsonObject& cells, const QString& column) {
    // Stays at 1e300 when the column holds no numbers, so a caller that expects a small minimum
    // fails instead of passing on an empty column.
    double minimum = 1e300;
    int rows = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // Row 1 is the heading. The rest of the key must be a plain row number: for column D,
        // "D12" gives 12, while "DA5" leaves "A5", which converts to 0 and is skipped.
        if (it.key().startsWith(column) && it.key().mid(column.size()).toInt() > 1 && it.value().isDouble())
            minimum = std::min(minimum, it.value().toDouble());
        // Counts the filled cells of column A from row 2 on, whatever their type and whichever
        // column was asked for.
        if (it.key().startsWith(QLatin1Char('A')) && it.key().mid(1).toInt() > 1) ++rows;
    }
    return {minimum, rows};
}

}  // namespace

// The steps build on each other inside one program folder: the cycle search needs the imported
// rows, and the exports need the turning points and settings that search saved. Their order
// therefore matters.
TEST(BatchRoad, TheWholeRoadGivesTheSameResultsUnderBothRegionalSettings) {
    // Both patterns stand for 3 December 2012, a date whose day and month can be swapped. Read the
    // wrong way round it becomes 12 March, which the comparison of seconds at the end would show.
    const QList<RoadLocale> roads{
        {QStringLiteral("nb_NO.UTF-8"), QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
         QRegularExpression(QStringLiteral("^03\\.12\\.2012 \\d\\d:\\d\\d:\\d\\d$"))},
        {QStringLiteral("en_US.UTF-8"), QLocale(QLocale::English, QLocale::UnitedStates),
         QRegularExpression(QStringLiteral("^12/3/2012 \\d{1,2}:\\d\\d:\\d\\d (AM|PM)$"))},
    };
    // Kept as seconds because the texts differ between the locales by design and cannot be
    // compared directly.
    std::vector<std::vector<std::int64_t>> turningPointsByLocale;
    for (const RoadLocale& road : roads) {
        SCOPED_TRACE(road.name.toStdString());
        // A new folder for each locale, so nothing saved under one setting can help or disturb the
        // other.
        TestProgram program(road.locale);
        copyTemplates(program.folder);
        tools::LogShape shape;
        shape.lines = 6000;
        shape.cycles = 3;
        const QString log = program.folder.path() + QStringLiteral("/road.csv");
        const tools::LogFacts facts = writeGeneratedLog(log, shape);

        const QString imported = step(program, road, {QStringLiteral("import"), log});
        // The count includes the heading: 6000 data lines and 1 heading give 6 001. The grouping
        // is a space under the American settings too.
        EXPECT_TRUE(imported.contains(QStringLiteral("Antall linjer importert:  6 001")))
            << imported.toStdString();
        // Letters start at C because the first two fields of a log line, the time and the
        // milliseconds, are not listed as columns.
        EXPECT_EQ(fileLines(program.folder, QStringLiteral("\\Kolonner.txt")),
                  (QStringList{"H2                    [C]", "CO2                    [D]",
                               "O2                    [E]", "N2                    [F]",
                               "H2O                    [G]", "Ar                    [H]",
                               "He                    [I]", "CH4                    [J]",
                               "CO                    [K]", "N2O                    [L]"}));

        const QString png = program.folder.path() + QStringLiteral("/oversikt.png");
        EXPECT_TRUE(step(program, road, {QStringLiteral("graph"), QStringLiteral("--png"), png})
                        .contains(QStringLiteral("Graf: 6000 punkter for 6000 linjer")));
        EXPECT_TRUE(program.folder.readFile(QStringLiteral("\\oversikt.png")).startsWith("\x89PNG"));

        const QString cycles = step(program, road, {"--mode", "adsorpsjon", "cycles", "--offset", "10"});
        EXPECT_TRUE(cycles.contains(QStringLiteral("Det ble funnet 3 sykluser."))) << cycles.toStdString();
        // The points share one line, parted by exclamation marks. An empty or absent line still
        // splits into one empty text, so the size check below catches it.
        const QStringList turning =
            fileLines(program.folder, QStringLiteral("\\SnuPunkter.txt")).value(0).split('!');
        ASSERT_EQ(turning.size(), 3) << turning.join('!').toStdString();
        const Regional regional(road.locale);
        std::vector<std::int64_t> seconds;
        for (const QString& text : turning) {
            EXPECT_TRUE(road.turningPoint.match(text).hasMatch()) << text.toStdString();
            const auto time = regional.parseDateTime(text);
            // Must be fatal, as the next line dereferences the result.
            ASSERT_TRUE(time.has_value()) << text.toStdString();
            seconds.push_back(time->seconds());
        }
        turningPointsByLocale.push_back(seconds);
        // The interval runs from the end of the second dip to the start of the third.
        const qint64 gapMinutes = (facts.periodLines - facts.dipLines) * shape.stepSeconds / 60;
        const QStringList settings =
            fileLines(program.folder, QStringLiteral("\\Oppsett.txt")).value(0).split('!');
        ASSERT_EQ(settings.size(), 6) << settings.join('!').toStdString();
        // Saved as Text4!Text6!Text5!Text3!Text1!Text2: first and last cycle, interval, first start.
        EXPECT_EQ(settings.at(0), QStringLiteral("1"));
        EXPECT_EQ(settings.at(1), QStringLiteral("3"));
        // The expected gap is cut to whole minutes by integer division, so a difference of up to
        // two minutes is accepted.
        EXPECT_LE(std::abs(settings.at(2).toInt() - gapMinutes), 2) << settings.join('!').toStdString();

        EXPECT_TRUE(step(program, road, {"--mode", "adsorpsjon", "export-single", "--name", "road"})
                        .contains(QStringLiteral("Eksporten er ferdig!")));
        EXPECT_TRUE(step(program, road, {"--mode", "adsorpsjon", "export-combined", "--name", "road"})
                        .contains(QStringLiteral("Eksporten er ferdig")));
        const QString output = program.folder.path() + QStringLiteral("/Data_Bearbeidet/");
        // The list is compared whole, so a stray temporary file or a fourth run fails here as
        // surely as a missing workbook.
        EXPECT_EQ(QDir(output).entryList(QDir::Files, QDir::Name),
                  (QStringList{"road_1.xlsx", "road_2.xlsx", "road_3.xlsx", "road_Samlefil.xlsm"}));
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(run);
            const QJsonObject cells = readWorkbookCells(output + QStringLiteral("road_%1.xlsx").arg(run),
                                                        3000)[QStringLiteral("cells")]
                                          .toObject();
            EXPECT_EQ(cells[QStringLiteral("A1")].toString(), QStringLiteral("Time&Date"));
            const auto [minimum, rows] = columnMinimum(cells, QStringLiteral("D"));
            // A window placed beside the dip would stay near the normal level; only one that
            // includes it gets below a tenth of that.
            EXPECT_LT(minimum, facts.level / 10) << "the run's window holds its dip";
            EXPECT_GT(rows, 1000);
        }
        const QJsonObject combined =
            readWorkbookCells(output + QStringLiteral("road_Samlefil.xlsm"), 3)[QStringLiteral("cells")]
                .toObject();
        // Cycles fill the columns from C on, so cycle 3 lands in E and F must stay empty.
        EXPECT_EQ(combined[QStringLiteral("C1")].toString(), QStringLiteral("Cycle nr.1"));
        EXPECT_EQ(combined[QStringLiteral("E1")].toString(), QStringLiteral("Cycle nr.3"));
        EXPECT_TRUE(combined[QStringLiteral("C2")].isDouble());
        EXPECT_TRUE(combined[QStringLiteral("E2")].isDouble());
        EXPECT_FALSE(combined.contains(QStringLiteral("F2"))) << "only three cycles were found";

        // The titles are written into the templates themselves, so this comes after the exports
        // that use them. The letter ø also tests text outside ASCII on the command line.
        step(program, road, {"--mode", "adsorpsjon", "title-combined", "--title", "Samlet løp"});
        step(program, road, {"title-single", "--title", "Ett løp"});
        EXPECT_EQ(
            readWorkbookTitles(program.folder.path() + QStringLiteral("/Mal_Alle_Adsorpsjon.xlsm"))["titles"],
            QJsonArray({"Samlet løp"}));
        // The single-cycle template has two charts, and one command sets both titles.
        EXPECT_EQ(readWorkbookTitles(program.folder.path() + QStringLiteral("/Mal_Sykluser.xlsx"))["titles"],
                  QJsonArray({"Ett løp", "Ett løp"}));

        // One less than the import count, because the heading is not stored as a row.
        EXPECT_EQ(storedRows(program), 6000);
        EXPECT_TRUE(program.window.caption().startsWith(QStringLiteral("Ravlin -  6 000 poster i databasen")))
            << program.window.caption().toStdString();
    }
    ASSERT_EQ(turningPointsByLocale.size(), 2u);
    // Equal seconds show that both locales' texts name the same moments, though they are written
    // differently.
    EXPECT_EQ(turningPointsByLocale[0], turningPointsByLocale[1]);
}

// A blank run imported beside the sample's database gives the summary its blank: the Metode sheet
// names its source, t_b, its spread and its cycles, and the sample's lines stay as they were.
TEST(BatchRoad, ABlankRunImportedBesideTheSampleIsTheBlankOfTheSummary) {
    const RoadLocale road{
        QStringLiteral("nb_NO.UTF-8"), QLocale(QLocale::NorwegianBokmal, QLocale::Norway), {}};
    TestProgram program(road.locale);
    copyTemplates(program.folder);
    tools::LogShape shape;
    shape.shape = tools::DipShape::Rectangular;
    shape.noise = 0.002;
    shape.lines = 6000;
    shape.periodMinutes = 100;
    shape.dipMinutes = 20;
    const QString sample = program.folder.path() + QStringLiteral("/prove.csv");
    writeGeneratedLog(sample, shape);
    shape.dipMinutes = 0.8;
    const QString blank = program.folder.path() + QStringLiteral("/blind.csv");
    writeGeneratedLog(blank, shape);

    step(program, road, {QStringLiteral("import"), sample});
    step(program, road, {"--mode", "adsorpsjon", "cycles", "--offset", "1"});
    const QString imported = step(program, road, {QStringLiteral("blank-import"), blank});
    EXPECT_TRUE(
        imported.contains(QStringLiteral("Blindprøven er importert til Blindprøve.mdb: 6 000 linjer.")))
        << imported.toStdString();
    step(program, road,
         {"summary", "--name", "blind", "--flow", "100", "--feed", "0,1", "--mass", "0,5", "--blank-log",
          "Blindprøve.mdb"});
    const QJsonArray method =
        QJsonDocument::fromJson(
            runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/read_summary.py"),
                      {program.folder.path() + QStringLiteral("/Data_Bearbeidet/blind_Sammendrag.xlsx")})
                .toUtf8())[QStringLiteral("method")]
            .toArray();
    QMap<QString, QJsonValue> rows;
    for (const QJsonValue& row : method) rows.insert(row.toArray().at(0).toString(), row.toArray().at(1));
    EXPECT_NEAR(rows.value(QStringLiteral("Blindprøvens støkiometriske tid (min)")).toDouble(), 0.8, 0.01);
    EXPECT_EQ(rows.value(QStringLiteral("Blindprøve: t_b, middel (min)")),
              rows.value(QStringLiteral("Blindprøvens støkiometriske tid (min)")));
    EXPECT_TRUE(
        rows.value(QStringLiteral("Blindprøve")).toString().startsWith(QStringLiteral("Blindprøve.mdb")));
    EXPECT_LT(rows.value(QStringLiteral("Blindprøve: t_b, standardavvik (min)")).toDouble(1), 0.01);
    EXPECT_EQ(rows.value(QStringLiteral("Blindprøve: antall sykluser")).toDouble(), 2);
    EXPECT_EQ(rows.value(QStringLiteral("blankLog")).toString(), QStringLiteral("Blindprøve.mdb"));
    EXPECT_EQ(storedRows(program), 6000);

    const BatchRun outside = runBatch(program.folder.path(), {"summary", "--blank-log", "../Blindprøve.mdb"});
    EXPECT_EQ(outside.status, 2) << outside.err.toStdString();
}

// The real analyser log goes in whole; its last line, cut short, keeps the values it holds, so the
// chart of its first column shows every line and the chart of its last column all but the cut one.
TEST(BatchRoad, RealAnalyserLogImportsAndFindsItsColumns) {
    const QString log = QStringLiteral(BREMLO_SHARED_TESTDATA "/real-analyser/tga-ms-log.csv");
    // The log is optional test data, so its absence skips the test instead of failing it.
    if (!QFile::exists(log)) GTEST_SKIP() << "no real analyser log in " << log.toStdString();
    TestProgram program;
    // The step helper uses only the name here, so the pattern can stay empty.
    const RoadLocale road{QStringLiteral("nb_NO.UTF-8"), program.locale, {}};
    const QString out = step(program, road, {QStringLiteral("import"), log});
    EXPECT_TRUE(out.contains(QStringLiteral("Antall linjer importert:  1 367"))) << out.toStdString();
    const QStringList columns = fileLines(program.folder, QStringLiteral("\\Kolonner.txt"));
    // Fatal because first and last may not be called on an empty list.
    ASSERT_FALSE(columns.isEmpty());
    EXPECT_EQ(columns.first(), QStringLiteral("14                    [C]"));
    EXPECT_EQ(columns.last(), QStringLiteral("Carbondioxide                    [I]"));
    const qint64 rows = storedRows(program);
    // 1 367 lines less the heading leave at most 1366 rows; the lower bound lets up to two lines
    // be dropped.
    EXPECT_GE(rows, 1364);
    EXPECT_LE(rows, 1366);
    const QString graph =
        step(program, road, {QStringLiteral("--letter"), QStringLiteral("C"), QStringLiteral("graph")});
    // The number is filled in without grouping, as the chart message prints it, unlike the import
    // count above.
    EXPECT_TRUE(graph.startsWith(QStringLiteral("Graf: %1 punkter").arg(rows))) << graph.toStdString();
    // The cut line lacks the last column: the chart of that column leaves the line out.
    const QString lacking =
        step(program, road, {QStringLiteral("--letter"), QStringLiteral("I"), QStringLiteral("graph")});
    // With 1366 rows stored, this expects "1365 punkter for 1366 linjer".
    EXPECT_TRUE(lacking.startsWith(QStringLiteral("Graf: %1 punkter for %2 linjer").arg(rows - 1).arg(rows)))
        << lacking.toStdString();
}

namespace {

// What the road leaves in a program folder and prints, for a byte comparison: the text files, the
// chart's points and picture, and each step's output with the folder's path taken out.
struct RoadResult {
    QStringList printed;
    QMap<QString, QByteArray> files;
    QString workbooks;
};

// The whole road under `localeName`; with `cLibraryLacksIt` the C library cannot load that locale,
// as on a machine where it was never generated, while the program still takes the user's settings.
// `before` goes before each step's own arguments.
RoadResult runRoad(TestProgram& program, const QString& localeName, bool cLibraryLacksIt,
                   const QStringList& before = {}) {
    const QLocale& locale = program.locale;
    copyTemplates(program.folder);
    const QString folder = program.folder.path();
    writeGeneratedLog(folder + QStringLiteral("/road.csv"), 3000, 2);
    QTemporaryDir noLocales;
    ChildSetup setup{localeName, {}, {}, {}, true};
    if (cLibraryLacksIt) setup.extra.insert(QStringLiteral("LOCPATH"), noLocales.path());
    const QString feed = locale.toString(0.1);
    const QList<QStringList> steps{
        {"import", folder + "/road.csv"},
        {"graph", "--points", folder + "/points.txt", "--svg", folder + "/chart.svg"},
        {"--mode", "adsorpsjon", "cycles", "--offset", "10"},
        {"--mode", "adsorpsjon", "export-single", "--name", "road"},
        {"--mode", "adsorpsjon", "export-combined", "--name", "road"},
        {"--mode", "adsorpsjon", "summary", "--name", "road", "--flow", "100", "--feed", feed, "--mass", "1"},
    };
    RoadResult result;
    for (const QStringList& stepArgs : steps) {
        const QStringList args = before + stepArgs;
        const BatchRun run = runBatch(folder, args, setup);
        EXPECT_EQ(run.status, 0) << args.join(' ').toStdString() << "\n"
                                 << run.out.toStdString() << run.err.toStdString();
        result.printed << QString(run.out + run.err).replace(folder, QStringLiteral("MAPPE"));
    }
    for (const char* name :
         {"SnuPunkter.txt", "Syklusdata.txt", "Oppsett.txt", "Kolonner.txt", "points.txt", "chart.svg"})
        result.files.insert(QLatin1String(name),
                            program.folder.readFile(QLatin1Char('\\') + QLatin1String(name)));
    result.workbooks = folder + QStringLiteral("/Data_Bearbeidet");
    return result;
}

}  // namespace

// The C library's locale (a decimal comma in Norwegian) changes no file, no text and no workbook:
// the road gives the same bytes as where the C library lacks the locale, and every number cell of
// every workbook is a plain "." number.
TEST(BatchRoad, TheCLibrarysLocaleChangesNoFileTextOrWorkbook) {
    const QList<std::pair<QString, QLocale>> locales{
        {QStringLiteral("nb_NO.UTF-8"), QLocale(QLocale::NorwegianBokmal, QLocale::Norway)},
        {QStringLiteral("en_US.UTF-8"), QLocale(QLocale::English, QLocale::UnitedStates)},
    };
    for (const auto& [name, locale] : locales) {
        SCOPED_TRACE(name.toStdString());
        TestProgram first(locale);
        TestProgram second(locale);
        const RoadResult loaded = runRoad(first, name, false);
        const RoadResult lacking = runRoad(second, name, true);
        EXPECT_EQ(loaded.printed, lacking.printed);
        for (auto it = lacking.files.begin(); it != lacking.files.end(); ++it) {
            EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
            EXPECT_EQ(loaded.files.value(it.key()), it.value()) << it.key().toStdString();
        }
        EXPECT_TRUE(lacking.printed.join(QString()).contains(QStringLiteral("Det ble funnet 2 sykluser.")));
        const QString differences =
            runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/road/compare_workbooks.py"),
                      {loaded.workbooks, lacking.workbooks});
        EXPECT_EQ(differences, QString());
        EXPECT_EQ(QDir(loaded.workbooks).entryList(QDir::Files).size(), 4);
    }
}

// Every option the batch tool's help names has its entry in the man page of the help's language, and
// the page names no option the help does not.
TEST(BatchRoad, ManPageNamesEveryOptionOfTheHelp) {
    struct Page {
        const char* file;
        QStringList helpArguments;
    };
    const Page pages[] = {
        {"bremlo-batch.1", {QStringLiteral("--help")}},
        {"bremlo-batch.en.1", {QStringLiteral("--language"), QStringLiteral("en"), QStringLiteral("--help")}},
    };
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*"));
    const auto optionsOf = [&](const QString& text) {
        QSet<QString> names;
        for (const QRegularExpressionMatch& m : option.globalMatch(text)) names.insert(m.captured());
        return names;
    };
    for (const Page& each : pages) {
        SCOPED_TRACE(each.file);
        QTemporaryDir folder;
        const BatchRun help = runBatch(folder.path(), each.helpArguments,
                                       ChildSetup{QStringLiteral("nb_NO.UTF-8"), {}, {}, {}, false});
        ASSERT_EQ(help.status, 0) << help.err.toStdString();
        QFile page(QStringLiteral(BREMLO_SOURCE_DIR "/src/batch/") + QLatin1String(each.file));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        // The page writes each minus as "\-" and a change of font as "\fB", "\fI" or "\fR".
        const QString pageText = QString::fromUtf8(page.readAll())
                                     .replace(QStringLiteral("\\-"), QStringLiteral("-"))
                                     .remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
        const QSet<QString> inHelp = optionsOf(help.out);
        const QSet<QString> inPage = optionsOf(pageText);
        EXPECT_GT(inHelp.size(), 40);
        for (const QString& name : inHelp)
            EXPECT_TRUE(inPage.contains(name)) << name.toStdString() << " is not in the man page";
        for (const QString& name : inPage)
            EXPECT_TRUE(inHelp.contains(name)) << name.toStdString() << " is not in the help";
    }
}

namespace {

// The numbers of a text in the order they come: the same numbers whatever the words around them.
QStringList numbersOf(const QString& text) {
    static const QRegularExpression number(QStringLiteral("\\d[\\d\\x{00a0}\\x{202f} ,.:/E+-]*\\d|\\d"));
    QStringList found;
    for (const QRegularExpressionMatch& m : number.globalMatch(text)) found.append(m.captured());
    return found;
}

QJsonObject workbookTexts(const QString& workbook) {
    return QJsonDocument::fromJson(
               runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/road/workbook_texts.py"), {workbook})
                   .toUtf8())
        .object();
}

}  // namespace

// In English the road prints no word of the program's Norwegian and the same numbers, under the same
// regional settings, and leaves the same files and workbooks: only the summary workbook's texts change.
TEST(BatchRoad, InEnglishTheRoadKeepsEveryNumberFileAndWorkbookButTheSummarysTexts) {
    const QString localeName = QStringLiteral("nb_NO.UTF-8");
    const QLocale locale(QLocale::NorwegianBokmal, QLocale::Norway);
    TestProgram norwegian(locale);
    TestProgram english(locale);
    const RoadResult nb = runRoad(norwegian, localeName, false);
    const RoadResult en =
        runRoad(english, localeName, false, {QStringLiteral("--language"), QStringLiteral("en")});

    const QString printed = en.printed.join(QLatin1Char('\n'));
    // Words of the program's Norwegian; the method file the summary shows whole keeps its values
    // ("linje", "dypp"), as the options of the batch tool do.
    const QString words = QStringLiteral(
        "og|ikke|er|en|et|til|med|fra|fila|linjer|sykluser|syklus|Syklus|Eksporten|ferdig|Vil|du|Antall|"
        "importert|Grunnlinje|Opptak|Tilpasningen|punkter|snupunkter|Graf|Angi|Filnavn|filnavn|Sammendraget|"
        "lagret|Ja|Nei|Avbryt|Fila|består|importen|funnet|verdien|minste|Modell|ingen|Stabilitet|støy|"
        "Fronten|minst|Søkeverdi|søking|Detaljer");
    const QRegularExpression norwegianWord(QStringLiteral("\\b(%1|linje|dypp)\\b").arg(words));
    const QRegularExpression norwegianSheetWord(QStringLiteral("\\b(%1)\\b").arg(words));
    const QRegularExpressionMatch word = norwegianWord.match(printed);
    EXPECT_FALSE(word.hasMatch()) << word.captured().toStdString() << " in\n" << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("The export is done!"))) << printed.toStdString();
    ASSERT_EQ(nb.printed.size(), en.printed.size());
    for (qsizetype i = 0; i < nb.printed.size(); ++i)
        EXPECT_EQ(numbersOf(nb.printed.at(i)), numbersOf(en.printed.at(i))) << en.printed.at(i).toStdString();

    for (auto it = nb.files.begin(); it != nb.files.end(); ++it) {
        if (it.key() == QLatin1String("chart.svg")) continue;  // its axis titles are in the language
        EXPECT_EQ(en.files.value(it.key()), it.value()) << it.key().toStdString();
    }
    const QString summary = QStringLiteral("/road_Sammendrag.xlsx");
    const QJsonObject nbSummary = workbookTexts(nb.workbooks + summary);
    const QJsonObject enSummary = workbookTexts(en.workbooks + summary);
    EXPECT_EQ(enSummary[QStringLiteral("numbers")], nbSummary[QStringLiteral("numbers")]);
    EXPECT_EQ(enSummary[QStringLiteral("sheets")], QJsonArray({"Summary", "Method", "Chart", "Stability"}));
    EXPECT_TRUE(
        enSummary[QStringLiteral("texts")].toArray().contains(QStringLiteral("Relative capacity (%)")));
    const QString enTexts = QJsonDocument(enSummary[QStringLiteral("texts")].toArray()).toJson();
    EXPECT_FALSE(norwegianSheetWord.match(enTexts).hasMatch())
        << norwegianSheetWord.match(enTexts).captured().toStdString();
    ASSERT_TRUE(QFile::remove(nb.workbooks + summary));
    ASSERT_TRUE(QFile::remove(en.workbooks + summary));
    EXPECT_EQ(runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/road/compare_workbooks.py"),
                        {nb.workbooks, en.workbooks}),
              QString());
}
