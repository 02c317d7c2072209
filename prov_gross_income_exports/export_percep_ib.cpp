// Export:Percep_IB: the window P103$PROGRESSWINDOW over the current
// company's record; its one record writes the perceptions suffered in the
// chosen jurisdiction's line.
#include "prov_gross_income_exports/export_percep_ib.h"

#include "frame/lifetime/debug_trace.h"
#include "prov_gross_income_exports/suffered_perception_records.h"

namespace tolv {

namespace percep_ib {

// Selects the gross-income perceptions on purchase vouchers and writes one text line for each row
// read. TakeRecord hands the window's filters and customs option to statement(), which returns the
// SQL text together with the values for its "?" marks, and forEachRow gets both. Its first
// callback formats and writes a row; its second describes the voucher for the error text. Both
// share one row variable, so the description refers to the row read last.
Statement statement(const ib::Filters& f, uint8_t customsOption, std::string_view customsCuit) {
  Statement s;
  s.text =
      " SELECT C.Periodo_IVA,K.Id_Sucursal,C.COMPROBANTE_NRO,K.Compromete_Compras,K.Letra,R.Importe*C.Cotizacion,"
      "C.CUIT,T.Id_Tributario,R.Fecha,C.Id_Sucursal,C.Des_Anio,C.Des_Aduana,C.Des_Destina,C.Des_Nro,C.Des_Verif "
      "FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
      "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND K.COMPROMETE_IMPUESTOS IN (1,-1) "
      "AND K.COMPROMETE_COMPRAS IN (1,-1) AND C.ID_ESTADO_CBTE <> 3  AND T.TIPO_IMP = 'B' AND T.Tipo = 'P'";
  s.text = ib::appendClipped(s.text, withholdingTypeCondition(f.typeList));
  s.text = ib::appendClipped(s.text, businessUnitCondition(f.unit));
  // The customs CUIT is bound as typed, never part of the text.
  if (customsOption == kGeneral || customsOption == kCustoms) {
    // The mark and its value are added under the same condition, so their counts stay equal:
    // option 2 or 3 gives one mark and one value, option 1 or any other gives none.
    s.text = ib::appendClipped(s.text, customsOption == kGeneral ? " AND C.CUIT <> ?" : " AND C.CUIT = ?");
    s.parameters.emplace_back(clip(customsCuit));
  }
  s.text = ib::appendClipped(s.text, ib::periodCondition(f.fechaTipo, f.from, f.to));
  // The order clause has to come last, since a condition appended after it would not be valid SQL.
  s.text = ib::appendClipped(s.text, ib::periodOrder(f.fechaTipo, "C.Periodo_IVA"));
  return s;
}

}  // namespace percep_ib

using namespace percep_ib;

ExportPercepIB::ExportPercepIB() : ib::GrossIncomeExport(kProcedureName, kWindowDefinition, kOutputName) {
  FillPresets = true;
  bind("Loc:Juridiccion", VarRef::byte(Loc_Juridiccion));
  bind("Loc:CUIT_ADUANA", VarRef::text(Loc_CUIT_ADUANA, 13));
  bind("LOC:FILTRAR_ADUANA", VarRef::byte(LOC_FILTRAR_ADUANA));
  bind("Loc:Fecha", VarRef::text(DisplayDate, 10));
  // Loc:Juridiccion is bound above but not remembered here, so a new window starts from its
  // initial 0, which TakeRecord handles as the agreement.
  remember("Loc:CUIT_ADUANA", VarRef::text(Loc_CUIT_ADUANA, 13));
  remember("LOC:FILTRAR_ADUANA", VarRef::byte(LOC_FILTRAR_ADUANA));
  remember("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
}

uint8_t ExportPercepIB::TakeRecord() {
  const Statement s = statement(filters(), LOC_FILTRAR_ADUANA, Loc_CUIT_ADUANA);
  DebugTrace(0, s.text);

  const std::string fechaTipo = Loc_FechaTipo;
  // Jurisdiction 0 or 1 takes the agreement's line. With 2 the customs option still filters the
  // rows, but customsForm stays false and the Province's line is written.
  const bool agreement = Loc_Juridiccion <= 1;
  const bool customsForm = agreement && LOC_FILTRAR_ADUANA == kCustoms;
  ib::suffered::Row row;
  return forEachRow(
      s.text, s.parameters,
      [&] {
        row = ib::suffered::row(SQL);
        const ib::suffered::Values v = ib::suffered::values(row, fechaTipo);
        const std::string line = !agreement    ? ib::suffered::provinceLine(v)
                                 : customsForm ? ib::suffered::agreementCustomsLine(v, ib::suffered::customsEntry(row))
                                               : ib::suffered::agreementLine(v);
        // DisplayDate is the variable bound as Loc:Fecha, so it is set before Reset() for the
        // window to show this row's date.
        DisplayDate = dateText(v.date, "D06");
        Reset();
        writeRecord(line);
      },
      [&] {
        return "Comprobante " + clip(row.tipoSucursal) + "-" + clip(row.comprobanteNro) + " del " +
               dateText(row.periodoIva, "D06") + " (CUIT " + clip(row.cuit) + ", percepción " + clip(row.importe) +
               ")";
      });
}

void Export_Percep_IB() { runProcedureWindow<ExportPercepIB>(); }

}  // namespace tolv
