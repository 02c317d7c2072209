// System parameters by name from XPARAMETROS, through the data library's
// one parameters object XPARAM (a cache shared by every thread), with the
// interactive offer to add a missing parameter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/values.h"

namespace tolv {

// A parameter's value of variable kind: text (STRING, MEMO, FOLDER and a
// missing parameter), whole number (INTEGER, DATE, TIME) or a floating-point
// number (DECIMAL). The caller converts it as it needs; a number read from
// an empty text is 0.
struct ParamValue {
  enum class Kind { Text, Whole, Real };
  Kind kind = Kind::Text;
  std::string text;
  int64_t whole = 0;
  double real = 0;

  std::string asText() const;     // whole numbers as digits, reals as plain decimal text
  Decimal asDecimal() const;      // a text read as a number (0 when not numeric)
  int64_t asLong() const;         // cut toward zero
};

ParamValue GetParam(std::string_view name);

}  // namespace tolv
