// Procesar_Ventas: the sales vouchers file "Ventas.csv" (line type 1) and
// then its rates file "Ventas_Alicuotas.Csv" (line type 3), of the vouchers
// that move the sales book and the tax books.
#include <array>

#include "afip_info/afip_conventions.h"
#include "afip_info/reg_info_vtas_compras_csv.h"
#include "afip_info/regime_forms.h"
#include "platform/datalib.h"

namespace tolv {

using namespace regime;

uint8_t RegInfoVtasComprasCsv::Procesar_Ventas() {
  return writeBook(Book::Sales, kSalesFile, kSalesRatesFile, [this] { salesVoucher(); },
                   [this](const RateLine& r) {
                     SalesRateLine = {r.typeCode, r.pointOfSale, r.voucherNumber, r.base, r.rateCode, r.vat};
                     writeLine(kSalesRateLine);
                   });
}

void RegInfoVtasComprasCsv::salesVoucher() {
  const int32_t idTrans = CBT.Id_Trans;
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = CBT.Id_Cliente;
  ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID);
  const Decimal& rate = CBT.Cotizacion;
  std::array<std::string, kSalesColumns> f;
  std::vector<RateLine> lines;
  try {
    const std::string type = typeCode(CBTT.Id_Tributario);
    lines = voucherRateLines(type, pointOfSaleForm(SUC.Sucursal_Nro), true, idTrans);
    if (afip::codeMissing(CBTT.Id_Tributario)) {
      afip::refusalBox("Falta completar el código tributaro al tipo de cbte. " + clip(CBT.Id_Tipo_Cbte) +
                       "|Transacción: " + std::to_string(idTrans));
      return;
    }

    // The internal taxes go to their own column, the other perceptions to
    // theirs: a sum the engine could not give would put them in the wrong one.
    if (XRESP(internalTaxStatement(idTrans)) != 0) {
      afip::refusalBox("No se pudieron sumar los impuestos internos. " + failureText(lastDataError()) +
                       "|Transacción: " + std::to_string(idTrans));
      return;
    }
    Decimal internalTaxes(15, 2);
    internalTaxes = numberFromText(XR.C1);

    const Document doc = salesDocument(type, IVA.Id_Tributario, CBT.Cuit, CBT.Imp_Total, CLI.Doc_Nro);
    f[0] = dateForm(CBT.Fecha);
    f[1] = type;
    f[2] = pointOfSaleForm(SUC.Sucursal_Nro);
    f[3] = voucherNumberForm(CBT.Comprobante_Nro);
    f[4] = f[3];
    f[5] = sub(doc.code, 1, 2);
    f[6] = documentNumberForm(doc.cuit);
    f[7] = sub(CBT.Destinatario, 1, 30);
    f[8] = amountForm(CBT.Imp_Total, rate);
    f[9] = amountForm(CBT.Imp_NoGravado, rate);
    f[10] = kZeros;
    f[11] = amountForm(CBT.Imp_Exento, rate);
    f[12] = kZeros;
    f[13] = amountForm(CBT.Imp_Percep - internalTaxes, rate);
    f[14] = kZeros;
    f[15] = amountForm(internalTaxes, rate);
    f[16] = sub(VMON.Id_Tributario, 1, 3);
    f[17] = afip::exchangeRateForm(rate);
    f[18] = std::to_string(lines.size());
    f[19] = !amountOfForm(f[9]).isZero() ? "N" : !CBT.Imp_Exento.isZero() ? "E" : "";
    f[20] = kZeros;
    f[21] = salesWithoutDueDate(type) ? "00000000" : dateForm(CBT.Fecha_Venc);
  } catch (const DecimalOverflow& e) {
    refuseOverflow(e, idTrans);
    return;
  }

  SalesLine = f;
  writeLine(kSalesLine);
  RateLines.insert(RateLines.end(), lines.begin(), lines.end());
  showLine(SalesLine[0], SalesLine[7]);
}

}  // namespace tolv
