// FENDAL's pickers.
#include "platform/datalib.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {

void VALORES_MONEDAS_ELEGIR() {
  siblings_detail::PickerSpec spec;
  spec.picker = "VALORES_MONEDAS:ELEGIR";
  spec.window = "VALORES_MONEDAS$ELEGIR";
  spec.statement = "SELECT Id_Moneda, Descripcion FROM Valores_Monedas ORDER BY Id_Moneda";
  siblings_detail::runSinglePicker(spec, ACCESS_VALORES_MONEDAS, "Id_Moneda");
}

}  // namespace tolv
