/*
 * Turns the analysed column into the SQL expression the figures read, with the ratio, background
 * and fragment corrections folded into it, and words those corrections as method lines.
 * signalCorrection builds the expression from the inside out: the divided column first, then less
 * the background, then less the fragment share, measuring each constant by a query on DataLinjer.
 * It hands back the constants beside the expression. correctionLines pairs them with the settings,
 * so it wants the result measured with those same settings.
 */
#include "analysis/signal_correction.h"

#include <QCoreApplication>
#include <cmath>

#include "analysis/cycle_data_file.h"
#include "core/error.h"
#include "core/regional.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// A text of the Metode sheet and the cycle data file: in the program's language when shown.
QString say(const char* text, bool shown) {
    // The literals are themselves the Norwegian source text, so the untranslated branch gives the
    // same words whatever language the program runs in.
    return shown ? QCoreApplication::translate("Bremlo", text) : QString::fromUtf8(text);
}

// The numbers go through `regional` in both cases; `shown` only picks the language of the words
// around them.
QString spanText(const MinuteSpan& span, const Regional& regional, bool shown = true) {
    return say(QT_TRANSLATE_NOOP("Bremlo", "minutt %1 til %2 etter loggens første linje"), shown)
        .arg(regional.numberText(span.from), regional.numberText(span.to));
}

// The first line's time, in seconds; nullopt for an empty table.
std::optional<std::int64_t> firstTime(Connection& connection) {
    // An empty table gives no row and a null time gives another type than integer; both end as
    // nullopt, so the caller has a single case to handle.
    Statement first(connection, QStringLiteral("Select DatoTid from DataLinjer order by ID limit 1"));
    if (!first.step() || first.columnType(0) != ValueType::Integer) return std::nullopt;
    return first.columnInteger(0);
}

// Binds the span's seconds as ?1 and ?2.
void bindSpan(Statement& statement, std::int64_t first, const MinuteSpan& span) {
    // Bound as doubles so that parts of a minute count: a span from 1.5 starts 90 seconds after
    // the first line. Both ends belong to the span, since the queries compare with >= and <=.
    statement.bind(1, static_cast<double>(first) + span.from * 60);
    statement.bind(2, static_cast<double>(first) + span.to * 60);
}

// The brackets keep a negative constant one operand when it is spliced in after a minus sign or
// before a multiplication.
QString number(double value) {
    return QStringLiteral("(%1)").arg(cNumber(value));
}

}  // namespace

// The finite checks come first because NaN and infinity would make the range tests meaningless. A
// span of no length is refused, as `to` must lie strictly after `from`.
bool isMinuteSpan(const MinuteSpan& span) {
    return std::isfinite(span.from) && std::isfinite(span.to) && span.from >= 0 && span.to > span.from &&
           span.to <= kLongestSpanMinutes;
}

SignalCorrection signalCorrection(Connection& connection, const QString& letter,
                                  const AnalysisSettings& settings, const Regional& regional) {
    SignalCorrection correction;
    // Every later step wraps this text, so the ratio is taken line by line before anything is
    // subtracted.
    QString base = columnExpression(
        settings.ratioColumn.isEmpty() ? letter : letter + QLatin1Char('/') + settings.ratioColumn);
    correction.expression = base;
    const bool fragment = !settings.fragmentColumn.isEmpty() && settings.fragmentSpan;
    if (!settings.background && !fragment) return correction;
    const std::optional<std::int64_t> first = firstTime(connection);
    // A log without a first time has nothing to place the spans against. The plain or divided
    // column is returned with no constants set, and no error is thrown.
    if (!first) return correction;
    // Stays 0 when no background is set, so that the fragment factor below can subtract it in
    // either case.
    double background = 0;
    if (const auto& span = settings.background) {
        Statement mean(connection,
                       QStringLiteral("Select count(%1), avg(%1) from DataLinjer where DatoTid >= ?1 "
                                      "and DatoTid <= ?2 and %1 is not null")
                           .arg(base));
        bindSpan(mean, *first, *span);
        // An aggregate query gives a row even when no line matches, so it is the count that
        // reveals an empty span.
        if (!mean.step() || mean.columnInteger(0) == 0)
            throw Error(QCoreApplication::translate(
                            "Bremlo", "Bakgrunnen kan ikke måles: ingen linjer med verdi fra %1.")
                            .arg(spanText(*span, regional)));
        background = mean.columnDouble(1);
        correction.background = background;
        correction.expression = QStringLiteral("(%1 - %2)").arg(base, number(background));
    }
    if (fragment) {
        const QString other = columnExpression(settings.fragmentColumn);
        const MinuteSpan& span = *settings.fragmentSpan;
        // Both means come from the same lines. If each skipped only its own nulls, they could
        // describe different stretches of gas and their quotient would be no factor.
        Statement means(connection, QStringLiteral("Select count(*), avg(%1), avg(%2) from DataLinjer where "
                                                   "DatoTid >= ?1 and DatoTid <= ?2 and %1 is not null and "
                                                   "%2 is not null")
                                        .arg(base, other));
        bindSpan(means, *first, span);
        if (!means.step() || means.columnInteger(0) == 0)
            throw Error(QCoreApplication::translate(
                            "Bremlo",
                            "Fragmentkorreksjonen kan ikke måles: ingen linjer med verdi i både "
                            "kolonne %1 og %2 fra %3.")
                            .arg(letter, settings.fragmentColumn, spanText(span, regional)));
        const double otherMean = means.columnDouble(2);
        // The mean of a column less a constant is the column's mean less that constant, so the
        // background can be taken off here instead of in the query. With means 5.2 and 10 and a
        // background of 0.2, f is (5.2 − 0.2) / 10 = 0.5. A zero mean gives infinity or NaN here,
        // and the test below turns that into the error.
        const double f = (means.columnDouble(1) - background) / otherMean;
        if (otherMean == 0 || !std::isfinite(f))
            throw Error(QCoreApplication::translate(
                            "Bremlo", "Fragmentkorreksjonen kan ikke måles: kolonne %1 er 0 i middel fra %2.")
                            .arg(settings.fragmentColumn, spanText(span, regional)));
        correction.fragmentFactor = f;
        // Wraps whatever the expression is by now, with the background already subtracted if there
        // is one.
        correction.expression = QStringLiteral("(%1 - %2 * %3)").arg(correction.expression, number(f), other);
    }
    return correction;
}

// The settings decide which corrections are described, and the measured constants get a line of
// their own only when they exist. For an empty log the description therefore stands without a
// level or factor.
std::vector<MethodLine> correctionLines(const AnalysisSettings& settings, const SignalCorrection& correction,
                                        const Regional& regional, bool shown) {
    std::vector<MethodLine> lines;
    if (settings.background) {
        lines.push_back({say(QT_TRANSLATE_NOOP("Bremlo", "Bakgrunn"), shown), std::nullopt,
                         say(QT_TRANSLATE_NOOP("Bremlo", "middel over %1, trukket fra hver linje"), shown)
                             .arg(spanText(*settings.background, regional, shown))});
        if (correction.background)
            lines.push_back(
                {say(QT_TRANSLATE_NOOP("Bremlo", "Bakgrunnsnivå"), shown), correction.background, {}});
    }
    if (!settings.fragmentColumn.isEmpty() && settings.fragmentSpan) {
        lines.push_back(
            {say(QT_TRANSLATE_NOOP("Bremlo", "Fragmentkorreksjon"), shown), std::nullopt,
             say(QT_TRANSLATE_NOOP("Bremlo", "S′ = S − f · S(%1), f målt på ren gass over %2"), shown)
                 .arg(settings.fragmentColumn, spanText(*settings.fragmentSpan, regional, shown))});
        if (correction.fragmentFactor)
            lines.push_back(
                {say(QT_TRANSLATE_NOOP("Bremlo", "Fragmentfaktor f"), shown), correction.fragmentFactor, {}});
    }
    return lines;
}

}  // namespace bremlo
