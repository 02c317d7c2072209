// PELGAR's chart-of-accounts lookup: the account that carries a ledger code
// on a day.
#include <string>

#include "platform/database.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv {

int32_t CTACONT_BUSCARID(std::string_view code, DayNumber date) {
  const std::string digits = trim(code);
  if (digits.empty() || digits.size() > 20 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return 0;
  // The code is bound as a number, as the chart keeps it; the first account
  // by id wins when two carry the code on the same day.
  std::unique_ptr<db::Statement> query = connection->prepare(
      "SELECT Id_Cuenta FROM Plan_Ctas_Cuentas_Contables WHERE Cod_Cuenta = ?"
      " AND (Fecha_Desde IS NULL OR Fecha_Desde <= ?) AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= ?)"
      " ORDER BY Id_Cuenta");
  if (!query) return 0;
  query->bind(1, db::Value(Decimal::parse(digits)));
  query->bind(2, db::Value::date(date));
  query->bind(3, db::Value::date(date));
  if (!query->step()) return 0;
  return static_cast<int32_t>(query->value(0).asInteger());
}

}  // namespace tolv
