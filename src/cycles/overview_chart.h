#pragma once

#include <QString>
#include <QVector>

#include "store/session.h"

namespace bremlo {

// The most points an overview chart holds.
inline constexpr int kMaxChartPoints = 30000;

// What "3.  Graf (viser hele fila)" hands to the chart window: one series in row order.
struct OverviewChart {
    QVector<double> x;  // line numbers, from 1, ascending
    QVector<double> y;
    QString heading;  // the column's heading, for the value axis
    qint64 lineCount = 0;
    // Turning points of the turning-point file found among the lines, as points on the series.
    QVector<double> turningX;
    QVector<double> turningY;
    // Each cycle's integration window (its first and last line) and its baseline, from the cycle
    // data file when it belongs to this column; shown on request.
    struct CycleWindow {
        double fromX = 0;
        double toX = 0;
        double baseline = 0;
    };
    QVector<CycleWindow> cycleWindows;
};

// The points for `values` (line i at x = i + 1): every line when they fit, otherwise the lines cut
// into equal stretches, each giving its smallest and largest value at their own line numbers, so
// that every line's stretch is shown and no peak or dip is lost.
void thinSeries(const QVector<float>& values, QVector<double>& x, QVector<double>& y);

// "3.  Graf (viser hele fila)": reads the chosen column of every line and shows the overview chart.
Outcome openOverviewChart(Session& session);

}  // namespace bremlo
