// A client-side window whose roll is read by a layout table.
#include "prov_rate_rolls/province_rate_rolls.h"

namespace tolv {

LayoutRateWindow::LayoutRateWindow(const RateRollForm& form, const RollLayout& layout)
    : ClientSideRateWindow(form), Layout(&layout) {}

bool LayoutRateWindow::readRollLine(std::string_view record, long lineNumber, RollLine& line,
                                    std::string& problem) {
  return readLayoutLine(*Layout, record, lineNumber == 1, Cells, line, problem);
}

std::string LayoutRateWindow::partyKey(const std::string& cuit) const {
  return Layout->cuitIsNumber ? cuitNumberKey(cuit) : cuit;
}

}  // namespace tolv
