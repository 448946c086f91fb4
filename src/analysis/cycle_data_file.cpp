#include "analysis/cycle_data_file.h"

#include <QList>
#include <QLocale>
#include <QStringList>

#include "core/textfiles.h"

namespace bremlo {
namespace {

const QString kAdsorption = QStringLiteral("Adsorpsjon");
const QString kDesorption = QStringLiteral("Desorpsjon");

// The run's lines, after the figures: what a new computation from the database starts from.
constexpr const char* kRunHeadings[] = {"Plateau",         "Første funnet ID", "Første funnet tid",
                                        "Siste funnet ID", "Siste funnet tid", "Neste funnet ID",
                                        "Snupunkt ID"};
constexpr int kRunFieldCount = 7;

QString optionalNumber(std::optional<double> value) {
    return value ? cNumber(*value) : QString();
}

QString cellText(const FigureCell& cell) {
    if (cell.number) return cNumber(*cell.number);
    if (cell.time) return isoDateTime(*cell.time);
    return QString();
}

std::optional<double> readNumber(const QString& text, bool& ok) {
    if (text.isEmpty()) return std::nullopt;
    bool valid = false;
    const double value = text.toDouble(&valid);
    if (!valid) ok = false;
    return value;
}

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
    const CivilTime c = t.civil();
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(c.year, 4, 10, QLatin1Char('0'))
        .arg(c.month, 2, 10, QLatin1Char('0'))
        .arg(c.day, 2, 10, QLatin1Char('0'))
        .arg(c.hour, 2, 10, QLatin1Char('0'))
        .arg(c.minute, 2, 10, QLatin1Char('0'))
        .arg(c.second, 2, 10, QLatin1Char('0'));
}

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
    QStringList headings;
    for (const char* h : kFigureHeadings) headings.append(QString::fromUtf8(h));
    for (const char* h : kRunHeadings) headings.append(QString::fromUtf8(h));
    lines.append(headings.join(QLatin1Char(';')));
    for (std::size_t i = 0; i < data.figures.size() && i < data.runs.size(); ++i) {
        const CycleFigures& f = data.figures[i];
        const FoundRun& run = data.runs[i];
        QStringList fields;
        for (const FigureCell& cell : figureCells(f)) fields.append(cellText(cell));
        fields << optionalNumber(f.plateau) << QString::number(run.first.id) << isoDateTime(run.first.time)
               << QString::number(run.last.id) << isoDateTime(run.last.time)
               << QString::number(run.nextFirst.id)
               << (run.turningLine ? QString::number(run.turningLine->id) : QString());
        lines.append(fields.join(QLatin1Char(';')));
    }
    return (lines.join(QLatin1String(kLineBreak)) + QLatin1String(kLineBreak)).toUtf8();
}

std::optional<CycleData> parseCycleData(const QByteArray& text) {
    QStringList lines = QString::fromUtf8(text).split(QLatin1String(kLineBreak));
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
    if (!ok || !threshold || !offset || !baseline || !zero) return std::nullopt;
    data.search.threshold = *threshold;
    data.search.offsetMinutes = *offset;
    data.search.baselineMinutes = *baseline;
    data.search.zero = *zero;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char(';'));
        if (fields.size() != kFigureCount + kRunFieldCount) return std::nullopt;
        CycleFigures f;
        std::optional<double> n[kFigureCount];
        for (int c : {0, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) n[c] = readNumber(fields.at(c), ok);
        f.cycle = static_cast<int>(n[0].value_or(0));
        f.start = readTime(fields.at(1), ok);
        f.end = readTime(fields.at(2), ok);
        f.durationMinutes = n[3].value_or(0);
        f.turningPoint = readTime(fields.at(4), ok);
        f.turningValue = n[5];
        f.baseline = n[6];
        f.noise = n[7];
        f.area = n[8];
        f.stoichiometricTime = n[9];
        f.relativeCapacity = n[10];
        f.breakthrough5 = n[11];
        f.breakthrough50 = n[12];
        f.baselineAfter = n[13];
        f.drift = n[14];
        f.uptake = n[15];
        f.plateau = readNumber(fields.at(16), ok);
        FoundRun run;
        run.first = {readId(fields.at(17), ok), readTime(fields.at(18), ok), 0};
        run.last = {readId(fields.at(19), ok), readTime(fields.at(20), ok), 0};
        run.nextFirst.id = readId(fields.at(21), ok);
        run.turningPoint = f.turningPoint;
        if (!fields.at(22).isEmpty())
            run.turningLine =
                ValueLine{readId(fields.at(22), ok), f.turningPoint, f.turningValue.value_or(0)};
        if (!ok) return std::nullopt;
        data.figures.push_back(f);
        data.runs.push_back(run);
    }
    return data;
}

}  // namespace bremlo
