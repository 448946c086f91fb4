/*
 * Holds a program folder for one process through a lock file inside it, tried once without
 * waiting.
 */
#include "app/instance_lock.h"

namespace bremlo {

InstanceLock::InstanceLock(const QString& programFolder)
    : lock_(std::make_unique<QLockFile>(programFolder + QStringLiteral("/.bremlo.lock")))
{
    // Zero turns off expiry by age; QLockFile's default would treat a long-held lock as stale.
    lock_->setStaleLockTime(0);
}

bool InstanceLock::acquire() { return lock_->tryLock(0); }

QString InstanceLock::busyText(const QString& programFolder)
{
    return QStringLiteral("Bremlo er allerede i gang i mappen «%1». Avslutt det andre vinduet først.").arg(programFolder);
}

}  // namespace bremlo
