// IB:Salta:Import:Porc: the Salta roll, a list of taxpayers in ';' cells
// that may be enclosed in double quotes, the CUIT in the first (a number);
// "EX" or "EXC" in the third or "NRP" in the fifth, in any case, leave a
// line out. It carries no rates: every listed client and supplier gets a row
// of the chosen code, with no rate written. No copy of the roll is kept.
#include "prov_rate_rolls/province_rate_rolls.h"

#include "frame/lifetime/debug_trace.h"

namespace tolv {

const RollLayout kSaltaLayout = [] {
  RollLayout l;
  l.cells = true;
  l.quotes = true;
  l.cuit = {1, 1};
  l.cuitIsNumber = true;
  l.skips[0] = {{3, 3}, {"EXC", "EX"}, true};
  l.skips[1] = {{5, 5}, {"NRP", ""}, true};
  l.name = "Salta";
  return l;
}();

SaltaRateRoll::SaltaRateRoll() : LayoutRateWindow(kSaltaImportForm, kSaltaLayout) {
  CopiesRoll = false;
  bind("LOC:CoefCM", VarRef::decimal(LOC_CoefCM));
  remember("LOC:CoefCM", VarRef::decimal(LOC_CoefCM));
}

bool SaltaRateRoll::readRollLine(std::string_view record, long lineNumber, RollLine& line, std::string& problem) {
  bool read = LayoutRateWindow::readRollLine(record, lineNumber, line, problem);
  DebugTrace(0, "Cant Columnas: " + std::to_string(Cells.size()) + "   Cuit: " + (Cells.empty() ? "" : Cells[0]));
  return read;
}

void SaltaRateRoll::rollRead() {
  DebugTrace(0, "Cantidad de Registros a Procesar: " + std::to_string(Roll.size()));
}

void SaltaRateRoll::applyEntry(RateSide side, int32_t id, const std::string& code, const RollList::Entry&, bool) {
  // Membership only: a row found is written back as it is, a new one gets its key.
  writeRateRow(side, id, code, [](Decimal&, Decimal&, bool) {});
}

void IB_Salta_Import_Porc() { runProcedureWindow<SaltaRateRoll>(); }

}  // namespace tolv
