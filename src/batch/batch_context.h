#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/scripted_window.h"
#include "store/session.h"

namespace bremlo::batch {

// Exit statuses of bremlo-batch.
inline constexpr int kExitDone = 0;     // the command ran to its end, or an answer ended it
inline constexpr int kExitFailed = 1;   // failure path or precondition message
inline constexpr int kExitUsage = 2;    // the call's words are off
inline constexpr int kExitStartUp = 3;  // the program could not start

// What a batch command gets: the started session, its window, and its own arguments.
class BatchContext {
  public:
    BatchContext(Session& session, ScriptedWindow& window, QStringList args)
        : session_(session), window_(window), args_(std::move(args)) {}

    Session& session() { return session_; }
    ScriptedWindow& window() { return window_; }

    // Takes "--name VALUE" from the arguments; nullopt when absent. Throws UsageError when the value is
    // missing.
    std::optional<QString> takeOption(const QString& name);
    bool takeFlag(const QString& name);
    // Takes the next positional argument; throws UsageError when there is none.
    QString takeArgument(const QString& what);
    // Throws UsageError when arguments are left over.
    void finish() const;

  private:
    Session& session_;
    ScriptedWindow& window_;
    QStringList args_;
};

class UsageError : public Error {
  public:
    using Error::Error;
};

// Exit status for how a command ended.
int exitStatus(Outcome outcome);

using BatchCommandFunction = int (*)(BatchContext&);

struct BatchCommand {
    const char* name;
    const char* usage;
    BatchCommandFunction run;
    // Draws with Qt's widgets and fonts; the other commands run on a core application, which starts
    // and ends without the platform, its fonts and its theme.
    bool draws = false;
};

// Every command of the tool, in the order of the usage text.
const BatchCommand* findCommand(const QString& name);
QString usageText();
// The usage with every option and the exit statuses: the text of --help.
QString helpText();

}  // namespace bremlo::batch
