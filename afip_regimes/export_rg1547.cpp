// Export:RG1547: the window P21$PROGRESSWINDOW over the current company's
// record; its one record runs the statement of the payment vouchers' values
// and writes a line for each row.
#include "afip_regimes/export_rg1547.h"

#include "afip_regimes/afip_regimes_common.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/field_forms.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/siblings.h"

namespace tolv {
namespace rg1547 {

// The range is written half open, so a period stored with a time of day on the last day still
// counts: `to` 80000 gives "less than day 80001". An end of 0 or less is written as day 0, not as
// day 1. The outer joins keep a value whose account has no bank, or whose voucher has no payment
// condition, with those columns empty. The select list must stay in the order of kLine, since
// TakeRecord copies the columns by position.
std::string statement(DayNumber from, DayNumber to, std::string_view typeCondition) {
  std::string text =
      " SELECT C.Fecha,T.Id_Tributario,V.Valor_Nro,V.Cuit,V.Importe,B.Cuit,CP.Id_Tributario,C.Cuit,"
      " C.Destinatario,CT.Id_Tributario,C.Comprobante_Nro,C.Imp_Total,VM.Id_Tributario "
      " FROM Valores_Mov M, Valores_Tipos T, Valores V, Valores_Monedas VM, Bancos_Ctas BC LEFT OUTER JOIN"
      " Bancos B ON B.Id_Banco = Bc.Id_Banco,  Cbtes_Tipos CT, Cbtes C LEFT OUTER JOIN Cbtes_Cond_Pago CP ON"
      " CP.Id_Cond_Pago = C.Id_Cond_Pago  WHERE C.Id_Trans = M.Id_Trans AND V.Id_Valor = M.Id_Valor AND"
      " T.Id_Tipo_Val = V.id_Tipo_Val AND BC.Id_Cta_Banco = V.Id_Cta_Banco AND CT.Id_Tipo_Cbte = C.Id_Tipo_Cbte"
      " AND VM.Id_Moneda = C.Id_Moneda AND C.Id_Estado_Cbte <> 3 AND CT.Compromete_Pagos IN (1,-1)  AND"
      " C.Periodo_Iva >= " +
      dayLiteral(from) + " AND C.Periodo_Iva < " + dayLiteral(to <= 0 ? 0 : to + 1);
  // The condition brings its own "IN (...)", so only the column name goes before it.
  if (!trim(typeCondition).empty()) text += " AND C.Id_Tipo_Cbte " + clip(typeCondition);
  return text + " ORDER BY C.Fecha,V.Importe";
}

std::string line(const std::array<std::string, kFields>& columns) { return kLine.line(columns); }

}  // namespace rg1547

ExportRg1547::ExportRg1547() : ProgressProcedure(rg1547::kProcedureName, rg1547::kWindowDefinition) {
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:Fecha", VarRef::text(Loc_Fecha));
  bind("Loc:ImporteValor", VarRef::text(Loc_ImporteValor));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  DefaultOutputName = ".\\Detalle.txt";
}

void ExportRg1547::InitOwnControls() { enableTypeButton(); }

void ExportRg1547::enableTypeButton() { window().enable(kTypeButton, Loc_FiltrarTipo != 0); }

void ExportRg1547::ControlAccepted(int control) {
  if (control == kTypeCheck) {
    // The check box only enables the button: the types chosen still count.
    enableTypeButton();
    Reset(true);
  } else if (control == kTypeButton) {
    Update();
    CBTES_TIPOS_ELEGIRCONTAG(rg1547::kPickerCondition);
    // Built after the picker returns, from the tags then in the set; it replaces the earlier
    // condition whole.
    TypeCondition = tagSetInList(kVoucherTypeTagSet);
  }
}

uint8_t ExportRg1547::TakeRecord() {
  const std::string text = rg1547::statement(Loc_FechaDesde, Loc_FechaHasta, TypeCondition);
  DebugTrace(0, text);
  // Declared outside the row function because the last function, which names the voucher, reads
  // the same texts.
  std::array<std::string, rg1547::kFields> columns;
  return forEachRow(
      text, "No se pudieron leer los valores de los comprobantes de pagos.|",
      [&] {
        // COL counts from 1 and the array from 0: COL(11), the voucher number, lands in
        // columns[10].
        for (size_t i = 0; i < rg1547::kFields; ++i) columns[i] = SQL.COL(static_cast<int>(i) + 1);
        // Built before anything is shown or written, so a value that throws ValueRefused puts no
        // part of its line in the file.
        const std::string line = rg1547::line(columns);
        Loc_Fecha = field::dayMonthYear(columns[0], rg1547::kLine[0]);
        Loc_ImporteValor = clip(columns[4]);
        Reset();
        writeRecord(line);
        return true;
      },
      [&] { return "Comprobante " + clip(columns[10]) + " del " + dateText(columns[0], "D06"); });
}

void Export_RG1547() { runProcedureWindow<ExportRg1547>(); }

}  // namespace tolv
