/*
 * Draws an OverviewChart with QCustomPlot, on a plot handed in or on one made here for a PNG file.
 * fillOverviewPlot sets up graphs, axes and zooming and ends by calling showWholeChart, which sets
 * both ranges and replots, so that function can also undo a zoom later. The cycle windows are plot
 * items and not graphs, so showCycleWindows switches them without touching the series.
 */
#include "cycles/overview_plot.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <algorithm>

#include "core/file_write.h"
#include "cycles/chart_window.h"
#include "cycles/overview_chart.h"

namespace bremlo {
namespace {

// The plot's size in pixels at 96 dots per inch, as the chart window lays it out.
constexpr int kPictureWidth = 13815 * 96 / 1440;
// Multiplying first matters in whole numbers, as 96 / 1440 alone would be 0; the picture comes to
// 921 by 465 pixels.
constexpr int kPictureHeight = 6975 * 96 / 1440;

// Adds 5 percent of the span at both ends: 0 to 200 becomes -10 to 210. A flat series has no span
// and would give an empty range, so 40 becomes 38 to 42, and 0 becomes -1 to 1.
QCPRange padded(double low, double high) {
    const double span = high - low;
    const double pad = span > 0 ? span * 0.05 : std::max(std::abs(low) * 0.05, 1.0);
    return QCPRange(low - pad, high + pad);
}

}  // namespace

void fillOverviewPlot(QCustomPlot& plot, const OverviewChart& chart) {
    plot.clearGraphs();
    QCPGraph* series = plot.addGraph();
    series->setName(chart.heading);
    series->setPen(QPen(QColor(0, 70, 160), 1));
    series->setAdaptiveSampling(true);
    // The last argument tells QCustomPlot that x already ascends, so it does not sort; line
    // numbers out of order would break the drawing.
    series->setData(chart.x, chart.y, true);

    if (!chart.turningX.isEmpty()) {
        QCPGraph* marks = plot.addGraph();
        marks->setName(QStringLiteral("Snupunkter"));
        marks->setLineStyle(QCPGraph::lsNone);
        marks->setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(QColor(200, 30, 30), 2), Qt::NoBrush, 9));
        marks->setData(chart.turningX, chart.turningY);
    }

    plot.xAxis->setLabel(QStringLiteral("Linje"));
    plot.xAxis->setNumberFormat(QStringLiteral("f"));
    plot.xAxis->setNumberPrecision(0);
    plot.yAxis->setLabel(chart.heading);
    plot.yAxis->setNumberFormat(QStringLiteral("gb"));
    plot.yAxis->setNumberPrecision(4);
    plot.xAxis->grid()->setSubGridVisible(false);

    plot.setInteractions(QCP::iRangeZoom);
    plot.setSelectionRectMode(QCP::srmZoom);
    showWholeChart(plot, chart);
}

void showCycleWindows(QCustomPlot& plot, const OverviewChart& chart, bool shown) {
    // Removes all items of the plot, not just the bands, so that repeated calls do not pile them
    // up.
    plot.clearItems();
    if (shown) {
        for (const OverviewChart::CycleWindow& w : chart.cycleWindows) {
            // The plot owns its items and deletes them in clearItems, so nothing is freed here.
            auto* band = new QCPItemRect(&plot);
            band->topLeft->setTypeX(QCPItemPosition::ptPlotCoords);
            // Heights are fractions of the axis rectangle, 0 at the top and 1 at the bottom, so a
            // band fills the full height at any zoom while its sides follow the line numbers.
            band->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
            band->bottomRight->setTypeX(QCPItemPosition::ptPlotCoords);
            band->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
            band->topLeft->setCoords(w.fromX, 0);
            band->bottomRight->setCoords(w.toX, 1);
            band->setPen(Qt::NoPen);
            band->setBrush(QColor(0, 150, 80, 40));
            auto* baseline = new QCPItemLine(&plot);
            baseline->start->setCoords(w.fromX, w.baseline);
            baseline->end->setCoords(w.toX, w.baseline);
            baseline->setPen(QPen(QColor(0, 130, 60), 2));
        }
    }
    plot.replot();
}

void showWholeChart(QCustomPlot& plot, const OverviewChart& chart) {
    // The range covers all lines, also those without a point. One line gives 0 to 2.
    plot.xAxis->setRange(padded(1.0, static_cast<double>(std::max<qint64>(chart.lineCount, 1))));
    // Without points minmax_element returns the end iterator, which must not be dereferenced.
    if (chart.y.isEmpty()) {
        plot.yAxis->setRange(0.0, 1.0);
    } else {
        const auto [low, high] = std::minmax_element(chart.y.cbegin(), chart.y.cend());
        plot.yAxis->setRange(padded(*low, *high));
    }
    plot.replot();
}

bool renderOverviewChartPng(const OverviewChart& chart, const QString& path, QString* error) {
    QCustomPlot plot;
    plot.resize(kPictureWidth, kPictureHeight);
    fillOverviewPlot(plot, chart);
    // The picture is encoded in memory first, so a failed encoding does not touch the file at
    // path.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!plot.toPixmap(kPictureWidth, kPictureHeight).save(&buffer, "PNG")) {
        if (error != nullptr) *error = QStringLiteral("Kan ikke lagre bildet «%1».").arg(path);
        return false;
    }
    try {
        writeFileAtomically(path, png);
    } catch (const FileError& e) {
        if (error != nullptr) *error = e.text();
        return false;
    }
    return true;
}

}  // namespace bremlo
