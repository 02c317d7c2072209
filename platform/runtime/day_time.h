// The runtime's day and time numbers, the calendar arithmetic on them and
// the clock. Everything is pure and thread-safe except the clock, which is
// one process-wide setting (tests fix it once, before they start threads).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tolv {

// Day number: days since 28 December 1800 (1 January 1801 is 4, 1 January
// 2000 is 72687); 0 is "no date". Time number: hundredths of a second since
// midnight plus 1 (midnight is 1); 0 is "no time".
using DayNumber = int32_t;
using TimeNumber = int32_t;

// The runtime's DATE(month, day, year): months past 12 or below 1 roll the
// year, day 0 is the last day of the previous month, days past the month's
// end roll forward. Returns 0 for years outside 1801..9999.
DayNumber makeDate(int month, int day, int year);
// The calendar date of a day number; 0 (or negative) gives 0/0/0.
int yearOf(DayNumber d);
int monthOf(DayNumber d);
int dayOf(DayNumber d);
struct Ymd {
  int year = 0, month = 0, day = 0;
};
Ymd toYmd(DayNumber d);
bool isValidDate(int year, int month, int day);
// A date as a person types it on the host's command line: yyyy-mm-dd,
// dd/mm/yyyy or yyyymmdd, a day of the calendar (years 1801..9999); blank
// or "0" is no date (0). nullopt for anything else: a bare day number is
// refused, since "20240315" would otherwise be a day far past the calendar.
std::optional<DayNumber> readTypedDate(std::string_view text);
int daysInMonth(int year, int month);
// 0 = Sunday ... 6 = Saturday, as the runtime's day % 7.
int dayOfWeek(DayNumber d);

TimeNumber makeTime(int hours, int minutes, int seconds, int hundredths = 0);
struct Hms {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
Hms toHms(TimeNumber t);

// The clock. today() and clockTime() read the injectable source: the system
// clock in local time unless a test fixed it.
struct DateTime {
  DayNumber date = 0;
  TimeNumber time = 0;
};
using ClockSource = std::function<DateTime()>;
void setClock(ClockSource source);  // empty function: back to the system clock
void fixClock(DayNumber date, TimeNumber time);
DayNumber today();
TimeNumber clockTime();

}  // namespace tolv
