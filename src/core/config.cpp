/*
 * Loads the settings from an INI file in the program folder, or writes that file with the
 * defaults, and keeps single values in it between runs. Loading is strict and throws when an
 * existing file cannot be read, while keepSetting gives up silently. Both narrow the file to its
 * owner before QSettings opens it.
 */
#include "core/config.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>

#include "core/error.h"
#include "core/file_write.h"
#include "core/program_files.h"
#include "core/program_folder.h"
#include "core/textfiles.h"

namespace bremlo {
namespace {

// Only builds the error; the caller throws it. The reason goes into the first sentence, followed
// by the advice to the user.
FileError unreadable(const QString& fileName, const QString& reason) {
    return FileError(
        fileErrorText(QCoreApplication::translate("Bremlo", "lese"), fileName, reason) +
        QCoreApplication::translate("Bremlo",
                                    " Bremlo starter ikke uten den, for den har passordet til "
                                    "databasen. Sørg for at du kan lese fila, og start på nytt."));
}

const QString kLogFolderKey = QStringLiteral("import/folder");

QString configFile(const QString& programFolder) {
    return ProgramFolder(programFolder).file(QLatin1String(kConfigFile));
}

}  // namespace

Config Config::loadOrCreate(const QString& programFolder) {
    const QString fileName = configFile(programFolder);
    Config config;
    if (QFile::exists(fileName)) {
        // It holds the database key: never a link to a file others may read or keep.
        try {
            makePrivateFile(fileName);
        } catch (const WriteError& e) {
            throw unreadable(fileName, e.reason());
        }
        // A plain open gives an errno to name the cause with, which the status of QSettings does
        // not.
        const int probe = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        if (probe < 0) throw unreadable(fileName, readFailureReason(errno));
        ::close(probe);
        QSettings settings(fileName, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            throw unreadable(fileName, QCoreApplication::translate("Bremlo", "fila kan ikke tolkes."));
        // The defaults already in config serve as fallbacks, so a missing key keeps its default.
        config.password = settings.value(QStringLiteral("database/password"), config.password).toString();
        config.author = settings.value(QStringLiteral("about/author"), config.author).toString();
        config.organisation =
            settings.value(QStringLiteral("about/organisation"), config.organisation).toString();
        config.email = settings.value(QStringLiteral("about/email"), config.email).toString();
        return config;
    }
    const QString text =
        QStringLiteral("[about]\nauthor=%1\nemail=%2\norganisation=%3\n\n[database]\npassword=%4\n")
            .arg(config.author, config.email, config.organisation, config.password);
    writeFileAtomically(fileName, text.toUtf8(), FileAccess::OwnerOnly);
    return config;
}

QString keptSetting(const QString& programFolder, const QString& key) {
    const QString fileName = configFile(programFolder);
    if (!QFile::exists(fileName)) return QString();
    return QSettings(fileName, QSettings::IniFormat).value(key).toString();
}

void keepSetting(const QString& programFolder, const QString& key, const QString& value) {
    const QString fileName = configFile(programFolder);
    // No file is created here: that is left to loadOrCreate, which writes it with all its
    // defaults.
    if (!QFile::exists(fileName)) return;
    try {
        // Done before the write, so that a link at the name is replaced by a copy and the setting
        // does not go through to the linked file.
        makePrivateFile(fileName);
    } catch (const Error&) {
        return;
    }
    {
        // The inner block matters: QSettings writes its pending changes at the latest when it is
        // destroyed, and the rights are to be checked after that.
        QSettings settings(fileName, QSettings::IniFormat);
        settings.setValue(key, value);
    }
    makeOwnerOnly(fileName);
}

QString keptLogFolder(const QString& programFolder) {
    return keptSetting(programFolder, kLogFolderKey);
}

void keepLogFolder(const QString& programFolder, const QString& logFile) {
    keepSetting(programFolder, kLogFolderKey, QFileInfo(logFile).absolutePath());
}

}  // namespace bremlo
