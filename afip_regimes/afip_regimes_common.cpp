// The statement range and the withholding-export window shared by the AFIP
// withholding files.
#include "afip_regimes/afip_regimes_common.h"

#include <string>

namespace tolv::regimes {

// ---------------------------------------------------------------- statement pieces

std::string dayLiteral(DayNumber day) {
  if (day <= 0 || yearOf(day) < 1801 || yearOf(day) > 9999) return "'00000000'";
  return sqlDate(day);
}

std::string rangeAndOrder(std::string_view fechaTipo, DayNumber from, DayNumber to) {
  const DayNumber after = to <= 0 ? 0 : to + 1;
  if (fechaTipo == "R") {
    return " AND R.Fecha >= " + dayLiteral(from) + " AND R.Fecha < " + dayLiteral(after) +
           " ORDER BY R.Fecha,C.COMPROBANTE_NRO";
  }
  return " AND C.Periodo_Iva >= " + dayLiteral(from) + " AND C.Periodo_Iva < " + dayLiteral(after) +
         " ORDER BY C.Fecha,C.COMPROBANTE_NRO";
}

// ---------------------------------------------------------------- the window

WithholdingExport::WithholdingExport(std::string_view procedureName, std::string_view windowDefinition)
    : ProgressProcedure(procedureName, windowDefinition) {
  bind("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  DateRangeButton = controlNamed("?RangoDeFechas");
  TypeCheck = controlNamed("?Loc:FiltrarTipo");
  TypeButton = controlNamed("?Filtrar");
  addDateRangeButton(DateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
}

void WithholdingExport::InitOwnControls() { enableTypeButton(); }

void WithholdingExport::enableTypeButton() {
  if (window().find(TypeButton)) window().enable(TypeButton, Loc_FiltrarTipo != 0);
}

void WithholdingExport::ControlAccepted(int control) {
  if (control == 0) return;
  if (control == TypeCheck) {
    enableTypeButton();
    Reset(true);
  } else if (control == TypeButton) {
    Update();
    GLOBALREQUEST = 4;
    RETENCIONES_TIPOS_ELEGIRCONTAG();
    Reset(true);
    TypeCondition = typeListFromTags(kWithholdingTypeTagSet);
  }
}

void WithholdingExport::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t WithholdingExport::writeEachRow(const std::function<void()>& writeRow,
                                        const std::function<std::string()>& describeRow) {
  const std::string unread = "No se pudieron leer las retenciones del período.|";
  if (SQL.EXEC(GLO_QUERY) != 0) {
    failWith(unread + dataFailureText());
    return kLevelNotify;
  }
  for (;;) {
    const int rc = SQL.NEXT();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) {
      failWith(unread + dataFailureText());
      return kLevelNotify;
    }
    try {
      writeRow();
    } catch (const ValueRefused& e) {
      failWith(describeRow() + ": " + e.what() + ".|El archivo " + Writer.FILENAME +
               " quedó incompleto y no debe presentarse.");
      return kLevelNotify;
    }
  }
  return kLevelBenign;
}

}  // namespace tolv::regimes
