// WASMEN's pickers.
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"
#include "stand_in/siblings/table_picker.h"

namespace tolv {

void CBTES_TIPOS_ELEGIRCONTAG(std::string_view condition) {
  using namespace siblings_detail;
  // The condition is the caller's own text on alias A; it is kept inside
  // parentheses so that it can only narrow the list, and refused when it
  // could reach beyond a condition.
  if (!isPlainCondition(condition)) {
    stop("Condición no válida para elegir tipos de comprobante: " + std::string(condition));
  }
  PickerSpec spec;
  spec.picker = "CBTES_TIPOS:ELEGIRCONTAG";
  spec.window = "CBTES_TIPOS$ELEGIRCONTAG";
  spec.statement = "SELECT A.Id_Tipo_Cbte, A.Descripcion FROM Cbtes_Tipos A";
  if (!trim(condition).empty()) spec.statement += " WHERE (" + std::string(condition) + ")";
  spec.statement += " ORDER BY A.Id_Tipo_Cbte";
  runTaggingPicker(spec, kVoucherTypeTagSet);
}

void RETENCIONES_TIPOS_ELEGIRCONTAG() {
  using namespace siblings_detail;
  PickerSpec spec;
  spec.picker = "RETENCIONES_TIPOS:ELEGIRCONTAG";
  spec.window = "RETENCIONES_TIPOS$ELEGIRCONTAG";
  spec.statement = "SELECT A.Id_Tipo_Reten, A.Descripcion FROM Cbtes_Reten_Tipos A ORDER BY A.Id_Tipo_Reten";
  runTaggingPicker(spec, kWithholdingTypeTagSet);
}

}  // namespace tolv
