// BajasPorFallecimiento: the window of a deceased member's removal. Its
// analysis ("Analizar ") lists the member's vouchers that receipts dated
// after the removal date settled with card values of the kinds "30" and
// "31", once per voucher line and card value. Its run steps through the
// salary accounts with the salary transfers' report and posts nothing: the
// window chooses no destination, so no account takes part, and the report
// shows its heading and a total of 0.00.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/skeleton/window_steps.h"
#include "member_accounts/salary_accounts_run.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

void BajasPorFallecimiento();

namespace removal {

// One row of the analysis.
struct AppliedVoucher {
  int32_t transaction = 0;
  std::string voucherType;  // STRING(5)
  int32_t number = 0;
  DayNumber date = 0;
  Decimal total{13, 2};
  std::string detail;  // STRING(100)
};

// The member's vouchers settled by receipts after the removal date with
// card values of the kinds "30" and "31".
std::string appliedVouchersStatement(int32_t member, DayNumber removal);
// The list box's row of an entry: type, number, date, total and detail.
std::string listRow(const AppliedVoucher& voucher);

}  // namespace removal

class BajasPorFallecimientoWindow : public member::SalaryAccountsRun {
 public:
  static constexpr int kRemovalDate = 2;
  static constexpr int kCalendar = 3;
  static constexpr int kPrinterButton = 4;
  static constexpr int kPreviewCheck = 7;
  static constexpr int kMember = 17;
  static constexpr int kMemberLookup = 18;
  static constexpr int kAnalyse = 20;
  static constexpr int kList = 21;

  BajasPorFallecimientoWindow();

  DayNumber Loc_Fecha_Acreditacion = 0;
  int32_t Loc_Id_Cliente = 0;
  std::string Loc_Impresora;  // STRING(255)
  uint8_t Loc_UsarSiempreMismaImpresora = 0;
  uint8_t Loc_MostrarVistaPrevia = 0;
  uint8_t GLoc_Exportar = 0;
  uint8_t Loc_CantidadCopias = 1;
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_FechaHasta = 0;
  // The analysis list, refilled by each "Analizar ".
  std::vector<removal::AppliedVoucher> Analysis;

  // Fills the analysis list; false (after the "Error" box) when the
  // vouchers could not be read.
  bool LoadAppliedVouchers();

  uint8_t TakeRecord() override;
  uint8_t EmptyInit() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  void AskPreview() override;
  uint8_t Kill() override;

 private:
  KeyLookup memberLookupOf(bool clearFirst);
};

}  // namespace tolv
