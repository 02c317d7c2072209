// The statement range and the withholding-export window shared by the AFIP
// withholding files.
#include "afip_regimes/afip_regimes_common.h"

#include <string>

namespace tolv::regimes {

// ---------------------------------------------------------------- statement pieces

std::string rangeAndOrder(std::string_view fechaTipo, DayNumber from, DayNumber to) {
  const DayNumber after = to <= 0 ? 0 : to + 1;
  if (fechaTipo == "R") {
    return " AND R.Fecha >= " + dayLiteral(from) + " AND R.Fecha < " + dayLiteral(after) +
           " ORDER BY R.Fecha,C.COMPROBANTE_NRO";
  }
  return " AND C.Periodo_Iva >= " + dayLiteral(from) + " AND C.Periodo_Iva < " + dayLiteral(after) +
         " ORDER BY C.Fecha,C.COMPROBANTE_NRO";
}

// ---------------------------------------------------------------- the window

WithholdingExport::WithholdingExport(std::string_view procedureName, std::string_view windowDefinition)
    : PeriodTypeFilterExport(procedureName, windowDefinition, "No se pudieron leer las retenciones del período.|") {}

}  // namespace tolv::regimes
