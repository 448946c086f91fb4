#pragma once

// The batch commands of the subsystems, each defined beside its subsystem's code in src/batch/
// and listed in the table of commands.cpp.
#include "batch/batch_context.h"

namespace bremlo::batch {

// Significant digits of the printed tables of figures; the files keep them all.
inline constexpr int kPrintedDigits = 4;

// titles_batch.cpp
int runTitleCombined(BatchContext& context);
int runTitleSingle(BatchContext& context);

// cycles_batch.cpp
int runGraph(BatchContext& context);
int runFigure(BatchContext& context);

// summary_batch.cpp
int runCycles(BatchContext& context);
int runSummary(BatchContext& context);

// export_batch.cpp
int runExportSingle(BatchContext& context);
int runExportCombined(BatchContext& context);

// import_batch.cpp
int runImport(BatchContext& context);
int runFollow(BatchContext& context);
int runBlankImport(BatchContext& context);
}  // namespace bremlo::batch
