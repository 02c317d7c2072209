// HOSKIN's reports.
#include <memory>
#include <string>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv {

// Prints one batch of vouchers as a header band, a detail band per voucher and a totals band. The
// report fields are bound to local variables first, and two statements then fill those variables
// row by row before each band is printed. Both statements are prepared before the report opens, so
// a missing connection or a rejected query ends the procedure with a message and no open report.
void CBTES_LOTES_RPT(std::string_view batch) {
  Report report("CBTES_LOTES$RPT");
  std::string lote = clip(batch);
  std::string descripcion, tipo, destinatario;
  DayNumber fecha = 0, fechaCbte = 0;
  int32_t sucursal = 0, numero = 0, cantidad = 0;
  Decimal impTotal(21, 2), importe(21, 2);
  // The bindings refer to the variables themselves, so every later assignment must come before the
  // print that shows it.
  report.bind("Rpt:Lote", VarRef::text(lote));
  report.bind("Rpt:Descripcion", VarRef::text(descripcion));
  report.bind("Rpt:Fecha", VarRef::date(fecha));
  report.bind("Rpt:Id_Tipo_Cbte", VarRef::text(tipo));
  report.bind("Rpt:Id_Sucursal", VarRef::longInt(sucursal));
  report.bind("Rpt:Comprobante_Nro", VarRef::longInt(numero));
  report.bind("Rpt:Fecha_Cbte", VarRef::date(fechaCbte));
  report.bind("Rpt:Destinatario", VarRef::text(destinatario));
  report.bind("Rpt:Imp_Total", VarRef::decimal(impTotal));
  report.bind("Rpt:Cantidad", VarRef::longInt(cantidad));
  report.bind("Rpt:Importe", VarRef::decimal(importe));

  // The report reads through statements of its own, so the caller's SQL
  // object and record buffers are left as they were.
  auto refused = [&](const std::string& why) {
    message("No se pudo imprimir el lote " + lote + ".|" + why, "Error", MessageIcon::Exclamation);
  };
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return refused(lastDataError().engineMessage);
  std::unique_ptr<db::Statement> header =
      connection->prepare("SELECT Descripcion, Fecha FROM Cbtes_Lotes WHERE Lote = ?");
  std::unique_ptr<db::Statement> vouchers = connection->prepare(
      "SELECT Id_Tipo_Cbte, Id_Sucursal, Comprobante_Nro, Fecha, Destinatario, Imp_Total FROM Cbtes WHERE Lote = ? "
      "ORDER BY Id_Trans");
  if (!header || !vouchers) return refused(connection->lastError().message);
  header->bind(1, lote);
  vouchers->bind(1, lote);

  report.open();
  // A batch with no row in Cbtes_Lotes is not an error: the header prints with an empty
  // description and a zero date.
  if (header->step()) {
    descripcion = header->value(0).asText();
    fecha = header->value(1).asDate();
  }
  // A false step means either no more rows or an error; only failed() tells them apart.
  if (header->failed()) return refused(header->error().message);
  report.print("Header");
  while (vouchers->step()) {
    tipo = vouchers->value(0).asText();
    sucursal = static_cast<int32_t>(vouchers->value(1).asInteger());
    numero = static_cast<int32_t>(vouchers->value(2).asInteger());
    fechaCbte = vouchers->value(3).asDate();
    destinatario = vouchers->value(4).asText();
    impTotal = vouchers->value(5).asDecimal(2);
    ++cantidad;
    // The totals grow with the printed lines: vouchers of 100.00 and 50.50 leave cantidad at 2 and
    // importe at 150.50.
    importe += impTotal;
    report.print("Detail");
  }
  if (vouchers->failed()) return refused(vouchers->error().message);
  report.print("Totals");
  report.close();
  userInterface().reportPrinted(report.name(), static_cast<long>(report.lines().size()), false);
}

}  // namespace tolv
