// The statement pieces and value texts of the gross-income exports.
#include "prov_gross_income_exports/gross_income_forms.h"

#include <string>

namespace tolv::ib {

namespace {

std::string quoted(std::string_view text) { return "\"" + trim(text) + "\""; }

std::string digitsOnly(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

}  // namespace

// ---------------------------------------------------------------- the statement

std::string appendClipped(std::string_view text, std::string_view piece) { return clip(text) + std::string(piece); }

std::string dayLiteral(DayNumber day) {
  if (day <= 0) return "''";
  // A day past the calendar's end is its last day, so the comparison keeps
  // its sense instead of failing.
  const DayNumber last = makeDate(12, 31, 9999);
  return sqlDate(day > last ? last : day);
}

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
  std::string text = appendClipped(base, typeCondition(filters.typeList));
  text = appendClipped(text, businessUnitCondition(filters.unit));
  text = appendClipped(text, periodCondition(filters.fechaTipo, filters.from, filters.to));
  return appendClipped(text, periodOrder(filters.fechaTipo));
}

// ---------------------------------------------------------------- value texts

std::string cuitWithDashes(std::string_view cuit) {
  const std::string t = trim(cuit);
  std::string digits;
  for (char c : t)
    if (c != '-') digits += c;
  if (digits.size() != 11 || digitsOnly(digits) != digits)
    throw ValueRefused("El CUIT " + quoted(t) + " no tiene 11 dígitos");
  return digits.substr(0, 2) + "-" + digits.substr(2, 8) + "-" + digits.substr(10, 1);
}

}  // namespace tolv::ib
