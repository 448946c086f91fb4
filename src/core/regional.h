#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "core/civil_time.h"

namespace bremlo {

// The one place that turns values into text and back by the user's regional settings.
class Regional {
  public:
    explicit Regional(const QLocale& locale = QLocale::system());

    const QLocale& locale() const { return locale_; }

    // The short date, one blank, the long time; the date alone at midnight; the time alone on the
    // zero date. Four-digit years, no time-zone name.
    QString dateTimeText(DateTime t) const;
    // Reads the forms dateTimeText writes; nullopt when the text is none of them.
    std::optional<DateTime> parseDateTime(const QString& text) const;

    // A number as the user's settings write it, with up to `digits` significant digits, E notation
    // for very small or large values, an ASCII minus and no digit grouping.
    QString numberText(double value, int digits = 15) const;
    // A single-precision number: up to 7 significant digits.
    QString singleText(float value) const { return numberText(static_cast<double>(value), 7); }
    // A number typed by the user, read with the locale's decimal separator; nullopt when not a number.
    std::optional<double> parseNumber(const QString& text) const;

    // A number as it goes into a query text: "." as decimal separator and an ASCII exponent.
    static QString queryNumber(double value, int digits = 15);

  private:
    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
};

// A count in the number format "# ### ###": digit places filled from the right, the blanks between
// the groups always printed, digits beyond seven in front of the first group.
QString countText(qint64 count);

// Rounds to the nearest whole number, an exact half going to the even neighbour.
double roundHalfEven(double value);

}  // namespace bremlo
