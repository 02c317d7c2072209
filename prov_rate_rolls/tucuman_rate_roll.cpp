// IB:Tucuman:Import:Porc: the Tucumán roll in fixed columns, the CUIT in
// columns 1-11 (a number). Mode 1 "Alicuotas": the rate in columns 193-197
// for both sides, halved unless columns 17-18 hold "CL", and "E" in column
// 14 leaves a line out; the rows of the chosen codes are replaced. Mode 2
// "Coeficientes": the coefficient in columns 17-22, written into the rows
// without touching their rates, and nothing removed. No copy of the roll is
// kept.
#include "prov_rate_rolls/province_rate_rolls.h"

namespace tolv {

const RollLayout kTucumanRatesLayout = [] {
  RollLayout l;
  l.cells = false;
  l.cuit = {1, 11};
  l.cuitIsNumber = true;
  l.skips[0] = {{14, 14}, {"E", ""}, false};
  l.wholeMark = {17, 18};
  l.wholeValue = "CL";
  l.percepcion = {{193, 197}, RollValueForm::Number};
  l.sameRate = true;
  l.name = "Tucumán";
  return l;
}();

const RollLayout kTucumanCoefficientsLayout = [] {
  RollLayout l;
  l.cells = false;
  l.cuit = {1, 11};
  l.cuitIsNumber = true;
  l.coeficiente = {{17, 22}, RollValueForm::Number};
  l.name = "Tucumán";
  return l;
}();

TucumanRateRoll::TucumanRateRoll() : LayoutRateWindow(kTucumanImportForm, kTucumanRatesLayout) {
  CopiesRoll = false;
  bind("Loc:TipoImportacion", VarRef::byte(Loc_TipoImportacion));
}

void TucumanRateRoll::Import() {
  if (Loc_TipoImportacion != 1 && Loc_TipoImportacion != 2) {
    // No kind chosen: nothing is read or written, and the run ends as any other.
    if (perceptionCode().empty() && withholdingCode().empty()) return;
    Loc_Leidos = Loc_Nuevos = Loc_Existentes = 0;
    message("Fin de Importación", "Proceso");
    closeWindow();
    return;
  }
  Layout = Loc_TipoImportacion == 1 ? &kTucumanRatesLayout : &kTucumanCoefficientsLayout;
  FullReplace = Loc_TipoImportacion == 1;
  LayoutRateWindow::Import();
}

void TucumanRateRoll::applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                                 bool) {
  if (Loc_TipoImportacion == 1) {
    const int32_t listed = side == RateSide::Clients ? entry.percepcion : entry.retencion;
    if (listed == 0) return;
    writeRateRow(side, id, code, [&](Decimal& porc, Decimal& coeficiente, bool) {
      porc = porcOf(listed, entry.halved);
      coeficiente = Decimal();
    });
    return;
  }
  // The rate stays; only a client's row found keeps a coefficient of 0 or
  // less from standing, as 1.
  writeRateRow(side, id, code, [&](Decimal&, Decimal& coeficiente, bool exists) {
    const bool one = side == RateSide::Clients && exists && entry.coeficiente <= 0;
    coeficiente = one ? coefficientOf(100000) : coefficientOf(entry.coeficiente);
  });
}

void IB_Tucuman_Import_Porc() { runProcedureWindow<TucumanRateRoll>(); }

}  // namespace tolv
