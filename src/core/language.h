#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace bremlo {

// The language of the program's texts. Norwegian is the texts as written in the code; English is
// their translation. Numbers and dates follow the regional settings whatever the language.
enum class Language { Norwegian, English };

// "nb" or "en"; nullopt for any other name.
std::optional<Language> languageFromName(const QString& name);
QString languageName(Language language);

// The language kept in "Bremlo.ini" ([interface] language=nb|en); Norwegian when the file or the
// setting is missing or names no language.
Language keptLanguage(const QString& programFolder);
// Keeps the language for the next start. Best effort: a file that cannot be written keeps the old one.
void keepLanguage(const QString& programFolder, Language language);

// Takes "--language en|nb" out of the arguments (the program's name first) and gives its language;
// nullopt when it is not there. Throws Error when it names no language or has no value.
std::optional<Language> takeLanguageOption(QStringList& arguments);

// Installs the texts of the language in the application: the English of the program's own texts, or
// Qt's own texts (file dialogs, message box buttons) in Bokmål. Once per process; needs the
// application object.
void installLanguage(Language language);
// The language installed; Norwegian before any.
Language installedLanguage();

}  // namespace bremlo
