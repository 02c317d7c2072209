// The loads' shared window and run.
#include "member_accounts/member_load.h"

#include "frame/skeleton/import_file.h"
#include "member_accounts/member_run.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/siblings.h"

namespace tolv {
namespace member {

namespace {
// Takes a load from the window's controls to a committed batch. ControlAccepted passes dates and
// the voucher type to their helpers and the process button to run, which fixes the order: cash
// period, confirmation, prepare, batch, loadRows, closeVoucher, afterVoucher, commit. Derived
// windows fill in the steps by overriding them, and a step that returns false has already told the
// user why. open_ points at the batch only while run is using it, which lets refused undo the
// posting from inside a step.
constexpr uint16_t kVoucherTypePicker = 1;
}  // namespace

// Reads the shared buffers as they stand, so BCTA and CLI must already hold the same row's account
// and member. The name and number added here go into the description of a load's voucher line.
MemberAccount loadedAccount() {
  MemberAccount account = currentAccount();
  account.memberName = CLI.Razon_Social;
  account.memberNumber = CLI.Id_Cliente_Externo;
  return account;
}

MemberLoadWindow::MemberLoadWindow(std::string_view procedureName, std::string_view windowDefinition,
                                   const PostingTerms& terms)
    : PlainProcedure(procedureName, windowDefinition), terms_(terms) {
  bind("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:Fecha_Acreditacion", VarRef::date(Loc_Fecha_Acreditacion));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 40));
  bind("Loc:Tot", VarRef::decimal(Loc_Tot));
  bind("CBTT:DESCRIPCION", VarRef::text(CBTT.Descripcion, 100));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  remember("Loc:Pedido", VarRef::text(Loc_Pedido, 40));
  CancelControl = kSalir;
  addCalendarButton(kFechaCbtes, kFechaCbtesCalendar);
  addCalendarButton(kFechaAcreditacion, kFechaAcreditacionCalendar);
  addPicker([] { CBTES_TIPOS_ELEGIRCONFILTRO(0, "(A.Compromete_Promos IN(1,-1))"); });
}

void MemberLoadWindow::InitOwnControls() {
  giveCalendarHint(window(), kFechaCbtes, kFechaCbtesCalendar);
  giveCalendarHint(window(), kFechaAcreditacion, kFechaAcreditacionCalendar);
}

void MemberLoadWindow::ControlAccepted(int control) {
  if (dateWithCalendarAccepted(*this, control, kFechaCbtes, kFechaCbtesCalendar, Loc_FechaDesde)) return;
  if (dateWithCalendarAccepted(*this, control, kFechaAcreditacion, kFechaAcreditacionCalendar, Loc_Fecha_Acreditacion))
    return;
  switch (control) {
    case kTipoCbte:
      return lookupEntryAccepted(*this, voucherTypeLookup());
    case kTipoCbteLookup:
      return lookupButtonAccepted(*this, voucherTypeLookup());
    case kProcesar:
      return run();
    default:
      return;
  }
}

// Whether the code is blank is worked out when the lookup is built, so ControlAccepted builds a
// new one for each event instead of keeping one.
KeyLookup MemberLoadWindow::voucherTypeLookup() {
  return {kTipoCbte, kVoucherTypePicker, clip(Loc_Id_Tipo_Cbte).empty(),
          [this] { CBTT.Id_Tipo_Cbte = sub(Loc_Id_Tipo_Cbte, 1, 4); },
          [] { return ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) == 0; },
          [this] { Loc_Id_Tipo_Cbte = sub(CBTT.Id_Tipo_Cbte, 1, 4); }};
}

void MemberLoadWindow::countRow() {
  Loc_Tot += 1;
  Reset(false);
}

void MemberLoadWindow::refused(const std::string& why) {
  const std::string text = why + "|" + std::string(kNothingLoaded);
  // open_ is null before the batch exists, and then only the box is shown. A batch that has
  // already rolled itself back ignores the second call.
  if (open_) open_->rollback();
  message(text, "Error", MessageIcon::Exclamation);
}

bool MemberLoadWindow::noted(MemberBatch& batch, int32_t memberId, std::string_view line, const std::string& text,
                             const Decimal& amount) {
  if (batch.addError(memberId, line, text, amount)) return true;
  refused(batch.failure());
  return false;
}

void MemberLoadWindow::run() {
  Update();
  if (GLO_ID_PERIODO_CAJA == 0) {
    GLOBALREQUEST = kSelectRecord;
    CAJAS_PERIODOS_ELEGIRABIERTA();
    if (GLOBALRESPONSE != kRequestCompleted || GLO_ID_PERIODO_CAJA == 0) {
      message("Debe seleccionar una caja.", "Atención", MessageIcon::Exclamation);
      return;
    }
  }
  // Copied so that the run keeps one period from here until closeVoucher.
  Loc_Id_Periodo_Caja = GLO_ID_PERIODO_CAJA;
  if (!confirmImport("Esta seguro que desea importar los Cbtes. desde un archivo de Texto?")) return;
  if (!prepare()) return;

  // The batch, its voucher with the postings, its error rows and the
  // accounts the rows change are one posting, kept only as a whole.
  MemberBatch batch(terms_);
  // Closed is declared after batch and so is destroyed before it: on every way out, an exception
  // included, open_ is null before the batch it points to is gone.
  open_ = &batch;
  struct Closed {
    MemberBatch*& open;
    ~Closed() { open = nullptr; }
  } closed{open_};
  BatchRequest request;
  request.voucherType = Loc_Id_Tipo_Cbte;
  request.number = Loc_Pedido;
  request.from = Loc_FechaDesde;
  request.to = Loc_FechaDesde;
  request.credited = Loc_Fecha_Acreditacion;
  request.product = product();
  // The batch row is written at once, so a run without a single row still leaves a batch to report
  // on.
  if (!batch.begin(request) || !batch.openBatch()) return refused(batch.failure());
  Loc_Tot = 0;
  Reset(false);
  // No message here, since the step has shown its own; calling refused would show a second box.
  if (!loadRows(batch)) return batch.rollback();
  if (!batch.closeVoucher(Loc_Id_Periodo_Caja)) return refused(batch.failure());
  if (!afterVoucher(batch)) return batch.rollback();
  if (!batch.commit()) return refused(batch.failure());
  batch_ = batch.batch();

  // Shown after the commit because a warning undoes nothing.
  if (!batch.warning().empty()) message(batch.warning(), "Atención", MessageIcon::Exclamation);
  message("Proceso finalizado.", "FIN PROCESO", MessageIcon::Tick);
  // The report takes the number from the committed record, which can differ from the one typed
  // when that was already in use.
  CBTES_LOTES_RPT(clip(batch_.Lote));
  Response = kRequestCompleted;
  window().post(event::kCloseWindow);
}

}  // namespace member
}  // namespace tolv
