#pragma once

#include <QLocale>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <initializer_list>
#include <memory>

#include "app/form1.h"
#include "app/gui_program.h"
#include "support/test_program.h"

namespace bremlo::test {

// One answer to a modal box, given in the order the boxes will come.
struct Answer {
    enum class Kind { Ok, Yes, No, Text, Cancel, File, Custom };
    Kind kind = Kind::Ok;
    QString text;                          // the text to type, or the file to choose
    std::function<void(QWidget*)> custom;  // handles the box itself and must close it

    static Answer ok() { return {Kind::Ok, {}, {}}; }
    static Answer yes() { return {Kind::Yes, {}, {}}; }
    static Answer no() { return {Kind::No, {}, {}}; }
    static Answer type(const QString& text) { return {Kind::Text, text, {}}; }
    static Answer cancel() { return {Kind::Cancel, {}, {}}; }
    static Answer file(const QString& path) { return {Kind::File, path, {}}; }
    // For other dialogs, such as the chart window: inspect it, then close it.
    static Answer handle(std::function<void(QWidget*)> handler) {
        return {Kind::Custom, {}, std::move(handler)};
    }
};

// A modal box the answerer met.
struct ShownBox {
    enum class Kind { Message, Question, Input, File, Other };
    Kind kind = Kind::Message;
    QString text;  // the message, the question, the input prompt; the class name of another dialog
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultText;    // an input box's default answer; a file dialog's name filters joined by ";;"
    QString answer;         // what was typed or chosen
    QString details;        // a message's detailed text
    QString detailsButton;  // the text of the button that shows the details
    // No answer was queued, or the queued one did not fit: dismissed with OK, Nei or Avbryt.
    bool unexpected = false;
};

// While it lives, answers the modal boxes of the application from a queue: polls
// QApplication::activeModalWidget() on a timer, which runs inside the boxes' own event loops.
class ModalAnswerer {
  public:
    ModalAnswerer();
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    void queue(std::initializer_list<Answer> answers);
    void queue(const Answer& answer);
    // The boxes met so far, in order.
    const QList<ShownBox>& shown() const { return shown_; }
    // The boxes as lines in the batch tool's form: a message as its text; "? " + question + " -> Ja"
    // or " -> Nei"; "? " + title + ": " + prompt + " [" + default + "] -> " + answer or "(Avbryt)";
    // "Fil: " + the file chosen or "(Avbryt)".
    QStringList lines() const;
    // Answers still queued.
    qsizetype pending() const { return answers_.size(); }
    bool anyUnexpected() const;
    void clear();

  private:
    void poll();
    void answer(QWidget* modal);

    QTimer timer_;
    QList<Answer> answers_;
    QList<ShownBox> shown_;
};

// The main window on a real test folder with the real button wiring, and an answerer for its boxes.
// Prepare files in `folder` first, queue the answers in `boxes`, then start() and click().
class Form1Harness {
  public:
    explicit Form1Harness(const QLocale& locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    ~Form1Harness();

    TestFolder folder;
    ModalAnswerer boxes;

    // Starts the program on the folder; false when start-up showed a failure and ended.
    bool start(ChartOpener chartOpener = {});
    Form1& window() { return program_->window(); }
    Session& session() { return program_->session(); }
    // Ends the program as the process end would: the window, the session and the folder's lock go.
    void stop() { program_.reset(); }

    // Presses the button of that name (it must exist) and returns when its command has ended.
    void click(const QString& name);
    // A child of the window by its designer name; nullptr when missing.
    template <class W>
    W* find(const QString& name) {
        return window().findChild<W*>(name);
    }
    // True once the window signalled that the program ends.
    bool finished() const { return finished_; }
    // The lines in DataLinjer, put there before start() through a connection of the test's own.
    void insertLinesBeforeStart(const std::vector<Line>& lines);

  private:
    QLocale locale_;
    std::unique_ptr<GuiProgram> program_;
    bool finished_ = false;
};

}  // namespace bremlo::test
