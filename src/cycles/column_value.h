#pragma once

#include <QString>

#include "store/database.h"

namespace bremlo {

// The value of the value column `columnLetter` ("C" to "L", exact case) on the current line of
// `line`, in single precision. Throws DbError for any other letter, a field missing from the result
// or a line without a value (null): the caller's failure.
float HentVerdi(const QString& columnLetter, const RecordSet& line);

}  // namespace bremlo
