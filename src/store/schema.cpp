/*
 * Decides which column codes may become query text, and creates new keyed database files. Column
 * names cannot be bound as query parameters, so columnExpression inserts them as text and relies
 * on the checks here to let only known codes through.
 */
#include "store/schema.h"

#include <QCoreApplication>
#include <QFile>

#include "store/database.h"

namespace bremlo {

bool isValueColumn(const QString& code) {
    for (const char* column : kValueColumns)
        if (code == QLatin1String(column)) return true;
    return false;
}

void requireValueColumn(const QString& code) {
    if (!isValueColumn(code))
        throw DbError(
            QCoreApplication::translate("Bremlo", "Databasefeil: kolonnen «%1» finnes ikke i databasen.")
                .arg(code));
}

bool isRatioColumn(const QString& code) {
    const QStringList parts = code.split(QLatin1Char('/'));
    // "D/E" gives two known parts and passes; "D/" has an empty second part and "C/D/E" has three
    // parts, so both fail.
    return parts.size() == 2 && isValueColumn(parts.at(0)) && isValueColumn(parts.at(1));
}

QString columnExpression(const QString& code) {
    if (isRatioColumn(code)) {
        const QStringList parts = code.split(QLatin1Char('/'));
        return QStringLiteral("(%1 * 1.0 / nullif(%2, 0))").arg(parts.at(0), parts.at(1));
    }
    requireValueColumn(code);
    return code;
}

void createTemplateDatabase(const QString& path, const QString& password) {
    // Built under a second name, so an error while creating leaves a file already at path
    // untouched.
    const QString temporary = path + QStringLiteral(".ny");
    QFile::remove(temporary);
    {
        Connection connection;
        connection.setConnectionText(makeConnectionText(temporary, password));
        connection.create();
        connection.execute(QString::fromLatin1(kCreateTable));
        connection.execute(QString::fromLatin1(kCreateTimeKeyIndex));
        connection.close();
    }
    // QFile::rename does not replace an existing file, so the old one must go first.
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        throw DbError(QCoreApplication::translate("Bremlo", "Kan ikke lagre malen «%1».").arg(path));
}

}  // namespace bremlo
