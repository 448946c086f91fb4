#include "store/line_walk.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace bremlo {
namespace {

// The walk's arguments before the line's ID and columns: the walk's address, the process's walk tag
// and the table's last ID.
constexpr int kLeadingArguments = 3;

// Lives on walkSpan's stack for one statement; previousId counts only once started is set, so
// negative IDs work too.
struct Walk {
    const std::function<void(const WalkedLine&, const WalkRange&)>* visit = nullptr;
    WalkRange range;
    bool started = false;
    std::int64_t previousId = 0;
    std::exception_ptr failure;
};

// The tag that vouches for a walk's address (bound beside it as a parameter): made at random once a
// process, so no stored query or view can name an address the function would follow.
const QByteArray& walkTag() {
    static const QByteArray tag = [] {
        std::random_device source;
        QByteArray text;
        for (int k = 0; k < 4; ++k) text += QByteArray::number(source(), 16).rightJustified(8, '0');
        return text;
    }();
    return tag;
}

// The walk a call names: its address (an integer) vouched for by the walk tag (a text), or null.
Walk* calledWalk(int argc, sqlite3_value** argv) {
    if (argc <= kLeadingArguments || sqlite3_value_type(argv[0]) != SQLITE_INTEGER ||
        sqlite3_value_type(argv[1]) != SQLITE_TEXT)
        return nullptr;
    const QByteArray& tag = walkTag();
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (text == nullptr || sqlite3_value_bytes(argv[1]) != tag.size() ||
        std::memcmp(text, tag.constData(), static_cast<std::size_t>(tag.size())) != 0)
        return nullptr;
    return reinterpret_cast<Walk*>(static_cast<std::uintptr_t>(sqlite3_value_int64(argv[0])));
}

void walkStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    Walk* walk = calledWalk(argc, argv);
    if (walk == nullptr) {
        sqlite3_result_error(context, "bremlo_line_walk() is called by walkLines only", -1);
        return;
    }
    const std::int64_t id = sqlite3_value_int64(argv[kLeadingArguments]);
    if (!walk->started) {
        walk->started = true;
        walk->range = {id, sqlite3_value_int64(argv[kLeadingArguments - 1])};
    } else if (id <= walk->previousId) {
        walk->failure = std::make_exception_ptr(DbError(
            QCoreApplication::translate("Bremlo", "Databasefeil: linjene kom ikke i ID-rekkefølge.")));
        sqlite3_result_error(context, "lines out of ID order", -1);
        return;
    }
    walk->previousId = id;
    try {
        (*walk->visit)(WalkedLine(argv + kLeadingArguments), walk->range);
    } catch (...) {
        walk->failure = std::current_exception();
        sqlite3_result_error(context, "the walk was ended", -1);
    }
}

// The aggregate's result is unused; on an empty table this runs without any walkStep call.
void walkFinal(sqlite3_context* context) {
    sqlite3_result_null(context);
}

}  // namespace

std::int64_t WalkedLine::id() const {
    return sqlite3_value_int64(values_[0]);
}
bool WalkedLine::isNull(int column) const {
    // Slot 0 holds the ID, so column 0 is values_[1]; callers must keep column within the list
    // they passed.
    return sqlite3_value_type(values_[column + 1]) == SQLITE_NULL;
}
double WalkedLine::real(int column) const {
    return sqlite3_value_double(values_[column + 1]);
}
double WalkedLine::real(int column, double ifNull) const {
    sqlite3_value* value = values_[column + 1];
    return sqlite3_value_type(value) == SQLITE_NULL ? ifNull : sqlite3_value_double(value);
}
std::int64_t WalkedLine::integer(int column) const {
    return sqlite3_value_int64(values_[column + 1]);
}

ValueType WalkedLine::type(int column) const {
    return valueTypeOf(sqlite3_value_type(values_[column + 1]));
}

bool registerLineWalk(sqlite3* db) {
    return sqlite3_create_function_v2(db, "bremlo_line_walk", -1, SQLITE_UTF8, nullptr, nullptr, walkStep,
                                      walkFinal, nullptr) == SQLITE_OK;
}

namespace {

using Visitor = std::function<void(const WalkedLine& line, const WalkRange& range)>;

// Ends a part's walk at the end of its span, or when another part failed; caught by the walk itself.
class EndOfPart : public Error {
  public:
    EndOfPart() : Error(QCoreApplication::translate("Bremlo", "Gjennomgangen av linjene ble avbrutt.")) {}
};

// Walks the lines whose IDs lie in `span` (both ends included), or every line without one.
void walkSpan(Connection& db, const QString& table, const QStringList& columns,
              const std::optional<WalkRange>& span, const Visitor& visit) {
    Walk walk;
    walk.visit = &visit;
    Statement statement(
        db, QStringLiteral("Select bremlo_line_walk(?1, ?2, (Select Max(rowid) from %1), rowid%2%3) "
                           "from %1%4")
                .arg(table, columns.isEmpty() ? QString() : QStringLiteral(", "),
                     columns.join(QStringLiteral(", ")),
                     span ? QStringLiteral(" where rowid between ?3 and ?4") : QString()));
    statement.bind(1, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&walk)));
    statement.bindText(2, walkTag().constData(), static_cast<int>(walkTag().size()));
    if (span) {
        statement.bind(3, span->firstId);
        statement.bind(4, span->lastId);
    }
    try {
        statement.step();
    } catch (const DbError&) {
        if (walk.failure) std::rethrow_exception(walk.failure);
        throw;
    }
}

// The spans of the table's ID range: the first one longer by the head start, the others alike.
std::vector<WalkRange> partSpans(const WalkRange& range, const WalkParts& parts) {
    const std::int64_t ids = range.lastId - range.firstId + 1;
    // No more parts than the machine runs threads at once, unless the caller says otherwise.
    const auto threads = static_cast<std::int64_t>(std::max(1, QThread::idealThreadCount()));
    const std::int64_t most =
        std::clamp<std::int64_t>(parts.most, 1, parts.machineBound ? threads : parts.most);
    const std::int64_t count =
        std::clamp<std::int64_t>(ids / std::max<std::int64_t>(1, parts.leastIds), 1, most);
    if (count == 1) return {range};
    const std::int64_t share = std::max<std::int64_t>(1, (ids - parts.firstHeadStart) / count);
    std::vector<WalkRange> spans;
    std::int64_t next = range.firstId;
    for (std::int64_t k = 0; k < count && next <= range.lastId; ++k) {
        const std::int64_t length = k == 0 ? std::min(ids, parts.firstHeadStart + share) : share;
        const std::int64_t last = k + 1 == count ? range.lastId : std::min(range.lastId, next + length - 1);
        spans.push_back({next, last});
        next = last + 1;
    }
    return spans;
}

}  // namespace

void walkLines(Connection& db, const QString& table, const QStringList& columns, const Visitor& visit) {
    walkSpan(db, table, columns, std::nullopt, visit);
}

void walkLines(Connection& db, const QString& table, const QStringList& columns, const WalkRange& span,
               const Visitor& visit) {
    walkSpan(db, table, columns, span, visit);
}

void walkLinesInParts(Connection& db, const QString& table, const QStringList& columns,
                      const WalkParts& parts,
                      const std::function<void(const std::vector<WalkRange>& spans)>& begin,
                      const std::function<void(int part, const WalkedLine& line)>& visit,
                      const StartPartThread& startThread) {
    std::vector<WalkRange> spans;
    std::vector<std::exception_ptr> failures;
    // Per part: no thread could be started for it, or its connection would not open, so it is walked
    // on `db` once the others have ended. Each entry is written by one thread only (the part's own,
    // or the calling thread when the part's thread could not start) and read after the join.
    std::vector<char> walkedLater;
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    const auto joinAll = [&threads] {
        for (std::thread& t : threads) t.join();
        threads.clear();
    };
    const QString text = db.connectionText();
    const auto walkPartOn = [&](Connection& connection, std::size_t k) {
        try {
            walkSpan(connection, table, columns, spans[k], [&](const WalkedLine& line, const WalkRange&) {
                if (failed.load(std::memory_order_relaxed)) throw EndOfPart();
                visit(static_cast<int>(k), line);
            });
        } catch (const EndOfPart&) {
        } catch (...) {
            failures[k] = std::current_exception();
            failed = true;
        }
    };
    const auto walkPart = [&](std::size_t k) {
        Connection own;
        try {
            own.setConnectionText(text);
            own.open();
            // The walk reads each page once: a small cache will do.
            own.execute(QStringLiteral("PRAGMA cache_size = -4096"));
        } catch (...) {
            walkedLater[k] = 1;
            return;
        }
        walkPartOn(own, k);
    };
    const auto start = [&](std::size_t k) {
        try {
            if (startThread)
                threads.push_back(startThread(static_cast<int>(k), [&walkPart, k] { walkPart(k); }));
            else
                threads.emplace_back(walkPart, k);
        } catch (const std::system_error&) {
            walkedLater[k] = 1;
        }
    };
    try {
        walkSpan(db, table, columns, std::nullopt, [&](const WalkedLine& line, const WalkRange& range) {
            if (spans.empty()) {
                spans = partSpans(range, parts);
                failures.resize(spans.size());
                walkedLater.assign(spans.size(), 0);
                begin(spans);
                for (std::size_t k = 1; k < spans.size(); ++k) start(k);
            }
            if (line.id() > spans.front().lastId || failed.load(std::memory_order_relaxed)) throw EndOfPart();
            visit(0, line);
        });
    } catch (const EndOfPart&) {
    } catch (...) {
        failed = true;
        joinAll();
        throw;
    }
    joinAll();
    for (std::size_t k = 1; k < walkedLater.size(); ++k)
        if (walkedLater[k] != 0) walkPartOn(db, k);
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
}

}  // namespace bremlo
