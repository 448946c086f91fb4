#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "core/civil_time.h"
#include "core/regional.h"

namespace bremlo {

// Points of one column in line order: the line number (from 1), the seconds after the first
// line's time, and the value.
struct ChartPoints {
    QVector<double> x;
    QVector<double> seconds;
    QVector<double> y;

    qsizetype size() const { return x.size(); }
    bool isEmpty() const { return x.isEmpty(); }
};

// One column of the log as a series of the chart.
struct ChartSeries {
    QString letter;
    QString heading;
    ChartPoints points;      // for the linear value axis
    ChartPoints positive;    // for the logarithmic one: thinned over the values above zero only
    qint64 nonPositive = 0;  // lines whose value is zero or below, left out on the logarithmic axis
};

// A turning point of the turning-point file found among the lines, numbered like its cycle.
struct TurningMark {
    int cycle = 0;
    double line = 0;
    double seconds = 0;
    double value = 0;
};

// A closed run of the cycle search: its first and last found line.
struct RunSpan {
    double firstLine = 0;
    double lastLine = 0;
    double firstSeconds = 0;
    double lastSeconds = 0;
};

// A time span marked on the chart, with a level drawn across it when given, straight to the level
// at its end (an integration window and its baseline, say).
struct ChartMark {
    DateTime start;
    DateTime end;
    std::optional<double> level;
    QString label;
    std::optional<double> endLevel;  // the level at the end, when it differs from that at the start
};

// One cycle's lines for laying the cycles over each other: from its integration window's start to
// the window's end plus the baseline minutes, never into the next cycle's window; thinned like a
// series.
struct CycleCurve {
    int cycle = 0;
    QVector<double> minutes;  // after the integration window's start
    QVector<double> values;
    double turningMinutes = 0;          // the turning point, after the start
    std::optional<double> zeroMinutes;  // the combined export's zero point, after the start
    std::optional<double> baseline;     // G, the level before the cycle
    // b(t) at the window's start and at its end, endMinutes after the start: the straight line the
    // figures measure against; none in a file from before them.
    std::optional<double> baselineAtStart;
    std::optional<double> baselineAtEnd;
    double endMinutes = 0;
};

// The cycle search of the cycle data file as the chart draws it, when its column is among the series.
struct CyclePicture {
    QString letter;
    double threshold = 0;
    QVector<RunSpan> runs;
    // Each cycle's integration window with its baseline, for the window to show on request.
    QVector<ChartMark> windows;
    // Each cycle with figures, in cycle order, once read, and S0, the reading that means none of
    // the gas.
    QVector<CycleCurve> curves;
    double zero = 0;
    // Reads `curves`: the cycles' lines are read only for laying them over each other. Unset once
    // they are read, and when there is no cycle to lay. Throws Error.
    std::function<QVector<CycleCurve>()> readCurves;

    // Whether there are cycles to lay over each other, read or not.
    bool hasCurves() const { return !curves.isEmpty() || readCurves; }
    // Reads `curves` when they are not read yet. Throws Error.
    void takeCurves() {
        if (!readCurves) return;
        curves = readCurves();
        readCurves = {};
    }
};

// A heading of the column list, with its letter.
struct ChartColumn {
    QString letter;
    QString heading;
};

// What "3.  Graf (viser hele fila)" hands to the chart window.
struct OverviewChart {
    // The chosen column first, then any further ones.
    QVector<ChartSeries> series;
    qint64 lineCount = 0;
    DateTime firstTime;  // the first line's time: seconds count from here
    // Every value column of the column list, for the window to offer.
    QVector<ChartColumn> columns;
    QVector<TurningMark> turningPoints;
    std::optional<CyclePicture> cycles;
    // The regional settings the numbers and times are shown by.
    Regional regional;
    // Reads further columns of the same lines, in one walk; empty when the chart cannot. Throws Error.
    std::function<QVector<ChartSeries>(const QStringList& letters)> readColumns;
    // The series of `letters` over the lines firstLine to lastLine (from 1) in the detail of a chart
    // of those lines alone, every dip and peak kept; unset when the chart has no more detail to
    // give. The series' counts of values at or below zero are those of the span. Throws Error.
    std::function<QVector<ChartSeries>(const QStringList& letters, qint64 firstLine, qint64 lastLine)>
        readSpan;

    // The chart of the same columns over the lines the table holds now, for a log that is followed;
    // nullopt when there are none. Throws Error.
    std::function<std::optional<OverviewChart>(const QStringList& letters)> readGrown;

    const ChartSeries& chosen() const { return series.front(); }
};

}  // namespace bremlo
