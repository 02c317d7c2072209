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

std::string typeListFromTags(int set) {
  if (CNTTAG_POSM(set) == 0) return {};
  std::string list = "IN(" + sqlText(clip(FSTTAG_POSM(set)));
  for (std::string code = clip(NXTTAG_POSM(set)); !code.empty(); code = clip(NXTTAG_POSM(set)))
    list += "," + sqlText(code);
  return list + ")";
}

std::string typeCondition(std::string_view typeList) {
  if (clip(typeList).empty()) return {};
  return " AND T.Id_Tipo_Reten " + clip(typeList);
}

std::string businessUnitCondition(std::string_view unit) {
  if (clip(unit).empty()) return {};
  return " AND K.Id_Unid_Negocio = " + sqlText(clip(unit));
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

int64_t wholeNumber(std::string_view text, std::string_view what) {
  const std::string t = trim(text);
  if (t.empty()) return 0;
  const std::string refused = std::string(what) + " " + quoted(t) + " no es un número entero";
  if (!isNumeric(t)) throw ValueRefused(refused);
  const Decimal value = numberFromText(t);
  if (!(value.integral() == value)) throw ValueRefused(refused);
  try {
    return value.toInt64();
  } catch (const std::exception&) {
    throw ValueRefused(std::string(what) + " " + quoted(t) + " es demasiado grande");
  }
}

Decimal amountOf(std::string_view text, std::string_view what) {
  const std::string t = trim(text);
  if (t.empty()) return Decimal(0);
  if (!isNumeric(t)) throw ValueRefused(std::string(what) + " " + quoted(t) + " no es un número");
  return numberFromText(t);
}

std::string plainDigits(int64_t number, int maxDigits, std::string_view what) {
  if (number < 0) throw ValueRefused(std::string(what) + " " + std::to_string(number) + " es negativo");
  std::string text = std::to_string(number);
  if (text.size() > static_cast<size_t>(maxDigits))
    throw ValueRefused(std::string(what) + " " + text + " no cabe en " + std::to_string(maxDigits) + " dígitos");
  return text;
}

std::string zeroFilled(int64_t number, int digits, std::string_view what) {
  const std::string text = plainDigits(number, digits, what);
  return std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
}

std::string commaAmount(const Decimal& amount, int integerDigits, std::string_view what) {
  if (amount.isNegative()) throw ValueRefused(std::string(what) + " " + amount.toString() + " es negativo");
  // Hundredths, further decimals cut: 0.056 is 5 hundredths.
  const Decimal hundredths = (amount * Decimal(100)).integral();
  __int128 cents = hundredths.units();
  for (int s = hundredths.scale(); s > 0; --s) cents /= 10;
  const __int128 whole = cents / 100;
  const int rest = static_cast<int>(cents % 100);
  std::string wholeText;
  for (__int128 w = whole; w > 0; w /= 10) wholeText.insert(wholeText.begin(), static_cast<char>('0' + w % 10));
  if (wholeText.size() > static_cast<size_t>(integerDigits))
    throw ValueRefused(std::string(what) + " " + amount.toString() + " no cabe en " +
                       std::to_string(integerDigits) + " dígitos enteros");
  return std::string(static_cast<size_t>(integerDigits) - wholeText.size(), '0') + wholeText + "," +
         static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

std::string dateText(std::string_view columnText, std::string_view picture) {
  return format(int64_t{deformatDate(columnText, "d10-")}, picture);
}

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
