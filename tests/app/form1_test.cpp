// The main window on a real test folder: start-up, controls, Exit, mode buttons, column list, about.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "app/button_wiring.h"
#include "app/column_list_delegate.h"
#include "store/session.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;
using bremlo::test::ShownBox;

namespace {

// The name must belong to a line edit in the window, as the pointer is used unchecked.
QString fieldText(Form1Harness& h, const char* name) {
    return h.find<QLineEdit>(QString::fromLatin1(name))->text();
}

// Replaces the whole text from code, so it also works on fields that are disabled for the user,
// such as Text5.
void type(Form1Harness& h, const char* name, const QString& text) {
    h.find<QLineEdit>(QString::fromLatin1(name))->setText(text);
}

// Makes lines one minute apart from midnight, with the index as the value. A count of 0 gives an
// empty list, for the caption of an empty database.
std::vector<bremlo::test::Line> linesFrom(int count) {
    std::vector<bremlo::test::Line> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back({bremlo::test::at(2013, 1, 6, 0, 0, 0).addMinutes(i), {1.0 * i}, {}});
    return lines;
}

const QString kCaptionEnd = QStringLiteral(" poster i databasen  [Versjon: 1.6 (06.01.2013)]");

}  // namespace

TEST(Form1, ControlsCarryTheirTextsAndToolTips) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // One row per button with its exact text and tooltip. The ampersand marks the access key, and
    // an empty tooltip means that none may be set.
    const struct {
        const char* name;
        QString text;
        QString toolTip;
    } controls[] = {
        {"Command2", "1.  &Velg og importer fil", "Orginal rådata-fil (.csv)"},
        {"Command12", "&Følg loggen", "Importerer en logg som skrives, og lagrer de nye linjene etter hvert"},
        {"Command8", "3.  Graf (viser hele fila)", "Lager en graf (oversikt) over hele fila"},
        {"Command7", "4.  Finn antall sykluser",
         "Finner antall sykluser og tiden mellom dem, samt  startpkt. for første syklus"},
        {"Option1", "Adsorpsjon", "Minimum"},
        {"Option2", "Desorpsjon", "Maximum"},
        {"Command4", "6.  Rediger samlegraf",
         "Skriv inn ønsket tekst i graf. Exel-arket må lagres med data synlig (ikke grafen)"},
        {"Command5", "7.  Lag samlegraf", "Alle syklusene legges opp-på hverandre med tilnærmetlikt 0-punkt"},
        {"Command9", "8.  Rediger enkeltgraf",
         "Skriv inn ønsket tekst. Exel-arket må lagres med data synlig (ikke grafen)."},
        {"Command3", "9.  Lag enkeltgraf", "Lager engraf for hver enkelt syklus"},
        {"Command11", "10. Syklusanalyse", "Viser opptak, gjennombrudd og grunnlinje for hver syklus"},
        {"Command10", "Om programmet", ""},
        {"Command1", "&Exit", ""},
    };
    for (const auto& c : controls) {
        // Looked up by the common base class, so push buttons and radio buttons can share the
        // table.
        auto* b = h.find<QAbstractButton>(QString::fromLatin1(c.name));
        // Asserted, because the lines after it use the pointer.
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->text(), c.text) << c.name;
        EXPECT_EQ(b->toolTip(), c.toolTip) << c.name;
        EXPECT_TRUE(b->isEnabled()) << c.name;
    }
    EXPECT_EQ(h.find<QLabel>("Label8")->text(), QStringLiteral("2.  Kolonne"));
    EXPECT_EQ(h.find<QGroupBox>("Frame2")->toolTip(),
              QStringLiteral("Velg den kolonnen med massetallet du ønsker å søke på"));
    const QList<QGroupBox*> frames = h.window().findChildren<QGroupBox*>();
    EXPECT_EQ(frames.size(), 4);
    for (const QGroupBox* frame : frames)
        EXPECT_TRUE(frame->title().isEmpty()) << frame->objectName().toStdString();
    EXPECT_FALSE(h.find<QComboBox>("Combo1")->isEditable());
    EXPECT_EQ(h.find<QPushButton>("Command1")->palette().color(QPalette::Button), QColor(255, 192, 192));
    EXPECT_TRUE(h.find<QLabel>("Label4")->font().bold());
    EXPECT_TRUE(h.find<QLabel>("Label4")->text().isEmpty());
    // Checks that the bar itself is hidden. isVisible() would also be false for a bar whose window
    // is not shown.
    EXPECT_TRUE(h.window().findChild<QProgressBar*>()->isHidden());
    for (const char* label : {"Sykluser (1 - max)", "Tid mellom min. punkt", "Start første run (minutter)",
                              "Antall minutter før min. punkt", "Antall minutter etter min. punkt",
                              "Antall behandlede linjer:"}) {
        bool found = false;
        // These labels are searched for by text among all labels, so the test does not depend on
        // their object names.
        for (const QLabel* l : h.window().findChildren<QLabel*>())
            found = found || l->text() == QString::fromUtf8(label);
        EXPECT_TRUE(found) << label;
    }
}

TEST(Form1, DefaultsAndEnabledStatesAtStart) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // Text1 is off because the program starts in desorption, and Text5 is off in both modes. The
    // values are the ones used when the folder has no settings file.
    const struct {
        const char* name;
        const char* text;
        bool enabled;
    } fields[] = {
        {"Text4", "1", true},   {"Text6", "30", true},  {"Text5", "200", false},
        {"Text3", "230", true}, {"Text1", "10", false}, {"Text2", "120", true},
    };
    for (const auto& f : fields) {
        auto* edit = h.find<QLineEdit>(QString::fromLatin1(f.name));
        ASSERT_NE(edit, nullptr) << f.name;
        EXPECT_EQ(edit->text(), QString::fromLatin1(f.text)) << f.name;
        EXPECT_EQ(edit->isEnabled(), f.enabled) << f.name;
    }
    EXPECT_TRUE(h.find<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(h.find<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(h.window().isAdsorption());
    EXPECT_EQ(h.find<QComboBox>("Combo1")->count(), 0);
    EXPECT_EQ(h.find<QComboBox>("Combo1")->currentIndex(), -1);
    // Missing settings and column files are a normal start and must not bring up a message.
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

TEST(Form1, StartUpReadsTheSettingsAndColumnFiles) {
    Form1Harness h;
    // The values belong to Text4, Text6, Text5, Text3, Text1 and Text2 in that order. The seventh
    // part, x, must not disturb them. The file name is spelled unlike the one Exit writes, so it
    // has to be found regardless of case.
    h.folder.writeFile(QStringLiteral("\\oppsett.TXT"), "5!9!180!200!15!100!x\r\n");
    bremlo::test::writeColumnFile(h.folder, {"H2", "CO2", "O2"});
    ASSERT_TRUE(h.start());
    EXPECT_EQ(fieldText(h, "Text4"), QStringLiteral("5"));
    EXPECT_EQ(fieldText(h, "Text6"), QStringLiteral("9"));
    EXPECT_EQ(fieldText(h, "Text5"), QStringLiteral("180"));
    EXPECT_EQ(fieldText(h, "Text3"), QStringLiteral("200"));
    EXPECT_EQ(fieldText(h, "Text1"), QStringLiteral("15"));
    EXPECT_EQ(fieldText(h, "Text2"), QStringLiteral("100"));
    // Loading a value does not enable the field; the mode decides that.
    EXPECT_FALSE(h.find<QLineEdit>("Text1")->isEnabled());
    auto* combo = h.find<QComboBox>("Combo1");
    // Asserted, so that the index and text below are read from a filled list.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->currentText(),
              QStringLiteral("CO2") + QString(20, QLatin1Char(' ')) + QStringLiteral("[D]"));
}

TEST(Form1, TheClosedColumnListShowsTheLetterAfterAHeadingOfAnyLength) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\oppsett.TXT"), "5!9!180!200!15!100!x\r\n");
    bremlo::test::writeColumnFile(h.folder, {"Hydrogen", "Carbondioxide", "Oxygen"});
    ASSERT_TRUE(h.start());
    // The harness finds it as a plain combo box; the cast reaches shownText(), which gives the
    // text of the closed list.
    auto* combo = dynamic_cast<ColumnListBox*>(h.find<QComboBox>("Combo1"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    // The stored entry pads the heading with spaces before the letter, while the closed list shows
    // a single space there.
    EXPECT_EQ(combo->shownText(), QStringLiteral("Carbondioxide [D]"));

    // Too narrow for the whole heading: shortened, the letter kept.
    const QFontMetrics metrics = combo->fontMetrics();
    const QString entry = combo->currentText();
    // The width is measured in the list's own font, so the test holds with any font. "Carbon [D]"
    // has no room for all of "Carbondioxide", so the heading must give way and the letter must
    // stay.
    const QString narrow =
        closedEntryText(entry, metrics, metrics.horizontalAdvance(QStringLiteral("Carbon [D]")));
    EXPECT_TRUE(narrow.endsWith(QStringLiteral("… [D]"))) << narrow.toStdString();
    EXPECT_TRUE(narrow.startsWith(QStringLiteral("Ca"))) << narrow.toStdString();
    EXPECT_EQ(closedEntryText(QStringLiteral("Uten bokstav"), metrics, 500), QStringLiteral("Uten bokstav"));
}

TEST(Form1, CaptionCountsTheLines) {
    // Zero shows blanks and no digit, and 1234 gets a space between the thousands and the
    // hundreds. The leading blanks are part of the expected caption.
    const struct {
        int lines;
        QString count;
    } cases[] = {{0, QStringLiteral("  ")}, {3, QStringLiteral("  3")}, {1234, QStringLiteral(" 1 234")}};
    for (const auto& c : cases) {
        // A new harness for each case, since the lines have to be in the database before the
        // window starts and counts them.
        Form1Harness h;
        h.insertLinesBeforeStart(linesFrom(c.lines));
        ASSERT_TRUE(h.start());
        EXPECT_EQ(h.window().windowTitle(), QStringLiteral("Ravlin - ") + c.count + kCaptionEnd);
    }
}

TEST(Form1, ExitWritesTheSettingsLineAndEnds) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // Six values unlike one another, so that two fields written in the wrong order would show in
    // the file.
    type(h, "Text4", QStringLiteral("2"));
    type(h, "Text6", QStringLiteral("12"));
    type(h, "Text5", QStringLiteral("180"));
    type(h, "Text3", QStringLiteral("230"));
    type(h, "Text1", QStringLiteral("10"));
    type(h, "Text2", QStringLiteral("90"));
    h.click(QStringLiteral("Command1"));
    // The order is Text4, Text6, Text5, Text3, Text1, Text2, the same as when reading, with no
    // separator after the last value.
    EXPECT_EQ(h.folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("2!12!180!230!10!90\r\n"));
    EXPECT_TRUE(h.finished());
    EXPECT_FALSE(h.window().isVisible());
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

TEST(Form1, ExitKeepsAnExistingFileNameAndWritesFieldsAsTyped) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\OPPSETT.txt"), "1!30!200!230!10!120\r\n");
    ASSERT_TRUE(h.start());
    // An empty field keeps its place as two separators in a row, so the fields after it do not
    // shift.
    type(h, "Text6", QString());
    // The separator typed inside a field is written as it is, neither escaped nor refused: 2!3
    // stands in the line like two values.
    type(h, "Text3", QStringLiteral("2!3"));
    h.click(QStringLiteral("Command1"));
    EXPECT_EQ(h.folder.readFile(QStringLiteral("\\OPPSETT.txt")), QByteArray("1!!200!2!3!10!120\r\n"));
    // Where the file system tells upper from lower case, a second file could appear beside the old
    // one; this makes sure that none did.
    EXPECT_FALSE(QFileInfo::exists(h.folder.path() + QStringLiteral("/Oppsett.txt")));
}

TEST(Form1, ExitThatCannotWriteShowsTheErrorAndEnds) {
    Form1Harness h;
    // A folder with the name of the settings file makes opening it for writing fail, without
    // depending on access rights.
    ASSERT_TRUE(QDir(h.folder.path()).mkdir(QStringLiteral("Oppsett.txt")));
    ASSERT_TRUE(h.start());
    h.boxes.queue(Answer::ok());
    h.click(QStringLiteral("Command1"));
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_TRUE(h.boxes.shown().at(0).text.startsWith(QStringLiteral("Kan ikke skrive til fila")))
        << h.boxes.shown().at(0).text.toStdString();
    // A failed save does not keep the program open: once the message is answered, Exit goes
    // through.
    EXPECT_TRUE(h.finished());
    EXPECT_TRUE(QFileInfo(h.folder.file(QStringLiteral("\\Oppsett.txt"))).isDir());
}

TEST(Form1, CloseBoxEndsWithoutSaving) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // A changed field, so that there is something a save would have written.
    type(h, "Text4", QStringLiteral("7"));
    // With no command running the close is accepted at once; a close during a command has to wait
    // for it.
    EXPECT_TRUE(h.window().close());
    EXPECT_TRUE(h.finished());
    EXPECT_FALSE(QFileInfo::exists(h.folder.file(QStringLiteral("\\Oppsett.txt"))));
}

TEST(Form1, ModeButtonsEnableText1AndKeepItsValue) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    auto* text1 = h.find<QLineEdit>("Text1");
    h.click(QStringLiteral("Option1"));
    EXPECT_TRUE(h.window().isAdsorption());
    EXPECT_TRUE(text1->isEnabled());
    text1->setText(QStringLiteral("15"));
    // A second click on a checked radio button must not switch the mode or disable the field.
    h.click(QStringLiteral("Option1"));  // again: still selected, still enabled
    EXPECT_TRUE(text1->isEnabled());
    h.click(QStringLiteral("Option2"));
    EXPECT_FALSE(h.window().isAdsorption());
    EXPECT_FALSE(text1->isEnabled());
    EXPECT_EQ(text1->text(), QStringLiteral("15"));
    h.click(QStringLiteral("Command1"));
    // Text1 is disabled again by now, but its 15 is still written, in the fifth place. The field's
    // state does not matter to the settings line.
    EXPECT_EQ(h.folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("1!30!200!230!15!120\r\n"));
}

TEST(Form1, ColumnListClick) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    auto* combo = h.find<QComboBox>("Combo1");
    // Emitted by hand because a list without entries has nothing to pick. The handler must cope
    // with index -1 and select nothing.
    emit combo->activated(-1);  // the empty list
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->currentIndex(), -1);

    // Entries without a selection: a click on the list selects the first.
    h.window().setColumnEntries({QStringLiteral("co2                    [C]"), QStringLiteral("O2")}, -1);
    // Now there is a first entry to select, so the same signal moves the index from -1 to 0.
    emit combo->activated(-1);
    EXPECT_EQ(combo->currentIndex(), 0);
    // Setting the index from code does not emit activated, hence the signal on the next line. An
    // existing selection must stay and not jump back to the first entry.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

TEST(Form1, AboutShowsTheAuthorAndContact) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // The box is modal to the command, so its answer must be waiting before the click.
    h.boxes.queue(Answer::ok());
    h.click(QStringLiteral("Command10"));
    ASSERT_EQ(h.boxes.shown().size(), 1);
    const ShownBox& box = h.boxes.shown().at(0);
    EXPECT_EQ(box.kind, ShownBox::Kind::Message);
    EXPECT_EQ(box.text, QStringLiteral("Dette programmet er utviklet av Forfatteren (Laboratoriet).\n"
                                       "For spørsmål og kommentarer, ta kontakt på 'post@example.org'"));
    EXPECT_EQ(box.icon, QMessageBox::Information);
    EXPECT_EQ(box.title, QStringLiteral("Bremlo"));
    // The licence texts are looked for in the details, apart from the main text, which is compared
    // in full above.
    EXPECT_TRUE(box.details.contains(QStringLiteral("GPL-3.0-or-later"))) << box.details.toStdString();
    EXPECT_TRUE(box.details.contains(QStringLiteral("QCustomPlot (GPL-3.0-or-later)")));
    EXPECT_FALSE(h.boxes.anyUnexpected());
    // The box is a plain message; closing it leaves the program running.
    EXPECT_FALSE(h.finished());
}

TEST(Form1, ButtonsWithoutACommandDoNothing) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    for (const char* name :
         {"Command2", "Command8", "Command7", "Command4", "Command5", "Command9", "Command3"}) {
        // A name without a button is passed over, so the list may hold more than the window has.
        if (h.window().findChild<QAbstractButton*>(QString::fromLatin1(name)) == nullptr) continue;
        // Only buttons the wiring leaves empty are pressed here; wired ones have tests of their own.
        bool wired = false;
        // Asks the program's own wiring table, so a button drops out of this test as soon as it
        // gets a command.
        for (const ButtonCommand& c : bremlo::buttonCommands())
            wired = wired || c.button == QLatin1String(name);
        if (wired) continue;
        h.click(QString::fromLatin1(name));
    }
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    EXPECT_FALSE(h.finished());
}

TEST(Form1, ARunningCommandBlocksTheOtherButtons) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    int started = 0;
    bool othersDisabled = false;
    auto* command8 = h.find<QPushButton>("Command8");
    std::vector<ButtonCommand> commands = {
        {QStringLiteral("Command2"),
         [&](Session& session) {
             ++started;
             // Noted while the command runs, since the buttons are enabled again when it returns.
             othersDisabled = !command8->isEnabled() && !h.find<QPushButton>("Command1")->isEnabled();
             session.window().processEvents();
             // click() on a disabled button does nothing, so neither this nor the next click may
             // raise the count.
             command8->click();  // a click while the command lets the window take its events
             h.find<QPushButton>("Command2")->click();
             return Outcome::Done;
         }},
        {QStringLiteral("Command8"),
         [&](Session&) {
             ++started;
             throw Error(QStringLiteral("Noe gikk galt"));
             // Not reached, but it gives the lambda the return type that a command needs.
             return Outcome::Failed;
         }},
    };
    h.window().attach(h.session(), commands);
    h.click(QStringLiteral("Command2"));
    // One start in all: the nested clicks ran no command, then or afterwards.
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(othersDisabled);
    EXPECT_TRUE(command8->isEnabled());

    // A failure that reaches the window is shown, and the buttons work again after it.
    h.boxes.queue(Answer::ok());
    h.click(QStringLiteral("Command8"));
    EXPECT_EQ(started, 2);
    // The exception's text is the whole message, and no other box has come up during the test.
    EXPECT_EQ(h.boxes.lines(), QStringList{QStringLiteral("Noe gikk galt")});
    EXPECT_TRUE(command8->isEnabled());
    EXPECT_TRUE(h.find<QPushButton>("Command2")->isEnabled());
}

TEST(Form1, ARunningCommandKeepsTheSettingsAndTheModeAsTheyWere) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    const char* const fields[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
    // Collects the names of controls that are still enabled inside the command, so a failure names
    // the ones at fault; it should stay empty.
    QStringList enabledDuring;
    QString text2During;
    std::vector<ButtonCommand> commands = {{QStringLiteral("Command5"), [&](Session& session) {
                                                for (const char* name : fields)
                                                    if (h.find<QLineEdit>(name)->isEnabled())
                                                        enabledDuring.append(QLatin1String(name));
                                                for (const char* name : {"Option1", "Option2"})
                                                    if (h.find<QRadioButton>(name)->isEnabled())
                                                        enabledDuring.append(QLatin1String(name));
                                                // Typing and a mode click while the command lets the window
                                                // take its events change nothing.
                                                QTest::keyClicks(h.find<QLineEdit>("Text2"),
                                                                 QStringLiteral("9"));
                                                // In the adsorption round this would change the mode
                                                // if the button were still enabled.
                                                h.find<QRadioButton>("Option2")->click();
                                                session.window().processEvents();
                                                // Read through the window, the way a command gets
                                                // its settings, after the typed key has had its
                                                // chance to arrive.
                                                text2During = session.window().fieldText(Field::Text2);
                                                return Outcome::Done;
                                            }}};
    h.window().attach(h.session(), commands);
    // Both modes are run because the state to restore differs: Text1 comes back enabled in
    // adsorption and disabled in desorption.
    for (const bool adsorption : {true, false}) {
        SCOPED_TRACE(adsorption ? "adsorption" : "desorption");
        h.find<QRadioButton>(adsorption ? "Option1" : "Option2")->click();
        // The list outlives a round, so names from the first would otherwise count in the second.
        enabledDuring.clear();
        h.click(QStringLiteral("Command5"));
        EXPECT_EQ(enabledDuring, QStringList());
        // Still the default value, without the typed 9.
        EXPECT_EQ(text2During, QStringLiteral("120"));
        EXPECT_EQ(h.find<QRadioButton>("Option1")->isChecked(), adsorption);
        // Afterwards each field is as the mode has it: Text1 only in adsorption, Text5 never.
        for (const char* name : fields)
            EXPECT_EQ(h.find<QLineEdit>(name)->isEnabled(),
                      QLatin1String(name) == QLatin1String("Text1")
                          ? adsorption
                          : QLatin1String(name) != QLatin1String("Text5"))
                << name;
        EXPECT_TRUE(h.find<QRadioButton>("Option1")->isEnabled());
        EXPECT_TRUE(h.find<QRadioButton>("Option2")->isEnabled());
    }
}

TEST(Form1, CloseDuringACommandEndsAfterIt) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // Starts as true, so the test also fails if the command never ran.
    bool finishedInside = true;
    h.window().attach(h.session(), {{QStringLiteral("Command7"), [&](Session&) {
                                         // The close is put off until the command returns, so the
                                         // window and session it works with stay in place. The
                                         // next line checks that the program has not ended yet.
                                         h.window().close();
                                         finishedInside = h.finished();
                                         return Outcome::Done;
                                     }}});
    h.click(QStringLiteral("Command7"));
    EXPECT_FALSE(finishedInside);
    EXPECT_TRUE(h.finished());
    // A delayed close is still a close and not an Exit, so no settings are saved.
    EXPECT_FALSE(QFileInfo::exists(h.folder.file(QStringLiteral("\\Oppsett.txt"))));
}

TEST(Form1, ClientAreaAndPlace) {
    EXPECT_EQ(clientAreaSize(96, 96), QSize(665, 354));
    // Each direction is scaled by its own resolution and halves are rounded up: 665 × 144 / 96 =
    // 997.5 gives 998, and 354 × 120 / 96 = 442.5 gives 443.
    EXPECT_EQ(clientAreaSize(144, 120), QSize(998, 443));
    Form1Harness h;
    ASSERT_TRUE(h.start());
    const QSize expected = clientAreaSize(h.window().logicalDpiX(), h.window().logicalDpiY());
    // The layout may need more room than the scaled size, depending on font and style, so the
    // larger of the two counts in each direction.
    const QSize least = h.window().minimumSizeHint();
    EXPECT_EQ(h.window().size(), expected.expandedTo(least));
    h.window().centreOnScreen();
    const QRect screen = h.window().screen()->availableGeometry();
    // One pixel of slack, because the centre of a rectangle with an even side falls between two
    // whole pixels.
    EXPECT_LE(std::abs(h.window().frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(h.window().frameGeometry().center().y() - screen.center().y()), 1);
}

TEST(Form1, AccessKeysPressTheirButtons) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // Access keys go to the active window, so the test cannot press them until the window is
    // active.
    h.window().activateWindow();
    QApplication::setActiveWindow(&h.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window()));
    int pressed = 0;
    // A counter takes the place of the import, so the key can be tested without a file box coming
    // up.
    h.window().attach(h.session(), {{QStringLiteral("Command2"), [&](Session&) {
                                         ++pressed;
                                         return Outcome::Done;
                                     }}});
    // The button answers its key with an animated click, which ends a moment later.
    QTest::keyClick(&h.window(), Qt::Key_V, Qt::AltModifier);
    // Waits up to two seconds and goes on as soon as the click has arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pressed == 1; }, 2000));
    // Puts the program's own commands back, since the attach above left just the counter and Exit
    // must do its real work.
    h.window().attach(h.session(), buttonCommands());
    QTest::keyClick(&h.window(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.finished(); }, 2000));
    // No field was touched, so the defaults are written. This shows that the key ran the whole of
    // Exit and did not merely close the window.
    EXPECT_EQ(h.folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("1!30!200!230!10!120\r\n"));
}
