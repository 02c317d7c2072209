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

const std::array<uint16_t, kFields> kWidths = {
    2, 10, 16, 16, 4, 3, 1, 14, 10, 2,  // voucher type .. "01"
    1, 14, 6, 10, 2, 20, 14,            // ten-millions digit .. certificate number
    30, 1, 11, 11};                     // the full layout's four more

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
  text = clip(text) + withholdingTypeCondition(typeList);
  text = clip(text) + businessUnitCondition(unit);
  return clip(text) + regimes::rangeAndOrder(fechaTipo, from, to);
}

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

std::array<std::string, kFields> lineFields(const Row& row, std::string_view fechaTipo, std::string_view companyName) {
  const Decimal withheld = amountOf(row.importe);
  const std::string withheldForm = commaAmount(withheld, 11);
  // The digit of the ten millions; the form above has refused an amount
  // that is negative or too wide.
  const int64_t tenMillions = (withheld.integral().toInt64() / 10000000) % 10;
  const std::string_view voucherDate = fechaTipo == "C" ? row.fecha : row.fechaReten;
  const std::string_view secondDate = fechaTipo == "R" ? row.fechaReten : row.fecha;
  return {
      row.tipoCbte,
      dateText(voucherDate, "d06"),
      zeroFilled(row.comprobanteNro, 16, "El número de comprobante"),
      commaAmount(amountOf(row.impTotal), 13),
      "0217",
      zeroFilled(row.tipoReten, 3, "El código tributario del tipo de retención"),
      "1",
      commaAmount(amountOf(row.baseImponible), 11),
      dateText(secondDate, "d06"),
      "01",
      std::to_string(tenMillions),
      withheldForm,
      "000,00",
      "",  // the zero date: no date, written as blanks
      "80",
      zeroFilled(cuitDigits(row.cuit), 20, "El CUIT"),
      zeroFilled(row.nro, 14, "El número de certificado"),
      sub(companyName, 1, 30),
      "0",
      "00000000000",
      "00000000000",
  };
}

}  // namespace ganancias

ExportRetenGanancias::ExportRetenGanancias()
    : regimes::WithholdingExport(ganancias::kProcedureName, ganancias::kWindowDefinition) {
  bind("Loc:Formato_Exportadores", VarRef::text(Loc_Formato_Exportadores, 20));
  bind("Loc:Acrecentamiento", VarRef::text(Loc_Acrecentamiento, 1));
  bind("Lin:Fecha", VarRef::text(Lin[1], 10));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:Acrecentamiento", VarRef::text(Loc_Acrecentamiento, 1));
  FillPresets = true;
  ExportersCheck = controlNamed("?Loc:Formato_Exportadores");
  AcrecentamientoGroup = controlNamed("?GAcren");
  DefaultOutputName = ".\\Reten_Ganacias.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
}

void ExportRetenGanancias::AddColumns() {
  using namespace ganancias;
  for (size_t i = 0; i < kFields; ++i) {
    // Field 19 is the window's own Acrecentamiento.
    VarRef field = i == 18 ? VarRef::text(Loc_Acrecentamiento, 1) : VarRef::text(Lin[i]);
    addColumn(field, "", kWidths[i], "T", "L", kFullLineType);
  }
  for (size_t i = 0; i < kExporterFields; ++i) addColumn(VarRef::text(Lin[i]), "", kWidths[i], "T", "L", kExporterLineType);
}

void ExportRetenGanancias::InitOwnControls() {
  // This window keeps its own title while it runs.
  window().setCaption(ganancias::kTitle);
  WithholdingExport::InitOwnControls();
  enableAcrecentamiento();
}

void ExportRetenGanancias::enableAcrecentamiento() {
  const bool on = exportersLayout();
  for (int control : {AcrecentamientoGroup, controlNamed("?Loc:Acrecentamiento:Prompt"), controlNamed("?Loc:Acrecentamiento")})
    if (window().find(control)) window().enable(control, on);
}

bool ExportRetenGanancias::exportersLayout() const { return !numberFromText(Loc_Formato_Exportadores).isZero(); }

void ExportRetenGanancias::ControlAccepted(int control) {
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
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  const std::string companyName = EPRE.Razon_Social;

  // The trace shows the fixed part; the clipboard the whole statement.
  GLO_QUERY = fixedStatement();
  DebugTrace(0, GLO_QUERY);
  GLO_QUERY = statement(TypeCondition, GLO_ID_UNID_NEGOCIO, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta);
  setClipboard(GLO_QUERY);

  // The layout as it stands when the run starts.
  const bool exporters = exportersLayout();
  const std::string fechaTipo = Loc_FechaTipo;
  Row row;
  return writeEachRow(
      [&] {
        row = currentRow(SQL);
        Lin = lineFields(row, fechaTipo, companyName);
        Reset();
        if (!exporters) {
          Loc_Acrecentamiento = "0";
          writeLine(kFullLineType);
        } else {
          writeLine(kExporterLineType);
        }
      },
      [&] {
        return "Comprobante " + clip(row.comprobanteNro) + " del " + dateText(row.fecha, "d06") + " (CUIT " +
               clip(row.cuit) + ", retención Nro " + clip(row.nro) + ")";
      });
}

void Export_Reten_Ganancias() { runProcedureWindow<ExportRetenGanancias>(); }

}  // namespace tolv
