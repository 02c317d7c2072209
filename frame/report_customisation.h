// Stored changes to a procedure's printed report and the report designer.
#pragma once

#include <string_view>

namespace tolv {

class Report;

void OpenReportDesigner(Report& report, std::string_view procedure);
// Applies the stored changes (fonts, properties) to the procedure's report
// once it is open.
void ApplyReportCustomisation(Report& report, std::string_view procedure);

}  // namespace tolv
