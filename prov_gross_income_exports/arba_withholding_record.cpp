// The ARBA withholding record.
#include "prov_gross_income_exports/arba_withholding_record.h"

namespace tolv::ib::arba {

// Writes one withholding by passing its six texts to kWithholding in the order of the layout's
// fields, since position alone pairs a value with its form.
std::string withholdingLine(std::string_view cuit, std::string_view date, std::string_view pointOfSale,
                            std::string_view number, std::string_view amount, std::string_view operation) {
  return kWithholding.line({std::string(cuit), std::string(date), std::string(pointOfSale), std::string(number),
                            std::string(amount), std::string(operation)});
}

}  // namespace tolv::ib::arba
