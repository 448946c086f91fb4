/*
 * Lays the curves of a chart's cycles over each other in one plot and finds the data point nearest
 * to a pixel position. The view's choice picks the curves; each is shifted in time and, if asked,
 * divided by its baseline, then added as a graph coloured by cycle number beside a matching colour
 * bar. The point search repeats the choosing and shifting instead of reading the graphs, so it
 * must get the same chart and view the plot was filled with.
 */
#include "charts/overlay_plot.h"

#include <QCoreApplication>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/chart_tickers.h"
#include "charts/overview_plot.h"

namespace bremlo {
namespace {

// Viridis from its dark end to nine tenths of the way: its last tenth is too light on white.
const QColor kColourMap[] = {QColor(0x44, 0x01, 0x54), QColor(0x48, 0x24, 0x75), QColor(0x41, 0x44, 0x87),
                             QColor(0x35, 0x5f, 0x8d), QColor(0x2a, 0x78, 0x8e), QColor(0x21, 0x91, 0x8c),
                             QColor(0x22, 0xa8, 0x84), QColor(0x44, 0xbf, 0x70), QColor(0x7a, 0xd1, 0x51),
                             QColor(0xbd, 0xdf, 0x26)};
constexpr int kMapStops = static_cast<int>(std::size(kColourMap));

// Spreads the colours evenly from 0 to 1: ten colours have nine steps between them, so the fourth
// sits at 3/9.
QCPColorGradient colourGradient() {
    QMap<double, QColor> stops;
    for (int i = 0; i < kMapStops; ++i) stops.insert(static_cast<double>(i) / (kMapStops - 1), kColourMap[i]);
    QCPColorGradient gradient;
    gradient.setColorStops(stops);
    gradient.setColorInterpolation(QCPColorGradient::ciRGB);
    return gradient;
}

// A single cycle would give a range of no width, so it gets half a cycle on each side: cycle 7
// gives 6.5 to 7.5 and takes the middle of the colour map.
QCPRange cycleRange(int first, int last) {
    return first < last ? QCPRange(first, last) : QCPRange(first - 0.5, first + 0.5);
}

// Flat data has no span to take a twentieth of, so its margin comes from the value and is at least
// 1: 100 gives 95 to 105, and 0 gives -1 to 1.
QCPRange padded(double low, double high) {
    const double span = high - low;
    const double pad = span > 0 ? span * 0.05 : std::max(std::abs(low) * 0.05, 1.0);
    return QCPRange(low - pad, high + pad);
}

const CyclePicture* pictureOf(const OverviewChart& chart) {
    return chart.cycles && !chart.cycles->curves.isEmpty() ? &*chart.cycles : nullptr;
}

}  // namespace

std::optional<QVector<int>> parseCycleList(const QString& text) {
    QVector<int> cycles;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return std::nullopt;
    const QLocale c = QLocale::c();
    for (const QString& raw : parts) {
        const QString part = raw.trimmed();
        // The search starts at the second character, so a leading minus is read as a sign: -3 is
        // refused as below 1, while 10-30 splits at its dash.
        const qsizetype dash = part.indexOf(QLatin1Char('-'), 1);
        bool ok = false;
        bool ok2 = true;
        const int from = c.toInt(dash < 0 ? part : part.left(dash).trimmed(), &ok);
        const int to = dash < 0 ? from : c.toInt(part.mid(dash + 1).trimmed(), &ok2);
        // Both ends are known to be at least 1 before they are subtracted, so the difference
        // cannot overflow. The limit applies to each range by itself.
        if (!ok || !ok2 || from < 1 || to < from || to - from > 1000000) return std::nullopt;
        for (int k = from; k <= to; ++k) cycles.append(k);
    }
    // Sorting puts repeats side by side, as std::unique needs, and the binary search in
    // chosenCurves relies on the order: 5,1-3,2 becomes 1, 2, 3, 5.
    std::sort(cycles.begin(), cycles.end());
    cycles.erase(std::unique(cycles.begin(), cycles.end()), cycles.end());
    return cycles;
}

// The pointers go into `curves`, so they hold for as long as that vector is neither changed nor
// destroyed.
QVector<const CycleCurve*> chosenCurves(const QVector<CycleCurve>& curves, const CycleChoice& choice) {
    QVector<const CycleCurve*> chosen;
    for (const CycleCurve& curve : curves) {
        bool take = true;
        switch (choice.kind) {
            case CycleChoice::Kind::All:
                break;
            case CycleChoice::Kind::EveryNth:
                // Goes by cycle number, not position: step 5 takes 1, 6 and 11, and a cycle absent
                // from the curves is not replaced by a neighbour. A step below 1 counts as 1,
                // which avoids dividing by zero.
                take = (curve.cycle - 1) % std::max(1, choice.step) == 0;
                break;
            case CycleChoice::Kind::FirstAndLast:
                take = &curve == &curves.front() || &curve == &curves.back();
                break;
            case CycleChoice::Kind::List:
                take = std::binary_search(choice.list.cbegin(), choice.list.cend(), curve.cycle);
                break;
        }
        if (take) chosen.append(&curve);
    }
    return chosen;
}

QString overlayTimeTitle() {
    return QCoreApplication::translate("Bremlo", "Tid (min)");
}

QString overlayValueTitle(const OverviewChart& chart, const OverlayView& view) {
    if (view.normalised) return QStringLiteral("C/C0");
    if (const CyclePicture* picture = pictureOf(chart))
        for (const ChartSeries& s : chart.series)
            if (s.letter == picture->letter) return s.heading;
    return QCoreApplication::translate("Bremlo", "Verdi");
}

QColor cycleColour(int cycle, int first, int last) {
    return QColor::fromRgb(colourGradient().color(cycle, cycleRange(first, last)));
}

DrawnCurve drawnCurve(const CycleCurve& curve, double zero, const OverlayView& view) {
    DrawnCurve drawn;
    double shift = 0;
    if (view.align == OverlayAlign::Turning) shift = curve.turningMinutes;
    if (view.align == OverlayAlign::Zero) {
        if (!curve.zeroMinutes) return drawn;
        shift = *curve.zeroMinutes;
    }
    // The level at `minutes` after the start: b(t), the line through its values at the window's ends
    // (on beyond them), or G flat.
    const bool sloped = curve.baselineAtStart && curve.baselineAtEnd && curve.endMinutes > 0;
    const auto level = [&](double minutes) {
        if (sloped)
            return *curve.baselineAtStart +
                   (*curve.baselineAtEnd - *curve.baselineAtStart) * minutes / curve.endMinutes;
        return curve.baselineAtStart ? *curve.baselineAtStart : curve.baseline.value_or(0);
    };
    // Checked in full before a point is added, so a curve is drawn whole or not at all; the
    // negated comparison refuses a NaN too. A value of 50 with a zero of 10 and a level of 105
    // gives 40 / 95, about 0.42.
    if (view.normalised) {
        if (!curve.baseline && !curve.baselineAtStart) return drawn;
        for (const double minutes : curve.minutes)
            if (!(level(minutes) - zero > 0)) return drawn;
    }
    drawn.minutes.reserve(curve.minutes.size());
    drawn.values.reserve(curve.values.size());
    for (qsizetype i = 0; i < curve.minutes.size(); ++i) {
        const double minutes = curve.minutes.at(i);
        drawn.minutes.append(minutes - shift);
        drawn.values.append(view.normalised ? (curve.values.at(i) - zero) / (level(minutes) - zero)
                                            : curve.values.at(i));
    }
    return drawn;
}

void removeColourBar(QCustomPlot& plot) {
    QCPLayoutGrid* layout = plot.plotLayout();
    for (int i = layout->elementCount() - 1; i >= 0; --i)
        if (auto* scale = qobject_cast<QCPColorScale*>(layout->elementAt(i))) layout->remove(scale);
    // Removing the bar leaves an empty cell; closing it up gives the plot the full width again.
    layout->simplify();
}

void fillOverlayPlot(QCustomPlot& plot, const OverviewChart& chart, const OverlayView& view) {
    plot.clearGraphs();
    plot.clearItems();
    removeColourBar(plot);
    plot.setLocale(view.locale);
    const CyclePicture* picture = pictureOf(chart);
    const QVector<const CycleCurve*> chosen =
        picture != nullptr ? chosenCurves(picture->curves, view.choice) : QVector<const CycleCurve*>();
    const int first = chosen.isEmpty() ? 1 : chosen.front()->cycle;
    const int last = chosen.isEmpty() ? 1 : chosen.back()->cycle;
    QCPColorGradient gradient = colourGradient();
    // The limits start inside out so that the first value replaces them. If they are still
    // infinite at the end, nothing was drawn and the axes show 0 to 1.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    double left = low;
    double right = -low;
    // The overlay shows no legend: a thousand entries laid out one by one would cost more than the
    // curves. A pen of one pixel takes the painter's fast path.
    plot.setAutoAddPlottableToLegend(false);
    for (const CycleCurve* curve : chosen) {
        const DrawnCurve drawn = drawnCurve(*curve, picture->zero, view);
        // Also guards the reads of the smallest value and the first time below, which need at
        // least one point.
        if (drawn.minutes.isEmpty()) continue;
        QCPGraph* graph = plot.addGraph();
        graph->setName(QCoreApplication::translate("Bremlo", "Syklus %1").arg(curve->cycle));
        graph->setPen(QPen(QColor::fromRgb(gradient.color(curve->cycle, cycleRange(first, last))), 1));
        // The flag says that the times already ascend, so the graph does not sort them; taking the
        // first and last time as the x limits rests on the same order.
        graph->setData(drawn.minutes, drawn.values, true);
        const auto [a, b] = std::minmax_element(drawn.values.cbegin(), drawn.values.cend());
        low = std::min(low, *a);
        high = std::max(high, *b);
        left = std::min(left, drawn.minutes.front());
        right = std::max(right, drawn.minutes.back());
    }
    plot.xAxis->setLabel(overlayTimeTitle());
    plot.yAxis->setLabel(overlayValueTitle(chart, view));
    plot.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new NumberTicker(view.locale)));
    plot.yAxis->setScaleType(QCPAxis::stLinear);
    plot.yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    plot.yAxis->setNumberFormat(QStringLiteral("gb"));
    plot.yAxis->setNumberPrecision(4);
    plot.setAutoAddPlottableToLegend(true);
    placeLegend(plot, false);

    auto* scale = new QCPColorScale(&plot);
    plot.plotLayout()->addElement(0, 1, scale);
    scale->setType(QCPAxis::atRight);
    scale->setGradient(gradient);
    scale->setDataRange(cycleRange(first, last));
    scale->setBarWidth(12);
    scale->axis()->setLabel(QCoreApplication::translate("Bremlo", "Syklus"));
    // Steps of 1 or whole multiples of it keep the ticks on whole cycle numbers.
    auto ticker = QSharedPointer<QCPAxisTickerFixed>(new QCPAxisTickerFixed);
    ticker->setTickStep(1);
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    scale->axis()->setTicker(ticker);
    // The shared margins keep the colour bar level with the plot area at top and bottom.
    auto* group = new QCPMarginGroup(&plot);
    plot.axisRect()->setMarginGroup(QCP::msTop | QCP::msBottom, group);
    scale->setMarginGroup(QCP::msTop | QCP::msBottom, group);

    plot.setInteractions(QCP::iRangeZoom);
    plot.axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    plot.setSelectionRectMode(QCP::srmZoom);
    plot.xAxis->setRange(std::isfinite(left) ? padded(left, right) : QCPRange(0, 1));
    plot.yAxis->setRange(std::isfinite(low) ? padded(low, high) : QCPRange(0, 1));
    plot.replot();
}

bool renderOverlayChart(const OverviewChart& chart, const OverlayView& view, const QString& path, QSize size,
                        QString* error) {
    QCustomPlot plot;
    plot.resize(size);
    fillOverlayPlot(plot, chart, view);
    return savePlotPicture(plot, path, size, error);
}

std::optional<OverlayPoint> nearestOverlayPoint(const QCustomPlot& plot, const OverviewChart& chart,
                                                const OverlayView& view, QPointF position, double radius) {
    const CyclePicture* picture = pictureOf(chart);
    if (picture == nullptr) return std::nullopt;
    std::optional<OverlayPoint> best;
    // Squared distances save the root, and the limit shrinks with each hit. With radius 10, a
    // point 6 across and 8 down just counts; after a hit at 7 pixels, one 8 across is passed over
    // without working out its y. Of equal distances the later one wins.
    double bestDistance = radius * radius;
    for (const CycleCurve* curve : chosenCurves(picture->curves, view.choice)) {
        const DrawnCurve drawn = drawnCurve(*curve, picture->zero, view);
        for (qsizetype i = 0; i < drawn.minutes.size(); ++i) {
            const double dx = plot.xAxis->coordToPixel(drawn.minutes.at(i)) - position.x();
            if (dx * dx > bestDistance) continue;
            const double dy = plot.yAxis->coordToPixel(drawn.values.at(i)) - position.y();
            if (dx * dx + dy * dy > bestDistance) continue;
            bestDistance = dx * dx + dy * dy;
            best = OverlayPoint{curve->cycle, drawn.minutes.at(i), drawn.values.at(i)};
        }
    }
    return best;
}

}  // namespace bremlo
