#pragma once

#include <QString>

namespace bremlo {

class ProgramFolder;

// The file name (without its folder) of the log in the working database, kept in "Bremlo.ini" by a
// successful import; empty when none was recorded.
QString importedLogName(const ProgramFolder& folder);
// Records it; a settings file that cannot be written leaves the name unrecorded.
void rememberImportedLog(const ProgramFolder& folder, const QString& logFile);

}  // namespace bremlo
