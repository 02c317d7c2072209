// Procesar_Ventas: the sales vouchers file "Ventas.csv" and then its rates
// file "Ventas_Alicuotas.Csv", of the vouchers
// that move the sales book and the tax books.
#include <array>

#include "afip_info/afip_conventions.h"
#include "afip_info/reg_info_vtas_compras_csv.h"
#include "afip_info/regime_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"

namespace tolv {

using namespace regime;

// Builds each sales voucher's line and hands it on with its VAT rate lines, through the same
// writeBook as the purchases. salesVoucher reads the loaded voucher, type and branch buffers, and
// calls writeVoucher only once the whole line is made, so a refusal or overflow hands on nothing.
uint8_t RegInfoVtasComprasCsv::Procesar_Ventas() {
  return writeBook(Book::Sales, kSalesFile, kSalesRatesFile, [this] { salesVoucher(); },
                   [this](const RateLine& r) { writeSalesRate(r); });
}

void RegInfoVtasComprasCsv::salesVoucher() {
  const int32_t idTrans = CBT.Id_Trans;
  std::string line;
  std::vector<RateLine> lines;
  bool built = false;
  if (auto why = afip::refusedValue([&] {
        const std::string type = typeCode(CBTT.Id_Tributario);
        // The point of sale is the branch's number from SUC, not the branch id kept in the
        // voucher.
        lines = voucherRateLines(type, pointOfSaleForm(SUC.Sucursal_Nro), true, idTrans);
        if (afip::codeMissing(CBTT.Id_Tributario)) {
          afip::refusalBox("Falta completar el código tributaro al tipo de cbte. " + clip(CBT.Id_Tipo_Cbte) +
                           "|Transacción: " + std::to_string(idTrans));
          return;
        }
        Decimal internalTaxes(15, 2);
        // Without this sum the line cannot be made, so built stays false and the voucher is left
        // out.
        if (!internalTaxSum(idTrans, internalTaxes)) return;
        const std::string operation = nonTaxedShown() ? "N" : !CBT.Imp_Exento.isZero() ? "E" : "";
        // Types without a due date get eight zeros, not blanks.
        const std::string due = salesWithoutDueDate(type) ? "00000000" : dateDigitsOrBlanks(CBT.Fecha_Venc);
        line = salesLine(type, internalTaxes, lines.size(), operation, due);
        built = true;
      })) {
    refuseOverflow(*why, idTrans);
    return;
  }
  if (built) writeVoucher(line, lines, CBT.Fecha);
}

}  // namespace tolv
