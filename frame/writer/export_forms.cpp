// The statement pieces and value texts shared by the withholding and
// perception exports.
#include "frame/writer/export_forms.h"

#include <string>

namespace tolv {

// ---------------------------------------------------------------- statement pieces

std::string tagSetInList(int set) {
  // An empty set gives "" and not "IN()", which is not valid SQL, so a caller can test the result
  // for blank. The walk ends at the first id that is blank once clipped.
  if (CNTTAG_POSM(set) == 0) return {};
  std::string list = "IN(" + sqlText(clip(FSTTAG_POSM(set)));
  for (std::string id = clip(NXTTAG_POSM(set)); !id.empty(); id = clip(NXTTAG_POSM(set))) list += "," + sqlText(id);
  return list + ")";
}

// The list goes in unquoted after the column, so it must bring its own operator, as the "IN(...)"
// of tagSetInList does. Blank adds no condition.
std::string withholdingTypeCondition(std::string_view typeList) {
  if (clip(typeList).empty()) return {};
  return " AND T.Id_Tipo_Reten " + clip(typeList);
}

std::string businessUnitCondition(std::string_view unit) {
  if (clip(unit).empty()) return {};
  return " AND K.Id_Unid_Negocio = " + sqlText(clip(unit));
}

// Day 0 stands for no date and returns `noDate` exactly as given, so that text must already be
// valid in the statement.
std::string rangeDateLiteral(DayNumber day, std::string_view noDate) {
  if (day == 0) return std::string(noDate);
  try {
    return sqlDate(day);
  } catch (const std::invalid_argument&) {
    // No value is returned after this call: the function relies on stop not coming back.
    stop("El día número " + std::to_string(day) +
         " no es una fecha del calendario (años 1801 a 9999): no puede limitar la consulta y el proceso se detiene.");
  }
}

// Only the upper end is capped; day 0 becomes an empty SQL text.
std::string dayLiteral(DayNumber day) {
  const DayNumber last = makeDate(12, 31, 9999);
  return rangeDateLiteral(day > last ? last : day, "''");
}

// The engine's own message comes first, then the error's text, and the text looked up by code is
// the last resort.
std::string dataFailureText() {
  const DataError& e = lastDataError();
  if (!e.engineMessage.empty()) return e.engineMessage;
  return e.text.empty() ? dataErrorText(e.code) : e.text;
}

// ---------------------------------------------------------------- value texts

std::string quoted(std::string_view text) { return "\"" + trim(text) + "\""; }

int64_t wholeNumber(std::string_view text, std::string_view what) {
  const std::string t = trim(text);
  if (t.empty()) return 0;
  const std::string refused = std::string(what) + " " + quoted(t) + " no es un número entero";
  if (!isNumeric(t)) throw ValueRefused(refused);
  const Decimal value = numberFromText(t);
  // Compared by value, so 12.00 passes as 12 while 12.5 is refused and not rounded.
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
  // Refused before the length is measured, so a minus sign never counts as a digit.
  if (number < 0) throw ValueRefused(std::string(what) + " " + std::to_string(number) + " es negativo");
  std::string text = std::to_string(number);
  if (text.size() > static_cast<size_t>(maxDigits))
    throw ValueRefused(std::string(what) + " " + text + " no cabe en " + std::to_string(maxDigits) + " dígitos");
  return text;
}

std::string zeroFilled(int64_t number, int digits, std::string_view what) {
  const std::string text = plainDigits(number, digits, what);
  // plainDigits has already refused a longer text, so this unsigned subtraction cannot wrap. 42 in
  // 5 digits gives 00042.
  return std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
}

// A blank text counts as 0 and so comes out as all zeros.
std::string zeroFilled(std::string_view text, int digits, std::string_view what) {
  return zeroFilled(wholeNumber(text, what), digits, what);
}

// 1234.567 with 6 integer digits becomes 123456 hundredths, then 1234 and 56, and is written
// 001234,56.
std::string commaAmount(const Decimal& amount, int integerDigits, std::string_view what) {
  if (amount.isNegative()) throw ValueRefused(std::string(what) + " " + amount.toString() + " es negativo");
  const std::string tooWide = std::string(what) + " " + amount.toString() + " no cabe en " +
                              std::to_string(integerDigits) + " dígitos enteros";
  // Hundredths, further decimals cut: 0.056 is 5 hundredths. An amount too
  // large to count in hundredths is wider than any field.
  __int128 cents = 0;
  try {
    const Decimal hundredths = (amount * Decimal(100)).integral();
    cents = hundredths.units();
    // units() still carries the decimal's scale; each division drops one place until plain
    // hundredths remain.
    for (int s = hundredths.scale(); s > 0; --s) cents /= 10;
  } catch (const std::exception&) {
    throw ValueRefused(tooWide);
  }
  const __int128 whole = cents / 100;
  const int rest = static_cast<int>(cents % 100);
  std::string wholeText;
  // A whole part of 0 leaves this text empty and the padding supplies its zeros: 0.05 with 3
  // digits gives 000,05.
  for (__int128 w = whole; w > 0; w /= 10) wholeText.insert(wholeText.begin(), static_cast<char>('0' + w % 10));
  if (wholeText.size() > static_cast<size_t>(integerDigits)) throw ValueRefused(tooWide);
  return std::string(static_cast<size_t>(integerDigits) - wholeText.size(), '0') + wholeText + "," +
         static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

DayNumber columnDate(std::string_view text) {
  // The SQL object gives a date column as yyyy-mm-dd; a day of the calendar
  // in that form reads as the picture reads it.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    int parts[3] = {0, 0, 0};
    bool digits = true;
    for (size_t i = 0; i < 10 && digits; ++i) {
      if (i == 4 || i == 7) continue;
      const char c = text[i];
      // A non-digit still spoils `part`, but it also ends the loop and keeps the parts from being
      // used.
      digits = c >= '0' && c <= '9';
      int& part = parts[i < 4 ? 0 : i < 7 ? 1 : 2];
      part = part * 10 + (c - '0');
    }
    // `parts` holds year, month, day, while makeDate takes month, day, year. A day not in the
    // calendar, such as 2023-02-30, falls through to the picture.
    if (digits && isValidDate(parts[0], parts[1], parts[2])) return makeDate(parts[1], parts[2], parts[0]);
  }
  return deformatDate(text, "d10-");
}

std::string dateText(std::string_view columnText, std::string_view picture) {
  return format(int64_t{columnDate(columnText)}, picture);
}

}  // namespace tolv
