/*
 * Checks the column letter first, then narrows the field's double to single precision.
 */
#include "cycles/column_value.h"

#include "store/schema.h"

namespace bremlo {

float HentVerdi(const QString& columnLetter, const RecordSet& line) {
    requireValueColumn(columnLetter);
    return static_cast<float>(line.doubleValue(line.columnIndex(columnLetter)));
}

}  // namespace bremlo
