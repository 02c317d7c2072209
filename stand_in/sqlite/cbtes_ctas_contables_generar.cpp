// QRT_Cbtes_Ctas_Contables_Generar: the accounting lines of one purchase
// voucher, from its concept lines and its supplier's ledger account.
//
// Given '{"Id_Trans":"N"}', the procedure replaces the voucher's lines in
// Cbtes_Ctas_Contables with one line per concept line of the voucher
// (Cbtes_Conceptos, by line number) on the supplier's ledger account
// (Proveedores.Id_Cuenta): the concept's amount in the national currency
// (times the voucher's exchange rate when it has one) in the debit column,
// or in the credit column when it is negative (a credit note), dated the
// voucher's date and carrying the chart account's code. A supplier without a
// ledger account, or one whose account is not in the chart
// (Plan_Ctas_Cuentas_Contables), gives no lines. Running it again gives the
// same lines, never a second set. It answers one row, the number of lines
// written ("Lineas").
//
// It runs on the caller's connection, inside the caller's transaction when
// there is one, so a posting that rolls back takes the lines with it.
#include <memory>
#include <optional>
#include <string>

#include "platform/database.h"

namespace tolv::db {

namespace {

constexpr const char* kName = "QRT_Cbtes_Ctas_Contables_Generar";

EngineError refused(const std::string& why) { return EngineError{1, std::string(kName) + ": " + why, false}; }

// One statement of the procedure, bound; nullptr (with the engine's error in
// `error`) when the engine refuses it. The routine runs once per voucher of
// an import, so its statements are prepared once and kept by the connection.
std::shared_ptr<Statement> prepared(Connection& connection, const char* text, const std::vector<Value>& values,
                                    EngineError& error) {
  std::shared_ptr<Statement> statement = connection.prepareCached(text);
  if (!statement) {
    error = connection.lastError();
    return nullptr;
  }
  for (size_t i = 0; i < values.size(); ++i) statement->bind(static_cast<int>(i + 1), values[i]);
  return statement;
}

// Whether the text is a whole number that an Id_Trans can hold.
bool wholeNumber(const std::string& text, int64_t& value) {
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  value = std::stoll(text);
  return value > 0 && value <= 2147483647;
}

EngineError generate(ProcedureCall& call) {
  std::optional<std::string> member = call.jsonMember("Id_Trans");
  int64_t idTrans = 0;
  if (!member || !wholeNumber(*member, idTrans)) return refused("the argument holds no Id_Trans");
  Connection& connection = call.connection;
  EngineError error;

  std::shared_ptr<Statement> voucher = prepared(
      connection,
      "SELECT C.Fecha, C.Cotizacion, P.Id_Cuenta, K.Cod_Cuenta FROM Cbtes C "
      "LEFT JOIN Proveedores P ON P.Id_Proveedor = C.Id_Proveedor "
      "LEFT JOIN Plan_Ctas_Cuentas_Contables K ON K.Id_Cuenta = P.Id_Cuenta WHERE C.Id_Trans = ?",
      {idTrans}, error);
  if (!voucher) return error;
  if (!voucher->step()) {
    if (voucher->failed()) return voucher->error();
    return refused("there is no voucher " + std::to_string(idTrans));
  }
  const Value fecha = voucher->value(0);
  Decimal rate = voucher->value(1).asDecimal(4);
  if (rate.isZero() || rate.isNegative()) rate = Decimal(1);
  const int64_t account = voucher->value(2).asInteger();
  const bool inChart = !voucher->value(3).isNull();
  const std::string accountCode = inChart ? voucher->value(3).asDecimal(0).toString() : std::string();
  voucher->reset();  // a kept statement left on a row would hold its read open
  voucher.reset();

  std::shared_ptr<Statement> drop =
      prepared(connection, "DELETE FROM Cbtes_Ctas_Contables WHERE Id_Trans = ?", {idTrans}, error);
  if (!drop) return error;
  drop->step();
  if (drop->failed()) return drop->error();

  int64_t written = 0;
  if (account != 0 && inChart) {
    std::shared_ptr<Statement> concepts = prepared(
        connection, "SELECT Importe FROM Cbtes_Conceptos WHERE Id_Trans = ? ORDER BY Nro_Linea", {idTrans}, error);
    std::shared_ptr<Statement> insert = prepared(
        connection,
        "INSERT INTO Cbtes_Ctas_Contables (Id_Trans, Nro_Linea, Id_Cuenta, Fecha, Debe, Haber, Texto, Cod_Cuenta, "
        "Cod_Contable) VALUES (?, ?, ?, ?, ?, ?, '', ?, '')",
        {}, error);
    if (!concepts || !insert) return error;
    while (concepts->step()) {
      Decimal amount = (concepts->value(0).asDecimal(2) * rate).rounded(2);
      Decimal zero(0);
      ++written;
      insert->reset();
      insert->bind(1, idTrans);
      insert->bind(2, written);
      insert->bind(3, account);
      insert->bind(4, fecha);
      insert->bind(5, Value(amount.isNegative() ? zero : amount));
      insert->bind(6, Value(amount.isNegative() ? -amount : zero));
      insert->bind(7, accountCode);
      insert->step();
      if (insert->failed()) return insert->error();
    }
    if (concepts->failed()) return concepts->error();
  }
  call.result.columns = {"Lineas"};
  call.result.rows = {{Value(written)}};
  return {};
}

}  // namespace

void registerCtasContablesGenerar() { registerStoredProcedure(kName, generate); }

}  // namespace tolv::db
