#include "core/instance_lock.h"

#include "core/program_files.h"

namespace bremlo {

InstanceLock::InstanceLock(const QString& programFolder)
    : lock_(std::make_unique<QLockFile>(programFolder + QLatin1Char('/') + plainFileName(kLockFile))) {
    lock_->setStaleLockTime(0);
}

bool InstanceLock::acquire() {
    return lock_->tryLock(0);
}

QString InstanceLock::busyText(const QString& programFolder) {
    return QStringLiteral("Bremlo er allerede i gang i mappen «%1». Avslutt det andre vinduet først.")
        .arg(programFolder);
}

QString InstanceLock::failureText(const QString& programFolder) const {
    if (lock_->error() == QLockFile::LockFailedError) return busyText(programFolder);
    return QStringLiteral(
               "Bremlo kan ikke skrive i programmappen «%1». Sjekk at du har skrivetilgang til mappen.")
        .arg(programFolder);
}

}  // namespace bremlo
