#include "store/line_walk.h"

#include <exception>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace bremlo {
namespace {

// The walk's arguments before the line's ID and columns: the table's last ID.
constexpr int kLeadingArguments = 1;

struct Walk {
    const std::function<void(const WalkedLine&, const WalkRange&)>* visit = nullptr;
    WalkRange range;
    bool started = false;
    std::int64_t previousId = 0;
    std::exception_ptr failure;
};

// The walk whose statement this thread is stepping: the engine calls the walk's function on the
// thread that steps.
thread_local Walk* currentWalk = nullptr;

// Makes `walk` the current one for its lifetime, and the one before it current again at its end.
class CurrentWalk {
  public:
    explicit CurrentWalk(Walk& walk) : before_(currentWalk) { currentWalk = &walk; }
    ~CurrentWalk() { currentWalk = before_; }
    CurrentWalk(const CurrentWalk&) = delete;
    CurrentWalk& operator=(const CurrentWalk&) = delete;

  private:
    Walk* before_;
};

void walkStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
    Walk* walk = currentWalk;
    if (walk == nullptr || argc <= kLeadingArguments) {
        sqlite3_result_error(context, "bremlo_line_walk() is called by walkLines only", -1);
        return;
    }
    const std::int64_t id = sqlite3_value_int64(argv[kLeadingArguments]);
    if (!walk->started) {
        walk->started = true;
        walk->range = {id, sqlite3_value_int64(argv[0])};
    } else if (id <= walk->previousId) {
        walk->failure = std::make_exception_ptr(
            DbError(QStringLiteral("Databasefeil: linjene kom ikke i ID-rekkefølge.")));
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

void walkFinal(sqlite3_context* context) {
    sqlite3_result_null(context);
}

}  // namespace

std::int64_t WalkedLine::id() const {
    return sqlite3_value_int64(values_[0]);
}
bool WalkedLine::isNull(int column) const {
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

void registerLineWalk(sqlite3* db) {
    sqlite3_create_function_v2(db, "bremlo_line_walk", -1, SQLITE_UTF8, nullptr, nullptr, walkStep, walkFinal,
                               nullptr);
}

void walkLines(Connection& db, const QString& table, const QStringList& columns,
               const std::function<void(const WalkedLine& line, const WalkRange& range)>& visit) {
    Walk walk;
    walk.visit = &visit;
    Statement statement(db, QStringLiteral("Select bremlo_line_walk((Select Max(rowid) from %1), rowid%2%3) "
                                           "from %1")
                                .arg(table, columns.isEmpty() ? QString() : QStringLiteral(", "),
                                     columns.join(QStringLiteral(", "))));
    const CurrentWalk current(walk);
    try {
        statement.step();
    } catch (const DbError&) {
        if (walk.failure) std::rethrow_exception(walk.failure);
        throw;
    }
}

}  // namespace bremlo
