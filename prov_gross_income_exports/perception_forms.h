// The field forms that the provincial perception records add to the
// frame's (frame/writer/field_forms.h): amounts that carry a minus in place of their first digit, amounts with a decimal point
// and the runtime's zero-filled number pictures. Each takes the value as
// the record's fill gives it (a decimal text, a CUIT) and the field, whose
// width and words it uses; a value the form cannot hold is refused
// (ValueRefused naming the field), never cut into other digits or filled
// with the picture's "#".
//
// Pure functions, thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/record_layout.h"

namespace tolv::ib::form {

// The amount with a decimal comma in the field's width (the width less 3
// integer digits, zero-filled, a comma and two decimals cut); a negative
// amount has "-" in place of its first digit: with 12 characters -1000 is
// "-00001000,00". A negative amount that needs that digit is refused.
std::string signedCommaAmount(std::string_view value, const RecordField& field);

// The same with a decimal point: with 12 characters 1000 is
// "000001000.00" and -1000 "-00001000.00"; a rate of 2.755 in 6 is "002.75".
std::string signedPointAmount(std::string_view value, const RecordField& field);

// The runtime's zero-filled pictures: "N015.2" (12 integer digits, a point
// and 2 decimals, rounded), "N06.3" (2 integer digits, a point and 3
// decimals). A negative value, or one the picture cannot hold, is refused.
std::string pictureN015_2(std::string_view value, const RecordField& field);
std::string pictureN06_3(std::string_view value, const RecordField& field);

// The voucher number of the earlier layouts: its whole number zero-filled
// to 8 digits, left in a wider field whose remaining characters are blanks
// (123 in 11 is "00000123   "). A number of more than 8 digits is refused.
std::string eightDigits(std::string_view value, const RecordField& field);

// A CUIT's eleven digits as the picture "N011" writes the number: hyphens
// dropped, zero-filled on the left (2012345678 is "02012345678"). A CUIT
// that is no number, or has more than eleven digits, is refused.
std::string cuitN011(std::string_view value, const RecordField& field);

}  // namespace tolv::ib::form
