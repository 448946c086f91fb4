#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/chart_description.h"

namespace bremlo {

// The six settings fields of the main window.
enum class Field { Text1, Text2, Text3, Text4, Text5, Text6 };

enum class MessageIcon { None, Information, Question };

// How a command ended: run to its end, ended by the user's answer, refused by a precondition
// message ("Ingen data importert" and the like), or ended through its failure path.
enum class Outcome { Done, Declined, Refused, Failed };

// Where the busy pointer shows: over the whole application or over the main window only.
enum class BusyScope { Application, MainWindow };

// Everything a command needs from its window. The Qt main window, the batch tool and the tests
// implement it, so that all of them drive the very same command code.
class WindowPort {
  public:
    virtual ~WindowPort() = default;

    // A message box with one OK button; an empty title shows the application title "Bremlo".
    virtual void showMessage(const QString& text, MessageIcon icon = MessageIcon::Information,
                             const QString& title = QString()) = 0;
    // The same box with a "Vis detaljer" part that holds details, such as the cause of a failure
    // behind a fixed message; empty details show the plain box.
    virtual void showDetailedMessage(const QString& text, const QString& details,
                                     MessageIcon icon = MessageIcon::Information,
                                     const QString& title = QString()) = 0;
    // A Yes/No question with the question icon; true for "Ja".
    virtual bool askYesNo(const QString& text, const QString& title = QString()) = 0;
    // An input box; std::nullopt when the user pressed Cancel.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultAnswer) = 0;
    // The file-open dialog with a filter of the form "CSV-filer (*.CSV)|*.CSV"; empty when none chosen.
    virtual QString chooseOpenFile(const QString& filter) = 0;
    // Lets the window repaint and take its pending events.
    virtual void processEvents() = 0;
    virtual void setBusy(bool busy, BusyScope scope) = 0;

    virtual QString fieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const QString& text) = 0;
    // The settings field of the cycle finder's largest gap inside a run, in seconds, kept in
    // Bremlo.ini rather than Oppsett.txt; empty when the window has none (the finder then reads the
    // file).
    virtual QString runGapText() const = 0;
    virtual void setRunGapText(const QString& text) = 0;

    // The column list: its entries and the selected one (-1 for none).
    virtual QStringList columnEntries() const = 0;
    virtual void setColumnEntries(const QStringList& entries, int selected) = 0;
    virtual int selectedColumn() const = 0;
    virtual void selectColumn(int index) = 0;

    // True when "Adsorpsjon" (Option1) is selected.
    virtual bool isAdsorption() const = 0;

    // The line counter Label4, and the progress bar beside it (total 0 hides it).
    virtual void setLineCounter(const QString& text) = 0;
    virtual void setProgress(qint64 done, qint64 total) = 0;

    virtual void setCaption(const QString& caption) = 0;

    // Shows the overview chart window modally; returns when it is closed.
    virtual void showOverviewChart(const OverviewChart& chart) = 0;

    // While a log is followed: waits until the file may have grown (a watch on it, with a timer of
    // about a second behind it) and lets the window take its events meanwhile. False when the
    // following is to end: "Stopp", the window closing, or the batch tool's idle time passed.
    virtual bool waitForFileChange(const QString& file) = 0;
    // While a log is followed: a round stored new lines (and any cycles they closed are written);
    // an open chart shows them.
    virtual void showFollowedLines() {}

    // The text of the current column-list entry; empty when none is selected.
    QString currentColumnText() const {
        const int index = selectedColumn();
        const QStringList entries = columnEntries();
        return index >= 0 && index < entries.size() ? entries.at(index) : QString();
    }
};

// Shows the busy pointer for its lifetime, so that every way out of a command clears it.
class BusyPointer {
  public:
    BusyPointer(WindowPort& window, BusyScope scope) : window_(window), scope_(scope) {
        window_.setBusy(true, scope_);
    }
    ~BusyPointer() { clear(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
    void clear() {
        if (on_) window_.setBusy(false, scope_);
        on_ = false;
    }

  private:
    WindowPort& window_;
    BusyScope scope_;
    bool on_ = true;
};

// Shows the progress bar beside the line counter for its lifetime, so that every way out of a
// command hides it. Passes a step on only when it moves the bar by at least a thousandth.
class ProgressShown {
  public:
    explicit ProgressShown(WindowPort& window, qint64 total = 0) : window_(window), total_(total) {}
    ~ProgressShown() { window_.setProgress(0, 0); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    // Hides the bar before the command's end, such as before it opens a window of its own.
    void hide() {
        total_ = 0;
        window_.setProgress(0, 0);
    }
    void set(qint64 done) {
        if (total_ <= 0) return;
        const qint64 step = qBound<qint64>(0, done, total_) * 1000 / total_;
        if (step == shownStep_) return;
        shownStep_ = step;
        window_.setProgress(done, total_);
    }

  private:
    WindowPort& window_;
    qint64 total_;
    qint64 shownStep_ = -1;
};

// The design defaults of the settings fields.
QString defaultFieldText(Field field);
// "Text1" .. "Text6".
QString fieldName(Field field);
std::optional<Field> fieldFromName(const QString& name);

}  // namespace bremlo
