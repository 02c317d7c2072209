// Export:Reten_SegSocial: the window P160$PROGRESSWINDOW over the current
// company's record; its one record writes a line per withholding of the
// range in the layout chosen when the run starts.
#include "afip_regimes/export_reten_segsocial.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"

namespace tolv {
namespace segsocial {

const std::array<uint16_t, 6> kGeneralWidths = {3, 11, 11, 10, 11, 14};
const std::array<uint16_t, 4> kSicossWidths = {11, 10, 11, 14};

namespace {

// The amount in the General layout's picture: 8 characters, blank-filled, a
// period and 2 decimals. The picture fills a value it cannot hold with "#".
std::string generalAmount(std::string_view text) {
  const Decimal amount = amountOf(text);
  std::string form = format(amount, "n_8.2");
  if (form.find('#') != std::string::npos)
    throw ValueRefused("El importe " + amount.toString() + " no cabe en 8 caracteres");
  return form;
}

std::string cuitOf(const Row& row) { return sub(cuitDigits(row.cuit), 1, 11); }

}  // namespace

std::string statement(std::string_view typeList, std::string_view fechaTipo, DayNumber from, DayNumber to) {
  return " SELECT C.Fecha,K.Id_Sucursal,R.NRO,R.Imp_Reten_Ant,K.Letra,R.Importe,C.CUIT,T.Id_Tributario,R.Fecha  "
         "FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
         "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND C.ID_ESTADO_CBTE <> 3  AND "
         "T.Tipo = 'R'" +
         withholdingTypeCondition(typeList) + regimes::rangeAndOrder(fechaTipo, from, to);
}

Row currentRow(const SQLODBCCLASS& sql) {
  Row row;
  row.fecha = sql.COL(1);
  row.nro = sql.COL(3);
  row.impRetenAnt = sql.COL(4);
  row.importe = sql.COL(6);
  row.cuit = sql.COL(7);
  row.idTributario = sql.COL(8);
  row.fechaReten = sql.COL(9);
  return row;
}

Fields generalFields(const Row& row, bool byWithholdingDate) {
  Fields f;
  const int64_t code = wholeNumber(row.idTributario, "El código tributario del tipo de retención");
  if (code < 0 || code > 999)
    throw ValueRefused("El código tributario del tipo de retención " + std::to_string(code) +
                                " no cabe en 3 dígitos");
  f.typeCode = static_cast<int16_t>(code);
  f.cuit = cuitOf(row);
  f.retenAnt = generalAmount(row.impRetenAnt);
  f.date = dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d06");
  f.amount = generalAmount(row.importe);
  f.number = sub(clip(row.nro), 1, 10);
  return f;
}

Fields sicossFields(const Row& row, bool byWithholdingDate) {
  Fields f;
  f.cuit = cuitOf(row);
  f.date = dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d12");
  f.number = zeroFilled(row.nro, 10, "El número de retención");
  f.amount = commaAmount(amountOf(row.importe), 11);
  return f;
}

}  // namespace segsocial

ExportRetenSegSocial::ExportRetenSegSocial()
    : regimes::WithholdingExport(segsocial::kProcedureName, segsocial::kWindowDefinition) {
  bind("Loc:Formato", VarRef::byte(Loc_Formato));
  bind("Lin:Fecha", VarRef::text(Lin.date, 10));
  remember("Loc:Formato", VarRef::byte(Loc_Formato));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  FillPresets = true;
  DefaultOutputName = ".\\SeguSoc.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
}

void ExportRetenSegSocial::AddColumns() {
  using namespace segsocial;
  const auto& g = kGeneralWidths;
  addColumn(VarRef::shortInt(Lin.typeCode), "", g[0], "T", "R", kGeneralLineType);
  addColumn(VarRef::text(Lin.cuit, 13), "", g[1], "T", "L", kGeneralLineType);
  addColumn(VarRef::text(Lin.retenAnt, 11), "", g[2], "T", "R", kGeneralLineType);
  addColumn(VarRef::text(Lin.date, 10), "", g[3], "T", "L", kGeneralLineType);
  addColumn(VarRef::text(Lin.amount, 15), "", g[4], "T", "R", kGeneralLineType);
  addColumn(VarRef::text(Lin.number, 10), "", g[5], "T", "L", kGeneralLineType);
  const auto& s = kSicossWidths;
  addColumn(VarRef::text(Lin.cuit, 13), "", s[0], "T", "L", kSicossLineType);
  addColumn(VarRef::text(Lin.date, 10), "", s[1], "T", "L", kSicossLineType);
  addColumn(VarRef::text(Lin.number, 10), "", s[2], "T", "L", kSicossLineType);
  addColumn(VarRef::text(Lin.amount, 15), "", s[3], "T", "L", kSicossLineType);
}

uint8_t ExportRetenSegSocial::TakeRecord() {
  using namespace segsocial;
  GLO_QUERY = statement(TypeCondition, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta);
  DebugTrace(0, GLO_QUERY);
  // The layout and the date kind as they stand when the run starts.
  const bool sicoss = Loc_Formato == kSicoss;
  const bool byWithholdingDate = Loc_FechaTipo == "R";
  Row row;
  return writeEachRow(
      [&] {
        row = currentRow(SQL);
        Lin = sicoss ? sicossFields(row, byWithholdingDate) : generalFields(row, byWithholdingDate);
        Reset();
        writeLine(sicoss ? kSicossLineType : kGeneralLineType);
      },
      [&] {
        return "Retención Nro " + clip(row.nro) + " del " +
               dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d06") + " (CUIT " +
               clip(row.cuit) + ")";
      });
}

void Export_Reten_SegSocial() { runProcedureWindow<ExportRetenSegSocial>(); }

}  // namespace tolv
