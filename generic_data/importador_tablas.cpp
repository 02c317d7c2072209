// Importador_Tablas: the window P146$WINDOW; choosing a file reads its
// header into the two lists, "&Procesar" loads its rows.
#include "generic_data/importador_tablas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>

#include "frame/lifetime/debug_trace.h"
#include "frame/skeleton/window_steps.h"
#include "frame/writer/export_forms.h"
#include "generic_data/campo_tipo.h"
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime.h"

namespace tolv {
namespace importador_tablas {

namespace {

// Loads a delimited text file into the database table that its base name names. The header line is
// split into columns typed by the catalogue: all go to Q_Campos, the starred ones to QK_Campos
// too. Processing builds its statements from those lists, prepares them once, then splits,
// converts and binds each later line. One transaction holds all the rows: a refused line is
// counted and passed over, while a read or commit failure reports that nothing was imported. The
// header must be loaded first, since statements and conversions rest on its lists.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Callers test the digits first and pass two or four of them, so int cannot overflow; text without
// a leading number would leave 0.
int numberOf(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// "hh:mm" or "hh:mm:ss" (seconds may carry a fraction, which goes) as
// "hh:mm:ss"; nullopt for anything else.
std::optional<std::string> timeOfDay(std::string_view text) {
  if (size_t point = text.find('.'); point != std::string_view::npos) {
    // The fraction must have digits before it is dropped: "10:30:15.250" goes on as "10:30:15",
    // while "10:30:15." is refused.
    if (!allDigits(text.substr(point + 1))) return std::nullopt;
    text = text.substr(0, point);
  }
  // Only these two lengths go on, which keeps the fixed positions read below inside the text;
  // substr would throw on a shorter one.
  if (text.size() != 5 && text.size() != 8) return std::nullopt;
  const std::string_view hh = text.substr(0, 2), mm = text.substr(3, 2);
  const std::string_view ss = text.size() == 8 ? text.substr(6, 2) : std::string_view("00");
  if (text[2] != ':' || (text.size() == 8 && text[5] != ':') || !allDigits(hh) || !allDigits(mm) || !allDigits(ss))
    return std::nullopt;
  if (numberOf(hh) > 23 || numberOf(mm) > 59 || numberOf(ss) > 59) return std::nullopt;
  return std::string(hh) + ":" + std::string(mm) + ":" + std::string(ss);
}

// A date as the table files carry it: yyyymmdd, yyyy-mm-dd or dd/mm/yyyy
// (the writer's form), as 'yyyy-mm-dd'; nullopt when it is no date of the
// server's calendar.
std::optional<std::string> calendarDate(std::string_view text) {
  int year = 0, month = 0, day = 0;
  // Length and separators pick the form, so the same day can come as 20240305, 2024-03-05 or
  // 05/03/2024. Each branch proves its digits before numberOf reads them.
  if (text.size() == 8 && allDigits(text)) {
    year = numberOf(text.substr(0, 4)), month = numberOf(text.substr(4, 2)), day = numberOf(text.substr(6, 2));
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-' && allDigits(text.substr(0, 4)) &&
             allDigits(text.substr(5, 2)) && allDigits(text.substr(8, 2))) {
    year = numberOf(text.substr(0, 4)), month = numberOf(text.substr(5, 2)), day = numberOf(text.substr(8, 2));
  } else if (text.size() == 10 && text[2] == '/' && text[5] == '/' && allDigits(text.substr(0, 2)) &&
             allDigits(text.substr(3, 2)) && allDigits(text.substr(6, 4))) {
    day = numberOf(text.substr(0, 2)), month = numberOf(text.substr(3, 2)), year = numberOf(text.substr(6, 4));
  } else {
    return std::nullopt;
  }
  if (year < 1753 || !isValidDate(year, month, day)) return std::nullopt;
  // The year is at least 1753 here and so has four digits; only the month and day need padding.
  return std::to_string(year) + "-" + twoDigits(month) + "-" + twoDigits(day);
}

// The values a column of whole numbers holds, by the catalogue's type name;
// nullopt for a type that is not one.
struct WholeRange {
  int64_t lowest, highest;
};
// Case and trailing blanks in the type name do not matter. For any other type, such as a decimal
// one, nullopt tells boundValue to skip the whole-number and range tests.
std::optional<WholeRange> wholeRangeOf(std::string_view dataType) {
  const std::string type = upper(clip(dataType));
  if (type == "TINYINT") return WholeRange{0, 255};
  if (type == "SMALLINT") return WholeRange{-32768, 32767};
  if (type == "INT") return WholeRange{-2147483648LL, 2147483647LL};
  if (type == "BIGINT") return WholeRange{INT64_MIN, INT64_MAX};
  return std::nullopt;
}

}  // namespace

std::string tableOfFile(std::string_view fileName) {
  const std::string name = clip(fileName);
  // The folder goes before the dot is looked for, so a dot in a folder name cannot cut the path:
  // "C:\v1.2\Clientes" gives "Clientes".
  const size_t folder = name.find_last_of("\\/");
  std::string base = folder == std::string::npos ? name : name.substr(folder + 1);
  // Only the last dot counts: "Precios.Mayo.csv" gives "Precios.Mayo".
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  return base;
}

std::vector<std::string> splitLine(std::string_view line, std::string_view separator) {
  const std::string_view text = clipView(line);
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 0; i < text.size();) {
    // An empty separator must never match: i would then advance by 0 and the loop would not end.
    if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
      pieces.emplace_back(clipView(piece));
      piece.clear();
      i += separator.size();
    } else {
      // Quotes are dropped wherever they stand and do not shield a separator: with ";" the text
      // "a;b" between quotes still gives two pieces, a and b.
      if (text[i] != '"') piece += text[i];
      ++i;
    }
  }
  // The last piece has no separator after it, so it is added here. A line that ends in a separator
  // therefore gives a final empty value, and an empty line gives one empty piece.
  pieces.emplace_back(clipView(piece));
  return pieces;
}

// Returns nullopt only for a refusal, with the reason in problem worded to follow the value and
// column name that importLine puts before it. A database null is a different result: an optional
// that holds an empty db::Value.
std::optional<db::Value> boundValue(const FileColumn& column, std::string_view value, std::string& problem) {
  if (charLength(value) > kMaxCell) {
    problem = "tiene más de " + std::to_string(kMaxCell) + " caracteres";
    return std::nullopt;
  }
  if (column.type == "N") {
    const std::string number = trimLeft(value);
    const bool point = number.find('.') != std::string::npos;
    // An empty number is refused rather than read as 0 or null. The character test also keeps out
    // exponents such as 1e5; signs in odd places pass it and are left to the parsing below.
    if (number.empty() || number.find_first_not_of("+-.0123456789") != std::string::npos) {
      problem = number.empty() ? "está vacío y debe ser un número" : "no es un número";
      return std::nullopt;
    }
    try {
      const Decimal parsed = Decimal::parse(number);
      // Whole-number columns are checked here against their own limits: 300 for a TINYINT is
      // refused, while 5.00 has no fraction to lose and is bound as 5.
      if (const std::optional<WholeRange> range = wholeRangeOf(column.dataType)) {
        // The server would drop the fraction, or refuse the value, silently
        // for the file's reader: the line is refused here, naming the value.
        if (!(parsed.integral() == parsed)) {
          problem = "no es un número entero";
          return std::nullopt;
        }
        if (parsed < Decimal(range->lowest) || parsed > Decimal(range->highest)) {
          problem = "no cabe en la columna (" + upper(column.dataType) + ")";
          return std::nullopt;
        }
        return db::Value(parsed.toInt64());
      }
      // Here the column is numeric but not of a whole type. A value without a point is bound as a
      // 64-bit integer, one with a point as a Decimal.
      if (!point) {
        int64_t whole = 0;
        // std::from_chars takes a minus sign but not a plus, so a leading plus is stepped over.
        const char* begin = number.data() + (number.front() == '+' ? 1 : 0);
        auto [end, ec] = std::from_chars(begin, number.data() + number.size(), whole);
        // Both tests are needed: from_chars reports success when it stops early, so the end
        // pointer must show that the whole text was read.
        if (ec == std::errc() && end == number.data() + number.size()) return db::Value(whole);
        problem = "es un número demasiado grande";
        return std::nullopt;
      }
      return db::Value(parsed);
    } catch (const std::exception&) {
      // A parsing exception becomes a refusal of this one line instead of ending the import.
      problem = "no es un número";
      return std::nullopt;
    }
  }
  if (column.type == "D") {
    const std::string text = trimLeft(value);
    // An empty date is bound as null, unlike an empty number, which is refused.
    if (text.empty()) return db::Value();
    // The time may follow a blank or a "T". Without either, gap is npos: substr then takes the
    // whole text as the date and the time defaults to midnight.
    const size_t gap = text.find_first_of(" T");
    std::optional<std::string> date = calendarDate(std::string_view(text).substr(0, gap));
    std::optional<std::string> time = gap == std::string::npos ? std::optional<std::string>("00:00:00")
                                                               : timeOfDay(std::string_view(text).substr(gap + 1));
    if (!date || !time) {
      problem = "no es una fecha";
      return std::nullopt;
    }
    // Midnight is left out, so "05/03/2024 00:00:00" is bound as "2024-03-05", while "20240305
    // 10:30" is bound as "2024-03-05 10:30:00".
    return db::Value(*time == "00:00:00" ? *date : *date + " " + *time);
  }
  // A negative maxLength means that no limit is tested here. The length is taken with charLength,
  // as in the kMaxCell test above, and leading blanks count because text is not trimmed on the
  // left.
  if (column.maxLength >= 0 && static_cast<int64_t>(charLength(value)) > column.maxLength) {
    problem = "tiene más de " + std::to_string(column.maxLength) + " caracteres";
    return std::nullopt;
  }
  return db::Value(std::string(value));
}

std::string quotedName(std::string_view name) {
  std::string out = "[";
  for (char c : name) {
    out += c;
    // A closing bracket inside the name is doubled so that it does not end the quoting: "a]b"
    // becomes "[a]]b]".
    if (c == ']') out += ']';
  }
  return out + "]";
}

// Gives one marker per key, in list order, so the values must be bound in that same order. Two
// keys give "[Id] = ? AND [Lista] = ?". An empty list would leave a WHERE with nothing after it;
// checksPass stops a run without keys.
std::string keyCondition(const std::vector<const FileColumn*>& keys) {
  std::string condition;
  for (const FileColumn* key : keys) {
    if (!condition.empty()) condition += " AND ";
    condition += quotedName(key->sqlName) + " = ?";
  }
  return condition;
}

std::string existenceStatement(std::string_view table, const std::vector<const FileColumn*>& keys) {
  return "SELECT 1 FROM " + quotedName(table) + " WHERE " + keyCondition(keys);
}

// Names and markers grow together in the order of the columns, which is also the order of the
// values in a line, so importLine can bind them as they come.
std::string insertStatement(std::string_view table, const std::vector<FileColumn>& columns) {
  std::string names, marks;
  for (const FileColumn& column : columns) {
    if (!names.empty()) names += ", ", marks += ", ";
    names += quotedName(column.sqlName);
    marks += "?";
  }
  return "INSERT INTO " + quotedName(table) + " (" + names + ") VALUES (" + marks + ")";
}

// Key columns are assigned as well as searched, so their values are bound twice. With columns Id
// and Nombre and key Id the markers stand for Id, Nombre, Id: first all the columns, then the
// keys.
std::string updateStatement(std::string_view table, const std::vector<FileColumn>& columns,
                            const std::vector<const FileColumn*>& keys) {
  std::string assignments;
  for (const FileColumn& column : columns) {
    if (!assignments.empty()) assignments += ", ";
    assignments += quotedName(column.sqlName) + " = ?";
  }
  return "UPDATE " + quotedName(table) + " SET " + assignments + " WHERE " + keyCondition(keys);
}

}  // namespace importador_tablas

using importador_tablas::FileColumn;

// One run of "&Procesar": the file, the statements over the lists (each
// prepared once, its values bound line by line), the refused lines and the
// transaction that holds every row written.
struct ImportadorTablas::ImportRun {
  std::string file;
  // These point into Q_Campos, which must not grow or be cleared while the run lives.
  std::vector<const FileColumn*> keys;  // the key columns in list order
  std::vector<size_t> keyPositions;     // their places in Q:Campos
  std::string existsText, writeText;
  // Declared before the two statements, so it is destroyed after them: the connection is still
  // held when they go.
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<db::Statement> exists;  // "Agregar" only
  std::unique_ptr<db::Statement> write;   // the insert or the update
  // Holds at most kNamedRefusals texts; the total is kept in Refused.
  std::vector<std::string> refusals;      // the first ones, named by file and line
};

namespace {

// Runs a prepared statement with these values; the first column of its first
// row in `first` when asked for. False with the engine's reason when it
// failed. The statement is left ready for the next line.
bool runPrepared(db::Statement& statement, const std::vector<db::Value>& values, std::optional<db::Value>* first,
                 std::string& failure) {
  // Clears what an earlier line may have left before new values are bound.
  statement.reset();
  for (size_t i = 0; i < values.size(); ++i) {
    // Markers are numbered from 1, the vector from 0.
    if (!statement.bind(static_cast<int>(i) + 1, values[i])) {
      failure = statement.error().message;
      statement.reset();
      return false;
    }
  }
  const bool row = statement.step();
  // step gives false both for no row and for a failure, so failed() has to be asked before row is
  // trusted.
  if (statement.failed()) {
    failure = statement.error().message;
    statement.reset();
    return false;
  }
  // The value is taken before the reset below, while the statement still stands on its row.
  if (first != nullptr) *first = row ? std::optional<db::Value>(statement.value(0)) : std::nullopt;
  statement.reset();
  return true;
}

}  // namespace

ImportadorTablas::ImportadorTablas()
    : PlainProcedure(importador_tablas::kProcedureName, importador_tablas::kWindowDefinition) {
  bind("Loc:Separador", VarRef::text(Loc_Separador, 1));
  bind("Loc:Criterio", VarRef::byte(Loc_Criterio));
  bind("GLO:ARCHIVOASCII", VarRef::text(GLO_ARCHIVOASCII, 300));
  bind("Loc:Mostrar_Msg", VarRef::byte(Loc_Mostrar_Msg));
  bind("Loc:Tabla", VarRef::text(Loc_Tabla, 1000));
  bind("Loc:Leidos", VarRef::longInt(Loc_Leidos));
  // The mode, the separator and the message option are remembered; the file name is not.
  remember("Loc:Criterio", VarRef::byte(Loc_Criterio));
  remember("Loc:Separador", VarRef::text(Loc_Separador, 1));
  remember("Loc:Mostrar_Msg", VarRef::byte(Loc_Mostrar_Msg));
  openTables({&RELATE_XRESPUESTA});
  CloseButton = kCancelButton;
}

void ImportadorTablas::InitOwnControls() {
  // The file field is empty at every opening.
  GLO_ARCHIVOASCII.clear();
  FileDialog.Init();
  FileDialog.SetMask("Archivo de Texto", "*.CSV");
  FileDialog.WindowTitle = "Elegir Archivo";
  // Both lists open with rows 10 high (the definition's); the parameter,
  // read for each list, may make them taller.
  for (int list : {kColumnsList, kKeysList}) {
    applyBrowseRowHeight(window(), list);
    if (Control* control = window().find(list)) control->color = kListShade;
  }
  showLists();
}

void ImportadorTablas::ControlAccepted(int control) {
  if (control == kArchivoEntry) {
    loadImportFile();
  } else if (control == kLookupButton) {
    Update();
    // A file picked in the dialog and one typed in the field take the same path: both end in
    // GLO_ARCHIVOASCII, from which loadImportFile reads the name.
    GLO_ARCHIVOASCII = sub(FileDialog.Ask(), 1, 300);
    Reset();
    loadImportFile();
  } else if (control == kProcesarButton) {
    importTableRows();
  }
}

std::string ImportadorTablas::separator() const {
  const std::string chosen = clip(Loc_Separador);
  // The fallback keeps an empty separator from reaching splitLine, where the whole line would be
  // one value.
  return chosen.empty() ? std::string(";") : chosen;
}

// ---------------------------------------------------------------- the file's header

void ImportadorTablas::loadImportFile() {
  const std::string name = clip(GLO_ARCHIVOASCII);
  if (name.empty()) return;
  Loc_Tabla = sub(importador_tablas::tableOfFile(name), 1, 1000);
  // The lists and the table name go before the file is opened, so a file that cannot be read
  // leaves no columns of the earlier one and checksPass refuses to run.
  Q_Campos.clear();
  QK_Campos.clear();
  tableSqlName_.clear();
  // Opening a text file that is not there would create it.
  if (!fileExists(name) || ACCESS_ARCHIVOASCII.Open() != 0) {
    showLists();
    Reset();
    return;
  }
  ACCESS_ARCHIVOASCII.Clear();
  int rc = ACCESS_ARCHIVOASCII.Set();
  if (rc == 0) rc = ACCESS_ARCHIVOASCII.Next();
  if (rc == 0) {
    // Without a mode the header is not loaded. The lists stay empty, so the file has to be chosen
    // again once the mode is set.
    if (Loc_Criterio == 0) {
      message("Debe seleccionar el tipo de proceso antes de elegir el Archivo", "Atención", MessageIcon::Stop);
    } else {
      const std::string header = clip(ARC.RECORD);
      DebugTrace(0, "Entro a cargar colas. " + header);
      loadColumnQueues(header);
    }
  } else if (rc != kErrRecordNotAvailable) {
    message("No se pudo leer la primera línea del archivo.|" + dataFailureText(), "Error", MessageIcon::Stop);
  }
  ACCESS_ARCHIVOASCII.Close();
  showLists();
  Reset();
}

void ImportadorTablas::loadColumnQueues(std::string_view header) {
  // Each name is a copy because the star is cut from it. "*Id;Nombre" puts Id in both lists and
  // Nombre in Q_Campos only, so Q_Campos keeps the order of the file's columns.
  for (std::string name : importador_tablas::splitLine(header, separator())) {
    if (!name.empty() && name.front() == '*') {
      name.erase(0, 1);
      addColumnName(QK_Campos, name, true);
    }
    addColumnName(Q_Campos, name, false);
  }
}

void ImportadorTablas::addColumnName(std::vector<FileColumn>& list, std::string name, bool key) {
  DebugTrace(0, (key ? "Campo Clave a Agregar: " : "Campo a Agregar: ") + name);
  name = sub(clip(name), 1, static_cast<long>(importador_tablas::kMaxCell));
  // A repeated name is listed once. A header "*Id;Nombre;Nombre" thus gives two columns, and
  // importLine refuses the lines that carry three values.
  if (std::any_of(list.begin(), list.end(), [&](const FileColumn& c) { return c.name == name; })) return;
  const campo_tipo::CatalogueColumn found = campo_tipo::lookUp(Loc_Tabla, name);
  // The first column found supplies the table name as the catalogue gives it; the statements use
  // that name, not the one cut from the file name.
  if (found.found() && tableSqlName_.empty()) tableSqlName_ = found.table;
  // A column that was not found is listed too, so that the window shows it and checksPass can name
  // it.
  list.push_back({name, found.letter, found.column, found.maxLength, found.dataType});
}

void ImportadorTablas::showLists() {
  auto rows = [](const std::vector<FileColumn>& list) {
    std::vector<std::string> shown;
    shown.reserve(list.size());
    for (const FileColumn& column : list) shown.push_back(column.name + "\t" + column.type);
    return shown;
  };
  if (window().find(kColumnsList)) window().setRows(kColumnsList, rows(Q_Campos));
  if (window().find(kKeysList)) window().setRows(kKeysList, rows(QK_Campos));
}

// ---------------------------------------------------------------- the import

bool ImportadorTablas::checksPass() {
  if (clip(GLO_ARCHIVOASCII).empty()) {
    message("Debe completar un archivo a procesar.", "Error", MessageIcon::Stop);
    return false;
  }
  if (Q_Campos.empty()) {
    message("Archivo con formato invalido.", "Error", MessageIcon::Stop);
    return false;
  }
  if (QK_Campos.empty()) {
    message("Debe indicar que campos son claves con un * adelante del campo en la fila 1.", "Error",
            MessageIcon::Exclamation);
    return false;
  }
  for (const FileColumn& column : Q_Campos) {
    // A column the catalogue does not know (or the table itself unknown)
    // has no type: nothing of the file may reach a statement then.
    if (column.type == " " || column.sqlName.empty()) {
      message("La columna " + column.name + " no tiene identificado el formato.", "Error", MessageIcon::Exclamation);
      return false;
    }
  }
  // Every statement is built on this name, so a run without it ends here, with no message of its
  // own.
  return !tableSqlName_.empty();
}

void ImportadorTablas::importTableRows() {
  Update();
  if (clip(Loc_Separador).empty()) Loc_Separador = ";";
  Loc_Leidos = 0;
  // Set to zero for each run, so that the end box speaks of this run alone.
  Inserted = Updated = Refused = 0;
  Reset();
  if (!checksPass()) return;

  ImportRun run;
  run.file = clip(GLO_ARCHIVOASCII);
  for (size_t i = 0; i < Q_Campos.size(); ++i) {
    // The keys are found again in Q_Campos because a line's values follow that list. For columns
    // Id, Lista, Precio with keys Id and Lista the positions are 0 and 1.
    const bool key = std::any_of(QK_Campos.begin(), QK_Campos.end(),
                                 [&](const FileColumn& k) { return k.name == Q_Campos[i].name; });
    // Both vectors grow in step: keys[k] describes the value at keyPositions[k], which importLine
    // relies on.
    if (key) run.keys.push_back(&Q_Campos[i]), run.keyPositions.push_back(i);
  }
  run.existsText = importador_tablas::existenceStatement(tableSqlName_, run.keys);
  run.writeText = Loc_Criterio == 1 ? importador_tablas::insertStatement(tableSqlName_, Q_Campos)
                                    : importador_tablas::updateStatement(tableSqlName_, Q_Campos, run.keys);

  // Opened before the transaction begins, so a file that cannot be opened leaves no transaction to
  // undo.
  if (!fileExists(run.file) || ACCESS_ARCHIVOASCII.Open() != 0) {
    message("No se pudo abrir el archivo " + run.file + ".", "Error", MessageIcon::Stop);
    return;
  }
  Transaction transaction;
  if (!transaction.active()) {
    ACCESS_ARCHIVOASCII.Close();
    message("No se pudo iniciar la importación en " + tableSqlName_ + ".|" + dataFailureText(), "Error",
            MessageIcon::Stop);
    return;
  }
  run.connection = threadConnection();
  if (run.connection) {
    if (Loc_Criterio == 1) run.exists = run.connection->prepare(run.existsText);
    run.write = run.connection->prepare(run.writeText);
  }
  if (!run.connection || (Loc_Criterio == 1 && !run.exists) || !run.write) {
    // The reason is read before the file is closed and the transaction rolled back, since either
    // call could replace the last error.
    const std::string reason = run.connection ? run.connection->lastError().message : dataFailureText();
    ACCESS_ARCHIVOASCII.Close();
    transaction.rollback();
    message("No se pudo preparar la importación en " + tableSqlName_ + ".|" + reason, "Error", MessageIcon::Stop);
    return;
  }
  GLO_QUERY = run.writeText;
  DebugTrace(0, GLO_QUERY);
  ACCESS_ARCHIVOASCII.Clear();
  int rc = ACCESS_ARCHIVOASCII.Set();
  // rc is tested before Next is called, so a failed Set skips the loop and is reported below like
  // a failed read.
  while (rc == 0 && (rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++Loc_Leidos;
    if (Loc_Leidos > 1) importLine(run, clipView(ARC.RECORD));
    Reset(false);
  }
  ACCESS_ARCHIVOASCII.Close();
  // Anything but the end of the file undoes the whole run, including the lines already written.
  if (rc != kErrRecordNotAvailable) {
    const std::string reason = dataFailureText();
    transaction.rollback();
    Inserted = Updated = 0;
    message("No se pudo leer el archivo " + run.file + " después de la línea " + std::to_string(Loc_Leidos) +
                ".|" + reason + "|No se importó ninguna línea.",
            "Error", MessageIcon::Stop);
    return;
  }
  if (transaction.commit() != 0) {
    Inserted = Updated = 0;
    message("No se pudieron guardar las filas importadas en " + tableSqlName_ + ".|" + dataFailureText() +
                "|No se importó ninguna línea.",
            "Error", MessageIcon::Stop);
    return;
  }
  // Refused lines do not hold back the others: the commit above has already saved the accepted
  // rows when this text is built.
  std::string text = "Fin de Importación|Líneas rechazadas: " + std::to_string(Refused);
  for (const std::string& refusal : run.refusals) text += "|" + refusal;
  // With 25 refusals of which 20 were kept by name, this adds "(y 5 más)".
  if (Refused > static_cast<long>(run.refusals.size()))
    text += "|(y " + std::to_string(Refused - static_cast<long>(run.refusals.size())) + " más)";
  message(text, "Proceso", MessageIcon::Exclamation);
}

void ImportadorTablas::importLine(ImportRun& run, std::string_view line) {
  DebugTrace(0, line);
  // A blank line holds no row.
  if (trimLeft(line).empty()) return;
  // Counts every refusal and traces it, but keeps the text only up to the limit, so a file full of
  // bad lines does not swell the end box.
  auto refuse = [&](const std::string& reason) {
    ++Refused;
    const std::string text = run.file + ", línea " + std::to_string(Loc_Leidos) + ": " + reason;
    DebugTrace(0, text);
    if (run.refusals.size() < importador_tablas::kNamedRefusals) run.refusals.push_back(text);
  };
  const std::vector<std::string> values = importador_tablas::splitLine(line, separator());
  // A line short of a value would insert a partial row or update under part
  // of its key; one with a value too many says its columns are not the header's.
  if (values.size() != Q_Campos.size()) {
    refuse("tiene " + std::to_string(values.size()) + " valores y el encabezado " + std::to_string(Q_Campos.size()) +
           " columnas");
    return;
  }
  std::vector<db::Value> bound;
  bound.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    std::string problem;
    std::optional<db::Value> value = importador_tablas::boundValue(Q_Campos[i], values[i], problem);
    if (!value) {
      // The first bad value refuses the whole line. All values are converted before any statement
      // runs, so nothing of such a line reaches the table.
      refuse("el valor \"" + values[i] + "\" de la columna " + Q_Campos[i].name + " " + problem);
      return;
    }
    bound.push_back(std::move(*value));
  }
  std::vector<db::Value> keyValues;
  // Copied in the order of run.keys, which is the order of the markers that keyCondition wrote.
  for (size_t position : run.keyPositions) keyValues.push_back(bound[position]);

  std::string failure;
  if (Loc_Criterio == 1) {
    std::optional<db::Value> found;
    // Earlier lines are already written in the open transaction, so a key that comes twice in the
    // file is found here the second time.
    if (!runPrepared(*run.exists, keyValues, &found, failure)) {
      refuse("no se pudo buscar la fila: " + failure);
      return;
    }
    if (found && found->asInteger() != 0) {
      // An existing row is left as it is and the line is passed over without counting as inserted
      // or refused; the option decides only whether a box says so.
      if (Loc_Mostrar_Msg) {
        std::string condition;
        for (size_t k = 0; k < run.keys.size(); ++k) {
          const FileColumn& key = *run.keys[k];
          const std::string& value = values[run.keyPositions[k]];
          if (k > 0) condition += " AND ";
          // This text is only shown, not run: the values appear as the file has them, with quotes
          // around those that are not numbers.
          condition += key.name + " = " + (key.type == "N" ? value : "'" + value + "'");
        }
        message("REGISTRO EXISTENTE: " + condition);
      }
      return;
    }
    if (!runPrepared(*run.write, bound, nullptr, failure)) {
      refuse("la base de datos no aceptó la fila: " + failure);
      return;
    }
    ++Inserted;
  } else if (Loc_Criterio == 2) {
    std::vector<db::Value> parameters = bound;
    // The key values follow the column values because the markers of the WHERE come after those of
    // the SET.
    parameters.insert(parameters.end(), keyValues.begin(), keyValues.end());
    if (!runPrepared(*run.write, parameters, nullptr, failure)) {
      refuse("la base de datos no aceptó la modificación: " + failure);
      return;
    }
    ++Updated;
  }
}

void Importador_Tablas() { runProcedureWindow<ImportadorTablas>(); }

}  // namespace tolv
