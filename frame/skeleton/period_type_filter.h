// The progress window of an export over withholding and perception lines
// by period: the date kind (Loc:FechaTipo, "R" the line's own date, anything
// else the voucher's VAT period), the period with its date-range button
// (?RangoDeFechas), the check box ?Loc:FiltrarTipo that only enables and
// disables the type-filter button ?Filtrar, and the IN list of the
// withholding types that button chooses from tag set 140. The list applies
// to every run of the window, whatever the check box says, until the button
// is used again (choosing nothing clears it).
//
// It also runs the export's statement row by row so that a failed read or a
// value that its field cannot take (ValueRefused) never leaves a file that
// looks complete: the "Error" box is shown and the run fails.
//
// One object per call, on the calling thread; it uses that thread's SQL
// object, tag sets and window. The variables it binds are its own members.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/writer/export_forms.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

class PeriodTypeFilterExport : public ProgressProcedure {
 public:
  // `unreadText` begins the message of a statement that cannot be read
  // ("No se pudieron leer las retenciones del período.|"); the data
  // library's reason follows it.
  PeriodTypeFilterExport(std::string_view procedureName, std::string_view windowDefinition,
                         std::string_view unreadText);

  std::string Loc_FechaTipo;     // STRING(1)
  uint8_t Loc_FiltrarTipo = 0;   // only enables and disables the type-filter button
  DayNumber Loc_FechaDesde = 0;  // first and last day of the period, both included
  DayNumber Loc_FechaHasta = 0;
  // Blank, or the IN list of the types chosen with the button.
  std::string ChosenTypes;

  // The controls handled here, found by their standard names; 0 when missing.
  int DateRangeButton = 0;
  int TypeCheck = 0;
  int TypeButton = 0;

  // Enables or disables the type-filter button by the check box.
  void InitOwnControls() override;
  // The check box and the type-filter button; an override hands the
  // controls it does not know to this one.
  void ControlAccepted(int control) override;

 protected:
  // Runs the statement and calls `eachRow` for each of its rows, told with
  // the window's unread text when it cannot be read
  // (ProcedureWindow::forEachRow); `outcome` ends the box of a refused
  // value when given.
  uint8_t forEachRow(std::string_view statement, const std::function<void()>& eachRow,
                     const std::function<std::string()>& describeRow, std::string_view outcome = {});
  // The same for a statement whose `?` marks take `parameters` (a value
  // the user typed), bound and never pasted into its text.
  uint8_t forEachRow(std::string_view statement, const std::vector<db::Value>& parameters,
                     const std::function<void()>& eachRow,
                     const std::function<std::string()>& describeRow, std::string_view outcome = {});
  // Shows the "Error" box with the text and fails the run: the window
  // closes without offering the file.
  void failWith(const std::string& text);

 private:
  void enableTypeButton();

  std::string unreadText_;
};

}  // namespace tolv
