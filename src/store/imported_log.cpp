/*
 * Keeps one INI setting in the program folder: each call builds its own QSettings from the same
 * path helper and key, so the reader finds what the writer stored.
 */
#include "store/imported_log.h"

#include <QFileInfo>
#include <QSettings>

#include "core/program_files.h"
#include "core/program_folder.h"

namespace bremlo {
namespace {

const QString kKey = QStringLiteral("log/fileName");

QString configFile(const ProgramFolder& folder) {
    return folder.file(QLatin1String(kConfigFile));
}

}  // namespace

QString importedLogName(const ProgramFolder& folder) {
    return QSettings(configFile(folder), QSettings::IniFormat).value(kKey).toString();
}

void rememberImportedLog(const ProgramFolder& folder, const QString& logFile) {
    // The QSettings destructor writes the value out.
    QSettings settings(configFile(folder), QSettings::IniFormat);
    settings.setValue(kKey, QFileInfo(logFile).fileName());
}

}  // namespace bremlo
