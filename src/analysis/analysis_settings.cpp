/*
 * Stores the analysis settings as text in the program folder's INI file and reads them back.
 * Loading starts from a default AnalysisSettings and replaces a field when the stored text passes
 * that field's check, so a bad or missing line usually leaves a usable default; a bad baseline
 * length is the exception and stops the loading with an Error. Saving writes to the same keys and
 * removes the key of an optional value that is unset, so an earlier choice does not return at the
 * next load. The name functions and range checks are shared by both directions or by callers, and
 * no state is kept between calls.
 */
#include "analysis/analysis_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <cmath>

#include "analysis/cycle_data_file.h"
#include "analysis/cycle_summary.h"
#include "analysis/signal_correction.h"
#include "core/config.h"
#include "core/error.h"
#include "core/program_files.h"
#include "core/textfiles.h"
#include "store/schema.h"
#include "store/session.h"

namespace bremlo {
namespace {

// The part before the slash becomes the [analysis] section of the file. Loading and saving share
// these constants; a renamed key makes loading miss the value in files already written.
const QString kBaseline = QStringLiteral("analysis/baselineMinutes");
const QString kZero = QStringLiteral("analysis/zero");
const QString kFlow = QStringLiteral("analysis/flow");
const QString kFeed = QStringLiteral("analysis/feed");
const QString kMass = QStringLiteral("analysis/mass");
const QString kBlank = QStringLiteral("analysis/blank");
const QString kMethod = QStringLiteral("analysis/baselineMethod");
const QString kHold = QStringLiteral("analysis/holdMinutes");
const QString kMedian = QStringLiteral("analysis/medianMinutes");
const QString kNoiseDepth = QStringLiteral("analysis/noiseDepth");
const QString kNoiseLines = QStringLiteral("analysis/noiseLines");
const QString kCelsius = QStringLiteral("analysis/gasCelsius");
const QString kAtmospheres = QStringLiteral("analysis/gasAtmospheres");
const QString kMolarMass = QStringLiteral("analysis/molarMass");
const QString kBedLength = QStringLiteral("analysis/bedLength");
const QString kRatioColumn = QStringLiteral("analysis/ratioColumn");
const QString kBackgroundFrom = QStringLiteral("analysis/backgroundFrom");
const QString kBackgroundTo = QStringLiteral("analysis/backgroundTo");
const QString kFragmentColumn = QStringLiteral("analysis/fragmentColumn");
const QString kFragmentFrom = QStringLiteral("analysis/fragmentFrom");
const QString kFragmentTo = QStringLiteral("analysis/fragmentTo");
const QString kVelocity = QStringLiteral("analysis/velocity");
const QString kModel = QStringLiteral("analysis/stabilityModel");
const QString kCyclesAhead = QStringLiteral("analysis/cyclesAhead");
const QString kShape = QStringLiteral("analysis/shape");
const QString kFeedMinutes = QStringLiteral("analysis/feedMinutes");
const QString kCarrier = QStringLiteral("analysis/carrier");
const QString kBlankLog = QStringLiteral("analysis/blankLog");

QString configFile(const Session& session) {
    return session.file(QLatin1String(kConfigFile));
}

std::optional<double> number(const QSettings& settings, const QString& key) {
    bool ok = false;
    const double value = settings.value(key).toString().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// These words are stored in users' files: a changed spelling would no longer be recognised by
// baselineMethodNamed, and the load would fall back to the default method.
QString baselineMethodName(BaselineMethod method) {
    return method == BaselineMethod::Before ? QStringLiteral("før") : QStringLiteral("linje");
}

// Compares with the names baselineMethodName gives, so each spelling stands in one place. The
// match is exact and case-sensitive; the empty text of a missing key matches neither.
std::optional<BaselineMethod> baselineMethodNamed(const QString& name) {
    if (name == baselineMethodName(BaselineMethod::Line)) return BaselineMethod::Line;
    if (name == baselineMethodName(BaselineMethod::Before)) return BaselineMethod::Before;
    return std::nullopt;
}

// Stored in the file just like the method names, so the same care applies to changing a word here.
QString cycleShapeName(CycleShape shape) {
    return shape == CycleShape::PurgedBed ? QStringLiteral("spylt") : QStringLiteral("dypp");
}

// A new shape needs a line here as well as a name above, or it can be saved but not read back.
std::optional<CycleShape> cycleShapeNamed(const QString& name) {
    if (name == cycleShapeName(CycleShape::Dip)) return CycleShape::Dip;
    if (name == cycleShapeName(CycleShape::PurgedBed)) return CycleShape::PurgedBed;
    return std::nullopt;
}

// Upper case only: "d" is refused, so the loader trims and upper-cases the text before asking. Two
// letters such as "CD" are refused by the size test.
bool isCarrierLetter(const QString& letter) {
    return letter.isEmpty() ||
           (letter.size() == 1 && letter.at(0) >= QLatin1Char('C') && letter.at(0) <= QLatin1Char('L'));
}

// Both comparisons are false for NaN, so an undefined temperature or pressure is refused too.
bool isGasState(double celsius, double atmospheres) {
    return celsius > -273.15 && atmospheres > 0;
}

// 10080 passes, 0 and NaN do not.
bool isBaselineLength(double minutes) {
    return minutes > 0 && minutes <= kLongestBaselineMinutes;
}

AnalysisSettings loadAnalysisSettings(const Session& session) {
    const QSettings settings(configFile(session), QSettings::IniFormat);
    AnalysisSettings result;
    // An absent key keeps the default silently, while a key that is present but unreadable or out
    // of range throws, with the text as it stands in the file and the default that deleting the
    // line would give.
    if (settings.contains(kBaseline)) {
        const auto b = number(settings, kBaseline);
        if (!b || !isBaselineLength(*b))
            throw Error(QCoreApplication::translate(
                            "Bremlo",
                            "Linja baselineMinutes=%1 under [analysis] i «%2» er ingen grunnlinje: "
                            "den må være et tall større enn 0 og høyst %3 minutter. Rett linja i "
                            "fila, eller slett den, så brukes %4 minutter.")
                            .arg(settings.value(kBaseline).toString(), configFile(session),
                                 QString::number(kLongestBaselineMinutes),
                                 QString::number(AnalysisSettings{}.baselineMinutes)));
        result.baselineMinutes = *b;
    }
    // Any finite number counts, negative ones too, and 0 stands in for a missing one.
    result.zero = number(settings, kZero).value_or(0);
    if (const auto method = baselineMethodNamed(settings.value(kMethod).toString()))
        result.baselineMethod = *method;
    if (const auto v = number(settings, kHold); v && *v >= 0) result.holdMinutes = *v;
    if (const auto v = number(settings, kMedian); v && *v >= 0) result.medianMinutes = *v;
    if (const auto v = number(settings, kNoiseDepth); v && *v >= 0) result.noiseDepth = *v;
    // The upper limit is tested before the cast, so the conversion to int cannot overflow, and the
    // floor test refuses fractions: 3 is taken, 2.5 leaves the default.
    if (const auto v = number(settings, kNoiseLines); v && *v >= 1 && *v <= 1e6 && *v == std::floor(*v))
        result.noiseLines = static_cast<int>(*v);
    if (const auto shape = cycleShapeNamed(settings.value(kShape).toString())) result.shape = *shape;
    // Has the same range as the baseline length, but a value outside it is ignored instead of
    // thrown.
    if (const auto v = number(settings, kFeedMinutes); v && isBaselineLength(*v)) result.feedMinutes = *v;
    // An empty text passes isCarrierLetter, so a missing key sets no carrier, while " d" is read
    // as "D".
    if (const QString carrier = settings.value(kCarrier).toString().trimmed().toUpper();
        isCarrierLetter(carrier))
        result.carrier = carrier;
    // Temperature and pressure are judged as a pair, with the default filling in for a missing
    // one. If the pair is no gas state, both defaults stay: 30 °C with 0 atm changes neither
    // field.
    const auto celsius = number(settings, kCelsius);
    const auto atmospheres = number(settings, kAtmospheres);
    if (isGasState(celsius.value_or(result.gasCelsius), atmospheres.value_or(result.gasAtmospheres))) {
        result.gasCelsius = celsius.value_or(result.gasCelsius);
        result.gasAtmospheres = atmospheres.value_or(result.gasAtmospheres);
    }
    if (const auto v = number(settings, kMolarMass); v && *v > 0) result.molarMass = *v;
    if (const auto v = number(settings, kBedLength); v && *v > 0) result.bedLength = v;
    // The velocity counts only together with a bed length, so the bed length must be read before
    // it.
    if (const auto v = number(settings, kVelocity); v && *v > 0 && result.bedLength) result.velocity = v;
    if (const auto model = modelChoiceNamed(settings.value(kModel).toString()))
        result.stabilityModel = *model;
    // The limit of 1e9 lies below the largest 32-bit int, so the cast is in range.
    if (const auto v = number(settings, kCyclesAhead); v && *v >= 1 && *v <= 1e9 && *v == std::floor(*v))
        result.cyclesAhead = static_cast<int>(*v);
    if (const QString ratio = settings.value(kRatioColumn).toString().trimmed().toUpper();
        isValueColumn(ratio))
        result.ratioColumn = ratio;
    // Gives a span only when both ends are numbers and isMinuteSpan accepts them; one end alone
    // counts as no span.
    const auto span = [&](const QString& from, const QString& to) -> std::optional<MinuteSpan> {
        const auto a = number(settings, from);
        const auto b = number(settings, to);
        if (!a || !b || !isMinuteSpan({*a, *b})) return std::nullopt;
        return MinuteSpan{*a, *b};
    };
    result.background = span(kBackgroundFrom, kBackgroundTo);
    // The column is set only when its span is valid, and the span is read only when the column is
    // valid, so neither is loaded without the other.
    if (const QString other = settings.value(kFragmentColumn).toString().trimmed().toUpper();
        isValueColumn(other)) {
        result.fragmentSpan = span(kFragmentFrom, kFragmentTo);
        if (result.fragmentSpan) result.fragmentColumn = other;
    }
    result.blankLog = settings.value(kBlankLog).toString().trimmed();
    // All or nothing: one missing or non-positive figure among flow, feed and mass leaves the
    // experiment unset. The blank may be missing and then counts as 0.
    const auto flow = number(settings, kFlow);
    const auto feed = number(settings, kFeed);
    const auto mass = number(settings, kMass);
    if (flow && feed && mass && *flow > 0 && *feed > 0 && *mass > 0)
        result.experiment = Experiment{*flow, *feed, *mass, number(settings, kBlank).value_or(0)};
    return result;
}

// Nothing is range-checked here, so the caller must hold the limits the loader asks for: a
// baseline length of 0 would be written and make the next load throw. Other keys already in the
// file are left as they are.
void saveAnalysisSettings(const Session& session, const AnalysisSettings& analysis) {
    const QString fileName = configFile(session);
    QSettings settings(fileName, QSettings::IniFormat);
    settings.setValue(kBaseline, cNumber(analysis.baselineMinutes));
    settings.setValue(kZero, cNumber(analysis.zero));
    settings.setValue(kMethod, baselineMethodName(analysis.baselineMethod));
    settings.setValue(kHold, cNumber(analysis.holdMinutes));
    settings.setValue(kMedian, cNumber(analysis.medianMinutes));
    settings.setValue(kNoiseDepth, cNumber(analysis.noiseDepth));
    settings.setValue(kNoiseLines, QString::number(analysis.noiseLines));
    settings.setValue(kCelsius, cNumber(analysis.gasCelsius));
    settings.setValue(kAtmospheres, cNumber(analysis.gasAtmospheres));
    settings.setValue(kMolarMass, cNumber(analysis.molarMass));
    settings.setValue(kModel, modelChoiceName(analysis.stabilityModel));
    settings.setValue(kCyclesAhead, QString::number(analysis.cyclesAhead));
    if (analysis.ratioColumn.isEmpty())
        settings.remove(kRatioColumn);
    else
        settings.setValue(kRatioColumn, analysis.ratioColumn);
    // Each is kept or removed on its own, so a velocity may be stored without a bed length; the
    // loader then passes over it.
    for (const auto& [key, value] :
         {std::pair{kBedLength, analysis.bedLength}, std::pair{kVelocity, analysis.velocity}}) {
        if (value)
            settings.setValue(key, cNumber(*value));
        else
            settings.remove(key);
    }
    // Writes or removes both ends together, since the loader discards a span with one end.
    const auto keepSpan = [&](const QString& from, const QString& to, const std::optional<MinuteSpan>& span) {
        if (span) {
            settings.setValue(from, cNumber(span->from));
            settings.setValue(to, cNumber(span->to));
        } else {
            settings.remove(from);
            settings.remove(to);
        }
    };
    keepSpan(kBackgroundFrom, kBackgroundTo, analysis.background);
    // A column without a span, or a span without a column, is saved as no fragment at all, and all
    // three keys are removed.
    const bool fragment = !analysis.fragmentColumn.isEmpty() && analysis.fragmentSpan;
    keepSpan(kFragmentFrom, kFragmentTo, fragment ? analysis.fragmentSpan : std::nullopt);
    if (fragment)
        settings.setValue(kFragmentColumn, analysis.fragmentColumn);
    else
        settings.remove(kFragmentColumn);
    settings.setValue(kShape, cycleShapeName(analysis.shape));
    settings.setValue(kFeedMinutes, cNumber(analysis.feedMinutes));
    if (analysis.carrier.isEmpty())
        settings.remove(kCarrier);
    else
        settings.setValue(kCarrier, analysis.carrier);
    if (analysis.blankLog.isEmpty())
        settings.remove(kBlankLog);
    else
        settings.setValue(kBlankLog, analysis.blankLog);
    // Without an experiment all four keys go, or the old figures would bring the experiment back
    // at the next load.
    if (analysis.experiment) {
        settings.setValue(kFlow, cNumber(analysis.experiment->flow));
        settings.setValue(kFeed, cNumber(analysis.experiment->feed));
        settings.setValue(kMass, cNumber(analysis.experiment->mass));
        settings.setValue(kBlank, cNumber(analysis.experiment->blank));
    } else {
        for (const QString& key : {kFlow, kFeed, kMass, kBlank}) settings.remove(key);
    }
    // QSettings otherwise puts off the writing, possibly to its destructor, where a failure could
    // no longer be reported. The status is therefore read only after sync.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw fileError(QCoreApplication::translate("Bremlo", "skrive til"), fileName,
                        QStringLiteral("skrivefeil"));
}

}  // namespace bremlo
