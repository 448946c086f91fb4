/*
 * Reads and writes the one-line list of turning points, and accepts dates written under another
 * machine's regional settings. Each "!"-separated text goes through parseTurningPoint, which tries
 * the given settings, then ISO, then the known regionals. A single unreadable text voids the whole
 * list, so callers never get a partial one.
 */
#include "cycles/turning_point_file.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <vector>

#include "core/error.h"
#include "core/textfiles.h"

namespace bremlo {
namespace {

// The regional settings a turning-point file may have been written under on another machine.
const std::vector<Regional>& knownRegionals() {
    static const std::vector<Regional> known = [] {
        std::vector<Regional> all;
        for (const char* name : {"nb_NO", "nn_NO", "da_DK", "sv_SE", "fi_FI", "de_DE", "en_GB", "en_US"})
            all.emplace_back(QLocale(QLatin1String(name)));
        return all;
    }();
    return known;
}

// The first non-letter of the short date pattern: "dd.MM.yyyy" gives ".". A pattern of letters
// alone gives a null QChar.
QChar dateSeparator(const QLocale& locale) {
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter()) return c;
    return QChar();
}

std::optional<DateTime> parseIso(const QString& text) {
    const QString trimmed = text.trimmed();
    // 19 is 10 for the date, 1 for the blank and 8 for the time; testing the size first keeps
    // at(10) in range.
    if (trimmed.size() != 19 || trimmed.at(10) != QLatin1Char(' ')) return std::nullopt;
    const QDate d = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime t = QTime::fromString(trimmed.mid(11), QStringLiteral("HH:mm:ss"));
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    return DateTime::fromCivil(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

}  // namespace

std::optional<DateTime> parseTurningPoint(const QString& text, const Regional& regional) {
    if (const auto t = regional.parseDateTime(text)) return t;
    if (const auto t = parseIso(text)) return t;
    const QChar own = dateSeparator(regional.locale());
    std::optional<DateTime> found;
    for (const Regional& other : knownRegionals()) {
        if (dateSeparator(other.locale()) == own) continue;  // the same look could mean another date
        const auto t = other.parseDateTime(text);
        if (!t) continue;
        // If one setting reads 03/04 as 3 April and another as 4 March, guessing would shift the
        // cycle by weeks.
        if (found && *found != *t) return std::nullopt;  // two settings read it differently
        found = t;
    }
    return found;
}

QString turningPointLine(const QList<DateTime>& points, const Regional& regional) {
    QStringList texts;
    texts.reserve(points.size());
    for (const DateTime t : points) texts.append(regional.dateTimeText(t));
    return texts.join(QLatin1Char('!'));
}

std::optional<QList<DateTime>> readTurningPoints(const QString& fileName, const Regional& regional) {
    if (!FilFinnes(fileName)) return std::nullopt;
    QString line;
    try {
        line = HentFraFil(fileName);
    } catch (const Error&) {
        return std::nullopt;
    }
    QList<DateTime> points;
    if (line.trimmed().isEmpty()) return points;
    // split keeps empty pieces, so a trailing "!" also sends an empty text to parseTurningPoint.
    for (const QString& text : line.split(QLatin1Char('!'))) {
        const auto t = parseTurningPoint(text, regional);
        if (!t) return std::nullopt;
        points.append(*t);
    }
    return points;
}

}  // namespace bremlo
