// System parameters by name from XPARAMETROS, through the data library's
// one parameters object XPARAM (a cache shared by every thread), with the
// interactive offer to add a missing parameter.
//
// Every function may be called from any thread: the cache is read and
// extended under XPARAM's own lock, and a reader always works on its own copy
// of the entry it found. The message boxes and the ask window are modal to
// the calling thread's window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/decimal.h"

namespace tolv {

struct ParamEntry;  // the data library's cache entry (platform/datalib.h)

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

  static ParamValue ofText(std::string_view text);
  static ParamValue ofWhole(int64_t whole);
  static ParamValue ofReal(double real);

  std::string asText() const;     // whole numbers as digits, reals as plain decimal text
  Decimal asDecimal() const;      // a text read as a number (0 when not numeric)
  int64_t asLong() const;         // cut toward zero
};

// The value of the parameter of that name (trailing blanks removed,
// capitals, cut to 20 characters). A missing one is reported; in XPARAM's
// interactive mode the user may add it at once (AskParamValue), and it is
// then read again. Otherwise an empty text.
ParamValue GetParam(std::string_view name);

// The entry's value by the given type (compared in capitals without trailing
// blanks): STRING as its 40 characters, blank-padded; INTEGER, DATE and TIME
// as whole numbers (day and time numbers); DECIMAL as a floating-point
// number; MEMO as its 5000 characters; FOLDER as an empty text. Any other
// type is reported and ends the procedure with the runtime's stop message.
ParamValue ConvertParamType(const ParamEntry& entry, std::string_view type);

// Runs the window "Actualizar la Tabla xParametros" (P29$ASKWINDOW) for a
// missing parameter: 0 when the user entered it and it was stored, 3 when
// storing failed, 5 when the user cancelled.
uint8_t AskParamValue(std::string_view name);

// Adds a parameter to XPARAMETROS (in XPARAM's current data set) and to the
// cache: 0 when done; 3 when the name is cached already, the type is unknown
// or the row cannot be inserted (each reported in a box). The row is
// inserted first and the cache entry added only after that succeeded, so a
// failure leaves the cache as it was. The value is converted by the type:
// INTEGER cut toward zero, DECIMAL rounded to 4 places, DATE and TIME as day
// and time numbers, STRING and MEMO as text; FOLDER stores none.
uint8_t SetDatos(std::string_view name, std::string_view type, std::string_view description,
                 std::string_view secondName, const ParamValue& value, int16_t smallNumber = 0,
                 std::string_view longText = "");

// Fills XPARAM's cache from XPARAMETROS (the rows of XPARAM's current data
// set) unless that was done for the current database already. GetParam calls
// it; a procedure need not. Entries already cached are kept as they are.
void LoadParams();
// Loads again on the next call (after the host named another database, or a
// test cleared the cache).
void ForgetParamsLoaded();

}  // namespace tolv
