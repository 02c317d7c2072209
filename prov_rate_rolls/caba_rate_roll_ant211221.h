// IB:CABA:Import:Porc:Ant211221: the client-side import of the earlier
// Buenos Aires City rate roll, lines of ';'-separated cells with the CUIT in
// the fourth, the perception rate in the eighth and the withholding rate in
// the ninth. The window and the run are the client-side import's
// (client_side_rates.h); this unit adds the layout.
//
// One window object per call, on the calling thread; the layout's reader is
// a pure function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "prov_rate_rolls/client_side_rates.h"
#include "prov_rate_rolls/roll_layout.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void IB_CABA_Import_Porc_Ant211221();

// Reads one line of the roll (trailing blanks are not part of it). A blank
// line reads as the CUIT "0" with both rates 0 and is no data line; the
// first line of the roll may be its heading (a fourth cell that is no
// number and no rate in the eighth or ninth), which reads as its fourth cell
// ("0" when it has none) with both rates 0 and is no data line either. Any
// other line must have its nine cells and rates that are numbers, and the
// first line that is no heading a CUIT written as one (digits, dashes and
// blanks); otherwise false, with `problem` saying why. The cells of a line:
// ';' ends a cell, '"' is dropped wherever it stands (a ';' between quotes
// still ends a cell); a line with n ';' has n + 1 cells. `cells` (views of
// the line) is reused from line to line.
bool readCabaAnt211221Line(std::string_view record, bool firstLine, RollCells& cells, RollLine& line,
                           std::string& problem);

// The procedure's window object (P155$WINDOW).
class CabaRateRollAnt211221 : public ClientSideRateWindow {
 public:
  CabaRateRollAnt211221();

 protected:
  bool readRollLine(std::string_view record, long lineNumber, RollLine& line, std::string& problem) override;

 private:
  RollCells cells_;
};

}  // namespace tolv
