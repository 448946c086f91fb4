/*
 * Turns analysis settings into the lines of a small text file and back, through one constant table
 * whose entries hold a setting's name together with its writer and its reader. Writing walks down
 * the table and joins each name to its value. Reading goes in two steps: each line is looked up in
 * the table and its value put into a Reading, then the settings that depend on one another are
 * checked together once the last line is in. That order lets the lines of a file stand in any
 * sequence. A value that is refused ends the reading with an exception naming the line, so a
 * caller gets a complete set of settings or none.
 */
#include "analysis/method_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <map>

#include "analysis/analysis_settings.h"
#include "analysis/cycle_data_file.h"
#include "analysis/cycle_summary.h"
#include "analysis/signal_correction.h"
#include "core/error.h"
#include "core/file_write.h"
#include "core/textfiles.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// The settings as a method file is read: the experiment's figures apart until all of them are known.
struct Reading {
    // Starts from the defaults, which is how a setting absent from the file keeps its own.
    AnalysisSettings settings;
    std::optional<double> flow, feed, mass, blank;
    // The two ends of a span stand on separate lines, so each waits here until parseMethod can
    // pair them.
    std::optional<double> backgroundFrom, backgroundTo, fragmentFrom, fragmentTo;
};

std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

// None becomes an empty text, which readOptional turns back into none, so an unset value survives
// being written and read.
QString optionalNumber(const std::optional<double>& value) {
    return value ? cNumber(*value) : QString();
}

// An empty text is none; anything else must be a number the test accepts.
bool readOptional(std::optional<double>& into, const QString& text, bool (*accepts)(double)) {
    // An empty value clears a default too. The line "velocity;" therefore says that there is none,
    // while a file without the line leaves the default standing.
    if (text.isEmpty()) {
        into.reset();
        return true;
    }
    const auto v = number(text);
    // The number is tested before it is stored, so a refused text leaves the target as it was.
    if (!v || !accepts(*v)) return false;
    into = v;
    return true;
}

bool readNumber(double& into, const QString& text, bool (*accepts)(double)) {
    const auto v = number(text);
    if (!v || !accepts(*v)) return false;
    into = *v;
    return true;
}

bool readWhole(int& into, const QString& text) {
    const auto v = number(text);
    // The limit of 1e9 lies below the largest 32-bit int, 2147483647, so the cast cannot overflow.
    // The comparison with floor refuses fractions: 2.5 has the floor 2 and fails, while "1e3"
    // passes as 1000.
    if (!v || *v < 1 || *v > 1e9 || *v != std::floor(*v)) return false;
    into = static_cast<int>(*v);
    return true;
}

// An empty text is none; anything else must be a value column's letter.
bool readLetter(QString& into, const QString& text) {
    // Letters are accepted in either case and stored in upper case, so "d" and "D" give the same
    // setting.
    if (!text.isEmpty() && !isValueColumn(text.toUpper())) return false;
    into = text.toUpper();
    return true;
}

// For settings without a range. Infinity and NaN have already been refused by number().
bool anyNumber(double) {
    return true;
}
bool aboveZero(double v) {
    return v > 0;
}
bool atLeastZero(double v) {
    return v >= 0;
}

// One setting of the file: its name, what its value must be (for the message that refuses it), how
// it is written and read.
struct MethodSetting {
    // Both the text written to the file and the key parseMethod looks for, compared with regard to
    // case. Changing a name makes files that hold the old one fail as unknown settings.
    const char* name;
    // Held untranslated and translated when parseMethod builds the refusal, as the table itself is
    // constant. It must fit into the sentence "name må være rule".
    const char* rule;
    QString (*write)(const AnalysisSettings&);
    // Returns false to refuse the text. Some readers have stored the value by then, which does no
    // harm because parseMethod throws and drops the whole Reading.
    bool (*read)(Reading&, const QString&);
};

// The order here is the order of the lines in a written file; reading does not depend on it. A new
// setting needs one entry, which serves both directions, but a rule that ties it to another
// setting belongs after the loop in parseMethod, when both values are known.
const MethodSetting kSettings[] = {
    {"baselineMinutes", QT_TRANSLATE_NOOP("Bremlo", "et tall større enn 0 og høyst 10080 (minutter)"),
     [](const AnalysisSettings& s) { return cNumber(s.baselineMinutes); },
     [](Reading& r, const QString& t) {
         return readNumber(r.settings.baselineMinutes, t, isBaselineLength);
     }},
    {"zero", QT_TRANSLATE_NOOP("Bremlo", "et tall"),
     [](const AnalysisSettings& s) { return cNumber(s.zero); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.zero, t, anyNumber); }},
    {"baselineMethod", QT_TRANSLATE_NOOP("Bremlo", "linje eller før"),
     [](const AnalysisSettings& s) { return baselineMethodName(s.baselineMethod); },
     [](Reading& r, const QString& t) {
         const auto method = baselineMethodNamed(t);
         // An unknown name gives no method; the default then stays untouched and the missing value
         // becomes the refusal.
         if (method) r.settings.baselineMethod = *method;
         return method.has_value();
     }},
    {"holdMinutes", QT_TRANSLATE_NOOP("Bremlo", "et tall på minst 0"),
     [](const AnalysisSettings& s) { return cNumber(s.holdMinutes); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.holdMinutes, t, atLeastZero); }},
    {"medianMinutes", QT_TRANSLATE_NOOP("Bremlo", "et tall på minst 0"),
     [](const AnalysisSettings& s) { return cNumber(s.medianMinutes); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.medianMinutes, t, atLeastZero); }},
    {"noiseDepth", QT_TRANSLATE_NOOP("Bremlo", "et tall på minst 0"),
     [](const AnalysisSettings& s) { return cNumber(s.noiseDepth); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.noiseDepth, t, atLeastZero); }},
    {"noiseLines", QT_TRANSLATE_NOOP("Bremlo", "et helt tall, minst 1"),
     [](const AnalysisSettings& s) { return QString::number(s.noiseLines); },
     [](Reading& r, const QString& t) {
         // Narrows the limit of readWhole for this setting: 2000000 is a whole number below 1e9
         // and passes the first test, but is refused by the second.
         return readWhole(r.settings.noiseLines, t) && r.settings.noiseLines <= 1e6;
     }},
    {"shape", QT_TRANSLATE_NOOP("Bremlo", "dypp eller spylt"),
     [](const AnalysisSettings& s) { return cycleShapeName(s.shape); },
     [](Reading& r, const QString& t) {
         const auto shape = cycleShapeNamed(t);
         if (shape) r.settings.shape = *shape;
         return shape.has_value();
     }},
    {"feedMinutes", QT_TRANSLATE_NOOP("Bremlo", "et tall større enn 0 og høyst 10080 (minutter)"),
     [](const AnalysisSettings& s) { return cNumber(s.feedMinutes); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.feedMinutes, t, isBaselineLength); }},
    {"carrier", QT_TRANSLATE_NOOP("Bremlo", "tom eller en kolonnebokstav fra C til L"),
     [](const AnalysisSettings& s) { return s.carrier; },
     [](Reading& r, const QString& t) {
         if (!isCarrierLetter(t.toUpper())) return false;
         r.settings.carrier = t.toUpper();
         return true;
     }},
    {"ratioColumn", QT_TRANSLATE_NOOP("Bremlo", "tom eller en kolonnebokstav fra C til L"),
     [](const AnalysisSettings& s) { return s.ratioColumn; },
     [](Reading& r, const QString& t) { return readLetter(r.settings.ratioColumn, t); }},
    {"backgroundFrom",
     QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall på minst 0 (minutter etter loggens første linje)"),
     [](const AnalysisSettings& s) { return s.background ? cNumber(s.background->from) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.backgroundFrom, t, atLeastZero); }},
    {"backgroundTo",
     QT_TRANSLATE_NOOP("Bremlo",
                       "tom eller et tall større enn backgroundFrom (minutter etter loggens første linje)"),
     [](const AnalysisSettings& s) { return s.background ? cNumber(s.background->to) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.backgroundTo, t, atLeastZero); }},
    {"fragmentColumn", QT_TRANSLATE_NOOP("Bremlo", "tom eller en kolonnebokstav fra C til L"),
     [](const AnalysisSettings& s) { return s.fragmentSpan ? s.fragmentColumn : QString(); },
     [](Reading& r, const QString& t) { return readLetter(r.settings.fragmentColumn, t); }},
    {"fragmentFrom",
     QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall på minst 0 (minutter etter loggens første linje)"),
     [](const AnalysisSettings& s) {
         // Both ends are written only when the column and the span are set, and the column only
         // with a span. Half a fragment in the settings thus comes out as three empty values,
         // which parseMethod accepts, and not as a file it would refuse.
         return s.fragmentSpan && !s.fragmentColumn.isEmpty() ? cNumber(s.fragmentSpan->from) : QString();
     },
     [](Reading& r, const QString& t) { return readOptional(r.fragmentFrom, t, atLeastZero); }},
    {"fragmentTo",
     QT_TRANSLATE_NOOP("Bremlo",
                       "tom eller et tall større enn fragmentFrom (minutter etter loggens første linje)"),
     [](const AnalysisSettings& s) {
         return s.fragmentSpan && !s.fragmentColumn.isEmpty() ? cNumber(s.fragmentSpan->to) : QString();
     },
     [](Reading& r, const QString& t) { return readOptional(r.fragmentTo, t, atLeastZero); }},
    {"gasCelsius", QT_TRANSLATE_NOOP("Bremlo", "et tall over -273.15"),
     [](const AnalysisSettings& s) { return cNumber(s.gasCelsius); },
     [](Reading& r, const QString& t) {
         // The fixed second argument leaves the temperature to decide the answer. gasAtmospheres
         // has a test of its own, so neither line has to come before the other.
         return readNumber(r.settings.gasCelsius, t, [](double v) { return isGasState(v, 1); });
     }},
    {"gasAtmospheres", QT_TRANSLATE_NOOP("Bremlo", "et tall større enn 0"),
     [](const AnalysisSettings& s) { return cNumber(s.gasAtmospheres); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.gasAtmospheres, t, aboveZero); }},
    {"flow", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall større enn 0 (mL/min ved 0 °C og 1 atm)"),
     [](const AnalysisSettings& s) { return s.experiment ? cNumber(s.experiment->flow) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.flow, t, aboveZero); }},
    {"feed", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall større enn 0 og høyst 1"),
     [](const AnalysisSettings& s) { return s.experiment ? cNumber(s.experiment->feed) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.feed, t, aboveZero); }},
    {"mass", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall større enn 0 (g)"),
     [](const AnalysisSettings& s) { return s.experiment ? cNumber(s.experiment->mass) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.mass, t, aboveZero); }},
    {"blank", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall på minst 0 (min)"),
     [](const AnalysisSettings& s) { return s.experiment ? cNumber(s.experiment->blank) : QString(); },
     [](Reading& r, const QString& t) { return readOptional(r.blank, t, atLeastZero); }},
    {"molarMass", QT_TRANSLATE_NOOP("Bremlo", "et tall større enn 0 (g/mol)"),
     [](const AnalysisSettings& s) { return cNumber(s.molarMass); },
     [](Reading& r, const QString& t) { return readNumber(r.settings.molarMass, t, aboveZero); }},
    {"bedLength", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall større enn 0 (cm)"),
     [](const AnalysisSettings& s) { return optionalNumber(s.bedLength); },
     [](Reading& r, const QString& t) { return readOptional(r.settings.bedLength, t, aboveZero); }},
    {"velocity", QT_TRANSLATE_NOOP("Bremlo", "tom eller et tall større enn 0 (cm/min)"),
     [](const AnalysisSettings& s) { return optionalNumber(s.velocity); },
     [](Reading& r, const QString& t) { return readOptional(r.settings.velocity, t, aboveZero); }},
    {"stabilityModel", QT_TRANSLATE_NOOP("Bremlo", "linear, exponential, residual eller best"),
     [](const AnalysisSettings& s) { return modelChoiceName(s.stabilityModel); },
     [](Reading& r, const QString& t) {
         const auto model = modelChoiceNamed(t);
         if (model) r.settings.stabilityModel = *model;
         return model.has_value();
     }},
    {"cyclesAhead", QT_TRANSLATE_NOOP("Bremlo", "et helt tall, minst 1"),
     [](const AnalysisSettings& s) { return QString::number(s.cyclesAhead); },
     [](Reading& r, const QString& t) { return readWhole(r.settings.cyclesAhead, t); }},
    {"blankLog", "tom eller navnet på blindprøvens database i programmappen (Blindprøve.mdb)",
     [](const AnalysisSettings& s) { return s.blankLog; },
     [](Reading& r, const QString& t) {
         r.settings.blankLog = t;
         // The value is a bare file name: either kind of slash would make it a path, and is
         // refused on every platform. An empty text passes and means none.
         return !t.contains(QLatin1Char('/')) && !t.contains(QLatin1Char('\\'));
     }},
};

// The file name and the problem go in by one arg call, which fills both places in a single pass.
// With chained calls, a file name containing "%3" would have the problem text put inside it.
Error lineError(int line, const QString& fileName, const QString& problem) {
    return Error(QCoreApplication::translate("Bremlo", "Linje %1 i metodefila «%2»: %3")
                     .arg(line)
                     .arg(fileName, problem));
}

}  // namespace

// Yields an entry for each setting, also for those that are unset, whose value is then an empty
// text.
std::vector<std::pair<QString, QString>> methodEntries(const AnalysisSettings& settings) {
    std::vector<std::pair<QString, QString>> entries;
    for (const MethodSetting& s : kSettings) entries.emplace_back(QLatin1String(s.name), s.write(settings));
    return entries;
}

// Built from methodEntries, so the file and other users of the entries show the same values. An
// unset velocity gives the line "velocity;".
QByteArray methodText(const AnalysisSettings& settings) {
    QByteArray text = QByteArray(kMethodHeading) + kLineBreak;
    for (const auto& [name, value] : methodEntries(settings))
        text += (name + QLatin1Char(';') + value).toUtf8() + kLineBreak;
    return text;
}

// Works on the text alone and uses fileName just for messages. Problems are reported one at a
// time: the first one met throws.
AnalysisSettings parseMethod(const QByteArray& text, const QString& fileName) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // Splitting at LF leaves the CR of a CR LF on the line. Left there, the last heading field
    // would read "verdi" plus CR and not be found. Lines ended by LF alone pass as well.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QStringList heading = lines.value(0).split(QLatin1Char(';'));
    // The positions come from the heading, so the fields may be swapped or have others beside
    // them: with "verdi;innstilling" the value is field 0 and the name field 1. An empty text has
    // an empty first line and fails just below.
    const auto nameField = heading.indexOf(QStringLiteral("innstilling"));
    const auto valueField = heading.indexOf(QStringLiteral("verdi"));
    if (nameField < 0 || valueField < 0)
        throw lineError(1, fileName,
                        QCoreApplication::translate(
                            "Bremlo", "den første linja må være «%1». Er dette en metodefil fra Bremlo?")
                            .arg(QLatin1String(kMethodHeading)));
    Reading reading;
    std::map<QString, int> seen;  // the line of each setting read
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (lines.at(i).trimmed().isEmpty()) continue;
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        const QString name = fields.value(nameField).trimmed();
        // QStringList::value gives an empty text for a field that is not there, so a line with a
        // name and no ";" counts as having an empty value. Whether that is allowed is up to the
        // setting's reader.
        const QString value = fields.value(valueField).trimmed();
        const MethodSetting* setting = nullptr;
        for (const MethodSetting& s : kSettings)
            if (name == QLatin1String(s.name)) setting = &s;
        if (!setting)
            throw lineError(
                number, fileName,
                QCoreApplication::translate(
                    "Bremlo", "«%1» er ingen innstilling Bremlo kjenner. Rett linja, eller slett den.")
                    .arg(name));
        // emplace does not replace an entry that exists; it returns that entry, so the message can
        // name the line where the setting first stood.
        if (const auto [at, added] = seen.emplace(name, number); !added)
            throw lineError(
                number, fileName,
                QCoreApplication::translate("Bremlo", "%1 står allerede på linje %2. Slett den ene linja.")
                    .arg(name)
                    .arg(at->second));
        // Reached after the checks for unknown and repeated names, so each reader runs at most
        // once per file.
        if (!setting->read(reading, value))
            throw lineError(number, fileName,
                            QCoreApplication::translate("Bremlo", "%1 må være %2, ikke «%3». Rett linja.")
                                .arg(name, QCoreApplication::translate("Bremlo", setting->rule), value));
    }
    AnalysisSettings result = reading.settings;
    const auto lineOf = [&](const char* name) {
        const auto at = seen.find(QLatin1String(name));
        return at == seen.end() ? 1 : at->second;
    };
    // The blank counts here too: given alone it is refused on its own line, as it has no
    // experiment to belong to. With flow and mass but no feed, the message points at the flow
    // line, the first in this order that has a value.
    if (reading.flow || reading.feed || reading.mass || reading.blank) {
        if (!reading.flow || !reading.feed || !reading.mass)
            throw lineError(lineOf(reading.flow   ? "flow"
                                   : reading.feed ? "feed"
                                   : reading.mass ? "mass"
                                                  : "blank"),
                            fileName,
                            QCoreApplication::translate(
                                "Bremlo", "flow, feed og mass må gis sammen, eller alle stå tomme."));
        // The three figures are known to have values here, as the check above throws otherwise. A
        // missing blank becomes 0.
        const Experiment experiment{*reading.flow, *reading.feed, *reading.mass, reading.blank.value_or(0)};
        if (const auto problem = experimentProblem(experiment))
            throw lineError(lineOf("flow"), fileName, *problem);
        result.experiment = experiment;
    }
    // A span is both its minutes or neither; the fragment is its column and its span or neither.
    const auto span = [&](const std::optional<double>& from, const std::optional<double>& to,
                          const char* fromName, const char* toName) -> std::optional<MinuteSpan> {
        // An empty value and an absent line look alike at this point, and both ends missing simply
        // means no span.
        if (!from && !to) return std::nullopt;
        if (!from || !to)
            throw lineError(
                lineOf(from ? fromName : toName), fileName,
                QCoreApplication::translate("Bremlo", "%1 og %2 må gis sammen, eller begge stå tomme.")
                    .arg(QLatin1String(fromName), QLatin1String(toName)));
        // Each end was tested by itself when its line was read; how they stand to each other can
        // first be judged here, with both known.
        if (!isMinuteSpan({*from, *to}))
            throw lineError(lineOf(toName), fileName,
                            QCoreApplication::translate("Bremlo", "%1 må være større enn %2.")
                                .arg(QLatin1String(toName), QLatin1String(fromName)));
        return MinuteSpan{*from, *to};
    };
    result.background = span(reading.backgroundFrom, reading.backgroundTo, "backgroundFrom", "backgroundTo");
    result.fragmentSpan = span(reading.fragmentFrom, reading.fragmentTo, "fragmentFrom", "fragmentTo");
    // Compares "has a span" with "has a column"; they must agree. Column D without minutes is
    // refused on the fragmentColumn line, minutes without a column on the fragmentFrom line.
    if (result.fragmentSpan.has_value() != !result.fragmentColumn.isEmpty())
        throw lineError(
            lineOf(result.fragmentSpan ? "fragmentFrom" : "fragmentColumn"), fileName,
            QCoreApplication::translate(
                "Bremlo", "fragmentColumn, fragmentFrom og fragmentTo må gis sammen, eller alle stå tomme."));
    // The dependence goes one way: a bedLength without a velocity is accepted.
    if (result.velocity && !result.bedLength)
        throw lineError(lineOf("velocity"), fileName,
                        QCoreApplication::translate("Bremlo", "velocity trenger bedLength."));
    return result;
}

AnalysisSettings readMethodFile(const QString& fileName) {
    QFile file(fileName);
    // Opened without the Text flag, so the bytes arrive unchanged and parseMethod removes the CRs
    // itself.
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QStringLiteral("lese"), fileName, file.errorString());
    const QByteArray text = file.readAll();
    // readAll returns what it has got when reading breaks off. Without this test a shortened file
    // could parse, with the settings of its lost lines silently left at their defaults.
    if (file.error() != QFileDevice::NoError)
        throw fileError(QStringLiteral("lese"), fileName, file.errorString());
    return parseMethod(text, fileName);
}

// The whole text is built before the file is touched, and is then handed over in one piece.
void writeMethodFile(const QString& fileName, const AnalysisSettings& settings) {
    writeFileAtomically(fileName, methodText(settings));
}

}  // namespace bremlo
