#pragma once

#include <QLocale>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "analysis/overview_chart.h"
#include "core/civil_time.h"

class QCustomPlot;

namespace bremlo {

// What the horizontal axis counts.
enum class TimeAxis { Minutes, Clock, Line };

// The axis title of a time axis: "Minutter", "Tid" or "Linje".
QString timeAxisTitle(TimeAxis axis);

// How the chart is shown: its axes, its series and any marks laid over it.
struct ChartView {
    TimeAxis axis = TimeAxis::Minutes;
    bool logarithmic = false;
    QStringList letters;  // the series shown, in chart order; empty shows the chosen column
    QVector<ChartMark> marks;
    QLocale locale;  // the regional settings for the tick labels
};

// The starting size of a saved picture and of the batch tool's one.
inline constexpr QSize kDefaultPictureSize(1200, 700);

// Puts the chart on an empty plot as `view` says: one series per shown column, each in its own
// colour with a legend entry; the turning points with their cycle numbers; the cycle search's
// threshold and runs when its column is shown. Zooms by wheel and dragged rectangle, pans by
// dragging with the right button, and shows the whole chart.
void fillOverviewPlot(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view);
// Back to the whole chart: every line on the time axis, every shown value on the value axis.
void showWholeChart(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view);
// The legend above the plot's rectangle, clear of the data, in rows of up to five entries; or none.
void placeLegend(QCustomPlot& plot, bool shown);
// The horizontal coordinate of a time (seconds after the first line) on the view's time axis.
double timeAxisKey(const OverviewChart& chart, TimeAxis axis, double seconds);
// Lines shown by `view` whose value is left out by the logarithmic axis.
qint64 pointsLeftOut(const OverviewChart& chart, const ChartView& view);

// A point of a shown series: which series, its place among the series' points and where it lies.
struct NearestPoint {
    const ChartSeries* series = nullptr;
    qsizetype index = 0;
    double key = 0;
    double value = 0;
};
// The point of the series `view` shows on `plot` nearest to a pixel position of the plot, within
// `radius` pixels; nullopt when none is that near.
std::optional<NearestPoint> nearestPoint(const QCustomPlot& plot, const OverviewChart& chart,
                                         const ChartView& view, QPointF position, double radius);

// Saves the plot as it shows now, PNG, SVG or PDF by the name's ending, at `size`. False with a
// text for the user when it cannot.
bool savePlotPicture(QCustomPlot& plot, const QString& path, QSize size, QString* error);
// The chart drawn offscreen as `view` says and saved like savePlotPicture.
bool renderOverviewChart(const OverviewChart& chart, const ChartView& view, const QString& path, QSize size,
                         QString* error);

}  // namespace bremlo
