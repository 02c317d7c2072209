// Export:Ret_Perc_Iva_Sufridas: the module's P1$PROGRESSWINDOW over the
// current company's record; its one record writes a line per VAT
// withholding or perception suffered in the range.
#include "afip_regimes/export_ret_perc_iva_sufridas.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "frame/lifetime/params.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"

namespace tolv {
namespace vatsuffered {

// The order of the select list is a contract with currentRow, which reads by position: a column
// inserted before R.Fecha shifts what the later COL calls return. The inner joins drop a
// withholding whose type, voucher or voucher type has no match. The CASE pads a short code, so '7'
// becomes '0007' and RIGHT keeps '007', while a code of three or more characters passes through
// unchanged.
std::string statement(std::string_view typeList, std::string_view unit, std::string_view fechaTipo, DayNumber from,
                      DayNumber to) {
  return std::string(" SELECT C.Fecha,C.Id_Sucursal,R.Nro,K.Compromete_compras,K.Letra,C.Comprobante_Nro,R.Importe,"
                     "C.Cuit, ") +
         // The type's AFIP code in at least three characters, zero-filled on the left.
         "CASE WHEN LEN(T.Id_Tributario) < 3 THEN RIGHT('000' + RTRIM(T.Id_Tributario), 3) ELSE T.Id_Tributario "
         "END AS Juridicc" +
         "  , R.Fecha  FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = "
         "R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND "
         "K.COMPROMETE_IMPUESTOS IN (1,-1)  AND (T.TIPO = 'R' Or T.TIPO = 'P') AND T.TIPO_IMP = 'V' AND "
         "C.ID_ESTADO_CBTE <> 3  AND R.Importe > 0 " +
         withholdingTypeCondition(typeList) + businessUnitCondition(unit) +
         regimes::rangeAndOrder(fechaTipo, from, to);
}

// Positions 4 and 5, Compromete_compras and Letra, are selected but not copied, which is why the
// numbers jump from 3 to 6.
Row currentRow(const SQLODBCCLASS& sql) {
  Row row;
  row.fecha = sql.COL(1);
  row.sucursal = sql.COL(2);
  row.nro = sql.COL(3);
  row.comprobanteNro = sql.COL(6);
  row.importe = sql.COL(7);
  row.cuit = sql.COL(8);
  row.juridicc = sql.COL(9);
  row.fechaReten = sql.COL(10);
  return row;
}

// The number field of kLine takes its text as is, so the filling to 8 digits happens here: 1234
// becomes 00001234. Doing it in the two branches also lets a refusal say whether the withholding's
// or the voucher's number was too long. The branch needs no such step because its own field fills
// it.
std::string line(const Row& row, bool byWithholdingDate, bool ownNumber) {
  return kLine.line({
      row.juridicc,
      row.cuit,
      byWithholdingDate ? row.fechaReten : row.fecha,
      row.sucursal,
      ownNumber ? zeroFilled(row.nro, 8, "El número de retención o percepción")
                : zeroFilled(row.comprobanteNro, 8, "El número de comprobante"),
      row.importe,
  });
}

}  // namespace vatsuffered

ExportRetPercIvaSufridas::ExportRetPercIvaSufridas()
    : regimes::WithholdingExport(vatsuffered::kProcedureName, vatsuffered::kWindowDefinition) {
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 10));
  DefaultOutputName = ".\\Ret_Perc_IVA.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
}

uint8_t ExportRetPercIvaSufridas::TakeRecord() {
  using namespace vatsuffered;
  const std::string text = statement(TypeCondition, GLO_ID_UNID_NEGOCIO, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta);
  DebugTrace(0, text);
  // A date kind other than "R" puts the voucher's date in the line.
  const bool byWithholdingDate = Loc_FechaTipo == "R";
  // Read once per run: every line of a file takes its number the same way,
  // and a missing parameter is reported once, not once per line.
  const bool ownNumber = GetParam("Ret_Iva_Imp_Nro").asLong() == 1;
  // Declared outside the callbacks because both share it by reference: the first stores the row
  // before building its line, so the second can name that row even when line throws.
  Row row;
  return forEachRow(
      text,
      [&] {
        row = currentRow(SQL);
        // Built before the window and the file are touched, so a refused value leaves Lin_Fecha on
        // the previous row and writes nothing for this one.
        const std::string record = line(row, byWithholdingDate, ownNumber);
        Lin_Fecha = dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d06");
        Reset();
        writeRecord(record);
      },
      [&] {
        return "Comprobante " + clip(row.comprobanteNro) + " del " +
               dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d06") + " (CUIT " +
               clip(row.cuit) + ", Nro " + clip(row.nro) + ")";
      });
}

void Export_Ret_Perc_Iva_Sufridas() { runProcedureWindow<ExportRetPercIvaSufridas>(); }

}  // namespace tolv
