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
// The turning points of the file's first line; nullopt when the file is missing, unreadable or
// holds an entry that is no date-time. An empty line gives an empty list.
std::optional<QList<DateTime>> readTurningPoints(const QString& fileName, const Regional& regional);

}  // namespace bremlo
