// The purchases file of the RG 1361/2002 registration, "Compras_AAAAMM.txt"
// (kVoucherLine and kTotalsLine): the sales layout over the vouchers of the purchases
// book, with the voucher's own branch id as the point of sale.
#include "afip_info/export_rg1361.h"
#include "afip_info/rg1361_voucher_lines.h"

namespace tolv {

namespace {

using rg1361::Refusal;
using rg1361::VoucherSource;

std::string purchasesRefusal(Refusal refusal, const VoucherSource& v) {
  const std::string id = std::to_string(v.idTrans);
  switch (refusal) {
    case Refusal::TypeCode:
      return "Falta completar el código tributaro al tipo de cbte: " + v.idTipoCbte + "|Transacción: Compras " + id;
    case Refusal::Cuit:
      return "Cuit inválido.|Transacción: Compras " + id;
    case Refusal::VatCode:
      return "Falta completar el código tributaro en la tabla de categorias de iva: " + v.idIva +
             "|Transacción: Compras " + id;
    case Refusal::CurrencyCode:
      return "Falta completar el código tributaro a la moneda: " + v.idMoneda + "|Transacción: Compras " + id;
  }
  return {};
}

const rg1361::VoucherBook kPurchasesBook{rg1361::Book::Purchases, "Compras", &purchasesRefusal};

}  // namespace

uint8_t ExportRG1361::PurchaseRecords() {
  return writeVoucherBook(kPurchasesBook, rg1361::fileName(".\\Compras_", Loc_Periodo));
}

uint8_t ExportRG1361::PurchaseTotalsRecord() {
  writeRecord(rg1361::totalsLine(periodDigits(), Totals, CompanyCuit));
  return 0;
}

}  // namespace tolv
