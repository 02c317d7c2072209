// The value forms of fixed-width export files.
#include "frame/writer/fixed_forms.h"

#include <cstdint>
#include <string>

#include "frame/writer/export_forms.h"

namespace tolv {

namespace {

// The day of the calendar as yyyymmdd, straight from its year, month and
// day (what the picture "d12" gives); false for a day the calendar does not
// hold, which the picture then writes.
bool putDateDigits(DayNumber date, std::string& out) {
  const Ymd ymd = toYmd(date);
  if (ymd.year == 0) return false;
  out.resize(8);
  const auto put = [&out](size_t at, int value, int digits) {
    for (int i = digits - 1; i >= 0; --i, value /= 10) out[at + static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(0, ymd.year, 4);
  put(4, ymd.month, 2);
  put(6, ymd.day, 2);
  return true;
}

}  // namespace

std::string dateDigits(DayNumber date) {
  if (date == 0) return "00000000";
  std::string digits;
  if (putDateDigits(date, digits)) return digits;
  return format(int64_t{date}, "d12");
}

std::string dateDigitsOrBlanks(DayNumber date) {
  std::string digits;
  if (date != 0 && putDateDigits(date, digits)) return digits;
  return format(int64_t{date}, "D12");
}

std::string lastDigits(int64_t number, int width) {
  // Unsigned negation also gives the magnitude of the most negative number.
  const uint64_t magnitude = number < 0 ? uint64_t{0} - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) >= width) return digits.substr(digits.size() - static_cast<size_t>(width));
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

std::string cuitDigits(std::string_view cuit) {
  std::string digits;
  for (char c : clip(cuit))
    if (c != '-') digits += c;
  return digits;
}

std::string cuitWithDashes(std::string_view cuit) {
  const std::string digits = cuitDigits(trim(cuit));
  if (digits.size() != 11 || digits.find_first_not_of("0123456789") != std::string::npos)
    throw ValueRefused("El CUIT " + quoted(cuit) + " no tiene 11 dígitos");
  return digits.substr(0, 2) + "-" + digits.substr(2, 8) + "-" + digits.substr(10, 1);
}

std::string centsWithSign(const Decimal& amount, int width, std::string_view what) {
  // The common case, the cents written straight from the rounded amount's
  // units: what the picture "n0<width>" gives an amount that fits.
  const Decimal cents = amount.rounded(2);
  if (cents.scale() == 2 && width > 1 && width <= 38) {
    const __int128 units = cents.units();
    const unsigned __int128 magnitude =
        units < 0 ? -static_cast<unsigned __int128>(units) : static_cast<unsigned __int128>(units);
    if (magnitude <= UINT64_MAX) {
      uint64_t rest = static_cast<uint64_t>(magnitude);
      std::string text(static_cast<size_t>(width), '0');
      size_t at = text.size();
      const size_t first = units < 0 ? 1 : 0;
      while (rest != 0 && at > first) {
        text[--at] = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
      }
      if (rest == 0) {
        if (units < 0) text[0] = '-';
        return text;
      }
    }
    // Too many digits: the picture's route refuses the amount.
  }
  // The picture fills a width it cannot hold with "#": a field like that
  // would pass for data, so the amount is refused instead.
  const std::string text = format(amount.rounded(2) * Decimal(100), "n0" + std::to_string(width));
  if (text.find('#') != std::string::npos || charLength(text) != static_cast<size_t>(width))
    throw ValueRefused(std::string(what) + " " + amount.toShortString() + " no cabe en " + std::to_string(width) +
                       " caracteres");
  return text;
}

}  // namespace tolv
