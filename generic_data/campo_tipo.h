// Campo:Tipo: the one exported function that answers a value. Given a table
// and a column, it looks the column's data type up in the database's column
// catalogue (INFORMATION_SCHEMA.COLUMNS) and answers how a value of that
// column is written: "N" a number, "S" a text, "D" a date, " " for any other
// type or when the catalogue knows no such column. The table importer asks it
// for every column of its file's header.
//
// The two names are values of the catalogue query, bound, never pasted into
// its text: a name holding a quote is looked up as written and cannot change
// the statement. Each name loses its trailing blanks and nothing else; the
// catalogue compares them as the server does (case and trailing blanks do not
// count, leading blanks do).
//
// Each call stands alone on the calling thread: it opens its use of
// XRESPUESTA, sets the session's isolation level and lock timeout as every
// window does, runs the query and closes XRESPUESTA again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

// The exported function: table name first, column name second.
std::string Campo_Tipo(std::string_view table, std::string_view column);

namespace campo_tipo {

// The catalogue query; the table and the column go to its two marks.
inline constexpr std::string_view kCatalogueQuery =
    "SELECT DATA_TYPE, TABLE_NAME, COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
    "WHERE TABLE_NAME = ? AND COLUMN_NAME = ?";

// The letter of a catalogue type name: the name in capitals, compared whole
// without its trailing blanks ("varchar" gives "S"; "nvarchar", " int" and
// "" give " ").
std::string letterOf(std::string_view catalogueType);

// What the catalogue says of one column.
struct CatalogueColumn {
  std::string letter = " ";  // as Campo:Tipo answers
  std::string table;         // the table's name as the catalogue spells it ("" when not found)
  std::string column;        // the column's name as the catalogue spells it
  std::string dataType;      // the catalogue's type name ("varchar")
  int64_t maxLength = -1;    // a text column's most characters; -1 none or no limit

  bool found() const { return !column.empty(); }
};

// The lookup behind Campo:Tipo, with the catalogue's spelling of the names,
// so that a caller can write them as identifiers that the database itself
// named. The same steps as Campo:Tipo (trace, session settings, XRESPUESTA).
CatalogueColumn lookUp(std::string_view table, std::string_view column);

}  // namespace campo_tipo
}  // namespace tolv
