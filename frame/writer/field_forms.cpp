// The field forms of record layouts, on the frame's value forms.
#include "frame/writer/field_forms.h"

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"

namespace tolv::field {

// appendField recognises asIs and cut by their address and handles the value in place without
// calling them, so a change to either form must be made there too.
std::string asIs(std::string_view value, const RecordField&) { return std::string(value); }

std::string cut(std::string_view value, const RecordField& field) { return sub(clip(value), 1, field.width); }

std::string cuitDigits(std::string_view value, const RecordField&) { return tolv::cuitDigits(value); }

std::string cuitWithDashes(std::string_view value, const RecordField&) { return tolv::cuitWithDashes(value); }

std::string dayMonthYear(std::string_view value, const RecordField&) {
  const std::string text = dateText(value, "D06");
  // Skips the separators at positions 3 and 6: "05/03/2024" becomes "05032024", and a blank date
  // stays eight blanks.
  return sub(text, 1, 2) + sub(text, 4, 2) + sub(text, 7, 4);
}

std::string slashedDate(std::string_view value, const RecordField&) { return dateText(value, "d06"); }

std::string yearMonthDay(std::string_view value, const RecordField&) { return dateText(value, "d12"); }

std::string zeroFilled(std::string_view value, const RecordField& field) {
  return tolv::zeroFilled(value, field.width, field.what);
}

std::string plainDigits(std::string_view value, const RecordField& field) {
  return tolv::plainDigits(wholeNumber(value, field.what), field.width, field.what);
}

std::string commaAmount(std::string_view value, const RecordField& field) {
  // The comma and two decimals take three characters: width 11 leaves 8 integer digits, so 1234.5
  // gives "00001234,50".
  return tolv::commaAmount(amountOf(value, field.what), field.width - 3, field.what);
}

std::string lastDigits(std::string_view value, const RecordField& field) {
  // A text of digits alone (a number the statement gave) ends in the same
  // digits as its number: they are taken from the text.
  const size_t width = field.width;
  // Up to 18 digits cannot overflow int64_t, so text and number end alike; signs, blanks and
  // longer texts take the numeric route below.
  if (!value.empty() && value.size() <= 18 && value.find_first_not_of("0123456789") == std::string_view::npos) {
    if (value.size() >= width) return std::string(value.substr(value.size() - width));
    // "7" in width 4 gets three zeros and becomes "0007".
    std::string digits(width - value.size(), '0');
    digits += value;
    return digits;
  }
  return tolv::lastDigits(longFromText(value), field.width);
}

std::string centsWithSign(std::string_view value, const RecordField& field) {
  // Rounds where commaAmount cuts: 0.056 counts as 6 cents here but is written "0,05" there.
  return tolv::centsWithSign(amountOf(value, field.what), field.width, field.what);
}

}  // namespace tolv::field
