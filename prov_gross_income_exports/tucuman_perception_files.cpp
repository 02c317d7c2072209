// The Tucumán perception files' lines.
#include "prov_gross_income_exports/tucuman_perception_files.h"

namespace tolv::ib::tucuman {

// Compares the trimmed code as text, not as a number, so "201" gives "01" but an unpadded "1"
// falls through to "99". The withholding side also relies on this table, through voucherCode().
std::string voucherType(std::string_view afipCode) {
  static constexpr std::string_view kTypes[][2] = {
      {"01", "01"}, {"201", "01"}, {"02", "02"}, {"202", "02"}, {"03", "03"}, {"203", "03"},
      {"06", "06"}, {"206", "06"}, {"07", "07"}, {"207", "07"}, {"08", "08"}, {"208", "08"},
  };
  const std::string code = trim(afipCode);
  for (const auto& t : kTypes)
    if (code == t[0]) return std::string(t[1]);
  return "99";
}

std::string datosLine(const PerceptionRow& row) {
  // Nine values fill ten fields: the fixed "80" takes none, so the CUIT directly follows the date.
  return kDatosLayout.line({row.fecha, row.cuit, voucherType(row.tipoAfip), sub(clip(row.letra), 1, 1),
                            row.tipoSucursal, row.comprobanteNro, row.baseImponible, row.porc, row.importe});
}

std::string retPerLine(const Customer& c) {
  // A postcode "0" (none given) is written as it is, at the field's right.
  return kRetPerLayout.line({c.cuit, c.name, c.address, c.doorNumber, c.town, c.province, trim(c.postcode)});
}

std::string ncFactLine(std::string_view notePointOfSale, std::string_view noteNumber,
                       std::string_view invoicePointOfSale, std::string_view invoiceNumber,
                       std::string_view invoiceAfipCode) {
  // From "201" this takes "01", from "01" only "1", which the field's zero filling brings back to
  // "01".
  std::string type = sub(clip(invoiceAfipCode), 2, 2);
  // A code of fewer than two characters leaves nothing, and the field then reads "00".
  if (trim(type).empty()) type = "0";
  return kNcFactLayout.line({std::string(notePointOfSale), std::string(noteNumber), std::string(invoicePointOfSale),
                             std::string(invoiceNumber), type});
}

}  // namespace tolv::ib::tucuman
