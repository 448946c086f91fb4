#pragma once

// "7.  Lag samlegraf": the chosen column of every cycle side by side in one workbook, each cycle
// starting in row 2 at its own zero point.

#include <QString>

#include "core/civil_time.h"
#include "core/program_files.h"
#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

Outcome exportCombinedWorkbook(Session& session);

// The zero point of an adsorption cycle: the first line (in ID order) holding the largest value of
// the column in the 30 minutes before the turning point, moved back by minutesBefore.
DateTime FinnNullPunktAdsorpsjon(Session& session, DateTime turningPoint, const QString& letter,
                                 int minutesBefore);
// The zero point of a desorption cycle: the largest value in the 30 minutes before the turning point,
// then the largest from 60 to period minutes after that one, moved back by 10 minutes.
DateTime FinnNullPunktDesorpsjon(Session& session, DateTime turningPoint, const QString& letter, int period);

}  // namespace bremlo
