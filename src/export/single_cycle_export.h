#pragma once

// "9.  Lag enkeltgraf": one workbook per cycle, made from the single-cycle template.

#include <QString>

#include "core/civil_time.h"
#include "core/program_files.h"
#include "core/window_port.h"
#include "export/save_queue.h"
#include "store/database.h"
#include "store/session.h"

namespace bremlo {

Outcome exportSingleCycleWorkbooks(Session& session);

// Reads one run's lines (lines positioned on the first, left at their end) and queues a copy of
// the template filled with them, saved as base + "_" + run + ".xlsx" in the output folder. A
// missing template writes the files queued so far, shows "Du mangler malfila" and returns; every
// other failure throws.
void LagSyklusfil(Session& session, const QString& baseName, RecordSet& lines, int run,
                  DateTime firstLineTime, SaveQueue& saves);

}  // namespace bremlo
