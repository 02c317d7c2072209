// Helpers that the rate-roll imports share: reading a rate as the rolls
// write it. Pure functions, safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolv {

// A rate of a roll (a percentage) in hundredths: 150 is 1.50. The text may
// carry blanks around it and marks its decimals with a point or, as the
// provinces' rolls do, a comma ("1,50"); more than two decimals are rounded
// half away from zero ("1.505" is 1.51). Blanks alone are 0. Anything else
// (letters, a sign, two marks, a value of 100000 or more, which a rate of
// DECIMAL(7,2) cannot hold) is no rate: nullopt.
std::optional<int32_t> readRollRate(std::string_view text);

// The largest rate, in hundredths, that a party's rate row holds: its Porc
// is DECIMAL(7,4), 999.9999 at most.
inline constexpr int32_t kMostPartyRate = 99999;

// Why a rate of a roll cannot be applied to a party, as a line's refusal
// says it: `what` names the cell ("la alícuota de percepción (columna 8)"),
// `read` is readRollRate's answer for it and `shown` the cell as the refusal
// quotes it. Empty when the rate can be applied.
std::string partyRateProblem(std::string_view what, const std::optional<int32_t>& read, std::string_view shown);

}  // namespace tolv
