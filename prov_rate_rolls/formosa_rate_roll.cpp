// IB:Formosa:Import:Porc: the Formosa roll, ';' cells with the CUIT in the
// first (a number), the withholding rate in the sixth, the perception rate
// in the seventh, and "SI" in the fifteenth for a line left out. No copy of
// the roll is kept.
#include "prov_rate_rolls/province_rate_rolls.h"

namespace tolv {

const RollLayout kFormosaLayout = [] {
  RollLayout l;
  l.cells = true;
  l.cuit = {1, 1};
  l.cuitIsNumber = true;
  l.retencion = {{6, 6}, RollValueForm::Number};
  l.percepcion = {{7, 7}, RollValueForm::Number};
  l.skips[0] = {{15, 15}, {"SI", ""}, false};
  l.name = "Formosa";
  return l;
}();

FormosaRateRoll::FormosaRateRoll() : LayoutRateWindow(kFormosaImportForm, kFormosaLayout) {
  CopiesRoll = false;
  bind("Loc:TipoImportacion", VarRef::byte(Loc_TipoImportacion));
}

void FormosaRateRoll::InitOwnControls() {
  LayoutRateWindow::InitOwnControls();
  // The option offers one kind, chosen each time the window opens.
  Loc_TipoImportacion = 1;
}

void FormosaRateRoll::Import() {
  FullReplace = Loc_TipoImportacion == 1;
  LayoutRateWindow::Import();
}

void IB_Formosa_Import_Porc() { runProcedureWindow<FormosaRateRoll>(); }

}  // namespace tolv
