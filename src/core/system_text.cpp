/*
 * Rewords known English system messages in Norwegian and builds the detail text of an exception.
 * The rewording is a search through a fixed table where the first hit wins, so the order of its
 * rows matters. failureDetails reads the texts an Error already carries and does no translation
 * itself.
 */
#include "core/system_text.h"

#include <new>

#include "core/error.h"

namespace bremlo {
namespace {

struct KnownText {
    const char* english;  // a part of the original text, matched without regard to letter case
    const char* norwegian;
};

// The more particular texts come first: "database or disk is full" before "disk is full".
constexpr KnownText kKnownTexts[] = {
    {"No such file or directory", "fila eller mappen finnes ikke"},
    {"Permission denied", "du har ikke tilgang til fila"},
    {"Operation not permitted", "du har ikke tilgang til fila"},
    {"No space left on device", "disken er full"},
    {"database or disk is full", "databasen eller disken er full"},
    {"disk is full", "disken er full"},
    {"is not a database", "fila er ikke en database, eller passordet passer ikke"},
    {"database is locked", "databasen er låst av et annet program"},
    {"Read-only file system", "disken er skrivebeskyttet"},
    {"attempt to write a readonly database", "databasen er skrivebeskyttet"},
    {"unable to open database file", "databasefila kan ikke åpnes"},
};

}  // namespace

QString norwegianSystemText(const QString& original) {
    for (const KnownText& known : kKnownTexts) {
        // A hit anywhere in the text replaces the whole of it, so a path or code around the known
        // part is lost. Callers that need it must keep the original, as fileError does.
        if (original.contains(QLatin1String(known.english), Qt::CaseInsensitive))
            return QString::fromUtf8(known.norwegian);
    }
    // Returning the text unchanged lets a caller compare it with the original to see whether it
    // was reworded.
    return original;
}

QString failureDetails(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const Error*>(&failure)) {
        if (error->original().isEmpty()) return error->text();
        return error->text() + QStringLiteral("\nOpprinnelig melding: ") + error->original();
    }
    // The what() of bad_alloc is just a technical name, so it gets a readable sentence; other
    // exceptions show their what() in the system's encoding.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return QStringLiteral("Det er ikke nok minne.");
    return QString::fromLocal8Bit(failure.what());
}

}  // namespace bremlo
