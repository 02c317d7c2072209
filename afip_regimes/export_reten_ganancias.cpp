// Export:Reten_Ganancias: the window P53$PROGRESSWINDOW over the current
// company's record; its one record writes a line per withholding of the
// range, in the full layout or, with the exporters' box ticked, the short one.
#include "afip_regimes/export_reten_ganancias.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"

namespace tolv {
namespace ganancias {

// The join to Proveedores acts as a filter: it drops vouchers without a supplier, although p.Cuit,
// the one column taken from it, is not read by currentRow. The CUIT in the file is the voucher's
// own. Removing the join as unused would let more rows into the file.
std::string fixedStatement() {
  return " SELECT C.Fecha,R.Fecha,K.Id_Tributario,t.Id_Tributario, c.Imp_Total,C.COMPROBANTE_NRO,K.Compromete_Pagos,"
         "K.Letra,R.Importe,R.Porc,  C.Id_Iva,C.Cuit,C.Destinatario,R.Imp_Base_Imponible,K.Id_Sucursal,R.Nro,R.Fecha,"
         "p.Cuit  FROM Cbtes C  JOIN Cbtes_Tipos K ON C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND k.Compromete_Pagos in "
         "(1,-1)  JOIN Cbtes_reten R ON C.Id_Trans = R.Id_Trans  JOIN Cbtes_reten_tipos T ON T.Id_Tipo_Reten = "
         "R.Id_Tipo_Reten AND T.Tipo = 'R' JOIN Proveedores P ON C.Id_Proveedor = P.Id_Proveedor  WHERE  "
         "C.ID_ESTADO_CBTE <> 3 ";
}

std::string statement(std::string_view typeList, std::string_view unit, std::string_view fechaTipo, DayNumber from,
                      DayNumber to) {
  // Each piece follows the text so far without its trailing blanks.
  std::string text = fixedStatement();
  // clip takes off the blank that closes the fixed part, so the space before a following condition
  // has to come from that condition's own text.
  text = clip(text) + withholdingTypeCondition(typeList);
  text = clip(text) + businessUnitCondition(unit);
  return clip(text) + regimes::rangeAndOrder(fechaTipo, from, to);
}

// Reads by position in fixedStatement's select list. R.Fecha appears there twice, as columns 2 and
// 17, and the first is the one used. The skipped columns must stay in the list, or the numbers
// here must change with it.
Row currentRow(const SQLODBCCLASS& sql) {
  Row row;
  row.fecha = sql.COL(1);
  row.fechaReten = sql.COL(2);
  row.tipoCbte = sql.COL(3);
  row.tipoReten = sql.COL(4);
  row.impTotal = sql.COL(5);
  row.comprobanteNro = sql.COL(6);
  row.importe = sql.COL(9);
  row.cuit = sql.COL(12);
  row.baseImponible = sql.COL(14);
  row.nro = sql.COL(16);
  return row;
}

// The order must follow the fields of kFullLine that take a value: 21 fields less 9 fixed ones
// leave these 12. The company's name comes last so that the exporters' line can take the first 11
// unchanged. The two dates are chosen by separate tests: "C" gives the voucher's date in both
// places, "R" the withholding's in both, and another kind gives the withholding's date first and
// the voucher's second.
std::array<std::string, kValues> lineValues(const Row& row, std::string_view fechaTipo, std::string_view companyName) {
  // The digit of the ten millions; the amount's field refuses an amount
  // that is negative or too wide.
  const Decimal withheld = amountOf(row.importe);
  // Whole division drops the lower seven digits and the remainder keeps one: 123456789.50 gives
  // 12, then 2. An amount below ten million gives 0. A negative one is also set to 0, which keeps
  // a minus sign out of this one-character field.
  const int64_t tenMillions = withheld.isNegative() ? 0 : (withheld.integral().toInt64() / 10000000) % 10;
  return {
      row.tipoCbte,
      fechaTipo == "C" ? row.fecha : row.fechaReten,
      row.comprobanteNro,
      row.impTotal,
      row.tipoReten,
      row.baseImponible,
      fechaTipo == "R" ? row.fechaReten : row.fecha,
      std::to_string(tenMillions),
      row.importe,
      cuitDigits(row.cuit),
      row.nro,
      std::string(companyName),
  };
}

}  // namespace ganancias

ExportRetenGanancias::ExportRetenGanancias()
    : regimes::WithholdingExport(ganancias::kProcedureName, ganancias::kWindowDefinition) {
  // The exporters' box is bound but not passed to remember, unlike the date kind and the
  // Acrecentamiento below.
  bind("Loc:Formato_Exportadores", VarRef::text(Loc_Formato_Exportadores, 20));
  bind("Loc:Acrecentamiento", VarRef::text(Loc_Acrecentamiento, 1));
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 10));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:Acrecentamiento", VarRef::text(Loc_Acrecentamiento, 1));
  FillPresets = true;
  ExportersCheck = controlNamed("?Loc:Formato_Exportadores");
  AcrecentamientoGroup = controlNamed("?GAcren");
  DefaultOutputName = ".\\Reten_Ganacias.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
}

void ExportRetenGanancias::InitOwnControls() {
  // This window keeps its own title while it runs.
  window().setCaption(ganancias::kTitle);
  WithholdingExport::InitOwnControls();
  // Comes after the base class has set up its controls, so the Acrecentamiento controls start out
  // matching the box and not just after its first click.
  enableAcrecentamiento();
}

// Keeps the group, its prompt and its entry in step with the box. Each is looked up first, so a
// control the window lacks is skipped.
void ExportRetenGanancias::enableAcrecentamiento() {
  const bool on = exportersLayout();
  for (int control : {AcrecentamientoGroup, controlNamed("?Loc:Acrecentamiento:Prompt"), controlNamed("?Loc:Acrecentamiento")})
    if (window().find(control)) window().enable(control, on);
}

// The box is held as text and judged by its numeric value, so "0" and blank both mean the full
// layout.
bool ExportRetenGanancias::exportersLayout() const { return !numberFromText(Loc_Formato_Exportadores).isZero(); }

void ExportRetenGanancias::ControlAccepted(int control) {
  // ExportersCheck starts at 0, so the first test keeps an event that carries no control from
  // being taken for the box.
  if (control != 0 && control == ExportersCheck) {
    enableAcrecentamiento();
    Reset(true);
    return;
  }
  WithholdingExport::ControlAccepted(control);
}

uint8_t ExportRetenGanancias::TakeRecord() {
  using namespace ganancias;
  ACCESS_EMPRESAS.Clear();
  // The key goes in after Clear, which would otherwise wipe it, and before Fetch, which looks the
  // company up by it. The name is then copied once for all lines of the run.
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  const std::string companyName = EPRE.Razon_Social;

  // The trace shows the fixed part; the clipboard the whole statement.
  DebugTrace(0, fixedStatement());
  const std::string text = statement(TypeCondition, GLO_ID_UNID_NEGOCIO, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta);
  // Replaces whatever the user had on the clipboard, on each run.
  setClipboard(text);

  // The layout as it stands when the run starts.
  const bool exporters = exportersLayout();
  // A copy, so that a change in the window during the run cannot make the lines' dates disagree
  // with the kind the statement was built with.
  const std::string fechaTipo = Loc_FechaTipo;
  Row row;
  return forEachRow(
      text,
      [&] {
        row = currentRow(SQL);
        const auto values = lineValues(row, fechaTipo, companyName);
        const std::string line = exporters ? kExporterLine.line(std::span(values).first(kExporterLine.valueCount()))
                                           : kFullLine.line(values);
        // The full line has a fixed 0 in this place, so the window's variable is brought to the
        // same value.
        if (!exporters) Loc_Acrecentamiento = "0";
        // values[1] is the line's first date, already chosen by the date kind, so the window shows
        // what the file gets. The description below gives the voucher's date whatever the kind.
        Lin_Fecha = dateText(values[1], "d06");
        Reset();
        writeRecord(line);
      },
      [&] {
        return "Comprobante " + clip(row.comprobanteNro) + " del " + dateText(row.fecha, "d06") + " (CUIT " +
               clip(row.cuit) + ", retención Nro " + clip(row.nro) + ")";
      });
}

void Export_Reten_Ganancias() { runProcedureWindow<ExportRetenGanancias>(); }

}  // namespace tolv
