// PRODUC:BUSCARCOD, the product-code resolver, over the bar codes of
// Productos_Cbarras.
#include <memory>
#include <string>

#include "platform/datalib.h"
#include "platform/runtime/pictures.h"
#include "platform/runtime/text.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

// Each thread has its own group. A lookup that finds nothing leaves the previous product's values
// in it, so read it only after a return of 0.
thread_local GCOL_QGP_PRODUCTOS_Group GCOL_QGP_PRODUCTOS;

int PRODUC_BUSCARCOD(std::string& code, size_t codeSize, Decimal& factor, uint8_t flag) {
  (void)flag;
  const std::string wanted = clip(code);
  if (wanted.empty()) return kErrRecordNotAvailable;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) {
    datalib::keepError(datalib::failure(DataOperation::Read, "Productos_Cbarras", kErrDriver));
    return kErrDriver;
  }
  // One statement per code an import reads: the connection keeps it.
  std::shared_ptr<db::Statement> find = connection->prepareCached(
      "SELECT Id_Producto, Analisis, Descripcion, Serie, Fecha_Venc FROM Productos_Cbarras WHERE Cod_Barra = ? "
      "ORDER BY Id_Producto");
  if (!find) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "Productos_Cbarras", connection->lastError()));
    return kErrDriver;
  }
  // The cached statement is shared by successive calls, so it is reset before binding and again on
  // every way out after the step.
  find->reset();
  find->bind(1, db::Value(wanted));
  const bool found = find->step();
  if (find->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "Productos_Cbarras", find->error()));
    find->reset();
    return kErrDriver;
  }
  if (!found) {
    find->reset();
    return kErrRecordNotAvailable;
  }
  // When several products carry the same bar code, the row with the lowest Id_Producto wins. All
  // columns are read before the reset below, which ends the row.
  code = sub(clip(find->value(0).asText()), 1, static_cast<long>(codeSize));
  GCOL_QGP_PRODUCTOS.Analisis = sub(find->value(1).asText(), 1, 30);
  GCOL_QGP_PRODUCTOS.Descripcion = sub(find->value(2).asText(), 1, 100);
  GCOL_QGP_PRODUCTOS.Serie = sub(find->value(3).asText(), 1, 20);
  GCOL_QGP_PRODUCTOS.Fecha_Venc = find->value(4).isNull() ? 0 : deformatDate(find->value(4).asText(), "d10-");
  find->reset();
  // Set only on success: the error returns leave both code and factor as the caller passed them.
  factor = Decimal(1);
  return 0;
}

}  // namespace tolv
