// The main window's boxes, file dialog, busy pointer, progress bar and chart window, as commands use them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;
using bremlo::test::ShownBox;

// The calls go through WindowPort, the interface commands see. Without an icon argument a message
// carries the information icon, and without a title the name Bremlo; the second message sets both
// itself.
TEST(Form1Boxes, MessagesAndQuestions) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    WindowPort& port = h.window();
    h.boxes.queue({Answer::ok(), Answer::ok(), Answer::yes(), Answer::no()});
    port.showMessage(QStringLiteral("Ingen data importert"));
    port.showMessage(QStringLiteral("Ferdig"), MessageIcon::None, QStringLiteral("Eksport"));
    EXPECT_TRUE(port.askYesNo(QStringLiteral("Vil du fortsette?")));
    EXPECT_FALSE(port.askYesNo(QStringLiteral("Bruke verdiene?"), QStringLiteral("Sykluser")));

    const QList<ShownBox>& shown = h.boxes.shown();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[0].title, QStringLiteral("Bremlo"));
    EXPECT_EQ(shown[1].icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown[1].title, QStringLiteral("Eksport"));
    EXPECT_EQ(shown[2].icon, QMessageBox::Question);
    EXPECT_EQ(shown[2].title, QStringLiteral("Bremlo"));
    EXPECT_EQ(shown[3].title, QStringLiteral("Sykluser"));
    // A question is logged with a leading "?" and its answer after the arrow, a message with its
    // text alone.
    EXPECT_EQ(h.boxes.lines(), (QStringList{"Ingen data importert", "Ferdig", "? Vil du fortsette? -> Ja",
                                            "? Bruke verdiene? -> Nei"}));
    EXPECT_FALSE(h.boxes.anyUnexpected());
}

TEST(Form1Boxes, InputBoxTypedDefaultAndCancel) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    WindowPort& port = h.window();
    h.boxes.queue({Answer::type(QStringLiteral("3,5")), Answer::ok(), Answer::cancel()});
    EXPECT_EQ(port.inputBox(QStringLiteral("Terskel"), QString(), QStringLiteral("1")),
              QStringLiteral("3,5"));
    EXPECT_EQ(port.inputBox(QStringLiteral("Filnavn"), QStringLiteral("Lagre"), QStringLiteral("Forsok")),
              QStringLiteral("Forsok"));
    // Cancel gives nullopt and not an empty text, though the default is empty here: a caller can
    // tell a dismissed box from one accepted with nothing in it.
    EXPECT_EQ(port.inputBox(QStringLiteral("Start"), QString(), QString()), std::nullopt);
    EXPECT_EQ(h.boxes.lines(),
              (QStringList{"? Bremlo: Terskel [1] -> 3,5", "? Lagre: Filnavn [Forsok] -> Forsok",
                           "? Bremlo: Start [] -> (Avbryt)"}));
}

TEST(Form1Boxes, UnansweredBoxesAreDismissedAndMarked) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // Nothing is queued, so the harness dismisses the box, the question counts as no, and the box
    // is marked. The anyUnexpected() checks in the other tests rest on this mark.
    EXPECT_FALSE(h.window().askYesNo(QStringLiteral("Slette?")));
    EXPECT_TRUE(h.boxes.anyUnexpected());
}

TEST(Form1Boxes, FileDialogShowsCsvFilesInAnyCase) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\logg.csv"), "a,b\r\n");
    ASSERT_TRUE(h.start());
    const QString chosen = h.folder.path() + QStringLiteral("/logg.csv");
    h.boxes.queue({Answer::file(chosen), Answer::cancel()});
    // The file's ending is in small letters and the filter's in capitals. The filter given to the
    // dialog names both, since matching can be case-sensitive; cancel gives an empty path.
    EXPECT_EQ(h.window().chooseOpenFile(QStringLiteral("CSV-filer (*.CSV)|*.CSV")), chosen);
    EXPECT_EQ(h.window().chooseOpenFile(QStringLiteral("CSV-filer (*.CSV)|*.CSV")), QString());
    ASSERT_EQ(h.boxes.shown().size(), 2);
    EXPECT_EQ(h.boxes.shown()[0].defaultText, QStringLiteral("CSV-filer (*.CSV *.csv)"));
    EXPECT_FALSE(h.boxes.anyUnexpected());
}

TEST(Form1Boxes, NameFiltersFromTheDialogFilterText) {
    // The text is pairs of name and patterns parted by "|". The patterns replace a parenthesis the
    // name already has, and each is followed by its lower and upper forms unless that form is
    // there already: "*.Txt" becomes "*.Txt *.txt *.TXT", "*.CSV" gains one, and "*.*" has no
    // letters and stays single.
    const struct {
        QString filter;
        QStringList qt;
    } cases[] = {
        {QStringLiteral("CSV-filer (*.CSV)|*.CSV"), {QStringLiteral("CSV-filer (*.CSV *.csv)")}},
        {QStringLiteral("CSV-filer (*.CSV)|*.CSV|ASCII-eksport (*.asc)|*.asc"),
         {QStringLiteral("CSV-filer (*.CSV *.csv)"), QStringLiteral("ASCII-eksport (*.asc *.ASC)")}},
        {QStringLiteral("CSV-filer|*.csv;*.Txt|Alle filer (*.*)|*.*"),
         {QStringLiteral("CSV-filer (*.csv *.CSV *.Txt *.txt *.TXT)"), QStringLiteral("Alle filer (*.*)")}},
        {QString(), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(qtNameFilters(c.filter), c.qt) << c.filter.toStdString();
}

TEST(Form1Port, BusyPointerOnEveryWayOut) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    {
        // The pointer belongs to the scope: BusyPointer sets it when made and its destructor puts
        // it back. For the whole application it is Qt's override cursor, for the main window that
        // window's own cursor, so the second block expects no override.
        BusyPointer busy(h.window(), BusyScope::Application);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        BusyPointer busy(h.window(), BusyScope::MainWindow);
        EXPECT_EQ(h.window().cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Leaves the block by an exception, so the pointer can only be restored by the destructor
        // as the stack unwinds.
        throw Error(QStringLiteral("feil"));
    } catch (const Error&) {
    }
    EXPECT_EQ(h.window().cursor().shape(), Qt::ArrowCursor);
}

TEST(Form1Port, LineCounterAndProgress) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    auto* progress = h.window().findChild<QProgressBar*>();
    h.window().setLineCounter(QStringLiteral("  12 345"));
    h.window().setProgress(250, 1000);
    EXPECT_EQ(h.find<QLabel>("Label4")->text(), QStringLiteral("  12 345"));
    EXPECT_TRUE(progress->isVisible());
    // 250 of 1000 is a quarter, whatever maximum the bar uses. A total of 0 below hides the bar
    // and leaves the counter's text alone.
    EXPECT_EQ(progress->value(), progress->maximum() / 4);
    h.window().setProgress(5'000'000'000, 5'000'000'000);  // past 32 bits
    EXPECT_EQ(progress->value(), progress->maximum());
    h.window().setProgress(0, 0);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(h.find<QLabel>("Label4")->text(), QStringLiteral("  12 345"));  // kept until written again
}

TEST(Form1Port, FieldsColumnsAndChartGoThroughTheWindow) {
    Form1Harness h;
    int charts = 0;
    QWidget* chartParent = nullptr;
    // start() takes the function that shows a chart, so the test can count calls and note the
    // parent in place of opening a window.
    ASSERT_TRUE(h.start([&](const OverviewChart&, QWidget* parent) {
        ++charts;
        chartParent = parent;
    }));
    WindowPort& port = h.window();
    port.setFieldText(Field::Text5, QStringLiteral("185"));
    EXPECT_EQ(h.find<QLineEdit>("Text5")->text(), QStringLiteral("185"));
    EXPECT_FALSE(h.find<QLineEdit>("Text5")->isEnabled());
    // The finder's largest gap starts from Bremlo.ini (10 s unless set) and goes through the port.
    EXPECT_EQ(port.runGapText(), QStringLiteral("10"));
    h.find<QLineEdit>("Text7")->setText(QStringLiteral("150"));
    EXPECT_EQ(port.runGapText(), QStringLiteral("150"));
    EXPECT_EQ(h.find<QLabel>("LabelText7")->text(), QStringLiteral("Største opphold i et løp (s)"));
    // The second argument is the entry to select, counted from 0: 1 gives "B".
    port.setColumnEntries({QStringLiteral("A"), QStringLiteral("B")}, 1);
    EXPECT_EQ(port.currentColumnText(), QStringLiteral("B"));
    port.selectColumn(0);
    EXPECT_EQ(port.selectedColumn(), 0);
    port.setCaption(QStringLiteral("Tittel"));
    EXPECT_EQ(h.window().windowTitle(), QStringLiteral("Tittel"));
    // The window only passes the chart on, so any storage stands in for one here.
    alignas(std::max_align_t) const unsigned char chart[256] = {};
    port.showOverviewChart(*reinterpret_cast<const OverviewChart*>(chart));
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(chartParent, &h.window());
}
