// Procesar_Compras: the purchases vouchers file "Compras.Csv" (line type 0)
// and then its rates file "Compras_Alicuotas.Csv" (line type 4), of the
// vouchers that move the purchases book and the tax books, without the
// suppliers the user excluded.
#include <array>

#include "afip_info/afip_conventions.h"
#include "afip_info/reg_info_vtas_compras_csv.h"
#include "afip_info/regime_forms.h"
#include "platform/datalib.h"

namespace tolv {

using namespace regime;

uint8_t RegInfoVtasComprasCsv::Procesar_Compras() {
  return writeBook(Book::Purchases, kPurchasesFile, kPurchaseRatesFile, [this] { purchaseVoucher(); },
                   [this](const RateLine& r) {
                     PurchaseRateLine = {r.typeCode,       r.pointOfSale, r.voucherNumber, r.documentCode,
                                         r.documentNumber, r.base,        r.rateCode,      r.vat};
                     writeLine(kPurchaseRateLine);
                   });
}

void RegInfoVtasComprasCsv::purchaseVoucher() {
  const int32_t idTrans = CBT.Id_Trans;
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = CBT.Id_Proveedor;
  ACCESS_PROVEEDORES.Fetch(PROVEEDORES_Record::PORID);
  // A voucher without a CUIT of its own takes its supplier's (in the
  // buffer only; the voucher row keeps what it has).
  CBT.Cuit = purchaseCuit(CBT.Cuit, CBT.Id_Proveedor, PROVE.Cuit);
  const Decimal& rate = CBT.Cotizacion;
  std::array<std::string, kPurchaseColumns> f;
  std::vector<RateLine> lines;
  try {
    const std::string type = typeCode(CBTT.Id_Tributario);
    const Document doc = purchaseDocument(type, IVA.Id_Tributario, CBT.Cuit, CBT.Imp_Total);
    const std::string docCode = sub(doc.code, 1, 2);
    const std::string docNumber = documentNumberForm(doc.cuit);
    lines = voucherRateLines(type, pointOfSaleForm(CBT.Id_Sucursal), purchaseWithZeroVatLine(type), idTrans);
    for (RateLine& r : lines) {
      r.documentCode = docCode;
      r.documentNumber = docNumber;
    }
    if (afip::codeMissing(CBTT.Id_Tributario)) {
      afip::refusalBox("Falta completar el código tributaro al tipo de cbte. " + clip(CBT.Id_Tipo_Cbte) +
                       "|Transacción: " + std::to_string(idTrans));
      return;
    }
    if (afip::cuitFails(CBT.Cuit)) {
      afip::refusalBox("Cuit inválido. " + clip(CBT.Cuit) + " |Transacción: " + std::to_string(idTrans));
      return;
    }

    const bool zeroed = purchaseWithoutNonTaxed(type);
    f[0] = dateForm(CBT.Fecha_Imputacion);
    f[1] = type;
    f[2] = CBT.Id_Sucursal == 0 ? "00001" : pointOfSaleForm(CBT.Id_Sucursal);
    f[3] = voucherNumberForm(CBT.Comprobante_Nro);
    f[4] = "";
    f[5] = docCode;
    f[6] = docNumber;
    f[7] = sub(CBT.Destinatario, 1, 30);
    f[8] = amountForm(CBT.Imp_Total, rate);
    f[9] = zeroed ? std::string(kZeros) : amountForm(CBT.Imp_NoGravado, rate);
    f[10] = zeroed ? std::string(kZeros) : amountForm(CBT.Imp_Exento, rate);
    f[11] = kZeros;
    f[12] = kZeros;
    f[13] = amountForm(CBT.Imp_Percep, rate);
    f[14] = kZeros;
    f[15] = kZeros;
    f[16] = sub(VMON.Id_Tributario, 1, 3);
    f[17] = afip::exchangeRateForm(rate);
    f[18] = std::to_string(lines.size());
    // The exempt amount of the voucher decides, also where column 11 shows zeros.
    f[19] = !amountOfForm(f[9]).isZero() ? "N" : !CBT.Imp_Exento.isZero() ? "E" : "";
    f[20] = amountForm(CBT.Imp_IVA + CBT.Imp_IVA2 + CBT.Imp_IVA3, rate);
    f[21] = kZeros;
    f[22] = kPurchaseInfo;
  } catch (const DecimalOverflow& e) {
    refuseOverflow(e, idTrans);
    return;
  }

  PurchaseLine = f;
  writeLine(kPurchaseLine);
  RateLines.insert(RateLines.end(), lines.begin(), lines.end());
  showLine(PurchaseLine[0], PurchaseLine[7]);
}

}  // namespace tolv
