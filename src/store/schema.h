#pragma once

#include <QString>

namespace bremlo {

class Connection;

// Page layout of the encrypted files: given again on every open. Larger pages mean fewer
// per-page cipher and HMAC rounds on the long scans.
inline constexpr int kCipherPageSize = 65536;
// Page cache of a connection, in KiB.
inline constexpr int kCacheSizeKiB = 32768;

// The one table and the index on the time key that the windowed queries search.
inline constexpr char kCreateTable[] =
    "CREATE TABLE DataLinjer (ID INTEGER PRIMARY KEY, DatoTid INTEGER, DatoTid_Tekst TEXT, "
    "C REAL, D REAL, E REAL, F REAL, G REAL, H REAL, I REAL, J REAL, K REAL, L REAL)";
inline constexpr char kTimeKeyIndexName[] = "DataLinjer_Tidsnokkel";
inline constexpr char kCreateTimeKeyIndex[] =
    "CREATE INDEX DataLinjer_Tidsnokkel ON DataLinjer (format(DatoTid, 'YYYYMMDDHHNNSS'))";

// The value columns, in field order.
inline constexpr const char* kValueColumns[] = {"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};

// True for "C" to "L", the only codes that may enter a query.
bool isValueColumn(const QString& code);
// Throws DbError, like a query on a column that does not exist, unless code is "C" to "L".
void requireValueColumn(const QString& code);
// Whether `code` names a value column divided line by line by another: two value columns joined by "/"
// ("D/E").
bool isRatioColumn(const QString& code);
// The query text of a value column, or of a ratio of two ("(D * 1.0 / nullif(E, 0))": empty where the
// divisor is 0 or empty). Throws DbError as requireValueColumn for anything else.
QString columnExpression(const QString& code);

// Writes a new empty database (the template) at path, keyed with password.
void createTemplateDatabase(const QString& path, const QString& password);

}  // namespace bremlo
