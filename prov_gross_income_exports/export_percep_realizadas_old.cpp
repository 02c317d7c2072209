// Export:Percep_IB_Realizadas_OLD: the window P123$PROGRESSWINDOW over the
// current company's record; its one record writes the perceptions made in
// the chosen earlier layout.
#include "prov_gross_income_exports/export_percep_realizadas_old.h"

#include "prov_gross_income_exports/arba_perception_record.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "prov_gross_income_exports/santa_fe_perception_records.h"

namespace tolv {

namespace percep_realizadas_old {

// Writes a period's perceptions in one of three earlier layouts, one line a row. TakeRecord builds
// the statement from the design and the window's filters, then forEachRow runs it; each row is
// read from SQL, turned into text by line() and given to the writer. The design number steers both
// the statement and the line, so the two have to agree on it. The ordering is added last, since
// ORDER BY must close the statement.
std::string statement(int16_t formato, const ib::Filters& f) {
  std::string text =
      " SELECT C.Fecha,K.Id_Sucursal,C.COMPROBANTE_NRO,K.Compromete_Factura,K.Letra,R.Importe,R.Porc,   "
      "C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,C.Imp_Gravado2, "
      "C.Imp_Gravado3,C.Imp_Exento,C.IMP_TOTAL,K.Id_Sucursal,T.Id_Tributario,R.Fecha,k.Id_Tributario,T.Porc  "
      "FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
      "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND T.Tipo = 'P' and R.Importe <> 0 "
      " AND C.ID_ESTADO_CBTE <> 3 ";
  text = ib::appendClipped(text, formato == kArciba ? " AND k.Compromete_Factura = 1"
                                                    : " AND k.Compromete_Factura in (1,-1) ");
  text = ib::appendClipped(text, withholdingTypeCondition(f.typeList));
  text = ib::appendClipped(text, ib::periodCondition(f.fechaTipo, f.from, f.to));
  return ib::appendClipped(text, ib::periodOrder(f.fechaTipo));
}

std::string line(const ib::PerceptionRow& row, int16_t formato, std::string_view fechaTipo,
                 std::string_view operation) {
  switch (formato) {
    case kArciba:
      // The City and Santa Fe designs format the same earlierPerception record, so a change to
      // that record alters both files.
      return ib::arciba::earlierLine(ib::arciba::earlierPerception(row, fechaTipo));
    case kArba:
      // The options are given explicitly here, whereas the current export calls the same function
      // without them and takes its defaults.
      return ib::arba::line(row, operation == "N" ? ib::arba::Variant::WithoutOperation
                                                  : ib::arba::Variant::WithOperation,
                            operation, {ib::arba::Kinds::PaperOnly, /*letterMAsBlank=*/false, {}});
    case kSantaFe:
      return ib::santa_fe_earlier::line(ib::arciba::earlierPerception(row, fechaTipo));
    default:
      return {};
  }
}

}  // namespace percep_realizadas_old

using namespace percep_realizadas_old;

ExportPercepIBRealizadasOLD::ExportPercepIBRealizadasOLD()
    : ib::GrossIncomeExport(kProcedureName, kWindowDefinition, kOutputName) {
  bind("Loc:Formato", VarRef::shortInt(Loc_Formato));
  bind("Loc:Tipo_Operacion", VarRef::text(Loc_Tipo_Operacion, 1));
  bind("Loc:Fecha", VarRef::text(DisplayDate, 10));
}

// The design, date kind and operation are copied before the rows are read, so a refresh during the
// run cannot mix two layouts in one file.
uint8_t ExportPercepIBRealizadasOLD::TakeRecord() {
  const int16_t formato = Loc_Formato;
  const std::string text = statement(formato, filters());
  const std::string fechaTipo = Loc_FechaTipo;
  const std::string operation = Loc_Tipo_Operacion;
  // Kept outside both lambdas: the first fills it, and the second reads it to name the voucher in
  // an error.
  ib::PerceptionRow row;
  return forEachRow(
      text,
      [&] {
        row = ib::perceptionRow(SQL);
        DisplayDate = dateText(row.fecha, "D06");
        // This text is the row's line and hides the statement of the same name outside the lambda.
        const std::string text = line(row, formato, fechaTipo, operation);
        Reset();
        // With no design chosen the line is empty, so the rows are read and shown but nothing is
        // written.
        if (!text.empty()) writeRecord(text);
      },
      [&] {
        return "Comprobante " + clip(row.tipoSucursal) + "-" + clip(row.comprobanteNro) + " del " +
               dateText(row.fecha, "D06") + " (CUIT " + clip(row.cuit) + ", percepción " + clip(row.importe) + ")";
      });
}

void Export_Percep_IB_Realizadas_OLD() { runProcedureWindow<ExportPercepIBRealizadasOLD>(); }

}  // namespace tolv
