#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/window_port.h"

class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QEventLoop;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace bremlo {

class Session;
class frm_Graph;
class CycleAnalysisWindow;

// What a command button starts. A command that ends the program ("&Exit") has endsProgram set:
// the window finishes after it, also when it failed.
struct ButtonCommand {
    QString button;  // the button's designer name, such as "Command2"
    std::function<Outcome(Session&)> run;
    bool endsProgram = false;
};

// Opens the overview chart window over the main window and returns when it is closed.
using ChartOpener = std::function<void(const OverviewChart&, QWidget* parent)>;

// The main window: the numbered work steps, the settings fields, the column list, the mode buttons,
// the line counter and one button per command. It holds no command code: the commands come from the
// table given to attach(), and reach the window only through WindowPort.
class Form1 : public QWidget, public WindowPort {
    Q_OBJECT

  public:
    explicit Form1(ChartOpener chartOpener = {}, QWidget* parent = nullptr);
    ~Form1() override;

    // Connects the buttons to their commands; buttons without a row do nothing.
    void attach(Session& session, std::vector<ButtonCommand> commands);
    // Places the window in the middle of its screen.
    void centreOnScreen();
    // True while a command runs.
    bool commandRunning() const { return running_; }

    // Starts the import of a file as button 1 does, with the file given instead of chosen in the
    // dialog; false when a command is running or the import has no row.
    bool importFile(const QString& fileName);

    void showMessage(const QString& text, MessageIcon icon = MessageIcon::Information,
                     const QString& title = QString()) override;
    void showDetailedMessage(const QString& text, const QString& details,
                             MessageIcon icon = MessageIcon::Information,
                             const QString& title = QString()) override;
    bool askYesNo(const QString& text, const QString& title = QString()) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultAnswer) override;
    QString chooseOpenFile(const QString& filter) override;
    void processEvents() override;
    void setBusy(bool busy, BusyScope scope) override;
    QString fieldText(Field field) const override;
    void setFieldText(Field field, const QString& text) override;
    QString runGapText() const override;
    void setRunGapText(const QString& text) override;
    QStringList columnEntries() const override;
    void setColumnEntries(const QStringList& entries, int selected) override;
    int selectedColumn() const override;
    void selectColumn(int index) override;
    bool isAdsorption() const override;
    void setLineCounter(const QString& text) override;
    void setProgress(qint64 done, qint64 total) override;
    void setCaption(const QString& caption) override;
    void showOverviewChart(const OverviewChart& chart) override;
    bool waitForFileChange(const QString& file) override;
    void showFollowedLines() override;

  signals:
    // The program is to end now: after "&Exit", or when the window was closed by its close box.
    void finished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildControls();
    void chainTabOrder(const std::vector<QWidget*>& order);
    const ButtonCommand* commandFor(const QString& button) const;
    // Runs the command and gives the focus back to the button that started it.
    void runCommand(const ButtonCommand& command, QPushButton* origin);
    void setControlsEnabled(bool enabled);
    // "Stopp" while a log is followed.
    void stopFollowing();
    void finish();
    QLineEdit* field(Field field) const;

    // "3.  Graf" while a log is followed: the chart opens beside the main window and draws the new
    // lines as they are stored.
    void openFollowedChart();
    // "10. Syklusanalyse" while a log is followed: the window opens beside the main window and
    // computes the figures anew as cycles close.
    void openFollowedAnalysis();

    ChartOpener chartOpener_;
    QPointer<frm_Graph> followedChart_;
    bool openingFollowedChart_ = false;
    QPushButton* chartButton_ = nullptr;
    QPointer<CycleAnalysisWindow> followedAnalysis_;
    QPushButton* analysisButton_ = nullptr;
    Session* session_ = nullptr;
    std::vector<ButtonCommand> commands_;
    std::vector<QPushButton*> commandButtons_;
    QLineEdit* fields_[6] = {};
    QLineEdit* text7_ = nullptr;  // the finder's largest gap inside a run
    QComboBox* combo1_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLabel* label4_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QString runningButton_;
    QPushButton* followButton_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QEventLoop* waitLoop_ = nullptr;  // the wait for the followed file, while it lasts
    bool fileChanged_ = false;        // the watch saw a change since the last wait
    bool stopRequested_ = false;
    QString droppedFile_;  // answers the next file dialog instead of showing it
    bool running_ = false;
    bool closeRequested_ = false;
    bool finished_ = false;
    int windowBusyDepth_ = 0;
};

// The client area of the main window in pixels: 9975 x 5310 twips at the screen's logical DPI.
QSize clientAreaSize(qreal logicalDpiX, qreal logicalDpiY);

// A file-dialog filter of the form "CSV-filer (*.CSV)|*.CSV" as a Qt name filter list, each pattern
// also given in lower and upper case so that "data.csv" shows beside "DATA.CSV".
QStringList qtNameFilters(const QString& filter);

}  // namespace bremlo
