/*
 * Carries an export command from its opening checks to the texts it shows, for both the
 * single-cycle and the combined workbooks. Inside the failure wrapper a command first runs the
 * opening steps, which yield the turning-point list and the base file name. For each run it then
 * takes the turning point, shifts it by minutes from the settings fields and turns the two ends
 * into a query over time keys. While lines are read, a pacer keeps the window responsive, and runs
 * without lines are collected for a closing message. Problems the user can correct at the start
 * end with a message and an outcome; later ones are thrown and reach the wrapper.
 */
#include "export/export_frame.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/system_text.h"
#include "core/textfiles.h"
#include "cycles/turning_point_file.h"

namespace bremlo {
namespace {

constexpr qint64 kEventInterval = 50;  // ms between two rounds of the window's events
// A longest file name most file systems take, in bytes of its UTF-8 form, with room for the
// temporary name the atomic save writes beside the target.
constexpr qsizetype kFileNameBytes = 240;

QString runCountQuestion(ExportKind kind, const QString& count) {
    return kind == ExportKind::SingleCycle
               ? QCoreApplication::translate("Bremlo", "Vil du lage excel-filer for %1 run?").arg(count)
               : QCoreApplication::translate("Bremlo", "Vil du lage en samlefil for %1 run?").arg(count);
}

}  // namespace

// A plain file of that name gives false, so beginExport then tries to create the folder, fails and
// throws.
bool MappeFinnes(const QString& path) {
    return QFileInfo(path).isDir();
}

std::variant<ExportStart, Outcome> beginExport(Session& session, ExportKind kind,
                                               const QString& templateName) {
    WindowPort& window = session.window();
    if (!FilFinnes(session.file(QLatin1String(kTurningPointFile)))) {
        window.showMessage(QCoreApplication::translate("Bremlo", "Du må først finne antall sykluser"));
        return Outcome::Refused;
    }
    ExportStart start;
    // Empty entries are kept by the split, so a gap in the file does not shift later cycles to a
    // wrong index.
    start.turningPoints = HentFraFil(session.file(QLatin1String(kTurningPointFile))).split(QLatin1Char('!'));

    if (!hasImportedData(window)) return Outcome::Refused;

    const QString folder = session.file(QLatin1String(kOutputFolderName));
    // mkdir creates one level only, so the parent folder must exist already.
    if (!MappeFinnes(folder) && !QDir().mkdir(folder))
        throw ExportError(QCoreApplication::translate("Bremlo", "Kan ikke lage mappen %1")
                              .arg(QDir::toNativeSeparators(folder)));

    // Both ends count: first run 3 and last run 7 give 5.
    const double runCount = fieldNumber(session, Field::Text6) - fieldNumber(session, Field::Text4) + 1;
    if (!window.askYesNo(runCountQuestion(kind, session.regional().numberText(runCount))))
        return Outcome::Declined;

    // The single-cycle export passes no template name; it looks for its template in LagSyklusfil,
    // run by run.
    if (!templateName.isEmpty() && !FilFinnes(session.file(templateName))) {
        window.showMessage(QCoreApplication::translate("Bremlo", "Du mangler malfila"));
        return Outcome::Refused;
    }

    const QString defaultName = QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_');
    // A cancelled box and an emptied one both end up as an empty name, which counts as declining.
    start.baseName = window
                         .inputBox(QCoreApplication::translate("Bremlo", "Angi filnavn"),
                                   QCoreApplication::translate("Bremlo", "Filnavn"), defaultName)
                         .value_or(QString());
    if (start.baseName.isEmpty()) return Outcome::Declined;

    // The longest run number is 32767, because lastCycle refuses anything larger, so a name that
    // passes here fits every run's file.
    const QString longestSuffix =
        kind == ExportKind::SingleCycle ? QStringLiteral("_32767.xlsx") : QStringLiteral("_Samlefil.xlsm");
    if (const auto problem = baseNameProblem(start.baseName, longestSuffix)) {
        window.showMessage(*problem);
        return Outcome::Refused;
    }
    return start;
}

// Only exceptions derived from std::exception become Failed; anything else passes through to the
// caller. Refused and Declined come back from the body unchanged.
Outcome runExport(Session& session, const std::function<Outcome()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        session.window().showDetailedMessage(QString::fromUtf8(kExportFailedText), failureDetails(e));
        return Outcome::Failed;
    }
}

// The field is read again at each call, and the exports call this inside their run loops while
// window events are processed, so a changed field takes effect from the next read.
double fieldNumber(Session& session, Field field) {
    const QString text = session.window().fieldText(field);
    const auto value = session.regional().parseNumber(text);
    if (!value || !std::isfinite(*value))
        throw ExportError(
            QCoreApplication::translate("Bremlo", "%1 er ikke et tall: %2").arg(fieldName(field), text));
    return *value;
}

int wholeNumber16(double value) {
    const double rounded = roundHalfEven(value);
    // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768
    // and is refused. The negated form also refuses NaN, for which every comparison is false.
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw ExportError(
            QCoreApplication::translate("Bremlo", "%1 er ikke et heltall fra -32768 til 32767").arg(value));
    return static_cast<int>(rounded);
}

int lastCycle(Session& session) {
    return wholeNumber16(fieldNumber(session, Field::Text6));
}

DateTime turningPoint(const Session& session, const QStringList& turningPoints, int run) {
    if (run < 1 || run > turningPoints.size())
        throw ExportError(
            QCoreApplication::translate("Bremlo", "Snupunktfila har ikke noe snupunkt for syklus %1")
                .arg(run));
    const QString& text = turningPoints.at(run - 1);
    const auto t = parseTurningPoint(text, session.regional());
    if (!t)
        throw ExportError(
            QCoreApplication::translate("Bremlo", "Snupunktet for syklus %1 er ikke et tidspunkt: %2")
                .arg(run)
                .arg(text));
    return *t;
}

// Negative minutes move back, which is how the single-cycle export gets its window start. For
// example, 1.51 minutes is 90.6 seconds and moves t by 91.
DateTime addMinutesExact(DateTime t, double minutes) {
    const double seconds = roundHalfEven(minutes * 60.0);
    // Beyond a few thousand years no window can hold a line; the bound keeps the sum exact.
    constexpr double kLimit = 1e12;
    if (!(std::fabs(seconds) <= kLimit))
        throw ExportError(
            QCoreApplication::translate("Bremlo", "%1 minutter er utenfor kalenderen").arg(minutes));
    return t.addSeconds(static_cast<std::int64_t>(seconds));
}

QString windowKey(DateTime t) {
    const QString key = timeKey(t);
    // An empty key would still make a valid query, but one that compares times with an empty text
    // and selects the wrong lines.
    if (key.isEmpty())
        throw ExportError(QCoreApplication::translate("Bremlo", "Tidspunktet er utenfor kalenderen"));
    return key;
}

// Times are compared as text, which works because the format runs from year to second in fixed
// widths, so text order is time order. NN stands for minutes, as MM is the month. The end is
// included under both start rules.
QString windowQuery(DateTime start, DateTime end, WindowStart startRule) {
    const QString startOperator =
        startRule == WindowStart::Excluded ? QStringLiteral(">") : QStringLiteral(">=");
    return QStringLiteral(
               "Select * from Datalinjer where format(DatoTid, 'YYYYMMDDHHNNSS') %1 '%2' and "
               "format(DatoTid, 'YYYYMMDDHHNNSS') <= '%3' order by ID")
        .arg(startOperator, windowKey(start), windowKey(end));
}

std::optional<QString> baseNameProblem(const QString& baseName, const QString& longestSuffix) {
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : baseName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c))
            return QCoreApplication::translate(
                "Bremlo",
                "Filnavnet kan ikke inneholde skråstrek, kolon, spørsmålstegn, stjerne, anførselstegn, "
                "< > | eller kontrolltegn. Velg et annet navn.");
    }
    if (baseName.trimmed().isEmpty())
        return QCoreApplication::translate("Bremlo",
                                           "Filnavnet kan ikke bestå av bare mellomrom. Velg et annet navn.");
    // "." and ".." name folders, and Windows drops trailing dots and blanks from a name.
    if (std::all_of(baseName.begin(), baseName.end(),
                    [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); }))
        return QCoreApplication::translate(
            "Bremlo", "Filnavnet kan ikke bestå av bare punktum og mellomrom. Velg et annet navn.");
    // The limit is in bytes, not characters: "_Samlefil.xlsm" takes 14, leaving 226 for the base
    // name, or 113 letters such as "å" at two bytes each.
    if ((baseName + longestSuffix).toUtf8().size() > kFileNameBytes)
        return QCoreApplication::translate("Bremlo", "Filnavnet er for langt. Velg et kortere navn.");
    return std::nullopt;
}

// Nothing is put between folder and file name, so the folder constant has to bring its own
// separator.
QString outputFile(const Session& session, const QString& fileName) {
    return session.file(QLatin1String(kOutputFolderName) + fileName);
}

namespace {

// Ascending run numbers as "2, 4, 5 og 7-9": three or more in a row as a range.
QString runListText(const std::vector<int>& runs) {
    // The list must not be empty, since takeLast below needs an element; SkippedRuns::text checks
    // that before each call.
    QStringList parts;
    for (std::size_t i = 0; i < runs.size();) {
        std::size_t j = i;
        while (j + 1 < runs.size() && runs[j + 1] == runs[j] + 1) ++j;
        // j is the last index of the unbroken stretch starting at i. For 2, 4, 5, 7, 8, 9 the
        // stretches are 2, then 4 and 5 written singly, then 7-9 as one part.
        if (j >= i + 2) {
            parts.append(QStringLiteral("%1-%2").arg(runs[i]).arg(runs[j]));
        } else {
            for (std::size_t k = i; k <= j; ++k) parts.append(QString::number(runs[k]));
        }
        i = j + 1;
    }
    const QString last = parts.takeLast();
    return parts.isEmpty()
               ? last
               : parts.join(QStringLiteral(", ")) + QCoreApplication::translate("Bremlo", " og ") + last;
}

}  // namespace

// A default-constructed time marks a run without a turning point. Runs have to be added in
// ascending order, as the export loops do, or runListText finds no ranges.
void SkippedRuns::add(int run, DateTime turningPoint) {
    (turningPoint == DateTime() ? withoutTurningPoint_ : emptyWindow_).push_back(run);
}

QString SkippedRuns::text(int asked) const {
    if (empty()) return QString();
    QString text = QCoreApplication::translate("Bremlo", "%1 av %2 run ble ikke eksportert:")
                       .arg(withoutTurningPoint_.size() + emptyWindow_.size())
                       .arg(asked);
    if (!withoutTurningPoint_.empty())
        text += QCoreApplication::translate(
                    "Bremlo", "\nRun %1 har ikke noe snupunkt (et run på bare én linje får ikke noe).")
                    .arg(runListText(withoutTurningPoint_));
    if (!emptyWindow_.empty())
        text += QCoreApplication::translate("Bremlo", "\nRun %1 har ingen linjer i vinduet rundt snupunktet.")
                    .arg(runListText(emptyWindow_));
    return text;
}

QString lineCounterText(qint64 row, int run) {
    return QCoreApplication::translate("Bremlo", "%1 (Run %2)").arg(countText(row)).arg(run);
}

LinePacer::LinePacer(WindowPort& window) : window_(window) {
    clock_.start();
}

// Called after every line, but does nothing until the interval has passed since the last update. A
// short run may never get that far, which is why finish updates the counter unconditionally.
void LinePacer::lineWritten(qint64 nextRow, int run) {
    const qint64 now = clock_.elapsed();
    if (now - lastTick_ < kEventInterval) return;
    lastTick_ = now;
    window_.setLineCounter(lineCounterText(nextRow, run));
    window_.processEvents();
}

void LinePacer::finish(qint64 nextRow, int run) {
    window_.setLineCounter(lineCounterText(nextRow, run));
    window_.processEvents();
}

std::vector<LogColumn> logColumns(Session& session) {
    std::vector<LogColumn> columns;
    for (const QString& entry : session.window().columnEntries()) {
        const QString letter = HentKode(entry);
        // The length test comes first because text comparison alone would let "CA" through.
        // Keeping to C..K bounds the column to 3..11, which fillWorkbook relies on when it
        // subtracts 3 to index its nine values.
        if (letter.size() != 1 || letter < QLatin1String("C") || letter > QLatin1String("K")) continue;
        // The heading is cut at the last bracket, so "x [y] [z]" gives "x [y]"; without a bracket
        // the whole entry is kept.
        columns.push_back(
            {letter.at(0).unicode() - u'A' + 1, entry.left(entry.lastIndexOf(QLatin1Char('['))).trimmed()});
    }
    return columns;
}

namespace {

// The seconds of a time text "yyyy/mm/dd  hh:mm:ss" since 30 December 1899, by character positions.
std::optional<qint64> textSeconds(const QString& text) {
    // A text that is too short gives an empty part, which fails to convert and makes the whole
    // time unreadable. The hour starts at 12 because two blanks follow the ten characters of the
    // date.
    const auto part = [&text](int start, int length) -> std::optional<int> {
        bool ok = false;
        const int value = text.mid(start, length).trimmed().toInt(&ok);
        return ok ? std::optional(value) : std::nullopt;
    };
    const auto year = part(0, 4), month = part(5, 2), day = part(8, 2);
    const auto hour = part(12, 2), minute = part(15, 2), second = part(18, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid()) return std::nullopt;
    return QDate(1899, 12, 30).daysTo(date) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

}  // namespace

// The result has one entry per text, so entry i stays with sheet row i + 2. With offset 90 and a
// first time of 10:00:00, the text for 10:01:30 gives 91.5. If the first text is unreadable there
// is no base to count from, and every entry is kNoValue.
xlsx::ColumnValues minuteColumn(const std::vector<QString>& texts, double offset) {
    xlsx::ColumnValues minutes;
    minutes.reserve(texts.size());
    const std::optional<qint64> first = texts.empty() ? std::nullopt : textSeconds(texts.front());
    for (const QString& text : texts) {
        const std::optional<qint64> seconds = textSeconds(text);
        if (first && seconds)
            minutes.push_back(offset + static_cast<double>(*seconds - *first) / 60.0);
        else
            minutes.push_back(xlsx::kNoValue);
    }
    return minutes;
}

}  // namespace bremlo
