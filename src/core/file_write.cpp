/*
 * Writes files so that a name holds either its old content or the whole new one, and tidies up
 * what interrupted saves left behind. The writeFileAtomically overloads and copyFile hand
 * replaceFile a function that fills a descriptor; it fills a temporary file in the same folder,
 * flushes it unless told to wait, and renames it over the name. Devices and pipes skip this and
 * are written to directly. Errors travel as errno values until fail turns them into a WriteError,
 * so errno must be saved before any cleanup call can change it.
 */
#include "core/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <chrono>
#include <functional>

#include "core/program_files.h"
#include "core/system_text.h"
#include "core/textfiles.h"

namespace bremlo {
namespace {

bool writeAll(int fd, const QByteArray& content) {
    return writeWhole(fd, content.constData(), static_cast<std::size_t>(content.size()));
}

// The reason is passed on twice: inside the full text and alone, for callers that build their own
// message from it.
[[noreturn]] void fail(const QString& fileName, int errorNumber) {
    const QString reason = writeFailureReason(errorNumber);
    throw WriteError(fileErrorText(QCoreApplication::translate("Bremlo", "skrive til"), fileName, reason),
                     reason);
}

// The temporary file of a save is named ".<name>.bremlo-<five random letters or digits>": 14 bytes
// more than the name.
constexpr char kTemporaryMark[] = ".bremlo-";
constexpr int kRandomLetters = 5;

// When this process started, near enough: a save's temporary file older than this is no save of ours.
const std::chrono::system_clock::time_point processStart = std::chrono::system_clock::now();

// Creates a new file of a free name beside fileName; the creation mask applies to `mode`.
int createTemporary(const QString& fileName, mode_t mode, QByteArray& temporary) {
    const QFileInfo info(fileName);
    // Each new temporary file first clears old ones from the folder, so leftovers do not pile up.
    removeLeftTemporaries(info.absolutePath());
    // The same folder means the same file system, which the later rename needs.
    const QString stem =
        info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(kTemporaryMark);
    // 36^5 is 60,466,176, which fits in 32 bits; bounded() stays below it, so the number never
    // needs more than five base-36 digits.
    constexpr quint32 kNames = 36 * 36 * 36 * 36 * 36;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // arg() is applied to "%1" alone and not to the stem, so a percent sign in the file name
        // is left as it is.
        temporary =
            QFile::encodeName(stem + QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(kNames),
                                                              kRandomLetters, 36, QLatin1Char('0')));
        // O_EXCL makes the open fail when the name is taken, even by a link, so another file is
        // never opened or cut short.
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // errno is still EEXIST here, and the callers report it.
    return -1;
}

std::chrono::system_clock::time_point modificationTime(const struct stat& info) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

}  // namespace

bool writeWhole(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data, so the rest is offered again from where it
        // stopped.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

QString writeFailureReason(int errorNumber) {
    return systemErrorText(errorNumber, FileUse::Writing);
}

QString readFailureReason(int errorNumber) {
    return systemErrorText(errorNumber, FileUse::Reading);
}

namespace {

// Puts a new file at fileName whose content `fill` writes to the descriptor it is given (false with
// errno set when it cannot), as writeFileAtomically says.
void replaceFile(const QString& fileName, FileAccess access, const std::function<bool(int)>& fill,
                 const std::function<void(int)>& writeDirectly, Flush flush = Flush::ToDisk) {
    const QByteArray name = QFile::encodeName(fileName);
    // lstat looks at the name itself: a link counts as a link and will be replaced by the rename,
    // whatever it points to.
    struct stat existing {};
    const bool exists = ::lstat(name.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) fail(fileName, EISDIR);
        const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) fail(fileName, errno);
        // writeDirectly takes over the descriptor and closes it itself.
        writeDirectly(fd);
        return;
    }
    // Only a regular file hands on its mode; at a link, the new file gets the mode the creation
    // mask allows.
    const bool keepMode = exists && S_ISREG(existing.st_mode) && access == FileAccess::Shared;
    QByteArray temporary;
    // An owner-only file has mode 0600 from its creation, so there is no moment at which others
    // could open it.
    const int fd = createTemporary(fileName, access == FileAccess::OwnerOnly ? 0600 : 0666, temporary);
    if (fd < 0) fail(fileName, errno);
    int error = 0;
    try {
        // The order counts: mode, content, then flush, all before the rename. The creation mask
        // may have cut the mode, hence fchmod. EIO stands in when a failed step left errno at
        // zero, since zero means success below.
        if ((keepMode && ::fchmod(fd, existing.st_mode & 07777) != 0) || !fill(fd) ||
            (flush == Flush::ToDisk && ::fsync(fd) != 0))
            error = errno != 0 ? errno : EIO;
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.constData());
        throw;
    }
    // Closing can report a late write failure, but an earlier error is the one to keep.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.constData(), name.constData()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        fail(fileName, error);
    }
}

}  // namespace

void writeFileAtomically(const QString& fileName, const QByteArray& content, FileAccess access) {
    replaceFile(
        fileName, access, [&](int fd) { return writeAll(fd, content); },
        [&](int fd) {
            if (!writeAll(fd, content)) {
                const int error = errno;
                ::close(fd);
                fail(fileName, error);
            }
            if (::close(fd) != 0) fail(fileName, errno);
        });
}

void writeFileAtomically(const QString& fileName, const std::function<bool(int)>& fill, FileAccess access) {
    replaceFile(fileName, access, fill, [&](int fd) {
        bool written = false;
        try {
            written = fill(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (!written) {
            const int error = errno != 0 ? errno : EIO;
            ::close(fd);
            fail(fileName, error);
        }
        if (::close(fd) != 0) fail(fileName, errno);
    });
}

void copyFile(const QString& from, const QString& to, FileAccess access, Flush flush) {
    // Opened before the target is touched, so a missing source leaves the target as it was. The
    // open descriptor also lets `from` and `to` be the same name, as in makePrivateFile: the old
    // file is read while the new one takes its name.
    const int source = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        const QString reason = readFailureReason(errno);
        throw WriteError(fileErrorText(QCoreApplication::translate("Bremlo", "lese"), from, reason), reason);
    }
    // Set only by a failed read. It tells the handler below to blame the source, since replaceFile
    // reports any failure against the target.
    int readError = 0;
    const auto fill = [&](int fd) {
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(source, block.data(), static_cast<size_t>(block.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readError = errno;
            // Zero is the end of the source and means success; a negative count is a failed read.
            if (n <= 0) return n == 0;
            if (!writeAll(fd, QByteArray::fromRawData(block.constData(), n))) return false;
        }
    };
    try {
        replaceFile(
            to, access, fill,
            [&](int fd) {
                const bool copied = fill(fd);
                const int error = errno;
                ::close(fd);
                if (!copied) fail(to, error);
            },
            flush);
    } catch (const WriteError&) {
        ::close(source);
        if (readError == 0) throw;
        const QString reason = readFailureReason(readError);
        throw WriteError(fileErrorText(QCoreApplication::translate("Bremlo", "lese"), from, reason), reason);
    }
    ::close(source);
}

// Accepts ".data.bremlo-0k3xz" but not ".data.bremlo-0K3XZ" or a name without the leading dot.
// Must match what createTemporary builds, or leftovers stay.
bool isTemporaryName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+%1[0-9a-z]{%2}$")
            .arg(QRegularExpression::escape(QLatin1String(kTemporaryMark)))
            .arg(kRandomLetters));
    return pattern.match(name).hasMatch();
}

// The empty file stays on disk to hold the name; the caller has to rename or remove it.
QString reserveTemporaryBeside(const QString& fileName, FileAccess access) {
    QByteArray temporary;
    const int fd = createTemporary(fileName, access == FileAccess::OwnerOnly ? 0600 : 0666, temporary);
    if (fd < 0) fail(fileName, errno);
    ::close(fd);
    return QFile::decodeName(temporary);
}

void removeLeftTemporaries(const QString& folder) {
    const QString path = QDir(folder).absolutePath();
    const QByteArray name = QFile::encodeName(path);
    const int dirFd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Cleaning up is best effort: a folder that cannot be opened does not stop the save.
    if (dirFd < 0) return;
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    // A live holder of the folder's lock may be saving: what it began after it took the lock stays.
    auto before = processStart;
    struct stat lock {};
    const QByteArray lockName = QString(plainFileName(kLockFile)).toUtf8();
    // With a lock file from 10:00 and a process started at 10:05, a temporary file from 10:02
    // stays, as the lock's holder may be writing it. A lock file younger than this process leaves
    // the limit at the process start.
    if (::fstatat(dirFd, lockName.constData(), &lock, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(lock.st_mode))
        before = std::min(before, modificationTime(lock));
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(QFile::decodeName(entry->d_name))) continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            modificationTime(info) < before)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

void makePrivateFile(const QString& fileName) {
    const QByteArray name = QFile::encodeName(fileName);
    struct stat link {};
    struct stat target {};
    // A link to nothing or to a folder is not copied, and makeOwnerOnly then leaves it alone as
    // well.
    if (::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::stat(name.constData(), &target) == 0 && S_ISREG(target.st_mode))
        copyFile(fileName, fileName, FileAccess::OwnerOnly);
    makeOwnerOnly(fileName);
}

void makeOwnerOnly(const QString& fileName) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(fileName);
    // Mode 0644 becomes 0600 and 0755 becomes 0700: the owner's rights stay as they were. The
    // lstat check keeps chmod, which follows links, from being called on one.
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
        ::chmod(name.constData(), info.st_mode & 0700);
}

}  // namespace bremlo
