#include "core/instance_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>

#include "core/file_write.h"
#include "core/program_files.h"

namespace bremlo {
namespace {

struct Holder {
    qint64 pid = 0;
    QString machine;  // empty when the file names none
};

// The holder a lock file names in its "pid=" and "host=" lines; anything else names nobody.
Holder readHolder(int fd) {
    char buffer[1024];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    Holder holder;
    if (n <= 0) return holder;
    for (const QByteArray& line : QByteArray(buffer, n).split('\n')) {
        if (line.startsWith("pid=")) holder.pid = line.mid(4).toLongLong();
        if (line.startsWith("host=")) holder.machine = QString::fromUtf8(line.mid(5)).trimmed();
    }
    return holder;
}

QString thisMachine() {
    return QSysInfo::machineHostName();
}

// A name read from a lock file as it can be shown: control characters as \x1b or \u202e, and no
// more than a host name holds (64 characters), so nothing the file holds can steer the terminal.
QString shownName(const QString& name) {
    constexpr qsizetype kLongest = 64;
    QString shown;
    qsizetype characters = 0;
    for (const QChar c : name) {
        if (characters == kLongest) return shown + QStringLiteral("…");
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            shown += c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                         : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
        ++characters;
    }
    return shown;
}

bool isAlive(qint64 pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::InstanceLock(const QString& programFolder)
    : path_(programFolder + QLatin1Char('/') + plainFileName(kLockFile)) {}

InstanceLock::~InstanceLock() {
    if (fd_ < 0) return;
    // Removed before it is let go, so that a waiting instance sees the name free or its own file.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

void InstanceLock::fail(Failure failure, int errorNumber) {
    failure_ = failure;
    errorNumber_ = errorNumber;
}

bool InstanceLock::acquire() {
    if (fd_ >= 0) return true;
    failure_ = Failure::None;
    // Another instance may let the file go between our open and our lock: then try again.
    for (int round = 0; round < 5; ++round) {
        if (attempt()) return true;
        if (failure_ != Failure::None) return false;
    }
    fail(Failure::Busy);
    return false;
}

bool InstanceLock::attempt() {
    const QByteArray path = QFile::encodeName(path_);
    // Not blocked by a pipe at the name: what is no regular file is refused below, never removed.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        const int error = errno;
        struct stat existing {};
        const bool exists = ::lstat(path.constData(), &existing) == 0;
        if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode) &&
            !S_ISDIR(existing.st_mode)) {
            fail(Failure::NotRegular);
            return false;
        }
        if (exists && S_ISLNK(existing.st_mode)) {
            // The name is the program's own: a link there is replaced, never followed.
            if (::unlink(path.constData()) != 0) fail(Failure::CannotWrite, errno);
            return false;
        }
        if (!exists || S_ISREG(existing.st_mode)) {
            const int readable = exists ? ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
            if (readable >= 0) ::close(readable);
            if (!exists || readable >= 0) {
                fail(Failure::CannotWrite, error);
                return false;
            }
        }
        fail(Failure::Unreadable, error);
        return false;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        fail(Failure::NotRegular);
        return false;
    }
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!held && errno == EWOULDBLOCK) {
        ::close(fd);
        fail(Failure::Busy);
        return false;
    }
    if (!sameFile(fd, path)) {
        ::close(fd);  // let go and removed by its holder meanwhile
        return false;
    }
    const Holder holder = readHolder(fd);
    if (!holder.machine.isEmpty() && holder.machine != thisMachine()) {
        ::close(fd);
        otherMachine_ = shownName(holder.machine);
        fail(Failure::OtherMachine);
        return false;
    }
    // Without the system's lock (some network disks) a live process named in the file holds it.
    if (!held && holder.pid != ::getpid() && isAlive(holder.pid)) {
        ::close(fd);
        fail(Failure::Busy);
        return false;
    }
    const QByteArray content = "pid=" + QByteArray::number(static_cast<qint64>(::getpid())) +
                               "\nhost=" + thisMachine().toUtf8() + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, content.constData(), static_cast<size_t>(content.size()),
                                            0) != static_cast<ssize_t>(content.size())) {
        const int error = errno != 0 ? errno : ENOSPC;
        ::unlink(path.constData());
        ::close(fd);
        fail(Failure::CannotWrite, error);
        return false;
    }
    fd_ = fd;
    return true;
}

QString InstanceLock::busyText(const QString& programFolder) {
    return QCoreApplication::translate(
               "Bremlo", "Bremlo er allerede i gang i mappen «%1». Avslutt det andre vinduet først.")
        .arg(programFolder);
}

QString InstanceLock::failureText(const QString& programFolder) const {
    switch (failure_) {
        case Failure::Busy:
        case Failure::None:
            return busyText(programFolder);
        case Failure::OtherMachine:
            return QCoreApplication::translate(
                       "Bremlo",
                       "Bremlo er i gang i mappen «%1» på maskinen «%2» (låsefila «%3»). "
                       "Avslutt Bremlo der først. Er Bremlo ikke i gang der lenger, kan du slette "
                       "låsefila og starte på nytt.")
                .arg(programFolder, otherMachine_, path_);
        case Failure::Unreadable:
            return QCoreApplication::translate(
                       "Bremlo",
                       "Låsefila «%1» kan ikke leses: %2 Når Bremlo ikke er i gang i mappen "
                       "«%3», kan du slette låsefila og starte på nytt.")
                .arg(path_, readFailureReason(errorNumber_), programFolder);
        case Failure::NotRegular:
            return QCoreApplication::translate(
                       "Bremlo",
                       "Låsefila «%1» er ikke en vanlig fil, og Bremlo verken bruker eller sletter den. "
                       "Når Bremlo ikke er i gang i mappen «%2», kan du slette den og starte på nytt.")
                .arg(path_, programFolder);
        case Failure::CannotWrite:
            break;
    }
    const QFileInfo folder(programFolder);
    if (!folder.exists())
        return QCoreApplication::translate("Bremlo",
                                           "Programmappen «%1» finnes ikke. Sjekk navnet på mappen.")
            .arg(programFolder);
    if (!folder.isDir())
        return QCoreApplication::translate("Bremlo",
                                           "Programmappen «%1» er ikke en mappe. Sjekk navnet på mappen.")
            .arg(programFolder);
    // A cause the user can act on apart from the folder's rights is named; any other keeps the advice.
    if (errorNumber_ == ENOSPC || errorNumber_ == EDQUOT || errorNumber_ == EROFS)
        return QCoreApplication::translate("Bremlo", "Bremlo kan ikke skrive i programmappen «%1»: %2")
            .arg(programFolder, writeFailureReason(errorNumber_));
    return QCoreApplication::translate(
               "Bremlo",
               "Bremlo kan ikke skrive i programmappen «%1». Sjekk at du har skrivetilgang til mappen.")
        .arg(programFolder);
}

}  // namespace bremlo
