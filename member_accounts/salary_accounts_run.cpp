// The salary accounts' run with the salary transfers' report.
#include "member_accounts/salary_accounts_run.h"

#include "member_accounts/member_run.h"

namespace tolv {
namespace member {

SalaryAccountsRun::SalaryAccountsRun(std::string_view procedureName, std::string_view windowDefinition)
    : ProgressProcedure(procedureName, windowDefinition) {
  // Comes first because the bindings below go through PrintedReport.
  useReport("P159$REPORT");
  Report& r = *PrintedReport;
  bindAccountLine(r);
  r.bind("Loc:Saldo_Cuenta", VarRef::decimal(Loc_Saldo_Cuenta));
  r.bind("Loc:Importe_Total", VarRef::decimal(Loc_Importe_Total));
}

// The account type is read at this call, not at construction, when it is still 0, so it must be
// set beforehand.
ProcessView& SalaryAccountsRun::View() { return accountsOfType(view_, Loc_Id_Bco_Cta_Tipo); }

// Dresses the heading only once the base answers kLevelBenign; another level is returned
// unchanged.
uint8_t SalaryAccountsRun::OpenReport() {
  uint8_t rc = ProgressProcedure::OpenReport();
  if (rc != kLevelBenign) return rc;
  dressReport(*PrintedReport, kReportDate, kReportPage);
  return rc;
}

}  // namespace member
}  // namespace tolv
