/*
 * Runs the two retitle commands against template workbooks in a temporary program folder, first
 * inside the process through a scripted window and then through the batch tool. Each test installs
 * the templates it needs, scripts the answer to the title box, runs a command and checks its
 * outcome, the window transcript and the template on disk. An independent reader, openpyxl, looks
 * at the result, so the workbook layer is not checked against itself. Where a command is
 * cancelled, refused or fails, the templates present must stay byte for byte the same.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "core/config.h"
#include "export/chart_titles.h"
#include "export/workbook/workbook.h"
#include "support/test_program.h"

// Texts and read-back values in test failures as text rather than as bytes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
static void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << texts.join(QLatin1String(" | ")).toStdString();
}
static void PrintTo(const QJsonArray& array, std::ostream* os) {
    *os << QJsonDocument(array).toJson().toStdString();
}

using namespace bremlo;
using namespace bremlo::test;

namespace {

// The leading backslash belongs to the name as the tests hand it to the folder; only
// generatedTemplate removes it.
const QString kSingle = QStringLiteral("\\Mal_Sykluser.xlsx");
const QString kAdsorption = QStringLiteral("\\Mal_Alle_Adsorpsjon.xlsm");
const QString kDesorption = QStringLiteral("\\Mal_Alle_Desorpsjon.xlsm");
const QString kReader = QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/chart_title_workbook.py");

enum class Command { Combined, Single };

// A template the build's own generator made, copied into each folder.
QString generatedTemplate(const QString& name) {
    // mid(1) drops the backslash, so "\Mal_Sykluser.xlsx" is looked up as "Mal_Sykluser.xlsx" in
    // the template set.
    return QStringLiteral(BREMLO_TEMPLATE_SET "/") + name.mid(1);
}

// A program folder with templates, a started session and a window that notes, for every box it shows,
// whether the busy pointer was on at that moment.
class ChartTitles : public ::testing::Test {
  protected:
    // The window calls the lambda for each box, which stores the pointer state at that moment; a
    // look after the command has returned could not tell it. What start-up itself shows is cleared
    // away, so a test sees only its own boxes.
    ChartTitles()
        : window([this](const QString&) { busyAtBox.append(window.busy()); }),
          session(folder.path(), Config::loadOrCreate(folder.path()),
                  Regional(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)), window) {
        session.startUp();
        window.clearTranscript();
        busyAtBox.clear();
    }

    // QFile::copy does not overwrite, so a template that is already there must be removed first. A
    // failed assertion leaves only this helper; the calling test goes on.
    void install(const QStringList& names) {
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(generatedTemplate(name), folder.file(name)));
    }

    // The command does not say which combined template is meant: that follows from the window's
    // adsorption setting, which a test sets beforehand.
    Outcome run(Command command) {
        return command == Command::Combined ? retitleCombinedChart(session)
                                            : retitleSingleCycleCharts(session);
    }

    // {"titles": [...], "A1": ..., "C1": ...} of a template, read by openpyxl.
    QJsonObject read(const QString& name) const {
        return QJsonDocument::fromJson(
                   runPython(kReader, {QStringLiteral("read"), folder.file(name)}).toUtf8())
            .object();
    }

    // Writes a cell of sheet 1 through the workbook layer, so that a command's fixed text shows.
    void overwriteCell(const QString& name, int row, int column, const QString& text) {
        // Rows and columns count from 1, so row 1, column 3 is C1.
        xlsx::Workbook book = xlsx::Workbook::open(folder.file(name));
        book.worksheet(1).setText(row, column, text);
        book.save();
    }

    // The transcript line of an answered title box, with the present title in brackets as the
    // suggestion. Both texts go in through one arg call, so a "%2" inside the old title would not
    // be replaced by the answer.
    QString inputLine(const QString& oldTitle, const QString& answer) const {
        return QStringLiteral("? Tittel: Angi tittel [%1] -> %2").arg(oldTitle, answer);
    }

    // Members are built in this order and destroyed in reverse: the session uses the folder and
    // the window, and the window's callback writes to busyAtBox, so each must come after what it
    // uses.
    TestFolder folder;
    QList<bool> busyAtBox;
    ScriptedWindow window;
    Session session;
};

// Gives an empty string when the workbook has no titles.
QString firstTitle(const QJsonObject& workbook) {
    return workbook.value(QLatin1String("titles"))[0].toString();
}

TEST_F(ChartTitles, NewTitleReachesTheTemplateWithItsFixedText) {
    struct Case {
        Command command;
        bool adsorption;
        QString name;
        QString answer;
        int charts;
        const char* cell;
        QString fixedText;
    };
    // The QString() answers stand for an emptied title box, which is a valid title and not a
    // cancel. The last two rows share one template that is not installed afresh, so the fourth
    // case starts from the title the third one wrote.
    const Case cases[] = {
        {Command::Combined, true, kAdsorption, QStringLiteral("CO₂ <ads> & \"des\" ø"), 1, "C1",
         QStringLiteral("Cycle nr.1")},
        {Command::Combined, false, kDesorption, QString(), 1, "C1", QStringLiteral("Cycle nr.1")},
        {Command::Single, true, kSingle, QStringLiteral("Syklus 7 – masse 44 & <CO₂>"), 2, "A1",
         QStringLiteral("Time&Date")},
        {Command::Single, false, kSingle, QString(), 2, "A1", QStringLiteral("Time&Date")},
    };
    install({kSingle, kAdsorption, kDesorption});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " <- '" + c.answer.toStdString() + "'");
        const int column = QLatin1String(c.cell) == QLatin1String("C1") ? 3 : 1;
        overwriteCell(c.name, 1, column, QStringLiteral("Gammel tekst"));
        // Read before the command runs, because the box must suggest the title that the command is
        // about to replace.
        const QString oldTitle = firstTitle(read(c.name));
        // Byte copies of the two templates this command must not touch; for the combined command
        // that includes the one for the other mode.
        QMap<QString, QByteArray> others;
        for (const QString& name : {kSingle, kAdsorption, kDesorption})
            if (name != c.name) others.insert(name, folder.readFile(name));
        window.clearTranscript();
        busyAtBox.clear();
        window.setAdsorption(c.adsorption);
        window.setInputAnswer(QStringLiteral("Tittel"), c.answer);

        EXPECT_EQ(run(c.command), Outcome::Done);

        EXPECT_EQ(window.transcript(), QStringList{inputLine(oldTitle, c.answer)});
        // One entry, and it is true: the title box was the only box, and the busy pointer was
        // already on when it appeared.
        EXPECT_EQ(busyAtBox, QList<bool>{true});
        EXPECT_FALSE(window.busy());
        const QJsonObject after = read(c.name);
        QJsonArray expected;
        for (int i = 0; i < c.charts; ++i) expected.append(c.answer);
        EXPECT_EQ(after.value(QLatin1String("titles")).toArray(), expected);
        EXPECT_EQ(after.value(QLatin1String(c.cell)).toString(), c.fixedText);
        for (auto it = others.cbegin(); it != others.cend(); ++it)
            EXPECT_EQ(folder.readFile(it.key()), it.value()) << it.key().toStdString() << " changed";
    }
}

// The second run is offered the title the first one wrote, and answering with the same text is
// still a full run that ends in Done, not a cancel.
TEST_F(ChartTitles, SameAnswerTwiceKeepsTheTitle) {
    install({kDesorption});
    const QString title = QStringLiteral("Desorpsjon, forsøk 3");
    window.setInputAnswer(QStringLiteral("Tittel"), title);
    ASSERT_EQ(run(Command::Combined), Outcome::Done);
    window.clearTranscript();
    ASSERT_EQ(run(Command::Combined), Outcome::Done);
    EXPECT_EQ(window.transcript(), QStringList{inputLine(title, title)});
    const QJsonObject after = read(kDesorption);
    EXPECT_EQ(after.value(QLatin1String("titles")).toArray(), QJsonArray{title});
    EXPECT_EQ(after.value(QLatin1String("C1")).toString(), QStringLiteral("Cycle nr.1"));
}

TEST_F(ChartTitles, CancelLeavesTheTemplateAsItWas) {
    install({kSingle, kAdsorption});
    window.setAdsorption(true);
    // No value means the Cancel button, unlike an empty string, which would be stored as the
    // title.
    window.setInputAnswer(QStringLiteral("Tittel"), std::nullopt);
    for (const auto& [command, name] :
         {std::pair{Command::Combined, kAdsorption}, std::pair{Command::Single, kSingle}}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray before = folder.readFile(name);
        window.clearTranscript();
        EXPECT_EQ(run(command), Outcome::Declined);
        ASSERT_EQ(window.transcript().size(), 1);
        EXPECT_TRUE(window.transcript().front().endsWith(QLatin1String("-> (Avbryt)")));
        EXPECT_FALSE(window.busy());
        EXPECT_EQ(folder.readFile(name), before);
    }
}

TEST_F(ChartTitles, MissingTemplateIsReportedBeforeAnythingElse) {
    // Adsorption selected with only the desorption template there; no single-cycle template at all.
    install({kDesorption});
    const QByteArray desorption = folder.readFile(kDesorption);
    window.setAdsorption(true);
    for (const Command command : {Command::Combined, Command::Single}) {
        window.clearTranscript();
        busyAtBox.clear();
        EXPECT_EQ(run(command), Outcome::Refused);
        EXPECT_EQ(window.transcript(), QStringList{QStringLiteral("Malfila finnes ikke")});
        EXPECT_EQ(window.icons().back(), MessageIcon::Information);
        EXPECT_EQ(window.titles().back(), QStringLiteral("Bremlo"));
        // A single false shows that the template is looked for before the busy pointer goes on.
        EXPECT_EQ(busyAtBox, QList<bool>{false});
    }
    // The desorption template must not step in for the missing adsorption one, nor may a new file
    // be made in its place.
    EXPECT_EQ(folder.readFile(kDesorption), desorption);
    EXPECT_FALSE(QFile::exists(folder.file(kAdsorption)));
}

TEST_F(ChartTitles, FailureLeavesTheTemplateAsItWas) {
    struct Case {
        const char* what;
        Command command;
        QString name;
        QStringList transcript;  // after the input box, when the command got that far
        // True when the template opens well enough for its old title to be suggested; the failure
        // then comes after the answer.
        bool askedTitle;
    };
    // The two commands differ in how they fail: the single-cycle one shows "Feil", while the
    // combined one ends in Failed without showing a box.
    const Case cases[] = {
        {"single-cycle template without chart object 2",
         Command::Single,
         kSingle,
         {QStringLiteral("Feil")},
         true},
        {"single-cycle template that is no workbook",
         Command::Single,
         kSingle,
         {QStringLiteral("Feil")},
         false},
        {"combined template that is no workbook", Command::Combined, kDesorption, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left behind, since install cannot copy over it. In the
        // first case there is nothing to remove, and the result is ignored.
        QFile::remove(folder.file(c.name));
        if (c.askedTitle) {
            install({c.name});
            runPython(kReader, {QStringLiteral("drop-chart"), folder.file(c.name), QStringLiteral("2")});
        } else {
            // Starts with the signature of a zip entry but breaks off straight after, so it passes
            // for a workbook only at the very first bytes. The 14 bytes are the 13 characters and
            // the literal's closing NUL.
            folder.writeFile(c.name, QByteArray("PK\x03\x04 avkuttet", 14));
        }
        const QByteArray before = folder.readFile(c.name);
        window.clearTranscript();
        busyAtBox.clear();
        window.setInputAnswer(QStringLiteral("Tittel"), QStringLiteral("Ny tittel"));

        EXPECT_EQ(run(c.command), Outcome::Failed);

        // The input line is checked and taken off first, so that what remains can be compared with
        // the messages alone.
        QStringList shown = window.transcript();
        if (c.askedTitle) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.takeFirst().endsWith(QLatin1String("-> Ny tittel")));
        }
        EXPECT_EQ(shown, c.transcript);
        if (!c.transcript.isEmpty()) {
            EXPECT_EQ(window.icons().back(), MessageIcon::None);
            EXPECT_EQ(window.titles().back(), QStringLiteral("Bremlo"));
            EXPECT_TRUE(busyAtBox.back()) << "the message comes before the pointer clears";
        }
        EXPECT_FALSE(window.busy());
        EXPECT_EQ(folder.readFile(c.name), before);
    }
}

TEST_F(ChartTitles, SingleCycleCommandOnAWorkbookWithoutChartsOnSheetTwo) {
    // A workbook saved by a spreadsheet program: its charts lie on sheet 1.
    const QString real = QStringLiteral(BREMLO_SHARED_TESTDATA "/excel-made/Book1.xlsx");
    if (!QFile::exists(real)) GTEST_SKIP() << "no shared test data";
    ASSERT_TRUE(QFile::copy(real, folder.file(kSingle)));
    const QByteArray before = folder.readFile(kSingle);
    EXPECT_EQ(run(Command::Single), Outcome::Failed);
    // The error is the only line: the command gives up before it asks for a title.
    EXPECT_EQ(window.transcript(), QStringList{QStringLiteral("Feil")});
    EXPECT_EQ(folder.readFile(kSingle), before);
}

// Runs the command in a separate process on the fixture's folder, under a Norwegian UTF-8 locale
// so that the output can be compared with the same Norwegian texts.
BatchRun runBatch(const TestFolder& folder, const QStringList& args) {
    return runBatchTool(QStringLiteral(BREMLO_BATCH), folder.path(), args, QStringLiteral("nb_NO.UTF-8"));
}

TEST_F(ChartTitles, BatchTitleCombinedSetsTheGivenTitle) {
    install({kAdsorption});
    const QString oldTitle = firstTitle(read(kAdsorption));
    const BatchRun run = runBatch(
        folder, {QStringLiteral("--mode"), QStringLiteral("adsorpsjon"), QStringLiteral("title-combined"),
                 QStringLiteral("--title"), QStringLiteral("Fra batch")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The batch tool prints the same line that the window's transcript would hold, and nothing
    // more.
    EXPECT_EQ(run.out, inputLine(oldTitle, QStringLiteral("Fra batch")) + QLatin1Char('\n'));
    EXPECT_EQ(read(kAdsorption).value(QLatin1String("titles")).toArray(),
              QJsonArray{QStringLiteral("Fra batch")});
}

TEST_F(ChartTitles, BatchTitleSingleCancelKeepsTheTemplate) {
    install({kSingle});
    const QByteArray before = folder.readFile(kSingle);
    const BatchRun run = runBatch(folder, {QStringLiteral("title-single"), QStringLiteral("--cancel")});
    // A cancelled title box is no error to the batch tool, so the exit status is 0.
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.trimmed().endsWith(QLatin1String("-> (Avbryt)"))) << run.out.toStdString();
    EXPECT_EQ(folder.readFile(kSingle), before);
}

}  // namespace
