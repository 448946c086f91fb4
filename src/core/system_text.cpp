#include "core/system_text.h"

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
    {ENOENT, "No such file or directory", "fila eller mappen finnes ikke"},
    {EACCES, "Permission denied", "du har ikke tilgang til fila", "du har ikke lesetilgang.",
     "du har ikke skrivetilgang."},
    {EPERM, "Operation not permitted", "du har ikke tilgang til fila", "du har ikke lesetilgang.",
     "du har ikke skrivetilgang."},
    {ENOSPC, "No space left on device", "disken er full", nullptr,
     "disken er full. Gjør plass på disken og prøv igjen."},
    {EDQUOT, "Disk quota exceeded", "disken er full", nullptr,
     "disken er full. Gjør plass på disken og prøv igjen."},
    {EFBIG, "File too large", "fila blir større enn disken eller systemet tillater"},
    {EROFS, "Read-only file system", "disken er skrivebeskyttet"},
    {EISDIR, "Is a directory", "det er en mappe, ikke en fil"},
    {ENOTDIR, "Not a directory", "en del av navnet er ikke en mappe"},
    {ENAMETOOLONG, "File name too long", "navnet er for langt"},
    {ELOOP, "Too many levels of symbolic links", "navnet går gjennom for mange symbolske lenker"},
    {EIO, "Input/output error", "disken kunne ikke leses eller skrives"},
    {ENXIO, "No such device or address", "enheten eller adressen finnes ikke"},
    {ETXTBSY, "Text file busy", "fila er i bruk av et program som kjører"},
    {EBUSY, "Device or resource busy", "fila eller enheten er i bruk"},
    {ENFILE, "Too many open files in system", "systemet har for mange filer åpne"},
    {EMFILE, "Too many open files", "programmet har for mange filer åpne"},
    {ENOMEM, "Cannot allocate memory", "maskinen har ikke nok ledig minne"},
    {ESTALE, "Stale file handle", "fila på nettverksdisken finnes ikke lenger"},
    {EXDEV, "Invalid cross-device link", "fila kan ikke flyttes til en annen disk"},
    {EEXIST, "File exists", "det finnes allerede en fil med det navnet"},
    {0, "database or disk is full", "databasen eller disken er full"},
    {0, "disk is full", "disken er full"},
    {0, "is not a database", "fila er ikke en database, eller passordet passer ikke"},
    {0, "database disk image is malformed", "databasefila er skadet"},
    {0, "no such table", "databasen mangler en tabell programmet trenger; den er ikke en arbeidsdatabase"},
    {0, "no such column", "databasen mangler en kolonne programmet trenger"},
    {0, "database is locked", "databasen er låst av et annet program"},
    {0, "attempt to write a readonly database", "databasen er skrivebeskyttet"},
    {0, "unable to open database file", "databasefila kan ikke åpnes"},
    {0, "disk I/O error", "disken kunne ikke leses eller skrives"},
    {0, "out of memory", "maskinen har ikke nok ledig minne"},
};

// The system's own text for an error number in the language the C library speaks to this user.
QString localText(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

}  // namespace

QString norwegianSystemText(const QString& original) {
    for (const KnownCause& known : kKnownCauses) {
        if (original.contains(QLatin1String(known.english), Qt::CaseInsensitive))
            return QString::fromUtf8(known.norwegian);
    }
    // On a desktop in another language the system says its causes in that language.
    const QString trimmed = original.trimmed();
    for (const KnownCause& known : kKnownCauses) {
        if (known.errorNumber != 0 && trimmed == localText(known.errorNumber))
            return QString::fromUtf8(known.norwegian);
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
        if (particular != nullptr) return QString::fromUtf8(particular);
        return QString::fromUtf8(known.norwegian) + stop;
    }
    const char* name = ::strerrorname_np(errorNumber);
    return QStringLiteral("systemet meldte feilen %1")
               .arg(name != nullptr ? QString::fromLatin1(name) : QString::number(errorNumber)) +
           stop;
}

QString failureDetails(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        if (error->original().isEmpty()) return error->text();
        return error->text() + QStringLiteral("\nOpprinnelig melding: ") + error->original();
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return QStringLiteral("Det er ikke nok minne.");
    return QString::fromLocal8Bit(failure.what());
}

}  // namespace bremlo
