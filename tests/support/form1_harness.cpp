/*
 * Drives the real main window in tests and answers the modal boxes it raises. A click blocks
 * inside a box's own event loop, so answers have to be queued beforehand; a timer then finds the
 * box from within that loop, records it and closes it, which lets the blocked call go on. Each box
 * takes one answer from the front of the queue, so the queue must follow the order in which boxes
 * appear. Start-up can raise boxes too: prepare the folder and queue the answers before start(),
 * and use the window only after start() has returned true.
 */
#include "support/form1_harness.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>

#include "core/config.h"
#include "store/database.h"
#include "store/session.h"

namespace bremlo::test {
namespace {

// Dynamic property set on a box once it has been given its answer.
constexpr char kAnsweredProperty[] = "bremloAnswered";
constexpr int kPollMilliseconds = 5;

// Falls back to the escape button and then to the first button, so that a box without the
// preferred button can still be pressed. Returns nullptr only for a box with no buttons, which the
// caller closes instead.
QAbstractButton* pressFor(QMessageBox* box, QMessageBox::StandardButton preferred) {
    QAbstractButton* b = box->button(preferred);
    if (b == nullptr) b = box->escapeButton();
    if (b == nullptr && !box->buttons().isEmpty()) b = box->buttons().first();
    return b;
}

}  // namespace

ModalAnswerer::ModalAnswerer() {
    timer_.setInterval(kPollMilliseconds);
    // The lambda holds a bare this with no context object. That works because timer_ is a member
    // and takes the connection with it when the answerer is destroyed.
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() {
    timer_.stop();
}

void ModalAnswerer::queue(std::initializer_list<Answer> answers) {
    for (const Answer& a : answers) answers_.append(a);
}

void ModalAnswerer::queue(const Answer& answer) {
    answers_.append(answer);
}

// Forgets the record along with the unused answers, so anyUnexpected() is false again until the
// next box.
void ModalAnswerer::clear() {
    answers_.clear();
    shown_.clear();
}

bool ModalAnswerer::anyUnexpected() const {
    for (const ShownBox& box : shown_)
        if (box.unexpected) return true;
    return false;
}

// Unexpected boxes look like the others here, so a test that compares lines should check
// anyUnexpected() as well.
QStringList ModalAnswerer::lines() const {
    QStringList out;
    for (const ShownBox& box : shown_) {
        switch (box.kind) {
            case ShownBox::Kind::Message:
                out.append(box.text);
                break;
            case ShownBox::Kind::Question:
                // The many-argument arg() substitutes in a single pass, so a "%1" inside the box's
                // own text stays as it is; chained calls would replace it.
                out.append(QStringLiteral("? %1 -> %2").arg(box.text, box.answer));
                break;
            case ShownBox::Kind::Input:
                out.append(QStringLiteral("? %1: %2 [%3] -> %4")
                               .arg(box.title, box.text, box.defaultText, box.answer));
                break;
            case ShownBox::Kind::File:
                out.append(QStringLiteral("Fil: ") + box.answer);
                break;
            case ShownBox::Kind::Other:
                out.append(QStringLiteral("[%1] %2").arg(box.text, box.title));
                break;
        }
    }
    return out;
}

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal->property(kAnsweredProperty).toBool()) return;
    // Marked before answering, so that a box still visible at a later tick doesn't use up a second
    // answer.
    modal->setProperty(kAnsweredProperty, true);
    answer(modal);
}

void ModalAnswerer::answer(QWidget* modal) {
    const bool queued = !answers_.isEmpty();
    // With an empty queue the box is still answered, as if by Ok, so the test ends with an
    // unexpected box instead of hanging.
    const Answer next = queued ? answers_.takeFirst() : Answer::ok();
    ShownBox shown;
    shown.title = modal->windowTitle();
    shown.unexpected = !queued;

    // Tested before the dialog's type, so a handler can take over a box of any kind. next is a
    // local copy, which lets the handler queue or clear answers while it runs.
    if (next.kind == Answer::Kind::Custom) {
        shown.kind = ShownBox::Kind::Other;
        shown.text = QString::fromLatin1(modal->metaObject()->className());
        shown_.append(shown);
        next.custom(modal);
        return;
    }

    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        shown.text = box->text();
        shown.icon = box->icon();
        shown.details = box->detailedText();
        for (QAbstractButton* button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole) shown.detailsButton = button->text();
        // A Yes button is what makes a box a question; without one it counts as a message and is
        // expected to get Ok.
        const bool question = box->button(QMessageBox::Yes) != nullptr;
        shown.kind = question ? ShownBox::Kind::Question : ShownBox::Kind::Message;
        QMessageBox::StandardButton press = QMessageBox::Ok;
        if (question) {
            const bool fits = next.kind == Answer::Kind::Yes || next.kind == Answer::Kind::No;
            if (!fits) shown.unexpected = true;
            // Yes is pressed only for a queued Yes. A queued Ok, for example, doesn't fit a
            // question: the box is marked unexpected and No is pressed.
            press = fits && next.kind == Answer::Kind::Yes ? QMessageBox::Yes : QMessageBox::No;
        } else if (next.kind != Answer::Kind::Ok) {
            shown.unexpected = true;
        }
        QAbstractButton* b = pressFor(box, press);
        shown.answer = b != nullptr ? b->text() : QString();
        shown_.append(shown);
        if (b != nullptr)
            b->click();
        else
            box->close();
        return;
    }

    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        shown.kind = ShownBox::Kind::Input;
        shown.text = input->labelText();
        // Read before setTextValue() below overwrites the default.
        shown.defaultText = input->textValue();
        if (next.kind == Answer::Kind::Text) {
            input->setTextValue(next.text);
            shown.answer = next.text;
        } else if (next.kind == Answer::Kind::Ok) {
            shown.answer = input->textValue();
        } else {
            // A queued Cancel is a proper answer; Yes, No or File cancels the box too, but marks
            // it unexpected.
            shown.unexpected = shown.unexpected || next.kind != Answer::Kind::Cancel;
            shown.answer = QStringLiteral("(Avbryt)");
        }
        shown_.append(shown);
        if (shown.answer == QLatin1String("(Avbryt)"))
            input->reject();
        else
            input->accept();
        return;
    }

    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        shown.kind = ShownBox::Kind::File;
        shown.defaultText = dialog->nameFilters().join(QStringLiteral(";;"));
        if (next.kind == Answer::Kind::File) {
            dialog->selectFile(next.text);
            shown.answer = next.text;
            shown_.append(shown);
            // The cast is for access: accept() is protected in QFileDialog and public in QDialog,
            // and the virtual call still reaches the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept checks the chosen file
        } else {
            shown.unexpected = shown.unexpected || next.kind != Answer::Kind::Cancel;
            shown.answer = QStringLiteral("(Avbryt)");
            shown_.append(shown);
            dialog->reject();
        }
        return;
    }

    // Other dialogs need a custom answer. Whatever was queued has been used up by now, and the
    // dialog is closed unanswered.
    shown.kind = ShownBox::Kind::Other;
    shown.text = QString::fromLatin1(modal->metaObject()->className());
    shown.unexpected = true;
    shown_.append(shown);
    modal->close();
}

Form1Harness::Form1Harness(const QLocale& locale) : locale_(locale) {}

// Members are destroyed in reverse order: the program ends first, while the answerer still polls
// and the folder still exists.
Form1Harness::~Form1Harness() = default;

bool Form1Harness::start(ChartOpener chartOpener) {
    program_ = GuiProgram::start(folder.path(), locale_, std::move(chartOpener));
    if (!program_) return false;
    // Connected before show(), so that a finish signalled while the window opens is not missed.
    QObject::connect(&program_->window(), &Form1::finished, [this] { finished_ = true; });
    program_->window().show();
    return true;
}

// ASSERT_NE leaves only this function, so after a missing button the test itself runs on with a
// failure recorded.
void Form1Harness::click(const QString& name) {
    auto* b = window().findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << "no button " << name.toStdString();
    b->click();
}

// Gets the password from the folder's configuration just as TestFolder did when it made the
// database, and closes the connection before the program opens its own.
void Form1Harness::insertLinesBeforeStart(const std::vector<Line>& lines) {
    Connection connection;
    connection.setConnectionText(makeConnectionText(folder.file(QStringLiteral("\\Data.mdb")),
                                                    Config::loadOrCreate(folder.path()).password));
    connection.open();
    insertLines(connection, lines);
    connection.close();
}

}  // namespace bremlo::test
