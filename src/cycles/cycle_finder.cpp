/*
 * Searches a column for cycles: it asks for a start offset and a threshold, cuts the lines below
 * the threshold into runs, and writes turning points and cycle data to two files. findCycles wraps
 * runFinder and turns its exceptions into a message. Values come either from ValueBlocks, read
 * once, or from SQL queries; both roads feed a RunCutter, which calls back for the extreme line of
 * a window. repeatSearch goes the same way from given inputs, without window or files. Old results
 * are removed before the threshold is asked for, and the turning points are written before the
 * cycle data.
 */
#include "cycles/cycle_finder.h"

#include <QCoreApplication>
#include <QFile>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "core/system_text.h"
#include "core/textfiles.h"
#include "cycles/kept_search.h"
#include "cycles/run_cutter.h"
#include "cycles/run_gap.h"
#include "cycles/turning_point_file.h"
#include "cycles/value_blocks.h"
#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

QString failureText() {
    return QCoreApplication::translate("Bremlo", "Det oppstod en feil i denne rutinen");
}

QString noFiguresText() {
    return QCoreApplication::translate(
        "Bremlo",
        "Snupunktene er skrevet til SnuPunkter.txt, men syklusdataene kunne ikke beregnes, så Syklusdata.txt "
        "mangler.");
}

// Throws instead of passing an empty key on, since every time key sorts after an empty text and a
// condition built on it would no longer limit anything.
QString keyOf(DateTime t) {
    const QString key = timeKey(t);
    if (key.isEmpty())
        throw DbError(QCoreApplication::translate("Bremlo", "Tidspunktet ligger utenfor årene 0 til 9999."));
    return key;
}

// The key runs from year down to second in fixed width, so comparing it as text orders lines by
// time.
QString timeCondition(const char* comparison, DateTime t) {
    return QStringLiteral("format(DatoTid, 'YYYYMMDDHHNNSS') %1 '%2'")
        .arg(QLatin1String(comparison), keyOf(t));
}

// An answer to the input box of `what` read as a single-precision number; Cancel, an empty answer
// and text that is no such number fail with their cause.
float singleAnswer(const std::optional<QString>& answer, const Regional& regional, const QString& what) {
    if (!answer)
        throw CycleFinderFailure(
            QCoreApplication::translate("Bremlo", "%1 ble ikke oppgitt: inndataboksen ble avbrutt.")
                .arg(what));
    if (answer->trimmed().isEmpty())
        throw CycleFinderFailure(
            QCoreApplication::translate("Bremlo", "%1 er tom. Skriv et tall.").arg(what));
    // The range is checked in double before the cast, because casting a number beyond the
    // single-precision range is undefined. The test is negated so that a value that is not a
    // number is refused as well.
    constexpr double kLargest = std::numeric_limits<float>::max();
    const auto number = regional.parseNumber(*answer);
    if (!number || !(std::fabs(*number) <= kLargest))
        throw CycleFinderFailure(
            QCoreApplication::translate("Bremlo",
                                        "%1 «%2» er ikke et tall fra %3 til %4 med «%5» som desimaltegn.")
                .arg(what, *answer, regional.numberText(-kLargest, 7), regional.numberText(kLargest, 7),
                     regional.locale().decimalPoint()));
    return static_cast<float>(*number);
}

QString offsetName() {
    return QCoreApplication::translate("Bremlo", "Starten av søket (minutter)");
}
QString thresholdName() {
    return QCoreApplication::translate("Bremlo", "Søkeverdien");
}

QString outsideYearsText(const QString& minutes) {
    return QCoreApplication::translate(
               "Bremlo",
               "Starten av søket, %1 minutter etter den første linjen, ligger utenfor årene 0 til 9999.")
        .arg(minutes);
}

// The offset in whole minutes: the fraction is cut off.
std::int64_t wholeMinutes(float offset, const Regional& regional) {
    // Ten thousand years in minutes: anything beyond has no time key.
    constexpr double kLimit = 5.3e9;
    // Cuts towards zero: 50.9 becomes 50 and -1.5 becomes -1. The limit is tested before the cast,
    // as a double too large for the integer type has no defined result.
    const double minutes = std::trunc(static_cast<double>(offset));
    if (std::fabs(minutes) > kLimit) throw CycleFinderFailure(outsideYearsText(regional.singleText(offset)));
    return static_cast<std::int64_t>(minutes);
}

// Why the column holds no value after the search start; a table whose time runs backwards in ID
// order says so, for the search goes forward in time from its first line.
QString noValueAfterText(const Regional& regional, DateTime firstLine, DateTime lastLine,
                         DateTime searchStart, std::int64_t offsetMinutes) {
    QString text = QCoreApplication::translate(
                       "Bremlo",
                       "Kolonnen har ingen verdi etter starten av søket, %1 (%2 minutter etter den første "
                       "linjen). Velg en tidligere start.")
                       .arg(regional.dateTimeText(searchStart), QString::number(offsetMinutes));
    // Both times are those of the lowest and highest ID, so this compares the ends of the table
    // and not each line in between.
    if (lastLine < firstLine)
        text += QCoreApplication::translate(
                    "Bremlo",
                    "\nLinjene går bakover i tid: den første er fra %1, den siste fra %2. Søket går "
                    "fremover i tid fra den første linjen; sorter loggen etter tid og importer den på nytt.")
                    .arg(regional.dateTimeText(firstLine), regional.dateTimeText(lastLine));
    return text;
}

// The caller passes the column positions: 0, 1 and 2 for turningPointQuery, or positions looked up
// once by name before a loop over the search's result.
ValueLine foundLine(const RecordSet& found, int idColumn, int timeColumn, int valueColumn) {
    return {found.integerValue(idColumn), DateTime::fromSeconds(found.integerValue(timeColumn)),
            found.doubleValue(valueColumn)};
}

// The extreme line of FinnSnuPunkt's window; nullopt when the window holds no value.
std::optional<ValueLine> turningLineOf(Connection& db, DateTime windowStart, DateTime windowEnd,
                                       bool adsorption, const QString& columnLetter) {
    // The query sorts by ID, so the first record is the one to keep when several lines share the
    // extreme value.
    RecordSet line = db.openRecordSet(turningPointQuery(columnLetter, windowStart, windowEnd, adsorption));
    if (line.eof()) return std::nullopt;
    return foundLine(line, 0, 1, 2);
}

// The threshold as the engine reads the search's literal, for the walk of the kept blocks; where the
// engine reads no number from it the blocks are dropped, and the queries answer the search.
double engineThresholdOf(Connection& db, const QString& literal, std::optional<ValueBlocks>& blocks) {
    // Call this before branching on `blocks`, since it may empty them. The 0 returned without
    // blocks is only a filler: the callers use the threshold on the block road alone.
    if (!blocks) return 0;
    if (const auto number = engineNumber(db, literal)) return *number;
    blocks.reset();
    return 0;
}

// The double that the shortest text of a single-precision value reads as.
double shortestDouble(float value) {
    // Widening 0.1f directly gives 0.10000000149..., while its shortest text "0.1" reads as the
    // double 0.1. Casting the result back to float gives the original value again.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QByteArray(buffer, static_cast<qsizetype>(end - buffer)).toDouble();
}

// Removes a file of the program folder when it exists. Throws FileError when it stays.
void removeFile(const QString& fileName) {
    if (!FilFinnes(fileName)) return;
    QFile file(fileName);
    if (!file.remove())
        throw fileError(QCoreApplication::translate("Bremlo", "slette"), fileName, file.errorString());
}

// `busy` belongs to findCycles, so that the busy pointer can be taken away before an error message
// is shown, even when this function is left by an exception.
Outcome runFinder(Session& session, const CycleDataText& dataText, const FinderReading& reading,
                  std::optional<BusyPointer>& busy) {
    WindowPort& window = session.window();
    Connection& db = session.connection();
    const Regional& regional = session.regional();
    // The window's field, when it has one, is the gap of this search and is kept for the next.
    std::int64_t gapSeconds = 0;
    // The gap is taken from the caller first, then from the window's field, then from the stored
    // setting. Only a gap typed in the window is saved, and text that cannot be read as a gap ends
    // the search before anything is asked or removed.
    if (reading.runGapSeconds) {
        gapSeconds = *reading.runGapSeconds;
    } else if (const QString gapText = window.runGapText(); !gapText.trimmed().isEmpty()) {
        const auto seconds = parseRunGap(gapText);
        if (!seconds) {
            window.showMessage(runGapRefusal(gapText));
            return Outcome::Refused;
        }
        gapSeconds = *seconds;
        saveRunGap(session, gapSeconds);
    } else {
        gapSeconds = loadRunGap(session);
    }

    const auto offsetAnswer =
        window.inputBox(QCoreApplication::translate("Bremlo", "Start søking etter X minutter"),
                        QCoreApplication::translate("Bremlo", "Start søking"), QStringLiteral("50"));
    const float offset = singleAnswer(offsetAnswer, regional, offsetName());

    // The busy pointer starts only once the offset has been answered and accepted; pending window
    // events are handled before the reading begins.
    busy.emplace(window, BusyScope::Application);
    window.processEvents();

    RecordSet first = db.openRecordSet(
        QStringLiteral("Select DatoTid from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    // An empty table ends the search here without a message. The queries for the last line and the
    // highest ID below rely on there being at least one line.
    if (first.eof()) return Outcome::Refused;
    const DateTime firstLineTime = first.field(QStringLiteral("DatoTid")).toDateTime();
    const std::int64_t offsetMinutes = wholeMinutes(offset, regional);
    // The offset counts from the line with the lowest ID, which need not be the earliest in time.
    const DateTime searchStart = firstLineTime.addMinutes(offsetMinutes);
    // Checked here so that the user reads about the offset they typed; otherwise the queries would
    // fail with a general text about the time.
    if (timeKey(searchStart).isEmpty())
        throw CycleFinderFailure(outsideYearsText(QString::number(offsetMinutes)));
    RecordSet lastLine = db.openRecordSet(
        QStringLiteral("Select DatoTid from Datalinjer where ID = (Select Max(ID) from Datalinjer)"));
    const DateTime lastLineTime = lastLine.field(QStringLiteral("DatoTid")).toDateTime();
    Statement lastId(db, QStringLiteral("Select Max(ID) from Datalinjer"));
    // One past the highest ID, so a table ending at 1200 gives 1201. The cutter gets it as the end
    // of the table when it closes the search.
    const std::int64_t endId = lastId.step() ? lastId.columnInteger(0) + 1 : 1;

    const QString letter = HentKode(window.currentColumnText());
    if (letter.isEmpty())
        throw CycleFinderFailure(QCoreApplication::translate("Bremlo", "Velg en kolonne i lista først."));
    // The letter is put into SQL text from here on, so it has to be a known value column first.
    requireValueColumn(letter);

    // The column is read once in blocks; a table that only the queries answer exactly takes them.
    // Each query is made on either road: it refuses a search start without a time key.
    const QString minimumStatement = minimumQuery(letter, searchStart);
    // Stays empty when the caller turns blocks off, when read returns none, or when
    // engineThresholdOf drops them later. Each step below therefore tests it anew and has a query
    // to fall back on.
    std::optional<ValueBlocks> blocks;
    if (reading.blocks) blocks = ValueBlocks::read(db, letter, searchStart, reading.limits);
    FieldValue minimum;
    if (blocks) {
        if (const auto smallest = blocks->minimum()) minimum = FieldValue(*smallest);
    } else {
        RecordSet minimumLine = db.openRecordSet(minimumStatement);
        minimum = minimumLine.field(QStringLiteral("Minimum"));
    }

    // No value after the search start leaves nothing to search and nothing to offer.
    if (minimum.isNull())
        throw CycleFinderFailure(
            noValueAfterText(regional, firstLineTime, lastLineTime, searchStart, offsetMinutes));

    // Earlier results go only after the checks above have passed, so a search refused up to here
    // leaves them in place. From here on they are gone, also when the threshold box is cancelled,
    // and cannot be mistaken for the results of this search.
    const QString fileName = session.file(QLatin1String(kTurningPointFile));
    const QString dataFileName = session.file(QLatin1String(kCycleDataFile));
    removeFile(fileName);
    removeFile(dataFileName);
    dropKeptSearch(db);

    // The suggested threshold is 100 times the smallest value: a minimum of 0.02 suggests 2.
    const QString minimumText = regional.numberText(minimum.toDouble());
    // Worked out in double: 100 times a minimum near the top of single precision has no single value.
    const QString suggestion = regional.numberText(minimum.toDouble() * 100, 7);
    const auto thresholdAnswer = window.inputBox(
        QCoreApplication::translate("Bremlo", "Den minste verdien er ") + minimumText +
            QCoreApplication::translate("Bremlo", ". Oppgi søkeverdien som skal brukes under:"),
        QCoreApplication::translate("Bremlo", "Minste verdi"), suggestion);
    const float threshold = singleAnswer(thresholdAnswer, regional, thresholdName());
    // Two texts of one number: thresholdText keeps the regional form for messages, while the SQL
    // literal needs a point, so "2,5" becomes "2.5".
    const QString thresholdText = regional.singleText(threshold);
    QString queryThreshold = thresholdText;
    queryThreshold.replace(QLatin1Char(','), QLatin1Char('.'));

    const QString searchStatement = searchQuery(letter, queryThreshold, searchStart);
    // Must come before the query below, because it can drop the blocks, and then the search has to
    // be answered by the query.
    const double engineThreshold = engineThresholdOf(db, queryThreshold, blocks);
    std::optional<RecordSet> found;
    if (!blocks) found.emplace(db.openRecordSet(searchStatement));
    const auto smallest = blocks ? blocks->minimum() : std::nullopt;
    // Both roads use a strict comparison: a threshold equal to the smallest value finds nothing.
    // On the block road the minimum alone settles this without a walk through the values.
    const bool noneFound = blocks ? !(smallest && *smallest < engineThreshold) : found->eof();
    if (noneFound) {
        window.showMessage(
            QCoreApplication::translate("Bremlo", "Ingen datapunkter er lavere enn den angitte verdien (") +
            thresholdText + QLatin1Char(')'));
        return Outcome::Refused;
    }

    // Declared outside the braces because it outlives them: the progress display ends at the
    // closing brace, before the question is put to the user.
    ScanResult scan;
    {
        // The search's progress by time: from its start to the table's last line.
        ProgressShown progress(window, secondCount(searchStart, lastLineTime));
        // Read once so that the turning points of the whole scan look for the same kind of
        // extreme, the smallest value for adsorption and the largest otherwise.
        const bool adsorption = window.isAdsorption();
        if (blocks) {
            // The callback returns the extreme line from `from` up to but not including `before`,
            // the same half-open window that turningPointQuery uses on the other road.
            RunCutter cutter(
                regional, searchStart, gapSeconds, &progress,
                [&](DateTime from, DateTime before) { return blocks->extremeIn(from, before, adsorption); });
            blocks->forEachBelow(engineThreshold, [&](const ValueLine& line) { cutter.add(line); });
            scan = cutter.take(endId);
        } else {
            // Here each request for an extreme line runs its own query, while the search result is
            // still being stepped through.
            RunCutter cutter(regional, searchStart, gapSeconds, &progress,
                             [&](DateTime from, DateTime before) {
                                 return turningLineOf(db, from, before, adsorption, letter);
                             });
            // The positions are looked up once, as they are the same for each line of the result.
            const int idColumn = found->columnIndex(QStringLiteral("ID"));
            const int timeColumn = found->columnIndex(QStringLiteral("DatoTid"));
            const int valueColumn = found->columnIndex(QStringLiteral("Verdi"));
            for (; !found->eof(); found->moveNext())
                cutter.add(foundLine(*found, idColumn, timeColumn, valueColumn));
            scan = cutter.take(endId);
        }
    }

    const QString modeWord = window.isAdsorption() ? QCoreApplication::translate("Bremlo", "mindre")
                                                   : QCoreApplication::translate("Bremlo", "større");
    // Counted from the table's first line and not from the search start, so the figure is on the
    // same scale as the offset the user typed.
    const std::int64_t minutesAfterStart = minuteCount(firstLineTime, scan.firstFound);
    const QString question =
        QCoreApplication::translate(
            "Bremlo",
            "Det ble funnet %1 sykluser. Den første syklusen med en verdi %2 enn %3 er ved tidspunktet %4 "
            "(%5 minutter etter oppstart).\nIntervallet mellom den første og andre syklusen er ca. %6 "
            "minutter. Vil du sette inn disse verdiene som valg i oppsettet?")
            .arg(QString::number(scan.cycles), modeWord, thresholdText,
                 regional.dateTimeText(scan.firstFound), QString::number(minutesAfterStart),
                 QString::number(scan.interval));
    // A first cycle 65 minutes after the first line puts 50 in Text3, which leaves 15 minutes
    // ahead of it. Answering no leaves the fields alone, and the files are written all the same.
    if (window.askYesNo(question)) {
        window.setFieldText(Field::Text6, QString::number(scan.cycles));
        window.setFieldText(Field::Text3, QString::number(minutesAfterStart - 15));
        window.setFieldText(Field::Text5, QString::number(scan.interval));
    }
    // Moves the runs and the open part out of `scan`, so they must not be read from it afterwards.
    // The turning points are not moved and are still used below.
    const FoundCycles foundCycles{letter,
                                  window.isAdsorption(),
                                  queryThreshold.toDouble(),
                                  shortestDouble(offset),
                                  std::move(scan.runs),
                                  std::move(scan.open),
                                  gapSeconds,
                                  blocks ? blocks->reads() : SearchReads{}};
    // mid(1) leaves out the first position of the collected turning points.
    SkrivTilFil(fileName, scan.turningPoints.mid(1));
    // Kept only after the turning points have been handed to the file, so an exception while
    // writing them leaves no kept search behind. It holds the inputs of the search, not its
    // result.
    keepSearch(db, {letter, foundCycles.adsorption, queryThreshold, foundCycles.offsetMinutes, gapSeconds});
    // The figures come after the turning points, so what the finder found never depends on them.
    try {
        // dataText builds the whole content before the write begins, so a failure in the figures
        // leaves no data file, the old one having been removed above.
        writeFileAtomically(dataFileName, dataText(db, foundCycles));
    } catch (const Error& e) {
        // The pointer is restored before the message waits for the user. Exceptions that are not
        // an Error pass on to findCycles and get its general message.
        busy.reset();
        window.showDetailedMessage(noFiguresText(), failureDetails(e));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace

// The comparison is strict, so a line exactly at the search start is left out, as in searchQuery.
// An aggregate without matching values still yields one row, whose Minimum is null; the caller
// tests for that and not for an empty result.
QString minimumQuery(const QString& letter, DateTime searchStart) {
    requireValueColumn(letter);
    return QStringLiteral("Select min(%1) as Minimum from DataLinjer where %2")
        .arg(letter, timeCondition(">", searchStart));
}

// The threshold must already be written with a decimal point, since it goes into the SQL as it
// stands. Lines without a value drop out by themselves, as a comparison with null is not true.
QString searchQuery(const QString& letter, const QString& queryThreshold, DateTime searchStart) {
    requireValueColumn(letter);
    return QStringLiteral("Select ID, DatoTid, %1 as Verdi from Datalinjer where %1 < %2 and %3 order by ID")
        .arg(letter, queryThreshold, timeCondition(">", searchStart));
}

// The inner query finds the extreme value and the outer one the lines holding it. For values 5, 3,
// 3 and adsorption the inner gives 3, and the caller takes the earlier of the two lines by reading
// only the first record.
QString turningPointQuery(const QString& letter, DateTime windowStart, DateTime windowEnd, bool adsorption) {
    requireValueColumn(letter);
    const QString window =
        QStringLiteral("%1 and %2").arg(timeCondition(">=", windowStart), timeCondition("<", windowEnd));
    // The outer line keeps to the window too, and of several equal extremes the first in ID order wins.
    return QStringLiteral(
               "Select ID, DatoTid, %1 from Datalinjer where %1 = (Select %2(%1) from DataLinjer where %3) "
               "and %3 "
               "order by ID")
        .arg(letter, adsorption ? QStringLiteral("min") : QStringLiteral("max"), window);
}

// A window without values gives a default DateTime(), so the caller has to test for that before
// using the time.
DateTime FinnSnuPunkt(Session& session, DateTime windowStart, DateTime windowEnd, bool adsorption,
                      const QString& columnLetter) {
    const auto line = turningLineOf(session.connection(), windowStart, windowEnd, adsorption, columnLetter);
    return line ? line->time : DateTime();
}

// Must follow the same steps as runFinder, with the same strict bounds, cut offset and half-open
// windows, or the repeated search could cut other runs than the first. It asks nothing, shows no
// progress and touches no files.
FoundCycles repeatSearch(Connection& db, const Regional& regional, const RepeatedSearch& search) {
    requireValueColumn(search.letter);
    RecordSet first = db.openRecordSet(
        QStringLiteral("Select DatoTid from Datalinjer where ID = (Select Min(ID) from Datalinjer)"));
    if (first.eof())
        throw CycleFinderFailure(QCoreApplication::translate("Bremlo", "Tabellen har ingen linjer."));
    const DateTime firstLineTime = first.field(QStringLiteral("DatoTid")).toDateTime();
    // Going back through float takes the offset down the same path as the typed answer: 50.7 is
    // cut to 50 in both searches.
    const std::int64_t offsetMinutes = wholeMinutes(static_cast<float>(search.offsetMinutes), regional);
    const DateTime searchStart = firstLineTime.addMinutes(offsetMinutes);
    if (timeKey(searchStart).isEmpty())
        throw CycleFinderFailure(outsideYearsText(QString::number(offsetMinutes)));
    Statement lastId(db, QStringLiteral("Select Max(ID) from Datalinjer"));
    const std::int64_t endId = lastId.step() ? lastId.columnInteger(0) + 1 : 1;
    // to_chars writes the shortest text that reads back as the same double, with a point whatever
    // the regional settings, so it can serve directly as the SQL literal.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, search.threshold).ptr;
    const QString queryThreshold = QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));

    std::optional<ValueBlocks> blocks = ValueBlocks::read(db, search.letter, searchStart);
    // May empty the blocks, so the choice of road comes after it.
    const double engineThreshold = engineThresholdOf(db, queryThreshold, blocks);
    ScanResult scan;
    if (blocks) {
        // nullptr stands for no progress display, as there is no window to show it in.
        RunCutter cutter(regional, searchStart, search.gapSeconds, nullptr,
                         [&](DateTime from, DateTime before) {
                             return blocks->extremeIn(from, before, search.adsorption);
                         });
        blocks->forEachBelow(engineThreshold, [&](const ValueLine& line) { cutter.add(line); });
        scan = cutter.take(endId);
    } else {
        // An empty result is not refused as in runFinder: take is then called on a cutter that was
        // given no lines.
        RecordSet found = db.openRecordSet(searchQuery(search.letter, queryThreshold, searchStart));
        RunCutter cutter(regional, searchStart, search.gapSeconds, nullptr,
                         [&](DateTime from, DateTime before) {
                             return turningLineOf(db, from, before, search.adsorption, search.letter);
                         });
        const int idColumn = found.columnIndex(QStringLiteral("ID"));
        const int timeColumn = found.columnIndex(QStringLiteral("DatoTid"));
        const int valueColumn = found.columnIndex(QStringLiteral("Verdi"));
        for (; !found.eof(); found.moveNext())
            cutter.add(foundLine(found, idColumn, timeColumn, valueColumn));
        scan = cutter.take(endId);
    }
    // The last member, the count of reads, stays empty here on both roads.
    return {search.letter,        search.adsorption,    search.threshold,  search.offsetMinutes,
            std::move(scan.runs), std::move(scan.open), search.gapSeconds, {}};
}

Outcome findCycles(Session& session, const CycleDataText& dataText, const FinderReading& reading) {
    WindowPort& window = session.window();
    if (!hasImportedData(window)) return Outcome::Refused;
    // Lives outside the try block so that the handler can end the busy state before the message
    // opens. On a normal return it ends with this function.
    std::optional<BusyPointer> busy;
    try {
        return runFinder(session, dataText, reading, busy);
    } catch (const std::exception& e) {
        busy.reset();
        window.showDetailedMessage(failureText(), failureDetails(e));
        return Outcome::Failed;
    }
}

}  // namespace bremlo
