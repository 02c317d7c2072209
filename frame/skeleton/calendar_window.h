// The calendar window: picks one day from a month grid.
//
// Runs modally on the calling thread; keeps no state between calls.
#pragma once

#include <string_view>

#include "platform/runtime/day_time.h"

namespace tolv {

// Opens on the month of `initial` (today's when 0) with the focus on that
// day; a non-blank `title` replaces the caption "Calendario". The month and
// year can be typed (months 1 to 12, years 1801 to 2099) or stepped; the
// steps carry across the year's end and wrap round the year range. Returns
// the day the user picked, or the starting date (`initial`, or today when
// it is 0) when the window is left without a pick.
DayNumber CalendarWindow(DayNumber initial, std::string_view title = "");

}  // namespace tolv
