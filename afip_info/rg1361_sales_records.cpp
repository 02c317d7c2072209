// The sales file of the RG 1361/2002 export: "Cabecera_AAAAMM.txt" in the
// duplicates mode, "Ventas_AAAAMM.txt" in the registration mode, the same
// lines under either name (kVoucherLine and kTotalsLine).
#include "afip_info/export_rg1361.h"
#include "afip_info/rg1361_voucher_lines.h"

namespace tolv {

namespace {

using rg1361::Refusal;
using rg1361::VoucherSource;

std::string salesRefusal(Refusal refusal, const VoucherSource& v) {
  const std::string id = std::to_string(v.idTrans);
  switch (refusal) {
    case Refusal::TypeCode:
      return "Falta completar el código tributaro al tipo de cbte.|Transacción: Ventas: " + id +
             " Tipo de Cbte: " + v.idTipoCbte;
    case Refusal::Cuit:
      return "Cuit inválido.|Transacción: Ventas " + id;
    case Refusal::VatCode:
      return "Falta completar el código tributaro en la tabla de categorias de iva.|Transacción: Ventas " + id +
             " Iva: " + v.idIva;
    case Refusal::CurrencyCode:
      return "Falta completar el código tributaro a la moneda.|Transacción: Ventas " + id + " Moneda: " + v.idMoneda;
  }
  return {};
}

const rg1361::VoucherBook kSalesBook{rg1361::Book::Sales, "Ventas", &salesRefusal};

}  // namespace

uint8_t ExportRG1361::SalesHeaderRecords() {
  const std::string name = rg1361::fileName(Loc_Tipo == "D" ? ".\\Cabecera_" : ".\\Ventas_", Loc_Periodo);
  return writeVoucherBook(kSalesBook, name);
}

uint8_t ExportRG1361::SalesTotalsRecord() {
  writeRecord(rg1361::totalsLine(periodDigits(), Totals, CompanyCuit));
  return 0;
}

}  // namespace tolv
