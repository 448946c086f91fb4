/*
 * Names the files of an import and moves them into place with POSIX calls. An ImportFiles pairs
 * each target with a temporary name in the same folder; the replace methods rename the temporaries
 * over the targets and then flush the folder. As rename() swaps the name in one step, the target
 * is either the old file or the new one. The new file's contents must be flushed with syncFile
 * before that, since a rename does not do it. isProgramFolderFile tells whether a path leads to
 * one of the program's own files.
 */
#include "store/import_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>

#include "core/error.h"
#include "core/program_files.h"
#include "core/program_folder.h"
#include "core/system_text.h"
#include "core/textfiles.h"
#include "store/cycle_results.h"

namespace bremlo {
namespace {

QString systemReason() {
    return systemErrorText(errno);
}

// A file that is not there counts as removed; only one that exists and cannot be deleted throws.
void removeIfPresent(const QString& path) {
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw fileError(QCoreApplication::translate("Bremlo", "slette"), path,
                        QCoreApplication::translate("Bremlo", "fila er i bruk eller skrivebeskyttet"));
}

// Makes a rename in folder lasting: the folder entry itself is flushed too.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    // The rename has already taken place by now, so a folder that cannot be opened is passed over
    // without an error.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The names of the files the program keeps in its folder, the database engine's side files included.
QStringList programFolderFileNames() {
    const QString database = QLatin1String(kDatabaseFile);
    const QString newDatabase = database + QLatin1String(kImportSuffix);
    // A further file kept in the program folder must be added here, or isProgramFolderFile will
    // not recognise it.
    QStringList names{database,
                      database + QStringLiteral("-journal"),
                      database + QStringLiteral("-wal"),
                      database + QStringLiteral("-shm"),
                      newDatabase,
                      newDatabase + QStringLiteral("-journal"),
                      QLatin1String(kTemplateDatabaseFile),
                      QLatin1String(kColumnFile),
                      QLatin1String(kColumnFile) + QLatin1String(kImportSuffix),
                      QLatin1String(kSettingsFile),
                      QLatin1String(kTurningPointFile),
                      QLatin1String(kCycleDataFile),
                      QLatin1String(kConfigFile),
                      QLatin1String(kLockFile)};
    // Decoded as UTF-8, unlike the names above: the ø of «Blindprøve» takes two bytes and would
    // come out as two characters in Latin-1.
    for (const char* name : {kBlankDatabaseFile, kBlankColumnFile}) {
        names.append(QString::fromUtf8(name));
        names.append(QString::fromUtf8(name) + QLatin1String(kImportSuffix));
    }
    for (const char* name : kWorkbookTemplates) names.append(QLatin1String(name));
    return names;
}

}  // namespace

// Compares device and inode numbers instead of paths, so a link, a relative path or another
// spelling of the same file is recognised. A path that cannot be examined gives false.
bool isProgramFolderFile(const ProgramFolder& folder, const QString& path) {
    struct stat chosen {};
    if (::stat(QFile::encodeName(path).constData(), &chosen) != 0) return false;
    for (const QString& name : programFolderFileNames()) {
        struct stat own {};
        // One of the program's files that does not exist fails its stat and is passed over.
        if (::stat(QFile::encodeName(folder.file(name)).constData(), &own) == 0 &&
            own.st_dev == chosen.st_dev && own.st_ino == chosen.st_ino)
            return true;
    }
    return false;
}

ImportFiles::ImportFiles(const ProgramFolder& folder)
    : templateDatabase(folder.file(QLatin1String(kTemplateDatabaseFile))),
      database(folder.file(QLatin1String(kDatabaseFile))),
      columns(folder.file(QLatin1String(kColumnFile))),
      newDatabase(folder.file(QLatin1String(kDatabaseFile) + QLatin1String(kImportSuffix))),
      newColumns(folder.file(QLatin1String(kColumnFile) + QLatin1String(kImportSuffix))) {}

// Starts from the working set and changes all but templateDatabase, so the blank run is filled
// from the same template.
ImportFiles ImportFiles::blank(const ProgramFolder& folder) {
    ImportFiles files(folder);
    files.database = folder.file(QString::fromUtf8(kBlankDatabaseFile));
    files.columns = folder.file(QString::fromUtf8(kBlankColumnFile));
    files.newDatabase = files.database + QLatin1String(kImportSuffix);
    files.newColumns = files.columns + QLatin1String(kImportSuffix);
    return files;
}

void ImportFiles::removeTemporaries() const {
    removeIfPresent(newDatabase);
    removeIfPresent(newColumns);
}

// Ignores failures and cannot throw, so a handler can call it without losing the error it is about
// to pass on.
void ImportFiles::discardTemporaries() const noexcept {
    QFile::remove(newDatabase);
    QFile::remove(newColumns);
}

void ImportFiles::replaceDatabase() const {
    replaceFile(newDatabase, database);
    syncFolder(QFileInfo(database).absolutePath());
}

void ImportFiles::replaceColumns() const {
    replaceFile(newColumns, columns);
    syncFolder(QFileInfo(columns).absolutePath());
}

// Overwrites an existing target. Both names must be on the same file system, which holds for
// temporaries beside their targets.
void replaceFile(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw fileError(QCoreApplication::translate("Bremlo", "erstatte"), to, systemReason());
}

void startWriteBack(const QString& path) noexcept {
#ifdef __linux__
    // Only starts the writing: offset 0 and length 0 cover the whole file, and nothing is waited
    // for or reported. syncFile is still needed afterwards.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
#else
    (void)path;
#endif
}

void syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
    if (fd < 0) throw fileError(QCoreApplication::translate("Bremlo", "åpne"), path, systemReason());
    // Flushes what was written through other descriptors of the file too, so opening it anew is
    // enough.
    const int rc = ::fsync(fd);
    // Read before close(), which could set errno anew.
    const QString reason = rc != 0 ? systemReason() : QString();
    ::close(fd);
    if (rc != 0) throw fileError(QCoreApplication::translate("Bremlo", "lagre"), path, reason);
}

}  // namespace bremlo
