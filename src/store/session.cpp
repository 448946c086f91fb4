/*
 * Takes the program from its folder to a filled main window, then serves the settings, caption and
 * about box. startUpConfig supplies the configuration a Session is built with, and startUp opens
 * the session's one connection, so it must run before anything that reads the database. There a
 * database failure ends the start with recovery advice added, while an unreadable column file only
 * empties the column list. The settings travel as one line of fields joined by "!", written and
 * read in the order of kSettingsOrder.
 */
#include "store/session.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "core/file_write.h"
#include "core/program_files.h"
#include "core/textfiles.h"
#include "store/line_count.h"

namespace bremlo {

bool hasImportedData(WindowPort& window) {
    // Judged by the window's column list, not by the table: with the list empty this refuses even
    // when the database holds lines.
    if (!window.columnEntries().isEmpty()) return true;
    window.showMessage(QCoreApplication::translate("Bremlo", "Ingen data importert"));
    return false;
}

QString captionText(qint64 count) {
    return QStringLiteral("Ravlin - ") + countText(count) +
           QCoreApplication::translate("Bremlo", " poster i databasen  [Versjon: ") +
           QLatin1String(kVersionText) + QLatin1Char(']');
}

Config startUpConfig(const QString& programFolder) {
    const ProgramFolder folder(programFolder);
    if (!QFileInfo::exists(folder.file(QLatin1String(kDatabaseFile))) &&
        !QFileInfo::exists(folder.file(QLatin1String(kTemplateDatabaseFile))))
        throw FileError(QCoreApplication::translate(
                            "Bremlo",
                            "Programmappen «%1» har verken Data.mdb eller Template.mdb. Kopier "
                            "Template.mdb fra Bremlos installasjon (mappen share/bremlo) til "
                            "programmappen, både som Template.mdb og som Data.mdb, og start på nytt.")
                            .arg(programFolder));
    return Config::loadOrCreate(programFolder);
}

// The configuration and regional settings are copied, so later changes to the caller's objects do
// not reach the session. The window is held by reference and must outlive it.
Session::Session(const QString& programFolder, const Config& config, const Regional& regional,
                 WindowPort& window)
    : folder_(programFolder), config_(config), regional_(regional), window_(window) {}

QString Session::connectionText() const {
    return makeConnectionText(file(QLatin1String(kDatabaseFile)), config_.password);
}

namespace {

// Uses a connection of its own, so the session's is not disturbed. Every DbError counts as a no,
// whatever its cause.
bool opensWithPassword(const QString& databaseFile, const QString& password) {
    Connection probe;
    probe.setConnectionText(makeConnectionText(databaseFile, password));
    try {
        probe.open();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// The engine says "not a database" both for a wrong key and for a damaged file. The template is
// keyed with the same password: when it does not open either, the password is what is wrong.
bool wrongPassword(const DbError& e, const ProgramFolder& folder, const QString& password) {
    // Other failures, such as a locked database, say nothing about the key and get the general
    // advice.
    if (!e.original().contains(QLatin1String("is not a database"), Qt::CaseInsensitive)) return false;
    const QString templateFile = folder.file(QLatin1String(kTemplateDatabaseFile));
    // Without a template there is nothing to compare with, so the password is not blamed. A
    // template that opens shows that the password fits, which points to the working file.
    return FilFinnes(templateFile) && !opensWithPassword(templateFile, password);
}

// A working database that cannot be opened or read stops the start; the text says how to recover.
DbError unusableDatabase(const DbError& e, const ProgramFolder& folder, const QString& password) {
    // Both branches pass on the engine's original text, so a caller can still examine it after the
    // advice is added.
    if (wrongPassword(e, folder, password))
        return DbError(
            e.text() + QCoreApplication::translate("Bremlo",
                                                   "\n\nPassordet for databasen i «%1» passer verken til "
                                                   "arbeidsdatabasen eller til Template.mdb. Sjekk "
                                                   "passordet i Bremlo.ini.")
                           .arg(folder.file(QLatin1String(kConfigFile))),
            e.original());
    return DbError(e.text() + QCoreApplication::translate(
                                  "Bremlo",
                                  "\n\nArbeidsdatabasen kan ikke brukes. Lukk programmet, kopier "
                                  "Template.mdb til Data.mdb i programmappen «%1» og importer loggen "
                                  "på nytt.")
                                  .arg(folder.path()),
                   e.original());
}

}  // namespace

void Session::startUp() {
    // What a killed save left behind goes before anything is saved again.
    removeLeftTemporaries(folder_.path());
    // Saved results go to a folder of their own, which needs the same clearing as the program
    // folder.
    removeLeftTemporaries(file(QLatin1String(kOutputFolderName)));
    // The measurements are stored under a key others may know: only their owner reads them.
    makePrivateFile(file(QLatin1String(kDatabaseFile)));
    try {
        connection_.setConnectionText(connectionText());
        connection_.open();
    } catch (const DbError& e) {
        throw unusableDatabase(e, folder_, config_.password);
    }
    // Only FileError is caught here; any other error leaves startUp and stops the start.
    try {
        HentKolonner();
    } catch (const FileError& e) {
        // The import writes the file afresh, so the program starts with an empty list to allow it.
        window_.setColumnEntries({}, -1);
        window_.showMessage(
            e.text() + QCoreApplication::translate("Bremlo",
                                                   "\n\nKolonnelista er tom. Importer loggen på nytt, så "
                                                   "skrives kolonnefila på nytt, eller slett fila."));
    }
    // The count is read through the connection just opened, so a database that opens but cannot be
    // read fails here and gets the same advice as one that does not open.
    try {
        VisAntallPoster();
    } catch (const DbError& e) {
        throw unusableDatabase(e, folder_, config_.password);
    }
    // Outside the try blocks, so an error from the settings file reaches the caller unchanged.
    HentOppsett();
}

void Session::VisAntallPoster() {
    // Counted anew on each call; after the table changes the caption is out of date until this is
    // called again.
    window_.setCaption(captionText(countLines(connection_)));
}

void Session::HentKolonner() {
    // Cleared before the file is looked at, so a missing file, or an error while reading, leaves
    // no old entries behind.
    window_.setColumnEntries({}, -1);
    const QString fileName = file(QLatin1String(kColumnFile));
    if (!FilFinnes(fileName)) return;
    QStringList entries;
    LineReader reader(fileName);
    QByteArray line;
    while (reader.next(line)) entries.append(decodeLine(line));
    // Stays -1, no selection, when no entry matches. The match is case-sensitive and the first one
    // wins: with "H2O", "CO2 (44)", "CO2 (45)" the result is 1.
    int selected = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).contains(QLatin1String("CO2"))) {
            selected = i;
            break;
        }
    }
    window_.setColumnEntries(entries, selected);
}

void Session::HentOppsett() {
    const QString fileName = file(QLatin1String(kSettingsFile));
    if (!FilFinnes(fileName)) return;
    const QStringList pieces = HentFraFil(fileName).split(QLatin1Char('!'));
    // A short line loads nothing, so the fields are not left half filled; an empty file gives one
    // piece and stops here. Pieces after the sixth are ignored.
    if (pieces.size() < 6) return;
    for (int i = 0; i < 6; ++i) window_.setFieldText(kSettingsOrder[i], pieces.at(i));
}

QString Session::settingsLine() const {
    QStringList pieces;
    // HentOppsett assigns pieces by position in this same array. Reordering it would load existing
    // settings files into the wrong fields, and changing its length also means changing the 6 used
    // there.
    for (const Field field : kSettingsOrder) pieces.append(window_.fieldText(field));
    return pieces.join(QLatin1Char('!'));
}

void Session::saveSettings() {
    SkrivTilFil(file(QLatin1String(kSettingsFile)), settingsLine());
}

QString Session::aboutText() const {
    // All three values go into one arg call, which replaces the markers in a single pass, so a
    // "%2" inside the author's name would stay as it is.
    return QCoreApplication::translate(
               "Bremlo",
               "Dette programmet er utviklet av %1 (%2).\nFor spørsmål og kommentarer, ta kontakt på '%3'")
        .arg(config_.author, config_.organisation, config_.email);
}

QString Session::licenceText() {
    return QCoreApplication::translate(
        "Bremlo",
        "Bremlo er fri programvare: du kan spre og endre det på vilkårene i GNU General Public License, "
        "versjon 3 eller (om du vil) en senere versjon (GPL-3.0-or-later). Programmet leveres UTEN NOEN "
        "GARANTI. Hele lisensen står i fila LICENSE og i /usr/share/common-licenses/GPL-3.\n\n"
        "Programmet bruker disse bibliotekene, hvert med sin lisens: Qt 6 (LGPL-3.0), QCustomPlot "
        "(GPL-3.0-or-later), SQLCipher (BSD-3-Clause) med SQLite (fritt), OpenSSL (Apache-2.0), libzip "
        "(BSD-3-Clause), pugixml (MIT), libxlsxwriter (BSD-2-Clause), GNU Scientific Library "
        "(GPL-3.0-or-later), "
        "libdeflate (MIT) og zlib (Zlib).");
}

void Session::showAbout() {
    window_.showDetailedMessage(aboutText(), licenceText(), MessageIcon::Information);
}

void Session::selectFirstColumnIfBlank() {
    // Text of spaces alone counts as blank. The list is checked too, because an empty one has no
    // entry 0 to select.
    if (window_.currentColumnText().trimmed().isEmpty() && !window_.columnEntries().isEmpty())
        window_.selectColumn(0);
}

}  // namespace bremlo
