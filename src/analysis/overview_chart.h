#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "core/chart_description.h"
#include "store/session.h"

namespace bremlo {

// The most points an overview chart holds per column.
inline constexpr int kMaxChartPoints = 30000;

// Which lines of `values` the chart shows, ascending: every line when they fit, otherwise the lines
// cut into equal stretches, each giving the lines of its smallest and largest value, so that every
// stretch is shown and no peak or dip is lost. NaN (no reading) is never shown, and with
// `positiveOnly` neither is a value at or below zero.
QVector<qsizetype> thinnedLines(const QVector<double>& values, bool positiveOnly = false);

// The most points the chart holds per cycle laid over the others.
inline constexpr int kMaxCurvePoints = 2000;

// Both thinnings of `values` from one pass, and the count of values at or below zero.
struct ThinnedLines {
    QVector<qsizetype> shown;     // thinnedLines(values)
    QVector<qsizetype> positive;  // thinnedLines(values, true)
    qint64 nonPositive = 0;
};
// Both thinnings to at most `most` points each (an even count).
ThinnedLines thinnedBoth(const QVector<double>& values, qsizetype most = kMaxChartPoints);

// "3.  Graf (viser hele fila)": reads the chosen column of every line and shows the overview chart.
Outcome openOverviewChart(Session& session);
// The same for the columns `letters` (empty: the chosen one), read in one walk of the table.
Outcome showOverviewChart(Session& session, const QStringList& letters);

}  // namespace bremlo
