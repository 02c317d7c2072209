// Day and time numbers and the clock. The calendar arithmetic is the standard
// library's (proleptic Gregorian, which is what the runtime's day numbers
// count from 28 December 1800 on).
#include <ctime>
#include <mutex>
#include <chrono>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

using namespace std::chrono;

// Converts dates and times to and from plain numbers and supplies the current moment. Zero stands
// for no date or no time: valid day numbers start at 1, and makeTime adds one. today and clockTime
// both go through now, which uses the source set by setClock, or the system clock when there is
// none.
constexpr sys_days kEpoch = sys_days{year{1800} / December / 28};
constexpr sys_days kLastDay = sys_days{year{9999} / December / 31};
constexpr int kFirstYear = 1801, kLastYear = 9999;

// Rounds down where C++ division cuts toward zero: floorDiv(-1, 12) is -1, which the month carry
// in makeDate needs.
long floorDiv(long a, long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::mutex clockMutex;
ClockSource clockSource;  // empty: the system clock

DateTime systemNow() {
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  // The local calendar and clock of a second are worked out once: a posting
  // reads the clock for every row it writes.
  thread_local std::time_t lastSecs = -1;
  thread_local DayNumber lastDate = 0;
  thread_local std::tm local{};
  if (secs != lastSecs) {
    localtime_r(&secs, &local);
    lastDate = makeDate(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    lastSecs = secs;
  }
  // Taken afresh on each call, outside the per-second cache: 567 ms gives 56.
  auto centis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  DateTime dt;
  dt.date = lastDate;
  dt.time = makeTime(local.tm_hour, local.tm_min, local.tm_sec, int(centis));
  return dt;
}

DateTime now() {
  ClockSource source;
  {
    // The source is copied under the lock and called after it is released, so a source may itself
    // call setClock without deadlock.
    std::lock_guard lock(clockMutex);
    source = clockSource;
  }
  return source ? source() : systemNow();
}

}  // namespace

// Months and days outside their range carry over: month 0 is December of the year before, and day
// 0 the last day of the previous month. The day carry can leave the range after the year has
// passed its check, hence the second test.
DayNumber makeDate(int monthNumber, int dayNumber, int yearNumber) {
  long m0 = long(monthNumber) - 1;
  long y = long(yearNumber) + floorDiv(m0, 12);
  unsigned m = unsigned(m0 - floorDiv(m0, 12) * 12) + 1;
  if (y < kFirstYear || y > kLastYear) return 0;
  sys_days d = sys_days{year{int(y)} / month{m} / 1} + days{long(dayNumber) - 1};
  if (d <= kEpoch || d > kLastDay) return 0;
  return DayNumber((d - kEpoch).count());
}

Ymd toYmd(DayNumber d) {
  if (d <= 0 || kEpoch + days{d} > kLastDay) return {};
  year_month_day ymd{kEpoch + days{d}};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

int yearOf(DayNumber d) { return toYmd(d).year; }
int monthOf(DayNumber d) { return toYmd(d).month; }
int dayOf(DayNumber d) { return toYmd(d).day; }

// Nothing carries here, unlike in makeDate: 30 February is refused.
bool isValidDate(int y, int m, int d) {
  if (y < kFirstYear || y > kLastYear || m < 1 || m > 12 || d < 1) return false;
  return year_month_day{year{y}, month{unsigned(m)}, day{unsigned(d)}}.ok();
}

int daysInMonth(int y, int m) {
  if (m < 1 || m > 12) return 0;
  return int(unsigned(year_month_day_last{year{y}, month_day_last{month{unsigned(m)}}}.day()));
}

// Day 0, 28 December 1800, was a Sunday, so 0 is Sunday; the second remainder keeps negative
// numbers within 0..6.
int dayOfWeek(DayNumber d) { return int(((d % 7) + 7) % 7); }

// Hundredths since midnight plus one: midnight is 1 and 12:30:00 is 4500001.
TimeNumber makeTime(int hours, int minutes, int seconds, int hundredths) {
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

Hms toHms(TimeNumber t) {
  if (t <= 0) return {};
  int c = t - 1;
  return {c / 360000, c / 6000 % 60, c / 100 % 60, c % 100};
}

void setClock(ClockSource source) {
  std::lock_guard lock(clockMutex);
  clockSource = std::move(source);
}

void fixClock(DayNumber date, TimeNumber time) {
  setClock([date, time] { return DateTime{date, time}; });
}

DayNumber today() { return now().date; }
TimeNumber clockTime() { return now().time; }

std::optional<DayNumber> readTypedDate(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Blank text is a successful answer of 0, distinct from nullopt for text that is no date.
  if (text.empty() || text == "0") return 0;
  auto digits = [&](size_t at, size_t count, int& value) {
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int y = 0, m = 0, d = 0;
  bool shaped = false;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    shaped = digits(0, 4, y) && digits(5, 2, m) && digits(8, 2, d);
  else if (text.size() == 10 && text[2] == '/' && text[5] == '/')
    shaped = digits(0, 2, d) && digits(3, 2, m) && digits(6, 4, y);
  else if (text.size() == 8)
    shaped = digits(0, 4, y) && digits(4, 2, m) && digits(6, 2, d);
  // The validity check must come before makeDate, which would turn 30/02/2024 into 1 March.
  if (!shaped || y < 1801 || y > 9999 || !isValidDate(y, m, d)) return std::nullopt;
  return makeDate(m, d, y);
}

}  // namespace tolv
