#pragma once

#include <functional>

#include "core/window_port.h"
#include "store/session.h"

namespace bremlo {

struct FollowedLog;
enum class LogChange;

// What a follow does beside storing the lines, each when set; an Error one throws ends the follow.
struct FollowSteps {
    std::function<void()> started;   // once the log's lines are stored, before the first wait
    std::function<void()> appended;  // after each later round that stored lines
    std::function<void()> ended;     // when the follow is ended by the user or the idle time
};

// "Følg loggen": imports the log the user chooses as "1.  &Velg og importer fil" does, or goes on
// from what the working database holds of that very file, and from then on appends its new complete
// lines as the file grows, until the user stops it or the file changes under it. The window hears
// of each round that stored lines through showFollowedLines.
Outcome chooseAndFollowLog(Session& session, const FollowSteps& steps);
inline Outcome chooseAndFollowLog(Session& session) {
    return chooseAndFollowLog(session, {});
}

// The message when the followed file changed under the follow.
QString logChangeText(LogChange change, const QString& file);

}  // namespace bremlo
