/*
 * Consumes a batch command's words and turns its outcome into an exit status. Each take removes
 * the first match from args_, so a command takes its options and flags first, then positional
 * arguments, and calls finish last to reject what remains.
 */
#include "batch/batch_context.h"

#include <QCoreApplication>

namespace bremlo::batch {

std::optional<QString> BatchContext::takeOption(const QString& name) {
    const qsizetype i = args_.indexOf(name);
    if (i < 0) return std::nullopt;
    if (i + 1 >= args_.size())
        throw UsageError(QCoreApplication::translate("Bremlo", "%1 trenger en verdi").arg(name));
    const QString value = args_.at(i + 1);
    args_.remove(i, 2);
    return value;
}

bool BatchContext::takeFlag(const QString& name) {
    const qsizetype i = args_.indexOf(name);
    if (i < 0) return false;
    args_.remove(i);
    return true;
}

QString BatchContext::takeArgument(const QString& what) {
    // Options not yet taken would mislead this search: with "--interval 5 log.txt" it returns "5".
    for (qsizetype i = 0; i < args_.size(); ++i) {
        if (!args_.at(i).startsWith(QLatin1String("--"))) {
            const QString value = args_.at(i);
            args_.remove(i);
            return value;
        }
    }
    throw UsageError(QCoreApplication::translate("Bremlo", "mangler %1").arg(what));
}

void BatchContext::finish() const {
    if (!args_.isEmpty())
        throw UsageError(
            QCoreApplication::translate("Bremlo", "ukjent argument: %1").arg(args_.join(QLatin1Char(' '))));
}

// Declined counts as success, since the user's answer ended the command; other outcomes than these
// two fail.
int exitStatus(Outcome outcome) {
    return outcome == Outcome::Done || outcome == Outcome::Declined ? kExitDone : kExitFailed;
}

}  // namespace bremlo::batch
