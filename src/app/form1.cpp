/*
 * Builds the main window and runs the commands that attach() gives it, one at a time. A click
 * looks up the command by the button's object name, and runCommand() disables the controls, runs
 * it, shows what it threw and restores the controls. A command reaches back through the dialogs,
 * fields, counter, progress bar and wait offered here. While a log is followed, its command stays
 * inside runCommand(), and waitForFileChange() turns a nested event loop so that stop, chart,
 * analysis and close still work. A close during a command is held back until that command has
 * returned.
 */
#include "app/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "app/box_size.h"
#include "app/column_list_delegate.h"
#include "app/cycle_analysis_window.h"
#include "app/message_box.h"
#include "charts/chart_window.h"
#include "charts/file_dialogs.h"
#include "core/config.h"
#include "core/error.h"
#include "core/language.h"
#include "core/system_text.h"
#include "cycles/run_gap.h"
#include "store/session.h"

namespace bremlo {
namespace {

constexpr char kApplicationTitle[] = "Bremlo";
constexpr qreal kTwipsPerInch = 1440.0;
// The range of the progress bar, whatever the total is: setProgress() scales each count to 0 -
// 1000.
constexpr int kProgressSteps = 1000;
constexpr int kFieldCharacters = 7;
constexpr int kInputCharacters = 60;
// These two names serve both as object names and as keys: commandFor(), closingText() and the
// checks against runningButton_ compare with them, so a button and its ButtonCommand must carry
// the same string.
const QString kImportButton = QStringLiteral("Command2");
const QString kFollowButton = QStringLiteral("Command12");
// A function instead of a constant, since a constant at namespace scope would be translated before
// main() runs, when no translator is installed yet.
QString followText() {
    return QCoreApplication::translate("Bremlo", "&Følg loggen");
}
QString stopText() {
    return QCoreApplication::translate("Bremlo", "&Stopp");
}
// The longest wait for the followed file when its watch says nothing.
constexpr int kFollowIntervalMilliseconds = 1000;

QString titleOrDefault(const QString& title) {
    return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}

QGroupBox* frame(const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    return box;
}

// The object name is more than a label for style sheets: the click handler finds the command by
// it, and importFile() finds the button by it.
QPushButton* button(const QString& name, const QString& text, const QString& toolTip, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(toolTip);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* lineEdit(const QString& name, const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// A settings field as wide as that many digits, however wide the window.
void fitToDigits(QLineEdit* edit, int digits) {
    // Qt's size hint for a line edit is 17 widths of "x" plus frame and margins. Taking the 17
    // widths away leaves the part that must be added to the digits, whatever the style or font.
    const QFontMetrics metrics(edit->font());
    const int chrome = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    edit->setFixedWidth(metrics.horizontalAdvance(QString(digits, QLatin1Char('0'))) + chrome);
}

// What the window says when it was asked to close while that button's command runs.
QString closingText(const QString& button) {
    if (button == kImportButton)
        return QCoreApplication::translate("Bremlo", "Avslutter når importen er ferdig…");
    if (button == kFollowButton)
        return QCoreApplication::translate("Bremlo", "Avslutter når følgingen er stoppet…");
    if (button == QLatin1String("Command3") || button == QLatin1String("Command5"))
        return QCoreApplication::translate("Bremlo", "Avslutter når eksporten er ferdig…");
    return QCoreApplication::translate("Bremlo", "Avslutter når kommandoen er ferdig…");
}

// The one local file that is dragged; empty for anything else.
QString draggedFile(const QMimeData* data) {
    // More than one file is refused as a whole instead of taking the first, and a folder or a
    // remote address gives the empty string too. Both drag handlers read that as "nothing to
    // import".
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return QString();
    const QUrl url = data->urls().first();
    if (!url.isLocalFile()) return QString();
    const QFileInfo file(url.toLocalFile());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    // Reached by a value outside the enumeration; the switch has no default, so that the compiler
    // can warn when an icon is added to MessageIcon and forgotten here.
    return QMessageBox::NoIcon;
}

}  // namespace

// The size is held in twips, 1440 to the inch, so that the window keeps its physical size at other
// resolutions. At 96 dpi, 9975 / 1440 * 96 gives 665 pixels and 5310 / 1440 * 96 gives 354.
QSize clientAreaSize(qreal logicalDpiX, qreal logicalDpiY) {
    return QSize(qRound(9975.0 / kTwipsPerInch * logicalDpiX), qRound(5310.0 / kTwipsPerInch * logicalDpiY));
}

// Turns a filter of the form "description|patterns|description|patterns" into Qt's list. "Data
// (*.csv)|*.csv" becomes the one entry "Data (*.csv *.CSV)": the patterns in the description are
// cut off and written anew from the second part.
QStringList qtNameFilters(const QString& filter) {
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs; a description at the end without its patterns is left out, and an
    // empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // As written, in lower case and in upper case, for file systems and dialogs that tell
            // them apart. "*.Csv" gives three patterns, while "*.csv" gives two because its
            // lower-case form is already in the list.
            for (const QString& variant :
                 {pattern.trimmed(), pattern.trimmed().toLower(), pattern.trimmed().toUpper()})
                if (!patterns.contains(variant)) patterns.append(variant);
        }
        QString description = parts.at(i);
        description.remove(trailingPatterns);
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

// The window can be shown before attach(), but its command buttons do nothing until then:
// commandFor() finds no command, and runCommand() refuses without a session.
Form1::Form1(ChartOpener chartOpener, QWidget* parent)
    : QWidget(parent), chartOpener_(std::move(chartOpener)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setAcceptDrops(true);
    buildControls();
    resize(clientAreaSize(logicalDpiX(), logicalDpiY()));
}

Form1::~Form1() {
    if (windowBusyDepth_ > 0) unsetCursor();
}

void Form1::buildControls() {
    // The numbered work steps.
    QGroupBox* steps = frame(QStringLiteral("Frame1"), this);
    auto* stepsLayout = new QVBoxLayout(steps);
    auto* command2 =
        button(QStringLiteral("Command2"), QCoreApplication::translate("Bremlo", "1.  &Velg og importer fil"),
               QCoreApplication::translate("Bremlo", "Orginal rådata-fil (.csv)"), steps);
    followButton_ =
        button(kFollowButton, followText(),
               QCoreApplication::translate(
                   "Bremlo", "Importerer en logg som skrives, og lagrer de nye linjene etter hvert"),
               steps);
    // As wide as "Følg loggen" also while it says "Stopp", so that button 1 keeps its width.
    followButton_->setMinimumWidth(followButton_->sizeHint().width());
    QGroupBox* frame2 = frame(QStringLiteral("Frame2"), steps);
    frame2->setToolTip(
        QCoreApplication::translate("Bremlo", "Velg den kolonnen med massetallet du ønsker å søke på"));
    auto* frame2Layout = new QHBoxLayout(frame2);
    frame2Layout->addWidget(
        label(QStringLiteral("Label8"), QCoreApplication::translate("Bremlo", "2.  Kolonne"), frame2));
    combo1_ = new ColumnListBox(frame2);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(false);
    combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo1_->setMinimumContentsLength(12);
    combo1_->setItemDelegate(new ColumnListDelegate(combo1_));
    frame2Layout->addWidget(combo1_, 1);
    auto* command8 = button(
        QStringLiteral("Command8"), QCoreApplication::translate("Bremlo", "3.  Graf (viser hele fila)"),
        QCoreApplication::translate("Bremlo", "Lager en graf (oversikt) over hele fila"), steps);
    auto* command7 =
        button(QStringLiteral("Command7"), QCoreApplication::translate("Bremlo", "4.  Finn antall sykluser"),
               QCoreApplication::translate(
                   "Bremlo", "Finner antall sykluser og tiden mellom dem, samt  startpkt. for første syklus"),
               steps);
    option1_ = new QRadioButton(QCoreApplication::translate("Bremlo", "Adsorpsjon"), steps);
    option1_->setObjectName(QStringLiteral("Option1"));
    option1_->setToolTip(QStringLiteral("Minimum"));
    option2_ = new QRadioButton(QCoreApplication::translate("Bremlo", "Desorpsjon"), steps);
    option2_->setObjectName(QStringLiteral("Option2"));
    option2_->setToolTip(QStringLiteral("Maximum"));
    // Set before the click handlers are connected, so no handler runs for it. The field Text1 is
    // therefore disabled by hand further down to agree with this mode.
    option2_->setChecked(true);
    auto* modeLayout = new QHBoxLayout;
    modeLayout->addWidget(option1_);
    modeLayout->addWidget(option2_);
    auto* command4 = button(
        QStringLiteral("Command4"), QCoreApplication::translate("Bremlo", "6.  Rediger samlegraf"),
        QCoreApplication::translate(
            "Bremlo", "Skriv inn ønsket tekst i graf. Exel-arket må lagres med data synlig (ikke grafen)"),
        steps);
    auto* command5 =
        button(QStringLiteral("Command5"), QCoreApplication::translate("Bremlo", "7.  Lag samlegraf"),
               QCoreApplication::translate(
                   "Bremlo", "Alle syklusene legges opp-på hverandre med tilnærmetlikt 0-punkt"),
               steps);
    auto* command9 =
        button(QStringLiteral("Command9"), QCoreApplication::translate("Bremlo", "8.  Rediger enkeltgraf"),
               QCoreApplication::translate(
                   "Bremlo", "Skriv inn ønsket tekst. Exel-arket må lagres med data synlig (ikke grafen)."),
               steps);
    auto* command3 =
        button(QStringLiteral("Command3"), QCoreApplication::translate("Bremlo", "9.  Lag enkeltgraf"),
               QCoreApplication::translate("Bremlo", "Lager engraf for hver enkelt syklus"), steps);
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(command2, 1);
    importRow->addWidget(followButton_);
    stepsLayout->addLayout(importRow);
    stepsLayout->addWidget(frame2);
    stepsLayout->addWidget(command8);
    stepsLayout->addWidget(command7);
    stepsLayout->addLayout(modeLayout);
    stepsLayout->addWidget(command4);
    stepsLayout->addWidget(command5);
    stepsLayout->addWidget(command9);
    stepsLayout->addWidget(command3);
    auto* command11 = button(
        QStringLiteral("Command11"), QCoreApplication::translate("Bremlo", "10. Syklusanalyse"),
        QCoreApplication::translate("Bremlo", "Viser opptak, gjennombrudd og grunnlinje for hver syklus"),
        steps);
    stepsLayout->addWidget(command11);
    stepsLayout->addStretch(1);

    // The settings fields and the line counter.
    QGroupBox* settings = frame(QStringLiteral("Frame3"), this);
    auto* grid = new QGridLayout(settings);
    // The index is the value of Field, and field() reads the array the same way. The values of
    // Field must stay 0 to 5 without gaps.
    for (int i = 0; i < 6; ++i) {
        const auto f = static_cast<Field>(i);
        fields_[i] = lineEdit(fieldName(f), defaultFieldText(f), settings);
    }
    for (QLineEdit* edit : fields_) fitToDigits(edit, kFieldCharacters);
    grid->addWidget(label(QStringLiteral("LabelSykluser"),
                          QCoreApplication::translate("Bremlo", "Sykluser (1 - max)"), settings),
                    0, 0);
    auto* cycles = new QHBoxLayout;
    cycles->addWidget(field(Field::Text4));
    cycles->addWidget(label(QStringLiteral("LabelTilSyklus"), QStringLiteral("–"), settings));
    cycles->addWidget(field(Field::Text6));
    cycles->addStretch(1);
    grid->addLayout(cycles, 0, 1);
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; the translation itself
    // happens in the loop, where the text is a variable the tools could not read.
    const std::pair<Field, const char*> rows[] = {
        {Field::Text5, QT_TRANSLATE_NOOP("Bremlo", "Tid mellom min. punkt")},
        {Field::Text3, QT_TRANSLATE_NOOP("Bremlo", "Start første run (minutter)")},
        {Field::Text1, QT_TRANSLATE_NOOP("Bremlo", "Antall minutter før min. punkt")},
        {Field::Text2, QT_TRANSLATE_NOOP("Bremlo", "Antall minutter etter min. punkt")}};
    // Row 0 holds the cycle range. The four pairs fill rows 1 to 4, Text7 takes row 5 and the line
    // counter row 6, and row 7 takes the spare height. A new pair moves the later rows down by
    // itself.
    int row = 1;
    for (const auto& [f, text] : rows) {
        grid->addWidget(label(QStringLiteral("Label") + fieldName(f),
                              QCoreApplication::translate("Bremlo", text), settings),
                        row, 0);
        grid->addWidget(field(f), row, 1, Qt::AlignLeft);
        ++row;
    }
    text7_ = lineEdit(QStringLiteral("Text7"), QString(), settings);
    fitToDigits(text7_, kFieldCharacters);
    grid->addWidget(label(QStringLiteral("LabelText7"),
                          QCoreApplication::translate("Bremlo", "Største opphold i et løp (s)"), settings),
                    row, 0);
    grid->addWidget(text7_, row, 1, Qt::AlignLeft);
    ++row;
    // Text5 stays disabled throughout: setControlsEnabled() leaves it out as well, so it shows a
    // value that is set through setFieldText() and not typed. Text1 follows the mode and opens
    // with "Adsorpsjon".
    field(Field::Text5)->setEnabled(false);
    field(Field::Text1)->setEnabled(false);
    grid->addWidget(label(QStringLiteral("LabelLinjer"),
                          QCoreApplication::translate("Bremlo", "Antall behandlede linjer:"), settings),
                    row, 0);
    label4_ = label(QStringLiteral("Label4"), QString(), settings);
    QFont bold = label4_->font();
    bold.setBold(true);
    label4_->setFont(bold);
    // Room for the longest count the commands write; a longer text is cut rather than widening the window.
    label4_->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("99 999 999 (Run 999)")));
    label4_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    progress_ = new QProgressBar(settings);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setRange(0, kProgressSteps);
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(label4_->sizeHint().height());
    QSizePolicy keepPlace = progress_->sizePolicy();
    // The hidden bar keeps its place, so that the counter beside it does not change its width each
    // time a command starts or ends its progress.
    keepPlace.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keepPlace);
    progress_->hide();
    auto* counter = new QHBoxLayout;
    counter->addWidget(label4_, 1);
    counter->addWidget(progress_, 1);
    grid->addLayout(counter, row, 1, 1, 2);
    grid->setRowStretch(row + 1, 1);
    grid->setColumnStretch(2, 1);

    // About and Exit.
    QGroupBox* closing = frame(QStringLiteral("Frame4"), this);
    auto* closingLayout = new QHBoxLayout(closing);
    auto* command10 = button(QStringLiteral("Command10"),
                             QCoreApplication::translate("Bremlo", "Om programmet"), QString(), closing);
    auto* command1 = button(QStringLiteral("Command1"), QStringLiteral("&Exit"), QString(), closing);
    QPalette exitPalette = command1->palette();
    exitPalette.setColor(QPalette::Button, QColor(255, 192, 192));
    command1->setPalette(exitPalette);
    command1->setAutoFillBackground(true);
    status_ = label(QStringLiteral("LabelStatus"), QString(), closing);
    status_->setAlignment(Qt::AlignCenter);
    // The text may be longer than the space left between the buttons; with its own width ignored
    // it is cut instead of widening the window.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The language of the next start; each language named in itself.
    auto* combo2 = new QComboBox(closing);
    combo2->setObjectName(QStringLiteral("Combo2"));
    combo2->addItem(QStringLiteral("Norsk"), languageName(Language::Norwegian));
    combo2->addItem(QStringLiteral("English"), languageName(Language::English));
    combo2->setCurrentIndex(installedLanguage() == Language::English ? 1 : 0);
    combo2->setToolTip(QCoreApplication::translate("Bremlo", "Språket programmet bruker fra neste start"));
    // The signal activated comes from the user's choice and not from setCurrentIndex() above, so
    // building the window writes nothing. The choice is kept in the session's folder, and the note
    // disappears again when the user goes back to the language in use.
    connect(combo2, &QComboBox::activated, this, [this, combo2] {
        const std::optional<Language> chosen = languageFromName(combo2->currentData().toString());
        if (session_ == nullptr || !chosen) return;
        keepLanguage(session_->folder().path(), *chosen);
        status_->setText(*chosen == installedLanguage()
                             ? QString()
                             : QCoreApplication::translate("Bremlo", "Språket byttes ved neste start."));
    });
    closingLayout->addWidget(command10);
    closingLayout->addWidget(combo2);
    closingLayout->addWidget(status_, 1);
    closingLayout->addWidget(command1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(steps, 0, 0, 2, 1);
    layout->addWidget(settings, 0, 1);
    layout->addWidget(closing, 1, 1);
    layout->setColumnStretch(1, 1);

    chainTabOrder({command2,
                   followButton_,
                   combo1_,
                   command8,
                   command7,
                   option1_,
                   option2_,
                   command4,
                   command5,
                   command9,
                   command3,
                   command11,
                   field(Field::Text4),
                   field(Field::Text6),
                   field(Field::Text5),
                   field(Field::Text3),
                   field(Field::Text1),
                   field(Field::Text2),
                   command10,
                   combo2,
                   command1});
    // Puts Text7 between Text2 and "Om programmet" in the order just chained. The two calls after
    // it tie the rest on again behind it.
    setTabOrder(field(Field::Text2), text7_);
    setTabOrder(text7_, command10);
    setTabOrder(command10, combo2);

    chartButton_ = command8;
    analysisButton_ = command11;
    commandButtons_ = {command2, followButton_, command8,  command7,  command4, command5,
                       command9, command3,      command11, command10, command1};
    for (QPushButton* b : commandButtons_) {
        // The three checks stand before runCommand(), which refuses everything while a command
        // runs. During following, the first button stops it, and the chart and analysis buttons
        // open their windows beside this one. At other times all three fall through to their
        // ordinary commands.
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (b == followButton_ && running_ && runningButton_ == kFollowButton) {
                stopFollowing();
                return;
            }
            if (b == chartButton_ && running_ && runningButton_ == kFollowButton) {
                openFollowedChart();
                return;
            }
            if (b == analysisButton_ && running_ && runningButton_ == kFollowButton) {
                openFollowedAnalysis();
                return;
            }
            if (const ButtonCommand* command = commandFor(b->objectName())) runCommand(*command, b);
        });
    }
    // The field Text1 can be edited in "Adsorpsjon" and not in "Desorpsjon". setControlsEnabled()
    // repeats this rule when it gives the controls back after a command, so a change here belongs
    // there too.
    connect(option1_, &QRadioButton::clicked, this, [this] {
        if (option1_->isChecked()) field(Field::Text1)->setEnabled(true);
    });
    connect(option2_, &QRadioButton::clicked, this, [this] {
        if (option2_->isChecked()) field(Field::Text1)->setEnabled(false);
    });
    connect(combo1_, &QComboBox::activated, this, [this] {
        if (session_ != nullptr) session_->selectFirstColumnIfBlank();
    });
}

void Form1::chainTabOrder(const std::vector<QWidget*>& order) {
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The pointer leads into commands_ and holds until attach() replaces that list. nullptr means that
// the button has no command, and its click is then ignored.
const ButtonCommand* Form1::commandFor(const QString& button) const {
    for (const ButtonCommand& command : commands_)
        if (command.button == button) return &command;
    return nullptr;
}

// The session is kept by address and must live as long as this window uses it. Don't call this
// while a command runs: runCommand() holds a reference into the list that is replaced here.
void Form1::attach(Session& session, std::vector<ButtonCommand> commands) {
    session_ = &session;
    commands_ = std::move(commands);
    // A line of Bremlo.ini that holds no gap leaves the field empty: the finder names the line.
    try {
        text7_->setText(QString::number(loadRunGap(session)));
    } catch (const Error&) {
        text7_->clear();
    }
}

// The frame is centred, title bar and borders included, within the part of the screen that task
// bars and panels leave free. Without a screen the window stays where it is.
void Form1::centreOnScreen() {
    const QScreen* where = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (where == nullptr) return;
    QRect area = frameGeometry();
    area.moveCenter(where->availableGeometry().center());
    move(area.topLeft());
}

// Runs the ordinary import command, with chooseOpenFile() handing out this name instead of asking.
// False means that nothing was started. True means that the command ran and has returned, not that
// it succeeded: its errors have been shown by runCommand().
bool Form1::importFile(const QString& fileName) {
    const ButtonCommand* import = commandFor(kImportButton);
    if (import == nullptr || running_ || session_ == nullptr || finished_) return false;
    droppedFile_ = fileName;
    runCommand(*import, findChild<QPushButton*>(kImportButton));
    // Cleared also when the command never asked for a file; otherwise the next command that opens
    // a file would get this name without a dialog.
    droppedFile_.clear();
    return true;
}

// Returns when the command has returned, which for following is after it was stopped. The window
// takes events meanwhile if the command lets it, so code called from here on must expect clicks
// and a close request.
void Form1::runCommand(const ButtonCommand& command, QPushButton* origin) {
    // A command that lets the window take its events must not be joined by a second one.
    if (running_ || session_ == nullptr || finished_) return;
    running_ = true;
    runningButton_ = command.button;
    // Disabling the focused control would hand the focus on to the next one, its text selected.
    if (focusWidget() != nullptr) setFocus(Qt::OtherFocusReason);
    setControlsEnabled(false);
    if (command.button == kFollowButton) {
        // A stop left over from the last following would make the first wait return false and end
        // the new one at once.
        stopRequested_ = false;
        followButton_->setText(stopText());
        // These three were disabled a moment ago with the rest. They are the buttons whose clicks
        // are handled while a log is followed.
        followButton_->setEnabled(true);
        chartButton_->setEnabled(true);
        analysisButton_->setEnabled(true);
    }
    // Gives the window back on every way out of the block, also when something is thrown that
    // neither handler catches. The controls are enabled before the focus is set, because a
    // disabled button can't take it, and the focus is left alone when the window is about to
    // close.
    struct Restore {
        Form1* window;
        QPushButton* origin;
        ~Restore() {
            window->followButton_->setText(followText());
            window->running_ = false;
            window->runningButton_.clear();
            window->setControlsEnabled(true);
            if (origin != nullptr && !window->finished_ && !window->closeRequested_)
                origin->setFocus(Qt::OtherFocusReason);
        }
    };
    {
        // The inner block has to end before finish() below: closeEvent() refuses to close while
        // running_ is set, and the destructor clears it. The messages are shown inside the block,
        // so no second command can start while one is open.
        Restore restore{this, origin};
        try {
            command.run(*session_);
        } catch (const Error& e) {
            showDetailedMessage(e.text(), e.original());
        } catch (const std::exception& e) {
            showMessage(failureDetails(e));
        }
    }
    // Carries out a close request that closeEvent() put off while the command ran.
    if (command.endsProgram || closeRequested_) finish();
}

void Form1::setControlsEnabled(bool enabled) {
    // Removes the note that the program ends after the command, or the one about the language,
    // once the controls are given back.
    if (enabled) status_->clear();
    for (QPushButton* b : commandButtons_) b->setEnabled(enabled);
    // What a command reads from the settings fields and the mode stays as it was for its length.
    option1_->setEnabled(enabled);
    option2_->setEnabled(enabled);
    // Text5 is missing here on purpose of its fixed state, and Text1 comes back only in
    // "Adsorpsjon"; enabling all the fields alike would open both.
    for (const Field f : {Field::Text1, Field::Text2, Field::Text3, Field::Text4, Field::Text6})
        field(f)->setEnabled(enabled && (f != Field::Text1 || option1_->isChecked()));
    text7_->setEnabled(enabled);
}

// Runs the chart command directly, since runCommand() refuses while following is under way. The
// errors must be caught here: the click arrives inside the nested event loop of
// waitForFileChange(), and exceptions may not pass through Qt's event handling.
void Form1::openFollowedChart() {
    if (followedChart_) {
        followedChart_->raise();
        followedChart_->activateWindow();
        return;
    }
    const ButtonCommand* chart = commandFor(chartButton_->objectName());
    if (chart == nullptr) return;
    // Tells showOverviewChart(), which the command calls in its course, to open a window that
    // doesn't block. It is taken back after both handlers, so a failed command doesn't leave it
    // set for the next ordinary chart.
    openingFollowedChart_ = true;
    try {
        chart->run(*session_);
    } catch (const Error& e) {
        showDetailedMessage(e.text(), e.original());
    } catch (const std::exception& e) {
        showMessage(failureDetails(e));
    }
    openingFollowedChart_ = false;
}

void Form1::openFollowedAnalysis() {
    // The call gives nullptr after showing its own message, for example when there is no data file
    // yet; the next click then tries again. An open window is brought to the front instead of
    // opening a second.
    if (!followedAnalysis_) followedAnalysis_ = openCycleAnalysisBeside(*session_, this);
    if (!followedAnalysis_) return;
    followedAnalysis_->raise();
    followedAnalysis_->activateWindow();
}

// To be called by the following command after it has stored new lines, so that the windows opened
// beside this one read them. A window that isn't open is passed over.
void Form1::showFollowedLines() {
    if (followedChart_) followedChart_->showGrownLog();
    if (followedAnalysis_) followedAnalysis_->showGrownCycles();
}

// Only asks for the end: the command goes on until its next waitForFileChange() returns false.
// Leaving the loop spares the user the rest of a wait that is under way.
void Form1::stopFollowing() {
    stopRequested_ = true;
    if (waitLoop_ != nullptr) waitLoop_->quit();
}

// True means "look at the file again", after a change or after at most 1000 ms, so the caller must
// cope with a file that has not grown. False means that following is to end, by the stop button or
// by a close.
bool Form1::waitForFileChange(const QString& file) {
    if (watcher_ == nullptr) {
        watcher_ = new QFileSystemWatcher(this);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] {
            // Kept as a flag because the change may be reported while the command is busy with the
            // last lines and no wait is under way. The next wait then returns at once, and several
            // changes in between count as one.
            fileChanged_ = true;
            if (waitLoop_ != nullptr) waitLoop_->quit();
        });
    }
    // A file replaced or deleted drops out of the watch; the timer still comes.
    if (!watcher_->files().contains(file)) {
        // The watch holds one file at a time, so an earlier log is dropped before this one is
        // added. If adding fails, as for a file that is gone for the moment, the timer still
        // brings the caller back and the next call tries again.
        if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
        watcher_->addPath(file);
    }
    if (!fileChanged_ && !stopRequested_ && !closeRequested_) {
        QEventLoop loop;
        // With the loop as its context object the timer dies with it, so a wait cut short leaves
        // no late call to a loop that no longer exists.
        QTimer::singleShot(kFollowIntervalMilliseconds, &loop, &QEventLoop::quit);
        // Lends the loop on the stack to the watcher, stopFollowing() and closeEvent(), which end
        // it through this pointer. It must be reset before the block ends, or they would reach a
        // destroyed loop.
        waitLoop_ = &loop;
        loop.exec();
        waitLoop_ = nullptr;
    }
    fileChanged_ = false;
    if (!stopRequested_ && !closeRequested_ && !finished_) return true;
    // Following has ended: the file is let go, and the next one begins with an empty watch.
    if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
    return false;
}

// Ends the window once. The flag is set before close(), because close() leads through closeEvent()
// back to this method; the guard stops that second call, and finished() is emitted a single time
// whether the user or a command ended the program.
void Form1::finish() {
    if (finished_) return;
    finished_ = true;
    close();
    emit finished();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The running command still uses the window: end once it has returned.
        closeRequested_ = true;
        // A following command would otherwise sleep out its second before it noticed the request.
        if (waitLoop_ != nullptr) waitLoop_->quit();
        status_->setText(closingText(runningButton_));
        event->ignore();
        return;
    }
    event->accept();
    finish();
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
    if (!running_ && !finished_ && commandFor(kImportButton) != nullptr &&
        !draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
    const QString file = draggedFile(event->mimeData());
    // Checked again although dragEnterEvent() has done so: a command may have started while the
    // file hung over the window. importFile() makes the same check once more when the timer calls
    // it.
    if (file.isEmpty() || running_) return;
    event->acceptProposedAction();
    // Started once the drop has ended, so that the program the file came from is not kept waiting.
    QTimer::singleShot(0, this, [this, file] { importFile(file); });
}

QLineEdit* Form1::field(Field f) const {
    return fields_[static_cast<int>(f)];
}

void Form1::showMessage(const QString& text, MessageIcon icon, const QString& title) {
    QMessageBox box(boxIcon(icon), titleOrDefault(title), text, QMessageBox::Ok, this);
    fitTitle(box);
    box.exec();
}

void Form1::showDetailedMessage(const QString& text, const QString& details, MessageIcon icon,
                                const QString& title) {
    installLanguage(installedLanguage());
    QMessageBox box(boxIcon(icon), titleOrDefault(title), text, QMessageBox::Ok, this);
    setBoxDetails(box, details);
    fitTitle(box);
    box.exec();
}

// "Ja" is the default, so Enter confirms; Escape or closing the box counts as "Nei".
bool Form1::askYesNo(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, titleOrDefault(title), text, QMessageBox::Yes | QMessageBox::No,
                    this);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("Bremlo", "Ja"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("Bremlo", "Nei"));
    box.setDefaultButton(QMessageBox::Yes);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

// Tells a cancelled box from an empty answer: "Avbryt" gives no value, while "OK" on an empty
// field gives an empty string.
std::optional<QString> Form1::inputBox(const QString& prompt, const QString& title,
                                       const QString& defaultAnswer) {
    QInputDialog dialog(this);
    dialog.setWindowTitle(titleOrDefault(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultAnswer);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QCoreApplication::translate("Bremlo", "Avbryt"));
    widenField(dialog, kInputCharacters);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString Form1::chooseOpenFile(const QString& filter) {
    // Hands out the dropped file once and forgets it, so that a second question within the same
    // command opens the dialog. The empty string below stands for a cancelled dialog.
    if (!droppedFile_.isEmpty()) return std::exchange(droppedFile_, QString());
    QFileDialog dialog(this, QCoreApplication::translate("Bremlo", "Åpne"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(qtNameFilters(filter));
    // With this flag off, the name patterns match in either case, beyond the variants that
    // qtNameFilters() lists.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setLabelText(QFileDialog::LookIn, QCoreApplication::translate("Bremlo", "Søk i:"));
    dialog.setLabelText(QFileDialog::FileName, QCoreApplication::translate("Bremlo", "Filnavn:"));
    dialog.setLabelText(QFileDialog::FileType, QCoreApplication::translate("Bremlo", "Filtype:"));
    dialog.setLabelText(QFileDialog::Accept, QCoreApplication::translate("Bremlo", "Åpne"));
    dialog.setLabelText(QFileDialog::Reject, QCoreApplication::translate("Bremlo", "Avbryt"));
    const QString kept = session_ != nullptr ? keptLogFolder(session_->folder().path()) : QString();
    // The folder kept for logs may have been moved or lie on a drive that is no longer there; the
    // home folder takes its place then.
    dialog.setDirectory(!kept.isEmpty() && QFileInfo(kept).isDir() ? kept : QDir::homePath());
    sizeFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

// Lets the window repaint and take clicks in the middle of a command. A close that arrives here is
// put off by closeEvent(), and running_ keeps a second command out.
void Form1::processEvents() {
    QCoreApplication::processEvents();
}

// Calls with true and false must come in pairs. Qt stacks the cursors of the whole application
// itself; for the window alone a depth is counted, so a nested pair goes 1, 2, 1 and the wait
// cursor stays until the outer one ends. A false too many stops at 0.
void Form1::setBusy(bool busy, BusyScope scope) {
    if (scope == BusyScope::Application) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
        return;
    }
    windowBusyDepth_ = qMax(0, windowBusyDepth_ + (busy ? 1 : -1));
    if (windowBusyDepth_ > 0)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

QString Form1::runGapText() const {
    return text7_->text();
}

void Form1::setRunGapText(const QString& text) {
    text7_->setText(text);
}

QString Form1::fieldText(Field f) const {
    return field(f)->text();
}

void Form1::setFieldText(Field f, const QString& text) {
    field(f)->setText(text);
}

QStringList Form1::columnEntries() const {
    QStringList entries;
    entries.reserve(combo1_->count());
    for (int i = 0; i < combo1_->count(); ++i) entries.append(combo1_->itemText(i));
    return entries;
}

void Form1::setColumnEntries(const QStringList& entries, int selected) {
    combo1_->clear();
    // The delegate draws the open list from its own entries, so it gets the new ones together with
    // the box; the two must not differ.
    if (auto* delegate = dynamic_cast<ColumnListDelegate*>(combo1_->itemDelegate()))
        delegate->setEntries(entries, combo1_->view()->fontMetrics());
    combo1_->addItems(entries);
    // An index outside the list leaves nothing chosen: with three entries, 0 to 2 are taken, and
    // both 3 and -1 give -1.
    combo1_->setCurrentIndex(selected >= 0 && selected < entries.size() ? selected : -1);
    // The entries carry their letter after 20 blanks: the open list is as wide as they are.
    combo1_->view()->setMinimumWidth(combo1_->view()->sizeHintForColumn(0) +
                                     2 * combo1_->view()->frameWidth());
}

int Form1::selectedColumn() const {
    return combo1_->currentIndex();
}

void Form1::selectColumn(int index) {
    combo1_->setCurrentIndex(index);
}

bool Form1::isAdsorption() const {
    return option1_->isChecked();
}

void Form1::setLineCounter(const QString& text) {
    label4_->setText(text);
}

// A total of zero or less hides the bar, which is also how a command clears it. Otherwise the
// count is held between 0 and the total and cut to whole steps: 50 of 200 gives 250, and 1 of 3
// gives 333.
void Form1::setProgress(qint64 done, qint64 total) {
    if (total <= 0) {
        progress_->hide();
        return;
    }
    const qint64 clamped = qBound<qint64>(0, done, total);
    progress_->setValue(
        static_cast<int>(static_cast<double>(clamped) / static_cast<double>(total) * kProgressSteps));
    progress_->show();
}

void Form1::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

// Reached by the chart command in two ways. While openFollowedChart() runs it, the window is
// opened here without blocking and remembered for showFollowedLines(); otherwise the opener given
// to the constructor shows the chart, and without one nothing is shown.
void Form1::showOverviewChart(const OverviewChart& chart) {
    if (openingFollowedChart_) {
        // Beside the main window, which goes on following the log.
        auto* window = new frm_Graph(chart, this);
        // Nothing waits for this window to close, so it deletes itself then; until that, this
        // window is its parent and owns it.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        window->show();
        followedChart_ = window;
        return;
    }
    if (chartOpener_) chartOpener_(chart, this);
}

}  // namespace bremlo
