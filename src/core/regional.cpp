/*
 * Writes dates, times and numbers as text in the user's regional form and reads them back. The
 * constructor adjusts the locale's formats once, and dateTimeText and parseDateTime share them, so
 * both sides agree on the form. Numbers go through formatNumber, which gets its digits from
 * decompose; numberText and queryNumber differ only in the decimal separator they pass.
 * parseNumber checks the shape of a text before converting it.
 */
#include "core/regional.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <charconv>
#include <cmath>

namespace bremlo {
namespace {

// Qt's short dates may have two-digit years; the text is read back later, so write four.
QString fourDigitYear(QString format) {
    // The check keeps a format that already has "yyyy" from growing to eight letters; "dd.MM.yy"
    // becomes "dd.MM.yyyy".
    if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// Qt's long time formats end in a time-zone name; date-times here have no time zone.
QString withoutTimeZone(QString format) {
    format.remove(QRegularExpression(QStringLiteral("\\s*t+")));
    return format.trimmed();
}

// Mantissa digits and decimal exponent of |value| to `digits` significant digits, trailing zeros cut.
void decompose(double value, int digits, QString& mantissa, int& exponent) {
    char buffer[64];
    // The precision counts the digits after the point, hence digits - 1. With 15 digits, 1250 is
    // written as "1.25000000000000e+03", which leaves mantissa "125" and exponent 3.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, digits - 1);
    const QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
    const int e = static_cast<int>(text.indexOf(QLatin1Char('e')));
    mantissa = text.left(e);
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.size() > 1 && mantissa.endsWith(QLatin1Char('0'))) mantissa.chop(1);
    exponent = text.mid(e + 1).toInt();
}

QString formatNumber(double value, int digits, QChar decimalPoint) {
    // NaN and the infinities must be caught before decompose, which looks for an "e" that their
    // text does not have.
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    if (value == 0) return QStringLiteral("0");
    QString mantissa;
    int exponent = 0;
    decompose(value, digits, mantissa, exponent);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    // Plain notation covers exponents from -5 to digits - 1. With 15 digits, 1E14 is still written
    // out in full, while 1E15 becomes "1E+15".
    if (exponent < -5 || exponent >= digits) {
        out += mantissa.left(1);
        if (mantissa.size() > 1) out += decimalPoint + mantissa.mid(1);
        out += QStringLiteral("E%1%2")
                   .arg(exponent < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                   .arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent < 0) {
        // The zeros after the separator number one less than the exponent's size: 0.00125 has
        // exponent -3 and mantissa "125", so two zeros go in between.
        out += QLatin1Char('0') + QString(decimalPoint) + QString(-exponent - 1, QLatin1Char('0')) + mantissa;
    } else {
        const int whole = exponent + 1;
        // The trailing zeros cut by decompose are put back here: "125" with exponent 3 needs four
        // whole digits and becomes "1250".
        if (mantissa.size() <= whole) {
            out += mantissa + QString(whole - mantissa.size(), QLatin1Char('0'));
        } else {
            out += mantissa.left(whole) + decimalPoint + mantissa.mid(whole);
        }
    }
    return out;
}

}  // namespace

Regional::Regional(const QLocale& locale)
    : locale_(locale),
      dateFormat_(fourDigitYear(locale.dateFormat(QLocale::ShortFormat))),
      timeFormat_(withoutTimeZone(locale.timeFormat(QLocale::LongFormat))) {
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
}

QString Regional::dateTimeText(DateTime t) const {
    const CivilTime c = t.civil();
    const QString time = locale_.toString(QTime(c.hour, c.minute, c.second), timeFormat_);
    // Tested before midnight, so midnight on the zero date still gives a time and not an empty or
    // dated text.
    if (t.isZeroDate()) return time;
    const QString date = locale_.toString(QDate(c.year, c.month, c.day), dateFormat_);
    if (t.isMidnight()) return date;
    return date + QLatin1Char(' ') + time;
}

std::optional<DateTime> Regional::parseDateTime(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto fromParts = [](const QDate& d, const QTime& t) -> std::optional<DateTime> {
        return DateTime::fromCivil(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    };
    // The date's own blanks decide where the time starts: try every split point.
    for (qsizetype i = trimmed.indexOf(QLatin1Char(' ')); i >= 0;
         i = trimmed.indexOf(QLatin1Char(' '), i + 1)) {
        // With a date format such as "d. M. yyyy" the first blanks lie inside the date; those
        // splits fail to parse and the loop moves on to the next blank.
        const QDate d = locale_.toDate(trimmed.left(i).trimmed(), dateFormat_);
        const QTime t = locale_.toTime(trimmed.mid(i + 1).trimmed(), timeFormat_);
        if (d.isValid() && t.isValid()) return fromParts(d, t);
    }
    const QDate d = locale_.toDate(trimmed, dateFormat_);
    if (d.isValid()) return fromParts(d, QTime(0, 0));
    const QTime t = locale_.toTime(trimmed, timeFormat_);
    // A time alone is added in whole seconds to a default DateTime, the counterpart of the
    // time-only form in dateTimeText.
    if (t.isValid()) return DateTime().addSeconds(t.msecsSinceStartOfDay() / 1000);
    return std::nullopt;
}

QString Regional::numberText(double value, int digits) const {
    QString text = formatNumber(value, digits, locale_.decimalPoint().at(0));
    return text;
}

std::optional<double> Regional::parseNumber(const QString& text) const {
    QString t = text.trimmed();
    // Some locales write negative numbers with the Unicode minus sign, but the pattern below
    // accepts only the ASCII one.
    t.replace(QChar(0x2212), QLatin1Char('-'));
    if (t.isEmpty()) return std::nullopt;
    const QString decimal = locale_.decimalPoint();
    // Only digits, one sign, the locale's decimal separator and an exponent are a number here.
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$"));
    // The separator is escaped because a bare "." would match any character. Group separators have
    // no place in the pattern, so "1 234,5" is refused.
    const QRegularExpression localShape(shape.pattern().arg(QRegularExpression::escape(decimal)));
    if (!localShape.match(t).hasMatch()) return std::nullopt;
    // The C locale reads only "." as decimal separator, so the local one is swapped after the
    // shape has been checked against it.
    t.replace(decimal, QStringLiteral("."));
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return value;
}

QString Regional::queryNumber(double value, int digits) {
    return formatNumber(value, digits, QLatin1Char('.'));
}

QString countText(qint64 count) {
    const bool negative = count < 0;
    QString digits = count == 0 ? QString() : QString::number(negative ? -count : count);
    // Places of "# ### ###" from the right: three, blank, three, blank, the first place with the rest.
    QString out;
    // Cuts up to n digits off the right end; a shorter rest is returned whole and leaves the
    // string empty, so later groups come out empty.
    auto take = [&digits](int n) {
        const QString part = digits.right(n);
        digits.chop(qMin<qsizetype>(n, digits.size()));
        return part;
    };
    // 1234567 splits into "567", "234" and "1" and gives "1 234 567"; 42 gives two blanks and
    // "42", and zero the two blanks alone.
    const QString last = take(3);
    const QString middle = take(3);
    const QString first = digits;
    out = first + QLatin1Char(' ') + middle + QLatin1Char(' ') + last;
    return negative ? QLatin1Char('-') + out : out;
}

double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode; under the default one, 2.5 gives 2 and 3.5
    // gives 4.
    return std::nearbyint(value);
}

}  // namespace bremlo
