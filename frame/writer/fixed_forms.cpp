// The value forms of fixed-width export files.
#include "frame/writer/fixed_forms.h"

#include <string>

#include "frame/writer/export_forms.h"

namespace tolv {

std::string dateDigits(DayNumber date) {
  if (date == 0) return "00000000";
  return format(int64_t{date}, "d12");
}

std::string dateDigitsOrBlanks(DayNumber date) { return format(int64_t{date}, "D12"); }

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
  // The picture fills a width it cannot hold with "#": a field like that
  // would pass for data, so the amount is refused instead.
  const std::string text = format(amount.rounded(2) * Decimal(100), "n0" + std::to_string(width));
  if (text.find('#') != std::string::npos || charLength(text) != static_cast<size_t>(width))
    throw ValueRefused(std::string(what) + " " + amount.toShortString() + " no cabe en " + std::to_string(width) +
                       " caracteres");
  return text;
}

}  // namespace tolv
