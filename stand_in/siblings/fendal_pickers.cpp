// FENDAL's pickers.
#include "platform/datalib.h"
#include "platform/dictionary/cajas_periodos.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {

// Each picker describes its list with a fixed query and leaves the choice to runSinglePicker,
// which loads the chosen row into the table's record buffer. The open-period picker also publishes
// two ids from that row as globals.
void VALORES_MONEDAS_ELEGIR() {
  siblings_detail::PickerSpec spec;
  spec.picker = "VALORES_MONEDAS:ELEGIR";
  spec.window = "VALORES_MONEDAS$ELEGIR";
  spec.statement = "SELECT Id_Moneda, Descripcion FROM Valores_Monedas ORDER BY Id_Moneda";
  siblings_detail::runSinglePicker(spec, ACCESS_VALORES_MONEDAS, "Id_Moneda");
}

void CAJAS_PERIODOS_ELEGIRABIERTA() {
  siblings_detail::PickerSpec spec;
  spec.picker = "CAJAS_PERIODOS:ELEGIRABIERTA";
  spec.window = "CAJAS_PERIODOS$ELEGIRABIERTA";
  spec.statement =
      "SELECT Id_Periodo_Caja, Descripcion FROM Cajas_Periodos WHERE Cerrado = 0 ORDER BY Id_Periodo_Caja";
  // Both globals keep their earlier values after a cancel or a failed read, because CAJP is copied
  // only once a row has been loaded.
  if (!siblings_detail::runSinglePicker(spec, ACCESS_CAJAS_PERIODOS, "Id_Periodo_Caja")) return;
  GLO_ID_PERIODO_CAJA = CAJP.Id_Periodo_Caja;
  GLO_ID_CAJA = CAJP.Id_Caja;
}

}  // namespace tolv
