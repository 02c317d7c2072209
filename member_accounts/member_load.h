// The window that the opening-balances load (P142$WINDOW) and the IAF
// deposits import (P125$WINDOW) share: the voucher type with its lookup,
// the vouchers' and the crediting dates with their calendars, the batch
// number and the count of rows handled; and the run both start from
// "&Procesar": the open cash period, the confirmation, then one batch with
// its one voucher (lines, movement, value, accounting lines) and its error
// rows, the batch report, and the window closed.
//
// A run is one write transaction: the batch, the voucher, its postings, the
// error rows and every account the run changes or makes are kept only when
// the whole run went through; any failure rolls all of it back and is told
// ("No se importó ningún comprobante."), and the window stays open. One
// window object per call, on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/skeleton/window_steps.h"
#include "member_accounts/member_posting.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/runtime.h"

namespace tolv {
namespace member {

inline constexpr std::string_view kNothingLoaded = "No se importó ningún comprobante.";

class MemberLoadWindow : public PlainProcedure {
 public:
  static constexpr int kTipoCbte = 3;
  static constexpr int kTipoCbteLookup = 4;
  static constexpr int kFechaCbtes = 7;
  static constexpr int kFechaCbtesCalendar = 8;
  static constexpr int kFechaAcreditacion = 10;
  static constexpr int kFechaAcreditacionCalendar = 11;
  static constexpr int kProcesar = 17;
  static constexpr int kSalir = 18;

  MemberLoadWindow(std::string_view procedureName, std::string_view windowDefinition, const PostingTerms& terms);

  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  std::string Loc_Id_Tipo_Cbte;  // STRING(4)
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_Fecha_Acreditacion = 0;
  std::string Loc_Pedido;  // STRING(40)
  Decimal Loc_Tot{15, 2};  // rows handled in the run
  int32_t Loc_Id_Periodo_Caja = 0;

  // The batch as the last run committed it (empty before).
  const CBTES_LOTES_Record& batch() const { return batch_; }

 protected:
  // Before the batch is begun (the IAF's file is chosen here); false ends
  // the run with nothing written.
  virtual bool prepare() { return true; }
  // The product of the voucher's lines when the terms name none by parameter.
  virtual std::string product() const { return {}; }
  // The rows into the batch's voucher; false when the run is to end with
  // nothing kept, after telling the user why.
  virtual bool loadRows(MemberBatch& batch) = 0;
  // After the voucher is posted, before the batch commits; false as for loadRows.
  virtual bool afterVoucher(MemberBatch& batch) {
    (void)batch;
    return true;
  }

  // Counts one row handled and shows the count.
  void countRow();
  // Writes an error row of the batch; false (the run refused and told) when
  // the row cannot be written.
  bool noted(MemberBatch& batch, int32_t memberId, std::string_view line, const std::string& text,
             const Decimal& amount);
  // Tells why the run keeps nothing, after rolling the run's posting back.
  void refused(const std::string& why);

 private:
  // The run's posting while it is open: it is rolled back before a box
  // says why nothing is kept, so no other posting waits on the person.
  MemberBatch* open_ = nullptr;
  KeyLookup voucherTypeLookup();
  void run();

  const PostingTerms& terms_;
  CBTES_LOTES_Record batch_;
};

// The member account and member in the record buffers (BCTA, CLI), as a
// load posts to them.
MemberAccount loadedAccount();

}  // namespace member
}  // namespace tolv
