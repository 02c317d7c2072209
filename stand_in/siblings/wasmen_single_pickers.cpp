// WASMEN's single-choice pickers: one row of a small code table, left in the
// table's record buffer.
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_estados.h"
#include "platform/dictionary/cbtes_lotes_tipos.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/valores_tarjetas_cred.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/valores_tarjetas_cred.h"

namespace tolv {

namespace {

// Gathers the picker's names, query, table and key column into one specification and passes it to
// runSinglePicker, which shows the list and loads the chosen row. The procedures below differ only
// in those arguments, except for the filtered voucher-type picker, which first checks and adds a
// caller's condition. The query's first column must hold the same values as the key column, since
// the id picked from the list is what the table is searched by. Callers learn the outcome from
// GLOBALRESPONSE, because the boolean result is dropped here.
void chooseOne(const char* picker, const char* window, const char* statement, FileManager& table,
               const char* idColumn) {
  siblings_detail::PickerSpec spec;
  spec.picker = picker;
  spec.window = window;
  spec.statement = statement;
  siblings_detail::runSinglePicker(spec, table, idColumn);
}

}  // namespace

// The list is sorted by business name but the choice is made by id, so clients sharing a name
// remain distinct.
void CLIENTES_ELEGIR() {
  chooseOne("CLIENTES:ELEGIR", "CLIENTES$ELEGIR", "SELECT Id_Cliente, Razon_Social FROM Clientes ORDER BY Razon_Social",
            ACCESS_CLIENTES, "Id_Cliente");
}

void PRODUCTOS_ELEGIR() {
  chooseOne("PRODUCTOS:ELEGIR", "PRODUCTOS$ELEGIR",
            "SELECT Id_Producto, Descripcion_Detallada FROM Productos ORDER BY Id_Producto", ACCESS_PRODUCTOS,
            "Id_Producto");
}

void CBTES_TIPOS_ELEGIRCONFILTRO(int32_t number, std::string_view condition) {
  (void)number;  // every caller passes 0
  // As the tagging picker: the caller's condition on alias A only narrows the list.
  if (!siblings_detail::isPlainCondition(condition)) {
    stop("Condición no válida para elegir tipos de comprobante: " + std::string(condition));
  }
  std::string statement = "SELECT A.Id_Tipo_Cbte, A.Descripcion FROM Cbtes_Tipos A";
  // A blank condition adds no WHERE at all. The parentheses matter when it contains OR: "A.X = 1
  // OR A.X = 2" stays a single group whatever else the clause may later hold.
  if (!trim(condition).empty()) statement += " WHERE (" + std::string(condition) + ")";
  statement += " ORDER BY A.Id_Tipo_Cbte";
  // The pointer from c_str is valid for the whole call, since the string outlives it and chooseOne
  // copies the text into the specification.
  chooseOne("CBTES_TIPOS:ELEGIRCONFILTRO", "CBTES_TIPOS$ELEGIRCONFILTRO", statement.c_str(), ACCESS_CBTES_TIPOS,
            "Id_Tipo_Cbte");
}

void CBTES_LOTES_TIPOS_ELEGIR() {
  chooseOne("CBTES_LOTES_TIPOS:ELEGIR", "CBTES_LOTES_TIPOS$ELEGIR",
            "SELECT Id_Lote_Tipo, Descripcion FROM Cbtes_Lotes_Tipos ORDER BY Id_Lote_Tipo",
            ACCESS_CBTES_LOTES_TIPOS, "Id_Lote_Tipo");
}

// The picker's name and its table differ: the rows and the record buffer belong to
// Cbtes_Reten_Tipos.
void RETENCIONES_TIPOS_ELEGIR() {
  chooseOne("RETENCIONES_TIPOS:ELEGIR", "RETENCIONES_TIPOS$ELEGIR",
            "SELECT Id_Tipo_Reten, Descripcion FROM Cbtes_Reten_Tipos ORDER BY Id_Tipo_Reten",
            ACCESS_CBTES_RETEN_TIPOS, "Id_Tipo_Reten");
}

void CBTES_ESTADOS_ELEGIR() {
  chooseOne("CBTES_ESTADOS:ELEGIR", "CBTES_ESTADOS$ELEGIR",
            "SELECT Id_Estado_Cbte, Descripcion FROM Cbtes_Estados ORDER BY Id_Estado_Cbte", ACCESS_CBTES_ESTADOS,
            "Id_Estado_Cbte");
}

void CBTES_COND_PAGO_ELEGIR() {
  chooseOne("CBTES_COND_PAGO:ELEGIR", "CBTES_COND_PAGO$ELEGIR",
            "SELECT Id_Cond_Pago, Descripcion FROM Cbtes_Cond_Pago ORDER BY Id_Cond_Pago", ACCESS_CBTES_COND_PAGO,
            "Id_Cond_Pago");
}

// Only the first column identifies the row; the second is display text and plays no part in the
// lookup.
void IVAS_ELEGIR() {
  // The VAT categories have no description of their own: the list shows
  // their AFIP code beside the id.
  chooseOne("IVAS:ELEGIR", "IVAS$ELEGIR", "SELECT Id_Iva, Id_Tributario FROM Iva ORDER BY Id_Iva", ACCESS_IVA,
            "Id_Iva");
}

void VALORES_TARJETAS_CRED_ELEGIR() {
  chooseOne("VALORES_TARJETAS_CRED:ELEGIR", "VALORES_TARJETAS_CRED$ELEGIR",
            "SELECT Id_Tarjeta, Descripcion FROM Valores_Tarjetas_Cred ORDER BY Id_Tarjeta", ACCESS_VALORES_TARJETAS_CRED,
            "Id_Tarjeta");
}

}  // namespace tolv
