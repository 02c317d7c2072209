// TRAMEL's pickers.
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {

// Lists suppliers by business name, with the id breaking ties, and leaves the confirmed ids in the
// supplier tag set through runTaggingPicker.
void PROVEEDORES_ELEGIRCONTAG() {
  using namespace siblings_detail;
  PickerSpec spec;
  spec.picker = "PROVEEDORES:ELEGIRCONTAG";
  spec.window = "PROVEEDORES$ELEGIRCONTAG";
  spec.statement = "SELECT P.Id_Proveedor, P.Razon_Social FROM Proveedores P ORDER BY P.Razon_Social, P.Id_Proveedor";
  runTaggingPicker(spec, kSupplierTagSet);
}

}  // namespace tolv
