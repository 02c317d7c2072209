// Stored changes to a procedure's printed report (xReportes: the report's
// own settings; xReportes_Items: its controls) and the report designer.
//
// Both work on the report the caller gives them, on the caller's thread,
// with that thread's table managers; the report designer is modal.
#pragma once

#include <string_view>

namespace tolv {

class Report;

// Records the report and every control that has no row yet (all changes
// switched off), then runs the data library's report designer over the
// report's row in change mode. A failed insert of the report's row ends it
// before anything else is recorded or the designer opens.
void OpenReportDesigner(Report& report, std::string_view procedure);
// Applies the stored changes to the procedure's report once it is open: the
// report's own settings when its row is active, then every active control
// row (hidden, position, size, text, colours, font).
void ApplyReportCustomisation(Report& report, std::string_view procedure);

}  // namespace tolv
