// What the SQLite connection adds to the engine so that the translated texts
// behave as SQL Server's: the collations TOLV_TEXT (case-insensitive for
// ASCII and Latin-1 letters, accent-sensitive, trailing blanks ignored) and
// TOLV_DATE (dates and times compared on their digits only, so '20240131'
// and '2024-01-31' are equal), LIKE with SQL Server's patterns under the
// text collation, the conversions the translation writes (tolv_to_int ...),
// the SQL Server functions SQLite lacks (ISNUMERIC, LEFT, RIGHT, LEN,
// CHARINDEX, GETDATE, ROUND with negative places, UPPER and LOWER of Latin-1),
// the catalogue helpers, and the scalar functions of the registry.
// Registration is per connection; the functions themselves are pure except
// GETDATE (the runtime's clock).
#pragma once

#include <string_view>

#include "platform/runtime/decimal.h"

struct sqlite3;

namespace tolv::db {
class Connection;
}

namespace tolv::sqlite {

inline constexpr const char* kTextCollation = "TOLV_TEXT";
inline constexpr const char* kDateCollation = "TOLV_DATE";

// The two collations as comparisons (<0, 0, >0).
int compareText(std::string_view a, std::string_view b);
int compareDigits(std::string_view a, std::string_view b);
// A real as the functions take it: a decimal through 9 places (what a
// truncation or ROUND rounds first); "Arithmetic overflow error." for a
// value that is not finite or not below 10^20.
Decimal decimalOfReal(double value);
// SQL Server's LIKE: %, _, [set], [a-z], [^set], an optional escape
// character; letters compared as the text collation does, trailing blanks of
// the value ignored.
bool likeMatches(std::string_view pattern, std::string_view value, char32_t escape = 0);

// The collations and the built-in functions; false when SQLite refused one.
bool registerBuiltins(sqlite3* db);
// The registry's scalar functions, called with `connection`.
bool registerScalarFunctions(sqlite3* db, db::Connection* connection);

}  // namespace tolv::sqlite
