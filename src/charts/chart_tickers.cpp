/*
 * Turns the tick positions of chart axes into label text. Both tickers judge the spacing by the
 * first two ticks, which sets the decimals of a number or the form of a time. They write with the
 * locale given at construction and ignore the one passed to createLabelVector. With fewer than two
 * ticks a fixed step is assumed.
 */
#include "charts/chart_tickers.h"

#include <cmath>

namespace bremlo {
namespace {

// Decimals that tell ticks `step` apart.
int decimalsFor(double step) {
    if (!(step > 0) || step >= 1) return 0;
    // The 1e-9 absorbs rounding in the logarithm: a step of 0.001 gives 3 decimals, even if the
    // logarithm comes out a hair above 3.
    return std::min(12, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

// The locale with its digit grouping, whatever options the caller's copy carries.
QLocale grouped(QLocale locale) {
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

}  // namespace

NumberTicker::NumberTicker(const QLocale& locale) : locale_(grouped(locale)) {}

QVector<QString> NumberTicker::createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) {
    const double step = ticks.size() > 1 ? ticks.at(1) - ticks.at(0) : 1.0;
    const int decimals = decimalsFor(step);
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (const double tick : ticks) {
        // A tick at zero that rounding leaves as "-0" is written as "0".
        const double value = std::fabs(tick) < step * 1e-6 ? 0.0 : tick;
        labels.append(locale_.toString(value, 'f', decimals));
    }
    return labels;
}

ClockTicker::ClockTicker(const QLocale& locale) : locale_(locale) {
    // Ticks are placed in UTC just as the labels are written, so the computer's time zone does not
    // shift them.
    setDateTimeSpec(Qt::UTC);
    setTickCount(6);
}

QVector<QString> ClockTicker::createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) {
    const double step = ticks.size() > 1 ? ticks.at(1) - ticks.at(0) : 60.0;
    const QString timeFormat = step < 60 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm");
    QVector<QString> labels;
    labels.reserve(ticks.size());
    // Starts as an invalid date, so the first label always carries its date.
    QDate previous;
    for (const double tick : ticks) {
        // Rounding to whole milliseconds keeps a tick of 59.9999999 from being labelled a second
        // early.
        const QDateTime t =
            QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(tick * 1000.0)), Qt::UTC);
        const QString date = locale_.toString(t.date(), QLocale::ShortFormat);
        if (step >= 86400) {
            labels.append(date);
        } else if (t.date() != previous) {
            labels.append(locale_.toString(t.time(), timeFormat) + QLatin1Char('\n') + date);
        } else {
            labels.append(locale_.toString(t.time(), timeFormat));
        }
        previous = t.date();
    }
    return labels;
}

}  // namespace bremlo
