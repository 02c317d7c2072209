// QRT_AR_Padron_IIBB_Import: loads a provincial gross-income rate roll from
// a file on the server into the perception rates of the clients
// (Clientes_Reten) and the withholding rates of the suppliers
// (Proveedores_Reten), keeping a copy of the roll in Ar_Padron_IIBB.
//
// Called with one argument, a flat JSON-like object whose values are all
// strings taken as they stand (the backslashes of a path are the system's
// folder separators, not escapes; a comma may follow the last member):
//   "Id_Tipo_Reten"   the suppliers' withholding type code, "" = not imported
//   "Id_Tipo_Percep"  the clients' perception type code, "" = not imported
//   "Archivo"         the roll on the server
//   "Provincia"       "1" Buenos Aires Province, "0" Buenos Aires City,
//                     "12" Santa Fe
//   "Inicializar"     accepted; every roll replaces the rates of its codes
//   "ModoDebug"       accepted; nothing more is told in either mode
// It answers one row: column 1 the result code (0 when the roll was
// imported), 2 the data lines read, 3 the clients and 4 the suppliers whose
// rate was written, 5 the file, 6 the message for the user.
//
// The rolls are text files in code page 1252, one taxpayer a line, fields
// separated by ";" (blanks and double quotes around a field are dropped):
//   Buenos Aires Province: regime ("P" perception, "R" withholding),
//     publication date, valid from, valid to, CUIT, kind of taxpayer,
//     mark of new, mark of rate change, rate, group (10 fields at most); a
//     "P" line gives the clients' rate and an "R" line the suppliers'.
//   Buenos Aires City: publication date, valid from, valid to, CUIT, kind
//     of taxpayer, mark of new, mark of rate change, perception rate,
//     withholding rate, then the two groups and the name (12 at most).
//   Santa Fe: CUIT, perception rate, withholding rate, then whatever the
//     province adds.
// A ";" ending a line adds no field. A line ends at CR LF, LF or CR alone.
// The CUIT has 11 digits, hyphens allowed; a rate is a percentage with a
// point or a comma before at most two decimals (further zeros allowed).
// In the City's roll a "B" in the sixth field (the mark of new) gives both
// rates 0. Blank lines are skipped; the first line is the column titles
// only when it is no data line (neither its CUIT nor a rate field reads as
// one), so a malformed first data line is refused like any other. Several
// lines of one CUIT: the last one counts.
//
// A roll is the whole list for its period: the chosen code's rates are
// replaced, so a party the roll no longer lists loses its row, while a
// listed party's row is updated in place and keeps its coefficient. Each
// side takes its rate from its own field, also when both codes are one.
//
// The roll is read line by line, so a roll of millions of lines is never
// held in memory (only the rates of the database's own parties are kept);
// its copy, the replace and the rates are written in one transaction, so a
// bad line (named with the file and its line number), a roll with no line
// for a chosen code, an unknown code or a failing write leaves every table
// as it was. A client or supplier matches a line by the digits of its CUIT;
// every match gets the line's rate, 0 included, under the chosen code.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "platform/runtime/files.h"
#include "platform/runtime/values.h"

namespace tolv::db {

void registerPadronIibbImport();

namespace {

constexpr int kImported = 0;
constexpr int kBadArgument = 1;
constexpr int kUnreadableFile = 2;
constexpr int kBadLine = 3;
constexpr int kEmptyRoll = 4;
constexpr int kDatabaseFailure = 5;
constexpr int kUnknownCode = 6;

// Longer than any line of the three rolls; a line this long is no roll's.
constexpr size_t kLongestLine = 4000;
const std::string kByteOrderMark = cp1252ToUtf8("\xEF\xBB\xBF");

constexpr std::string_view kNothingSaved = "No se pudo guardar el padrón; no se importó ningún registro. ";

struct Answer {
  int code = kImported;
  std::string message;
  long lines = 0;
  long clients = 0;
  long suppliers = 0;
  std::string file;
};

// The members of the argument, values as they stand; nullopt when it is
// not such an object.
std::optional<std::map<std::string, std::string>> membersOf(std::string_view text) {
  std::map<std::string, std::string> members;
  size_t pos = 0;
  auto blanks = [&] {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  };
  auto quotedText = [&]() -> std::optional<std::string> {
    if (pos >= text.size() || text[pos] != '"') return std::nullopt;
    size_t end = text.find('"', pos + 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string value(text.substr(pos + 1, end - pos - 1));
    pos = end + 1;
    return value;
  };
  blanks();
  if (pos >= text.size() || text[pos] != '{') return std::nullopt;
  ++pos;
  for (;;) {
    blanks();
    if (pos < text.size() && text[pos] == '}') break;
    std::optional<std::string> key = quotedText();
    if (!key) return std::nullopt;
    blanks();
    if (pos >= text.size() || text[pos] != ':') return std::nullopt;
    ++pos;
    blanks();
    std::optional<std::string> value = quotedText();
    if (!value) return std::nullopt;
    members[*key] = *value;
    blanks();
    if (pos < text.size() && text[pos] == ',') ++pos;
  }
  return members;
}

std::string_view trimmed(std::string_view field) {
  while (!field.empty() && (std::isspace(static_cast<unsigned char>(field.front())) || field.front() == '"'))
    field.remove_prefix(1);
  while (!field.empty() && (std::isspace(static_cast<unsigned char>(field.back())) || field.back() == '"'))
    field.remove_suffix(1);
  return field;
}

void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == ';') {
      fields.push_back(trimmed(line.substr(start, i - start)));
      start = i + 1;
    }
  }
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The 11 digits of a CUIT written with or without hyphens and blanks;
// nullopt when it is none.
std::optional<std::string> cuitDigits(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '-' && c != ' ') digits += c;
  if (digits.size() != 11 || !allDigits(digits)) return std::nullopt;
  return digits;
}

// A rate in hundredths ("1,50" is 150); nullopt when the text is none.
std::optional<int64_t> rateOf(std::string_view text) {
  size_t mark = text.find_first_of(".,");
  std::string_view whole = text.substr(0, mark);
  std::string_view decimals = mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (!whole.empty() && !allDigits(whole)) return std::nullopt;
  if (!decimals.empty() && !allDigits(decimals)) return std::nullopt;
  while (decimals.size() > 2 && decimals.back() == '0') decimals.remove_suffix(1);
  if (decimals.size() > 2 || whole.size() > 3) return std::nullopt;
  int64_t value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  int64_t cents = 0;
  for (size_t i = 0; i < 2; ++i) cents = cents * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
  return value * 100 + cents;
}

Decimal rateDecimal(int64_t hundredths) { return Decimal::fromUnits(hundredths, 2); }


// One line of a roll as its layout reads it.
struct RollLine {
  std::string_view cuit;
  std::optional<std::string_view> perception;   // the clients' rate, when the line gives one
  std::optional<std::string_view> withholding;  // the suppliers' rate, when the line gives one
};

// Where a province's roll holds the CUIT and the rates (1-based).
struct FieldsOf {
  size_t cuit;
  std::vector<size_t> rates;
};
FieldsOf fieldsOf(const std::string& provincia) {
  if (provincia == "1") return {5, {9}};
  if (provincia == "0") return {4, {8, 9}};
  return {1, {2, 3}};
}

// A line that the layout would read as a taxpayer's: its CUIT or one of its
// rates reads as one. The column titles are none of them.
bool isDataLine(const std::string& provincia, const std::vector<std::string_view>& fields) {
  const FieldsOf at = fieldsOf(provincia);
  if (fields.size() >= at.cuit && cuitDigits(fields[at.cuit - 1])) return true;
  for (size_t rate : at.rates)
    if (fields.size() >= rate && rateOf(fields[rate - 1])) return true;
  return false;
}

// Where the fields of a province's roll stand (1-based); nullopt when the
// line is not of the layout, with the reason.
std::optional<RollLine> layoutOf(const std::string& provincia, const std::vector<std::string_view>& fields,
                                 std::string& problem) {
  auto need = [&](size_t count) {
    if (fields.size() >= count) return true;
    problem = "tiene " + std::to_string(fields.size()) + (fields.size() == 1 ? " campo" : " campos") +
              " y las líneas del padrón tienen al menos " + std::to_string(count);
    return false;
  };
  // A separator ending the line leaves no field after it; a line with more
  // fields than its layout has is two lines run together or another roll.
  auto atMost = [&](size_t count) {
    const size_t used = !fields.empty() && fields.back().empty() ? fields.size() - 1 : fields.size();
    if (used <= count) return true;
    problem = "tiene " + std::to_string(used) + " campos y las líneas del padrón tienen a lo sumo " +
              std::to_string(count);
    return false;
  };
  RollLine line;
  if (provincia == "1") {
    if (!need(9) || !atMost(10)) return std::nullopt;
    line.cuit = fields[4];
    if (fields[0] == "P" || fields[0] == "p") {
      line.perception = fields[8];
    } else if (fields[0] == "R" || fields[0] == "r") {
      line.withholding = fields[8];
    } else {
      problem = "el régimen (campo 1) debe ser P o R y es " + quotedExactly(fields[0]);
      return std::nullopt;
    }
  } else if (provincia == "0") {
    if (!need(9) || !atMost(12)) return std::nullopt;
    line.cuit = fields[3];
    if (fields[5] == "B") {
      // The City marks a taxpayer who leaves its regime: no rate on either side.
      line.perception = "0";
      line.withholding = "0";
    } else {
      line.perception = fields[7];
      line.withholding = fields[8];
    }
  } else {
    if (!need(3)) return std::nullopt;
    line.cuit = fields[0];
    line.perception = fields[1];
    line.withholding = fields[2];
  }
  return line;
}

// One side of an import: the parties of the database that may get a rate
// (by the digits of their CUIT), and the rate the roll lists for each.
struct Side {
  std::string code;
  std::string parties;   // the statement that lists the parties: id, CUIT
  std::string rates;     // the rate table
  std::string idColumn;  // its party column
  std::map<std::string, std::vector<int64_t>> byCuit;
  std::map<int64_t, int64_t> listed;  // party id -> rate in hundredths
  long lines = 0;                     // the roll's lines that give this side a rate
};

class Importer {
 public:
  Importer(Connection& connection, std::map<std::string, std::string> members)
      : connection_(connection), members_(std::move(members)) {}

  Answer run() {
    Answer answer;
    answer.file = member("Archivo");
    provincia_ = member("Provincia");
    clients_.code = trimmed(member("Id_Tipo_Percep"));
    suppliers_.code = trimmed(member("Id_Tipo_Reten"));
    clients_.parties = "SELECT Id_Cliente, CUIT FROM Clientes WHERE Id_Cliente <> 0";
    clients_.rates = "Clientes_Reten";
    clients_.idColumn = "ID_Cliente";
    suppliers_.parties = "SELECT Id_Proveedor, Cuit FROM Proveedores WHERE Id_Proveedor <> 0";
    suppliers_.rates = "Proveedores_Reten";
    suppliers_.idColumn = "ID_PROVEEDOR";
    if (answer.file.empty())
      return fail(answer, kBadArgument, "Parámetro no válido: falta el archivo del padrón (\"Archivo\").");
    if (provincia_ != "0" && provincia_ != "1" && provincia_ != "12")
      return fail(answer, kBadArgument,
                  "Parámetro no válido: la provincia " + quotedExactly(provincia_) + " no tiene padrón (0, 1 o 12).");
    if (clients_.code.empty() && suppliers_.code.empty())
      return fail(answer, kBadArgument,
                  "No se indicó el código de percepción ni el de retención: no se importó ningún registro.");
    for (const Side* side : {&clients_, &suppliers_}) {
      if (side->code.empty()) continue;
      std::optional<bool> known = codeExists(side->code);
      if (!known) return fail(answer, kDatabaseFailure, "No se pudo leer los tipos de retención. " + error_);
      if (!*known)
        return fail(answer, kUnknownCode,
                    "El código " + side->code + " no existe en los tipos de retención: no se importó ningún registro.");
    }

    TextFile roll;
    if (int e = roll.open(answer.file, TextFile::Mode::Read, kLongestLine); e != 0)
      return fail(answer, kUnreadableFile, "No se pudo leer el archivo " + answer.file + ": " + std::strerror(e) + ".");
    if (!connection_.begin())
      return fail(answer, kDatabaseFailure, "No se pudo iniciar la importación. " + connection_.lastError().message);
    Answer result = importRoll(roll, answer);
    if (result.code == kImported) {
      if (!connection_.commit()) {
        connection_.rollback();
        return fail(answer, kDatabaseFailure,
                    std::string(kNothingSaved) + connection_.lastError().message);
      }
    } else {
      connection_.rollback();
    }
    return result;
  }

 private:
  std::string member(const std::string& key) const {
    auto it = members_.find(key);
    return it == members_.end() ? std::string() : it->second;
  }
  static Answer fail(Answer answer, int code, std::string message) {
    answer.code = code;
    answer.message = std::move(message);
    answer.lines = answer.clients = answer.suppliers = 0;
    return answer;
  }

  std::optional<bool> codeExists(const std::string& code) {
    std::unique_ptr<Statement> find = connection_.prepare("SELECT 1 FROM Cbtes_Reten_Tipos WHERE Id_Tipo_Reten = ?");
    if (!find || !find->bind(1, Value(code))) return error(find.get());
    bool found = find->step();
    if (find->failed()) return error(find.get());
    return found;
  }
  std::nullopt_t error(Statement* statement) {
    error_ = statement ? statement->error().message : connection_.lastError().message;
    return std::nullopt;
  }
  // Runs a prepared statement to its end; false with error_ set on failure.
  bool run(Statement& statement) {
    while (statement.step()) {
    }
    if (statement.failed()) {
      error_ = statement.error().message;
      return false;
    }
    return true;
  }
  bool runWithCode(std::string_view text, const std::string& code) {
    std::unique_ptr<Statement> statement = connection_.prepare(text);
    if (!statement) {
      error_ = connection_.lastError().message;
      return false;
    }
    return statement->bind(1, Value(code)) && run(*statement);
  }

  // The parties of a side that may get a rate, by the digits of their CUIT.
  bool loadParties(Side& side) {
    if (side.code.empty()) return true;
    // The parties are few beside the roll; taking them first keeps one
    // statement running at a time and the roll out of memory.
    std::unique_ptr<Statement> walk = connection_.prepare(side.parties);
    if (!walk) {
      error_ = connection_.lastError().message;
      return false;
    }
    while (walk->step())
      if (std::optional<std::string> cuit = cuitDigits(trimmed(walk->value(1).asText())))
        side.byCuit[*cuit].push_back(walk->value(0).asInteger());
    if (walk->failed()) {
      error_ = walk->error().message;
      return false;
    }
    return true;
  }

  // A line's rate for one side: kept for the side's parties of that CUIT.
  static void list(Side& side, const std::string& cuit, int64_t hundredths) {
    ++side.lines;
    auto parties = side.byCuit.find(cuit);
    if (parties == side.byCuit.end()) return;
    for (int64_t id : parties->second) side.listed[id] = hundredths;
  }

  Answer importRoll(TextFile& roll, Answer answer) {
    auto databaseFailure = [&] {
      return fail(answer, kDatabaseFailure, std::string(kNothingSaved) + error_);
    };
    if (!loadParties(clients_) || !loadParties(suppliers_)) return databaseFailure();
    // The copy of the roll is the current roll's alone.
    for (const Side* side : {&clients_, &suppliers_})
      if (!side->code.empty() && !runWithCode("DELETE FROM Ar_Padron_IIBB WHERE Id_Tipo_Reten = ?", side->code))
        return databaseFailure();

    // The copy is queued in the roll's order and inserted by one statement
    // of kCopyBatch rows (the day bound once), the rows left at the end one
    // at a time.
    constexpr size_t kCopyBatch = 64;
    const std::string insert = "INSERT INTO Ar_Padron_IIBB (CUIT, Id_Tipo_Reten, Fecha, Hora, Valor, Porc) VALUES ";
    std::string values;
    for (size_t row = 0; row < kCopyBatch; ++row) values += row == 0 ? "(?, ?, ?, 0, 0, ?)" : ", (?, ?, ?, 0, 0, ?)";
    std::unique_ptr<Statement> batch = connection_.prepare(insert + values);
    std::unique_ptr<Statement> single = connection_.prepare(insert + "(?, ?, ?, 0, 0, ?)");
    if (!batch || !single) {
      error_ = connection_.lastError().message;
      return databaseFailure();
    }
    const Value loadDay = Value::date(today());
    for (size_t row = 0; row < kCopyBatch; ++row)
      if (!batch->bind(static_cast<int>(row) * 4 + 3, loadDay)) return error(batch.get()), databaseFailure();
    if (!single->bind(3, loadDay)) return error(single.get()), databaseFailure();
    struct CopyRow {
      std::string cuit;
      const std::string* code;
      int64_t hundredths;
    };
    std::vector<CopyRow> queued;
    queued.reserve(kCopyBatch);
    auto insertRows = [&](Statement& statement, const CopyRow* rows, size_t count) {
      statement.reset();
      for (size_t row = 0; row < count; ++row) {
        const int at = static_cast<int>(row) * 4;
        if (!statement.bind(at + 1, Value(rows[row].cuit)) || !statement.bind(at + 2, Value(*rows[row].code)) ||
            !statement.bind(at + 4, Value(rateDecimal(rows[row].hundredths)))) {
          error_ = statement.error().message;
          return false;
        }
      }
      return run(statement);
    };
    auto flush = [&] {
      if (queued.size() == kCopyBatch) {
        if (!insertRows(*batch, queued.data(), kCopyBatch)) return false;
      } else {
        for (const CopyRow& row : queued)
          if (!insertRows(*single, &row, 1)) return false;
      }
      queued.clear();
      return true;
    };
    auto keep = [&](const std::string& cuit, const Side& side, int64_t hundredths) {
      queued.push_back({cuit, &side.code, hundredths});
      return queued.size() < kCopyBatch || flush();
    };

    std::string text;
    std::vector<std::string_view> fields;
    bool first = true;
    while (roll.readLine(text)) {
      const long number = roll.lineNumber();
      auto bad = [&](const std::string& reason) {
        return fail(answer, kBadLine,
                    "Archivo " + answer.file + ", línea " + std::to_string(number) + ": " + reason +
                        ". No se importó ningún registro.");
      };
      std::string_view line = text;
      // An editor's byte-order mark, as the reader gives it: its three
      // characters of code page 1252.
      if (number == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
      if (trimmed(line).empty()) continue;
      // A roll saved in UTF-16 (or any file that is not text) is told as
      // such, before it could pass for the column titles.
      if (std::string problem = controlCharacterProblem(line); !problem.empty()) return bad(problem);
      splitFields(line, fields);
      const bool titles = first && !isDataLine(provincia_, fields);
      first = false;
      if (titles) continue;

      std::string problem;
      std::optional<RollLine> read = layoutOf(provincia_, fields, problem);
      if (!read) return bad(problem);
      std::optional<std::string> cuit = cuitDigits(read->cuit);
      if (!cuit) return bad("CUIT no válido " + quotedExactly(read->cuit));
      std::optional<int64_t> perception, withholding;
      if (read->perception && !(perception = rateOf(*read->perception)))
        return bad("alícuota de percepción no válida " + quotedExactly(*read->perception));
      if (read->withholding && !(withholding = rateOf(*read->withholding)))
        return bad("alícuota de retención no válida " + quotedExactly(*read->withholding));
      ++answer.lines;
      // Each side from its own field: with one code on both sides the copy
      // holds both rates, and neither side reads the other's.
      if (perception && !clients_.code.empty()) {
        if (!keep(*cuit, clients_, *perception)) return databaseFailure();
        list(clients_, *cuit, *perception);
      }
      if (withholding && !suppliers_.code.empty()) {
        if (!keep(*cuit, suppliers_, *withholding)) return databaseFailure();
        list(suppliers_, *cuit, *withholding);
      }
    }
    if (roll.readError() == 0 && !flush()) return databaseFailure();
    if (roll.readError() == EOVERFLOW)
      return fail(answer, kBadLine,
                  "Archivo " + answer.file + ", línea " + std::to_string(roll.lineNumber()) + ": tiene más de " +
                      std::to_string(kLongestLine) + " caracteres. No se importó ningún registro.");
    if (int e = roll.readError(); e != 0)
      return fail(answer, kUnreadableFile,
                  "No se pudo leer el archivo " + answer.file + " en la línea " + std::to_string(roll.lineNumber()) +
                      ": " + std::strerror(e) + ". No se importó ningún registro.");
    if (int e = roll.close(); e != 0)
      return fail(answer, kUnreadableFile, "No se pudo leer el archivo " + answer.file + ": " + std::strerror(e) + ".");
    // A roll with nothing for a chosen code is a wrong or cut file: applying
    // it would leave the code's parties bare.
    const bool noPerception = !clients_.code.empty() && clients_.lines == 0;
    if (noPerception || (!suppliers_.code.empty() && suppliers_.lines == 0))
      return fail(answer, kEmptyRoll,
                  "El archivo " + answer.file + " no contiene ninguna alícuota para " +
                      (noPerception ? "el código de percepción " + clients_.code
                                    : "el código de retención " + suppliers_.code) +
                      ": no se importó ningún registro.");

    if (!replaceRates(clients_, answer.clients) || !replaceRates(suppliers_, answer.suppliers))
      return databaseFailure();

    const std::string& perceptionCode = clients_.code;
    const std::string& withholdingCode = suppliers_.code;
    answer.message = "Se importaron " + std::to_string(answer.lines) + " líneas del padrón: " +
                     (perceptionCode.empty() ? std::string()
                                             : "percepción " + perceptionCode + " en " +
                                                   std::to_string(answer.clients) + " clientes") +
                     (!perceptionCode.empty() && !withholdingCode.empty() ? ", " : "") +
                     (withholdingCode.empty() ? std::string()
                                              : "retención " + withholdingCode + " en " +
                                                    std::to_string(answer.suppliers) + " proveedores") +
                     ".";
    return answer;
  }

  // The side's code gets the roll's rates: a listed party's row is updated
  // (its coefficient and whatever else it holds stay) or added, and the
  // rows of parties the roll does not list are removed. `written` counts
  // the listed parties.
  bool replaceRates(const Side& side, long& written) {
    if (side.code.empty()) return true;
    std::vector<int64_t> unlisted;
    {
      std::unique_ptr<Statement> rows =
          connection_.prepare("SELECT " + side.idColumn + " FROM " + side.rates + " WHERE Id_Tipo_Reten = ?");
      if (!rows || !rows->bind(1, Value(side.code))) return error(rows.get()), false;
      while (rows->step()) {
        const int64_t id = rows->value(0).asInteger();
        if (side.listed.find(id) == side.listed.end()) unlisted.push_back(id);
      }
      if (rows->failed()) return error(rows.get()), false;
    }
    std::unique_ptr<Statement> remove = connection_.prepare("DELETE FROM " + side.rates + " WHERE " +
                                                            side.idColumn + " = ? AND Id_Tipo_Reten = ?");
    std::unique_ptr<Statement> update = connection_.prepare("UPDATE " + side.rates + " SET Porc = ? WHERE " +
                                                            side.idColumn + " = ? AND Id_Tipo_Reten = ?");
    std::unique_ptr<Statement> insert = connection_.prepare(
        "INSERT INTO " + side.rates + " (" + side.idColumn + ", Id_Tipo_Reten, Porc, Coeficiente) VALUES (?, ?, ?, 0)");
    if (!remove || !update || !insert) {
      error_ = connection_.lastError().message;
      return false;
    }
    for (int64_t id : unlisted) {
      remove->reset();
      if (!remove->bind(1, Value(id)) || !remove->bind(2, Value(side.code)) || !run(*remove)) return false;
    }
    for (const auto& [id, hundredths] : side.listed) {
      const Value rate(rateDecimal(hundredths));
      update->reset();
      if (!update->bind(1, rate) || !update->bind(2, Value(id)) || !update->bind(3, Value(side.code)) ||
          !run(*update))
        return false;
      if (update->changes() == 0) {
        insert->reset();
        if (!insert->bind(1, Value(id)) || !insert->bind(2, Value(side.code)) || !insert->bind(3, rate) ||
            !run(*insert))
          return false;
      }
      ++written;
    }
    return true;
  }

  Connection& connection_;
  std::map<std::string, std::string> members_;
  std::string provincia_;
  Side clients_;
  Side suppliers_;
  std::string error_;
};

Answer importRoll(ProcedureCall& call) {
  std::optional<std::map<std::string, std::string>> members;
  if (!call.arguments.empty() && call.arguments.front().value.type() == Value::Type::Text)
    members = membersOf(call.arguments.front().value.asText());
  if (!members) {
    Answer answer;
    answer.code = kBadArgument;
    answer.message =
        "Parámetro no válido: se esperaba {\"Id_Tipo_Reten\":\"...\",\"Id_Tipo_Percep\":\"...\","
        "\"Archivo\":\"...\",\"Provincia\":\"...\",...}.";
    return answer;
  }
  return Importer(call.connection, std::move(*members)).run();
}

}  // namespace

void registerPadronIibbImport() {
  registerStoredProcedure("QRT_AR_Padron_IIBB_Import", [](ProcedureCall& call) {
    Answer answer = importRoll(call);
    call.result.columns = {"Codigo", "Lineas", "Clientes", "Proveedores", "Archivo", "Mensaje"};
    call.result.rows = {{Value(answer.code), Value(static_cast<int64_t>(answer.lines)),
                         Value(static_cast<int64_t>(answer.clients)), Value(static_cast<int64_t>(answer.suppliers)),
                         Value(answer.file), Value(answer.message)}};
    return EngineError{};
  });
}

}  // namespace tolv::db
