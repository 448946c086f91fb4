/*
 * Turns the two interface languages into the short names used in the settings and on the command
 * line, and loads the matching Qt texts. A language comes from takeLanguageOption or keptLanguage
 * and takes effect through installLanguage. That call records it in one function-local static,
 * which installedLanguage reads.
 */
#include "core/language.h"

#include <QCoreApplication>
#include <QTranslator>

#include "core/config.h"
#include "core/error.h"

namespace bremlo {
namespace {

const QString kLanguageKey = QStringLiteral("interface/language");

Language& installed() {
    static Language language = Language::Norwegian;
    return language;
}

}  // namespace

std::optional<Language> languageFromName(const QString& name) {
    if (name == QLatin1String("nb")) return Language::Norwegian;
    if (name == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

QString languageName(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("nb");
}

Language keptLanguage(const QString& programFolder) {
    return languageFromName(keptSetting(programFolder, kLanguageKey)).value_or(Language::Norwegian);
}

void keepLanguage(const QString& programFolder, Language language) {
    keepSetting(programFolder, kLanguageKey, languageName(language));
}

std::optional<Language> takeLanguageOption(QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--language"));
    // Covers both -1 for not found and 0, the place of the program's name.
    if (at < 1) return std::nullopt;
    const std::optional<Language> language =
        at + 1 < arguments.size() ? languageFromName(arguments.at(at + 1)) : std::nullopt;
    if (!language) throw Error(QCoreApplication::translate("Bremlo", "--language tar en eller nb"));
    // The value goes with its option, so neither is left for later argument handling; a second
    // --language would stay in the list.
    arguments.remove(at, 2);
    return language;
}

void installLanguage(Language language) {
    // The initializer runs on the first call alone, so a later call with another language changes
    // nothing.
    static QTranslator* translator = [language] {
        auto* t = new QTranslator(QCoreApplication::instance());
        const QString file = language == Language::English ? QStringLiteral(":/translations/bremlo_en.qm")
                                                           : QStringLiteral(":/translations/qtbase_nb.qm");
        if (t->load(file)) QCoreApplication::installTranslator(t);
        installed() = language;
        return t;
    }();
    (void)translator;
}

Language installedLanguage() {
    return installed();
}

}  // namespace bremlo
