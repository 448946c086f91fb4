#pragma once

#include <QString>

namespace bremlo {

// The program's own settings, kept in "Bremlo.ini" in the program folder (owner-readable only).
struct Config {
    QString password = QStringLiteral("tekis7QF");
    QString author = QStringLiteral("Forfatteren");
    QString organisation = QStringLiteral("Laboratoriet");
    QString email = QStringLiteral("post@example.org");

    // Reads the file, creating it owner-only with the defaults when missing; an existing one readable
    // by others is made owner-only. Throws FileError when it exists and cannot be read: the defaults
    // would hide a changed password.
    static Config loadOrCreate(const QString& programFolder);
};

// A setting kept in "Bremlo.ini" ("group/key"); empty when the file or the setting is missing.
QString keptSetting(const QString& programFolder, const QString& key);
// Keeps a setting in an existing "Bremlo.ini", owner-only. Best effort: a file that cannot be written
// keeps the old value.
void keepSetting(const QString& programFolder, const QString& key, const QString& value);

// The folder of the last log imported, kept in "Bremlo.ini" for the next file dialog; empty when none
// is kept.
QString keptLogFolder(const QString& programFolder);
// Keeps the folder of that log file. Best effort: a file that cannot be written keeps the old folder.
void keepLogFolder(const QString& programFolder, const QString& logFile);

}  // namespace bremlo
