// QRT_Cbtes_Ctas_Contables_Generar: the accounting entry of one purchase
// voucher, balanced: the voucher's concepts on the supplier's account, its
// VAT on the purchases VAT account, and the total on the suppliers' ledger
// account.
//
// Given '{"Id_Trans":"N"}', the procedure replaces the voucher's lines in
// Cbtes_Ctas_Contables with
//  - one line per concept line of the voucher (Cbtes_Conceptos, by line
//    number) on the supplier's account (Proveedores.Id_Cuenta): the concept's
//    amount less its share of the voucher's VAT (Imp_IVA + Imp_IVA2 +
//    Imp_IVA3, shared out by the concepts' amounts, the last concept taking
//    what the rounding leaves);
//  - one line with the VAT on the account of the system parameter
//    "Cta_Cont_IVA_Compras", when the voucher has VAT;
//  - one line with the sum of those on the account of the system parameter
//    "Cta_Cont_Proveedores", on the other side.
// Amounts are in the national currency (each line times the voucher's
// exchange rate when it has one, rounded to cents; the ledger line is the sum
// of the rounded lines, so the entry always balances). A positive amount is
// written in the debit column of the concept and VAT lines and the credit
// column of the ledger line; a credit note's negative amounts change sides.
// Each line carries the voucher's date and its chart account's code.
//
// A supplier without an account, or one whose account is not in the chart
// (Plan_Ctas_Cuentas_Contables), gives no lines, as a voucher without
// concepts does. An entry that cannot balance is never written: when the
// ledger account (or, for a voucher with VAT, the VAT account) is not set or
// not in the chart, or the concepts do not add up to the voucher's total,
// the procedure refuses naming what is missing and leaves the voucher's
// lines as they were. Running it again gives the same lines, never a second
// set. It answers one row, the number of lines written ("Lineas").
//
// It runs on the caller's connection, inside the caller's transaction when
// there is one, so a posting that rolls back takes the lines with it.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/database.h"
#include "stand_in/sqlite/statement_texts.h"

namespace tolv::db {

namespace {

constexpr const char* kName = "QRT_Cbtes_Ctas_Contables_Generar";

EngineError refused(const std::string& why) { return EngineError{1, std::string(kName) + ": " + why, false}; }

// A chart account: its id and its code; none when the id is 0 or not in
// the chart.
struct ChartAccount {
  int64_t id = 0;
  std::string code;
};

struct EntryLine {
  const ChartAccount* account;
  Decimal debit;  // negative: on the credit side
};

struct EntryAccounts;
// The most lines one INSERT writes: an entry of more is written in pieces.
constexpr size_t kLinesPerInsert = 4;

// The procedure's statements and, for a caller that runs it for every
// voucher of one run (ProcedureCall::runState), what it read of the system
// parameters and the chart: the run writes neither, so they answer the same
// for all its vouchers. A lone EXEC makes one for its call alone, from the
// connection's kept statements.
struct RoutineState final : ProcedureState {
  bool forRun = false;  // its statements are its own, prepared once for the run
  std::shared_ptr<Statement> voucher;
  std::shared_ptr<Statement> chart;
  std::shared_ptr<Statement> parameters;
  std::shared_ptr<Statement> drop;
  std::array<std::shared_ptr<Statement>, kLinesPerInsert> inserts;  // of 1, 2, ... lines
  std::unique_ptr<EntryAccounts> accounts;  // read at the run's first entry
  // The chart's accounts by id as read (none: not in the chart).
  std::unordered_map<int64_t, std::optional<ChartAccount>> chartAccounts;
  // One voucher's date as read, concepts and entry, their room kept from
  // one voucher to the next.
  std::string fecha;
  std::vector<Decimal> concepts;
  std::vector<EntryLine> entry;
  ~RoutineState() override;
};

// One statement of the procedure, reset and bound; nullptr (with the
// engine's error in `error`) when the engine refuses it. It is prepared at
// its first use and kept in `slot`: for the whole run when the state is the
// run's, else for this call.
Statement* prepared(Connection& connection, RoutineState& state, std::shared_ptr<Statement>& slot,
                    std::string_view text, std::initializer_list<Value> values, EngineError& error) {
  if (!slot) {
    slot = state.forRun ? std::shared_ptr<Statement>(connection.prepare(text)) : connection.prepareCached(text);
    if (!slot) {
      error = connection.lastError();
      return nullptr;
    }
  } else {
    slot->reset();
  }
  int index = 0;
  for (const Value& value : values) slot->bind(++index, value);
  return slot.get();
}

// Whether the text is a whole number that an Id_Trans can hold.
bool wholeNumber(const std::string& text, int64_t& value) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::stoll(text);
  return value > 0 && value <= 2147483647;
}

// The chart accounts the system parameters Cta_Cont_Proveedores (the
// suppliers' ledger) and Cta_Cont_IVA_Compras (purchases VAT) hold (their
// whole value), each taken from the first parameter set that has it; none
// when a parameter is not set or its account is not in the chart. One
// statement reads both: the routine runs once per voucher of an import.
struct EntryAccounts {
  std::optional<ChartAccount> ledger;
  std::optional<ChartAccount> vat;
};

RoutineState::~RoutineState() = default;

EntryAccounts parameterAccounts(Connection& connection, RoutineState& state, EngineError& error) {
  // The names as UPPER writes them, so it runs on the stored names alone.
  const Value ledgerName(std::string("CTA_CONT_PROVEEDORES"));
  const Value vatName(std::string("CTA_CONT_IVA_COMPRAS"));
  Statement* statement = prepared(
      connection, state, state.parameters,
      "SELECT CASE WHEN UPPER(X.Id_Parametro) = ? THEN 1 ELSE 0 END, K.Id_Cuenta, K.Cod_Cuenta "
      "FROM xParametros X JOIN Plan_Ctas_Cuentas_Contables K ON K.Id_Cuenta = X.Valor_Integer "
      "WHERE UPPER(X.Id_Parametro) IN (?, ?) AND X.Valor_Integer <> 0 ORDER BY X.Id_SetDatos",
      {ledgerName, ledgerName, vatName}, error);
  EntryAccounts found;
  if (!statement) return found;
  while (statement->step()) {
    std::optional<ChartAccount>& account = statement->value(0).asInteger() == 1 ? found.ledger : found.vat;
    if (!account) account = ChartAccount{statement->value(1).asInteger(), statement->value(2).asDecimal(0).toString()};
  }
  if (statement->failed()) error = statement->error();
  statement->reset();
  return found;
}

// The parameters' accounts: read once per run (a failed read is not kept,
// so the next voucher reads again and fails as this one did).
const EntryAccounts* runAccounts(Connection& connection, RoutineState& state, EngineError& error) {
  if (!state.accounts) {
    EntryAccounts found = parameterAccounts(connection, state, error);
    if (error.code != 0) return nullptr;
    state.accounts = std::make_unique<EntryAccounts>(std::move(found));
  }
  return state.accounts.get();
}

// The supplier's account as the chart has it (the account's code), read
// once per account for the run: none when it is not in the chart or its code
// is not set. An id the column holds as anything but a whole number is
// looked up as it stands, every time.
const std::optional<ChartAccount>* chartAccount(Connection& connection, RoutineState& state, const Value& id,
                                                std::optional<ChartAccount>& uncached, EngineError& error) {
  const bool keyed = id.type() == Value::Type::Integer;
  if (keyed) {
    auto known = state.chartAccounts.find(id.asInteger());
    if (known != state.chartAccounts.end()) return &known->second;
  }
  Statement* chart = prepared(connection, state, state.chart,
                              "SELECT Cod_Cuenta FROM Plan_Ctas_Cuentas_Contables WHERE Id_Cuenta = ?", {id}, error);
  if (!chart) return nullptr;
  std::optional<ChartAccount> found;
  if (chart->step()) {
    const Value code = chart->value(0);
    if (!code.isNull()) found = ChartAccount{id.asInteger(), code.asDecimal(0).toString()};
  } else if (chart->failed()) {
    error = chart->error();
    return nullptr;
  }
  chart->reset();
  if (!keyed) {
    uncached = std::move(found);
    return &uncached;
  }
  return &state.chartAccounts.emplace(id.asInteger(), std::move(found)).first->second;
}

// The INSERT of `count` lines of an entry (1 to kLinesPerInsert), each
// line's values bound in the order of the columns given. OR FAIL: a line
// the table refuses stops the statement with the lines before it kept, as
// one INSERT per line did (the caller's transaction drops them all), and
// the engine keeps no statement journal for it, which for a statement of
// several rows that may abort would copy every page the rows touch.
const std::string& insertText(size_t count) {
  static const std::array<std::string, kLinesPerInsert> texts = [] {
    std::array<std::string, kLinesPerInsert> made;
    std::string values;
    for (size_t i = 0; i < kLinesPerInsert; ++i) {
      // ?1 the voucher, ?2 its date, ?3 the first line's number; then each
      // line's account, debit, credit and account code.
      const auto mark = [&](size_t k) { return "?" + std::to_string(4 + 4 * i + k); };
      values += (i == 0 ? "(?1, ?3, " : ", (?1, ?3 + " + std::to_string(i) + ", ") + mark(0) + ", ?2, " + mark(1) +
                ", " + mark(2) + ", '', " + mark(3) + ", '')";
      made[i] = "INSERT OR FAIL INTO Cbtes_Ctas_Contables (Id_Trans, Nro_Linea, Id_Cuenta, Fecha, Debe, Haber, Texto, "
                "Cod_Cuenta, Cod_Contable) VALUES " + values;
    }
    return made;
  }();
  return texts[count - 1];
}

EngineError generate(ProcedureCall& call) {
  std::optional<std::string> member = call.jsonMember("Id_Trans");
  int64_t idTrans = 0;
  if (!member || !wholeNumber(*member, idTrans)) return refused("the argument holds no Id_Trans");
  Connection& connection = call.connection;
  EngineError error;
  std::optional<RoutineState> callState;  // a lone call's
  RoutineState* state = nullptr;
  if (!call.runState) {
    state = &callState.emplace();
  } else {
    if (!*call.runState) {
      auto made = std::make_unique<RoutineState>();
      made->forRun = true;
      *call.runState = std::move(made);
    }
    state = static_cast<RoutineState*>(call.runState->get());
  }

  // The voucher, its supplier's account, whether it has lines already and
  // its concept lines in order (one row with no line when it has none), in
  // one statement.
  Statement* voucher = prepared(
      connection, *state, state->voucher,
      "SELECT C.Fecha, C.Cotizacion, P.Id_Cuenta, C.Imp_Total, "
      "COALESCE(C.Imp_IVA, 0) + COALESCE(C.Imp_IVA2, 0) + COALESCE(C.Imp_IVA3, 0), "
      "EXISTS (SELECT 1 FROM Cbtes_Ctas_Contables E WHERE E.Id_Trans = C.Id_Trans), L.Id_Trans, L.Importe "
      "FROM Cbtes C LEFT JOIN Proveedores P ON P.Id_Proveedor = C.Id_Proveedor "
      "LEFT JOIN Cbtes_Conceptos L ON L.Id_Trans = C.Id_Trans WHERE C.Id_Trans = ? ORDER BY L.Nro_Linea",
      {idTrans}, error);
  if (!voucher) return error;
  if (!voucher->step()) {
    if (voucher->failed()) return voucher->error();
    return refused("there is no voucher " + std::to_string(idTrans));
  }
  // The date as a text read into the state's room (a voucher's date is
  // one), else as the value it is.
  Value fecha;
  const bool fechaText = readText(*voucher, 0, state->fecha);
  if (!fechaText) fecha = voucher->value(0);
  Decimal rate = voucher->value(1).asDecimal(4);
  if (rate.isZero() || rate.isNegative()) rate = Decimal(1);
  const Value supplierAccount = voucher->value(2);
  const Decimal total = voucher->value(3).asDecimal(2);
  const Decimal vat = voucher->value(4).asDecimal(2);
  const bool hasLines = voucher->value(5).asInteger() != 0;
  std::vector<Decimal>& concepts = state->concepts;
  concepts.clear();
  if (!voucher->value(6).isNull()) {
    do concepts.push_back(voucher->value(7).asDecimal(2));
    while (voucher->step());
    if (voucher->failed()) return voucher->error();
  }
  voucher->reset();  // a kept statement left on a row would hold its read open

  // Concepts on a supplier without an account, or with one the chart does
  // not have, give no entry.
  std::optional<ChartAccount> uncached;
  const std::optional<ChartAccount>* conceptAccount = nullptr;
  if (!concepts.empty() && supplierAccount.asInteger() != 0) {
    conceptAccount = chartAccount(connection, *state, supplierAccount, uncached, error);
    if (!conceptAccount) return error;
  }

  std::vector<EntryLine>& entry = state->entry;
  entry.clear();
  if (conceptAccount && *conceptAccount) {
    const auto which = [idTrans] {
      return "; no se generó el asiento del comprobante " + std::to_string(idTrans) + ".";
    };
    Decimal sum(0);
    for (const Decimal& amount : concepts) sum = sum + amount;
    if (sum != total)
      return refused("los conceptos del comprobante suman " + sum.toString() + " y su total es " + total.toString() +
                     which());
    const EntryAccounts* accounts = runAccounts(connection, *state, error);
    if (!accounts) return error;
    const std::optional<ChartAccount>& ledger = accounts->ledger;
    if (!ledger)
      return refused("falta la cuenta contable de proveedores (el parámetro Cta_Cont_Proveedores no está o su "
                     "cuenta no está en el plan de cuentas)" + which());
    const ChartAccount* vatAccount = nullptr;
    if (!vat.isZero()) {
      if (!accounts->vat)
        return refused("falta la cuenta contable del IVA compras (el parámetro Cta_Cont_IVA_Compras no está o su "
                       "cuenta no está en el plan de cuentas)" + which());
      vatAccount = &*accounts->vat;
    }
    // Each concept gives up its share of the VAT; the last takes what the
    // rounding of the others leaves, so the shares add up to the VAT.
    Decimal vatLeft = vat;
    Decimal credit(0);
    for (size_t i = 0; i < concepts.size(); ++i) {
      Decimal share = vatLeft;
      if (i + 1 < concepts.size()) share = total.isZero() ? Decimal(0) : (vat * concepts[i] / total).rounded(2);
      vatLeft = vatLeft - share;
      const Decimal debit = ((concepts[i] - share) * rate).rounded(2);
      entry.push_back({&**conceptAccount, debit});
      credit = credit + debit;
    }
    if (vatAccount) {
      const Decimal debit = (vat * rate).rounded(2);
      entry.push_back({vatAccount, debit});
      credit = credit + debit;
    }
    entry.push_back({&*ledger, -credit});
  }

  // The lines written before go, when there are any.
  if (hasLines) {
    Statement* drop = prepared(connection, *state, state->drop, "DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans = ?",
                               {idTrans}, error);
    if (!drop) return error;
    drop->step();
    if (drop->failed()) return drop->error();
  }

  // The lines, numbered from 1, a few to each INSERT.
  const Decimal zero(0);
  for (size_t first = 0; first < entry.size(); first += kLinesPerInsert) {
    const size_t count = std::min(kLinesPerInsert, entry.size() - first);
    Statement* insert = prepared(connection, *state, state->inserts[count - 1], insertText(count), {}, error);
    if (!insert) return error;
    // Through the engine's own statement where it is one: the date, the
    // accounts and their codes, the same line after line, are not bound again.
    NativeStatement* native = nativeStatement(*insert);
    const auto bindInteger = [&](int index, int64_t value) {
      native ? native->bindInteger(index, value) : insert->bind(index, Value(value));
    };
    const auto bindAmount = [&](int index, const Decimal& value) {
      native ? native->bindReal(index, value.toDouble()) : insert->bind(index, Value(value));
    };
    bindInteger(1, idTrans);
    if (!fechaText)
      insert->bind(2, fecha);
    else if (!native || !native->bindText(2, state->fecha))
      insert->bind(2, Value(state->fecha));
    bindInteger(3, static_cast<int64_t>(first + 1));
    int index = 3;
    for (size_t i = first; i < first + count; ++i) {
      const EntryLine& line = entry[i];
      bindInteger(++index, line.account->id);
      bindAmount(++index, line.debit.isNegative() ? zero : line.debit);
      bindAmount(++index, line.debit.isNegative() ? -line.debit : zero);
      insert->bindText(++index, line.account->code);
    }
    insert->step();
    if (insert->failed()) return insert->error();
  }
  // One row, the lines written; a call kept for a run keeps the answer's room.
  ResultRows& result = call.result;
  if (result.columns.size() != 1 || result.columns.front() != "Lineas") result.columns = {"Lineas"};
  result.rows.resize(1);
  result.rows.front().assign(1, Value(static_cast<int64_t>(entry.size())));
  return {};
}

}  // namespace

void registerCtasContablesGenerar() { registerStoredProcedure(kName, generate); }

}  // namespace tolv::db
