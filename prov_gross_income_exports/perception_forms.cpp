// The perception records' own field forms.
#include "prov_gross_income_exports/perception_forms.h"

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv::ib::form {

namespace {

// Turns column texts into the texts of fixed-width fields and throws ValueRefused for what does
// not fit. The comma and point amounts share signedAmount and differ only in the separator, while
// the two pictures share pictured, which judges the fit from the formatted text. Both helpers read
// their value through columnAmount, so they work on the same rounded decimal.
std::string signedAmount(std::string_view value, const RecordField& field, char point) {
  const Decimal amount = columnAmount(value, field.what);
  // Formatted without its sign: a width of 12 asks for 9 integer digits, and the separator and two
  // decimals fill the rest.
  std::string text = tolv::commaAmount(amount.abs(), field.width - 3, field.what);
  text[text.size() - 3] = point;
  if (!amount.isNegative()) return text;
  // The sign takes the place of the first digit, which must be free for it.
  if (text[0] != '0')
    throw ValueRefused(std::string(field.what) + " " + amount.toString() + " no cabe en " +
                       std::to_string(field.width - 4) + " dígitos enteros con su signo");
  // In 6 characters -12.50 is first "012,50" and becomes "-12,50"; -123 is "123,00", has no free
  // digit and is refused above.
  text[0] = '-';
  return text;
}

std::string pictured(std::string_view value, const RecordField& field, std::string_view picture) {
  const Decimal number = columnAmount(value, field.what);
  if (number.isNegative()) throw ValueRefused(std::string(field.what) + " " + number.toString() + " es negativo");
  const std::string text = format(number, picture);
  // The "#" reveals a number too big for the picture, and the size check a picture whose width is
  // not the field's.
  if (text.find('#') != std::string::npos || text.size() != field.width)
    throw ValueRefused(std::string(field.what) + " " + number.toString() + " no cabe en " +
                       std::to_string(field.width) + " caracteres");
  return text;
}

}  // namespace

std::string signedCommaAmount(std::string_view value, const RecordField& field) {
  return signedAmount(value, field, ',');
}

std::string signedPointAmount(std::string_view value, const RecordField& field) {
  return signedAmount(value, field, '.');
}

std::string pictureN015_2(std::string_view value, const RecordField& field) { return pictured(value, field, "N015.2"); }

std::string pictureN06_3(std::string_view value, const RecordField& field) { return pictured(value, field, "N06.3"); }

std::string cuitN011(std::string_view value, const RecordField& field) {
  const std::string digits = cuitDigits(value);
  // The empty case needs its own test: the search finds nothing wrong in an empty text, which
  // would then be filled up to eleven zeros.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    throw ValueRefused(std::string(field.what) + " " + quoted(value) + " no es un número");
  if (digits.size() > 11) throw ValueRefused(std::string(field.what) + " " + digits + " tiene más de 11 dígitos");
  return std::string(11 - digits.size(), '0') + digits;
}

std::string eightDigits(std::string_view value, const RecordField& field) {
  return tolv::zeroFilled(value, 8, field.what);
}

}  // namespace tolv::ib::form
