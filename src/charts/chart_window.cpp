/*
 * Builds and runs a dialog that plots a log's columns over time, or its cycles laid over each
 * other, with the settings at the side and a read-out below. The widgets' signals write their
 * settings into view_ or overlayView_, and redraw then fills the plot from chart_, with
 * overlayShown_ choosing which of the two views applies. More data is read into chart_ on demand:
 * a column when it is ticked, the cycles' curves for the overlay, finer points after a zoom or
 * move, and new lines of a growing log. A std::exception from such a read becomes text in the
 * read-out. Since redraw empties the read-out, such text has to be set after it.
 */
#include "charts/chart_window.h"

#include <qcustomplot.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "charts/file_dialogs.h"
#include "core/system_text.h"

namespace bremlo {
namespace {

// How near the pointer must come to a point for the read-out, in pixels.
constexpr double kReadOutRadius = 24;
// The side panel's width, and the least it narrows to in a small window.
constexpr int kSideWidth = 265;
constexpr int kNarrowSideWidth = 150;
constexpr int kFullSideFrom = 960;  // the window width from which the panel has its whole width

// The wait pointer while a column is read, cleared on every way out.
class WaitPointer {
  public:
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore. A copy
    // would restore a second time.
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

// Tells by letter whether a column's points are already in memory, which decides if ticking it
// needs a read.
bool hasSeries(const OverviewChart& chart, const QString& letter) {
    for (const ChartSeries& s : chart.series)
        if (s.letter == letter) return true;
    return false;
}

// Reads the cycles' lines of `chart` for the overlay when they are not read yet; the failure's text
// for the read-out, empty once they are read.
QString readCurvesOf(OverviewChart& chart) {
    // A chart without cycles has nothing to read and counts as a success, with the same empty
    // text.
    if (!chart.cycles) return {};
    try {
        // The pointer is restored while the stack unwinds, so it is back to normal before a catch
        // block below makes its text.
        WaitPointer wait;
        chart.cycles->takeCurves();
        return {};
    } catch (const std::exception& e) {
        // No failure leaves the slot: Qt's event loop would end the program.
        const auto* error = dynamic_cast<const Error*>(&e);
        // The cast gives null for exceptions other than Error, and those are described by
        // failureDetails instead.
        return QCoreApplication::translate("Bremlo", "Syklusene kan ikke leses: ") +
               (error != nullptr ? error->text() : failureDetails(e));
    } catch (...) {
        return QCoreApplication::translate("Bremlo", "Syklusene kan ikke leses: en ukjent feil.");
    }
}

}  // namespace

// Creates the widgets, sets their first state, draws once and only then connects the signals, so
// filling the boxes and lists does not run slots on a half-built window. The initialisers rely on
// the order of declaration in the class: regional_ binds through chart_, plot_ takes frame_ as its
// parent, and the overlay's controls take overlayPanel_.
frm_Graph::frm_Graph(const OverviewChart& chart, QWidget* parent)
    : QDialog(parent),
      chart_(chart),
      regional_(chart_.regional),
      frame_(new QFrame(this)),
      plot_(new QCustomPlot(frame_)),
      columns_(new QListWidget(this)),
      axis_(new QComboBox(this)),
      log_(new QCheckBox(QCoreApplication::translate("Bremlo", "Logaritmisk verdiakse"), this)),
      windows_(new QCheckBox(QCoreApplication::translate("Bremlo", "Vis integrasjonsvinduer og grunnlinjer"),
                             this)),
      overlay_(new QCheckBox(QCoreApplication::translate("Bremlo", "Overlegg sykluser"), this)),
      overlayPanel_(new QWidget(this)),
      align_(new QComboBox(overlayPanel_)),
      normalised_(new QCheckBox(QCoreApplication::translate("Bremlo", "Normalisert (C/C0)"), overlayPanel_)),
      choice_(new QComboBox(overlayPanel_)),
      step_(new QSpinBox(overlayPanel_)),
      list_(new QLineEdit(overlayPanel_)),
      leftOut_(new QLabel(this)),
      readOut_(new QLabel(this)),
      save_(new QPushButton(QCoreApplication::translate("Bremlo", "Lagre bilde…"), this)),
      figure_(new QPushButton(QCoreApplication::translate("Bremlo", "Lagre figur…"), this)),
      whole_(new QPushButton(QCoreApplication::translate("Bremlo", "Hele grafen"), this)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)) {
    setObjectName(QStringLiteral("frm_Graph"));
    setWindowTitle(QCoreApplication::translate("Bremlo", "Graf"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    view_.locale = regional_.locale();
    overlayView_.locale = view_.locale;
    // The columns whose points came with the chart start out shown; the check marks below are set
    // from these letters.
    if (!chart_.series.isEmpty())
        for (const ChartSeries& s : chart_.series) view_.letters.append(s.letter);

    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setFrameShape(QFrame::Box);
    auto* frameLayout = new QVBoxLayout(frame_);
    frameLayout->setContentsMargins(8, 8, 8, 8);
    frameLayout->addWidget(plot_);
    plot_->setObjectName(QStringLiteral("MSChart"));
    plot_->setMinimumSize(320, 220);
    plot_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Dra et rektangel eller bruk hjulet for å forstørre (over en akse: bare den aksen); "
        "dra med høyre knapp eller Ctrl for å flytte; dobbeltklikk viser hele grafen"));

    columns_->setObjectName(QCoreApplication::translate("Bremlo", "Kolonner"));
    columns_->setToolTip(QCoreApplication::translate("Bremlo", "Kryss av kolonnene som skal vises"));
    // The list offers the chart's own columns first, then each series whose letter is not among
    // them, so that a drawn series always has a row to untick.
    QVector<ChartColumn> offered = chart_.columns;
    for (const ChartSeries& s : chart_.series) {
        bool listed = false;
        for (const ChartColumn& c : offered) listed = listed || c.letter == s.letter;
        if (!listed) offered.append({s.letter, s.heading});
    }
    for (const ChartColumn& c : offered) {
        auto* item = new QListWidgetItem(c.heading, columns_);
        // The letter goes with the item, since the row number need not match the place in
        // chart_.series.
        item->setData(Qt::UserRole, c.letter);
        item->setCheckState(view_.letters.contains(c.letter) ? Qt::Checked : Qt::Unchecked);
        // A column that has no points in memory and no reader to fetch them cannot be drawn, so
        // its row is disabled.
        if (!hasSeries(chart_, c.letter) && !chart_.readColumns)
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    }
    axis_->setObjectName(QCoreApplication::translate("Bremlo", "Tidsakse"));
    // The enum value is kept as item data, and the slot reads that instead of the index, so the
    // entries can be reordered freely.
    axis_->addItem(timeAxisTitle(TimeAxis::Minutes), static_cast<int>(TimeAxis::Minutes));
    axis_->addItem(timeAxisTitle(TimeAxis::Clock), static_cast<int>(TimeAxis::Clock));
    axis_->addItem(timeAxisTitle(TimeAxis::Line), static_cast<int>(TimeAxis::Line));
    axis_->setToolTip(
        QCoreApplication::translate("Bremlo", "Minutter etter første linje, klokkeslett eller linjenummer"));
    log_->setObjectName(QStringLiteral("Logaritmisk"));
    windows_->setObjectName(QStringLiteral("VisVinduer"));
    windows_->setToolTip(QCoreApplication::translate(
        "Bremlo", "Viser hver syklus' integrasjonsvindu og grunnlinje fra syklusanalysen"));
    windows_->setVisible(chart_.cycles && !chart_.cycles->windows.isEmpty());
    overlay_->setObjectName(QStringLiteral("Overlegg"));
    overlay_->setToolTip(
        QCoreApplication::translate("Bremlo", "Legger syklusene over hverandre, farget etter syklusnummer"));
    // Hiding the box also switches the overlay off for good: overlayChanged treats a hidden box as
    // unticked.
    overlay_->setVisible(chart_.cycles && chart_.cycles->hasCurves());
    align_->setObjectName(QStringLiteral("TidFra"));
    align_->addItem(QCoreApplication::translate("Bremlo", "Start"), static_cast<int>(OverlayAlign::Start));
    align_->addItem(QCoreApplication::translate("Bremlo", "Snupunkt"),
                    static_cast<int>(OverlayAlign::Turning));
    align_->addItem(QCoreApplication::translate("Bremlo", "Nullpunkt"), static_cast<int>(OverlayAlign::Zero));
    align_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Tiden regnes fra integrasjonsvinduets start, fra snupunktet eller fra samlegrafens nullpunkt"));
    normalised_->setObjectName(QStringLiteral("Normalisert"));
    normalised_->setToolTip(
        QCoreApplication::translate("Bremlo", "C/C0 = (verdi − S0) / (grunnlinje − S0) for hver syklus"));
    choice_->setObjectName(QCoreApplication::translate("Bremlo", "Sykluser"));
    choice_->addItem(QCoreApplication::translate("Bremlo", "Alle"), static_cast<int>(CycleChoice::Kind::All));
    choice_->addItem(QCoreApplication::translate("Bremlo", "Hver n-te"),
                     static_cast<int>(CycleChoice::Kind::EveryNth));
    choice_->addItem(QCoreApplication::translate("Bremlo", "Første og siste"),
                     static_cast<int>(CycleChoice::Kind::FirstAndLast));
    choice_->addItem(QCoreApplication::translate("Bremlo", "Liste"),
                     static_cast<int>(CycleChoice::Kind::List));
    step_->setObjectName(QStringLiteral("HverNte"));
    // The lower limit keeps a step of 0 out of overlayView_.
    step_->setRange(1, 10000);
    step_->setValue(overlayView_.choice.step);
    step_->setPrefix(QStringLiteral("n = "));
    list_->setObjectName(QStringLiteral("SyklusListe"));
    list_->setPlaceholderText(QStringLiteral("1,5,10-30"));
    list_->setToolTip(QCoreApplication::translate(
        "Bremlo", "Syklusnumre og intervaller skilt med komma, for eksempel 1,5,10-30"));
    auto* overlayForm = new QFormLayout(overlayPanel_);
    overlayForm->setContentsMargins(16, 0, 0, 0);
    overlayForm->addRow(QCoreApplication::translate("Bremlo", "Tid fra"), align_);
    overlayForm->addRow(normalised_);
    overlayForm->addRow(QCoreApplication::translate("Bremlo", "Sykluser"), choice_);
    overlayForm->addRow(step_);
    overlayForm->addRow(list_);
    // The panel and its two dependent fields start hidden, in line with an unticked overlay box
    // and the first choice, "Alle". From then on overlayChanged shows and hides them.
    overlayPanel_->setVisible(false);
    step_->setVisible(false);
    list_->setVisible(false);
    leftOut_->setWordWrap(true);
    readOut_->setObjectName(QStringLiteral("Avlesning"));
    readOut_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    readOut_->setMinimumWidth(80);
    // With the width policy Ignored the text's length does not count in the layout, so a long
    // read-out cannot push the window wider or squeeze the buttons beside it.
    readOut_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    save_->setObjectName(QStringLiteral("LagreBilde"));
    figure_->setObjectName(QStringLiteral("LagreFigur"));
    figure_->setToolTip(QCoreApplication::translate(
        "Bremlo",
        "Lagrer grafen som figur til en artikkel: PDF, SVG eller PNG, bredde i mm og skrift i punkter"));
    whole_->setObjectName(QStringLiteral("HeleGrafen"));
    exit_->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one and close the window.
    exit_->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QCoreApplication::translate("Bremlo", "Kolonner"), this));
    side->addWidget(columns_, 1);
    side->addWidget(new QLabel(QCoreApplication::translate("Bremlo", "Tidsakse"), this));
    side->addWidget(axis_);
    side->addWidget(log_);
    side->addWidget(windows_);
    side->addWidget(overlay_);
    side->addWidget(overlayPanel_);
    side->addWidget(leftOut_);
    // resizeEvent works on side_, so the panel has to exist before the window gets its first size.
    side_ = new QWidget(this);
    side_->setObjectName(QStringLiteral("Sidepanel"));
    side_->setLayout(side);
    side_->setFixedWidth(kSideWidth);
    side->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(frame_, 1);
    top->addWidget(side_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(readOut_, 1);
    bottom->addWidget(save_);
    bottom->addWidget(figure_);
    bottom->addWidget(whole_);
    bottom->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // The design size, shrunk to the screen when that is smaller.
    QSize start = twipsSize(14475, 8055);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(16, 40);
        // The minimum is applied last and therefore wins over the screen's room. At 96 dpi the
        // design size is 965 by 537; with room for 784 by 560 it becomes 784 by 537, provided the
        // layout's minimum is no larger.
        start = start.boundedTo(room).expandedTo(minimumSizeHint());
    }
    resize(start);

    // The tracer lives on a layer of its own, redrawn alone as the pointer moves.
    if (QCPLayer* overlay = plot_->layer(QStringLiteral("overlay"))) overlay->setMode(QCPLayer::lmBuffered);
    redraw(false);

    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    // Escape only ends a drag (keyPressEvent); the window closes by its buttons or this key.
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QDialog::accept);
    // QCustomPlot has no signal for the pointer leaving it, so eventFilter looks for the Leave
    // event.
    plot_->installEventFilter(this);
    // The zoom rectangle in the data's blue, with a clear edge.
    plot_->selectionRect()->setPen(QPen(QColor(0, 50, 130), 1.5, Qt::DashLine));
    plot_->selectionRect()->setBrush(QColor(0, 70, 160, 60));
    connect(whole_, &QPushButton::clicked, this, &frm_Graph::showWhole);
    connect(save_, &QPushButton::clicked, this, &frm_Graph::askAndSavePicture);
    connect(figure_, &QPushButton::clicked, this, [this] {
        // The ring around the point under the pointer belongs to the screen and should not end up
        // in the figure.
        if (tracer_ != nullptr) tracer_->setVisible(false);
        askAndSaveFigure(this, *plot_, QStringLiteral("figur.pdf"), figureTimeTitle());
    });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this, [this](QMouseEvent*) { showWhole(); });
    // All the overlay's controls share one slot that reads every setting afresh, so it does not
    // matter which of them changed.
    connect(overlay_, &QCheckBox::toggled, this, &frm_Graph::overlayChanged);
    connect(align_, &QComboBox::currentIndexChanged, this, &frm_Graph::overlayChanged);
    connect(normalised_, &QCheckBox::toggled, this, &frm_Graph::overlayChanged);
    connect(choice_, &QComboBox::currentIndexChanged, this, &frm_Graph::overlayChanged);
    connect(step_, &QSpinBox::valueChanged, this, &frm_Graph::overlayChanged);
    connect(list_, &QLineEdit::textChanged, this, &frm_Graph::overlayChanged);
    connect(axis_, &QComboBox::currentIndexChanged, this, [this](int index) {
        view_.axis = static_cast<TimeAxis>(axis_->itemData(index).toInt());
        // The range shown is in the units of the former axis, for example minutes, and would mean
        // something else in line numbers, so it is not kept.
        redraw(false);
    });
    connect(log_, &QCheckBox::toggled, this, [this](bool on) {
        view_.logarithmic = on;
        // The time axis is unchanged by this setting, so the user's zoom in time is kept.
        redraw(true);
    });
    connect(windows_, &QCheckBox::toggled, this, [this](bool on) {
        setMarks(on && chart_.cycles ? chart_.cycles->windows : QVector<ChartMark>());
    });
    // itemChanged is also emitted when code changes a check mark, which is why columnToggled
    // blocks the list's signals before it unticks a row.
    connect(columns_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { columnToggled(columns_->row(item)); });
    connect(plot_, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        if (panning_)
            pan(event);
        else
            moveReadOut(event);
    });
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        // The kind of drag is settled at the press: the right or middle button, or the left one
        // with Ctrl, moves the view, while a plain left drag draws the zoom rectangle.
        panning_ = event->button() == Qt::RightButton || event->button() == Qt::MiddleButton ||
                   (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
        panFrom_ = event->position();
        // Kept so that Escape can put the view back where the move began; panFrom_ cannot serve
        // for this, since it follows the pointer.
        panStart_ = {plot_->xAxis->range(), plot_->yAxis->range()};
        // QCustomPlot emits mousePress before it starts a selection rectangle, so the mode set
        // here already holds for this drag.
        plot_->setSelectionRectMode(panning_ ? QCP::srmNone : QCP::srmZoom);
    });
    connect(plot_, &QCustomPlot::mouseRelease, this, [this](QMouseEvent*) {
        panning_ = false;
        plot_->setSelectionRectMode(QCP::srmZoom);
        // This signal comes before QCustomPlot applies the zoom rectangle. Reading the detail here
        // directly would use the old range, so the timer puts it off.
        detailTimer_->start();
    });
    // Once a zoom or a move has ended and the plot has taken it; wheel steps close together are one.
    detailTimer_ = new QTimer(this);
    detailTimer_->setSingleShot(true);
    // Calling start() on a running timer begins the wait anew, so a read comes 150 ms after the
    // last step or release.
    detailTimer_->setInterval(150);
    connect(detailTimer_, &QTimer::timeout, this, &frm_Graph::showDetailOfView);
    connect(plot_, &QCustomPlot::mouseWheel, this, [this](QWheelEvent*) { detailTimer_->start(); });
}

QSize frm_Graph::twipsSize(int width, int height) const {
    // Adding 720, half of 1440, rounds to the nearest pixel instead of down. At 96 dpi, 100 twips
    // are 6.67 pixels: (9600 + 720) / 1440 gives 7. This holds for sizes of zero and up.
    const auto px = [](int twips, int dpi) { return (twips * dpi + 720) / 1440; };
    return QSize(px(width, logicalDpiX()), px(height, logicalDpiY()));
}

// The overlay goes back to its full ranges by being filled anew, whereas the overview is left to
// showWholeChart. The read-out is emptied in both cases, as its point may have moved on the
// screen.
void frm_Graph::showWhole() {
    if (overlayShown_)
        redraw(false);
    else
        showWholeChart(*plot_, chart_, view_);
    clearReadOut();
}

void frm_Graph::clearReadOut() {
    readOut_->clear();
    if (tracer_ != nullptr && tracer_->visible()) {
        tracer_->setVisible(false);
        // The constructor gave this layer a buffer of its own, so it can be redrawn without
        // drawing the curves again.
        plot_->layer(QStringLiteral("overlay"))->replot();
    }
}

void frm_Graph::keyPressEvent(QKeyEvent* event) {
    // QDialog answers a plain Escape by rejecting the dialog, so that key is held back here; other
    // keys, and Escape with a modifier, go on to it.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Escape ends a zoom rectangle or a move where it began, and never closes the window.
    if (plot_->selectionRect()->isActive()) plot_->selectionRect()->cancel();
    if (panning_) {
        // With this cleared, further pointer movement in the same drag goes to the read-out and no
        // longer moves the view, even while the button is still held.
        panning_ = false;
        plot_->xAxis->setRange(panStart_.first);
        plot_->yAxis->setRange(panStart_.second);
        plot_->replot();
    }
    event->accept();
}

// Watches the plot without taking anything from it: the base class's answer is returned, so the
// plot still gets its Leave event.
bool frm_Graph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::Leave) clearReadOut();
    return QDialog::eventFilter(watched, event);
}

// Each pixel the window is narrower than 960 takes two thirds of a pixel from the panel. At 900
// the panel is 265 - 40 = 225 wide, at 800 it is 265 - 106 = 159, and at 780 the sum gives 145,
// which the clamp lifts to 150. Above 960 the sum exceeds 265 and the clamp holds it there.
void frm_Graph::resizeEvent(QResizeEvent* event) {
    // The side panel keeps its width down to the design size and narrows below it, to a fifth of an
    // 800-pixel window, so that the plot keeps the room.
    side_->setFixedWidth(
        std::clamp(kSideWidth - (kFullSideFrom - width()) * 2 / 3, kNarrowSideWidth, kSideWidth));
    QDialog::resizeEvent(event);
}

// Copies the state of all the overlay's controls into overlayView_ and redraws. The curves come
// first, because whether they could be read decides if the overlay is shown at all.
void frm_Graph::overlayChanged() {
    QString failure;
    // isHidden is used and not isVisible, because a child widget does not count as visible until
    // its window is shown, even if nobody has hidden it.
    if (overlay_->isChecked() && !overlay_->isHidden()) failure = readCurvesOf(chart_);
    if (!failure.isEmpty()) {
        // Without the block, unticking the box would emit toggled and run this slot again from
        // within itself.
        const QSignalBlocker block(overlay_);
        overlay_->setChecked(false);
    }
    // Worked out after the box may have been unticked above, so a failed read leads back to the
    // overview.
    overlayShown_ = overlay_->isChecked() && !overlay_->isHidden();
    overlayPanel_->setVisible(overlayShown_);
    // The overlay is drawn from overlayView_ and not from view_, so these four controls would have
    // no effect on it.
    for (QWidget* w : {static_cast<QWidget*>(columns_), static_cast<QWidget*>(axis_),
                       static_cast<QWidget*>(log_), static_cast<QWidget*>(windows_)})
        w->setEnabled(!overlayShown_);
    overlayView_.align = static_cast<OverlayAlign>(align_->currentData().toInt());
    overlayView_.normalised = normalised_->isChecked();
    overlayView_.choice.kind = static_cast<CycleChoice::Kind>(choice_->currentData().toInt());
    overlayView_.choice.step = step_->value();
    step_->setVisible(overlayView_.choice.kind == CycleChoice::Kind::EveryNth);
    list_->setVisible(overlayView_.choice.kind == CycleChoice::Kind::List);
    if (overlayView_.choice.kind == CycleChoice::Kind::List) {
        const auto cycles = parseCycleList(list_->text());
        // An empty field is not marked as wrong; other text that does not parse gets a tinted
        // background.
        list_->setStyleSheet(cycles || list_->text().trimmed().isEmpty()
                                 ? QString()
                                 : QStringLiteral("QLineEdit { background: #fde2e2; }"));
        // Text that does not parse gives an empty list, not the last one that was valid.
        overlayView_.choice.list = cycles.value_or(QVector<int>());
    }
    redraw(false);
    // Set after redraw, which empties the read-out.
    if (!failure.isEmpty()) readOut_->setText(failure);
}

// Fills the plot from the current view and makes a new tracer. With keepTimeRange the earlier time
// range is put back afterwards, but the value range is left as the fill set it; setMarks and
// showGrownLog restore that themselves where they need it.
void frm_Graph::redraw(bool keepTimeRange) {
    // Taken before the fill, which may set new ranges.
    const QCPRange keys = plot_->xAxis->range();
    if (overlayShown_)
        fillOverlayPlot(*plot_, chart_, overlayView_);
    else
        fillOverviewPlot(*plot_, chart_, view_);
    // The plot owns the items made on it, so nothing is deleted here. The pointer must be renewed
    // with each fill, and the ring stays hidden until moveReadOut finds a point.
    tracer_ = new QCPItemTracer(plot_);
    tracer_->setLayer(QStringLiteral("overlay"));
    tracer_->setStyle(QCPItemTracer::tsCircle);
    tracer_->setSize(9);
    tracer_->setPen(QPen(Qt::black, 1.5));
    tracer_->setVisible(false);
    if (keepTimeRange) {
        plot_->xAxis->setRange(keys);
        plot_->replot();
    }
    // The note concerns view_ and its logarithmic axis, so the overlay reports none.
    const qint64 leftOut = overlayShown_ ? 0 : pointsLeftOut(chart_, view_);
    leftOut_->setText(leftOut == 0
                          ? QString()
                          : QCoreApplication::translate(
                                "Bremlo", "%1 %2 med verdi 0 eller lavere vises ikke på logaritmisk akse.")
                                .arg(countText(leftOut).trimmed(),
                                     leftOut == 1 ? QCoreApplication::translate("Bremlo", "linje")
                                                  : QCoreApplication::translate("Bremlo", "linjer")));
    readOut_->clear();
}

void frm_Graph::columnToggled(int row) {
    QListWidgetItem* item = columns_->item(row);
    const QString letter = item->data(Qt::UserRole).toString();
    // Collected anew from all the rows, so the letters follow the order of the list and not the
    // order in which they were ticked.
    QStringList letters;
    for (int i = 0; i < columns_->count(); ++i)
        if (columns_->item(i)->checkState() == Qt::Checked)
            letters.append(columns_->item(i)->data(Qt::UserRole).toString());
    // Unticking a column leaves its series in chart_, so ticking it again needs no second read.
    if (item->checkState() == Qt::Checked && !hasSeries(chart_, letter)) {
        try {
            WaitPointer wait;
            const QVector<ChartSeries> read =
                chart_.readColumns ? chart_.readColumns({letter}) : QVector<ChartSeries>();
            for (const ChartSeries& s : read) chart_.series.append(s);
        } catch (const std::exception& e) {
            // No failure leaves the slot: Qt's event loop would end the program.
            const auto* error = dynamic_cast<const Error*>(&e);
            // Setting the check mark would emit itemChanged and call this slot again.
            const QSignalBlocker block(columns_);
            item->setCheckState(Qt::Unchecked);
            readOut_->setText(QCoreApplication::translate("Bremlo", "Kolonnen kan ikke leses: ") +
                              (error != nullptr ? error->text() : failureDetails(e)));
            // Leaves before view_.letters is changed, so the picture stays as it was before the
            // click.
            return;
        } catch (...) {
            const QSignalBlocker block(columns_);
            item->setCheckState(Qt::Unchecked);
            readOut_->setText(
                QCoreApplication::translate("Bremlo", "Kolonnen kan ikke leses: en ukjent feil."));
            return;
        }
    }
    view_.letters = letters;
    redraw(true);
}

namespace {

// The points of `into` outside the lines from..to, with `detail` in their place; the span widens to
// the detail's own first and last line.
void replaceSpan(ChartPoints& into, const ChartPoints& detail, double from, double to) {
    if (!detail.isEmpty()) {
        from = std::min(from, detail.x.front());
        to = std::max(to, detail.x.back());
    }
    ChartPoints joined;
    // The three lists run in parallel, with one index for a point in all of them, so they have to
    // grow together.
    const auto take = [&joined](const ChartPoints& p, qsizetype k) {
        joined.x.append(p.x.at(k));
        joined.seconds.append(p.seconds.at(k));
        joined.y.append(p.y.at(k));
    };
    // The index is shared by the first and last loop: the first stops at the first line not below
    // the span, and the last goes on from there. Both inputs must be in rising line order.
    qsizetype k = 0;
    for (; k < into.size() && into.x.at(k) < from; ++k) take(into, k);
    for (qsizetype d = 0; d < detail.size(); ++d) take(detail, d);
    for (; k < into.size(); ++k)
        if (into.x.at(k) > to) take(into, k);
    into = std::move(joined);
}

}  // namespace

// Turns the time range in view into a range of lines, reads those lines for the shown columns and
// puts the result into the series in chart_. The finer points stay there when the view later
// changes.
void frm_Graph::showDetailOfView() {
    if (!chart_.readSpan || chart_.series.isEmpty() || chart_.lineCount <= 0) return;
    const QCPRange keys = plot_->xAxis->range();
    // The view's keys as lines: on the time axes through the chosen column's points, which run in
    // time order, one point wider on either side.
    const auto lineAt = [this](double key, bool upper) -> double {
        // On this axis the keys are line numbers already; rounding outwards keeps the lines at the
        // edges in the range.
        if (view_.axis == TimeAxis::Line) return upper ? std::ceil(key) : std::floor(key);
        const ChartPoints& p = chart_.chosen().points;
        qsizetype k = 0;
        while (k < p.size() && timeAxisKey(chart_, view_.axis, p.seconds.at(k)) < key) ++k;
        if (upper) return k < p.size() ? p.x.at(k) : static_cast<double>(chart_.lineCount);
        return k > 0 ? p.x.at(k - 1) : 1.0;
    };
    const auto from = static_cast<qint64>(std::max(1.0, lineAt(keys.lower, false)));
    const auto to =
        static_cast<qint64>(std::min(static_cast<double>(chart_.lineCount), lineAt(keys.upper, true)));
    // There is nothing to read when the view lies wholly beyond the log, which makes the range run
    // backwards, and nothing to refine when it covers every line.
    if (to < from || (from <= 1 && to >= chart_.lineCount)) return;
    QVector<ChartSeries> detail;
    try {
        WaitPointer wait;
        detail = chart_.readSpan(view_.letters, from, to);
    } catch (const std::exception& e) {
        // No failure leaves the slot: Qt's event loop would end the program.
        const auto* error = dynamic_cast<const Error*>(&e);
        readOut_->setText(QCoreApplication::translate("Bremlo", "Utsnittet kan ikke leses: ") +
                          (error != nullptr ? error->text() : failureDetails(e)));
        return;
    }
    for (const ChartSeries& d : detail)
        for (ChartSeries& s : chart_.series)
            if (s.letter == d.letter) {
                // Both lists are refined: the linear axis uses points, and the logarithmic one
                // uses positive.
                replaceSpan(s.points, d.points, static_cast<double>(from), static_cast<double>(to));
                replaceSpan(s.positive, d.positive, static_cast<double>(from), static_cast<double>(to));
            }
    redraw(true);
}

// Reads the grown chart, compares the view with the old chart's ends, swaps the charts and then
// sets the ranges. The signal at the end is sent only when all of this was done; each early return
// leaves the old chart and picture in place.
void frm_Graph::showGrownLog() {
    if (!chart_.readGrown || chart_.series.isEmpty() || chart_.chosen().points.isEmpty()) return;
    std::optional<OverviewChart> grown;
    try {
        // With no column ticked the chosen one is asked for all the same, because its points give
        // the ends of the time axis.
        grown =
            chart_.readGrown(view_.letters.isEmpty() ? QStringList{chart_.chosen().letter} : view_.letters);
    } catch (const std::exception& e) {
        // No failure leaves the slot: Qt's event loop would end the program.
        const auto* error = dynamic_cast<const Error*>(&e);
        readOut_->setText(QCoreApplication::translate("Bremlo", "De nye linjene kan ikke leses: ") +
                          (error != nullptr ? error->text() : failureDetails(e)));
        return;
    }
    if (!grown || grown->series.isEmpty() || grown->chosen().points.isEmpty()) return;
    // The curves are read into the new chart before it replaces the old one, so a failure leaves
    // chart_ untouched.
    if (overlayShown_)
        if (const QString failure = readCurvesOf(*grown); !failure.isEmpty()) {
            readOut_->setText(failure);
            return;
        }
    // The first and last line's keys on the time axis.
    const auto endKeys = [this](const OverviewChart& c) {
        // Takes the first and last point directly, so the chosen column must have points; the
        // checks above see to that for both charts.
        const ChartPoints& p = c.chosen().points;
        if (view_.axis == TimeAxis::Line) return QCPRange(1, static_cast<double>(c.lineCount));
        return QCPRange(timeAxisKey(c, view_.axis, p.seconds.front()),
                        timeAxisKey(c, view_.axis, p.seconds.back()));
    };
    // The view and the old ends have to be noted before chart_ is replaced and redrawn.
    const QCPRange keys = plot_->xAxis->range();
    const QCPRange values = plot_->yAxis->range();
    const QCPRange before = endKeys(chart_);
    const bool showsEnd = keys.upper >= before.upper;
    const bool whole = showsEnd && keys.lower <= before.lower;
    chart_ = std::move(*grown);
    // The cycles that closed in the round show their windows as the earlier ones do.
    if (windows_->isChecked()) view_.marks = chart_.cycles ? chart_.cycles->windows : QVector<ChartMark>();
    // The overlay and a view of the whole log are fitted anew, so the new lines come into view
    // without any shifting.
    if (overlayShown_ || whole) {
        redraw(false);
    } else {
        redraw(true);
        // If the log's end moves from minute 60 to 65, a view of 40 to 60 becomes 45 to 65. A view
        // that stopped short of the end gets a shift of 0 and stays where it is.
        const double shift = showsEnd ? endKeys(chart_).upper - before.upper : 0;
        plot_->xAxis->setRange(keys.lower + shift, keys.upper + shift);
        plot_->yAxis->setRange(values);
        plot_->replot();
    }
    emit grownLogDrawn(chart_.lineCount);
}

QString frm_Graph::readOutAt(const QPointF& position) const {
    if (overlayShown_) {
        const auto point = nearestOverlayPoint(*plot_, chart_, overlayView_, position, kReadOutRadius);
        if (!point) return QString();
        const QLocale& locale = regional_.locale();
        return QCoreApplication::translate("Bremlo", "Syklus %1   %2 minutter   %3: %4")
            .arg(QString::number(point->cycle), locale.toString(point->minutes, 'f', 2),
                 overlayValueTitle(chart_, overlayView_), regional_.numberText(point->value, 7));
    }
    const auto point = nearestPoint(*plot_, chart_, view_, position, kReadOutRadius);
    if (!point) return QString();
    // The index counts in the list the point was found in. On the logarithmic axis values of 0 or
    // lower are left out of that list, so the same index in points could mean another line.
    const ChartPoints& points = view_.logarithmic ? point->series->positive : point->series->points;
    const double seconds = points.seconds.at(point->index);
    const DateTime t = chart_.firstTime.addSeconds(static_cast<std::int64_t>(std::llround(seconds)));
    const QLocale& locale = regional_.locale();
    // All the values go into one arg call, which fills the places in a single pass, so a column
    // heading that itself contains %1 is left alone.
    return QCoreApplication::translate("Bremlo", "Linje %1   %2   %3 minutter   %4: %5")
        .arg(locale.toString(static_cast<qlonglong>(points.x.at(point->index))), regional_.dateTimeText(t),
             locale.toString(seconds / 60.0, 'f', 2), point->series->heading,
             regional_.numberText(point->value, 7));
}

// Looks for the nearest point in the view that is shown, puts the ring on it and writes its text.
// With no point within reach, both the ring and the text go away.
void frm_Graph::moveReadOut(QMouseEvent* event) {
    std::optional<QPointF> at;
    if (overlayShown_) {
        if (const auto point =
                nearestOverlayPoint(*plot_, chart_, overlayView_, event->position(), kReadOutRadius))
            at = QPointF(point->minutes, point->value);
    } else if (const auto point = nearestPoint(*plot_, chart_, view_, event->position(), kReadOutRadius)) {
        at = QPointF(point->key, point->value);
    }
    if (tracer_ != nullptr) {
        tracer_->setVisible(at.has_value());
        // The coordinates are in the axes' own units, so the ring stays on its point when the
        // ranges change.
        if (at) tracer_->position->setCoords(at->x(), at->y());
        plot_->layer(QStringLiteral("overlay"))->replot();
    }
    readOut_->setText(at ? readOutAt(event->position()) : QString());
}

void frm_Graph::pan(QMouseEvent* event) {
    const QPointF to = event->position();
    for (QCPAxis* axis : {plot_->xAxis, plot_->yAxis}) {
        const bool horizontal = axis->orientation() == Qt::Horizontal;
        // Both pixels are converted with the same range, before it is changed, so their difference
        // is exactly the pointer's step.
        const double from = axis->pixelToCoord(horizontal ? panFrom_.x() : panFrom_.y());
        const double now = axis->pixelToCoord(horizontal ? to.x() : to.y());
        if (axis->scaleType() == QCPAxis::stLogarithmic) {
            // On a logarithmic axis equal distances are equal ratios, so the range is scaled.
            // Dragging from value 10 to 20 on a range of 1 to 100 gives 0.5 to 50, and the point
            // grabbed stays under the pointer. The test also keeps the division from meeting a
            // zero.
            if (from > 0 && now > 0)
                axis->setRange(axis->range().lower * from / now, axis->range().upper * from / now);
        } else {
            // Dragging from 10 to 12 on a range of 0 to 20 moves it by -2, to -2 to 18, so the
            // curve follows the pointer.
            axis->moveRange(from - now);
        }
    }
    // The range has now taken in this step, so the next event must measure from here; otherwise
    // the same distance would be added again.
    panFrom_ = to;
    // A queued replot lets several quick pointer events share one drawing.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void frm_Graph::setMarks(const QVector<ChartMark>& marks) {
    view_.marks = marks;
    // redraw keeps the time range alone, so the value range is carried across it here; otherwise
    // showing or hiding marks could undo a zoom in value.
    const QCPRange values = plot_->yAxis->range();
    redraw(true);
    plot_->yAxis->setRange(values);
    plot_->replot();
}

QString frm_Graph::figureTimeTitle() const {
    return !overlayShown_ && view_.axis == TimeAxis::Minutes ? overlayTimeTitle() : QString();
}

bool frm_Graph::saveFigure(const QString& path, const FigureSize& size, QString* error) {
    if (tracer_ != nullptr) tracer_->setVisible(false);
    // The namespace is needed because the member of the same name hides the free function inside
    // this class.
    return bremlo::saveFigure(*plot_, path, size, error, figureTimeTitle());
}

bool frm_Graph::savePicture(const QString& path, QSize size, QString* error) {
    if (tracer_ != nullptr) tracer_->setVisible(false);
    return savePlotPicture(*plot_, path, size, error);
}

// Asks for the path first and the size second; cancelling either one saves nothing.
void frm_Graph::askAndSavePicture() {
    QString filter;
    QString path = askSavePath(
        this, QCoreApplication::translate("Bremlo", "Lagre bilde"), QStringLiteral("graf.png"),
        QCoreApplication::translate("Bremlo", "PNG-bilde (*.png);;SVG-bilde (*.svg);;PDF-dokument (*.pdf)"),
        &filter);
    if (path.isEmpty()) return;
    // The format follows from the name's ending, so a name without one gets the ending of the
    // chosen filter, and PNG if the filter names neither SVG nor PDF. An ending the user typed is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QLatin1String("svg"))   ? QStringLiteral(".svg")
                : filter.contains(QLatin1String("pdf")) ? QStringLiteral(".pdf")
                                                        : QStringLiteral(".png");
    // Done before the size is asked for, so the path is passed on even if the next dialog is
    // cancelled.
    rememberSavePath(path);

    QDialog ask(this);
    ask.setWindowTitle(QCoreApplication::translate("Bremlo", "Bildets størrelse"));
    auto* width = new QSpinBox(&ask);
    auto* height = new QSpinBox(&ask);
    width->setRange(100, 10000);
    height->setRange(100, 10000);
    // Suggests the plot's present size; the spin boxes hold it between 100 and 10000.
    width->setValue(plot_->width());
    height->setValue(plot_->height());
    width->setSuffix(QCoreApplication::translate("Bremlo", " punkter"));
    height->setSuffix(QCoreApplication::translate("Bremlo", " punkter"));
    auto* form = new QFormLayout(&ask);
    form->addRow(new QLabel(
        QCoreApplication::translate("Bremlo", "Størrelsen vinduet viser grafen i, eller en annen:"), &ask));
    form->addRow(QCoreApplication::translate("Bremlo", "Bredde"), width);
    form->addRow(QCoreApplication::translate("Bremlo", "Høyde"), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("Bremlo", "Avbryt"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    if (ask.exec() != QDialog::Accepted) return;

    QString error;
    if (!savePicture(path, QSize(width->value(), height->value()), &error))
        QMessageBox::information(this, QStringLiteral("Bremlo"), error);
}

}  // namespace bremlo
