#pragma once

#include <QtGlobal>

namespace bremlo {

class Connection;

// The number of lines in DataLinjer. The count that the import keeps beside the table is used when
// the table's first and last ID still agree with it and no line was deleted or renumbered since;
// otherwise the lines are counted. Throws DbError.
qint64 countLines(Connection& connection);

// Keeps `stored`, the number of lines just inserted into a fresh table, beside the table, with the
// triggers that drop it when a line is deleted or renumbered. Part of the caller's transaction.
void keepLineCount(Connection& connection, qint64 stored);

// Moves the kept count on by `added` lines just appended after the others, in the caller's
// transaction; a table whose count is not kept stays so.
void addToLineCount(Connection& connection, qint64 added);

}  // namespace bremlo
