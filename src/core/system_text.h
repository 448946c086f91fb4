#pragma once

#include <QString>
#include <exception>

namespace bremlo {

// The Norwegian text for a common English text of the operating system or the database engine
// (no such file, permission denied, disk full, file is not a database, database is locked);
// any other text is returned as it is.
QString norwegianSystemText(const QString& original);

// What a failure's details show: the error's own text and, when it names one, the original text of
// the system or the engine behind it.
QString failureDetails(const std::exception& failure);

}  // namespace bremlo
