#pragma once

#include <QLatin1String>

namespace bremlo {

// Every file of the program folder, each a name that begins with a backslash for
// ProgramFolder::file, which matches it without regard to letter case.

// The working database and its empty template, keyed with the password of the configuration.
inline constexpr char kDatabaseFile[] = "\\Data.mdb";
inline constexpr char kTemplateDatabaseFile[] = "\\Template.mdb";
// A blank run's log (empty or inert bed, the same flow), imported beside the working database under
// the same password, and its column file. UTF-8: name them through QString::fromUtf8.
inline constexpr char kBlankDatabaseFile[] = "\\Blindprøve.mdb";
inline constexpr char kBlankColumnFile[] = "\\Blindprøve_Kolonner.txt";
// The program's own configuration (database password, the about message's contact).
inline constexpr char kConfigFile[] = "\\Bremlo.ini";
// The six settings fields as one "!"-separated line.
inline constexpr char kSettingsFile[] = "\\Oppsett.txt";
// One line per column heading of the imported log.
inline constexpr char kColumnFile[] = "\\Kolonner.txt";
// The turning points of the last cycle search, one line of date-time texts joined by "!".
inline constexpr char kTurningPointFile[] = "\\SnuPunkter.txt";
// The figures of each cycle, written with the turning-point file and removed with it.
inline constexpr char kCycleDataFile[] = "\\Syklusdata.txt";

// The workbook templates the exports fill and the title commands retitle.
inline constexpr char kSingleCycleTemplate[] = "\\Mal_Sykluser.xlsx";
inline constexpr char kAdsorptionTemplate[] = "\\Mal_Alle_Adsorpsjon.xlsm";
inline constexpr char kDesorptionTemplate[] = "\\Mal_Alle_Desorpsjon.xlsm";
inline constexpr const char* kWorkbookTemplates[] = {kSingleCycleTemplate, kAdsorptionTemplate,
                                                     kDesorptionTemplate};

// Held by the one running program that works in the folder.
inline constexpr char kLockFile[] = "\\.bremlo.lock";

// The folder the exports write their workbooks into.
inline constexpr char kOutputFolderName[] = "\\Data_Bearbeidet\\";

// An import builds the new database and column file under these names beside the working ones.
inline constexpr char kImportSuffix[] = ".import";

// A name of the program folder without its leading backslash, as a plain file name.
inline QLatin1String plainFileName(const char* name) {
    return QLatin1String(name[0] == '\\' ? name + 1 : name);
}

}  // namespace bremlo
