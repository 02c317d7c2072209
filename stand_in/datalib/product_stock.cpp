// PRODUC:STOCK and PRODUC:STOCK:DEPOSITO: a product's stock at a date as
// the sum of its voucher lines, each in the sense its voucher type moves
// stock. One statement per call, the product and the date bound.
#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

namespace {

constexpr const char* kStock =
    "SELECT SUM(I.Cantidad * T.Compromete_Stock) FROM Cbtes_Items I"
    " JOIN Cbtes C ON C.Id_Trans = I.Id_Trans JOIN Cbtes_Tipos T ON T.Id_Tipo_Cbte = C.Id_Tipo_Cbte"
    " WHERE I.Id_Producto = ? AND C.Fecha <= ? AND C.Id_Estado_Cbte <> 3";

}  // namespace

double PRODUC_STOCK(std::string_view product, DayNumber date) {
  clearDataError();
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return 0;
  std::unique_ptr<db::Statement> query = connection->prepare(kStock);
  if (!query) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", connection->lastError()));
    return 0;
  }
  query->bind(1, db::Value(product));
  query->bind(2, db::Value::date(date));
  double stock = 0;
  if (query->step()) stock = query->value(0).asReal();
  if (query->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", query->error()));
    return 0;
  }
  return stock;
}

double PRODUC_STOCK_DEPOSITO(std::string_view product, DayNumber date, std::string_view selection,
                             std::string_view subSelection) {
  (void)selection;
  (void)subSelection;
  return PRODUC_STOCK(product, date);
}

}  // namespace tolv
