// The cycle analysis without a window: the analysis options of `cycles` and the summary workbook.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_count.h"
#include "analysis/cycle_summary.h"
#include "analysis/method_file.h"
#include "analysis/signal_correction.h"
#include "batch/command_list.h"
#include "cycles/run_gap.h"
#include "export/summary_export.h"
#include "store/schema.h"

namespace bremlo::batch {
namespace {

// Reads the number in the regional settings' notation. An empty result means that the option was
// absent, since text that is no finite number throws; callers can therefore test presence and
// value apart.
std::optional<double> numberOption(BatchContext& context, const QString& name) {
    const auto text = context.takeOption(name);
    if (!text) return std::nullopt;
    const auto value = context.session().regional().parseNumber(*text);
    if (!value || !std::isfinite(*value))
        throw UsageError(
            QCoreApplication::translate("Bremlo", "%1 trenger et tall, ikke %2").arg(name, *text));
    return value;
}

// --baseline-minutes, --zero and the other analysis settings, each when given.
struct BaselineOptions {
    // An empty member leaves the setting below it alone. Presence decides, not the value, so
    // --zero 0 does replace a zero of 5 from a method file.
    std::optional<double> baselineMinutes;
    std::optional<double> zero;
    std::optional<BaselineMethod> method;
    std::optional<double> holdMinutes;
    std::optional<double> medianMinutes;
    std::optional<double> noiseDepth;
    std::optional<int> noiseLines;
    std::optional<double> gasCelsius;
    std::optional<double> gasAtmospheres;
    std::optional<CycleShape> shape;
    std::optional<double> feedMinutes;
    std::optional<QString> carrier;
    std::optional<QString> ratioColumn;
    std::optional<MinuteSpan> background;
    // The fragment column and its span are either both set or both empty; takeBaselineOptions
    // refuses one without the other.
    std::optional<QString> fragmentColumn;
    std::optional<MinuteSpan> fragmentSpan;

    // Works on its own copy of the settings and replaces what was given on the command line. With
    // holdMinutes 5 underneath and --hold-minutes 10 the result holds 10, while members without an
    // option keep the value they came with.
    AnalysisSettings over(AnalysisSettings settings) const {
        if (background) settings.background = background;
        // Column and span are replaced together, so that a new column is not paired with the span
        // of the old one.
        if (fragmentColumn) {
            settings.fragmentColumn = *fragmentColumn;
            settings.fragmentSpan = fragmentSpan;
        }
        if (baselineMinutes) settings.baselineMinutes = *baselineMinutes;
        if (zero) settings.zero = *zero;
        if (method) settings.baselineMethod = *method;
        if (holdMinutes) settings.holdMinutes = *holdMinutes;
        if (medianMinutes) settings.medianMinutes = *medianMinutes;
        if (noiseDepth) settings.noiseDepth = *noiseDepth;
        if (noiseLines) settings.noiseLines = *noiseLines;
        if (gasCelsius) settings.gasCelsius = *gasCelsius;
        if (gasAtmospheres) settings.gasAtmospheres = *gasAtmospheres;
        if (shape) settings.shape = *shape;
        if (feedMinutes) settings.feedMinutes = *feedMinutes;
        if (carrier) settings.carrier = *carrier;
        if (ratioColumn) settings.ratioColumn = *ratioColumn;
        return settings;
    }
};

// Takes the options shared by cycles and summary, and throws at the first one that is out of
// range. Callers must run it before context.finish(). The checks see the command line alone, not
// the settings the options are later laid over.
BaselineOptions takeBaselineOptions(BatchContext& context) {
    BaselineOptions options;
    options.baselineMinutes = numberOption(context, QStringLiteral("--baseline-minutes"));
    // Zero and negative lengths are caught first to get a message of their own, which leaves the
    // second message to speak of the upper limit.
    if (const auto b = options.baselineMinutes) {
        if (*b <= 0)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--baseline-minutes må være større enn 0"));
        if (!isBaselineLength(*b))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--baseline-minutes kan være høyst %1 (en uke)")
                    .arg(QString::number(kLongestBaselineMinutes)));
    }
    options.zero = numberOption(context, QStringLiteral("--zero"));
    if (const auto method = context.takeOption(QStringLiteral("--baseline-method"))) {
        // An unknown name gives an empty result, which must be refused here: left in the options
        // it would look as if --baseline-method had not been given.
        options.method = baselineMethodNamed(*method);
        if (!options.method)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--baseline-method må være linje eller før, ikke %1")
                    .arg(*method));
    }
    // Zero itself passes, unlike in the above helper of runSummary, which wants more than zero.
    const auto atLeastZero = [&](const char* name) {
        const auto v = numberOption(context, QLatin1String(name));
        if (v && *v < 0)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "%1 kan ikke være negativ").arg(QLatin1String(name)));
        return v;
    };
    options.holdMinutes = atLeastZero("--hold-minutes");
    options.medianMinutes = atLeastZero("--median-minutes");
    options.noiseDepth = atLeastZero("--noise-depth");
    if (const auto lines = numberOption(context, QStringLiteral("--noise-lines"))) {
        // The upper bound keeps the cast to int in range, and the comparison with floor refuses
        // fractions: 2.5 has floor 2 and is turned down, while 3 passes.
        if (*lines < 1 || *lines > 1e6 || *lines != std::floor(*lines))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--noise-lines må være et helt tall, minst 1"));
        options.noiseLines = static_cast<int>(*lines);
    }
    if (const auto ratio = context.takeOption(QStringLiteral("--ratio-column"))) {
        // Trimmed and put in upper case before the check, so "d" is stored as D; the message
        // quotes the text as it was typed.
        const QString letter = ratio->trimmed().toUpper();
        if (!isValueColumn(letter))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--ratio-column må være en kolonnebokstav, ikke %1")
                    .arg(*ratio));
        options.ratioColumn = letter;
    }
    // A span of minutes after the log's first line: both options or neither.
    const auto span = [&](const char* fromName, const char* toName) -> std::optional<MinuteSpan> {
        // Both are taken before either is judged. The tests look at presence, so a start of 0
        // counts as given: 0 and 30 make a span, whereas 0 alone is refused.
        const auto from = numberOption(context, QLatin1String(fromName));
        const auto to = numberOption(context, QLatin1String(toName));
        if (!from && !to) return std::nullopt;
        if (!from || !to)
            throw UsageError(QCoreApplication::translate("Bremlo", "%1 og %2 må gis sammen")
                                 .arg(QLatin1String(fromName), QLatin1String(toName)));
        if (!isMinuteSpan({*from, *to}))
            throw UsageError(QCoreApplication::translate("Bremlo", "%1 må være minst 0 og %2 større enn den")
                                 .arg(QLatin1String(fromName), QLatin1String(toName)));
        return MinuteSpan{*from, *to};
    };
    options.background = span("--background-from", "--background-to");
    const auto fragment = context.takeOption(QStringLiteral("--fragment-column"));
    options.fragmentSpan = span("--fragment-from", "--fragment-to");
    // Half a span has already thrown inside span, so what is left to catch is a column without a
    // span or a span without a column.
    if (fragment.has_value() != options.fragmentSpan.has_value())
        throw UsageError(QCoreApplication::translate(
            "Bremlo", "--fragment-column, --fragment-from og --fragment-to må gis sammen"));
    if (fragment) {
        const QString letter = fragment->trimmed().toUpper();
        if (!isValueColumn(letter))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--fragment-column må være en kolonnebokstav, ikke %1")
                    .arg(*fragment));
        options.fragmentColumn = letter;
    }
    options.gasCelsius = numberOption(context, QStringLiteral("--gas-celsius"));
    options.gasAtmospheres = numberOption(context, QStringLiteral("--gas-atm"));
    // An option that is absent is checked as 0 degrees or 1 atmosphere, so the one that was given
    // is judged by itself. These two values serve the check and are not stored.
    if (!isGasState(options.gasCelsius.value_or(0), options.gasAtmospheres.value_or(1)))
        throw UsageError(QCoreApplication::translate(
            "Bremlo", "--gas-celsius må være over -273,15 og --gas-atm større enn 0"));
    if (const auto shape = context.takeOption(QStringLiteral("--shape"))) {
        options.shape = cycleShapeNamed(*shape);
        if (!options.shape)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--shape må være dypp eller spylt, ikke %1")
                    .arg(*shape));
    }
    options.feedMinutes = numberOption(context, QStringLiteral("--feed-minutes"));
    // The feed time is held to the same limits as the baseline length.
    if (options.feedMinutes && !isBaselineLength(*options.feedMinutes))
        throw UsageError(
            QCoreApplication::translate("Bremlo", "--feed-minutes må være større enn 0 og høyst %1")
                .arg(kLongestBaselineMinutes));
    if (const auto carrier = context.takeOption(QStringLiteral("--carrier"))) {
        options.carrier = carrier->trimmed().toUpper();
        if (!isCarrierLetter(*options.carrier))
            throw UsageError(QCoreApplication::translate(
                                 "Bremlo", "--carrier må være en kolonnebokstav fra C til L, ikke %1")
                                 .arg(*carrier));
    }
    return options;
}

}  // namespace

// Turns the options into preset answers for the finder's dialogs, then lets findCyclesWith do the
// search as it would with a window. The options are taken and checked before the search begins.
int runCycles(BatchContext& context) {
    ScriptedWindow& window = context.window();
    // The answer is filed under the title of the input box, so this text must match the one the
    // box is opened with, in the language installed.
    if (const auto offset = context.takeOption(QStringLiteral("--offset")))
        window.setInputAnswer(QCoreApplication::translate("Bremlo", "Start søking"), *offset);
    if (const auto threshold = context.takeOption(QStringLiteral("--threshold")))
        window.setInputAnswer(QCoreApplication::translate("Bremlo", "Minste verdi"), *threshold);
    window.setQuestionAnswer(!context.takeFlag(QStringLiteral("--no")));
    FinderReading reading;
    if (const auto gap = context.takeOption(QStringLiteral("--gap"))) {
        // An empty result from parseRunGap means that the text was refused. Without --gap, the
        // reading keeps its default.
        reading.runGapSeconds = parseRunGap(*gap);
        if (!reading.runGapSeconds) throw UsageError(runGapRefusal(*gap));
    }
    const auto methodFile = context.takeOption(QStringLiteral("--method"));
    const BaselineOptions options = takeBaselineOptions(context);
    context.finish();
    // A bad method file is named before the search.
    const std::optional<AnalysisSettings> method =
        methodFile ? std::optional(readMethodFile(*methodFile)) : std::nullopt;
    Session& session = context.session();
    // The settings are passed as a function, so the kept ones are loaded when the finder asks for
    // them, and not at all when a method file was given. The function refers to locals here, which
    // live until findCyclesWith returns.
    return exitStatus(findCyclesWith(
        session, [&] { return options.over(method ? *method : loadAnalysisSettings(session)); }, reading));
}

// Builds the settings in layers, each overriding the one before: defaults, then a method file or
// else the last search and the kept settings, then the command line. With a baseline of 10 minutes
// from the search, --baseline-minutes 15 gives 15.
int runSummary(BatchContext& context) {
    Session& session = context.session();
    if (const auto name = context.takeOption(QStringLiteral("--name")))
        context.window().setInputAnswer(QCoreApplication::translate("Bremlo", "Filnavn"), *name);
    // B and S0 as the cycle finder used them unless given (without its data file there is nothing to
    // sum up); the experiment's figures only when given.
    // A method file gives every setting; the options below change it.
    const auto method = context.takeOption(QStringLiteral("--method"));
    AnalysisSettings settings;
    if (method) {
        settings = readMethodFile(*method);
    } else {
        std::optional<CycleSearch> search;
        try {
            search = readCycleSearch(session);
        } catch (const Error&) {
            // The summary itself says that the file cannot be read.
        }
        // Without a search result the defaults for these two stand, unless an option below changes
        // them.
        if (search) {
            settings.baselineMinutes = search->baselineMinutes;
            settings.zero = search->zero;
        }
        // The shape and its settings as Bremlo.ini keeps them, so that the cycles read as they were found.
        try {
            // Loaded into a separate object, so a failure leaves the settings gathered so far as
            // they were. Just the shape, feed time and carrier are copied, which keeps the
            // baseline length and zero of the search.
            const AnalysisSettings kept = loadAnalysisSettings(session);
            settings.shape = kept.shape;
            settings.feedMinutes = kept.feedMinutes;
            settings.carrier = kept.carrier;
        } catch (const Error&) {
            // The baseline line the file holds is named by the finder and the window; the defaults serve
            // here.
        }
    }
    settings = takeBaselineOptions(context).over(settings);
    const auto flow = numberOption(context, QStringLiteral("--flow"));
    const auto feed = numberOption(context, QStringLiteral("--feed"));
    const auto mass = numberOption(context, QStringLiteral("--mass"));
    const auto blank = numberOption(context, QStringLiteral("--blank"));
    // One of the four is enough to require flow, feed and mass, so --blank alone is refused; a
    // missing blank counts as 0. With none given, an experiment from the method file stays in
    // force.
    if (flow || feed || mass || blank) {
        if (!flow || !feed || !mass)
            throw UsageError(QCoreApplication::translate("Bremlo", "--flow, --feed og --mass må gis sammen"));
        if (*flow <= 0 || *feed <= 0 || *mass <= 0)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--flow, --feed og --mass må være større enn 0"));
        const Experiment experiment{*flow, *feed, *mass, blank.value_or(0)};
        if (const auto problem = experimentProblem(experiment)) throw UsageError(*problem);
        settings.experiment = experiment;
    }
    if (const auto blankLog = context.takeOption(QStringLiteral("--blank-log"))) {
        // Both kinds of slash are refused on every platform, since a bare file name is wanted and
        // not a path.
        if (blankLog->contains(QLatin1Char('/')) || blankLog->contains(QLatin1Char('\\')))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--blank-log tar et filnavn i programmappen, ikke %1")
                    .arg(*blankLog));
        settings.blankLog = blankLog->trimmed();
    }
    const auto above = [&](const char* name) {
        const auto v = numberOption(context, QLatin1String(name));
        if (v && *v <= 0)
            throw UsageError(
                QCoreApplication::translate("Bremlo", "%1 må være større enn 0").arg(QLatin1String(name)));
        return v;
    };
    if (const auto length = above("--bed-length")) settings.bedLength = length;
    if (const auto velocity = above("--velocity")) settings.velocity = velocity;
    // Tests the merged settings, so a bed length from the method file is enough for --velocity. A
    // method file with a velocity but no bed length is refused in the same way unless --bed-length
    // is added.
    if (settings.velocity && !settings.bedLength)
        throw UsageError(QCoreApplication::translate("Bremlo", "--velocity trenger --bed-length"));
    if (const auto molarMass = above("--molar-mass")) settings.molarMass = *molarMass;
    if (const auto model = context.takeOption(QStringLiteral("--model"))) {
        const auto choice = modelChoiceNamed(*model);
        if (!choice)
            throw UsageError(
                QCoreApplication::translate(
                    "Bremlo", "--model må være linear, exponential, residual eller best, ikke %1")
                    .arg(*model));
        settings.stabilityModel = *choice;
    }
    if (const auto ahead = numberOption(context, QStringLiteral("--cycles-ahead"))) {
        // The limit of 1e9 lies below the largest 32-bit int, 2147483647, so the cast cannot
        // overflow.
        if (*ahead < 1 || *ahead > 1e9 || *ahead != std::floor(*ahead))
            throw UsageError(
                QCoreApplication::translate("Bremlo", "--cycles-ahead må være et helt tall, minst 1"));
        settings.cyclesAhead = static_cast<int>(*ahead);
    }
    // Must come after the last option is taken and before the summary is made, so that a faulty
    // call stops before that work.
    context.finish();
    CycleData written;
    const Outcome outcome =
        summaryCommand(session, settings, &written, method ? QFileInfo(*method).fileName() : QString());
    // The figures in written are printed for a finished summary alone; other outcomes just give
    // their exit status. The stream is local to this block and flushes when it is destroyed, ahead
    // of what main does next.
    if (outcome == Outcome::Done) {
        QTextStream out(stdout);
        out << figureTableText(written.figures, session.regional(), kPrintedDigits);
        const auto interval = written.intervalSeconds;
        // The interval may be absent, so its text is made only when there is one to read.
        const QString note = mergeNote(interval, written.figures,
                                       interval ? session.regional().numberText(*interval, 4) : QString());
        if (!note.isEmpty()) out << note << "\n";
        // Worked out from the figures just written and the same merged settings, so the printed
        // text agrees with the options of this run.
        out << stabilityText(capacityStability(written.figures, {}, settings), session.regional(),
                             kPrintedDigits);
    }
    return exitStatus(outcome);
}

}  // namespace bremlo::batch
