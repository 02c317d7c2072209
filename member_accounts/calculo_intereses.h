// Calculo:Intereses:Descubierto and Calculo:Intereses:CajasAhorro: the
// month's interest of the member accounts of one type. The overdraft run
// charges interest on every day an account was overdrawn, the savings run
// pays it on every day a savings account held money; each lists the
// accounts in its report (P184$REPORT, P63$REPORT) and its CSV file
// (".\Descubierto.csv", ".\InteresesCA.csv") and posts each account's
// interest as one voucher of the run's batch.
//
// The run is one batch and one write transaction, begun at the first
// account together with the guard that refuses a period a batch of the same
// type already covers: two runs started together never both post, and a
// run that fails or is cancelled posts nothing and says so. Balances are
// exact decimals: the daily balances of all the run's accounts come from one
// read of their lines up to the period's end, summed in memory.
//
// One procedure object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "member_accounts/member_posting.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/dictionary/bancos_ctas.h"

namespace tolv {

// The exported procedures.
void Calculo_Intereses_Descubierto();
void Calculo_Intereses_CajasAhorro();

namespace member {

// What tells the twins apart.
struct InterestRunKind {
  std::string_view procedureName;
  std::string_view window;
  std::string_view report;
  std::string_view outputName;
  std::string_view accountTypeParam;
  std::string_view rateParam;
  std::string_view voucherTypeParam;
  std::string_view rateVariable;   // the daily rate's window variable
  int rateDigits;                  // its precision (7 decimals)
  bool overdraft;                  // days with a negative balance, up to the day before the end
  const PostingTerms* terms;
  std::string_view balanceTitle;   // the CSV's fifth and sixth titles
  std::string_view daysTitle;
};
extern const InterestRunKind kOverdraftRun;
extern const InterestRunKind kSavingsRun;

// The message of a period already posted.
inline constexpr std::string_view kAlreadyPosted =
    "El Proceso de Cálculo de Intereses ya ha sido realizado para el período solicitado";

// One account's interest over the period from its balance at the end of
// each day of it (the overdraft run gets the days from the start to the day
// before the end, the savings run every day of the period).
struct AccountInterest {
  Decimal dayInterest{21, 2};  // of the last day that earned interest (0 when none did)
  int16_t days = 0;            // overdraft: days overdrawn; savings: days after the last one in credit
  Decimal interest{21, 2};     // the period's interest, zero or positive
};
AccountInterest accountInterest(bool overdraft, const std::vector<Decimal>& balances, const Decimal& dailyRate);

}  // namespace member

class CalculoIntereses : public ProgressProcedure {
 public:
  // Controls of the window.
  static constexpr int kDateRangeButton = 1;
  static constexpr int kPrinterButton = 8;
  static constexpr int kPreviewCheck = 11;
  // Controls of the report.
  static constexpr int kReportLogo = 3;
  static constexpr int kReportDate = 6;
  static constexpr int kReportPage = 8;

  explicit CalculoIntereses(const member::InterestRunKind& kind);

  // ---- window variables
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_FechaHasta = 0;
  std::string Loc_Pedido;     // STRING(50)
  std::string Loc_Impresora;  // STRING(255)
  uint8_t Loc_UsarSiempreMismaImpresora = 0;
  uint8_t Loc_MostrarVistaPrevia = 0;
  uint8_t Loc_Exportar = 0;
  Decimal Loc_Tasa_Diaria{13, 7};  // Loc:Interes (overdraft) or Loc:Interes_Diario (savings)
  Decimal Loc_Tasa_Anual{11, 7};
  int16_t Loc_Id_Bco_Cta_Tipo = 0;
  std::string Loc_Id_Tipo_Cbte;  // STRING(5)
  // ---- the account being computed and the run
  Decimal Loc_MontoDescubierto{21, 2};
  int16_t Loc_Cantidad_Dias = 0;
  Decimal Loc_Importe_Interes{21, 2};
  Decimal Loc_Importe_Total{21, 2};

  // The run's batch (what was posted, once committed).
  const member::MemberBatch& batch() const { return batch_; }
  // The accounts that earned interest but could not be posted, with why.
  const std::vector<std::string>& refusedAccounts() const { return refused_; }
  bool committed() const { return committed_; }

  uint8_t TakeRecord() override;
  ProcessView& View() override;
  RelationManager* ViewRelation() override { return &RELATE_BANCOS_CTAS; }
  VarRef StepField() override { return VarRef::longInt(BCTA.Id_Cta_Banco); }
  void AddColumns() override;
  uint8_t EmptyInit() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  bool OfferOpenFile() override { return Loc_Exportar != 0 && ProgressProcedure::OfferOpenFile(); }
  uint8_t OpenReport() override;
  void AskPreview() override;
  uint8_t Kill() override;

 private:
  bool startBatch();
  bool guard();
  // Ends the run after a failure: the batch rolled back, the user told.
  uint8_t failed(const std::string& why);
  void setLogo();
  // The last day whose balance earns interest.
  DayNumber lastDay() const { return kind_.overdraft ? Loc_FechaHasta - 1 : Loc_FechaHasta; }

  const member::InterestRunKind& kind_;
  member::MemberBatch batch_;
  MemberAccountBalances balances_;
  std::optional<TableView> view_;
  std::vector<std::string> refused_;
  std::string savedPrinter_;
  bool guardDone_ = false;
  bool skipAll_ = false;
  bool committed_ = false;
  bool told_ = false;  // the user was told why nothing was posted
};

}  // namespace tolv
