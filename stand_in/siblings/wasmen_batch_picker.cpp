// WASMEN's picker of voucher batches.
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {

// Offers the voucher batches in Lote order and, through runSinglePicker, loads the chosen one into
// its table's record buffer, using Lote as the key.
void CBTES_LOTES_ELEGIR() {
  using namespace siblings_detail;
  PickerSpec spec;
  spec.picker = "CBTES_LOTES:ELEGIR";
  spec.window = "CBTES_LOTES$ELEGIR";
  spec.statement = "SELECT L.Lote, L.Descripcion FROM Cbtes_Lotes L ORDER BY L.Lote";
  runSinglePicker(spec, ACCESS_CBTES_LOTES, "Lote");
}

}  // namespace tolv
