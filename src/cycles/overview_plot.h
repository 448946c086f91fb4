#pragma once

class QCustomPlot;

namespace bremlo {

struct OverviewChart;

// Puts the chart's series (and its turning points, when any) on an empty plot, with readable axes
// and zoom by dragged rectangle and wheel, and shows the whole chart.
void fillOverviewPlot(QCustomPlot& plot, const OverviewChart& chart);
// Shows or hides each cycle's integration window (a shaded band) and its baseline (a line over the
// band).
void showCycleWindows(QCustomPlot& plot, const OverviewChart& chart, bool shown);
// Back to the whole chart: every line on the line axis, every value on the value axis.
void showWholeChart(QCustomPlot& plot, const OverviewChart& chart);

}  // namespace bremlo
