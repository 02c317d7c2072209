// The value forms that fixed-width export files share: dates as eight
// digits, numbers cut to their last digits and zero-filled, amounts in
// cents, and a CUIT read without the hyphens it is often written with or
// written with them. Each form gives exactly the width it names, so a line
// built from them keeps its length; a value a form cannot hold throws
// ValueRefused (frame/writer/record_layout.h).
//
// Where two files want different answers for the same value, the two forms
// say in their names how they differ (dateDigits and dateDigitsOrBlanks).
//
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/writer/record_layout.h"
#include "platform/runtime.h"

namespace tolv {

// The date as yyyymmdd; "00000000" for no date (day number 0), so a field
// that has no date to show still fills its eight characters.
std::string dateDigits(DayNumber date);
// The date as yyyymmdd; eight blanks for no date.
std::string dateDigitsOrBlanks(DayNumber date);

// The last `width` digits of the number, zero-filled: 12345 in 4 is "2345",
// 7 in 4 is "0007". A negative number is written by its magnitude.
std::string lastDigits(int64_t number, int width);

// A CUIT as its digits are meant: the text without trailing blanks and
// without hyphens ("20-12345678-9" is "20123456789"). Other characters are
// kept, so a text that is not a CUIT stays recognisable.
std::string cuitDigits(std::string_view cuit);

// The CUIT with dashes, 13 characters: "20-12345678-9" from "20123456789".
// A CUIT stored with its dashes is read without them; anything that is not
// eleven digits then is refused.
std::string cuitWithDashes(std::string_view cuit);

// The amount rounded to cents, as a number of cents zero-filled in `width`
// characters, a negative amount with its minus sign in the first position:
// 1234.56 in 15 is "000000000123456", -123.45 is "-00000000012345". An
// amount whose cents need more characters is refused, naming it `what`.
std::string centsWithSign(const Decimal& amount, int width, std::string_view what = "El importe");

}  // namespace tolv
