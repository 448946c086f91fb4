#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "store/database.h"

struct Mem;

namespace bremlo {

// One line of a walk: its ID and the values of the walk's columns, counted from 0 in the order given.
class WalkedLine {
  public:
    // values: the line's ID, then its columns.
    explicit WalkedLine(Mem** values) : values_(values) {}
    std::int64_t id() const;
    bool isNull(int column) const;
    double real(int column) const;  // null reads as 0
    double real(int column, double ifNull) const;
    std::int64_t integer(int column) const;  // null reads as 0
    ValueType type(int column) const;

  private:
    Mem** values_;  // the engine's sqlite3_value
};

// The line IDs a walk meets: its first line's ID (the table's first, or the first in a walk of a
// span) and the whole table's last ID, for a progress by ID.
struct WalkRange {
    std::int64_t firstId = 0;
    std::int64_t lastId = 0;
};

// Hands every line of `table` to `visit`, in ID (rowid) order, with the values of `columns` (column
// names or expressions of the table). The lines are met inside the engine's own loop, as max() meets
// them, so the engine does not hand each line back through a statement step: for the long walks.
// `visit` may throw; the walk then ends and the exception is thrown on. Throws DbError for the
// engine's failures. Nothing is called for an empty table.
void walkLines(Connection& db, const QString& table, const QStringList& columns,
               const std::function<void(const WalkedLine& line, const WalkRange& range)>& visit);

// The same for the lines whose IDs lie in `span` (both ends included).
void walkLines(Connection& db, const QString& table, const QStringList& columns, const WalkRange& span,
               const std::function<void(const WalkedLine& line, const WalkRange& range)>& visit);

// How walkLinesInParts may split its walk.
struct WalkParts {
    int most = 1;                     // parts at most
    std::int64_t leastIds = 1;        // IDs of a part at least
    std::int64_t firstHeadStart = 0;  // IDs the first part walks more than the others, while they open
    bool machineBound = true;         // and no more parts than the machine runs threads at once
};

// Starts the thread that runs `work` for part `part`, or throws std::system_error when no thread can
// be had (as std::thread does). Empty: a std::thread.
using StartPartThread = std::function<std::thread(int part, std::function<void()> work)>;

// Hands every line of `table` to `visit` as walkLines does, but walks consecutive ID spans of the
// table at the same time: the first span on `db` by the calling thread, each further one on a
// connection of its own (opened from db's connection text) by a thread of its own; a span whose
// thread (started by `startThread`) or connection cannot be had is walked on `db` after the others. `begin`
// is called once on the calling thread before any line, with the spans in ID order (one when the table is too
// small to split). visit(part, line) is called on the part's thread, each part's lines in ID order.
// A failure of any part ends the others and is thrown on the calling thread once all have ended.
void walkLinesInParts(Connection& db, const QString& table, const QStringList& columns,
                      const WalkParts& parts,
                      const std::function<void(const std::vector<WalkRange>& spans)>& begin,
                      const std::function<void(int part, const WalkedLine& line)>& visit,
                      const StartPartThread& startThread = {});

// Makes walkLines available on a newly opened connection (Connection::open does this); false when
// the engine refused it (its error text tells why).
[[nodiscard]] bool registerLineWalk(sqlite3* db);

}  // namespace bremlo
