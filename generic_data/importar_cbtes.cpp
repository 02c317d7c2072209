// Importar:Cbtes: a line's 21 cells as a delivery voucher and its product lines.
#include "generic_data/importar_cbtes.h"

#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"

namespace tolv {

namespace {

// Turns one line of the file into a voucher and up to two product lines through three steps that
// the base window calls in turn. readLine parses the cells into line_, fillVoucher copies them
// into the CBT record, and writeLines inserts the product lines once the base has inserted the
// voucher. The steps share line_ and the global record buffers, so the order matters: CLI is
// already loaded when fillVoucher runs, and CBT still holds the voucher when the product lines
// copy from it. A non-empty string from readLine or writeLines ends the whole import.
constexpr size_t kCells = 21;

}  // namespace

ImportarCbtes::ImportarCbtes()
    : BatchImportWindow("Importar:Cbtes", "IMPORTAR_CBTES$WINDOW", "(A.Compromete_Remitos IN(1,-1))", kCells) {}

std::string ImportarCbtes::readLine(const voucher_batch::Cells& cells) {
  using namespace voucher_batch;
  // The raw cells are kept because fillVoucher and writeLines later read the text ones through
  // cell(n), which counts from 1.
  line_.cells = cells;
  // Each reader runs only while no problem is found, so the message names the first bad cell. An
  // empty number cell reads as 0 and an empty date as no date.
  std::string problem = readWhole(cells, 2, "cliente", line_.client);
  if (problem.empty()) problem = readWhole(cells, 3, "sucursal del cliente", line_.branch);
  if (problem.empty()) problem = readDayMonthYear(cells, 6, "fecha", line_.secondDate);
  if (problem.empty()) problem = readDecimal(cells, 9, "cantidad del producto 1", line_.quantity1);
  if (problem.empty()) problem = readDecimal(cells, 17, "cantidad del producto 2", line_.quantity2);
  return problem;
}

void ImportarCbtes::fillVoucher() {
  CBT.Comprobante_Nro = 0;
  CBT.Remito_Nro = sub(cell(1), 1, 25);
  CBT.Referencia = sub(cell(4), 1, 25);
  CBT.Suc_Destina = line_.branch;
  CBT.Id_Cond_Pago = CLI.Id_Cond_Pago;
  CBT.Fecha = Loc_FechaDesde;
  CBT.Fecha_Venc = Loc_FechaDesde;
  CBT.Fecha_Imputacion = Loc_FechaDesde;
  CBT.Observacion = cell(7);
  CBT.Nota_Part2 = cell(5);
  CBT.Referencia_Ext = sub(cell(21), 1, 20);
  CBT.Fecha_Estimada = line_.secondDate;
  ACCESS_CLIENTES_SUC.Clear();
  CLIS.Id_Cliente = line_.client;
  CLIS.Nro = line_.branch;
  // When the client has no such branch, the voucher is still posted and its delivery address stays
  // cleared.
  if (ACCESS_CLIENTES_SUC.Fetch(CLIENTES_SUC_Record::PORCLISUC) == 0)
    CBT.Direccion_Entrega = sub(clip(CLIS.Direccion) + " " + clip(CLIS.Localidad), 1, 255);
}

std::string ImportarCbtes::writeLines() {
  if (std::string failure = writeFirstLine(); !failure.empty()) return failure;
  return writeSecondLine();
}

void ImportarCbtes::startLine(int16_t number, const std::string& product, const Decimal& quantity, int fiveCharCell) {
  voucher_batch::startProductLine(number, product, quantity);
  CBTI.Calle = sub(cell(fiveCharCell), 1, 5);
}

std::string ImportarCbtes::writeFirstLine() {
  const std::string code = clip(cell(10));
  bool resolved = false;
  std::string product = cell(8);
  if (!code.empty()) {
    // The buffer goes in as the code and comes back as the product id, which then replaces the id
    // of cell 8 unless it is blank.
    std::string buffer = sub(code, 1, 19);
    Decimal factor(1);
    resolved = PRODUC_BUSCARCOD(buffer, 19, factor, 1) == 0;
    if (resolved && !clip(buffer).empty()) product = buffer;
  }
  // An unknown product is no failure: the empty result leaves the voucher without this line, and
  // the second line is still tried.
  if (!voucher_batch::fetchProduct(product)) return {};
  startLine(1, product, line_.quantity1, 11);
  if (resolved) {
    CBTI.Analisis = GCOL_QGP_PRODUCTOS.Analisis;
    CBTI.Descripcion_Cod = GCOL_QGP_PRODUCTOS.Descripcion;
    CBTI.Serie = GCOL_QGP_PRODUCTOS.Serie;
    CBTI.Fecha_Venc = GCOL_QGP_PRODUCTOS.Fecha_Venc;
  } else {
    CBTI.Analisis = sub(code, 1, 30);
    CBTI.Serie = sub(code, 1, 20);
  }
  // Both slashes are written even around empty pieces: "A", "" and "B" give "A//B".
  CBTI.Observacion = sub(clip(sub(cell(12), 1, 40)) + "/" + clip(sub(cell(13), 1, 32)) + "/" +
                             clip(sub(cell(14), 1, 32)),
                         1, 1000);
  if (ACCESS_CBTES_ITEMS.Insert() != 0) return "Cbtes_Items: " + dataFailureText();
  return {};
}

std::string ImportarCbtes::writeSecondLine() {
  const std::string code = clip(cell(18));
  bool resolved = false;
  std::string product = cell(16);
  if (!code.empty()) {
    std::string buffer = sub(code, 1, 14);
    Decimal factor(1);
    resolved = PRODUC_BUSCARCOD(buffer, 14, factor, 1) == 0;
    if (resolved) product = buffer;
  }
  if (!voucher_batch::fetchProduct(product)) return {};
  startLine(2, product, line_.quantity2, 19);
  if (resolved) {
    CBTI.Descripcion_Cod = GCOL_QGP_PRODUCTOS.Descripcion;
    const std::string serie = clip(GCOL_QGP_PRODUCTOS.Serie);
    // A resolved product without a series keeps the typed code in its place, cut to 20 characters.
    CBTI.Serie = serie.empty() ? sub(code, 1, 20) : serie;
    CBTI.Fecha_Venc = GCOL_QGP_PRODUCTOS.Fecha_Venc;
  } else {
    CBTI.Serie = sub(code, 1, 20);
  }
  // A line named by its id alone carries no text.
  if (!code.empty()) CBTI.Observacion = cell(20);
  if (ACCESS_CBTES_ITEMS.Insert() != 0) return "Cbtes_Items: " + dataFailureText();
  return {};
}

void Importar_Cbtes() { runProcedureWindow<ImportarCbtes>(); }

}  // namespace tolv
