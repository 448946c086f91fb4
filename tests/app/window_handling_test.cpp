// The main window as the user handles it: focus, tab order, resizing, the file dialog, dropping a
// log, closing during a command, the widths of the boxes and the column list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include "app/button_wiring.h"
#include "core/config.h"
#include "store/session.h"
#include "support/form1_harness.h"

using namespace bremlo;
using bremlo::test::Answer;
using bremlo::test::Form1Harness;

namespace {

// The focus tests call this first, because QApplication::focusWidget() gives null while no window
// of the application is active. Activation goes through the window system and comes later, so the
// helper waits for it. ASSERT_TRUE returns from this helper only: after a failed wait the test is
// marked failed, but the caller goes on.
void activate(Form1Harness& h) {
    h.window().activateWindow();
    QApplication::setActiveWindow(&h.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window()));
}

QString focusName() {
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName() : QStringLiteral("(ingen)");
}

QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out.append(QString::fromLatin1(n));
    return out;
}

// A short log: the heading and two data lines.
QByteArray shortLog() {
    // The heading counts as a line but not as a record: the drop test expects "3 linjer" in the
    // import question and "2 poster" in the title. Of the four headings it expects two in Combo1.
    // Changing the rows here changes those figures.
    return "Tid,Tid2,H2,CO2,\r\n"
           "2012/12/03 10:15:30,5,1.5,2.5,\r\n"
           "2012/12/03 10:15:40,5,1.6,2.6,\r\n";
}

}  // namespace

TEST(Form1Handling, FocusReturnsToTheButtonThatStartedTheCommand) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    activate(h);
    QString focusDuring;
    h.window().attach(h.session(), {{QStringLiteral("Command7"), [&](Session&) {
                                         focusDuring = focusName();
                                         return Outcome::Done;
                                     }}});
    auto* command7 = h.find<QPushButton>(QStringLiteral("Command7"));
    command7->setFocus();
    QTest::keyClick(command7, Qt::Key_Space);
    // Both conditions are needed. focusDuring is filled while the command still runs, so waiting
    // for it alone could read the focus before it has come back, and commandRunning() alone could
    // be false before the command has begun.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !focusDuring.isEmpty() && !h.window().commandRunning(); }, 2000));
    EXPECT_FALSE(focusDuring.startsWith(QStringLiteral("Text"))) << focusDuring.toStdString();
    EXPECT_EQ(focusName(), QStringLiteral("Command7"));
}

TEST(Form1Handling, TabGoesTopToBottomThroughTheStepsThenTheSettings) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    activate(h);
    h.find<QPushButton>(QStringLiteral("Command2"))->setFocus();
    QStringList visited{focusName()};
    // The walk ends when the first name turns up again; at size 1 the last name is the first, so
    // that case has to be let through. The cap of 20 presses ends a walk that never comes back.
    // The expected list has 20 names, that is 19 presses, so one more stop still fits and two more
    // would be cut off.
    for (int i = 0; i < 20 && (visited.size() == 1 || visited.last() != visited.first()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusName());
    }
    // Text5 is never editable and Text1 not in desorption mode; the two mode buttons are one stop.
    EXPECT_EQ(visited,
              names({"Command2", "Command12", "Combo1",    "Command8",  "Command7", "Option1", "Command4",
                     "Command5", "Command9",  "Command3",  "Command11", "Text4",    "Text6",   "Text3",
                     "Text2",    "Text7",     "Command10", "Combo2",    "Command1", "Command2"}));
}

TEST(Form1Handling, FieldsKeepTheirWidthAndPlaceAtEverySize) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    const QSize start = h.window().size();
    const QString fields[] = {"Text4", "Text6", "Text5", "Text3", "Text1", "Text2", "Text7"};
    QList<QRect> first;
    for (const QSize size :
         {start, QSize(start.width() * 3 / 2, start.height() * 3 / 2), QSize(1800, 1000)}) {
        h.window().resize(size);
        QApplication::processEvents();
        EXPECT_EQ(h.window().size(), size);
        QList<QRect> geometry;
        for (const QString& name : fields) {
            QLineEdit* edit = h.find<QLineEdit>(name);
            geometry.append(QRect(edit->mapTo(&h.window(), QPoint(0, 0)), edit->size()));
        }
        // The round at the start size sets the reference and so compares with itself. The widths
        // and left edges are really tested in the two larger rounds.
        if (first.isEmpty()) first = geometry;
        for (qsizetype i = 0; i < geometry.size(); ++i) {
            EXPECT_EQ(geometry[i].width(), first[i].width())
                << fields[i].toStdString() << " at " << size.width();
            EXPECT_LT(geometry[i].width(), 120) << fields[i].toStdString();
            EXPECT_EQ(geometry[i].left(), first[i].left())
                << fields[i].toStdString() << " at " << size.width();
        }
        // The pair "first - last cycle" stays together; the other fields line up under its first.
        EXPECT_LT(geometry[1].left() - geometry[0].right(), 30) << "at " << size.width();
        for (qsizetype i = 2; i < geometry.size(); ++i) EXPECT_EQ(geometry[i].left(), geometry[0].left());
    }

    // Counting keeps the window's size.
    h.window().resize(start);
    QApplication::processEvents();
    h.window().setLineCounter(QStringLiteral("12 345 678 (Run 123)"));
    h.window().setProgress(1, 2);
    QApplication::processEvents();
    EXPECT_EQ(h.window().size(), start);
    // A counter text of 200 digits would push the window wider if the label's size hint counted in
    // the layout. setProgress(0, 0) hides the bar that setProgress(1, 2) had shown, so the size is
    // checked both with the bar and without it.
    h.window().setLineCounter(QString(200, QLatin1Char('9')));
    h.window().setProgress(0, 0);
    QApplication::processEvents();
    EXPECT_EQ(h.window().size(), start);
}

// Opens the dialog three times: dismissed before any import, used to import a log, and dismissed
// again. Between the first and the last the folder it opens in goes from the home folder to the
// log's.
TEST(Form1Handling, FileDialogIsNorwegianAndOpensInTheLastLogsFolder) {
    Form1Harness h;
    ASSERT_TRUE(QDir(h.folder.path()).mkdir(QStringLiteral("logger")));
    const QString log = h.folder.path() + QStringLiteral("/logger/forsok.csv");
    h.folder.writeFile(QStringLiteral("\\logger\\forsok.csv"), shortLog());
    ASSERT_TRUE(h.start());

    QStringList labels;
    QString folder;
    auto look = [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType,
                                 QFileDialog::Accept, QFileDialog::Reject})
            labels.append(dialog->labelText(label));
        folder = dialog->directory().absolutePath();
        dialog->reject();
    };
    h.boxes.queue(Answer::handle(look));
    h.click(QStringLiteral("Command2"));
    EXPECT_EQ(labels, (QStringList{"Søk i:", "Filnavn:", "Filtype:", "Åpne", "Avbryt"}));
    EXPECT_EQ(folder, QDir::homePath());

    h.boxes.queue({Answer::file(log), Answer::yes(), Answer::ok()});
    h.click(QStringLiteral("Command2"));
    h.boxes.queue(Answer::handle(look));
    h.click(QStringLiteral("Command2"));
    EXPECT_EQ(folder, QFileInfo(log).absolutePath());
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();

    // The folder is kept beside the configuration, which keeps its values and stays the owner's.
    const QString ini = h.folder.file(QStringLiteral("\\Bremlo.ini"));
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("database/password")).toString(),
              Config().password);
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    h.stop();
    // A second harness brings its own folder. keptLogFolder() is empty for it, so the kept folder
    // belongs to one configuration and does not carry over to another.
    Form1Harness again;
    EXPECT_TRUE(keptLogFolder(again.folder.path()).isEmpty());
}

TEST(Form1Handling, ADroppedLogStartsTheImport) {
    Form1Harness h;
    h.folder.writeFile(QStringLiteral("\\slipp.csv"), shortLog());
    const QString log = h.folder.file(QStringLiteral("\\slipp.csv"));
    ASSERT_TRUE(h.start());

    // Follows Qt's order of events: a drop reaches a widget only if the enter event was accepted,
    // so a refusal there ends the attempt with false. sendEvent() delivers at once, which is why
    // the mime data and both events can live on the stack.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = h.window().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window(), &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window(), &dropped);
        return dropped.isAccepted();
    };
    // Only one local file is taken.
    EXPECT_FALSE(drop({}));
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/logg.csv"))}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(log), QUrl::fromLocalFile(log)}));
    EXPECT_FALSE(drop({QUrl::fromLocalFile(h.folder.path())}));
    // Gives an import put off to the event loop the chance to run, so that an empty list of boxes
    // means the refused drops started nothing.
    QApplication::processEvents();
    EXPECT_TRUE(h.boxes.shown().isEmpty());

    h.boxes.queue({Answer::yes(), Answer::ok()});
    ASSERT_TRUE(drop({QUrl::fromLocalFile(log)}));
    // The drop can be accepted before the import is over. Two boxes are expected, the question and
    // the count, and the second can be on the list while the command is still ending, so the wait
    // asks for both.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return h.boxes.shown().size() == 2 && !h.window().commandRunning(); }, 5000));
    EXPECT_EQ(
        h.boxes.lines(),
        (QStringList{QStringLiteral("? Fila %1 består av   3 linjer. Vil du starte importen? -> Ja").arg(log),
                     QStringLiteral("Antall linjer importert:   3")}));
    EXPECT_TRUE(h.window().windowTitle().startsWith(QStringLiteral("Ravlin -   2 poster")))
        << h.window().windowTitle().toStdString();
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("Combo1"))->count(), 2);
}

TEST(Form1Handling, ClosingDuringACommandSaysWhatItWaitsFor) {
    const struct {
        const char* button;
        QString status;
    } cases[] = {
        {"Command2", QStringLiteral("Avslutter når importen er ferdig…")},
        {"Command3", QStringLiteral("Avslutter når eksporten er ferdig…")},
        {"Command7", QStringLiteral("Avslutter når kommandoen er ferdig…")},
    };
    for (const auto& c : cases) {
        Form1Harness h;
        ASSERT_TRUE(h.start());
        QString said;
        h.window().attach(h.session(), {{QString::fromLatin1(c.button), [&](Session&) {
                                             // close() comes from inside the running command, so
                                             // the window has to wait. The text is read straight
                                             // after it, before the command returns and the
                                             // closing can go on; finished() below is then
                                             // expected to be true.
                                             h.window().close();
                                             said = h.find<QLabel>(QStringLiteral("LabelStatus"))->text();
                                             return Outcome::Done;
                                         }}});
        h.click(QString::fromLatin1(c.button));
        EXPECT_EQ(said, c.status) << c.button;
        EXPECT_TRUE(h.finished()) << c.button;
    }
}

TEST(Form1Handling, BoxesShowTheirTitleAndAFullTitleLine) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    int messageWidth = 0;
    int fieldWidth = 0;
    // Replaced in each handler by the metrics of the box's own font, since a box need not use the
    // window's font. This first value only gives the object a start: QFontMetrics has no default
    // constructor.
    QFontMetrics metrics(h.window().font());
    h.boxes.queue(Answer::handle([&](QWidget* box) {
        messageWidth = box->width();
        metrics = QFontMetrics(box->font());
        qobject_cast<QMessageBox*>(box)->accept();
    }));
    h.window().showMessage(QStringLiteral("2,5"), MessageIcon::None);
    EXPECT_GE(messageWidth, metrics.horizontalAdvance(QStringLiteral("Bremlo")) + 150);
    EXPECT_GE(messageWidth, metrics.averageCharWidth() * 30);

    h.boxes.queue(Answer::handle([&](QWidget* box) {
        fieldWidth = box->findChild<QLineEdit*>()->width();
        metrics = QFontMetrics(box->findChild<QLineEdit*>()->font());
        qobject_cast<QInputDialog*>(box)->reject();
    }));
    h.window().inputBox(QStringLiteral("Skriv inn tittel på grafen"), QStringLiteral("Tittel"),
                        QStringLiteral("Syklus"));
    EXPECT_GE(fieldWidth, metrics.horizontalAdvance(
                              QStringLiteral("CO2 under adsorpsjon, sykluser fra forsøket 3. desember")));
}

TEST(Form1Handling, ColumnListLinesUpTheLetters) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    // The entries hold 20 blanks between heading and letter, and the combo's current text keeps
    // them. In the list the blanks may not decide where the letter goes: after headings of
    // different length it would then end at different places.
    const QString blanks(20, QLatin1Char(' '));
    h.window().setColumnEntries({QStringLiteral("H2") + blanks + QStringLiteral("[C]"),
                                 QStringLiteral("Temperatur i ovnen") + blanks + QStringLiteral("[C]")},
                                0);
    auto* combo = h.find<QComboBox>(QStringLiteral("Combo1"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("H2") + blanks + QStringLiteral("[C]"));
    QAbstractItemView* view = combo->view();
    // The rightmost ink of each drawn entry: the same letter ends at the same place in both.
    int rightmost[2] = {-1, -1};
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = combo->model()->index(row, 0);
        QStyleOptionViewItem option;
        // The delegate is called by hand, so the option must carry what the view would give it:
        // palette and state from initFrom(), then the list's own font and metrics. The image is 40
        // pixels wider than the size hint, so ink a little past the hinted width is still caught.
        option.initFrom(view);
        option.font = view->font();
        option.fontMetrics = QFontMetrics(option.font);
        const QSize size = view->itemDelegate()->sizeHint(option, index);
        option.rect = QRect(QPoint(0, 0), QSize(size.width() + 40, size.height()));
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::black);
        view->itemDelegate()->paint(&painter, option, index);
        painter.end();
        // Columns are scanned from left to right, so the last one with a dark pixel is what stays.
        // Grey below 128 leaves out the faint edges of smoothed letters; -1 would remain if
        // nothing was drawn and fail the check against the heading's width.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 128) rightmost[row] = x;
    }
    // Past the longest heading, which is drawn whole.
    EXPECT_GT(rightmost[0], view->fontMetrics().horizontalAdvance(QStringLiteral("Temperatur i ovnen")));
    EXPECT_EQ(rightmost[0], rightmost[1]);
}

// Qt's own texts of the file dialog are Bokmål, and its columns hold a large file's size and date.
TEST(Form1Handling, FileDialogsOwnTextsAreBokmalAndItsColumnsFit) {
    Form1Harness h;
    ASSERT_TRUE(QDir(h.folder.path()).mkdir(QStringLiteral("logger")));
    const QString big = h.folder.path() + QStringLiteral("/logger/stor-logg-med-langt-navn.csv");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Setting the size is enough to give the listing a large figure; no content is written.
        // 155 MiB and 300 KiB make 162 836 480 bytes. The block closes the file before the dialog
        // lists it.
        ASSERT_TRUE(file.resize(qint64(155) * 1024 * 1024 + 300 * 1024));
    }
    ASSERT_TRUE(h.start());
    keepLogFolder(h.folder.path(), big);

    QStringList headings;
    QString back;
    int sizeWidth = 0;
    int sizeNeeds = 0;
    int dateWidth = 0;
    int dateNeeds = 0;
    h.boxes.queue(Answer::handle([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // "treeView" and "backButton" are the object names Qt gives these parts of its own dialog,
        // so the lookups need Qt's dialog and not the platform's.
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        dialog->setViewMode(QFileDialog::Detail);
        // The dialog's model reads the folder in the background. Before a row is there the columns
        // have only their headings to fit, and the widths would say nothing about the size and the
        // date.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        QApplication::processEvents();
        for (int c = 0; c < view->header()->count(); ++c)
            headings.append(view->model()->headerData(c, Qt::Horizontal).toString());
        back = dialog->findChild<QToolButton*>(QStringLiteral("backButton"))->toolTip();
        sizeWidth = view->header()->sectionSize(1);
        // The width its texts need: public on the base class, virtual down to the tree view.
        sizeNeeds = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(1);
        dateWidth = view->header()->sectionSize(3);
        dateNeeds = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(3);
        dialog->reject();
    }));
    h.click(QStringLiteral("Command2"));
    EXPECT_EQ(headings, (QStringList{"Navn", "Størrelse", "Type", "Endret"}));
    EXPECT_EQ(back, QStringLiteral("Tilbake"));
    EXPECT_GE(sizeWidth, sizeNeeds);
    EXPECT_GE(dateWidth, dateNeeds);
    EXPECT_FALSE(h.boxes.anyUnexpected()) << h.boxes.lines().join('\n').toStdString();
}

// After "Vis detaljer" the box still closes on Return.
TEST(Form1Handling, ReturnClosesAMessageBoxAfterItsDetailsAreShown) {
    Form1Harness h;
    ASSERT_TRUE(h.start());
    bool closedByReturn = false;
    QString detailsText;
    h.boxes.queue(Answer::handle([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        QAbstractButton* details = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole) details = b;
        ASSERT_NE(details, nullptr);
        details->setFocus();
        QTest::mouseClick(details, Qt::LeftButton);
        detailsText = details->text();
        QWidget* focused = box->focusWidget() != nullptr ? box->focusWidget() : box;
        QTest::keyClick(focused, Qt::Key_Return);
        closedByReturn = !box->isVisible();
        // A box still open has to be dismissed here, or showDetailedMessage() would not return.
        // detailsText was copied earlier, while the box was still open.
        if (!closedByReturn) box->reject();
    }));
    h.window().showDetailedMessage(QStringLiteral("Noe gikk galt."), QStringLiteral("årsaken"),
                                   MessageIcon::None, QString());
    EXPECT_EQ(detailsText, QStringLiteral("Skjul detaljer"));
    EXPECT_TRUE(closedByReturn);
}
