// The progress windows that step through the salary accounts with the salary
// transfers' report (P159$REPORT): the transfers themselves and the deceased
// member's removal, which prints the same report. The view, the report's
// account line, balance and total, and its heading are theirs in common; what
// each posts and prints per account is its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/runtime.h"

namespace tolv {
namespace member {

class SalaryAccountsRun : public ProgressProcedure {
 public:
  // The report's controls.
  static constexpr int kReportLogo = 3;
  static constexpr int kReportDate = 6;
  static constexpr int kReportPage = 8;

  SalaryAccountsRun(std::string_view procedureName, std::string_view windowDefinition);

  // The type of the accounts the run steps through (parameter Bco_Cta_Tipo_Haber).
  int16_t Loc_Id_Bco_Cta_Tipo = 0;
  Decimal Loc_Saldo_Cuenta{13, 2};
  Decimal Loc_Importe_Total{11, 2};

  ProcessView& View() override;
  RelationManager* ViewRelation() override { return &RELATE_BANCOS_CTAS; }
  VarRef StepField() override { return VarRef::longInt(BCTA.Id_Cta_Banco); }
  uint8_t OpenReport() override;

 private:
  std::optional<TableView> view_;
};

}  // namespace member
}  // namespace tolv
