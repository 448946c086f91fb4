#include "cycles/turning_point_file.h"

#include <QStringList>

#include "core/error.h"
#include "core/textfiles.h"

namespace bremlo {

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
    for (const QString& text : line.split(QLatin1Char('!'))) {
        const auto t = regional.parseDateTime(text);
        if (!t) return std::nullopt;
        points.append(*t);
    }
    return points;
}

}  // namespace bremlo
