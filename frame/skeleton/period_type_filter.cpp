// The period and type-filter window of the withholding exports and its run
// over the statement's rows.
#include "frame/skeleton/period_type_filter.h"

#include "platform/siblings.h"

namespace tolv {

// The bindings and the date-range button refer to this object's members, so the object must stay
// in place while its window lives.
PeriodTypeFilterExport::PeriodTypeFilterExport(std::string_view procedureName, std::string_view windowDefinition,
                                               std::string_view unreadText)
    : ProgressProcedure(procedureName, windowDefinition), unreadText_(unreadText) {
  bind("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  bind("Loc:FiltrarTipo", VarRef::byte(Loc_FiltrarTipo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  DateRangeButton = controlNamed("?RangoDeFechas");
  TypeCheck = controlNamed("?Loc:FiltrarTipo");
  TypeButton = controlNamed("?Filtrar");
  // TakeAccepted compares the registered number with the event's control; a 0 registered for a
  // missing button would match an event without a control.
  if (DateRangeButton != 0) addDateRangeButton(DateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
}

void PeriodTypeFilterExport::InitOwnControls() { enableTypeButton(); }

void PeriodTypeFilterExport::enableTypeButton() {
  if (window().find(TypeButton)) window().enable(TypeButton, Loc_FiltrarTipo != 0);
}

void PeriodTypeFilterExport::ControlAccepted(int control) {
  // TypeCheck and TypeButton are 0 when the window lacks them, so control 0 must not reach the
  // comparisons.
  if (control == 0) return;
  if (control == TypeCheck) {
    // The box only enables the button: a list chosen before still applies.
    enableTypeButton();
    Reset(true);
  } else if (control == TypeButton) {
    Update();
    // Request 4 opens the picker to select.
    GLOBALREQUEST = 4;
    RETENCIONES_TIPOS_ELEGIRCONTAG();
    Reset(true);
    // Read once the picker has returned; the new list replaces the earlier one whole.
    ChosenTypes = tagSetInList(kWithholdingTypeTagSet);
  }
}

// failRun only sets a flag and throws nothing, so the caller must still return; at closing, the
// flag makes an open writer discard its file.
void PeriodTypeFilterExport::failWith(const std::string& text) {
  message(text, "Error", MessageIcon::Exclamation);
  failRun();
}

uint8_t PeriodTypeFilterExport::forEachRow(std::string_view statement, const std::function<void()>& eachRow,
                                           const std::function<std::string()>& describeRow, std::string_view outcome) {
  return forEachRow(statement, {}, eachRow, describeRow, outcome);
}

uint8_t PeriodTypeFilterExport::forEachRow(std::string_view statement, const std::vector<db::Value>& parameters,
                                           const std::function<void()>& eachRow,
                                           const std::function<std::string()>& describeRow, std::string_view outcome) {
  return ProgressProcedure::forEachRow(
      statement, unreadText_,
      [&] {
        // The handler returns nothing, so the rows go on even after failWith; from in here, only
        // an exception such as ValueRefused ends the reading early.
        eachRow();
        return true;
      },
      describeRow, outcome, parameters);
}

}  // namespace tolv
