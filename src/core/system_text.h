#pragma once

#include <QString>
#include <exception>

namespace bremlo {

// The Norwegian text for a common text of the operating system (in English or in the language the C
// library speaks to the user) or of the database engine: no such file, permission denied, disk full,
// a folder, file is not a database, a damaged database, a missing table, database is locked, ...; any
// other text is returned as it is. One table in system_text.cpp holds every cause the program says in
// Norwegian, for texts and for error numbers alike.
QString norwegianSystemText(const QString& original);

// What a file was used for when it failed.
enum class FileUse { Any, Reading, Writing };

// The Norwegian cause for a system error number (errno), said for the use when the table has its own
// words for it, and ending in a full stop for a read or a write. A number the table does not know is
// named by its symbol ("systemet meldte feilen ENOTCONN"), never by the system's English text.
QString systemErrorText(int errorNumber, FileUse use = FileUse::Any);

// What a failure's details show: the error's own text and, when it names one, the original text of
// the system or the engine behind it.
QString failureDetails(const std::exception& failure);

}  // namespace bremlo
