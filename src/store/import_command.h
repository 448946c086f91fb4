#pragma once

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

struct LineTally;

// "1.  &Velg og importer fil": replaces the working database's lines and the column file by those
// of a measurement log the user chooses.
Outcome Command2Click(Session& session);

// The message after the closing one when data lines were not stored: how many, why, and the first.
QString skippedLinesText(const LineTally& skipped);

}  // namespace bremlo
