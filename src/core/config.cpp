#include "core/config.h"

#include <QFile>
#include <QSettings>

#include "core/error.h"
#include "core/program_files.h"
#include "core/program_folder.h"
#include "core/textfiles.h"

namespace bremlo {

Config Config::loadOrCreate(const QString& programFolder) {
    const QString fileName = ProgramFolder(programFolder).file(QLatin1String(kConfigFile));
    Config config;
    const bool existed = QFile::exists(fileName);
    QSettings settings(fileName, QSettings::IniFormat);
    if (existed) {
        config.password = settings.value(QStringLiteral("database/password"), config.password).toString();
        config.author = settings.value(QStringLiteral("about/author"), config.author).toString();
        config.organisation =
            settings.value(QStringLiteral("about/organisation"), config.organisation).toString();
        config.email = settings.value(QStringLiteral("about/email"), config.email).toString();
        return config;
    }
    settings.setValue(QStringLiteral("database/password"), config.password);
    settings.setValue(QStringLiteral("about/author"), config.author);
    settings.setValue(QStringLiteral("about/organisation"), config.organisation);
    settings.setValue(QStringLiteral("about/email"), config.email);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw FileError(fileErrorText(QStringLiteral("skrive til"), fileName, QStringLiteral("skrivefeil")));
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
    return config;
}

}  // namespace bremlo
