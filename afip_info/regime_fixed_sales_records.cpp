// Procesar_Ventas of the fixed-width regime: the sales vouchers file
// "Ventas.txt" (266 characters) and then its rates file
// "Ventas_Alicuotas.txt" (62 characters), of the numbered
// vouchers that move the sales book and the tax books.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "afip_info/afip_conventions.h"
#include "afip_info/reg_info_vtas_compras.h"
#include "afip_info/regime_forms.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"

namespace tolv {

using namespace regime;
using namespace regime::fixed;

namespace {

// The operation code, the later rule winning: "0"; "E" with an exempt
// amount; "N" with a non-taxed amount in the line; "X" for type "019".
std::string operationCode(std::string_view type, bool nonTaxedShown) {
  std::string code = "0";
  if (!CBT.Imp_Exento.isZero()) code = "E";
  if (nonTaxedShown) code = "N";
  if (type == "019") code = "X";
  return code;
}

// The payment due date: zeros for the types that have none (and for a
// voucher without one), else yyyymmdd.
std::string dueDate(std::string_view type) {
  if (salesWithoutDueDate(type) || type == "060") return std::string(afip::kEmptyDate);
  return dateDigits(CBT.Fecha_Venc);
}

}  // namespace

uint8_t RegInfoVtasCompras::Procesar_Ventas() {
  DebugTrace(0, "Procesar_Ventas");
  return writeBook(Book::Sales, kSalesFile, kSalesRatesFile, [this] { salesVoucher(); },
                   [this](const RateLine& r) { writeSalesRate(r); });
}

void RegInfoVtasCompras::salesVoucher() {
  const int32_t idTrans = CBT.Id_Trans;
  if (DebugTraceOn()) DebugTrace(0, "Trans leida: " + std::to_string(idTrans));
  if (afip::codeMissing(CBTT.Id_Tributario)) {
    refuse("Falta completar el código tributaro al tipo de cbte. " + clip(CBT.Id_Tipo_Cbte) + "|Transacción: " +
           std::to_string(idTrans));
    return;
  }

  std::string line;
  std::vector<RateLine> lines;
  bool built = false;
  if (auto why = afip::refusedValue([&] {
        const std::string type = typeCode(CBTT.Id_Tributario);
        // Slots 1 to 3 with VAT, or the zero-rate line: at least one, at most four.
        lines = voucherRateLines(type, pointOfSaleForm(SUC.Sucursal_Nro), true, idTrans);
        Decimal internalTaxes(15, 2);
        if (!internalTaxSum(idTrans, internalTaxes)) return;
        line = salesLine(type, internalTaxes, lines.size(), operationCode(type, nonTaxedShown()), dueDate(type));
        built = true;
      })) {
    refuseOverflow(*why, idTrans);
    return;
  }
  if (built) writeVoucher(line, lines, CBT.Fecha);
}

}  // namespace tolv
