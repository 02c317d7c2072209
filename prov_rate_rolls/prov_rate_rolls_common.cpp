// Reading a roll's rate.
#include "prov_rate_rolls/prov_rate_rolls_common.h"

namespace tolv {

std::optional<int32_t> readRollRate(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  if (begin == end) return 0;
  // A DECIMAL(7,2) holds five whole digits.
  constexpr int64_t kLimit = 9999999;
  int64_t whole = 0;
  int wholeDigits = 0;
  int64_t decimals = 0;  // the first two decimals, in hundredths
  int decimalDigits = 0;
  bool roundUp = false;
  bool mark = false;
  for (size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (c == '.' || c == ',') {
      if (mark) return std::nullopt;
      mark = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    int digit = c - '0';
    if (!mark) {
      whole = whole * 10 + digit;
      // The limit is tested after each digit, so a very long run of digits is refused before whole
      // can overflow. 99999 gives 9999900 and passes; 100000 gives 10000000 and is refused.
      // Leading zeros never trip it.
      if (whole * 100 > kLimit) return std::nullopt;
      ++wholeDigits;
    } else {
      if (decimalDigits < 2) decimals = decimals * 10 + digit;
      // Only the third decimal decides the rounding; later ones are merely checked to be digits,
      // so "1.5049" stays 150.
      if (decimalDigits == 2) roundUp = digit >= 5;
      ++decimalDigits;
    }
  }
  // A mark with no digit on either side is refused, while ",5" reads as 50 and "5," as 500.
  if (wholeDigits == 0 && decimalDigits == 0) return std::nullopt;
  if (decimalDigits == 1) decimals *= 10;
  int64_t hundredths = whole * 100 + decimals + (roundUp ? 1 : 0);
  // Rounding can still pass the limit: "99999.995" becomes 10000000.
  if (hundredths > kLimit) return std::nullopt;
  return static_cast<int32_t>(hundredths);
}

std::string partyRateProblem(std::string_view what, const std::optional<int32_t>& read, std::string_view shown) {
  if (!read) return std::string(what) + " no es un número: " + std::string(shown);
  // A larger rate cannot be written to the party's row.
  if (*read > kMostPartyRate) return std::string(what) + " es mayor que 999,99: " + std::string(shown);
  return {};
}

}  // namespace tolv
