// Importador_Tablas: loads rows into a table of the database from a table
// file, the system's own delimited format: the file's base name names the
// table (Proveedores.csv in any folder is the table Proveedores), its first
// line names the columns with a "*" before each key column, every further
// line is one row. "Agregar" inserts the rows whose key is not there yet;
// "Modificar" updates the rows by their key.
//
// What the file says enters the database only as the database itself
// confirms it. The table and every column are looked up in the column
// catalogue (Campo:Tipo's lookup) when the file is chosen; an import runs only
// when every column has a type there, and its statements name the table and
// the columns as the catalogue spells them, as quoted identifiers, never the
// file's text. Every value is bound by its column's type: a number that does
// not read as one, a date that is not a date, a text longer than the column
// takes, or a line with fewer or more values than the header has columns
// (so an update never runs under part of its key) refuses that line, which
// is counted and named by file and line in the end box. The whole run is one
// transaction: a file that cannot be read to its end, or a commit the
// database refuses, leaves the table as it was.
//
// Lines are read through ARCHIVOASCII, a line at a time and at most 2000
// characters each, so a file of millions of lines, or one without line
// ends, never fills the memory.
//
// One procedure object per call, on the calling thread; it uses that
// thread's record buffers, SQL object and statement functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/classlib.h"
#include "platform/database.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Importador_Tablas();

namespace importador_tablas {

inline constexpr std::string_view kProcedureName = "Importador_Tablas";
inline constexpr std::string_view kWindowDefinition = "P146$WINDOW";
// A column name or a value holds at most this many characters.
inline constexpr size_t kMaxCell = 100;
// The end box names at most this many refused lines.
inline constexpr size_t kNamedRefusals = 10;

// The table a file names: its name without the folder and without the last
// extension, letter case as written ("C:\T\Clientes.2024.csv" is
// "Clientes.2024").
std::string tableOfFile(std::string_view fileName);

// A line cut at the separator: every double quote is dropped and protects
// nothing, trailing blanks of each piece go (leading blanks stay), the text
// after the last separator is the last piece, also when empty. The line's
// own trailing blanks do not count; an empty line gives one empty piece.
std::vector<std::string> splitLine(std::string_view line, std::string_view separator);

// One column of the file's header with what the catalogue says of it.
struct FileColumn {
  std::string name;       // Q:Campo, as the file names it (trailing blanks dropped)
  std::string type;       // Q:Tipo: "N", "S", "D" or " "
  std::string sqlName;    // the catalogue's spelling ("" when unknown)
  int64_t maxLength = -1;  // a text column's most characters; -1 no limit
  std::string dataType;    // the catalogue's type name ("int", "decimal"); "" when unknown
};

// A value read as its column's type for binding; nullopt with the reason in
// `problem` ("no es un número") when it does not read as one. "N": a number
// with a point as decimal separator (leading blanks allowed), in a column of
// whole numbers (int, smallint, tinyint, bigint) a whole one within the
// type's range, never one the server would cut; "D": a date as
// yyyymmdd, yyyy-mm-dd or dd/mm/yyyy, with an optional time hh:mm[:ss], an
// empty value no date (NULL); "S": the text as it is, within the column's
// length.
std::optional<db::Value> boundValue(const FileColumn& column, std::string_view value, std::string& problem);

// The statements over the catalogue's spelling of the table and columns;
// every value goes to a `?` mark.
std::string quotedName(std::string_view name);
std::string keyCondition(const std::vector<const FileColumn*>& keys);
std::string existenceStatement(std::string_view table, const std::vector<const FileColumn*>& keys);
std::string insertStatement(std::string_view table, const std::vector<FileColumn>& columns);
std::string updateStatement(std::string_view table, const std::vector<FileColumn>& columns,
                            const std::vector<const FileColumn*>& keys);

}  // namespace importador_tablas

// The procedure's window object (P146$WINDOW).
class ImportadorTablas : public PlainProcedure {
 public:
  static constexpr int kSeparadorEntry = 2;
  static constexpr int kCriterioOption = 4;
  static constexpr int kArchivoEntry = 8;
  static constexpr int kLookupButton = 9;
  static constexpr int kColumnsList = 10;
  static constexpr int kKeysList = 11;
  static constexpr int kProcesarButton = 16;
  static constexpr int kCancelButton = 17;

  ImportadorTablas();
  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  // The window's options and what it shows.
  std::string Loc_Separador;  // STRING(1): blank stands for ';'
  uint8_t Loc_Criterio = 0;   // 0 none, 1 "Agregar", 2 "Modificar"
  uint8_t Loc_Mostrar_Msg = 0;
  std::string Loc_Tabla;      // STRING(1000): the table the file names
  int32_t Loc_Leidos = 0;     // lines read in the last run, the header included

  // Q:Campos and QK:Campos: every distinct column of the header, and the key
  // columns, in header order.
  std::vector<importador_tablas::FileColumn> Q_Campos;
  std::vector<importador_tablas::FileColumn> QK_Campos;

  SelectFileClass FileDialog;

  // What the last run did.
  long Inserted = 0;
  long Updated = 0;
  long Refused = 0;

 private:
  struct ImportRun;
  std::string separator() const;
  void loadImportFile();
  void loadColumnQueues(std::string_view header);
  void addColumnName(std::vector<importador_tablas::FileColumn>& list, std::string name, bool key);
  void showLists();
  void importTableRows();
  bool checksPass();
  void importLine(ImportRun& run, std::string_view line);
  std::string tableSqlName_;  // the table as the catalogue spells it
};

}  // namespace tolv
