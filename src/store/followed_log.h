#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "store/import_reader.h"

namespace bremlo {

class Connection;

// The log a follow reads, kept beside the table in the working database: which file it is, and how
// far its complete lines are stored.
struct FollowedLog {
    QString path;  // absolute
    qint64 device = 0;
    qint64 inode = 0;
    QByteArray head;             // the file's first bytes as they were read, up to kFollowedHeadBytes
    LogPosition position;        // after the last line stored or skipped
    qint64 handled = 0;          // non-empty lines handled, the heading included
    LineTally skipped;           // data lines that stored nothing
    int roundsSinceRelease = 0;  // rounds that stored lines since the page cache was handed back; not kept
};

inline constexpr qint64 kFollowedHeadBytes = 4096;

// How the file at a followed log's path differs from what was read of it.
enum class LogChange { None, Smaller, Replaced, Deleted };

// The followed log kept in the database; none when the table has none (an import that did not
// follow, or a database from before following). Throws DbError.
std::optional<FollowedLog> readFollowedLog(Connection& connection);
// Keeps log in the database as the followed log, in the caller's transaction. Throws DbError.
void keepFollowedLog(Connection& connection, const FollowedLog& log);

// The identity of the file at path with its first bytes up to `read`. Throws FileError.
FollowedLog identifyLog(const QString& path, qint64 read);
LogChange changeOf(const FollowedLog& log);

// What one round of following stored.
struct FollowRound {
    LogChange change = LogChange::None;  // when not None, nothing was read or stored
    qint64 stored = 0;                   // rows appended
    qint64 handled = 0;                  // non-empty lines handled
    qint64 size = 0;                     // the file's size as the round found it
};

// Appends the complete lines written after log's position to DataLinjer, all in one transaction
// with the line count and the followed log moved on; a last line without its break waits. With
// extendBlocks, the kept blocks are brought up to the new lines in the same transaction (that
// reads up to the last of their largest blocks again, so a follow does it now and then). When the
// file changed under the log, nothing is read or stored. Every 600 rounds that stored lines, the
// connection's page cache is handed back. Throws FileError and DbError, with the database and log
// as they were.
FollowRound appendNewLines(Connection& connection, FollowedLog& log, bool extendBlocks = true);

}  // namespace bremlo
