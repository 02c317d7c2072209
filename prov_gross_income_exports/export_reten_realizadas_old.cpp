// Export:Reten_IB_Realizadas_OLD: the window P140$PROGRESSWINDOW over the
// current company's record; its one record writes the withholdings made in
// the earlier ARCIBA record or the ARBA record.
#include "prov_gross_income_exports/export_reten_realizadas_old.h"

#include "prov_gross_income_exports/arciba_record.h"

namespace tolv {

namespace reten_realizadas_old {

// Adapts the current withholdings export to the earlier layouts by replacing only the statement,
// the ARCIBA line and the window's names. TakeRecord builds the statement from the filters and
// passes writeLines, inherited, a callback that picks the line for each row. The controls,
// remembered options, date display and error texts therefore come from the base class, and a
// change there affects this export too.
std::string statement(const ib::Filters& f) {
  std::string text =
      " SELECT C.Fecha,R.Fecha,C.COMPROBANTE_NRO,K.Compromete_Pagos,K.Letra,R.Importe,R.Porc,C.Id_Iva,C.Cuit,"
      "C.Destinatario,R.Imp_Base_Imponible,K.Id_Sucursal,R.Nro  FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, "
      "Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  "
      "K.Id_Tipo_Cbte AND T.Tipo = 'R' AND C.ID_ESTADO_CBTE <> 3  AND k.Compromete_Pagos in (1,-1) ";
  // The type and period conditions extend the WHERE clause, so they must be added before the
  // ordering.
  text = ib::appendClipped(text, withholdingTypeCondition(f.typeList));
  text = ib::appendClipped(text, ib::periodCondition(f.fechaTipo, f.from, f.to));
  return ib::appendClipped(text, ib::periodOrder(f.fechaTipo));
}

std::string arcibaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, const Decimal& generalRate,
                       std::string_view codigoNorma, std::string_view codigoAltoRiesgo) {
  // Shares normCode with the current export, so both split rates the same way: a rate equal to the
  // general one keeps codigoNorma.
  return ib::arciba::earlierLine(ib::arciba::earlierWithholding(
      row, reten_ib_realizadas::normCode(row, generalRate, codigoNorma, codigoAltoRiesgo), fechaTipo));
}

}  // namespace reten_realizadas_old

using namespace reten_realizadas_old;

// Uses the protected constructor, which leaves KeepTitle false.
ExportRetenIBRealizadasOLD::ExportRetenIBRealizadasOLD() : ExportRetenIBRealizadas(kProcedureName, kWindowDefinition) {}

uint8_t ExportRetenIBRealizadasOLD::TakeRecord() {
  const std::string text = statement(filters());
  setClipboard(text);
  const std::string fechaTipo = Loc_FechaTipo;
  // Only 1 selects ARCIBA. Unlike in the base class, 0 and 3 also write a file, in the ARBA
  // layout.
  const bool arciba = Loc_Formato == reten_ib_realizadas::kArciba;
  return writeLines(text, [&](const ib::WithholdingRow& row) {
    return arciba ? arcibaLine(row, fechaTipo, Loc_TasaGeneral, Loc_CodigoNorma, Loc_CodigoAltoRiesgo)
                  : reten_ib_realizadas::arbaLine(row, fechaTipo, Loc_Tipo_Operacion);
  });
}

void Export_Reten_IB_Realizadas_OLD() { runProcedureWindow<ExportRetenIBRealizadasOLD>(); }

}  // namespace tolv
