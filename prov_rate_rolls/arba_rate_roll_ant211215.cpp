// IB:ARBA:Import:Porc:Ant211215: the Buenos Aires Province roll in its
// earlier fixed layout: the regime letter at position 1 ("P" a perception
// rate, anything else a withholding rate), the CUIT at 30-40 and the rate's
// digit at 48 with its two decimals at 50-51. "Tipo Padrón a Importar"
// chooses the one side a run replaces and applies; a listed rate of 0 is
// written; the line end is the one chosen in the window. Every line is
// copied to Ar_Padron_IIBB once per code given.
#include "prov_rate_rolls/province_rate_rolls.h"

namespace tolv {

const RollLayout kArbaAnt211215Layout = [] {
  RollLayout l;
  l.cells = false;
  l.sideLetter = {1, 1};
  l.sideChar = 'P';
  l.cuit = {30, 40};
  l.percepcion = {{48, 51}, RollValueForm::DigitDecimals};
  l.name = "ARBA";
  return l;
}();

ArbaRateRollAnt211215::ArbaRateRollAnt211215() : LayoutRateWindow(kArbaAnt211215Form, kArbaAnt211215Layout) {}

void ArbaRateRollAnt211215::runSteps(const std::string& perception, const std::string& withholding) {
  const char* endOfRecord = Loc_FinRegistro == 1   ? "ENDOFRECORD=1,13"
                            : Loc_FinRegistro == 2 ? "ENDOFRECORD=1,10"
                                                   : "ENDOFRECORD=2,13,10";
  openRoll(endOfRecord);
  const bool perceptions = Loc_Tipo_Padron == "P";
  if (perceptions && !perception.empty()) {
    deleteRows("Clientes_Reten", perception);
    deleteRows("Ar_Padron_IIBB", perception);
  }
  if (!perceptions && !withholding.empty()) {
    deleteRows("Proveedores_Reten", withholding);
    deleteRows("Ar_Padron_IIBB", withholding);
  }
  // The copies follow the codes given, whichever side the run applies.
  readRoll(true);
  if (perceptions && !perception.empty()) applyToClients(perception, true);
  if (!perceptions && !withholding.empty()) applyToSuppliers(withholding, true);
}

void IB_ARBA_Import_Porc_Ant211215() { runProcedureWindow<ArbaRateRollAnt211215>(); }

}  // namespace tolv
