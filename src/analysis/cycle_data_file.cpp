/*
 * Writes the finder's search, method lines, runs and figures as semicolon-separated text, and
 * reads such text back. cycleDataText and parseCycleData mirror each other: they share the heading
 * tables, the number and time forms and the rule that an empty field means a missing value. The
 * writer relies on the column order, whereas the reader finds each column by its heading, so files
 * with fewer or unknown figure columns still load. While reading, one flag collects failures from
 * the small read functions, and a file that breaks a rule for its search, headings or runs is
 * refused as a whole.
 */
#include "analysis/cycle_data_file.h"

#include <QList>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "analysis/analysis_settings.h"
#include "core/textfiles.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// These words are both written to the file and compared on reading, so changing one makes existing
// files unreadable.
const QString kAdsorption = QStringLiteral("Adsorpsjon");
const QString kDesorption = QStringLiteral("Desorpsjon");

// The run's lines, after the figures: what a new computation from the database starts from.
// The plateau and the next found line's time may be missing (the time is then read from the table).
enum RunField { Plateau, FirstId, FirstTime, LastId, LastTime, NextId, TurningId, NextTime, kRunFieldCount };
// The order follows RunField, which indexes this table. The position in the enum also decides what
// a file must have: parseCycleData demands the headings from FirstId up to, but not including,
// NextTime.
constexpr const char* kRunHeadings[kRunFieldCount] = {
    "Plateau",          "Første funnet ID", "Første funnet tid", "Siste funnet ID",
    "Siste funnet tid", "Neste funnet ID",  "Snupunkt ID",       "Neste funnet tid"};

QString optionalNumber(std::optional<double> value) {
    return value ? cNumber(*value) : QString();
}

QString cellText(const FigureCell& cell) {
    if (cell.number) return cNumber(*cell.number);
    if (cell.time) return isoDateTime(*cell.time);
    return cell.text;
}

// An empty field is a missing value and leaves ok alone; a malformed one clears it. ok is never
// set to true here, so a caller can pass the same flag through many fields and test it once.
std::optional<double> readNumber(const QString& text, bool& ok) {
    if (text.isEmpty()) return std::nullopt;
    bool valid = false;
    const double value = text.toDouble(&valid);
    if (!valid) ok = false;
    return value;
}

// Unlike a number or a time, an ID may not be empty: toLongLong fails on empty text and clears ok.
std::int64_t readId(const QString& text, bool& ok) {
    bool valid = false;
    const qlonglong id = text.toLongLong(&valid);
    if (!valid) ok = false;
    return id;
}

DateTime readTime(const QString& text, bool& ok) {
    if (text.isEmpty()) return DateTime();
    const auto t = parseIsoDateTime(text);
    if (!t) ok = false;
    return t.value_or(DateTime());
}

}  // namespace

QString cNumber(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString isoDateTime(DateTime t) {
    // The zero padding matters because parseIsoDateTime cuts the parts out at fixed positions: 5
    // March 2024 at 7:08:09 becomes "2024-03-05 07:08:09", 19 characters.
    const CivilTime c = t.civil();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(c.year, 4, 10, QLatin1Char('0'))
        .arg(c.month, 2, 10, QLatin1Char('0'))
        .arg(c.day, 2, 10, QLatin1Char('0'))
        .arg(c.hour, 2, 10, QLatin1Char('0'))
        .arg(c.minute, 2, 10, QLatin1Char('0'))
        .arg(c.second, 2, 10, QLatin1Char('0'));
}

// Tests only the form, that is the length, the separators and the digits. A month of 13 passes
// these tests and is left to DateTime::fromCivil.
std::optional<DateTime> parseIsoDateTime(const QString& text) {
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-') ||
        text.at(10) != QLatin1Char(' ') || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return std::nullopt;
    int parts[6];
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const QString digits = text.mid(starts[i], lengths[i]);
        // toInt alone would accept a sign or a space, and isDigit alone is true for digits of
        // other scripts, so both tests are needed.
        for (const QChar ch : digits)
            if (!ch.isDigit() || ch.unicode() > 127) return std::nullopt;
        parts[i] = digits.toInt(&ok);
        if (!ok) return std::nullopt;
    }
    return DateTime::fromCivil(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
}

QByteArray cycleDataText(const CycleData& data) {
    const CycleSearch& s = data.search;
    QStringList lines;
    lines.append(QStringList{s.letter, s.adsorption ? kAdsorption : kDesorption, cNumber(s.threshold),
                             cNumber(s.offsetMinutes), cNumber(s.baselineMinutes), cNumber(s.zero)}
                     .join(QLatin1Char(';')));
    // The two-argument arg fills both places at once, so a percent sign with a digit in the name
    // is not taken for a place to fill.
    for (const MethodLine& m : data.methods)
        lines.append(QStringLiteral("# %1: %2").arg(m.name, m.number ? cNumber(*m.number) : m.text));
    QStringList headings;
    // The headings come from kFigures and the fields from figureCells, so the two must keep the
    // same order, with the run's fields after them in RunField order.
    for (const Figure& figure : kFigures) headings.append(figure.heading());
    for (const char* h : kRunHeadings) headings.append(QString::fromUtf8(h));
    lines.append(headings.join(QLatin1Char(';')));
    // Figures and runs are paired by index; if one list is longer, its surplus is not written.
    for (std::size_t i = 0; i < data.figures.size() && i < data.runs.size(); ++i) {
        const CycleFigures& f = data.figures[i];
        const FoundRun& run = data.runs[i];
        // Fields are joined without quoting, so a text figure must hold neither a semicolon nor a
        // line break.
        QStringList fields;
        for (const FigureCell& cell : figureCells(f)) fields.append(cellText(cell));
        fields << optionalNumber(f.plateau) << QString::number(run.first.id) << isoDateTime(run.first.time)
               << QString::number(run.last.id) << isoDateTime(run.last.time)
               << QString::number(run.nextFirst.id)
               << (run.turningLine ? QString::number(run.turningLine->id) : QString())
               << (run.nextFirst.time == DateTime() ? QString() : isoDateTime(run.nextFirst.time));
        lines.append(fields.join(QLatin1Char(';')));
    }
    return (lines.join(QLatin1String(kLineBreak)) + QLatin1String(kLineBreak)).toUtf8();
}

std::optional<CycleData> parseCycleData(const QByteArray& text) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1String(kLineBreak));
    // The writer ends the last line with a line break too, which leaves one empty piece after the
    // split.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 2) return std::nullopt;
    const QStringList first = lines.at(0).split(QLatin1Char(';'));
    if (first.size() != 6) return std::nullopt;
    CycleData data;
    bool ok = true;
    data.search.letter = first.at(0);
    if (first.at(1) != kAdsorption && first.at(1) != kDesorption) return std::nullopt;
    data.search.adsorption = first.at(1) == kAdsorption;
    const auto threshold = readNumber(first.at(2), ok);
    const auto offset = readNumber(first.at(3), ok);
    const auto baseline = readNumber(first.at(4), ok);
    const auto zero = readNumber(first.at(5), ok);
    // ok stays true for an empty field, so the presence of each value has to be tested as well.
    if (!ok || !threshold || !offset || !baseline || !zero) return std::nullopt;
    if (!isValueColumn(data.search.letter) || !std::isfinite(*threshold) || !std::isfinite(*offset) ||
        !isBaselineLength(*baseline) || !std::isfinite(*zero))
        return std::nullopt;
    data.search.threshold = *threshold;
    data.search.offsetMinutes = *offset;
    data.search.baselineMinutes = *baseline;
    data.search.zero = *zero;
    // The method's lines, kept as text; the median sampling interval read back.
    qsizetype headingLine = 1;
    for (; headingLine < lines.size() && lines.at(headingLine).startsWith(QLatin1String("# "));
         ++headingLine) {
        const QString line = lines.at(headingLine).mid(2);
        // The name ends at the first colon and space, so a value may contain them: "# a: b: c"
        // gives the name "a" and the value "b: c".
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon < 0) return std::nullopt;
        MethodLine m{line.left(colon), std::nullopt, line.mid(colon + 2)};
        // For the two numeric lines the text is cleared, as the number takes its place when the
        // line is written again.
        if (m.name == QString::fromUtf8(kIntervalLine)) {
            m.number = readNumber(m.text, ok);
            data.intervalSeconds = m.number;
            m.text.clear();
        } else if (m.name == QString::fromUtf8(kRunGapLine)) {
            m.number = readNumber(m.text, ok);
            // Only a whole number of seconds from 1 to the longest allowed gap is taken over.
            // Another number, such as 2.5, stays among the method lines while runGapSeconds
            // remains unset.
            if (m.number && *m.number >= 1 && *m.number <= static_cast<double>(kLongestRunGapSeconds) &&
                *m.number == std::floor(*m.number))
                data.runGapSeconds = static_cast<std::int64_t>(*m.number);
            m.text.clear();
        }
        data.methods.push_back(m);
    }
    if (headingLine >= lines.size()) return std::nullopt;
    // Each field by its heading: a figure the file does not name stays empty, and a heading this
    // program does not know is passed over. The run's lines are needed, the plateau is not.
    const QStringList headings = lines.at(headingLine).split(QLatin1Char(';'));
    // -1 marks a heading that the file lacks.
    std::vector<qsizetype> figureAt(std::size(kFigures), -1);
    qsizetype runAt[kRunFieldCount];
    std::fill(std::begin(runAt), std::end(runAt), -1);
    for (qsizetype at = 0; at < headings.size(); ++at) {
        qsizetype* slot = nullptr;
        for (std::size_t i = 0; i < std::size(kFigures); ++i)
            if (headings.at(at) == kFigures[i].heading()) slot = &figureAt[i];
        for (int i = 0; i < kRunFieldCount; ++i)
            if (headings.at(at) == QString::fromUtf8(kRunHeadings[i])) slot = &runAt[i];
        if (slot == nullptr) continue;
        // A heading that occurs twice would leave open which column counts, so the file is
        // refused.
        if (*slot != -1) return std::nullopt;
        *slot = at;
    }
    for (int i = FirstId; i < NextTime; ++i)
        if (runAt[i] == -1) return std::nullopt;
    for (qsizetype i = headingLine + 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        // The fields are fetched by heading position below, so a line with too few or too many
        // cannot be assigned.
        if (fields.size() != headings.size()) return std::nullopt;
        CycleFigures f;
        for (std::size_t k = 0; k < std::size(kFigures); ++k) {
            if (figureAt[k] == -1) continue;
            const QString& field = fields.at(figureAt[k]);
            FigureCell cell;
            if (kFigures[k].kind() == FigureKind::Time) {
                if (!field.isEmpty()) cell.time = readTime(field, ok);
            } else if (kFigures[k].kind() == FigureKind::Text) {
                cell.text = field;
            } else {
                cell.number = readNumber(field, ok);
            }
            kFigures[k].set(f, cell);
        }
        if (runAt[Plateau] != -1) f.plateau = readNumber(fields.at(runAt[Plateau]), ok);
        FoundRun run;
        // The file holds no measured values for the first and last line, so their value is set to
        // 0.
        run.first = {readId(fields.at(runAt[FirstId]), ok), readTime(fields.at(runAt[FirstTime]), ok), 0};
        run.last = {readId(fields.at(runAt[LastId]), ok), readTime(fields.at(runAt[LastTime]), ok), 0};
        run.nextFirst.id = readId(fields.at(runAt[NextId]), ok);
        if (runAt[NextTime] != -1) run.nextFirst.time = readTime(fields.at(runAt[NextTime]), ok);
        run.turningPoint = f.turningPoint;
        // The file has just the ID of the turning line; its time and value are taken from the
        // figures, with 0 when the value is missing.
        if (!fields.at(runAt[TurningId]).isEmpty())
            run.turningLine = ValueLine{readId(fields.at(runAt[TurningId]), ok), f.turningPoint,
                                        f.turningValue.value_or(0)};
        // The runs follow one another in line order, as the finder cut them.
        const std::int64_t previousLast = data.runs.empty() ? run.first.id - 1 : data.runs.back().last.id;
        // After a run with IDs 100 to 180, the next must start at 181 or later, end no earlier
        // than it starts and name a next line beyond its end. For the first run previousLast is
        // its own first ID less 1, so that comparison passes.
        if (!ok || run.first.id <= previousLast || run.last.id < run.first.id ||
            run.nextFirst.id <= run.last.id)
            return std::nullopt;
        data.figures.push_back(f);
        data.runs.push_back(run);
    }
    return data;
}

}  // namespace bremlo
