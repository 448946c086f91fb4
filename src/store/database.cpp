/*
 * Opens an SQLite database encrypted with SQLCipher and runs queries on it, turning engine
 * failures into DbError with a Norwegian text. Opening parses the connection text, opens the file,
 * sets its key, registers the SQL functions and then reads the schema. A statement holds the
 * connection by reference, so the connection object must outlive it; a record set owns its
 * statement and steps it to the first line on construction. Reads from a record set come from the
 * statement's current line, or from a saved copy while the set is stepped back.
 */
#include "store/database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

// sqlite3.h declares sqlite3_key only when this is defined, so it has to stand before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/system_text.h"
#include "store/file_key.h"
#include "store/line_walk.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// Settings of the engine as a whole, made before its first connection; true when it took them.
bool configureEngine() {
    // The engine's memory statistics take a global lock on every allocation; nothing reads them.
    const bool statistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    // No file is mapped into memory. The encrypted databases never are, and a long sort (the
    // import's index pass) would keep its whole temporary file resident: reading it back in small
    // buffers costs no more time, and the memory stays the same however long the log is.
    const bool mapping =
        sqlite3_config(SQLITE_CONFIG_MMAP_SIZE, sqlite3_int64{0}, sqlite3_int64{0}) == SQLITE_OK;
    return statistics && mapping;
}

// format(value, 'YYYYMMDDHHNNSS'): the 14-digit time key of a date-time held in whole seconds.
void formatFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc != 2) {
        sqlite3_result_error(context, "format() takes a value and a pattern", -1);
        return;
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    if (pattern == nullptr || std::strcmp(pattern, "YYYYMMDDHHNNSS") != 0) {
        sqlite3_result_error(context, "format() knows only the pattern 'YYYYMMDDHHNNSS'", -1);
        return;
    }
    // Null stays null, so a line without a time gets a null key and no error. A real or a text
    // ends in the error below, as does an integer that writeTimeKey turns down.
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            sqlite3_result_null(context);
            return;
        case SQLITE_INTEGER: {
            char key[14];
            if (writeTimeKey(sqlite3_value_int64(argv[0]), key)) {
                // The buffer is on the stack and has no room for a terminator, so the length is
                // given and SQLITE_TRANSIENT makes the engine copy the text before this function
                // returns.
                sqlite3_result_text(context, key, 14, SQLITE_TRANSIENT);
                return;
            }
            break;
        }
        default:
            break;
    }
    sqlite3_result_error(context, "format() needs a date-time", -1);
}

// Writes a value so that ConnectionText::parse gives it back unchanged. Outer blanks call for
// quotes too, since parse trims an unquoted value. For example, a;b becomes "a;b" and a"b becomes
// "a""b".
QString quoteIfNeeded(const QString& value) {
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) && value.trimmed() == value)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A failure of the engine: what failed, with the engine's words in Norwegian (a text the table does
// not know as a failure of the engine), the engine's own words kept as the original.
DbError engineError(const QString& what, const QString& engineText) {
    QString norwegian = norwegianSystemText(engineText);
    if (norwegian == engineText)
        norwegian = QCoreApplication::translate("Bremlo", "databasemotoren meldte en feil");
    return DbError(QStringLiteral("%1: %2").arg(what, norwegian), engineText);
}

// The engine's derivation of a file's key from a passphrase: PBKDF2 with HMAC-SHA1 over the salt
// that the file's first bytes hold.
constexpr int kKdfIterations = 64000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// The file's key as the engine takes it without deriving it again ("x'…'"), derived once in the
// process for each passphrase and salt; nullopt when the file holds no salt to read.
std::optional<QByteArray> rawKey(const QByteArray& passphrase, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray salt = file.read(kSaltBytes);
    // A file shorter than 16 bytes has no full salt; openFile then goes straight to the
    // passphrase.
    if (salt.size() != kSaltBytes) return std::nullopt;
    static std::mutex mutex;
    static std::map<std::pair<QByteArray, QByteArray>, QByteArray> keys;
    // Held during the derivation as well as the lookup, so a second thread with the same
    // passphrase and salt waits and then finds the entry instead of repeating the 64000 rounds.
    const std::lock_guard lock(mutex);
    const auto known = keys.find({passphrase, salt});
    if (known != keys.end()) return known->second;
    const QByteArray key = deriveKeyPbkdf2Sha1(passphrase, salt, kKdfIterations, kKeyBytes);
    // The 32 key bytes give 64 hex digits, 67 characters with the x and the quotes. Without that
    // wrapping SQLCipher would take the digits for a passphrase and derive a key from them.
    const QByteArray text = "x'" + key.toHex() + "'";
    keys.emplace(std::pair{passphrase, salt}, text);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- connection text

ConnectionText ConnectionText::parse(const QString& text) {
    ConnectionText result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Each round reads one pair and leaves i just past its semicolon. In Provider=P; Data
    // Source="a;b" the first round ends with i at 11; the second finds its equals sign at 23 and
    // reads a;b whole, because the quotes shield the semicolon.
    while (i < n) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        // Remaining text without an equals sign, such as blanks after the last semicolon, ends the
        // loop without an error.
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        while (j < n && text.at(j) == QLatin1Char(' ')) ++j;
        if (j < n && text.at(j) == QLatin1Char('"')) {
            ++j;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    // A doubled quote stands for one quote and the value goes on; a single one
                    // closes it. A value that is never closed runs to the end of the text.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text.at(j++);
            }
            // Anything between the closing quote and the next semicolon is dropped.
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), j);
            value = text.mid(j, (semi < 0 ? n : semi) - j).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // A key not listed here is passed over, and one given twice keeps its last value.
        if (key.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            result.provider = value;
        else if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            result.dataSource = value;
        else if (key.compare(QLatin1String("User ID"), Qt::CaseInsensitive) == 0)
            result.userId = value;
        else if (key.compare(QLatin1String("Database Password"), Qt::CaseInsensitive) == 0)
            result.password = value;
    }
    // Checked after the loop so that the pairs may come in any order. A missing provider is still
    // empty here and is refused as well.
    if (result.provider.compare(QLatin1String(kProviderName), Qt::CaseInsensitive) != 0)
        throw DbError(
            QCoreApplication::translate("Bremlo", "Ukjent databasemotor i tilkoblingsteksten: «%1».")
                .arg(result.provider));
    if (result.dataSource.isEmpty())
        throw DbError(QCoreApplication::translate("Bremlo", "Tilkoblingsteksten mangler Data Source."));
    return result;
}

QString ConnectionText::toString() const {
    // One arg() call with four values fills the places in a single pass. Chained calls would also
    // replace a "%2" that happens to be part of a path or password.
    return QStringLiteral("Provider=%1; Data Source=%2; User ID=%3; Database Password=%4")
        .arg(quoteIfNeeded(provider), quoteIfNeeded(dataSource), quoteIfNeeded(userId),
             quoteIfNeeded(password));
}

QString makeConnectionText(const QString& dataSource, const QString& password) {
    return ConnectionText{QLatin1String(kProviderName), dataSource, QStringLiteral("Admin"), password}
        .toString();
}

// ---------------------------------------------------------------- field values

double FieldValue::toDouble() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    if (const auto* s = std::get_if<QString>(&value_)) {
        bool ok = false;
        // The C locale keeps the decimal point as separator whatever language the program runs in,
        // so "12.5" reads the same everywhere.
        const double v = QLocale::c().toDouble(s->trimmed(), &ok);
        if (ok) return v;
        throw DbError(QCoreApplication::translate("Bremlo", "Verdien «%1» er ikke et tall.").arg(*s));
    }
    throw DbError(QCoreApplication::translate("Bremlo", "Feltet har ingen verdi (null)."));
}

DateTime FieldValue::toDateTime() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return DateTime::fromSeconds(*i);
    // Fractions go down to the whole second, also before zero: 59.9 gives 59 and -0.5 gives -1.
    // NaN and the infinities fail the test and end in the last throw.
    if (const auto* d = std::get_if<double>(&value_); d != nullptr && std::isfinite(*d))
        return DateTime::fromSeconds(static_cast<std::int64_t>(std::floor(*d)));
    if (isNull()) throw DbError(QCoreApplication::translate("Bremlo", "Feltet har ingen verdi (null)."));
    throw DbError(QCoreApplication::translate("Bremlo", "Verdien «%1» er ikke et tidspunkt.").arg(toText()));
}

QString FieldValue::toText() const {
    if (const auto* i = std::get_if<std::int64_t>(&value_)) return QString::number(*i);
    // 17 significant digits are enough to read the same double back, at the price of texts such as
    // 0.10000000000000001 for 0.1.
    if (const auto* d = std::get_if<double>(&value_)) return QString::number(*d, 'g', 17);
    if (const auto* s = std::get_if<QString>(&value_)) return *s;
    return QString();
}

// ---------------------------------------------------------------- statements

Statement::Statement(Connection& connection, const QString& sql) : connection_(connection) {
    const QByteArray text = sql.toUtf8();
    // The null tail argument means that only the first statement in the text is compiled; several
    // in one text need Connection::execute.
    if (sqlite3_prepare_v2(connection.handle(), text.constData(), static_cast<int>(text.size()), &stmt_,
                           nullptr) != SQLITE_OK) {
        const QString error = connection.lastErrorText();
        // The destructor does not run for an object whose constructor throws, so the statement is
        // released here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), error);
    }
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}
void Statement::bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}
void Statement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}
// The length counts UTF-8 bytes, not characters. The caller may reuse its buffer as soon as this
// returns.
void Statement::bindText(int index, const char* utf8, int length) {
    sqlite3_bind_text(stmt_, index, utf8, length, SQLITE_TRANSIENT);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is fetched before the reset, while it still belongs to the failed step. The
    // reset leaves the statement ready to be run again and ends its hold on the database.
    const QString error = connection_.lastErrorText();
    sqlite3_reset(stmt_);
    throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), error);
}

// Valid only after step() has returned true. The engine converts here without complaint, so text
// that is no number reads as 0, where RecordSet::doubleValue throws.
double Statement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}
std::int64_t Statement::columnInteger(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
ValueType Statement::columnType(int column) const {
    return valueTypeOf(sqlite3_column_type(stmt_, column));
}

ValueType valueTypeOf(int engineType) {
    switch (engineType) {
        case SQLITE_INTEGER:
            return ValueType::Integer;
        case SQLITE_FLOAT:
            return ValueType::Real;
        case SQLITE_TEXT:
            return ValueType::Text;
        case SQLITE_BLOB:
            return ValueType::Blob;
        default:
            return ValueType::Null;
    }
}

// sqlite3_reset alone keeps the bound values. Clearing them makes a parameter that the next round
// does not bind null, instead of a leftover from the round before.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// ---------------------------------------------------------------- record sets

RecordSet::RecordSet(Connection& connection, const QString& sql, CursorType cursor)
    : statement_(std::make_unique<Statement>(connection, sql)), cursor_(cursor) {
    const int columns = sqlite3_column_count(statement_->handle());
    for (int c = 0; c < columns; ++c)
        names_.append(QString::fromUtf8(sqlite3_column_name(statement_->handle(), c)));
    // The query starts to run here, so an error in its first step is thrown from the constructor.
    eof_ = !statement_->step();
}

// Copies the line's values out, because the engine's column memory is no longer valid once the
// statement steps on.
RecordSet::Row RecordSet::currentRow() const {
    Row row;
    row.reserve(static_cast<std::size_t>(names_.size()));
    for (int c = 0; c < names_.size(); ++c) row.push_back(value(c).storage());
    return row;
}

// With lines A and B: the first call saves A and steps to B, movePrevious() then shows A, and the
// next call only drops that copy, which shows B again without touching the statement.
void RecordSet::moveNext() {
    if (steppedBack_) {
        steppedBack_.reset();
        return;
    }
    if (eof_) throw DbError(QCoreApplication::translate("Bremlo", "Databasefeil: forbi siste linje."));
    // Saved before the step, which overwrites the line. The step past the last line saves too, so
    // movePrevious() also works from the end. A forward-only cursor skips the cost of the copy.
    if (cursor_ == CursorType::Dynamic) previous_ = currentRow();
    eof_ = !statement_->step();
}

// Runs the query again from its start. The saved lines go too, since they belong to the earlier
// pass; movePrevious() throws until the next moveNext().
void RecordSet::moveFirst() {
    statement_->reset();
    previous_.reset();
    steppedBack_.reset();
    eof_ = !statement_->step();
}

// Goes back one line at most: a second call in a row throws, as does a call on the first line or
// on a forward-only cursor.
void RecordSet::movePrevious() {
    if (cursor_ != CursorType::Dynamic || !previous_ || steppedBack_)
        throw DbError(
            QCoreApplication::translate("Bremlo", "Databasefeil: kan ikke gå tilbake en linje her."));
    // The statement stays where it is; the next moveNext() returns to it.
    steppedBack_ = previous_;
}

// Searches the names in order on each call, so loops do better to look the number up once. When
// two columns share a name, the first is returned.
int RecordSet::columnIndex(const QString& name) const {
    for (int c = 0; c < names_.size(); ++c)
        if (names_.at(c).compare(name, Qt::CaseInsensitive) == 0) return c;
    throw DbError(
        QCoreApplication::translate("Bremlo", "Databasefeil: spørringen har ikke feltet «%1».").arg(name));
}

FieldValue RecordSet::value(int column) const {
    if (column < 0 || column >= names_.size())
        throw DbError(QCoreApplication::translate("Bremlo", "Databasefeil: feltnummer utenfor spørringen."));
    // Comes before the end test, because a set stepped back from its end has eof_ still true while
    // the saved line is readable.
    if (steppedBack_) return FieldValue(steppedBack_->at(static_cast<std::size_t>(column)));
    if (eof_) throw DbError(QCoreApplication::translate("Bremlo", "Databasefeil: ingen gjeldende linje."));
    sqlite3_stmt* stmt = statement_->handle();
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return FieldValue(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return FieldValue(sqlite3_column_double(stmt, column));
        case SQLITE_TEXT:
            return FieldValue(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                  sqlite3_column_bytes(stmt, column)));
        case SQLITE_NULL:
            return FieldValue();
        // What is left is a blob, whose bytes are read as UTF-8 text.
        default:
            return FieldValue(QString::fromUtf8(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                                                sqlite3_column_bytes(stmt, column)));
    }
}

// Asks the engine directly and builds no FieldValue. A stepped-back set, the end and a column
// number out of range go through value(), which reads the saved line or throws.
bool RecordSet::isNull(int column) const {
    if (steppedBack_ || eof_ || column < 0 || column >= names_.size()) return value(column).isNull();
    return sqlite3_column_type(statement_->handle(), column) == SQLITE_NULL;
}

double RecordSet::doubleValue(int column) const {
    if (steppedBack_ || eof_ || column < 0 || column >= names_.size()) return value(column).toDouble();
    sqlite3_stmt* stmt = statement_->handle();
    const int type = sqlite3_column_type(stmt, column);
    // Numbers are taken straight from the engine. Text and null go through value(), so that they
    // are parsed or refused; the engine itself would quietly give 0 for them.
    if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return sqlite3_column_double(stmt, column);
    return value(column).toDouble();
}

// An integer is returned as stored. Other kinds follow the rules of toDateTime(): a real is
// floored, while null and text throw.
std::int64_t RecordSet::integerValue(int column) const {
    if (steppedBack_ || eof_ || column < 0 || column >= names_.size())
        return value(column).toDateTime().seconds();
    sqlite3_stmt* stmt = statement_->handle();
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) return sqlite3_column_int64(stmt, column);
    return value(column).toDateTime().seconds();
}

// ---------------------------------------------------------------- connection

Connection::~Connection() {
    close();
}

// Callers that need an open database get it through here, so using a closed connection ends in a
// DbError and no null pointer reaches the engine.
sqlite3* Connection::handle() const {
    if (db_ == nullptr) throw DbError(QCoreApplication::translate("Bremlo", "Databasen er ikke åpen."));
    return db_;
}

QString Connection::lastErrorText() const {
    return db_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(db_))
                          : QCoreApplication::translate("Bremlo", "databasen er ikke åpen");
}

void Connection::open() {
    openFile(false);
}

void Connection::create() {
    openFile(true);
}

void Connection::openFile(bool create) {
    // An open connection stays as it is, even if the connection text has been changed since;
    // close() must come first for the new text to count.
    if (db_ != nullptr) return;
    // sqlite3_config is refused once the engine is initialized, which the first open does. The
    // static local runs this once in the process, ahead of that, even with several threads.
    static const bool configured = configureEngine();
    Q_UNUSED(configured);
    const ConnectionText text = ConnectionText::parse(text_);
    const QString what =
        QCoreApplication::translate("Bremlo", "Kan ikke åpne databasen «%1»").arg(text.dataSource);
    const QFileInfo info(text.dataSource);
    // The open flags would not create the file either; this test gives a clear message for a
    // missing file, and for a path that is a folder.
    if (!create && !info.isFile())
        throw DbError(QCoreApplication::translate("Bremlo", "%1: fila finnes ikke.").arg(what));
    const QByteArray path = QFile::encodeName(text.dataSource);
    // Each connection is used by one thread at a time, so the engine need not lock it around every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray key = text.password.toUtf8();
    const auto start = [&] {
        if (sqlite3_open_v2(path.constData(), &db_, flags, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 usually hands out a handle even when it fails. The message is read
            // from it first, then it is closed so that db_ is null again.
            const QString error = lastErrorText();
            close();
            throw engineError(what, error);
        }
    };
    // Prepares a freshly opened handle, with either the raw key or the passphrase. The order
    // matters: key and page size must be set before the first read of the file, because SQLCipher
    // needs both to decrypt a page. Setting a wrong key raises no error by itself; it shows when
    // the schema is read.
    const auto keyed = [&](const QByteArray& engineKey) {
        if (key.isEmpty()) throw DbError(QCoreApplication::translate("Bremlo", "passordet er tomt."));
        if (sqlite3_key(db_, engineKey.constData(), static_cast<int>(engineKey.size())) != SQLITE_OK)
            throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), lastErrorText());
        execute(QStringLiteral("PRAGMA cipher_page_size = %1").arg(kCipherPageSize));
        // Registered before any statement touches the table: the time-key index depends on it.
        if (sqlite3_create_function_v2(db_, "format", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       formatFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), lastErrorText());
        if (!registerLineWalk(db_))
            throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), lastErrorText());
        sqlite3_busy_timeout(db_, 2000);
        // Reading the schema proves the key.
        Statement check(*this, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        check.step();
        // The engine takes a negative cache_size as KiB and a positive one as a number of pages,
        // hence the factor -1.
        execute(QStringLiteral("PRAGMA cache_size = %1").arg(kCacheSizeKiB * -1));
    };
    start();
    // A file opened again in the process takes its key as derived before; when that key does not
    // read it, the passphrase has the last word.
    if (!create && !key.isEmpty()) {
        // A file being created is left out above, as it has no salt yet. An empty result here
        // leads on to the passphrase below.
        if (const std::optional<QByteArray> raw = rawKey(key, text.dataSource)) {
            try {
                keyed(*raw);
                return;
            } catch (const DbError&) {
                // A connection that has tried to read with the wrong key cannot simply be given
                // another, so the second attempt gets a new handle.
                close();
                start();
            }
        }
    }
    try {
        keyed(key);
    } catch (const DbError& e) {
        // Leaves the object closed after a failure, so isOpen() is false and open() can be tried
        // again.
        close();
        // The prefix is 14 characters long, blank included. Cutting it keeps the message to one
        // heading: "Databasefeil: x" is shown as the text in `what`, a colon and x.
        const QString engine =
            e.text().startsWith(QLatin1String("Databasefeil: ")) ? e.text().mid(14) : e.text();
        throw DbError(QStringLiteral("%1: %2").arg(what, engine), e.original());
    }
}

void Connection::close() {
    if (db_ == nullptr) return;
    // Unlike sqlite3_close, this accepts statements that are not yet finalized: the engine keeps
    // the connection alive until the last of them is gone, so a Statement may be destroyed after
    // the close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Connection::releaseCache() {
    if (db_ == nullptr) return;
    sqlite3_db_release_memory(db_);
#ifdef __GLIBC__
    // The C library keeps freed pages for the process unless asked to give them back.
    malloc_trim(0);
#endif
}

void Connection::execute(const QString& sql) {
    char* message = nullptr;
    const QByteArray text = sql.toUtf8();
    // sqlite3_exec runs the statements in the text one after another and stops at the first that
    // fails; those before it are not undone by this call.
    if (sqlite3_exec(handle(), text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The engine allocates the message, so it is copied and then released with sqlite3_free.
        // It can be null, in which case the connection's last error is used.
        const QString error = message != nullptr ? QString::fromUtf8(message) : lastErrorText();
        sqlite3_free(message);
        throw engineError(QCoreApplication::translate("Bremlo", "Databasefeil"), error);
    }
}

}  // namespace bremlo
