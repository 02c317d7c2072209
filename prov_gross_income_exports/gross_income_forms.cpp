// The statement pieces and value texts of the gross-income exports.
#include "prov_gross_income_exports/gross_income_forms.h"

#include <string>

namespace tolv::ib {

// ---------------------------------------------------------------- the statement

std::string appendClipped(std::string_view text, std::string_view piece) { return clip(text) + std::string(piece); }

std::string periodCondition(std::string_view fechaTipo, DayNumber from, DayNumber to) {
  const std::string column = fechaTipo == "R" ? "R.Fecha" : "C.Periodo_Iva";
  // The last day is included: the statement compares with the day after.
  const DayNumber after = to <= 0 ? 0 : to + 1;
  return " AND " + column + " >= " + dayLiteral(from) + " AND " + column + " < " + dayLiteral(after);
}

std::string periodOrder(std::string_view fechaTipo, std::string_view voucherDate) {
  return " ORDER BY " + std::string(fechaTipo == "R" ? "R.Fecha" : voucherDate) + ",C.COMPROBANTE_NRO";
}

std::string filteredStatement(std::string_view base, const Filters& filters) {
  std::string text = appendClipped(base, withholdingTypeCondition(filters.typeList));
  text = appendClipped(text, businessUnitCondition(filters.unit));
  text = appendClipped(text, periodCondition(filters.fechaTipo, filters.from, filters.to));
  return appendClipped(text, periodOrder(filters.fechaTipo));
}

}  // namespace tolv::ib
