#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "core/civil_time.h"
#include "core/error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bremlo {

// Every failure of the database layer, carrying the engine's description.
class DbError : public Error {
  public:
    using Error::Error;
};

// The parsed form of a connection text: "key=value" pairs separated by ";". A value holding ";" or
// a double quote is written in double quotes, inner quotes doubled.
struct ConnectionText {
    QString provider;
    QString dataSource;
    QString userId;
    QString password;

    static ConnectionText parse(const QString& text);  // throws DbError on an unknown provider
    QString toString() const;
};

inline constexpr char kProviderName[] = "Bremlo.SQLCipher.1";
QString makeConnectionText(const QString& dataSource, const QString& password);

// One field value as the engine holds it; null stays distinct from 0.
class FieldValue {
  public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString>;
    FieldValue() = default;
    explicit FieldValue(Storage value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    double toDouble() const;      // throws DbError for null or text that is no number
    DateTime toDateTime() const;  // throws DbError unless a whole count of seconds
    QString toText() const;       // null gives empty text
    const Storage& storage() const { return value_; }

  private:
    Storage value_;
};

class Connection;

// The kind of value a column holds, as the engine stores it.
enum class ValueType { Null, Integer, Real, Text, Blob };

// The kind the engine's own type code (SQLITE_INTEGER, …) stands for.
ValueType valueTypeOf(int engineType);

// A prepared statement with parameters bound by position from 1; reused by reset().
class Statement {
  public:
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bindNull(int index);
    void bind(int index, double value);
    void bind(int index, std::int64_t value);
    void bindText(int index, const char* utf8, int length);  // the bytes are copied
    // True when a row is ready; false when done.
    bool step();
    // The current row's column, counted from 0 (null reads as 0).
    double columnDouble(int column) const;
    std::int64_t columnInteger(int column) const;
    ValueType columnType(int column) const;
    void reset();
    sqlite3_stmt* handle() const { return stmt_; }
    Connection& connection() const { return connection_; }

  private:
    Connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
};

enum class CursorType { ForwardOnly, Dynamic };

// The lines of one query: positioned on the first line, or at its end when there is none. It steps
// forward, back to the first line, and (dynamic cursor) back one line.
class RecordSet {
  public:
    RecordSet(Connection& connection, const QString& sql, CursorType cursor = CursorType::ForwardOnly);

    bool eof() const { return eof_ && !steppedBack_; }
    void moveNext();
    void moveFirst();
    // Back one line; the dynamic cursor keeps the line before the current one.
    void movePrevious();

    int columnIndex(const QString& name) const;  // letter case ignored; throws DbError when missing
    FieldValue field(const QString& name) const { return value(columnIndex(name)); }
    FieldValue value(int column) const;
    // Fast reads of the current line for the hot loops.
    bool isNull(int column) const;
    double doubleValue(int column) const;
    std::int64_t integerValue(int column) const;

  private:
    using Row = std::vector<FieldValue::Storage>;
    Row currentRow() const;

    std::unique_ptr<Statement> statement_;
    CursorType cursor_;
    QStringList names_;
    bool eof_ = true;
    // Dynamic cursor: the line before the current one, and the current one while stepped back.
    std::optional<Row> previous_;
    std::optional<Row> steppedBack_;
};

// The one connection to the working database.
class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setConnectionText(const QString& text) { text_ = text; }
    const QString& connectionText() const { return text_; }
    // Opens the existing file of the connection text (never creates one), keys it, and registers
    // the format() function before any statement. Throws DbError.
    void open();
    // Creates a new, empty encrypted file at dataSource (the template tool and the import use it).
    void create();
    void close();
    bool isOpen() const { return db_ != nullptr; }

    // Runs a statement that returns no lines (parameters bound in order).
    void execute(const QString& sql);
    // Hands back the page cache's pages that no statement holds, and the memory they took to the
    // system; they are read again when needed.
    void releaseCache();
    RecordSet openRecordSet(const QString& sql, CursorType cursor = CursorType::ForwardOnly) {
        return RecordSet(*this, sql, cursor);
    }

    sqlite3* handle() const;
    QString lastErrorText() const;

  private:
    void openFile(bool create);

    QString text_;
    sqlite3* db_ = nullptr;
};

// Runs `work` as one change: a savepoint inside the caller's transaction, or a transaction of its
// own, so that its statements commit together (one wait for the disk) or not at all.
template <typename Work>
void asOneChange(Connection& connection, Work work) {
    connection.execute(QStringLiteral("SAVEPOINT Endring"));
    try {
        work();
    } catch (...) {
        try {
            connection.execute(QStringLiteral("ROLLBACK TO Endring"));
            connection.execute(QStringLiteral("RELEASE Endring"));
        } catch (const DbError&) {
        }
        throw;
    }
    connection.execute(QStringLiteral("RELEASE Endring"));
}

}  // namespace bremlo
