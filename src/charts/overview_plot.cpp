/*
 * Turns a chart and a view of it into a filled QCustomPlot and, when asked, a picture file.
 * Filling clears the plot, adds a graph for each shown series, lays runs, turning points and marks
 * over them, sets up axes and legend, and ends by setting the ranges and replotting. shownSeries
 * and pointsFor pick the data for drawing, value range and nearest-point search alike, and
 * timeAxisKey maps times to horizontal coordinates. Helper objects owned by the plot adjust legend
 * columns and turning-point numbers after a layout, so they also act when a picture is drawn at
 * another size.
 */
#include "charts/overview_plot.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/overview_chart.h"
#include "charts/chart_tickers.h"
#include "charts/overlay_plot.h"
#include "core/file_write.h"

namespace bremlo {
namespace {

// Series colours, told apart also in grey print.
const QColor kSeriesColours[] = {
    QColor(0, 70, 160),  QColor(210, 110, 0),  QColor(0, 140, 70), QColor(150, 40, 150), QColor(110, 80, 40),
    QColor(0, 150, 170), QColor(200, 60, 110), QColor(90, 90, 90), QColor(140, 150, 0),  QColor(60, 30, 200)};
const QColor kTurningColour(200, 30, 30);
// Near black and dashed: no series colour, and not the red of the turning points.
const QColor kThresholdColour(25, 25, 25);
// The fourth number is the opacity, 45 of 255, so the grid and overlapping spans show through.
const QColor kRunColour(230, 120, 40, 45);
const QColor kMarkColour(0, 150, 60, 45);

// Widens a range by a twentieth of its span on each side. A single value has no span and takes a
// twentieth of itself, at least 1: 40 gives 38 to 42, and 0 gives -1 to 1.
QCPRange padded(double low, double high) {
    const double span = high - low;
    const double pad = span > 0 ? span * 0.05 : std::max(std::abs(low) * 0.05, 1.0);
    return QCPRange(low - pad, high + pad);
}

// Positive bounds with a margin of a twentieth of the span on each side, reaching down to the power
// of ten at or below the lowest value, so that the lowest decade has its label.
QCPRange paddedLog(double low, double high) {
    // Written as a negation so that NaN also ends here, before the logarithms.
    if (!(low > 0)) return QCPRange(0.1, 10);
    // For 3 to 3000 the decade is 1 and the factor 1000^0.05, about 1.41. The lower bound is the
    // smaller of 2.12 and 0.95, so the label at 1 falls just inside, and the upper bound is about
    // 4240.
    const double decade = std::pow(10.0, std::floor(std::log10(low)));
    if (high <= low) return QCPRange(std::min(low / 2, decade / 1.05), low * 2);
    const double factor = std::pow(high / low, 0.05);
    return QCPRange(std::min(low / factor, decade / 1.05), high * factor);
}

// The decades a value axis from low to high spans, at least one.
int decadesOf(const QCPRange& range) {
    // A range of 0.95 to 4240 spans 3.65 powers of ten and counts as 4.
    if (!(range.lower > 0) || !(range.upper > range.lower)) return 1;
    return std::max(1, static_cast<int>(std::ceil(std::log10(range.upper / range.lower))));
}

// The pointer leads into chart.series and holds only as long as that vector is left unchanged.
const ChartSeries* seriesByLetter(const OverviewChart& chart, const QString& letter) {
    for (const ChartSeries& s : chart.series)
        if (s.letter == letter) return &s;
    return nullptr;
}

// The series the view shows, in its order; the chosen one when it names none it has.
QVector<const ChartSeries*> shownSeries(const OverviewChart& chart, const ChartView& view) {
    // Letters the chart has no series for are dropped, and a letter named twice gives its series
    // twice. The result is empty only for a chart without series.
    QVector<const ChartSeries*> shown;
    for (const QString& letter : view.letters)
        if (const ChartSeries* s = seriesByLetter(chart, letter)) shown.append(s);
    if (shown.isEmpty() && !chart.series.isEmpty()) shown.append(&chart.series.front());
    return shown;
}

// The two sets are thinned separately, so an index into one does not fit the other. Code that
// keeps an index must ask here with the same view.
const ChartPoints& pointsFor(const ChartSeries& series, const ChartView& view) {
    return view.logarithmic ? series.positive : series.points;
}

QVector<double> keysOf(const OverviewChart& chart, const ChartPoints& points, TimeAxis axis) {
    // The points carry their own line numbers. Going by time instead would give lines that share a
    // time the same key, since timeAxisKey finds the first of them.
    if (axis == TimeAxis::Line) return points.x;
    QVector<double> keys;
    keys.reserve(points.size());
    for (const double s : points.seconds) keys.append(timeAxisKey(chart, axis, s));
    return keys;
}

// The place in the column list comes first, so a column keeps its colour whichever other columns
// are shown. A letter missing there goes by its place among the series, and an unknown one gets 0.
int colourIndex(const OverviewChart& chart, const QString& letter) {
    for (qsizetype i = 0; i < chart.columns.size(); ++i)
        if (chart.columns.at(i).letter == letter) return static_cast<int>(i);
    for (qsizetype i = 0; i < chart.series.size(); ++i)
        if (chart.series.at(i).letter == letter) return static_cast<int>(i);
    return 0;
}

// The value span of the whole chart, with its margins.
QCPRange wholeValues(const OverviewChart& chart, const ChartView& view) {
    // Starting at plus and minus infinity lets the first value replace both. If no series has
    // points, low stays infinite and the fallback range below is used.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const ChartSeries* s : shownSeries(chart, view)) {
        const ChartPoints& p = pointsFor(*s, view);
        if (p.isEmpty()) continue;
        const auto [a, b] = std::minmax_element(p.y.cbegin(), p.y.cend());
        low = std::min(low, *a);
        high = std::max(high, *b);
    }
    if (!std::isfinite(low)) return view.logarithmic ? QCPRange(0.1, 10) : QCPRange(0, 1);
    return view.logarithmic ? paddedLog(low, high) : padded(low, high);
}

// The key span of the whole chart on the view's time axis.
QCPRange wholeKeys(const OverviewChart& chart, const ChartView& view) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const ChartSeries* s : shownSeries(chart, view)) {
        // The linear points are used on a logarithmic axis too, so times whose values are zero or
        // below still count towards the width.
        const ChartPoints& p = s->points;
        if (p.isEmpty()) continue;
        const QVector<double> keys = keysOf(chart, p, view.axis);
        const auto [a, b] = std::minmax_element(keys.cbegin(), keys.cend());
        low = std::min(low, *a);
        high = std::max(high, *b);
    }
    // The points are thinned and need not reach the last line, so the line axis takes its ends
    // from the line count. With no lines it is 1 to 1, which padded widens to 0 to 2.
    if (view.axis == TimeAxis::Line) {
        low = 1;
        high = static_cast<double>(std::max<qint64>(chart.lineCount, 1));
    }
    if (!std::isfinite(low)) return QCPRange(0, 1);
    return QCPRange(low, high);
}

void addCyclePicture(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view) {
    if (!chart.cycles || seriesByLetter(chart, chart.cycles->letter) == nullptr) return;
    if (!view.letters.isEmpty() && !view.letters.contains(chart.cycles->letter)) return;
    const CyclePicture& picture = *chart.cycles;
    for (const RunSpan& run : picture.runs) {
        // The plot owns its items, so nothing is deleted here; clearItems in fillOverviewPlot
        // removes them at the next fill.
        auto* span = new QCPItemRect(&plot);
        span->setLayer(QStringLiteral("background"));
        span->setClipToAxisRect(true);
        // Vertically the corners are shares of the plot's rectangle, 0 at the top and 1 at the
        // bottom, so the band keeps its full height at any zoom. Horizontally they stay in axis
        // coordinates and follow the data.
        span->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        span->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
        const double from =
            view.axis == TimeAxis::Line ? run.firstLine : timeAxisKey(chart, view.axis, run.firstSeconds);
        const double to =
            view.axis == TimeAxis::Line ? run.lastLine : timeAxisKey(chart, view.axis, run.lastSeconds);
        span->topLeft->setCoords(from, 0);
        span->bottomRight->setCoords(to, 1);
        span->setPen(Qt::NoPen);
        span->setBrush(kRunColour);
    }
    // A threshold at or below zero has no place on a logarithmic axis. The run bands are already
    // added and stay.
    if (view.logarithmic && !(picture.threshold > 0)) return;
    // The threshold across the plot as a line cut to the plot's rectangle, which keeps its dashes
    // at any zoom (a painter draws a dashed line far longer than the view as a solid one), with a
    // legend entry of its own.
    QPen pen(kThresholdColour, 1.5);
    pen.setDashPattern({6, 4});
    // This graph never gets data: it lends its name and pen to the legend, which lists graphs but
    // not items. It also counts in graphCount, so the legend appears even with one series.
    QCPGraph* threshold = plot.addGraph();
    threshold->setName(QCoreApplication::translate("Bremlo", "Terskel %1")
                           .arg(chart.regional.numberText(picture.threshold, 7)));
    threshold->setPen(pen);
    auto* line = new QCPItemStraightLine(&plot);
    line->setObjectName(QStringLiteral("Terskel"));
    line->setClipToAxisRect(true);
    // Two points at the same value fix a horizontal line without ends; the keys 0 and 1 only give
    // it a direction.
    line->point1->setCoords(0, picture.threshold);
    line->point2->setCoords(1, picture.threshold);
    line->setPen(pen);
}

// Shows as many of the turning points' numbers as fit: in time order, each number that would
// overlap one shown before it is hidden. Done after every layout, so at every zoom and size.
void thinNumbersAfterEveryLayout(QCustomPlot& plot, const QVector<QCPItemText*>& numbers) {
    const QString name = QStringLiteral("turningNumberThinning");
    // The helper is the context of its connection, so deleting it also ends the old slot. Without
    // this each refill would add another slot working on numbers already removed.
    delete plot.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    auto* thinning = new QObject(&plot);
    thinning->setObjectName(name);
    // The items can be deleted by clearItems while this helper lives on, as when a refill adds no
    // turning points. The guarded pointers then turn null and are passed over.
    QList<QPointer<QCPItemText>> kept;
    for (QCPItemText* n : numbers) kept.append(n);
    QObject::connect(&plot, &QCustomPlot::afterLayout, thinning, [&plot, kept] {
        const QRect area = plot.axisRect()->rect();
        QVector<QRectF> shown;
        for (const QPointer<QCPItemText>& number : kept) {
            if (number.isNull()) continue;
            // Two pixels are added on either side, so shown numbers at the same height stand at
            // least four apart. With 20 pixel wide numbers centred at 100, 110 and 130 the boxes
            // are 88 to 112, 98 to 122 and 118 to 142: the second is hidden and the third shown.
            const QRectF box = QRectF(number->topLeft->pixelPosition(), number->bottomRight->pixelPosition())
                                   .normalized()
                                   .adjusted(-2, 0, 2, 0);
            // A number centred outside the plot's rectangle is hidden and takes no room, so it
            // cannot push out one in view.
            bool free = area.contains(box.center().toPoint());
            for (qsizetype k = 0; free && k < shown.size(); ++k) free = !shown.at(k).intersects(box);
            number->setVisible(free);
            if (free) shown.append(box);
        }
    });
}

void addTurningPoints(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view) {
    if (chart.turningPoints.isEmpty() || chart.series.isEmpty()) return;
    // The marks belong to the chosen column and would lie beside the curves when only other
    // columns are shown.
    if (!view.letters.isEmpty() && !view.letters.contains(chart.chosen().letter)) return;
    QVector<double> keys;
    QVector<double> values;
    QVector<QCPItemText*> numbers;
    for (const TurningMark& mark : chart.turningPoints) {
        // Skipping before anything is added keeps keys, values and numbers in step.
        if (view.logarithmic && !(mark.value > 0)) continue;
        const double key =
            view.axis == TimeAxis::Line ? mark.line : timeAxisKey(chart, view.axis, mark.seconds);
        keys.append(key);
        values.append(mark.value);
        auto* number = new QCPItemText(&plot);
        number->setClipToAxisRect(true);
        number->position->setCoords(key, mark.value);
        number->setPositionAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The text's bottom edge sits on the point, and the 7 pixels of padding lift the digits
        // clear of the circle, which reaches 4.5 pixels up.
        number->setPadding(QMargins(0, 0, 0, 7));
        number->setText(QString::number(mark.cycle));
        number->setColor(kTurningColour);
        numbers.append(number);
    }
    thinNumbersAfterEveryLayout(plot, numbers);
    QCPGraph* marks = plot.addGraph();
    marks->setName(QCoreApplication::translate("Bremlo", "Snupunkter"));
    marks->setLineStyle(QCPGraph::lsNone);
    marks->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(kTurningColour, 2), Qt::NoBrush, 9));
    // The last argument says the keys already ascend, so QCustomPlot does not sort them. The
    // turning points must therefore come in time order.
    marks->setData(keys, values, true);
}

void addMarks(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view) {
    // Marks hold absolute times while timeAxisKey takes seconds after the first line, so the first
    // line's time is subtracted. On the line axis the result is interpolated, as a mark has no
    // line numbers.
    const double first = static_cast<double>(chart.firstTime.seconds());
    for (const ChartMark& mark : view.marks) {
        const double from = timeAxisKey(chart, view.axis, static_cast<double>(mark.start.seconds()) - first);
        const double to = timeAxisKey(chart, view.axis, static_cast<double>(mark.end.seconds()) - first);
        auto* span = new QCPItemRect(&plot);
        span->setLayer(QStringLiteral("background"));
        span->setClipToAxisRect(true);
        span->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
        span->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
        span->topLeft->setCoords(from, 0);
        span->bottomRight->setCoords(to, 1);
        span->setPen(Qt::NoPen);
        span->setBrush(kMarkColour);
        // Without an end level the line is level. The final 0 is never drawn, since a mark without
        // a starting level gets no line.
        const double endLevel = mark.endLevel.value_or(mark.level.value_or(0));
        // On a logarithmic axis both ends must be above zero, or the line is left out while the
        // band and label remain.
        if (mark.level && !(view.logarithmic && !(*mark.level > 0 && endLevel > 0))) {
            auto* level = new QCPItemLine(&plot);
            level->setClipToAxisRect(true);
            level->start->setCoords(from, *mark.level);
            level->end->setCoords(to, endLevel);
            level->setPen(QPen(QColor(0, 120, 40), 1.5));
        }
        if (!mark.label.isEmpty()) {
            auto* text = new QCPItemText(&plot);
            text->setClipToAxisRect(true);
            text->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
            text->position->setCoords(from, 0);
            text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
            text->setText(mark.label);
            text->setColor(QColor(0, 100, 30));
        }
    }
}

}  // namespace

QString timeAxisTitle(TimeAxis axis) {
    switch (axis) {
        case TimeAxis::Minutes:
            return QCoreApplication::translate("Bremlo", "Minutter");
        case TimeAxis::Clock:
            return QCoreApplication::translate("Bremlo", "Tid");
        case TimeAxis::Line:
            break;
    }
    return QCoreApplication::translate("Bremlo", "Linje");
}

double timeAxisKey(const OverviewChart& chart, TimeAxis axis, double seconds) {
    switch (axis) {
        case TimeAxis::Minutes:
            return seconds / 60.0;
        case TimeAxis::Clock:
            // The clock key is the absolute time shifted by kClockKeyOffset, so distances are
            // still seconds. Code that turns a key back into a time must add the offset again.
            return static_cast<double>(chart.firstTime.seconds()) - kClockKeyOffset + seconds;
        case TimeAxis::Line:
            break;
    }
    // The line at that time on the chosen column's points, between two points by their times.
    if (chart.series.isEmpty() || chart.chosen().points.isEmpty()) return 1;
    const ChartPoints& p = chart.chosen().points;
    // The binary search needs the times in ascending order. Times before the first point or after
    // the last are held to that point's line, so a key never leaves the lines the points cover.
    const auto after = std::lower_bound(p.seconds.cbegin(), p.seconds.cend(), seconds);
    if (after == p.seconds.cbegin()) return p.x.front();
    if (after == p.seconds.cend()) return p.x.back();
    const qsizetype i = after - p.seconds.cbegin();
    const double s0 = p.seconds.at(i - 1);
    const double s1 = p.seconds.at(i);
    const double share = s1 > s0 ? (seconds - s0) / (s1 - s0) : 0;
    return p.x.at(i - 1) + share * (p.x.at(i) - p.x.at(i - 1));
}

qint64 pointsLeftOut(const OverviewChart& chart, const ChartView& view) {
    if (!view.logarithmic) return 0;
    qint64 count = 0;
    // The sum runs over series, so a line at zero in two shown columns counts twice.
    for (const ChartSeries* s : shownSeries(chart, view)) count += s->nonPositive;
    return count;
}

std::optional<NearestPoint> nearestPoint(const QCustomPlot& plot, const OverviewChart& chart,
                                         const ChartView& view, QPointF position, double radius) {
    std::optional<NearestPoint> best;
    // The best distance starts as the squared radius, so one comparison serves both limit and
    // search. With radius 5, a point 3 across and 4 down is at 25 and still accepted; of equally
    // near points the last one wins.
    double bestDistance = radius * radius;
    const QCPAxis& xAxis = *plot.xAxis;
    const QCPAxis& yAxis = *plot.yAxis;
    for (const ChartSeries* s : shownSeries(chart, view)) {
        const ChartPoints& points = pointsFor(*s, view);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const double key = view.axis == TimeAxis::Line
                                   ? points.x.at(i)
                                   : timeAxisKey(chart, view.axis, points.seconds.at(i));
            const double dx = xAxis.coordToPixel(key) - position.x();
            // The horizontal distance alone rules out most far points before the value is
            // converted.
            if (dx * dx > bestDistance) continue;
            const double dy = yAxis.coordToPixel(points.y.at(i)) - position.y();
            const double distance = dx * dx + dy * dy;
            if (distance > bestDistance) continue;
            bestDistance = distance;
            // The index counts within the set pointsFor picks for this view, and the series
            // pointer is good only while the chart is unchanged.
            best = NearestPoint{s, i, key, points.y.at(i)};
        }
    }
    return best;
}

void fillOverviewPlot(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view) {
    plot.clearGraphs();
    plot.clearItems();
    removeColourBar(plot);
    plot.setLocale(view.locale);
    const QVector<const ChartSeries*> shown = shownSeries(chart, view);
    for (const ChartSeries* s : shown) {
        QCPGraph* series = plot.addGraph();
        series->setName(s->heading);
        // Ten colours are reused in turn: the column at index 10 gets the same one as index 0.
        const QColor colour = kSeriesColours[colourIndex(chart, s->letter) % std::size(kSeriesColours)];
        series->setPen(QPen(colour, 1));
        series->setAdaptiveSampling(true);
        const ChartPoints& points = pointsFor(*s, view);
        // Keys are passed as already sorted, which relies on line order also being time order.
        series->setData(keysOf(chart, points, view.axis), points.y, true);
    }
    addCyclePicture(plot, chart, view);
    addTurningPoints(plot, chart, view);
    addMarks(plot, chart, view);

    plot.xAxis->setLabel(timeAxisTitle(view.axis));
    if (view.axis == TimeAxis::Clock)
        plot.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new ClockTicker(view.locale)));
    else
        plot.xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new NumberTicker(view.locale)));
    // savePlotPicture uses this label as the title of SVG and PDF files.
    plot.yAxis->setLabel(shown.size() == 1 ? shown.front()->heading
                                           : QCoreApplication::translate("Bremlo", "Verdi"));
    if (view.logarithmic) {
        plot.yAxis->setScaleType(QCPAxis::stLogarithmic);
        // A label at every decade of the whole chart, up to a dozen.
        auto ticker = QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog);
        // The count comes from the whole chart, not the current zoom, and so stays the same when
        // the user zooms in.
        ticker->setTickCount(std::min(12, decadesOf(wholeValues(chart, view))));
        plot.yAxis->setTicker(ticker);
        // Exponent form with typeset powers and no decimals writes 1000 as a power of ten.
        plot.yAxis->setNumberFormat(QStringLiteral("eb"));
        plot.yAxis->setNumberPrecision(0);
    } else {
        // The same plot may have been logarithmic before, so everything the other branch sets is
        // set back here.
        plot.yAxis->setScaleType(QCPAxis::stLinear);
        plot.yAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        plot.yAxis->setNumberFormat(QStringLiteral("gb"));
        plot.yAxis->setNumberPrecision(4);
    }
    plot.xAxis->grid()->setSubGridVisible(false);
    // This must follow the overlays, whose graphs count towards the legend too.
    placeLegend(plot, plot.graphCount() > 1);

    plot.setInteractions(QCP::iRangeZoom);
    plot.axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    // A drag draws the zoom rectangle, so range dragging is not among the interactions set above.
    plot.setSelectionRectMode(QCP::srmZoom);
    showWholeChart(plot, chart, view);
}

void showWholeChart(QCustomPlot& plot, const OverviewChart& chart, const ChartView& view) {
    const QCPRange keys = wholeKeys(chart, view);
    // wholeValues already has its margin; the keys get theirs here.
    plot.xAxis->setRange(padded(keys.lower, keys.upper));
    plot.yAxis->setRange(wholeValues(chart, view));
    plot.replot();
}

namespace {

// Lays the legend's entries out in as many columns (up to five) as the plot's width takes, after
// every layout: a figure one column wide has room for fewer than a window.
void fitLegendColumnsAfterEveryLayout(QCustomPlot& plot) {
    const QString name = QStringLiteral("legendColumns");
    // One helper is enough for the plot's lifetime, as it holds nothing but the plot and reads the
    // legend afresh each time.
    if (plot.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
    auto* fitting = new QObject(&plot);
    fitting->setObjectName(name);
    QObject::connect(&plot, &QCustomPlot::afterLayout, fitting, [&plot] {
        QCPLegend* legend = plot.legend;
        if (!legend->visible() || legend->layout() != plot.plotLayout() || legend->itemCount() == 0) return;
        // Starting at 1 keeps the divisor below above zero.
        int widest = 1;
        for (int i = 0; i < legend->elementCount(); ++i)
            if (QCPLayoutElement* item = legend->elementAt(i))
                widest = std::max(widest, item->minimumOuterSizeHint().width());
        const int room = plot.viewport().width() - legend->margins().left() - legend->margins().right();
        // Columns need one gap fewer than their number, hence the gap added to the room. With room
        // 600, entries 145 wide and gaps of 5, 605 / 150 gives 4 columns, which take 595.
        const int columns = std::clamp((room + legend->columnSpacing()) / (widest + legend->columnSpacing()),
                                       1, std::min(5, legend->itemCount()));
        if (columns == legend->columnCount()) return;
        legend->setWrap(columns);
        // The second argument moves the present entries into the new columns; the wrap alone
        // affects only later ones.
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
        // The layout pass is already over when this runs, so its phases are repeated to give the
        // legend's new height effect in the same drawing.
        for (const auto phase :
             {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
            plot.plotLayout()->update(phase);
    });
}

}  // namespace

void placeLegend(QCustomPlot& plot, bool shown) {
    QCPLayoutGrid* layout = plot.plotLayout();
    // Where the legend sits tells whether the row exists, so repeated calls neither add a second
    // row nor remove one twice.
    const bool placed = plot.legend->layout() == layout;
    if (shown) fitLegendColumnsAfterEveryLayout(plot);
    if (shown && !placed) {
        if (QCPLayout* inset = plot.legend->layout()) inset->take(plot.legend);
        layout->insertRow(0);
        layout->addElement(0, 0, plot.legend);
        // The tiny stretch leaves the legend its minimum height and nearly all the rest to the
        // plot.
        layout->setRowStretchFactor(0, 0.001);
        plot.legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        plot.legend->setWrap(5);
        plot.legend->setBorderPen(Qt::NoPen);
        plot.legend->setMargins(QMargins(7, 4, 7, 0));
    } else if (!shown && placed) {
        layout->take(plot.legend);
        // Removes the emptied row, so the plot's rectangle moves back to the top. The legend is
        // then in no layout, which the null test above allows for.
        layout->simplify();
    }
    plot.legend->setVisible(shown);
}

bool savePlotPicture(QCustomPlot& plot, const QString& path, QSize size, QString* error) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const int w = size.width();
    const int h = size.height();
    const auto fail = [&](const QString& text) {
        if (error != nullptr) *error = text;
        return false;
    };
    if (w < 1 || h < 1)
        return fail(QCoreApplication::translate("Bremlo", "Bildet må være minst 1 × 1 punkt."));
    // Drawn into memory first, so that the file holds the whole picture or stays as it was.
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    if (suffix == QLatin1String("png")) {
        drawn = plot.toPixmap(w, h).save(&buffer, "PNG");
    } else if (suffix == QLatin1String("svg")) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(plot.yAxis->label());
        QCPPainter painter;
        if (painter.begin(&svg)) {
            plot.toPainter(&painter, w, h);
            // The drawing is complete in the buffer only once the painter has ended, so its result
            // decides success.
            drawn = painter.end();
        }
    } else if (suffix == QLatin1String("pdf")) {
        // One page the picture's size, a point to a pixel, text kept as text.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Bremlo"));
        pdf.setTitle(plot.yAxis->label());
        // At 72 dots per inch a device pixel is one point, so w by h pixels fill the page exactly:
        // 1200 pixels make a page 16.67 inches wide.
        pdf.setResolution(72);
        // An exact match keeps the size from snapping to a standard paper size close to it.
        pdf.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        QCPPainter painter;
        if (painter.begin(&pdf)) {
            plot.toPainter(&painter, w, h);
            drawn = painter.end();
        }
    } else {
        return fail(QCoreApplication::translate("Bremlo", "Bildet «%1» må ha endelsen .png, .svg eller .pdf.")
                        .arg(path));
    }
    if (!drawn) return fail(QCoreApplication::translate("Bremlo", "Kan ikke lagre bildet «%1».").arg(path));
    try {
        writeFileAtomically(path, content);
    } catch (const FileError& e) {
        // Only FileError becomes a text for the user; other exceptions pass on to the caller.
        return fail(e.text());
    }
    return true;
}

bool renderOverviewChart(const OverviewChart& chart, const ChartView& view, const QString& path, QSize size,
                         QString* error) {
    // The plot is a widget even though it is never shown, so this needs a QApplication and its
    // thread.
    QCustomPlot plot;
    plot.resize(size);
    fillOverviewPlot(plot, chart, view);
    return savePlotPicture(plot, path, size, error);
}

}  // namespace bremlo
