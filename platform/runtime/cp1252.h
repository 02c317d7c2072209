// Code page 1252, the one the agencies' files are written in, to and from
// the UTF-8 the runtime holds its text in. Pure and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace tolv {

// UTF-8 to Windows-1252. A character that 1252 cannot hold becomes one
// `replacement` character, so widths never shift.
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Windows-1252 to UTF-8. The five bytes 1252 leaves undefined map to the
// C1 control characters of the same value.
std::string cp1252ToUtf8(std::string_view cp1252);
// True when every character of the UTF-8 text exists in 1252.
bool fitsCp1252(std::string_view utf8);

}  // namespace tolv
