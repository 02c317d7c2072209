// QRT_AR_Fact_Apocrifas_Import: loads AFIP's list of apocryphal invoices
// from a file on the server into Ar_Fact_Apocrifas.
//
// Called with one argument, a JSON-like text '{"Archivo":"<path>",
// "ModoDebug":"0",}': the path is the text between the quotes of "Archivo"
// as it stands (backslashes are the system's folder separators, not escapes;
// a comma may follow the last member). It answers one row: column 1 the
// result code (0 when the list was loaded), column 2 the message for the
// user.
//
// The list is a text file in code page 1252, one issuer a line: the CUIT
// (11 digits, hyphens allowed), the day AFIP declared it apocryphal and the
// day it published it (which may be empty), separated by ";", "," or a tab,
// each optionally between double quotes. Dates are dd/mm/yyyy, yyyy-mm-dd or
// yyyymmdd. A first line whose first field holds letters and no digit is
// the column titles; blank lines are skipped; a line repeated word for word (the same
// CUIT and date) is taken once.
//
// The whole file is read (a bounded line at a time) and checked before
// anything is written; the old list is then replaced by the new one in one
// transaction, so a bad line (named with the file and its line number), an
// empty file or a failing insert leaves the list as it was.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/database.h"
#include "platform/runtime/files.h"
#include "platform/runtime/values.h"

namespace tolv::db {

void registerFactApocrifasImport();

namespace {

constexpr int kLoaded = 0;
constexpr int kBadArgument = 1;
constexpr int kUnreadableFile = 2;
constexpr int kBadLine = 3;
constexpr int kEmptyList = 4;
constexpr int kDatabaseFailure = 5;

// The longest line the list may hold (its lines are some 30 characters).
constexpr size_t kLongestLine = 4000;

struct Answer {
  int code = kLoaded;
  std::string message;
};

// The path of member "Archivo": the text between its quotes, unchanged.
std::optional<std::string> fileMember(std::string_view text) {
  const std::string_view name = "\"Archivo\"";
  size_t at = text.find(name);
  if (at == std::string_view::npos) return std::nullopt;
  size_t pos = at + name.size();
  auto blanks = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  blanks();
  if (pos >= text.size() || text[pos] != ':') return std::nullopt;
  ++pos;
  blanks();
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  size_t end = text.find('"', pos + 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(pos + 1, end - pos - 1));
}

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front()))) field.remove_prefix(1);
  while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back()))) field.remove_suffix(1);
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    field = field.substr(1, field.size() - 2);
    return trimmed(field);
  }
  return field;
}

std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ';' || line[i] == ',' || line[i] == '\t') {
      fields.push_back(trimmed(line.substr(start, i - start)));
      start = i + 1;
    }
  }
  return fields;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// A column title: letters and no digit (a CUIT mistyped with a letter is
// still a line of the list, and refused as one).
bool isTitle(std::string_view text) {
  bool letter = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') return false;
    if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) letter = true;
  }
  return letter;
}

// The CUIT as its 11 digits; nullopt when it is not one.
std::optional<std::string> cuitOf(std::string_view field) {
  std::string digits;
  for (char c : field)
    if (c != '-') digits += c;
  if (digits.size() != 11 || !allDigits(digits)) return std::nullopt;
  return digits;
}

int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// A date in one of the list's forms; 0 when the text is none (or no day of
// the calendar).
DayNumber dateOf(std::string_view field) {
  int year = 0, month = 0, day = 0;
  auto part = [](std::string_view text, size_t minimum, size_t maximum) {
    return text.size() >= minimum && text.size() <= maximum && allDigits(text);
  };
  if (field.size() == 8 && allDigits(field)) {
    year = number(field.substr(0, 4)), month = number(field.substr(4, 2)), day = number(field.substr(6, 2));
  } else if (size_t slash = field.find('/'); slash != std::string_view::npos) {
    size_t second = field.find('/', slash + 1);
    if (second == std::string_view::npos) return 0;
    std::string_view d = field.substr(0, slash), m = field.substr(slash + 1, second - slash - 1),
                     y = field.substr(second + 1);
    if (!part(d, 1, 2) || !part(m, 1, 2) || !part(y, 4, 4)) return 0;
    day = number(d), month = number(m), year = number(y);
  } else if (field.size() == 10 && field[4] == '-' && field[7] == '-') {
    std::string_view y = field.substr(0, 4), m = field.substr(5, 2), d = field.substr(8, 2);
    if (!part(y, 4, 4) || !part(m, 2, 2) || !part(d, 2, 2)) return 0;
    year = number(y), month = number(m), day = number(d);
  } else {
    return 0;
  }
  if (year < 1801 || !isValidDate(year, month, day)) return 0;
  return makeDate(month, day, year);
}

struct Row {
  std::string cuit;
  DayNumber apocrifo = 0;
  DayNumber publicacion = 0;
};


// The list's rows, or the message of the first line that is not one (or
// of the reading that failed). The file is read a line at a time, each in
// at most kLongestLine characters, so a file without line ends (or
// /dev/zero) is refused at its first line instead of filling the memory.
std::optional<Answer> readList(const std::string& path, TextFile& list, std::vector<Row>& rows) {
  // A byte-order mark left by an editor is no part of the first field; the
  // reader gives it as its three characters of code page 1252.
  static const std::string kByteOrderMark = cp1252ToUtf8("\xEF\xBB\xBF");
  std::unordered_set<std::string> seen;
  bool first = true;
  std::string text;
  while (list.readLine(text)) {
    const long lineNumber = list.lineNumber();
    std::string_view line = text;
    if (lineNumber == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
      line.remove_prefix(kByteOrderMark.size());
    if (trimmed(line).empty()) continue;
    std::vector<std::string_view> fields = fieldsOf(line);
    const bool titles = first && isTitle(fields.front());
    first = false;
    if (titles) continue;

    auto bad = [&](const std::string& reason) {
      return Answer{kBadLine, "Archivo " + path + ", línea " + std::to_string(lineNumber) + ": " + reason +
                                  ". No se importó ningún registro."};
    };
    if (fields.size() < 2 || fields.size() > 3)
      return bad("se esperaban 3 columnas (CUIT, fecha de condición de apócrifo, fecha de publicación) y hay " +
                 std::to_string(fields.size()));
    Row row;
    std::optional<std::string> cuit = cuitOf(fields[0]);
    if (!cuit) return bad("CUIT no válido " + quotedExactly(fields[0]));
    row.cuit = *cuit;
    row.apocrifo = dateOf(fields[1]);
    if (row.apocrifo == 0) return bad("fecha de condición de apócrifo no válida " + quotedExactly(fields[1]));
    if (fields.size() == 3 && !fields[2].empty()) {
      row.publicacion = dateOf(fields[2]);
      if (row.publicacion == 0) return bad("fecha de publicación no válida " + quotedExactly(fields[2]));
    }
    if (!seen.insert(row.cuit + "/" + std::to_string(row.apocrifo)).second) continue;
    rows.push_back(std::move(row));
  }
  if (list.readError() == EOVERFLOW)
    return Answer{kBadLine, "Archivo " + path + ", línea " + std::to_string(list.lineNumber()) + ": tiene más de " +
                                std::to_string(kLongestLine) + " caracteres. No se importó ningún registro."};
  if (const int e = list.readError(); e != 0)
    return Answer{kUnreadableFile, "No se pudo leer el archivo " + path + " en la línea " +
                                       std::to_string(list.lineNumber()) + ": " + std::strerror(e) +
                                       ". No se importó ningún registro."};
  return std::nullopt;
}

// Replaces the stored list with `rows` in one transaction; the engine's
// message when it failed (nothing changed then).
std::optional<std::string> storeList(Connection& connection, const std::vector<Row>& rows) {
  if (!connection.begin()) return connection.lastError().message;
  auto fail = [&](const std::string& message) {
    connection.rollback();
    return std::optional<std::string>(message);
  };
  std::unique_ptr<Statement> clear = connection.prepare("DELETE FROM Ar_Fact_Apocrifas");
  if (!clear) return fail(connection.lastError().message);
  clear->step();
  if (clear->failed()) return fail(clear->error().message);
  std::unique_ptr<Statement> insert =
      connection.prepare("INSERT INTO Ar_Fact_Apocrifas (CUIT, Fecha_Apocrifo, Fecha_Publicacion) VALUES (?, ?, ?)");
  if (!insert) return fail(connection.lastError().message);
  for (const Row& row : rows) {
    insert->reset();
    if (!insert->bind(1, Value(row.cuit)) || !insert->bind(2, Value::date(row.apocrifo)) ||
        !insert->bind(3, Value::date(row.publicacion)))
      return fail(insert->error().message);
    insert->step();
    if (insert->failed()) return fail(insert->error().message);
  }
  if (!connection.commit()) return fail(connection.lastError().message);
  return std::nullopt;
}

Answer importList(ProcedureCall& call) {
  std::optional<std::string> path;
  if (!call.arguments.empty() && call.arguments.front().value.type() == Value::Type::Text)
    path = fileMember(call.arguments.front().value.asText());
  if (!path || path->empty())
    return {kBadArgument, "Parámetro no válido: se esperaba {\"Archivo\":\"<ruta del archivo>\",...}."};

  TextFile list;
  if (const int e = list.open(*path, TextFile::Mode::Read, kLongestLine); e != 0)
    return {kUnreadableFile, "No se pudo leer el archivo " + *path + ": " + std::strerror(e) + "."};
  std::vector<Row> rows;
  if (std::optional<Answer> refused = readList(*path, list, rows)) return *refused;
  // An empty list would wipe the stored one: a wrong or truncated file.
  if (rows.empty())
    return {kEmptyList, "El archivo " + *path + " no contiene ningún registro; el padrón no se modificó."};
  if (std::optional<std::string> failure = storeList(call.connection, rows))
    return {kDatabaseFailure, "No se pudo guardar el padrón; no se importó ningún registro. " + *failure};
  return {kLoaded, "Se importaron " + std::to_string(rows.size()) + " registros del padrón de facturas apócrifas."};
}

}  // namespace

void registerFactApocrifasImport() {
  registerStoredProcedure("QRT_AR_Fact_Apocrifas_Import", [](ProcedureCall& call) {
    Answer answer = importList(call);
    call.result.columns = {"Codigo", "Mensaje"};
    call.result.rows = {{Value(answer.code), Value(answer.message)}};
    return EngineError{};
  });
}

}  // namespace tolv::db
