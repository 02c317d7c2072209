// IB:CABA:Import:Porc:Ant211221: the layout of the earlier Buenos Aires
// City roll and its window.
#include "prov_rate_rolls/caba_rate_roll_ant211221.h"

#include <optional>

#include "frame/writer/export_forms.h"
#include "platform/datalib.h"
#include "prov_rate_rolls/prov_rate_rolls_common.h"
#include "prov_rate_rolls/roll_layout.h"

namespace tolv {

namespace {

// The cells the layout reads.
constexpr size_t kCuitCell = 4;
constexpr size_t kPerceptionCell = 8;
constexpr size_t kWithholdingCell = 9;
// The most cells a line of the layout has; a line with more is two lines run
// together or another roll.
constexpr size_t kMostCells = 12;

}  // namespace

namespace {

// A rate cell that holds a rate: the heading's titles do not.
template <class Cells>
bool holdsRate(const Cells& cells, size_t cell) {
  return cells.size() >= cell && !trim(cells[cell - 1]).empty() && readRollRate(cells[cell - 1]).has_value();
}

// A CUIT as a roll writes it: digits, with or without dashes and blanks.
bool writtenAsCuit(std::string_view text) {
  bool digit = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != ' ') {
      return false;
    }
  }
  return digit;
}

// The reading of a line, on the cells as views (the run's) or as texts.
bool readLine(std::string_view record, bool firstLine, RollCells& cells, RollLine& line, std::string& problem) {
  size_t last = record.find_last_not_of(' ');
  std::string_view text = last == std::string_view::npos ? std::string_view() : record.substr(0, last + 1);
  line.percepcion = 0;
  line.retencion = 0;
  line.data = true;
  if (text.empty()) {
    // A blank line (the end of a file often has one) lists nobody.
    line.cuit = "0";
    line.data = false;
    return true;
  }
  // A roll saved in UTF-16 (or any file that is not text) is told as such,
  // before it could pass for a heading.
  problem.clear();
  if (problem = controlCharacterProblem(text); !problem.empty()) return false;
  cells.split(text, false);
  const std::string_view cuit = cells.size() >= kCuitCell ? std::string_view(cells[kCuitCell - 1]) : std::string_view();
  if (firstLine && !(cells.size() >= kCuitCell && isNumeric(cuit)) && !holdsRate(cells, kPerceptionCell) &&
      !holdsRate(cells, kWithholdingCell)) {
    // The roll's heading: it names its columns and matches nobody. A first
    // line with a rate is a data line, whatever its CUIT holds.
    line.cuit = cells.size() >= kCuitCell ? cuit : std::string_view("0");
    line.data = false;
    return true;
  }
  if (cells.size() < kWithholdingCell) {
    problem = "tiene " + std::to_string(cells.size()) + (cells.size() == 1 ? " columna" : " columnas") +
              " y las líneas del padrón tienen al menos " + std::to_string(kWithholdingCell);
    return false;
  }
  // A separator ending the line leaves no cell after it.
  const size_t used = std::string_view(cells.back()).empty() ? cells.size() - 1 : cells.size();
  if (used > kMostCells) {
    problem = "tiene " + std::to_string(used) + " columnas y las líneas del padrón tienen a lo sumo " +
              std::to_string(kMostCells);
    return false;
  }
  if (firstLine && !writtenAsCuit(cuit)) {
    // Where the heading would stand: a line that is neither it nor a
    // taxpayer's is refused rather than passed over as the titles.
    problem = "el CUIT (columna 4) no es un número: " + quotedExactly(cuit);
    return false;
  }
  const std::string_view perceptionText = cells[kPerceptionCell - 1];
  const std::optional<int32_t> perception = readRollRate(perceptionText);
  if (!perception || *perception > kMostPartyRate) {
    problem = partyRateProblem("la alícuota de percepción (columna 8)", perception, quotedExactly(perceptionText));
    return false;
  }
  const std::string_view withholdingText = cells[kWithholdingCell - 1];
  const std::optional<int32_t> withholding = readRollRate(withholdingText);
  if (!withholding || *withholding > kMostPartyRate) {
    problem = partyRateProblem("la alícuota de retención (columna 9)", withholding, quotedExactly(withholdingText));
    return false;
  }
  line.cuit = cuit;
  line.percepcion = *perception;
  line.retencion = *withholding;
  return true;
}

}  // namespace

bool readCabaAnt211221Line(std::string_view record, bool firstLine, RollCells& cells, RollLine& line,
                           std::string& problem) {
  return readLine(record, firstLine, cells, line, problem);
}

CabaRateRollAnt211221::CabaRateRollAnt211221() : ClientSideRateWindow(kCabaAnt211221Form) {}

bool CabaRateRollAnt211221::readRollLine(std::string_view record, long lineNumber, RollLine& line,
                                         std::string& problem) {
  // A line longer than the record never comes here: the reading refuses it.
  return readCabaAnt211221Line(record, lineNumber == 1, cells_, line, problem);
}

void IB_CABA_Import_Porc_Ant211221() { runProcedureWindow<CabaRateRollAnt211221>(); }

}  // namespace tolv
