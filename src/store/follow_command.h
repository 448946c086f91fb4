#pragma once

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

struct FollowedLog;
enum class LogChange;

// "Følg loggen": imports the log the user chooses as "1.  &Velg og importer fil" does, or goes on
// from what the working database holds of that very file, and from then on appends its new complete
// lines as the file grows, until the user stops it or the file changes under it.
Outcome chooseAndFollowLog(Session& session);

// The message when the followed file changed under the follow.
QString logChangeText(LogChange change, const QString& file);

}  // namespace bremlo
