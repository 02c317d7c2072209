// Export:Reten_IB: the window RETEN_IB$PROGRESSWINDOW over the current
// company's record; its one record writes a line per withholding suffered
// in the period.
#include "prov_gross_income_exports/export_reten_sufridas.h"

#include <optional>

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"

namespace tolv {
namespace reten_ib {

std::string baseStatement() {
  return " SELECT C.Fecha,C.Id_Sucursal,R.Nro,K.Compromete_compras,K.Letra,C.Comprobante_Nro,R.Importe,C.Cuit,"
         "T.Id_Tributario,R.Fecha FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans "
         "= R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND T.TIPO = 'R' "
         "AND T.TIPO_IMP = 'B' AND (K.COMPROMETE_RECIBOS IN (1,-1) OR K.COMPROMETE_COMPRAS IN (1,-1))  AND "
         "C.ID_ESTADO_CBTE <> 3 ";
}

Row currentRow(const SQLODBCCLASS& sql) {
  Row row;
  row.fecha = sql.COL(1);
  row.sucursal = sql.COL(2);
  row.nro = sql.COL(3);
  row.comprometeCompras = sql.COL(4);
  row.comprobanteNro = sql.COL(6);
  row.importe = sql.COL(7);
  row.cuit = sql.COL(8);
  row.jurisdiccion = sql.COL(9);
  row.fechaReten = sql.COL(10);
  return row;
}

std::string line(const Row& row, std::string_view fechaTipo, bool certificateAsVoucher) {
  const int64_t certificate = wholeNumber(row.nro, "El número de certificado");
  // Each number is formed only where the line uses it, so a number that
  // would not fit refuses only the line that shows it. Both numbers have 8
  // digits; their fields fill the rest with zeros.
  const auto voucherNumber = [&] {
    return zeroFilled(wholeNumber(row.comprobanteNro, "El número de comprobante"), 8, "El número de comprobante");
  };
  const auto certificateNumber = [&] { return zeroFilled(certificate, 8, "El número de certificado"); };
  const int64_t purchases = wholeNumber(row.comprometeCompras, "El sentido de compras del tipo de comprobante");
  return kLine.line({
      row.jurisdiccion,
      row.cuit,
      fechaTipo == "R" ? row.fechaReten : row.fecha,
      row.sucursal,
      certificate > 0 ? certificateNumber() : voucherNumber(),
      purchases == 1 || purchases == -1 ? "F" : "R",
      certificateAsVoucher ? certificateNumber() : voucherNumber(),
      row.importe,
  });
}

}  // namespace reten_ib

ExportRetenIB::ExportRetenIB()
    : ib::GrossIncomeExport(reten_ib::kProcedureName, reten_ib::kWindowDefinition, reten_ib::kOutputName) {
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 10));
}

uint8_t ExportRetenIB::TakeRecord() {
  using namespace reten_ib;
  const std::string statement = statementOf(baseStatement());
  DebugTrace(0, statement);

  const std::string fechaTipo = Loc_FechaTipo;
  // The parameter is read when the first line is written, once a run, so a
  // missing one is reported once and not for every line.
  std::optional<bool> certificateAsVoucher;
  Row row;
  return forEachRow(
      statement,
      [&] {
        row = currentRow(SQL);
        if (!certificateAsVoucher) certificateAsVoucher = GetParam("IB_Reemp_Nro_Rec").asLong() != 0;
        const std::string record = line(row, fechaTipo, *certificateAsVoucher);
        Lin_Fecha = dateText(fechaTipo == "R" ? row.fechaReten : row.fecha, "D06");
        Reset();
        writeRecord(record);
      },
      [&] {
        return "Comprobante " + clip(row.comprobanteNro) + " del " + dateText(row.fecha, "D06") + " (CUIT " +
               clip(row.cuit) + ", certificado Nro " + clip(row.nro) + ")";
      });
}

void Export_Reten_IB() { runProcedureWindow<ExportRetenIB>(); }

}  // namespace tolv
