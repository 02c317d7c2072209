// The value forms of fixed-width export files.
#include "frame/writer/fixed_forms.h"

#include <string>

namespace tolv {

std::string dateDigits(DayNumber date) {
  if (date == 0) return "00000000";
  return format(int64_t{date}, "d12");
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

}  // namespace tolv
