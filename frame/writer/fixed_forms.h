// The value forms that fixed-width export files share: dates as eight
// digits, numbers cut to their last digits and zero-filled, and a CUIT read
// without the hyphens it is often written with. Each form gives exactly the
// width it names, so a line built from them keeps its length.
//
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace tolv {

// The date as yyyymmdd; "00000000" for no date (day number 0), so a field
// that has no date to show still fills its eight characters.
std::string dateDigits(DayNumber date);

// The last `width` digits of the number, zero-filled: 12345 in 4 is "2345",
// 7 in 4 is "0007". A negative number is written by its magnitude.
std::string lastDigits(int64_t number, int width);

// A CUIT as its digits are meant: the text without trailing blanks and
// without hyphens ("20-12345678-9" is "20123456789"). Other characters are
// kept, so a text that is not a CUIT stays recognisable.
std::string cuitDigits(std::string_view cuit);

}  // namespace tolv
