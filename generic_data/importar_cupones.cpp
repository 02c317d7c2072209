// Importar:Cupones: a line's 16 cells as a coupon voucher and its product line.
#include "generic_data/importar_cupones.h"

#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/productos.h"

namespace tolv {

namespace {

// Turns one line of a coupon file into a voucher and at most one product line. The base window
// calls readLine to parse the cells into line_, then fillVoucher to copy them into CBT, and
// writeLines after the voucher is inserted. The product line takes its amounts from line_ and its
// date and time from CBT, so it must be written while CBT still holds this line's voucher.
constexpr size_t kCells = 16;

}  // namespace

ImportarCupones::ImportarCupones()
    : BatchImportWindow("Importar:Cupones", "IMPORTAR_CUPONES$WINDOW", "(A.Compromete_Promos IN(1,-1))", kCells) {}

std::string ImportarCupones::readLine(const voucher_batch::Cells& cells) {
  using namespace voucher_batch;
  line_.cells = cells;
  std::string problem = readWhole(cells, 2, "número de comprobante", line_.number);
  if (problem.empty()) problem = readWhole(cells, 3, "cliente", line_.client);
  if (problem.empty()) problem = readIsoDate(cells, 6, "fecha y hora", line_.date, &line_.time);
  if (problem.empty()) problem = readIsoDate(cells, 7, "fecha", line_.fourthDate);
  if (problem.empty()) problem = readIsoDate(cells, 8, "vencimiento", line_.due);
  if (problem.empty()) problem = readDecimal(cells, 9, "importe", line_.amount);
  // Cell 9 is read twice because the total keeps two decimals and the unit price five: 1.23456
  // stays whole only in the price.
  if (problem.empty()) problem = readDecimal(cells, 9, "importe", line_.price);
  if (problem.empty()) problem = readDecimal(cells, 10, "cotización", line_.rate);
  if (problem.empty()) problem = readDecimal(cells, 12, "cantidad", line_.quantity);
  return problem;
}

void ImportarCupones::fillVoucher() {
  CBT.Comprobante_Nro = line_.number;
  CBT.Remito_Nro = sub(cell(4), 1, 25);
  CBT.Referencia = sub(cell(5), 1, 25);
  CBT.Referencia2 = sub(cell(5), 1, 25);
  CBT.Cupon_Nro = sub(cell(1), 1, 10);
  CBT.Cotizacion = line_.rate;
  CBT.Id_Cond_Pago = 1;
  CBT.Fecha = line_.date;
  CBT.Hora = line_.time;
  CBT.Fecha_Venc = line_.due;
  CBT.Fecha_Imputacion = line_.date;
  CBT.Imp_Total = line_.amount;
  CBT.Imp_Total2 = line_.amount;
  CBT.Fecha_Estimada = line_.fourthDate;
}

std::string ImportarCupones::writeLines() {
  const std::string product = clip(cell(11));
  if (product.empty()) return {};
  // A blank or unknown product is no failure; the voucher is posted without a product line.
  if (!voucher_batch::fetchProduct(product)) return {};
  voucher_batch::startProductLine(1, product, line_.quantity);
  CBTI.Precio_Unitario = line_.price;
  CBTI.Precio_Unitario2 = line_.price;
  CBTI.Importe = line_.amount;
  CBTI.Importe2 = line_.amount;
  // startProductLine copies the voucher's date but not its time, so the time is set here.
  CBTI.Hora = CBT.Hora;
  CBTI.Observacion = "Importe Total: " + format(CBT.Cotizacion, "n12.2");
  if (ACCESS_CBTES_ITEMS.Insert() != 0) return "Cbtes_Items: " + dataFailureText();
  return {};
}

void Importar_Cupones() { runProcedureWindow<ImportarCupones>(); }

}  // namespace tolv
