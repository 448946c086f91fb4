// The whole road through the main window on the offscreen platform: the buttons pressed in the
// user's order (1, 3, 4, 9, 7, 6, 8, then Exit) with every box answered, and everything they leave
// behind checked: the database, the column, turning-point and settings files, every workbook read
// back with openpyxl and the templates' chart titles.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

#include "analysis/method_file.h"
#include "app/cycle_analysis_window.h"
#include "core/config.h"
#include "core/regional.h"
#include "road/road_support.h"
#include "store/database.h"
#include "store/schema.h"
#include "support/form1_harness.h"

using namespace bremlo;
using namespace bremlo::test;

// Drives the main window through a harness: each test makes its own folder with a generated log,
// starts the window and presses buttons by object name. Answers to the boxes are queued before the
// click that raises them, in the order the boxes come, because the checks straight after a click
// already rely on the whole dialogue being over. The harness notes what the boxes said, and the
// tests end by checking that none came unexpected. What is left on disk is then read back by other
// means: a direct database connection, Python scripts and the batch tool. The log facts supply the
// level from which the cycle threshold is worked out.
TEST(Form1Road, TheButtonsInTheUsersOrderLeaveTheWorkbooksAndTheTitles) {
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    // The locale decides the texts expected further down, such as grouped thousands and the
    // decimal comma, so the harness and the Regional used for typed numbers must be given the same
    // one.
    Form1Harness h(norwegian);
    copyTemplates(h.folder);
    const QString log = h.folder.path() + QStringLiteral("/forsok.csv");
    // The file gets a header above its 6000 data lines, which is why the boxes speak of 6 001
    // lines while the title counts 6 000 records.
    const tools::LogFacts facts = writeGeneratedLog(log, 6000, 3);
    ASSERT_TRUE(h.start());

    // 1: import.
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    EXPECT_TRUE(h.window().windowTitle().startsWith(QStringLiteral("Ravlin -  6 000 poster i databasen")))
        << h.window().windowTitle().toStdString();
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("Combo1"))->currentText(),
              QStringLiteral("CO2                    [D]"));
    EXPECT_TRUE(h.find<QLabel>(QStringLiteral("Label4"))->text().contains(QStringLiteral("6 001")));

    // 3: the chart window shows the whole column.
    QString chartTitle;
    // The handler receives the open chart and must close it itself; rejecting the dialog lets the
    // click below return. The title is copied out first, while the window still exists.
    h.boxes.queue(Answer::handle([&](QWidget* chart) {
        chartTitle = chart->windowTitle();
        static_cast<QDialog*>(chart)->reject();
    }));
    h.click(QStringLiteral("Command8"));
    EXPECT_EQ(chartTitle, QStringLiteral("Graf"));

    // 4: the cycles in adsorption mode, with a threshold inside the dips, taken into the fields.
    h.find<QRadioButton>(QStringLiteral("Option1"))->click();
    // One twentieth of the log's level: a level of 100 gives 5, low enough that only the dips go
    // below it. It is written with the locale's decimal sign because it is typed into a box as a
    // user would.
    const QString threshold = Regional(norwegian).numberText(facts.level / 20);
    // The first answer replaces the offered 50 minutes with 10, the second is the threshold, and
    // the yes takes the cycles found into the first and last run fields.
    h.boxes.queue({Answer::type(QStringLiteral("10")), Answer::type(threshold), Answer::yes()});
    h.click(QStringLiteral("Command7"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("Text4"))->text(), QStringLiteral("1"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("Text6"))->text(), QStringLiteral("3"));

    // 9 and 7: both exports.
    h.boxes.queue({Answer::yes(), Answer::type(QStringLiteral("vindu")), Answer::ok()});
    h.click(QStringLiteral("Command3"));
    h.boxes.queue({Answer::yes(), Answer::type(QStringLiteral("vindu")), Answer::ok()});
    h.click(QStringLiteral("Command5"));

    // 6 and 8: the chart titles of the templates.
    h.boxes.queue(Answer::type(QStringLiteral("Alle sykluser fra vinduet")));
    h.click(QStringLiteral("Command4"));
    h.boxes.queue(Answer::type(QStringLiteral("Én syklus fra vinduet")));
    h.click(QStringLiteral("Command9"));

    const QStringList said = h.boxes.lines();
    EXPECT_FALSE(h.boxes.anyUnexpected()) << said.join('\n').toStdString();
    // An answer left over would mean that a box never came, which the check for unexpected boxes
    // cannot see.
    EXPECT_EQ(h.boxes.pending(), 0);
    // Import gives 3 lines, the chart 1, the cycle search 3, the two exports 3 each and the two
    // titles 1 each: 3 + 1 + 3 + 6 + 2 = 15. The test stops here on another count, since the
    // indexes below would point at the wrong box or past the end.
    ASSERT_EQ(said.size(), 15) << said.join('\n').toStdString();
    EXPECT_EQ(said.at(0), QStringLiteral("Fil: ") + log);
    EXPECT_EQ(said.at(1),
              QStringLiteral("? Fila %1 består av  6 001 linjer. Vil du starte importen? -> Ja").arg(log));
    EXPECT_EQ(said.at(2), QStringLiteral("Antall linjer importert:  6 001"));
    EXPECT_EQ(said.at(4), QStringLiteral("? Start søking: Start søking etter X minutter [50] -> 10"));
    EXPECT_TRUE(said.at(6).startsWith(
        QStringLiteral("? Det ble funnet 3 sykluser. Den første syklusen med en verdi mindre enn ")))
        << said.at(6).toStdString();
    EXPECT_EQ(said.at(7), QStringLiteral("? Vil du lage excel-filer for 3 run? -> Ja"));
    EXPECT_EQ(said.at(9), QStringLiteral("Eksporten er ferdig!"));
    EXPECT_EQ(said.at(10), QStringLiteral("? Vil du lage en samlefil for 3 run? -> Ja"));
    EXPECT_EQ(said.at(12), QStringLiteral("Eksporten er ferdig"));
    EXPECT_EQ(said.at(3), QStringLiteral("[bremlo::frm_Graph] Graf"));
    EXPECT_EQ(
        said.at(13),
        QStringLiteral("? Tittel: Angi tittel [Adsorpsjon – alle sykluser] -> Alle sykluser fra vinduet"));
    EXPECT_EQ(said.at(14), QStringLiteral("? Tittel: Angi tittel [Syklus] -> Én syklus fra vinduet"));

    // Exit writes the settings file and ends the program.
    h.click(QStringLiteral("Command1"));
    EXPECT_TRUE(h.finished());
    // The window is shut down before the test opens the same database itself and reads the files
    // left in the folder.
    h.stop();

    Connection connection;
    // The password comes from the configuration in the test's own folder, so the connection opens
    // the database with what that folder holds and not with a fixed value.
    connection.setConnectionText(makeConnectionText(h.folder.file(QStringLiteral("\\Data.mdb")),
                                                    Config::loadOrCreate(h.folder.path()).password));
    connection.open();
    // count(*) counts rows, while count of a column skips nulls, so equal figures prove that the
    // column is filled in all 6000 rows. The smallest text is also the earliest time, because the
    // stamps are written year first.
    RecordSet rows = connection.openRecordSet(QStringLiteral(
        "select count(*) as n, count(L) as filled, min(DatoTid_Tekst) as first from DataLinjer"));
    EXPECT_EQ(rows.field(QStringLiteral("n")).toDouble(), 6000.0);
    EXPECT_EQ(rows.field(QStringLiteral("filled")).toDouble(), 6000.0) << "every line holds ten values";
    EXPECT_EQ(rows.field(QStringLiteral("first")).toText(), QStringLiteral("2012/12/03  10:15:30,0,"));
    connection.close();

    // A missing or empty file gives an empty string here, which splits into a single part, so the
    // size check stops the test before an index is used.
    const QStringList settings = fileLines(h.folder, QStringLiteral("\\Oppsett.txt")).value(0).split('!');
    ASSERT_EQ(settings.size(), 6);
    EXPECT_EQ(settings.at(0), QStringLiteral("1"));
    EXPECT_EQ(settings.at(1), QStringLiteral("3"));
    EXPECT_EQ(fileLines(h.folder, QStringLiteral("\\Kolonner.txt")).size(), 10);
    // One turning point is expected for each of the three cycles, and each must be readable as a
    // date in the window's locale.
    const QStringList turning = fileLines(h.folder, QStringLiteral("\\SnuPunkter.txt")).value(0).split('!');
    ASSERT_EQ(turning.size(), 3);
    for (const QString& text : turning)
        EXPECT_TRUE(Regional(norwegian).parseDateTime(text).has_value()) << text.toStdString();

    const QString output = h.folder.path() + QStringLiteral("/Data_Bearbeidet/");
    // The whole listing is compared, so a stray or temporary file fails the test as surely as a
    // missing one. The first export leaves one workbook per run, the second a single collected
    // one.
    EXPECT_EQ(QDir(output).entryList(QDir::Files, QDir::Name),
              (QStringList{"vindu_1.xlsx", "vindu_2.xlsx", "vindu_3.xlsx", "vindu_Samlefil.xlsm"}));
    for (const QString& name : QDir(output).entryList(QDir::Files, QDir::Name)) {
        SCOPED_TRACE(name.toStdString());
        const QJsonObject cells = readWorkbookCells(output + name, 3)[QStringLiteral("cells")].toObject();
        EXPECT_EQ(cells[QStringLiteral("A1")].toString(), QStringLiteral("Time&Date"));
        // The cell must hold a real number; a figure stored as text would look the same in a sheet
        // but fail here.
        EXPECT_TRUE(cells[QStringLiteral("C2")].isDouble());
    }
    EXPECT_EQ(readWorkbookTitles(h.folder.path() + QStringLiteral("/Mal_Alle_Adsorpsjon.xlsm"))["titles"],
              QJsonArray({"Alle sykluser fra vinduet"}));
    // This template has two charts, and the one title typed must reach both.
    EXPECT_EQ(readWorkbookTitles(h.folder.path() + QStringLiteral("/Mal_Sykluser.xlsx"))["titles"],
              QJsonArray({"Én syklus fra vinduet", "Én syklus fra vinduet"}));
}

// Failures met in the window end in their message box, with the busy pointer cleared and the
// earlier data in place.
TEST(Form1Road, FailuresEndInAMessageWithTheBusyPointerCleared) {
    Form1Harness h;
    copyTemplates(h.folder);
    const QString log = h.folder.path() + QStringLiteral("/forsok.csv");
    writeGeneratedLog(log, 2000, 2);
    const QString longLine = h.folder.path() + QStringLiteral("/lang.csv");
    {
        // The inner scope closes the file before the import opens it.
        QFile f(longLine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n2012/12/03 10:15:30,0,");
        // Growing the file adds zero bytes and no line break, so the second line runs to the end.
        // 65 << 20 is 68 157 440 bytes, past the limit of 67 108 864 even after the short header
        // is taken off.
        ASSERT_TRUE(f.resize(qint64(65) << 20));  // sparse: one line past 64 MB
    }
    // Overwrites the template just copied with plain text, so that the export of single cycles
    // fails when it needs the workbook.
    h.folder.writeFile(QStringLiteral("\\Mal_Sykluser.xlsx"), "ikke en arbeidsbok");
    ASSERT_TRUE(h.start());
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    h.boxes.queue({Answer::type(QStringLiteral("1")), Answer::ok(), Answer::yes()});
    h.click(QStringLiteral("Command7"));
    // Taken after the good import; the failed one must leave this caption, with its record count,
    // as it was.
    const QString caption = h.window().windowTitle();
    h.boxes.clear();

    h.boxes.queue({Answer::file(longLine), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    // Lets the closed box go before the next command's boxes come.
    QElapsedTimer settle;
    // Events are processed while waiting, because a plain sleep would block the very loop that has
    // to finish closing the box.
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents();
    h.boxes.queue({Answer::yes(), Answer::type(QStringLiteral("brutt")), Answer::ok()});
    h.click(QStringLiteral("Command3"));

    const QStringList said = h.boxes.lines();
    EXPECT_FALSE(h.boxes.anyUnexpected()) << said.join('\n').toStdString();
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral("en linje er lengre enn 64 MB")))
        << said.join('\n').toStdString();
    // Here a whole entry must match, unlike the check above, which looks for a fragment inside the
    // joined text.
    EXPECT_TRUE(said.contains(QStringLiteral(
        "Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.")))
        << said.join('\n').toStdString();
    EXPECT_EQ(h.window().windowTitle(), caption);
    // Null means that the application's stack of override cursors is empty, so a failing command
    // must restore as many as it sets. The window's own cursor is separate and is checked next.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(h.window().cursor().shape(), Qt::ArrowCursor);
    // No half-made workbook may remain. The listing is also empty if the folder was never created,
    // so both outcomes pass.
    EXPECT_TRUE(QDir(h.folder.path() + QStringLiteral("/Data_Bearbeidet")).entryList(QDir::Files).isEmpty());
}

TEST(Form1Road, ExportsShowTheRunsDoneInTheProgressBar) {
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    Form1Harness h(norwegian);
    copyTemplates(h.folder);
    const QString log = h.folder.path() + QStringLiteral("/forsok.csv");
    const tools::LogFacts facts = writeGeneratedLog(log, 3000, 3);
    ASSERT_TRUE(h.start());
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    h.find<QRadioButton>(QStringLiteral("Option1"))->click();
    h.boxes.queue({Answer::type(QStringLiteral("10")),
                   Answer::type(Regional(norwegian).numberText(facts.level / 20)), Answer::yes()});
    h.click(QStringLiteral("Command7"));
    const int runs = h.find<QLineEdit>(QStringLiteral("Text6"))->text().toInt();
    // Guards the division below against zero and makes sure there is a step between the start and
    // the end.
    ASSERT_GE(runs, 2);

    auto* bar = h.window().findChild<QProgressBar*>();
    QList<int> steps;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { steps.append(value); });
    QList<int> expected;
    // Each run as it starts, then the end before the closing message.
    for (int done = 0; done <= runs; ++done) expected.append(done * bar->maximum() / runs);
    for (const char* button : {"Command3", "Command5"}) {
        steps.clear();
        // valueChanged is sent only when the value differs, so a bar already at 0 would hide the
        // first step. Starting from the maximum makes the opening 0 a change; the clear that
        // follows drops the signal this line itself may send.
        bar->setValue(bar->maximum());
        steps.clear();
        h.boxes.queue({Answer::yes(), Answer::type(QStringLiteral("vindu")), Answer::ok()});
        h.click(QString::fromLatin1(button));
        EXPECT_EQ(steps, expected) << button;
        EXPECT_FALSE(bar->isVisible()) << button;
    }
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();
}

TEST(Form1Road, TheChartsReadingShowsItsProgressAndHidesItBeforeTheChartOpens) {
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    Form1Harness h(norwegian);
    const QString log = h.folder.path() + QStringLiteral("/forsok.csv");
    writeGeneratedLog(log, 3000, 2);
    ASSERT_TRUE(h.start());
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));

    auto* bar = h.window().findChild<QProgressBar*>();
    QList<int> shownSteps;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        // Values set while the bar is hidden are left out, so the order checked below is the one a
        // user would see.
        if (bar->isVisible()) shownSteps.append(value);
    });
    // Starts as false so that a chart that never opens fails the test. The bar is looked at inside
    // the handler because after the click it is hidden in any case, which would say nothing about
    // the order.
    bool hiddenAtOpening = false;
    h.boxes.queue(Answer::handle([&](QWidget* chart) {
        hiddenAtOpening = !bar->isVisible();
        static_cast<QDialog*>(chart)->reject();
    }));
    h.click(QStringLiteral("Command8"));
    EXPECT_TRUE(hiddenAtOpening);
    ASSERT_GE(shownSteps.size(), 2);
    EXPECT_TRUE(std::is_sorted(shownSteps.cbegin(), shownSteps.cend()));
    EXPECT_EQ(shownSteps.last(), bar->maximum());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();
}

// One method file, applied in the window "Syklusanalyse" and by `summary --method`, gives the same
// summary workbook cell for cell; the window saves it again byte for byte, and a bad one is named.
TEST(Form1Road, AMethodFileWorksALogUpInTheWindowAsInTheBatchTool) {
    const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
    Form1Harness h(norwegian);
    const QString log = h.folder.path() + QStringLiteral("/forsok.csv");
    const tools::LogFacts facts = writeGeneratedLog(log, 6000, 3);
    ASSERT_TRUE(h.start());
    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    h.find<QRadioButton>(QStringLiteral("Option1"))->click();
    h.boxes.queue({Answer::type(QStringLiteral("10")),
                   Answer::type(Regional(norwegian).numberText(facts.level / 20)), Answer::yes()});
    h.click(QStringLiteral("Command7"));

    // The method is written to disk once, and that same file is given to both the window and the
    // batch tool, so a difference between the workbooks cannot stem from the input.
    AnalysisSettings method;
    method.baselineMinutes = 5;
    method.zero = 0.01;
    method.baselineMethod = BaselineMethod::Before;
    method.experiment = Experiment{50, 0.1, 0.5, 0.2};
    method.noiseLines = 2;
    method.gasCelsius = 25;
    method.stabilityModel = ModelChoice::Linear;
    const QString methodFile = h.folder.path() + QStringLiteral("/lab_Metode.txt");
    writeMethodFile(methodFile, method);

    bool checked = false;
    h.boxes.queue(Answer::handle([&](QWidget* shown) {
        // Puts the work off until the handler has returned and the window's event loop runs, since
        // the clicks inside raise boxes of their own that need answering. The pointer is captured
        // by value because the handler's parameter is gone by then, and having the window as
        // context cancels the call if it is destroyed first.
        QTimer::singleShot(0, shown, [&, shown] {
            if (auto* window = qobject_cast<CycleAnalysisWindow*>(shown)) {
                h.boxes.queue(Answer::file(methodFile));
                window->useMethodButton()->click();
                EXPECT_EQ(window->settingField(0)->text(), QStringLiteral("5"));
                EXPECT_EQ(window->settingField(4)->text(), QStringLiteral("0,5"));
                EXPECT_EQ(window->methodBox()->currentIndex(), 1);
                // Comparing the written form covers all that a method file holds, also the
                // settings not looked at one by one above.
                EXPECT_EQ(methodText(window->settings()), methodText(method));
                h.boxes.queue({Answer::type(QStringLiteral("vindu")), Answer::ok()});
                window->saveButton()->click();
                h.boxes.queue({Answer::type(QStringLiteral("kopi")), Answer::ok()});
                window->saveMethodButton()->click();
                checked = true;
            }
            // Stands outside the cast check so that a window of another type is closed too; the
            // flag then stays false and the test fails instead of hanging.
            static_cast<QDialog*>(shown)->accept();
        });
    }));
    h.click(QStringLiteral("Command11"));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();
    // The batch tool works on the same folder next, so the window is stopped first.
    h.stop();

    const QString output = h.folder.path() + QStringLiteral("/Data_Bearbeidet/");
    QFile copy(output + QStringLiteral("kopi_Metode.txt"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), methodText(method));

    const BatchRun run =
        runBatch(h.folder.path(), {QStringLiteral("summary"), QStringLiteral("--method"), methodFile,
                                   QStringLiteral("--name"), QStringLiteral("batch")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QTemporaryDir compared;
    // The script is given two folders, so each workbook gets its own, under one common file name
    // in place of the differing names they were saved with.
    for (const auto& [side, name] : {std::pair{"vindu", "vindu"}, std::pair{"batch", "batch"}}) {
        ASSERT_TRUE(QDir(compared.path()).mkdir(QLatin1String(side)));
        ASSERT_TRUE(QFile::copy(
            output + QLatin1String(name) + QStringLiteral("_Sammendrag.xlsx"),
            compared.path() + QLatin1Char('/') + QLatin1String(side) + QStringLiteral("/Sammendrag.xlsx")));
    }
    const QString cells =
        runPython(QStringLiteral(BREMLO_SOURCE_DIR "/scripts/compare-workbook-cells"),
                  {compared.path() + QStringLiteral("/vindu"), compared.path() + QStringLiteral("/batch")});
    // The space before the zero matters: without it, a result such as 10 differ would pass as
    // well.
    EXPECT_TRUE(cells.endsWith(QStringLiteral(" 0 differ\n"))) << cells.toStdString();
    // The Metode sheet ends in the method whole, under the file's name.
    const QJsonArray shown =
        QJsonDocument::fromJson(runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/read_summary.py"),
                                          {output + QStringLiteral("batch_Sammendrag.xlsx")})
                                    .toUtf8())[QStringLiteral("method")]
            .toArray();
    QStringList lines;
    for (const QJsonValue& pair : shown) {
        const QJsonArray fields = pair.toArray();
        // Joins name and value with a semicolon, the form of a line in the method file, so that
        // the two lists can be compared directly.
        lines << fields.at(0).toString() + QLatin1Char(';') + fields.at(1).toString();
    }
    const QStringList written =
        QString::fromUtf8(methodText(method)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Keeps the start index below from going negative. With 14 lines shown and 10 written it is 14
    // - 10 - 1 = 3, which leaves the last 11: the file name and then the method.
    ASSERT_GE(lines.size(), written.size() + 1);
    EXPECT_EQ(lines.mid(lines.size() - written.size() - 1),
              QStringList{QStringLiteral("Metodefil;lab_Metode.txt")} + written);

    // A bad method file stops the summary with the line it names.
    const QString bad = h.folder.path() + QStringLiteral("/feil_Metode.txt");
    QFile badFile(bad);
    ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
    // Only the one value is changed, to a word where a number belongs; the other lines stay valid,
    // so the refusal can come from nothing else.
    badFile.write(methodText(method).replace("noiseLines;2", "noiseLines;to"));
    // Closing writes out the buffered text before the batch tool reads the file.
    badFile.close();
    const BatchRun refused =
        runBatch(h.folder.path(), {QStringLiteral("summary"), QStringLiteral("--method"), bad});
    EXPECT_EQ(refused.status, 1);
    const QString named =
        QStringLiteral(
            "Linje 8 i metodefila «%1»: noiseLines må være et helt tall, minst 1, ikke «to». Rett linja.\n")
            .arg(bad);
    // Only the end of the error output is compared, so text ahead of the message does not matter,
    // while its line number, path and wording must match exactly.
    EXPECT_TRUE(refused.err.endsWith(named)) << refused.err.toStdString();
}
