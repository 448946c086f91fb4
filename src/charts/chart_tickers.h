#pragma once

#include <qcustomplot.h>

#include <QLocale>

namespace bremlo {

// Seconds from the zero date-time (30 December 1899) to the start of 1970, where the plot's clock
// keys count from.
inline constexpr double kClockKeyOffset = 25569.0 * 86400.0;

// Tick labels of a number axis in the regional settings' digits: digit grouping and decimal
// separator, as many decimals as the tick step needs.
class NumberTicker : public QCPAxisTicker {
  public:
    explicit NumberTicker(const QLocale& locale);

  protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                       int precision) override;

  private:
    QLocale locale_;
};

// Tick labels of a clock axis that stay readable at every zoom: the time of day, to the second when
// the ticks are closer than a minute, with the date on a second line at each new day; the date alone
// when the ticks are a day or more apart. Keys are seconds since 1970 in the log's own clock.
class ClockTicker : public QCPAxisTickerDateTime {
  public:
    explicit ClockTicker(const QLocale& locale);

  protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar formatChar,
                                       int precision) override;

  private:
    QLocale locale_;
};

}  // namespace bremlo
