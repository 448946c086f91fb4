#pragma once

#include <QColor>
#include <QLocale>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>
#include <optional>

#include "core/chart_description.h"

class QCustomPlot;

namespace bremlo {

// Where each cycle's time counts from when the cycles are laid over each other.
enum class OverlayAlign { Start, Turning, Zero };

// Which cycles are laid over each other.
struct CycleChoice {
    enum class Kind { All, EveryNth, FirstAndLast, List };
    Kind kind = Kind::All;
    int step = 5;       // EveryNth: cycles 1, 1 + step, 1 + 2 step, ...
    QVector<int> list;  // List: the cycle numbers
};

// The cycle numbers of a list such as "1,5,10-30", ascending without repeats; nullopt when the text
// is not such a list.
std::optional<QVector<int>> parseCycleList(const QString& text);
// The cycles of `curves` that `choice` takes, in cycle order.
QVector<const CycleCurve*> chosenCurves(const QVector<CycleCurve>& curves, const CycleChoice& choice);

// How the cycles are laid over each other.
struct OverlayView {
    OverlayAlign align = OverlayAlign::Start;
    bool normalised = false;  // C/C0 = θ = (v − S0) / (b(t) − S0) instead of the column's value
    CycleChoice choice;
    QLocale locale;
};

// The time axis title: "Tid (min)".
QString overlayTimeTitle();
// The value axis title: "C/C0" when normalised, otherwise the column's heading.
QString overlayValueTitle(const OverviewChart& chart, const OverlayView& view);

// The colour of cycle `cycle` among the cycles first to last, from a perceptual sequential colour
// map (dark blue for the first, yellow-green for the last).
QColor cycleColour(int cycle, int first, int last);

// A cycle's curve as `view` draws it: its times after the alignment point and its values (θ when
// normalised, against the cycle's baseline b(t), or its G when the file has no b(t)); empty when it
// cannot be drawn (no zero point, or a baseline not above S0 at one of its times).
struct DrawnCurve {
    QVector<double> minutes;
    QVector<double> values;
};
DrawnCurve drawnCurve(const CycleCurve& curve, double zero, const OverlayView& view);

// Puts the chosen cycles of the chart's cycle search over each other on an empty plot, each in its
// colour by cycle number, with a colour bar "Syklus" beside the plot; zooms like the overview.
void fillOverlayPlot(QCustomPlot& plot, const OverviewChart& chart, const OverlayView& view);
// The overlay drawn offscreen as `view` says, saved like savePlotPicture.
bool renderOverlayChart(const OverviewChart& chart, const OverlayView& view, const QString& path, QSize size,
                        QString* error);
// Takes the overlay's colour bar off the plot, when it has one.
void removeColourBar(QCustomPlot& plot);

// The point of a drawn cycle nearest to a pixel position of the plot, within `radius` pixels.
struct OverlayPoint {
    int cycle = 0;
    double minutes = 0;
    double value = 0;
};
std::optional<OverlayPoint> nearestOverlayPoint(const QCustomPlot& plot, const OverviewChart& chart,
                                                const OverlayView& view, QPointF position, double radius);

}  // namespace bremlo
