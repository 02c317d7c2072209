// Helpers that the rate-roll imports share: reading a rate as the rolls
// write it. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tolv {

// A rate of a roll (a percentage) in hundredths: 150 is 1.50. The text may
// carry blanks around it and marks its decimals with a point or, as the
// provinces' rolls do, a comma ("1,50"); more than two decimals are rounded
// half away from zero ("1.505" is 1.51). Blanks alone are 0. Anything else
// (letters, a sign, two marks, a value of 100000 or more, which a rate of
// DECIMAL(7,2) cannot hold) is no rate: nullopt.
std::optional<int32_t> readRollRate(std::string_view text);

}  // namespace tolv
