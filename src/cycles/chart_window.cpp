/*
 * Builds a fixed-size dialog around one plot and draws its own copy of an overview chart in it.
 * The constructor sets up the widgets, fills the plot through fillOverviewPlot and only then
 * connects the controls. After that the check box, the whole-chart button and a double-click hand
 * the same plot and chart to the overview functions, so those two members are the state the
 * handlers share.
 */
#include "cycles/chart_window.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>

#include "cycles/overview_plot.h"

namespace bremlo {

// chart_ is a copy, so the handlers can draw from it after the caller's chart is gone. Members are
// initialised in the order the header declares them: frame_ must stay ahead of plot_, which takes
// it as parent.
frm_Graph::frm_Graph(const OverviewChart& chart, QWidget* parent)
    : QDialog(parent),
      chart_(chart),
      frame_(new QFrame(this)),
      plot_(new QCustomPlot(frame_)),
      exit_(new QPushButton(QStringLiteral("Exit"), this)),
      whole_(new QPushButton(QStringLiteral("Hele grafen"), this)),
      windows_(new QCheckBox(QStringLiteral("Vis integrasjonsvinduer og grunnlinjer"), this)) {
    setObjectName(QStringLiteral("frm_Graph"));
    setWindowTitle(QStringLiteral("Graf"));
    setFixedSize(twipsRect(0, 0, 14475, 8055).size());

    frame_->setObjectName(QStringLiteral("Frame1"));
    frame_->setFrameShape(QFrame::Box);
    frame_->setGeometry(twipsRect(120, 120, 14175, 7335));
    plot_->setObjectName(QStringLiteral("MSChart"));
    plot_->setGeometry(twipsRect(240, 240, 13815, 6975));
    plot_->setToolTip(
        QStringLiteral("Dra et rektangel eller bruk hjulet for å forstørre; dobbeltklikk viser hele grafen"));

    exit_->setObjectName(QStringLiteral("Command1"));
    exit_->setGeometry(twipsRect(13320, 7560, 975, 375));
    whole_->setObjectName(QStringLiteral("HeleGrafen"));
    whole_->setGeometry(twipsRect(11880, 7560, 1335, 375));

    windows_->setObjectName(QStringLiteral("VisVinduer"));
    windows_->setGeometry(twipsRect(240, 7560, 5000, 375));
    windows_->setToolTip(
        QStringLiteral("Viser hver syklus' integrasjonsvindu og grunnlinje fra syklusanalysen"));
    windows_->setVisible(!chart_.cycleWindows.isEmpty());

    fillOverviewPlot(*plot_, chart_);
    connect(windows_, &QCheckBox::toggled, this, [this](bool on) { showCycleWindows(*plot_, chart_, on); });
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    connect(whole_, &QPushButton::clicked, this, [this] { showWholeChart(*plot_, chart_); });
    connect(plot_, &QCustomPlot::mouseDoubleClick, this,
            [this](QMouseEvent*) { showWholeChart(*plot_, chart_); });
}

QRect frm_Graph::twipsRect(int left, int top, int width, int height) const {
    // Adding 720, half of 1440, rounds to the nearest pixel for sizes of zero or more. At 96 dpi
    // the width 14475 gives 1390320 / 1440 = 965.
    const auto px = [](int twips, int dpi) { return (twips * dpi + 720) / 1440; };
    const int dx = logicalDpiX();
    const int dy = logicalDpiY();
    return QRect(px(left, dx), px(top, dy), px(width, dx), px(height, dy));
}

}  // namespace bremlo
