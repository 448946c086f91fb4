#pragma once

// The yardstick of the benchmarks: one plain full-table query on the working database.

#include <QElapsedTimer>

#include "store/database.h"

namespace bremlo::bench {

inline double secondsOf(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Seconds of "select max(E) from DataLinjer", read to its value.
inline double plainScanSeconds(Connection& db) {
    QElapsedTimer timer;
    timer.start();
    RecordSet rs = db.openRecordSet(QStringLiteral("select max(E) from DataLinjer"));
    rs.value(0);
    return secondsOf(timer);
}

}  // namespace bremlo::bench
