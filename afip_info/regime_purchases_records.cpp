// Procesar_Compras: the purchases vouchers file "Compras.Csv" and then its
// rates file "Compras_Alicuotas.Csv", of the
// vouchers that move the purchases book and the tax books, without the
// suppliers the user excluded.
#include <array>

#include "afip_info/afip_conventions.h"
#include "afip_info/reg_info_vtas_compras_csv.h"
#include "afip_info/regime_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/valores_monedas.h"

namespace tolv {

using namespace regime;

// Builds each purchase voucher's line and hands it on with its VAT rate lines. Procesar_Compras
// supplies writeBook with the book, both file names and two callbacks, one for a voucher and one
// for a rate line. purchaseVoucher reads shared record buffers, so the voucher, its type, VAT
// category and currency must already be loaded; it fetches the supplier itself. Checks and
// formatting all come before writeVoucher, so a refused voucher hands on neither its line nor its
// rates.
uint8_t RegInfoVtasComprasCsv::Procesar_Compras() {
  return writeBook(Book::Purchases, kPurchasesFile, kPurchaseRatesFile, [this] { purchaseVoucher(); },
                   [this](const RateLine& r) { writePurchaseRate(r); });
}

void RegInfoVtasComprasCsv::purchaseVoucher() {
  const int32_t idTrans = CBT.Id_Trans;
  // Clearing first drops the supplier of an earlier voucher, whose CUIT could otherwise pass for
  // this one's if the fetch finds no row.
  ACCESS_PROVEEDORES.Clear();
  PROVE.Id_Proveedor = CBT.Id_Proveedor;
  ACCESS_PROVEEDORES.Fetch(PROVEEDORES_Record::PORID);
  // A voucher without a CUIT of its own takes its supplier's (in the
  // buffer only; the voucher row keeps what it has).
  CBT.Cuit = purchaseCuit(CBT.Cuit, CBT.Id_Proveedor, PROVE.Cuit);
  const Decimal& rate = CBT.Cotizacion;
  std::string line;
  std::vector<RateLine> lines;
  // A return inside the lambda below leaves the lambda, not this method. The flag tells a finished
  // line from a voucher that one of the checks refused.
  bool built = false;
  if (auto why = afip::refusedValue([&] {
        const std::string type = typeCode(CBTT.Id_Tributario);
        const Document doc = purchaseDocument(type, IVA.Id_Tributario, CBT.Cuit, CBT.Imp_Total);
        const std::string docCode = sub(doc.code, 1, 2);
        const std::string docNumber = documentNumberForm(doc.cuit);
        // The rate lines are made before the voucher's line because that line states how many
        // there are.
        lines = voucherRateLines(type, pointOfSaleForm(CBT.Id_Sucursal), purchaseWithZeroVatLine(type), idTrans);
        // Both files show the same document code and number, so each rate line gets a copy.
        for (RateLine& r : lines) {
          r.documentCode = docCode;
          r.documentNumber = docNumber;
        }
        // The checks run in the order type code, CUIT, date; the first that fails shows its
        // message and ends the work on this voucher.
        if (afip::codeMissing(CBTT.Id_Tributario)) {
          afip::refusalBox("Falta completar el código tributaro al tipo de cbte. " + clip(CBT.Id_Tipo_Cbte) +
                           "|Transacción: " + std::to_string(idTrans));
          return;
        }
        // The CUIT tested may be the one filled in from the supplier above, so the message can
        // quote a number the voucher row lacks.
        if (afip::cuitFails(CBT.Cuit)) {
          afip::refusalBox("Cuit inválido. " + clip(CBT.Cuit) + " |Transacción: " + std::to_string(idTrans));
          return;
        }
        // A declaration never carries a blank date.
        if (CBT.Fecha_Imputacion == 0) {
          afip::refusalBox("Falta la fecha de imputación del comprobante " + clip(CBT.Id_Tipo_Cbte) + " " +
                           std::to_string(CBT.Comprobante_Nro) + "|Transacción: " + std::to_string(idTrans));
          return;
        }

        // The non-taxed and exempt amounts of some types are written as zeros;
        // the voucher's exempt amount decides the operation code all the same.
        const bool zeroed = purchaseWithoutNonTaxed(type);
        const std::string zeros(kZeros);
        // N wins over E: if nonTaxedShown() holds and the exempt amount is 50.00, the code is N.
        // For a zeroed type N is ruled out, so the same 50.00 gives E.
        const std::string operation = !zeroed && nonTaxedShown() ? "N" : !CBT.Imp_Exento.isZero() ? "E" : "";
        line = record(kPurchaseLine, {
                                         dateDigitsOrBlanks(CBT.Fecha_Imputacion),
                                         type,
                                         CBT.Id_Sucursal == 0 ? "00001" : pointOfSaleForm(CBT.Id_Sucursal),
                                         voucherNumberForm(CBT.Comprobante_Nro),
                                         "",  // no dispatch
                                         docCode,
                                         docNumber,
                                         CBT.Destinatario,
                                         amountForm(CBT.Imp_Total, rate),
                                         zeroed ? zeros : amountForm(CBT.Imp_NoGravado, rate),
                                         zeroed ? zeros : amountForm(CBT.Imp_Exento, rate),
                                         zeros,
                                         zeros,
                                         amountForm(CBT.Imp_Percep, rate),
                                         zeros,
                                         zeros,
                                         sub(VMON.Id_Tributario, 1, 3),
                                         afip::exchangeRateForm(rate),
                                         std::to_string(lines.size()),
                                         operation,
                                         amountForm(CBT.Imp_IVA + CBT.Imp_IVA2 + CBT.Imp_IVA3, rate),
                                         zeros,
                                         kPurchaseInfo,
                                     });
        built = true;
      })) {
    refuseOverflow(*why, idTrans);
    return;
  }
  if (built) writeVoucher(line, lines, CBT.Fecha_Imputacion);
}

}  // namespace tolv
