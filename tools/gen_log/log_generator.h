#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>

#include "core/civil_time.h"

namespace bremlo::tools {

// The shape of a generated measurement log: a heading "Tid","ms" and ten quoted gas names with a
// closing comma, then one line per reading with ten values of small numbers in E notation. One
// column has dips: runs of readings far below its level, evenly spread, each a known number of
// lines long with steep edges, so that a cycle finder cuts one run per dip.
struct LogShape {
    std::int64_t lines = 40000;  // data lines
    std::uint64_t seed = 1;
    int stepSeconds = 3;  // between two readings
    QString column = QStringLiteral("CO2");
    int cycles = -1;             // when >= 0: cycles + 1 dips spread over the log (overrides periodMinutes)
    double periodMinutes = 200;  // from one dip to the next
    double dipMinutes = 20;      // length of a dip, its edges included
    double depth = 1000;         // the column's level divided by its value at the bottom of a dip
    bool lowerCaseExponent = false;
    DateTime start = *DateTime::fromCivil(2012, 12, 3, 10, 15, 30);
};

// The ten value columns of the heading, letters C to L.
QStringList valueColumns();

struct LogFacts {
    std::int64_t lines = 0;
    int dips = 0;
    int dipLines = 0;
    std::int64_t periodLines = 0;
    int column = 0;  // 0-based among the value columns
    double level = 0;
    double bottom = 0;
};

// Writes the log to out, streamed; returns what it made. The shape must have a known column.
LogFacts writeLog(const LogShape& shape, std::FILE* out);

}  // namespace bremlo::tools
