// Export:RG1547: the window P21$PROGRESSWINDOW over the current company's
// record; its one record runs the statement of the payment vouchers' values
// and writes a line for each row.
#include "afip_regimes/export_rg1547.h"

#include "afip_regimes/afip_regimes_common.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/siblings.h"

namespace tolv {
namespace rg1547 {

const std::array<Field, kFields> kLine = {{
    {8, "L", Form::Date, "La fecha del comprobante"},
    {2, "R", Form::Value, "El código del tipo de valor"},
    {30, "R", Form::Value, "El número del valor"},
    {11, "L", Form::Cuit, "El CUIT del valor"},
    {15, "R", Form::Value, "El importe del valor"},
    {11, "L", Form::Cuit, "El CUIT del banco"},
    {2, "R", Form::Value, "El código de la condición de pago"},
    {11, "L", Form::Cuit, "El CUIT del comprobante"},
    {30, "L", Form::Name, "El destinatario"},
    {2, "R", Form::Value, "El código del tipo de comprobante"},
    {12, "R", Form::Value, "El número del comprobante"},
    {15, "R", Form::Value, "El total del comprobante"},
    {3, "R", Form::Value, "El código de la moneda"},
}};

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
      regimes::dayLiteral(from) + " AND C.Periodo_Iva < " + regimes::dayLiteral(to <= 0 ? 0 : to + 1);
  if (!trim(typeCondition).empty()) text += " AND C.Id_Tipo_Cbte " + clip(typeCondition);
  return text + " ORDER BY C.Fecha,V.Importe";
}

std::array<std::string, kFields> lineFields(const std::array<std::string, kFields>& columns) {
  std::array<std::string, kFields> fields;
  for (size_t i = 0; i < kFields; ++i) {
    const Field& field = kLine[i];
    std::string value = clip(columns[i]);
    switch (field.form) {
      case Form::Date: {
        // dd/mm/yyyy without its slashes; blanks for a row without a date.
        const std::string text = regimes::dateText(value, "D06");
        value = sub(text, 1, 2) + sub(text, 4, 2) + sub(text, 7, 4);
        break;
      }
      case Form::Cuit:
        value = cuitDigits(value);
        break;
      case Form::Name:
        value = sub(value, 1, field.width);
        break;
      case Form::Value:
        break;
    }
    if (charLength(value) > field.width)
      throw regimes::ValueRefused(std::string(field.what) + " \"" + value + "\" no cabe en " +
                                  std::to_string(field.width) + " caracteres");
    fields[i] = value;
  }
  return fields;
}

}  // namespace rg1547

ExportRg1547::ExportRg1547() : ProgressProcedure(rg1547::kProcedureName, rg1547::kWindowDefinition) {
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:Fecha", VarRef::text(Fields[0]));
  bind("Loc:ImporteValor", VarRef::text(Fields[4]));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  DefaultOutputName = ".\\Detalle.txt";
}

void ExportRg1547::AddColumns() {
  for (size_t i = 0; i < rg1547::kFields; ++i)
    addColumn(VarRef::text(Fields[i]), "", rg1547::kLine[i].width, "T", rg1547::kLine[i].alignment, 0);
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
    TypeCondition = regimes::typeListFromTags(kVoucherTypeTagSet);
  }
}

void ExportRg1547::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t ExportRg1547::TakeRecord() {
  GLO_QUERY = rg1547::statement(Loc_FechaDesde, Loc_FechaHasta, TypeCondition);
  DebugTrace(0, GLO_QUERY);
  const std::string unread = "No se pudieron leer los valores de los comprobantes de pagos.|";
  if (SQL.EXEC(GLO_QUERY) != 0) {
    failWith(unread + dataFailureText());
    return kLevelNotify;
  }
  std::array<std::string, rg1547::kFields> columns;
  for (int rc = SQL.NEXT(); rc != kErrRecordNotAvailable; rc = SQL.NEXT()) {
    if (rc != 0) {
      failWith(unread + dataFailureText() + "|El archivo " + Writer.FILENAME + " quedó incompleto.");
      return kLevelNotify;
    }
    for (size_t i = 0; i < rg1547::kFields; ++i) columns[i] = SQL.COL(static_cast<int>(i) + 1);
    try {
      Fields = rg1547::lineFields(columns);
    } catch (const regimes::ValueRefused& e) {
      failWith("Comprobante " + clip(columns[10]) + " del " + regimes::dateText(columns[0], "D06") + ": " +
               e.what() + ".|El archivo " + Writer.FILENAME + " quedó incompleto y no debe presentarse.");
      return kLevelNotify;
    }
    Reset();
    writeLine(0);
  }
  return kLevelBenign;
}

void Export_RG1547() { runProcedureWindow<ExportRg1547>(); }

}  // namespace tolv
