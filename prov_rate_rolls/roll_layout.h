// How a province's rate roll is read, written as a table instead of a loop:
// where a line keeps its CUIT and its rates (';'-separated cells or fixed
// positions), the form each value takes, the marks that leave a line out,
// and the marks that change its rates. One reader, readLayoutLine(), reads
// any of them; a new province is one more RollLayout.
//
// Pure data and a pure function, safe on any thread; the cells buffer is the
// caller's and is reused from line to line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prov_rate_rolls/client_side_rates.h"

namespace tolv {

// Where a value stands: cell n (numbered from 1) of a cells layout, or the
// positions from..to (counted from 1) of a fixed layout. 0 = not read.
struct RollField {
  int from = 0;
  int to = 0;
  constexpr bool used() const { return from != 0; }
};

// What a rate or coefficient looks like in the roll.
enum class RollValueForm : uint8_t {
  None,            // not in the roll: 0
  Number,          // a number, a point or a comma marking the decimals
  DigitDecimals,   // one integer digit at `from`, any separator, two decimals at from+2..from+3 ("1,50")
};

struct RollValue {
  RollField at;
  RollValueForm form = RollValueForm::None;
};

// A line is left out when the field, without trailing blanks (and in
// capitals where anyCase), is one of the values.
struct RollSkip {
  RollField at;
  std::array<std::string_view, 2> values{};
  bool anyCase = false;
};

struct RollLayout {
  bool cells = true;        // ';'-separated cells; false: fixed positions
  bool quotes = false;      // a cell may be enclosed in '"', and ';' inside belongs to it
  RollField cuit;
  bool cuitIsNumber = false;  // compared as a whole number (leading zeros do not count)
  RollValue percepcion;
  RollValue retencion;      // Form None with `sameRate`: the perception's value
  bool sameRate = false;
  RollValue coeficiente;    // five decimals
  // A single character that makes both rates 0 ("B").
  RollField zeroMark;
  char zeroMarkChar = 0;
  // A letter that says which side the line's one rate belongs to: `sideChar`
  // makes it a perception rate, anything else a withholding rate.
  RollField sideLetter;
  char sideChar = 0;
  // A mark that keeps the rate whole; any other halves it.
  RollField wholeMark;
  std::string_view wholeValue;
  std::array<RollSkip, 3> skips{};
  // The least and most cells a line of a cells layout may have (0 = any).
  int leastCells = 0;
  int mostCells = 0;
  const char* name = "";  // the roll, as messages name it
};

// Reads one line (trailing blanks are not part of it). A blank line, and a
// first line whose CUIT is not written as one (the roll's heading), read as
// no data line and are not listed. A line left out by a skip mark is a data
// line that is not listed. Any other line must carry a CUIT written as
// digits (with dashes or blanks where the CUIT is text) and values of their
// form; otherwise false, with `problem` saying why.
bool readLayoutLine(const RollLayout& layout, std::string_view record, bool firstLine,
                    std::vector<std::string>& cells, RollLine& line, std::string& problem);

// The cells of a line split at ';'. A '"' is dropped wherever it stands;
// with `quotes` it also opens and closes a stretch whose ';' do not separate.
void splitRollCells(std::string_view line, bool quotes, std::vector<std::string>& cells);

// The same cells as views, for a reader of millions of lines: of the line
// itself, or of the cells' own copy of it when it has a '"' to drop. Valid
// while the line is and until the next split; reused from line to line, so
// a line costs no allocation.
class RollCells {
 public:
  void split(std::string_view line, bool quotes);
  size_t size() const { return cells_.size(); }
  bool empty() const { return cells_.empty(); }
  std::string_view operator[](size_t i) const { return cells_[i]; }
  std::string_view back() const { return cells_.back(); }

 private:
  std::vector<std::string_view> cells_;
  std::vector<size_t> ends_;  // where each cell ends in text_, while a quoted line is split
  std::string text_;          // the line without its '"'
};

// A CUIT as a whole number: its digits without leading zeros, blanks around
// allowed; "" when it is no plain number (dashes, letters) or is 0.
std::string cuitNumberKey(std::string_view text);

// A coefficient in hundred-thousandths (0.1234 is 12340), as the rolls
// write it; nullopt when it is no number or too large for DECIMAL(9,5).
std::optional<int32_t> readRollCoefficient(std::string_view text);

}  // namespace tolv
