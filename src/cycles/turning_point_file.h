#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/civil_time.h"
#include "core/program_files.h"
#include "core/regional.h"

namespace bremlo {

// The turning-point file (kTurningPointFile) holds one line of date-time texts joined by "!".
// The line for a list of turning points, by the regional settings.
QString turningPointLine(const QList<DateTime>& points, const Regional& regional);
// One date-time text of the file: the form of the regional settings, ISO "yyyy-MM-dd HH:mm:ss", or
// the form of another known regional setting whose date separator differs from this one's, when
// all of those that read the text agree on it. nullopt when none reads it.
std::optional<DateTime> parseTurningPoint(const QString& text, const Regional& regional);
// The turning points of the file's first line, each read by parseTurningPoint; nullopt when the file is
// missing, unreadable or holds an entry that is no date-time. An empty line gives an empty list.
std::optional<QList<DateTime>> readTurningPoints(const QString& fileName, const Regional& regional);

}  // namespace bremlo
