#include "core/system_text.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <new>

#include "core/error.h"

namespace bremlo {
namespace {

// One cause of a failure, as the system or the database engine names it and as the user reads it.
struct KnownCause {
    int errorNumber;      // the system's error number; 0 for a text of the database engine only
    const char* english;  // a part of the original text, matched without regard to letter case
    const char* norwegian;
    const char* reading = nullptr;  // the cause of a failed read, when it is said otherwise
    const char* writing = nullptr;  // the cause of a failed write, when it is said otherwise
};

// Every cause the program says in Norwegian, of the system and of the engine. The more particular
// texts come first: "database or disk is full" before "disk is full".
constexpr KnownCause kKnownCauses[] = {
    {ENOENT, "No such file or directory", QT_TRANSLATE_NOOP("Bremlo", "fila eller mappen finnes ikke")},
    {EACCES, "Permission denied", QT_TRANSLATE_NOOP("Bremlo", "du har ikke tilgang til fila"),
     QT_TRANSLATE_NOOP("Bremlo", "du har ikke lesetilgang."),
     QT_TRANSLATE_NOOP("Bremlo", "du har ikke skrivetilgang.")},
    {EPERM, "Operation not permitted", QT_TRANSLATE_NOOP("Bremlo", "du har ikke tilgang til fila"),
     QT_TRANSLATE_NOOP("Bremlo", "du har ikke lesetilgang."),
     QT_TRANSLATE_NOOP("Bremlo", "du har ikke skrivetilgang.")},
    {ENOSPC, "No space left on device", QT_TRANSLATE_NOOP("Bremlo", "disken er full"), nullptr,
     QT_TRANSLATE_NOOP("Bremlo", "disken er full. Gjør plass på disken og prøv igjen.")},
    {EDQUOT, "Disk quota exceeded", QT_TRANSLATE_NOOP("Bremlo", "disken er full"), nullptr,
     QT_TRANSLATE_NOOP("Bremlo", "disken er full. Gjør plass på disken og prøv igjen.")},
    {EFBIG, "File too large",
     QT_TRANSLATE_NOOP("Bremlo", "fila blir større enn disken eller systemet tillater")},
    {EROFS, "Read-only file system", QT_TRANSLATE_NOOP("Bremlo", "disken er skrivebeskyttet")},
    {EISDIR, "Is a directory", QT_TRANSLATE_NOOP("Bremlo", "det er en mappe, ikke en fil")},
    {ENOTDIR, "Not a directory", QT_TRANSLATE_NOOP("Bremlo", "en del av navnet er ikke en mappe")},
    {ENAMETOOLONG, "File name too long", QT_TRANSLATE_NOOP("Bremlo", "navnet er for langt")},
    {ELOOP, "Too many levels of symbolic links",
     QT_TRANSLATE_NOOP("Bremlo", "navnet går gjennom for mange symbolske lenker")},
    {EIO, "Input/output error", QT_TRANSLATE_NOOP("Bremlo", "disken kunne ikke leses eller skrives")},
    {ENXIO, "No such device or address", QT_TRANSLATE_NOOP("Bremlo", "enheten eller adressen finnes ikke")},
    {ETXTBSY, "Text file busy", QT_TRANSLATE_NOOP("Bremlo", "fila er i bruk av et program som kjører")},
    {EBUSY, "Device or resource busy", QT_TRANSLATE_NOOP("Bremlo", "fila eller enheten er i bruk")},
    {ENFILE, "Too many open files in system",
     QT_TRANSLATE_NOOP("Bremlo", "systemet har for mange filer åpne")},
    {EMFILE, "Too many open files", QT_TRANSLATE_NOOP("Bremlo", "programmet har for mange filer åpne")},
    {ENOMEM, "Cannot allocate memory", QT_TRANSLATE_NOOP("Bremlo", "maskinen har ikke nok ledig minne")},
    {ESTALE, "Stale file handle", QT_TRANSLATE_NOOP("Bremlo", "fila på nettverksdisken finnes ikke lenger")},
    {EXDEV, "Invalid cross-device link",
     QT_TRANSLATE_NOOP("Bremlo", "fila kan ikke flyttes til en annen disk")},
    {EEXIST, "File exists", QT_TRANSLATE_NOOP("Bremlo", "det finnes allerede en fil med det navnet")},
    {0, "database or disk is full", QT_TRANSLATE_NOOP("Bremlo", "databasen eller disken er full")},
    {0, "disk is full", QT_TRANSLATE_NOOP("Bremlo", "disken er full")},
    {0, "is not a database",
     QT_TRANSLATE_NOOP("Bremlo", "fila er ikke en database, eller passordet passer ikke")},
    {0, "database disk image is malformed", QT_TRANSLATE_NOOP("Bremlo", "databasefila er skadet")},
    {0, "no such table",
     QT_TRANSLATE_NOOP("Bremlo",
                       "databasen mangler en tabell programmet trenger; den er ikke en arbeidsdatabase")},
    {0, "no such column", QT_TRANSLATE_NOOP("Bremlo", "databasen mangler en kolonne programmet trenger")},
    {0, "database is locked", QT_TRANSLATE_NOOP("Bremlo", "databasen er låst av et annet program")},
    {0, "attempt to write a readonly database", QT_TRANSLATE_NOOP("Bremlo", "databasen er skrivebeskyttet")},
    {0, "unable to open database file", QT_TRANSLATE_NOOP("Bremlo", "databasefila kan ikke åpnes")},
    {0, "disk I/O error", QT_TRANSLATE_NOOP("Bremlo", "disken kunne ikke leses eller skrives")},
    {0, "out of memory", QT_TRANSLATE_NOOP("Bremlo", "maskinen har ikke nok ledig minne")},
};

// The system's own text for an error number in the language the C library speaks to this user.
QString localText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace

QString norwegianSystemText(const QString& original) {
    for (const KnownCause& known : kKnownCauses) {
        if (original.contains(QLatin1String(known.english), Qt::CaseInsensitive))
            return QCoreApplication::translate("Bremlo", known.norwegian);
    }
    // On a desktop in another language the system says its causes in that language.
    const QString trimmed = original.trimmed();
    for (const KnownCause& known : kKnownCauses) {
        if (known.errorNumber != 0 && trimmed == localText(known.errorNumber))
            return QCoreApplication::translate("Bremlo", known.norwegian);
    }
    return original;
}

QString systemErrorText(int errorNumber, FileUse use) {
    const QString stop = use == FileUse::Any ? QString() : QStringLiteral(".");
    for (const KnownCause& known : kKnownCauses) {
        if (known.errorNumber == 0 || known.errorNumber != errorNumber) continue;
        const char* particular = use == FileUse::Reading   ? known.reading
                                 : use == FileUse::Writing ? known.writing
                                                           : nullptr;
        if (particular != nullptr) return QCoreApplication::translate("Bremlo", particular);
        return QCoreApplication::translate("Bremlo", known.norwegian) + stop;
    }
    const char* name = ::strerrorname_np(errorNumber);
    return QCoreApplication::translate("Bremlo", "systemet meldte feilen %1")
               .arg(name != nullptr ? QString::fromLatin1(name) : QString::number(errorNumber)) +
           stop;
}

QString failureDetails(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        if (error->original().isEmpty()) return error->text();
        return error->text() + QCoreApplication::translate("Bremlo", "\nOpprinnelig melding: ") +
               error->original();
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return QCoreApplication::translate("Bremlo", "Det er ikke nok minne.");
    return QString::fromLocal8Bit(failure.what());
}

}  // namespace bremlo
