// Vtas:Tar:Export: the printed report "Ventas con Débito Automatico" (one
// line per voucher of the chosen dates with its client, the client's card
// holder and card or account number and the voucher's total, then the
// total of them all) with the report's printer options. The window also
// offers a card and a card-processor format; no card-processor file is
// written, and the format only prints in the report's heading.
//
// A run needs both dates: the vouchers are ranged on their date, in the
// order of the date key. One procedure object per call, on the calling
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure.
void Vtas_Tar_Export();

class VtasTarExport : public ProgressProcedure {
 public:
  // Controls of the window.
  static constexpr int kDateRangeButton = 6;
  static constexpr int kPrinterButton = 19;
  static constexpr int kCardEntry = 22;
  static constexpr int kCardLookup = 23;
  static constexpr int kPreviewCheck = 26;
  static constexpr int kCopiesSpin = 28;
  // Controls of the report.
  static constexpr int kReportDate = 6;
  static constexpr int kReportTime = 7;
  static constexpr int kReportPage = 42;

  VtasTarExport();

  // ---- window variables
  DayNumber Loc_DesdeFecha = 0;
  DayNumber Loc_HastaFecha = 0;
  std::string Loc_Entidad;     // STRING(10), the format code
  std::string Loc_Impresora;   // STRING(255)
  std::string Loc_Id_Tarjeta;  // STRING(10)
  uint8_t Loc_UsarSiempreMismaImpresora = 0;
  uint8_t Loc_MostrarVistaPrevia = 0;
  int16_t Loc_CantidadCopias = 1;
  // ---- the run
  Decimal Loc_Total{21, 2};
  long vouchers() const { return vouchers_; }

  ProcessView& View() override;
  RelationManager* ViewRelation() override { return &RELATE_CBTES; }
  VarRef StepField() override { return VarRef::date(CBT.Fecha); }
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t OpenReport() override;
  uint8_t TakeRecord() override;
  void AskPreview() override;
  uint8_t Kill() override;

 private:
  void cardEntered();
  void cardLookup();
  void showPauseText();

  std::optional<TableView> view_;
  long vouchers_ = 0;
};

}  // namespace tolv
