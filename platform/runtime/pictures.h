// The runtime's pictures: format() and deformat() of numbers, day numbers,
// time numbers, strings and patterns. Text is UTF-8; widths count
// characters. Pure and thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/day_time.h"
#include "platform/runtime/decimal.h"

namespace tolv {

// format(value, picture) and deformat(text, picture) as the runtime's
// pictures produce them (written without the leading "@"; case-insensitive
// picture letter). Number pictures (N), dates (D, the value is a day
// number), times (T, a time number), strings (S) and patterns (P...P).
// An unknown picture throws std::invalid_argument naming it.
std::string format(const Decimal& value, std::string_view picture);
std::string format(int64_t value, std::string_view picture);
inline std::string format(int value, std::string_view picture) { return format(int64_t{value}, picture); }
inline std::string format(unsigned value, std::string_view picture) { return format(int64_t{value}, picture); }
inline std::string format(long long value, std::string_view picture) { return format(int64_t(value), picture); }
inline std::string format(unsigned long value, std::string_view picture) { return format(Decimal(value), picture); }
inline std::string format(unsigned long long value, std::string_view picture) { return format(Decimal(value), picture); }
// A text formatted through a picture: S pictures align it; for number, date,
// time and pattern pictures the text is read as a number first.
std::string format(std::string_view text, std::string_view picture);
inline std::string format(const char* text, std::string_view picture) { return format(std::string_view(text), picture); }

// The value of a formatted text: for N pictures the number, for D the day
// number (0 for a blank or impossible date), for T the time number, for S the
// text, for P the digits. deformatNumber/Date/Time give the typed value.
std::string deformat(std::string_view text, std::string_view picture);
Decimal deformatNumber(std::string_view text, std::string_view picture);
DayNumber deformatDate(std::string_view text, std::string_view picture);
TimeNumber deformatTime(std::string_view text, std::string_view picture);

}  // namespace tolv
