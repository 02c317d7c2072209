// The calendar window: picks one day.
#pragma once

#include <string_view>

#include "platform/runtime/values.h"

namespace tolv {

// Opens on the month of `initial` (today's when 0); returns the day picked,
// or `initial` when the window is closed without a choice.
DayNumber CalendarWindow(DayNumber initial, std::string_view title = "");

}  // namespace tolv
