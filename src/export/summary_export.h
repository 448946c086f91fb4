#pragma once

#include "analysis/cycle_data_file.h"
#include "core/window_port.h"

namespace bremlo {

class Session;

// "Lagre…": asks the base name as the exports ask it and writes
// "Data_Bearbeidet\<base name>_Sammendrag.xlsx" from the figures of `data`; its Metode sheet names
// `methodName`, the method file the settings came from (empty for none).
Outcome saveSummary(Session& session, const CycleData& data, const AnalysisSettings& settings,
                    const QString& methodName = QString());

// "Lagre metode…": asks the method's name as the summary asks its base name and writes `settings` as
// "Data_Bearbeidet\<name>_Metode.txt".
Outcome saveMethod(Session& session, const AnalysisSettings& settings);

// The summary from start to end: the figures computed anew from the data file's runs with
// `settings`, then saved. The window's message and Refused when there is no data file. On success
// `figures` (when given) receives what was written.
Outcome summaryCommand(Session& session, const AnalysisSettings& settings, CycleData* written = nullptr,
                       const QString& methodName = QString());

}  // namespace bremlo
