// The detail file of the electronic duplicates: DetailFileDriver selects the
// sales vouchers of the period in the header file's order, DetailRecords
// writes one line per item of the voucher now in the record buffers.
#include "afip_info/rg1361_detail_records.h"

#include <string>

#include "afip_info/afip_conventions.h"
#include "afip_info/export_rg1361.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/prod_unid_medidas.h"
#include "platform/runtime.h"

namespace tolv {
namespace rg1361 {

namespace {

constexpr int16_t kCancelled = 3;

}  // namespace

std::string detailLine(const CBTES_Record& voucher, const CBTES_TIPOS_Record& type, const EMPRESAS_SUC_Record& branch,
                       const CBTES_ITEMS_Record& item, const PROD_UNID_MEDIDAS_Record& unit) {
  const bool cancelled = voucher.Id_Estado_Cbte == kCancelled;
  const std::string number = afip::digitsForm(voucher.Comprobante_Nro, 8, 0);
  return kDetailLine.line({
      sub(type.Id_Tributario, 1, 2),
      type.Controlador_Fiscal != 0 ? "C" : "",
      dateDigits(voucher.Fecha),
      afip::digitsForm(branch.Sucursal_Nro, 4, 0),
      number,
      number,
      afip::digitsForm(item.Cantidad, 7, 5),
      sub(unit.Id_Tributario, 1, 2),
      afip::digitsForm(item.Precio_Unitario, 13, 3),
      afip::digitsForm(item.Bonificacion, 13, 2),
      afip::digitsForm(item.Cantidad * item.Precio_Unitario - item.Bonificacion, 14, 2),
      afip::rateForm(item.Porc_Iva),
      cancelled ? "" : item.Porc_Iva.isZero() ? "E" : "G",
      cancelled ? "A" : "",
      item.Descripcion_Producto,
  });
}

std::string missingUnitText(int32_t idTrans, std::string_view unit) {
  return "Falta completar el código tributaro para la unidad de medida.|Transacción: Ventas: " +
         std::to_string(idTrans) + " Unidad: " + clip(unit);
}

std::string itemTooWideText(int32_t idTrans, std::string_view product, std::string_view why) {
  return "Un valor del ítem no cabe en el archivo de detalle (" + std::string(why) +
         ").|Transacción: Ventas: " + std::to_string(idTrans) + " Producto: " + clip(product);
}

}  // namespace rg1361

uint8_t ExportRG1361::DetailFileDriver() {
  if (!switchOutput(rg1361::fileName("Detalle_", Loc_Periodo))) return 0;
  uint8_t stop = 0;
  afip::VoucherRefs refs;
  // No voucher is refused here: one refused in the header file still has
  // its items written.
  const uint8_t read = forEachRow(
      selection(rg1361::Book::Sales), rg1361::kUnreadText,
      [&] {
        stop |= refs.fetch();
        stop |= DetailRecords();
        return true;
      },
      afip::transactionText);
  restoreOutput();
  return read != kLevelBenign ? 1 : stop;
}

uint8_t ExportRG1361::DetailRecords() {
  const int32_t idTrans = CBT.Id_Trans;
  // A query that fails (the query file has shown why) gives no lines; its
  // Next must not hand out what is left of the previous voucher's items.
  if (ItemsFile.Query("Id_Trans = ?", {db::Value(int64_t{idTrans})}) != 0) return 0;
  while (ItemsFile.Next() == 0) {
    ACCESS_PROD_UNID_MEDIDAS.Clear();
    UNI.Id_Unidad = CBTI.Id_Unidad;
    ACCESS_PROD_UNID_MEDIDAS.Fetch(PROD_UNID_MEDIDAS_Record::PORID);
    // A refused item ends this voucher's lines; the next voucher goes on.
    if (afip::codeMissing(UNI.Id_Tributario)) {
      afip::refusalBox(rg1361::missingUnitText(idTrans, CBTI.Id_Unidad));
      return 0;
    }
    std::string line;
    if (auto why = afip::refusedValue([&] { line = rg1361::detailLine(CBT, CBTT, SUC, CBTI, UNI); })) {
      afip::refusalBox(rg1361::itemTooWideText(idTrans, CBTI.Id_Producto, *why));
      return 0;
    }
    writeRecord(line);
    showProgress();
  }
  return 0;
}

}  // namespace tolv
