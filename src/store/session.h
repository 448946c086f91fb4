#pragma once

#include <QString>

#include "core/config.h"
#include "core/program_folder.h"
#include "core/regional.h"
#include "core/window_port.h"
#include "store/database.h"

namespace bremlo {

inline constexpr char kVersionText[] = "1.6 (06.01.2013)";

// The state of the main window that every command works on: the program folder, the one database
// connection, the regional settings and the window itself.
// The configuration a start works with (Config::loadOrCreate). A program folder that holds neither
// the working database nor its template is refused with what to do (FileError), before anything is
// written into it.
Config startUpConfig(const QString& programFolder);

class Session {
  public:
    Session(const QString& programFolder, const Config& config, const Regional& regional, WindowPort& window);

    // Opens the working database, fills the column list, sets the caption and loads the settings.
    // Throws Error (the database's or a file's text) when the program cannot start. A column file
    // that cannot be read is said in a message and leaves the list empty, so that an import mends it.
    void startUp();

    // The caption with the number of measurement lines.
    void VisAntallPoster();
    // Refills the column list from the column file and selects the first entry holding "CO2".
    void HentKolonner();
    // Loads the settings fields from the settings file.
    void HentOppsett();
    // "&Exit": writes the settings file (throws FileError when it cannot).
    void saveSettings();
    // "Om programmet".
    // The about box: the author and contact, with the licence and the libraries' licences as details.
    void showAbout();
    static QString licenceText();
    // A click on the column list: an empty text selects the first entry.
    void selectFirstColumnIfBlank();

    QString aboutText() const;
    QString settingsLine() const;

    const ProgramFolder& folder() const { return folder_; }
    QString file(const QString& name) const { return folder_.file(name); }
    const Config& config() const { return config_; }
    const Regional& regional() const { return regional_; }
    WindowPort& window() { return window_; }
    Connection& connection() { return connection_; }
    QString connectionText() const;

  private:
    ProgramFolder folder_;
    Config config_;
    Regional regional_;
    WindowPort& window_;
    Connection connection_;
};

// True when the column list holds entries; otherwise shows "Ingen data importert", the refusal of
// every command that needs an imported log.
bool hasImportedData(WindowPort& window);

// The caption for a count of measurement lines.
QString captionText(qint64 count);

// The order of the fields in the settings line.
inline constexpr Field kSettingsOrder[] = {Field::Text4, Field::Text6, Field::Text5,
                                           Field::Text3, Field::Text1, Field::Text2};

}  // namespace bremlo
