// The client-side application of a rate roll: the roll list, the removal of
// the chosen codes' rows, the reading of the roll with its copy, the walks
// over the clients and the suppliers, all in one transaction.
#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <optional>

#include "prov_rate_rolls/client_side_rates.h"

#include "frame/writer/export_forms.h"
#include "platform/database.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_reten.h"

namespace tolv {

namespace {

constexpr const char* kNothingChanged = "No se importó el padrón: las alícuotas quedaron como estaban.";

// The key of a CUIT: its first 13 characters without trailing blanks, one
// byte each (code page 1252, the roll's own).
size_t makeKey(std::string_view cuit, std::array<char, RollList::kKeyLength>& key) {
  bool ascii = true;
  for (size_t i = 0; i < cuit.size() && i < RollList::kKeyLength; ++i)
    if (static_cast<unsigned char>(cuit[i]) >= 0x80) ascii = false;
  std::string converted;
  if (!ascii) {
    converted = utf8ToCp1252(sub(cuit, 1, RollList::kKeyLength));
    cuit = converted;
  }
  size_t length = std::min(cuit.size(), RollList::kKeyLength);
  while (length > 0 && cuit[length - 1] == ' ') --length;
  std::copy_n(cuit.data(), length, key.data());
  return length;
}

// The bit of a key in the filter of wanted keys (FNV-1a, its top bits).
constexpr int kFilterBits = 20;
size_t filterBit(const char* key, size_t length) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(key[i])) * 1099511628211ull;
  return static_cast<size_t>(hash >> (64 - kFilterBits));
}

int compareKeys(const char* a, size_t aLength, const char* b, size_t bLength) {
  int c = std::char_traits<char>::compare(a, b, std::min(aLength, bLength));
  if (c != 0) return c;
  return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- the roll list

static_assert(sizeof(RollList::Entry) == 32, "a roll list entry stays small");

void RollList::clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  wanted_.clear();
  wanted_.shrink_to_fit();
  maybeWanted_.clear();
  maybeWanted_.shrink_to_fit();
  filtering_ = false;
}

void RollList::want(std::string_view cuit) {
  Wanted wanted;
  wanted.length = static_cast<uint8_t>(makeKey(cuit, wanted.key));
  wanted_.push_back(wanted);
}

void RollList::keepWanted() {
  auto less = [](const Wanted& a, const Wanted& b) {
    return compareKeys(a.key.data(), a.length, b.key.data(), b.length) < 0;
  };
  std::sort(wanted_.begin(), wanted_.end(), less);
  wanted_.erase(std::unique(wanted_.begin(), wanted_.end(),
                            [](const Wanted& a, const Wanted& b) {
                              return compareKeys(a.key.data(), a.length, b.key.data(), b.length) == 0;
                            }),
                wanted_.end());
  wanted_.shrink_to_fit();
  maybeWanted_.assign((size_t{1} << kFilterBits) / 64, 0);
  for (const Wanted& wanted : wanted_) {
    const size_t bit = filterBit(wanted.key.data(), wanted.length);
    maybeWanted_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  filtering_ = true;
  // Most parties have one line in the roll: room for them all at once, so
  // the list does not double its way up.
  entries_.reserve(wanted_.size());
}

void RollList::add(std::string_view cuit, int32_t percepcion, int32_t retencion, int32_t coeficiente,
                   bool halved) {
  Entry entry;
  entry.length = static_cast<uint8_t>(makeKey(cuit, entry.key));
  if (filtering_) {
    const size_t bit = filterBit(entry.key.data(), entry.length);
    if ((maybeWanted_[bit / 64] & (uint64_t{1} << (bit % 64))) == 0) return;
    auto at = std::lower_bound(wanted_.begin(), wanted_.end(), entry, [](const Wanted& w, const Entry& e) {
      return compareKeys(w.key.data(), w.length, e.key.data(), e.length) < 0;
    });
    if (at == wanted_.end() || compareKeys(at->key.data(), at->length, entry.key.data(), entry.length) != 0) return;
  }
  entry.coeficiente = coeficiente;
  entry.halved = halved;
  entry.percepcion = percepcion;
  entry.retencion = retencion;
  entry.order = static_cast<uint32_t>(entries_.size());
  entries_.push_back(entry);
}

void RollList::sort() {
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    int c = compareKeys(a.key.data(), a.length, b.key.data(), b.length);
    return c != 0 ? c < 0 : a.order < b.order;
  });
}

const RollList::Entry* RollList::find(std::string_view cuit) const {
  std::array<char, kKeyLength> key{};
  size_t length = makeKey(cuit, key);
  // The first entry after every one of this key; the one before it is the
  // roll's last line for the key.
  auto after = std::upper_bound(entries_.begin(), entries_.end(), 0, [&](int, const Entry& e) {
    return compareKeys(key.data(), length, e.key.data(), e.length) < 0;
  });
  if (after == entries_.begin()) return nullptr;
  const Entry& last = *(after - 1);
  return compareKeys(key.data(), length, last.key.data(), last.length) == 0 ? &last : nullptr;
}

Decimal rateOf(int32_t hundredths) { return Decimal::fromUnits(hundredths, 2); }

double rateReal(int32_t hundredths) {
  // The one correctly rounded quotient of the same two numbers that
  // Decimal::toDouble divides.
  return static_cast<double>(hundredths) / 100.0;
}

Decimal porcOf(int32_t hundredths, bool halved) {
  // Half of a rate in hundredths is exact in ten-thousandths.
  return halved ? Decimal::fromUnits(static_cast<__int128>(hundredths) * 50, 4) : rateOf(hundredths);
}

Decimal coefficientOf(int32_t units) { return Decimal::fromUnits(units, 5); }

// ---------------------------------------------------------------- the window

ClientSideRateWindow::ClientSideRateWindow(const RateRollForm& form) : RateRollWindow(form) {
  bind("Loc:Leidos", VarRef::longInt(Loc_Leidos));
  bind("Loc:Nuevos", VarRef::longInt(Loc_Nuevos));
  bind("Loc:Existentes", VarRef::longInt(Loc_Existentes));
  bind("Loc:Mensaje", VarRef::text(Loc_Mensaje, 50));
  bind("CLI:Id_Cliente", VarRef::longInt(CLI.Id_Cliente));
  bind("CLI:CUIT", VarRef::text(CLI.CUIT, 19));
  bind("PROVE:Id_Proveedor", VarRef::longInt(PROVE.Id_Proveedor));
}

void ClientSideRateWindow::showFailure(const std::string& text) {
  message(text + "|" + kNothingChanged, "Error", MessageIcon::Exclamation);
}

[[noreturn]] void ClientSideRateWindow::failWrite(const std::string& what) {
  throw RollRunFailure(what + "|" + dataFailureText());
}

void ClientSideRateWindow::Import() {
  Loc_Existentes = 0;
  Loc_Nuevos = 0;
  Loc_Leidos = 0;
  Roll.clear();
  const std::string perception = perceptionCode();
  const std::string withholding = withholdingCode();
  if (perception.empty() && withholding.empty()) return;
  try {
    // A code left typed after the picker was cancelled would get rate rows
    // of a type that does not exist.
    for (const std::string* code : {&perception, &withholding}) checkCode(*code);
    Transaction run;
    if (!run.active()) failWrite("No se pudo iniciar la importación del padrón.");
    runSteps(perception, withholding);
    if (run.commit() != 0) failWrite("No se pudieron registrar las alícuotas del padrón.");
  } catch (const RollRunFailure& failure) {
    closeRoll();
    Roll.clear();
    // Nothing the run wrote is kept.
    Loc_Nuevos = 0;
    Loc_Existentes = 0;
    Loc_Mensaje.clear();
    Reset(false);
    showFailure(failure.text());
    return;
  }
  message("Fin de Importación", "Proceso", EndIcon);
  if (ClosesAtEnd) closeWindow();
}

void ClientSideRateWindow::runSteps(const std::string& perception, const std::string& withholding) {
  // The roll is opened before anything is removed: a roll that is not
  // there leaves the rates alone.
  openRoll();
  if (!perception.empty()) {
    if (FullReplace) deleteRows("Clientes_Reten", perception);
    if (CopiesRoll) deleteRows("Ar_Padron_IIBB", perception);
  }
  if (!withholding.empty()) {
    if (FullReplace) deleteRows("Proveedores_Reten", withholding);
    if (CopiesRoll) deleteRows("Ar_Padron_IIBB", withholding);
  }
  readRoll(CopiesRoll);
  Loc_Mensaje = "Procesando Clientes";
  Reset(false);
  if (!perception.empty()) applyToClients(perception);
  Loc_Mensaje = "Procesando Proveedores";
  Reset(false);
  if (!withholding.empty()) applyToSuppliers(withholding);
}

// ---------------------------------------------------------------- the steps

void ClientSideRateWindow::openRoll(std::string_view endOfRecord) {
  const std::string name = rollName();
  if (name.empty()) throw RollRunFailure("No se eligió el archivo del padrón.");
  // Opening a text file that is not there would make an empty one.
  if (!fileExists(name)) throw RollRunFailure("No se encontró el archivo del padrón.|Archivo: " + name);
  GLO_ARCHIVOASCII = sub(name, 1, 300);
  ACCESS_ARCHIVOASCII.SendOption(endOfRecord);
  if (ACCESS_ARCHIVOASCII.Open() != 0)
    throw RollRunFailure("No se pudo abrir el archivo del padrón.|Archivo: " + name + "|" + dataFailureText());
  rollOpen_ = true;
  ACCESS_ARCHIVOASCII.Clear();
  if (ACCESS_ARCHIVOASCII.Set() != 0) {
    closeRoll();
    throw RollRunFailure("No se pudo leer el archivo del padrón.|Archivo: " + name + "|" + dataFailureText());
  }
}

void ClientSideRateWindow::checkCode(const std::string& code) {
  if (code.empty()) return;
  ACCESS_CBTES_RETEN_TIPOS.Clear();
  CBTRETT.Id_Tipo_Reten = code;
  if (ACCESS_CBTES_RETEN_TIPOS.Fetch(CBTES_RETEN_TIPOS_Record::PORCODIGO) != 0)
    throw RollRunFailure("El código " + code + " no existe en los tipos de retención y percepción.");
}

void ClientSideRateWindow::closeRoll() {
  if (!rollOpen_) return;
  ACCESS_ARCHIVOASCII.Close();
  rollOpen_ = false;
}

void ClientSideRateWindow::deleteRows(std::string_view table, const std::string& code) {
  // The table is one of the few this import writes, never a name from outside.
  if (SQL.EXEC("DELETE FROM " + std::string(table) + " WHERE Id_Tipo_Reten = ?", {db::Value(code)}) != 0)
    throw RollRunFailure("No se pudieron borrar las alícuotas del código " + code + " en " + std::string(table) +
                         ".|" + SQL.LastError().engineMessage);
}

namespace {

// The roll's copy in Ar_Padron_IIBB: the row the table manager would insert
// (the CUIT's first 19 characters, the code, today, no time, no value, the
// rate), without its work per row on millions of lines. The rows are queued
// in the roll's order and inserted by one statement of kBatch rows, prepared
// for the run with the day, time and value bound once; the rows left at the
// end, and those of a batch the database refuses, go one at a time, so that
// a refusal names its line.
class RollCopy {
 public:
  static constexpr size_t kBatch = 64;

  RollCopy(db::Connection& connection, DayNumber day) {
    std::string values;
    for (size_t row = 0; row < kBatch; ++row) values += row == 0 ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
    const std::string insert = "INSERT INTO Ar_Padron_IIBB (CUIT, Id_Tipo_Reten, Fecha, Hora, Valor, Porc) VALUES ";
    batch_ = connection.prepare(insert + values);
    single_ = connection.prepare(insert + "(?, ?, ?, ?, ?, ?)");
    if (!batch_ || !single_) {
      problem_ = connection.lastError().message;
      return;
    }
    const db::Value date = db::Value::date(day), noTime = db::Value::time(0), noValue = db::Value::real(0);
    for (auto [statement, rows] : {std::pair{batch_.get(), kBatch}, std::pair{single_.get(), size_t{1}}})
      for (size_t row = 0; row < rows; ++row) {
        const int at = static_cast<int>(row) * 6;
        if (!statement->bind(at + 3, date) || !statement->bind(at + 4, noTime) || !statement->bind(at + 5, noValue))
          problem_ = statement->error().message;
      }
    pending_.reserve(kBatch);
  }

  // The engine's reason for the statements not being ready or a row refused.
  const std::string& problem() const { return problem_; }
  // The roll's line of the row refused.
  long refusedLine() const { return refusedLine_; }

  // The code's value as the rows take it: once for the run, not per row.
  static db::Value codeValue(const std::string& code) { return db::Value(sub(code, 1, 10)); }

  // Queues one row; false when the rows queued so far were refused. `code`
  // is codeValue()'s and lives as long as the copy.
  bool add(long line, std::string_view cuit, const db::Value& code, int32_t hundredths) {
    if (pending_.size() == used_) pending_.emplace_back();
    Row& row = pending_[used_++];
    row.line = line;
    if (cuit.size() <= 19)
      row.cuit.assign(cuit);
    else
      row.cuit = sub(cuit, 1, 19);
    row.code = &code;
    row.hundredths = hundredths;
    return used_ < kBatch || flush();
  }
  // Inserts the rows still queued; false as add().
  bool flush() {
    if (used_ == kBatch && run(*batch_, batchCodes_, pending_.data(), kBatch)) {
      used_ = 0;
      return true;
    }
    for (size_t i = 0; i < used_; ++i)
      if (!run(*single_, singleCode_, &pending_[i], 1)) {
        refusedLine_ = pending_[i].line;
        return false;
      }
    if (!problem_.empty()) {
      // A refused batch whose rows went in one by one: the run stops all the same.
      refusedLine_ = pending_.front().line;
      return false;
    }
    used_ = 0;
    return true;
  }

 private:
  // A queued row; the rows keep their texts' room from batch to batch.
  struct Row {
    long line = 0;
    std::string cuit;
    const db::Value* code = nullptr;
    int32_t hundredths = 0;
  };

  // `codes`: the code each row of the statement holds bound. A run's rows
  // take their codes in the same turn batch after batch (the perception's,
  // the withholding's), so a code is bound again only where it changes.
  bool run(db::Statement& statement, std::array<const db::Value*, kBatch>& codes, const Row* rows, size_t count) {
    statement.reset();
    bool bound = true;
    for (size_t row = 0; row < count && bound; ++row) {
      const int at = static_cast<int>(row) * 6;
      if (codes[row] != rows[row].code) {
        codes[row] = nullptr;
        if (!statement.bind(at + 2, *rows[row].code)) {
          bound = false;
          break;
        }
        codes[row] = rows[row].code;
      }
      bound = statement.bindText(at + 1, rows[row].cuit) &&
              statement.bind(at + 6, db::Value::real(rateReal(rows[row].hundredths)));
    }
    if (bound) {
      while (statement.step()) {
      }
    }
    if (!statement.failed()) return true;
    problem_ = statement.error().message;
    statement.reset();
    return false;
  }

  std::unique_ptr<db::Statement> batch_;
  std::unique_ptr<db::Statement> single_;
  std::array<const db::Value*, kBatch> batchCodes_{};
  std::array<const db::Value*, kBatch> singleCode_{};  // its first only
  std::vector<Row> pending_;
  size_t used_ = 0;  // the rows of pending_ queued
  std::string problem_;
  long refusedLine_ = 0;
};

// The copy's keys, set aside while a run loads the copy into a table it has
// emptied: the engine builds a key over millions of rows at once far faster
// than it keeps it row by row. They are made again, as the dictionary declares
// them, before the run commits; a run that fails rolls them back with
// everything else, so the table keeps its keys whatever happens.
class CopyKeysAside {
 public:
  // Drops the copy table's keys when it holds no row (a table that keeps other
  // codes' rows is loaded with its keys in place).
  void setAside() {
    const db::TableMeta* table = findTable("Ar_Padron_IIBB");
    if (table == nullptr) return;
    {
      SQLODBCCLASS rows;
      // The statement is this import's own.
      if (rows.EXEC("SELECT TOP 1 1 FROM Ar_Padron_IIBB") != 0 || rows.NEXT() != kErrRecordNotAvailable) return;
    }
    const int primary = table->primaryKey();
    for (int k = 0; k < table->keyCount; ++k) {
      if (k == primary) continue;
      // The names are the dictionary's, never text from outside.
      // Quoted as the schema's own definition quotes them.
      const std::string name = "\"" + std::string(table->sqlName) + "_" + table->keys[k].name + "\"";
      const std::string on = "\"" + std::string(table->sqlName) + "\"";
      std::string columns;
      for (int column : table->keyColumns(k))
        if (column >= 0) columns += (columns.empty() ? "\"" : ", \"") + std::string(table->columns[column].name) + "\"";
      SQLODBCCLASS drop;
      // A key the database names otherwise stays where it is, and is kept up row by row.
      if (drop.EXEC("DROP INDEX " + name + " ON " + on) != 0) continue;
      creates_.push_back(std::string("CREATE ") + (table->keys[k].kind == db::KeyKind::Unique ? "UNIQUE " : "") +
                         "INDEX " + name + " ON " + on + " (" + columns + ")");
    }
  }

  // Makes the keys set aside again; a key that cannot be made fails the run.
  void restore() {
    for (const std::string& create : creates_) {
      SQLODBCCLASS make;
      if (make.EXEC(create) != 0)
        throw RollRunFailure("No se pudo rehacer la clave de Ar_Padron_IIBB después de copiar el padrón.|" +
                             make.LastError().engineMessage);
    }
    creates_.clear();
  }

 private:
  std::vector<std::string> creates_;
};

}  // namespace

void ClientSideRateWindow::readRoll(bool copyLines) {
  const std::string perception = perceptionCode();
  const std::string withholding = withholdingCode();
  // Only the lines of the parties this run can write are kept.
  if (!perception.empty()) wantParties("SELECT CUIT FROM Clientes");
  if (!withholding.empty()) wantParties("SELECT Cuit FROM Proveedores");
  Roll.keepWanted();
  std::optional<RollCopy> copy;
  CopyKeysAside keys;
  if (copyLines && (!perception.empty() || !withholding.empty())) {
    keys.setAside();
    std::shared_ptr<db::Connection> connection = threadConnection();
    if (!connection) failWrite("No se pudo preparar la copia del padrón en Ar_Padron_IIBB.");
    copy.emplace(*connection, today());
    if (!copy->problem().empty())
      throw RollRunFailure("No se pudo preparar la copia del padrón en Ar_Padron_IIBB.|" + copy->problem());
  }
  auto refusedCopy = [&] {
    return RollRunFailure("No se pudo copiar la línea " + std::to_string(copy->refusedLine()) +
                          " del padrón en Ar_Padron_IIBB.|" + copy->problem());
  };
  const db::Value perceptionCode = RollCopy::codeValue(perception);
  const db::Value withholdingCode = RollCopy::codeValue(withholding);
  RollLine line;
  std::string problem;
  std::string_view record;
  long dataLines = 0;
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.NextLine(record)) == 0) {
    ++Loc_Leidos;
    problem.clear();
    line.data = true;
    if (!readRollLine(record, Loc_Leidos, line, problem)) {
      throw RollRunFailure("La línea " + std::to_string(Loc_Leidos) + " del padrón no se puede leer: " + problem +
                           ".|Archivo: " + rollName());
    }
    if (line.data) ++dataLines;
    try {
      if (line.listed) Roll.add(line.cuit, line.percepcion, line.retencion, line.coeficiente, line.halved);
    } catch (const std::bad_alloc&) {
      closeRoll();
      Roll.clear();
      stop("No hay memoria para la lista del padrón en la línea " + std::to_string(Loc_Leidos) + ".");
    }
    if (copy) {
      if (!perception.empty() && !copy->add(Loc_Leidos, line.cuit, perceptionCode, line.percepcion))
        throw refusedCopy();
      if (!withholding.empty() && !copy->add(Loc_Leidos, line.cuit, withholdingCode, line.retencion))
        throw refusedCopy();
    }
    Reset(false);
  }
  if (rc != kErrRecordNotAvailable) {
    throw RollRunFailure("No se pudo leer el archivo del padrón después de la línea " + std::to_string(Loc_Leidos) +
                         ".|Archivo: " + rollName() + "|" + dataFailureText());
  }
  if (copy && !copy->flush()) throw refusedCopy();
  keys.restore();
  closeRoll();
  rollRead();
  // A roll is the whole list of its period: one that lists nobody is the
  // wrong file or a cut one, and applying it would leave the codes bare.
  if (dataLines == 0)
    throw RollRunFailure("El archivo no contiene ninguna línea del padrón (" + std::to_string(Loc_Leidos) +
                         (Loc_Leidos == 1 ? " línea leída" : " líneas leídas") + ").|Archivo: " + rollName());
  Roll.sort();
}

void ClientSideRateWindow::wantParties(std::string_view statement) {
  SQLODBCCLASS parties;
  // The statement is this import's own.
  if (parties.EXEC(statement) != 0)
    throw RollRunFailure("No se pudieron leer los CUIT de la empresa.|" + parties.LastError().engineMessage);
  int rc = 0;
  while ((rc = parties.NEXT()) == 0) {
    std::string key = partyKey(clip(parties.COL(1)));
    if (!key.empty()) Roll.want(key);
  }
}

// One side of the import: the parties walked, their record's CUIT and id,
// and their rate rows with the rate the roll lists for them.
struct ClientSideRateWindow::Side {
  const char* party;  // "cliente", as the messages name one
  const char* parties;
  RuvoFile& walk;
  const std::string& cuit;
  const int32_t& id;
  FileManager& rates;
  Key key;
  int32_t& rateId;
  std::string& rateCode;
  Decimal& porc;
  Decimal& coeficiente;
  int32_t RollList::Entry::*listed;
  const char* table;
  const char* idColumn;
};

ClientSideRateWindow::Side ClientSideRateWindow::clientSide() {
  return {"cliente", "los clientes", ClientsFile, CLI.CUIT, CLI.Id_Cliente, ACCESS_CLIENTES_RETEN,
          CLIENTES_RETEN_Record::PORCLI_RETEN, CLIRET.ID_Cliente, CLIRET.Id_Tipo_Reten, CLIRET.Porc,
          CLIRET.Coeficiente, &RollList::Entry::percepcion, "Clientes_Reten", "ID_Cliente"};
}

ClientSideRateWindow::Side ClientSideRateWindow::supplierSide() {
  return {"proveedor", "los proveedores", SuppliersFile, PROVE.Cuit, PROVE.Id_Proveedor, ACCESS_PROVEEDORES_RETEN,
          PROVEEDORES_RETEN_Record::PORPROV_RETEN, PRORET.ID_PROVEEDOR, PRORET.Id_Tipo_Reten, PRORET.Porc,
          PRORET.Coeficiente, &RollList::Entry::retencion, "Proveedores_Reten", "ID_PROVEEDOR"};
}

void ClientSideRateWindow::writeRateRow(
    RateSide which, int32_t id, const std::string& code,
    const std::function<void(Decimal& porc, Decimal& coeficiente, bool exists)>& fill) {
  const Side side = which == RateSide::Clients ? clientSide() : supplierSide();
  // A cleared record, so that a new row takes nothing of the row read before it.
  side.rates.Clear();
  side.rateId = id;
  side.rateCode = code;
  if (side.rates.Fetch(side.key) == 0) {
    fill(side.porc, side.coeficiente, true);
    if (side.rates.Update() != 0)
      failWrite(std::string("No se pudo actualizar la alícuota del ") + side.party + " " + std::to_string(id) + ".");
    ++Loc_Existentes;
    return;
  }
  side.rates.Clear();
  side.rateId = id;
  side.rateCode = code;
  fill(side.porc, side.coeficiente, false);
  if (side.rates.Insert() != 0)
    failWrite(std::string("No se pudo agregar la alícuota del ") + side.party + " " + std::to_string(id) + ".");
  ++Loc_Nuevos;
}

void ClientSideRateWindow::deleteRateRow(RateSide which, int32_t id, const std::string& code) {
  const Side side = which == RateSide::Clients ? clientSide() : supplierSide();
  // The table and column are this import's own, never names from outside.
  if (SQL.EXEC(std::string("DELETE FROM ") + side.table + " WHERE Id_Tipo_Reten = ? AND " + side.idColumn + " = ?",
               {db::Value(code), db::Value(static_cast<int64_t>(id))}) != 0)
    throw RollRunFailure(std::string("No se pudo borrar la alícuota del ") + side.party + " " + std::to_string(id) +
                         ".|" + SQL.LastError().engineMessage);
  ++Loc_Existentes;
}

void ClientSideRateWindow::applyEntry(RateSide which, int32_t id, const std::string& code,
                                      const RollList::Entry& entry, bool writeZero) {
  const int32_t listed = which == RateSide::Clients ? entry.percepcion : entry.retencion;
  if (!writeZero && listed == 0) return;
  writeRateRow(which, id, code, [&](Decimal& porc, Decimal&, bool) { porc = porcOf(listed, entry.halved); });
}

void ClientSideRateWindow::applyToSide(const Side& side, const std::string& code, bool writeZero) {
  if (side.walk.Query("1=1") != 0) {
    message("Error en el filtro");
    throw RollRunFailure(std::string("No se pudieron recorrer ") + side.parties + ".");
  }
  uint8_t rc = 0;
  while ((rc = side.walk.Next()) == 0) {
    std::string cuit = clip(side.cuit);
    if (cuit.empty()) continue;
    const std::string key = partyKey(cuit);
    const RollList::Entry* entry = key.empty() ? nullptr : Roll.find(key);
    if (entry != nullptr && side.id != 0)
      applyEntry(side.listed == &RollList::Entry::percepcion ? RateSide::Clients : RateSide::Suppliers, side.id,
                 code, *entry, writeZero);
    Reset(false);
  }
  // The walk has shown its own box for a row it could not read.
  if (rc != kErrRecordNotAvailable)
    throw RollRunFailure(std::string("No se pudieron recorrer todos ") + side.parties + ".");
}

void ClientSideRateWindow::writeClientRate(int32_t client, const std::string& code, int32_t hundredths) {
  writeRateRow(RateSide::Clients, client, code, [&](Decimal& porc, Decimal&, bool) { porc = rateOf(hundredths); });
}

void ClientSideRateWindow::writeSupplierRate(int32_t supplier, const std::string& code, int32_t hundredths) {
  writeRateRow(RateSide::Suppliers, supplier, code,
               [&](Decimal& porc, Decimal&, bool) { porc = rateOf(hundredths); });
}

void ClientSideRateWindow::applyToClients(const std::string& code, bool writeZero) {
  applyToSide(clientSide(), code, writeZero);
}

void ClientSideRateWindow::applyToSuppliers(const std::string& code, bool writeZero) {
  applyToSide(supplierSide(), code, writeZero);
}

}  // namespace tolv
