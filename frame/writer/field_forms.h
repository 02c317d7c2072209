// The forms a record layout's field names (frame/writer/record_layout.h):
// each takes the value as the procedure gives it (most often a statement
// column's text) and the field, whose width and words it uses, and is the
// frame's value form of the same name (frame/writer/export_forms.h,
// frame/writer/fixed_forms.h) applied at the field's width. A value the
// form cannot hold is refused with ValueRefused naming the field.
//
// Pure functions, thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/record_layout.h"

namespace tolv::field {

// The value as it stands (refused by the layout when wider than its field).
std::string asIs(std::string_view value, const RecordField& field);
// The value cut to the field's width: for names and descriptions, which a
// file may shorten.
std::string cut(std::string_view value, const RecordField& field);
// A CUIT's digits without hyphens (cuitDigits).
std::string cuitDigits(std::string_view value, const RecordField& field);
// A CUIT with dashes, 13 characters (cuitWithDashes).
std::string cuitWithDashes(std::string_view value, const RecordField& field);
// A date column (yyyy-mm-dd...) as ddmmyyyy; blanks for no date.
std::string dayMonthYear(std::string_view value, const RecordField& field);
// A date column as dd/mm/yyyy (the picture "d06"); blanks for no date.
std::string slashedDate(std::string_view value, const RecordField& field);
// A date column as yyyymmdd (the picture "d12"); blanks for no date.
std::string yearMonthDay(std::string_view value, const RecordField& field);
// The whole number of the text in the field's width, zero-filled
// (zeroFilled); a text that is no whole number is refused.
std::string zeroFilled(std::string_view value, const RecordField& field);
// The whole number of the text as its digits, without zeros (plainDigits).
std::string plainDigits(std::string_view value, const RecordField& field);
// The amount of the text with a decimal comma in the field's width: its
// integer digits zero-filled, the comma and two decimals (commaAmount).
std::string commaAmount(std::string_view value, const RecordField& field);

// The last digits of the text's whole number that fit the field,
// zero-filled (lastDigits): for numbers a file keeps by their end.
std::string lastDigits(std::string_view value, const RecordField& field);
// The amount of the text in cents with its sign in the field's width
// (centsWithSign).
std::string centsWithSign(std::string_view value, const RecordField& field);

}  // namespace tolv::field
