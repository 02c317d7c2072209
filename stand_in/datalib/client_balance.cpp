// CLIENTES:SALDO:RESUMEN:MC: a client's balance at a date, summed by the
// database over the client's vouchers.
#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

double CLIENTES_SALDO_RESUMEN_MC(int32_t client, DayNumber date, std::string_view text) {
  (void)text;
  clearDataError();
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return 0;
  // An invoice adds its total and a credit note takes it off (the sales
  // book's sense); a receipt takes its total off and a reversed receipt adds
  // it back (the receipts book's sense).
  std::string statement =
      "SELECT SUM(C.Imp_Total * (T.Compromete_Factura - T.Compromete_Recibos)) FROM Cbtes C, Cbtes_Tipos T"
      " WHERE C.Id_Tipo_Cbte = T.Id_Tipo_Cbte AND C.Id_Cliente = ? AND C.Id_Estado_Cbte <> 3";
  std::vector<db::Value> parameters{db::Value(client)};
  if (date != 0) {
    statement += " AND C.Fecha <= ?";
    parameters.push_back(db::Value::date(date));
  }
  std::unique_ptr<db::Statement> query = connection->prepare(statement);
  if (!query) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CLIENTES", connection->lastError()));
    return 0;
  }
  for (size_t i = 0; i < parameters.size(); ++i) query->bind(static_cast<int>(i + 1), parameters[i]);
  const double balance = query->step() ? query->value(0).asReal() : 0;
  if (query->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CLIENTES", query->error()));
    return 0;
  }
  return balance;
}

}  // namespace tolv
