// IB:BA:Import:Porc: the Buenos Aires City roll in its own fixed layout:
// the CUIT at 28-38, "B" at 42 for both rates 0, the perception rate's
// digit at 46 with its decimals at 48-49, the withholding rate's at 51 and
// 53-54. Nothing is replaced as a whole: mode 'I' sets the rates of the
// chosen codes without reading a file; mode 'E' (and no mode) writes the
// listed rates and removes the rows of a rate 0; mode 'A' writes a rate 0
// too. The roll's copy in Ar_Padron_IIBB is renewed; the window stays open.
#include "prov_rate_rolls/province_rate_rolls.h"

namespace tolv {

const RollLayout kBaLayout = [] {
  RollLayout l;
  l.cells = false;
  l.cuit = {28, 38};
  l.zeroMark = {42, 42};
  l.zeroMarkChar = 'B';
  l.percepcion = {{46, 49}, RollValueForm::DigitDecimals};
  l.retencion = {{51, 54}, RollValueForm::DigitDecimals};
  l.name = "C.A.B.A.";
  return l;
}();

BaRateRoll::BaRateRoll() : LayoutRateWindow(kBaImportForm, kBaLayout) {
  FullReplace = false;
  ClosesAtEnd = false;
  EndIcon = MessageIcon::Exclamation;
  bind("Loc:Padron_Exclusiones", VarRef::text(Loc_Padron_Exclusiones, 1));
  bind("Loc:Porc_Gral_Ret", VarRef::decimal(Loc_Porc_Gral_Ret));
}

void BaRateRoll::runSteps(const std::string& perception, const std::string& withholding) {
  if (Loc_Padron_Exclusiones == "I") {
    for (const std::string* code : {&perception, &withholding})
      if (!code->empty()) deleteRows("Ar_Padron_IIBB", *code);
    if (!perception.empty() &&
        SQL.EXEC("UPDATE Clientes_Reten SET Porc = 0 WHERE Id_Tipo_Reten = ?", {db::Value(perception)}) != 0)
      throw RollRunFailure("No se pudieron inicializar las alícuotas del código " + perception + ".|" +
                           SQL.LastError().engineMessage);
    if (!withholding.empty() && !Loc_Porc_Gral_Ret.isZero() &&
        SQL.EXEC("UPDATE Proveedores_Reten SET Porc = ? WHERE Id_Tipo_Reten = ?",
                 {db::Value(Loc_Porc_Gral_Ret), db::Value(withholding)}) != 0)
      throw RollRunFailure("No se pudieron inicializar las alícuotas del código " + withholding + ".|" +
                           SQL.LastError().engineMessage);
    return;
  }
  LayoutRateWindow::runSteps(perception, withholding);
}

void BaRateRoll::applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry& entry,
                            bool) {
  const int32_t listed = side == RateSide::Clients ? entry.percepcion : entry.retencion;
  if (listed == 0 && Loc_Padron_Exclusiones != "A") return deleteRateRow(side, id, code);
  writeRateRow(side, id, code, [&](Decimal& porc, Decimal&, bool) { porc = rateOf(listed); });
}

void IB_BA_Import_Porc() { runProcedureWindow<BaRateRoll>(); }

}  // namespace tolv
