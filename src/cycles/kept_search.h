#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace bremlo {

class Connection;

// The settings of the last cycle search, kept in the working database beside its lines, so that a
// followed log is searched on as it grows; a new import leaves them behind with the old lines.
struct KeptSearch {
    QString letter;
    bool adsorption = true;
    QString threshold;         // as the search's statement reads it
    double offsetMinutes = 0;  // as given; the search starts after its whole minutes
    std::int64_t gapSeconds = 0;
};

// The kept search; none when no search was made on these lines. Throws DbError.
std::optional<KeptSearch> readKeptSearch(Connection& connection);
// Keeps search in place of the one before. Throws DbError.
void keepSearch(Connection& connection, const KeptSearch& search);
// Forgets the kept search. Throws DbError.
void dropKeptSearch(Connection& connection);

}  // namespace bremlo
