/*
 * Turns names with backslashes into real paths on a file system that may tell upper and lower case
 * apart, and picks the folder those names belong to. ProgramFolder::file walks a name part by part
 * below the absolute, cleaned path_, looking at the disk again on each call. locateProgramFolder
 * uses that lookup to test the executable's folder, and otherwise fills the per-user folder with
 * what is missing there.
 */
#include "core/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/error.h"
#include "core/file_write.h"
#include "core/program_files.h"

namespace bremlo {

ProgramFolder::ProgramFolder(const QString& path) : path_(QDir::cleanPath(QDir(path).absolutePath())) {}

QString ProgramFolder::file(const QString& name) const {
    QString resolved = path_;
    const QStringList parts =
        QString(name).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        // Leading and trailing backslashes give empty parts: "\Data_Bearbeidet\" splits into "",
        // "Data_Bearbeidet" and "", so the result ends without a slash.
        if (part.isEmpty()) continue;
        // An entry spelled exactly like the part wins over other spellings. A part that matches
        // nothing stays as given, so a file still to be created gets a path too.
        QString match = part;
        const QDir dir(resolved);
        if (!QFileInfo::exists(resolved + QLatin1Char('/') + part)) {
            const QStringList entries =
                dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        resolved += QLatin1Char('/') + match;
    }
    return resolved;
}

QString locateProgramFolder(const QString& executableFolder) {
    const ProgramFolder own(executableFolder);
    if (QFileInfo(own.file(QLatin1String(kTemplateDatabaseFile))).isFile()) return own.path();

    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(userFolder);
    const QString share = QDir::cleanPath(executableFolder + QStringLiteral("/../share/bremlo"));
    const ProgramFolder user(userFolder);
    const auto seed = [&](const char* name) {
        const QString target = user.file(QLatin1String(name));
        // Files already present are left alone, so templates changed in the user's folder survive
        // the next start.
        if (!QFileInfo::exists(target)) QFile::copy(share + QLatin1Char('/') + plainFileName(name), target);
    };
    seed(kTemplateDatabaseFile);
    for (const char* name : kWorkbookTemplates) seed(name);
    // Start-up reports a folder that could not be seeded: the working database is then missing.
    const QString data = user.file(QLatin1String(kDatabaseFile));
    if (!QFileInfo::exists(data)) {
        try {
            copyFile(user.file(QLatin1String(kTemplateDatabaseFile)), data, FileAccess::OwnerOnly);
        } catch (const FileError&) {
        }
    }
    return user.path();
}

}  // namespace bremlo
