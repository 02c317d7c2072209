// Haberes:Transferencias: the members' salary balances at the period's end,
// cut down to a multiple of 5, sent to the chosen destination (1: out to
// the account's CBU; 2: to the account the member's account names), each
// posted as one voucher of the run's batch and listed in P159$REPORT.
//
// The run is one batch and one write transaction, guarded as the interest
// runs are: a period that a transfer batch already covers is refused, so a
// second run never sends the same money again; a run that fails or is
// cancelled posts nothing and says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "member_accounts/member_posting.h"
#include "member_accounts/salary_accounts_run.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

void Haberes_Transferencias();

namespace member {

// The amount transferred of a balance: the largest multiple of 5.00 not
// above it, 0 for a balance under 5.00 (nothing is sent).
Decimal transferAmount(const Decimal& balance);

inline constexpr std::string_view kTransfersAlreadyPosted =
    "Las transferencias de haberes ya han sido realizadas para el período solicitado";

}  // namespace member

class HaberesTransferencias : public member::SalaryAccountsRun {
 public:
  static constexpr int kDateRangeButton = 1;
  static constexpr int kCreditingDate = 7;
  static constexpr int kCalendar = 8;
  static constexpr int kPrinterButton = 11;
  static constexpr int kPreviewCheck = 13;

  HaberesTransferencias();

  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_FechaHasta = 0;
  DayNumber Loc_Fecha_Acreditacion = 0;
  std::string Loc_Pedido;  // STRING(50)
  std::string Loc_Impresora;  // STRING(255)
  uint8_t Loc_UsarSiempreMismaImpresora = 0;
  uint8_t Loc_MostrarVistaPrevia = 0;
  uint8_t Loc_Banco_Formato = 0;
  std::string Loc_Id_Tipo_Cbte;  // STRING(5)
  int16_t Loc_Bco_Cta_Tranf_Dest = 0;

  const member::MemberBatch& batch() const { return *batch_; }
  const std::vector<std::string>& refusedAccounts() const { return refused_; }
  bool committed() const { return committed_; }

  uint8_t TakeAccepted() override;
  uint8_t TakeRecord() override;
  uint8_t EmptyInit() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  void AskPreview() override;
  uint8_t Kill() override;

 private:
  bool takesPart() const;
  uint8_t failed(const std::string& why);
  void setLogo();

  std::optional<member::MemberBatch> batch_;
  std::vector<std::string> refused_;
  bool started_ = false;
  bool guardDone_ = false;
  bool skipAll_ = false;
  bool committed_ = false;
  bool told_ = false;
};

}  // namespace tolv
