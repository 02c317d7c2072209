// The member-account posting: batch, transaction, voucher header, item
// line, account movement and value, accounting lines.
#include "member_accounts/member_posting.h"

#include "frame/data/silent_errors.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "frame/writer/export_forms.h"
#include "platform/siblings.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes_bcos_transf.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_ctas_contables.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_lotes_errores.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/plan_ctas_cuentas_contables.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"

namespace tolv {
namespace member {

// Writes a batch and its vouchers in one transaction, with a PostingTerms to choose the texts, the
// sign and the optional steps. begin comes first and loads the voucher type and product. Then
// either post makes one voucher per account, or addToVoucher gathers rows into a single voucher
// that closeVoucher totals and posts; commit writes the batch totals and the voucher counter last.
// The steps pass data on through the shared record buffers and the copies voucher_ and batch_, so
// their order matters. A failed write rolls everything back and leaves its reason in failure_.
const PostingTerms kOverdraftInterest{
    "Lote_Tipo_DebInt",          "PROD_DEB_INTERES", "INTERES POR DESCUBIERTO: ",
    "INTERES POR DESCUBIERTO ",  "INTERESES POR DESCUBIERTO",
    /*debit=*/true,              /*accountCurrency=*/false};

// Unlike the overdraft interest, the amount keeps its sign on the line and the movement, and the
// voucher takes the account's currency instead of pesos.
const PostingTerms kSavingsInterest{
    "Lote_Tipo_CredInt",                  "Prod_Cred_Intereses", "INTERES GENERADOS C.AHORRO: ",
    "INTERES GENERADOS C.AHORRO MUTUAL ", "INTERESES CAJA AHORRO",
    /*debit=*/false,                      /*accountCurrency=*/true};

// The transfers' texts are the ones the members' statements and the bank
// have always shown, "HEBERES" included.
const PostingTerms kSalaryTransfer{
    "Lote_Tipo_TraHab", "PROD_TRANSF_HAB", "TRANSFERENCIA DE HABERES: ", "TRANSFERENCIA DE HABERES SOCIO NRO: ",
    "TRANSF.HABERES", /*debit=*/true, /*accountCurrency=*/false, Transfer::ToCbu, "TRANSFERENCIA HEBERES ",
    "TRANSFERENCIA HABERES"};

// Shares its texts with the transfer to a CBU. ToAccount makes the difference: a second voucher
// line for the destination, a second movement when the destination has a reference account, and a
// row that pairs the two accounts.
const PostingTerms kSalaryTransferToAccount{
    "Lote_Tipo_TraHab", "PROD_TRANSF_HAB", "TRANSFERENCIA DE HABERES: ", "TRANSFERENCIA DE HABERES SOCIO NRO: ",
    "TRANSF.HABERES", /*debit=*/true, /*accountCurrency=*/false, Transfer::ToAccount, "TRANSFERENCIA HEBERES ",
    "TRANSFERENCIA HABERES"};

// A charge names its batch type and product in the window, not in parameters.
const PostingTerms kCharge{
    "", "", "IMPORTACION LOTE DE CBTES: ", "", "", /*debit=*/false, /*accountCurrency=*/false, Transfer::None, "", "",
    /*charge=*/true};

// The opening balances' product is the one whose code is "CARGA_SALDOS";
// the run names it in its request.
const PostingTerms kOpeningBalances{
    "Lote_Tipo_ImpCbte", "", "IMPORTACION LOTE DE CBTES: ", "CARGA SALDOS", "CARGA SALDOS", /*debit=*/false,
    /*accountCurrency=*/false, Transfer::None, "CARGA DE SALDOS", "CARGA DE SALDOS", /*charge=*/false, /*load=*/true};

// The product comes from a parameter here, while the opening balances leave that name empty and
// depend on the request.
const PostingTerms kSalaryDeposits{
    "Lote_Tipo_ImpCbte", "PROD_DEP_IAF", "IMPORTACION LOTE DE CBTES: ", "TRANSFERENCIA IAF", "TRANSFERENCIA IAF",
    /*debit=*/false, /*accountCurrency=*/false, Transfer::None, "DEPOSITO EN CUENTA IAF", "DEPOSITO EN CUENTA IAF",
    /*charge=*/false, /*load=*/true};

namespace {

// Covers the whole number, including a suffix added by freeBatchNumber.
constexpr size_t kBatchNumberLength = 20;
constexpr std::string_view kPesos = "PES";

// The managers report nothing themselves: the posting tells the user once,
// in its own words, what failed.
int quietly(FileManager& table, int (FileManager::*operation)()) {
  SilentErrors quiet(table);
  return (table.*operation)();
}

}  // namespace

// Returns the typed number when it is free, else the number with the time added, else with the
// time and a counter that starts at 2.
std::string freeBatchNumber(std::string_view typed, TimeNumber now,
                            const std::function<bool(const std::string&)>& taken) {
  const std::string base = sub(clip(typed), 1, kBatchNumberLength);
  if (!taken(base)) return base;
  const std::string time = "-" + format(int64_t{now}, "T4");
  for (int counter = 1;; ++counter) {
    const std::string suffix = counter == 1 ? time : time + "-" + std::to_string(counter);
    // The base is shortened, never the suffix; otherwise a long number would lose the part that
    // changes and the loop could go on for ever. With a suffix of 9 characters the base keeps 11,
    // and with "-2" added to it, 9.
    const std::string candidate = sub(base, 1, static_cast<long>(kBatchNumberLength - suffix.size())) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

MemberBatch::MemberBatch(const PostingTerms& terms) : terms_(terms) {}

// A batch that goes out of scope uncommitted keeps nothing. After a commit there is no transaction
// left and this does nothing.
MemberBatch::~MemberBatch() { rollback(); }

// The data layer's reason is read before the rollback, so that it describes the call that failed.
// The result is always false, which lets callers return it directly.
bool MemberBatch::fail(std::string_view what) {
  failure_ = std::string(what);
  const std::string reason = dataFailureText();
  if (!reason.empty()) failure_ += "|" + reason;
  rollback();
  return false;
}

void MemberBatch::rollback() {
  if (transaction_) transaction_->rollback();
  // Dropping the transaction makes a repeated rollback harmless, and callers do repeat it.
  transaction_.reset();
}

// Loads what each voucher of the run shares and checks it before any row is written. The counters
// and the batch flag are not reset here, so one object serves one batch.
bool MemberBatch::begin(const BatchRequest& request) {
  request_ = request;
  failure_.clear();
  transaction_.emplace();
  if (!transaction_->active()) return fail("No se pudo iniciar el registro del lote.");

  // A type given in the request wins over the parameter. The charge terms name no parameter, so a
  // charge has to bring its own.
  batchType_ = request.batchType ? *request.batchType : toShort(GetParam(terms_.batchTypeParam).asLong());

  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = sub(clip(request.voucherType), 1, 4);
  if (CBTT.Id_Tipo_Cbte.empty() || ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) != 0) {
    // Set directly and not through fail, because a missing code is not a data failure and needs no
    // database text after it.
    failure_ = "No existe el tipo de comprobante \"" + clip(request.voucherType) + "\".";
    rollback();
    return false;
  }
  voucherType_ = CBTT;
  // Numbers are counted in memory from here and stored once, at commit. If the type stands at 120
  // and three vouchers are made, they get 120, 121 and 122, and commit stores 123.
  nextNumber_ = CBTT.Proximo_Nro;

  // Also true when the terms name no parameter, so that a blank request is reported as a missing
  // product and not blamed on a parameter without a name.
  const bool chosenProduct = !clip(request.product).empty() || terms_.productParam.empty();
  const std::string productCode =
      sub(clip(chosenProduct ? request.product : GetParam(terms_.productParam).asText()), 1, 14);
  ACCESS_PRODUCTOS.Clear();
  PRO.Id_Producto = productCode;
  if (productCode.empty() || ACCESS_PRODUCTOS.Fetch(PRODUCTOS_Record::PORID) != 0) {
    failure_ = "No existe el producto \"" + productCode + "\"" +
               (chosenProduct ? std::string(".") : " del parámetro " + std::string(terms_.productParam) + ".");
    rollback();
    return false;
  }
  product_ = PRO;
  if (!terms_.accountingLines()) return true;
  // Checked ahead of the first row, so a product without a ledger account stops the run before
  // there is anything to undo. The result serves the debit line of every voucher.
  std::optional<Ledger> productLedger = ledger(product_.Cta_Contable);
  if (!productLedger) {
    failure_ = "La cuenta contable " + std::to_string(product_.Cta_Contable) + " del producto \"" + productCode +
               "\" no está en el plan de cuentas al " + format(int64_t{request.to}, "d6") + ".";
    rollback();
    return false;
  }
  productLedger_ = *productLedger;
  return true;
}

// Remembers misses as well as hits, so a code absent from the chart is searched only once. The
// code alone is enough as key because the date, request_.to, is the same for the whole batch.
std::optional<MemberBatch::Ledger> MemberBatch::ledger(int32_t code) {
  auto known = ledgers_.find(code);
  if (known != ledgers_.end()) return known->second;
  std::optional<Ledger> found;
  const int32_t id = CTACONT_BUSCARID(std::to_string(code), request_.to);
  if (id != 0) {
    ACCESS_PLAN_CTAS_CUENTAS_CONTABLES.Clear();
    CTACONT.Id_Cuenta = id;
    if (ACCESS_PLAN_CTAS_CUENTAS_CONTABLES.Fetch(PLAN_CTAS_CUENTAS_CONTABLES_Record::PORID) == 0)
      found = Ledger{id, sub(CTACONT.Cod_Cuenta.rounded(0).toString(), 1, 20)};
  }
  ledgers_.emplace(code, found);
  return found;
}

// Gives the reason as a fragment that post places in its sentence, or nothing when the account can
// be posted. For a transfer to an account it also fills destination_, which later steps read
// without testing, so it has to run before them. A charge may come without an account number
// because its line stores 0 there.
std::optional<std::string> MemberBatch::refusal(const MemberAccount& account) {
  if (account.id == 0 && !terms_.charge) return "la cuenta no tiene número";
  if (account.member == 0) return "el socio de la cuenta no existe";
  if (terms_.transfer == Transfer::ToAccount) {
    destination_ = destination(account.destination);
    if (!destination_) return "su cuenta de destino " + std::to_string(account.destination) + " no existe";
  }
  if (!terms_.accountingLines()) return std::nullopt;
  std::optional<Ledger> credit = ledger(account.ledgerCode);
  if (!credit)
    return "su cuenta contable " + std::to_string(account.ledgerCode) + " no está en el plan de cuentas al " +
           format(int64_t{request_.to}, "d6");
  return std::nullopt;
}

// Fetches through the second view of the table, so the source account in BCTA is left as it was.
// The record is returned as a copy, and an id of 0 counts as not found.
std::optional<BANCOS_CTAS_Record> MemberBatch::destination(int32_t id) {
  if (id == 0) return std::nullopt;
  ACCESS_BANCOS_CTAS2.Clear();
  BCTA2.Id_Cta_Banco = id;
  if (ACCESS_BANCOS_CTAS2.Fetch(BANCOS_CTAS_Record::PORID) != 0) return std::nullopt;
  return BCTA2;
}

// The requested crediting date applies to transfers to a CBU, charges and loads. Interest and
// transfers to an account are credited on the batch's end date.
DayNumber MemberBatch::credited() const {
  return terms_.transfer == Transfer::ToCbu || terms_.charge || terms_.load ? request_.credited : request_.to;
}

// Asks the database once per table and counts on in memory. If the first new id is 501, last
// becomes 500 and the calls return 501, 502 and so on. A return of 0 means that no id was
// obtained, and callers must test for it before inserting.
int32_t MemberBatch::nextId(std::string_view table, std::string_view column, std::optional<int32_t>& last) {
  if (!last) {
    const int64_t first = transaction_->newId(table, column);
    if (first <= 0) return 0;
    last = static_cast<int32_t>(first - 1);
  }
  return ++*last;
}

bool MemberBatch::post(const MemberAccount& account, const Decimal& amount) {
  if (!active()) {
    failure_ = "El lote no está abierto.";
    return false;
  }
  // One refused account rolls back the whole batch, including the vouchers already posted.
  if (std::optional<std::string> why = refusal(account)) {
    failure_ = "La cuenta " + std::to_string(account.id) + " no se puede registrar: " + *why + ".";
    rollback();
    return false;
  }
  // Only the line and the movements carry the sign. A debit of 150.00 gives a line of -150.00
  // under a voucher header of 150.00.
  const Decimal signedAmount = terms_.debit ? -amount : amount;
  // The chain stops at the first step that fails, and each step needs what the one before it left:
  // the voucher reads TRANS, and the later steps read voucher_.
  return stepBatch() && stepTransaction() && stepVoucher(account, amount) && stepLine(account, signedAmount) &&
         (terms_.movements() ? stepMovementAndValue(account, signedAmount) : true) &&
         (terms_.accountingLines() ? stepAccountingLines(account) : true) &&
         (terms_.transfer == Transfer::ToAccount ? stepBankTransfer(account, amount) : true);
}

// Step 1: the run's one batch, at its first posting.
bool MemberBatch::stepBatch() {
  if (batchDone_) return true;
  batchDone_ = true;
  const std::string number = freeBatchNumber(request_.number, clockTime(), [](const std::string& candidate) {
    ACCESS_CBTES_LOTES.Clear();
    CBTL.Lote = candidate;
    return ACCESS_CBTES_LOTES.Fetch(CBTES_LOTES_Record::PORLOTE) == 0;
  });
  // The search for a free number leaves its last candidate in CBTL, so the buffer is emptied
  // before the new row is filled in.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = number;
  CBTL.Id_Lote_Tipo = batchType_;
  CBTL.Descripcion = sub(std::string(terms_.batchText) + number, 1, 50);
  CBTL.Fecha = today();
  CBTL.Fecha_Desde = request_.from;
  CBTL.Fecha_Hasta = request_.to;
  if (quietly(ACCESS_CBTES_LOTES, &FileManager::Insert) != 0) return fail("No se pudo agregar el lote " + number + ".");
  batch_ = CBTL;
  return true;
}

// Lets a run have its batch before, or without, a voucher. Later calls find the batch done and add
// no other.
bool MemberBatch::openBatch() {
  if (!active()) {
    failure_ = "El lote no está abierto.";
    return false;
  }
  return stepBatch();
}

bool MemberBatch::addError(int32_t member, std::string_view line, std::string_view text, const Decimal& amount) {
  if (!active() || !stepBatch()) {
    if (failure_.empty()) failure_ = "El lote no está abierto.";
    return false;
  }
  ACCESS_CBTES_LOTES_ERRORES.Clear();
  CBTLE.Lote = batch_.Lote;
  CBTLE.Nro_Error = ++errors_;
  // An error row written before the first voucher carries 0; later ones carry the voucher made
  // last.
  CBTLE.Id_Trans = vouchers_ > 0 ? voucher_.Id_Trans : 0;
  CBTLE.Id_Cliente = member;
  CBTLE.Linea = sub(clip(line), 1, 200);
  CBTLE.Mensaje = std::string(text);
  CBTLE.Importe = amount;
  if (quietly(ACCESS_CBTES_LOTES_ERRORES, &FileManager::Insert) != 0)
    return fail("No se pudo agregar el error " + std::to_string(errors_) + " del lote " + batch_.Lote + ".");
  return true;
}

// Step 2: the voucher's transaction.
bool MemberBatch::stepTransaction() {
  ACCESS_TRANSACCIONES.Clear();
  TRANS.Id_Trans = nextId("Transacciones", "Id_Trans", lastTrans_);
  TRANS.Fecha = today();
  TRANS.Hora = clockTime();
  // For user number -1 the field stays as Clear left it.
  if (Security.UserNumber() != -1) TRANS.Id_Usuario = toShort(Security.UserNumber());
  // An id of 0 is caught before the insert, so no row is written under it.
  if (TRANS.Id_Trans == 0 || quietly(ACCESS_TRANSACCIONES, &FileManager::Insert) != 0)
    return fail("No se pudo agregar la transacción.");
  return true;
}

// Step 3: the voucher header, numbered by the voucher type's counter.
bool MemberBatch::stepVoucher(const MemberAccount& account, const Decimal& amount) {
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = TRANS.Id_Trans;
  CBT.Id_Tipo_Cbte = voucherType_.Id_Tipo_Cbte;
  // The number is used up even if the insert then fails, which does no harm because the rollback
  // also leaves the stored counter unchanged.
  CBT.Comprobante_Nro = nextNumber_++;
  CBT.Lote = batch_.Lote;
  // A voucher type without an initial state gets 2.
  CBT.Id_Estado_Cbte = voucherType_.Id_Estado_Inicial != 0 ? voucherType_.Id_Estado_Inicial : int16_t{2};
  CBT.Id_Sucursal = 1;
  CBT.Fecha = request_.to;
  CBT.Hora = 1;
  CBT.Fecha_Venc = request_.to;
  CBT.Periodo_Iva = request_.to;
  CBT.Fecha_Imputacion = terms_.charge ? 0 : request_.to;
  CBT.Fecha_Creacion = today();
  CBT.Destinatario = std::string(terms_.recipient);
  if (terms_.charge) {
    CBT.Id_Cliente = account.member;
    CBT.Destinatario = sub(clip(account.memberName), 1, 100);
  }
  if (terms_.transfer != Transfer::None) {
    // A transfer names the member; the one to the CBU also the CBU, and
    // it falls due on the crediting date.
    CBT.Id_Cliente = account.member;
    CBT.Destinatario += std::to_string(account.member);
    if (terms_.transfer == Transfer::ToCbu) CBT.Destinatario += " CBU: " + clip(account.cbu);
    CBT.Destinatario = sub(CBT.Destinatario, 1, 100);
    CBT.Fecha_Venc = credited();
    CBT.Periodo_Iva = 0;
  }
  // The header takes the amount as passed in, without the debit sign that the lines carry.
  CBT.Imp_Total = amount;
  CBT.Imp_Total2 = amount;
  CBT.Imp_Neto = amount;
  CBT.Cantidad_Total = 1;
  CBT.Cotizacion = 1;
  CBT.Id_Moneda = terms_.accountCurrency ? sub(account.currency, 1, 3) : std::string(kPesos);
  if (quietly(ACCESS_CBTES, &FileManager::Insert) != 0) return fail("ERROR AL AGREGAR CBTE");
  // Copied because CBT is a shared buffer that other code may refill; the later steps and the
  // running totals use the copy.
  voucher_ = CBT;
  ++vouchers_;
  batch_.Importe += amount;
  return true;
}

// Step 4: the voucher's one line, which carries the member and the account.
bool MemberBatch::stepLine(const MemberAccount& account, const Decimal& signedAmount, std::string_view text) {
  // A charge of zero keeps its voucher header but gets no line.
  if (terms_.charge && signedAmount.isZero()) return true;
  ACCESS_CBTES_ITEMS.Clear();
  CBTI.Id_Trans = voucher_.Id_Trans;
  // The counter is not reset for each voucher. Two transfers to an account, with two lines each,
  // get 1 and 2, then 3 and 4; a charge's line is always 1.
  CBTI.Nro_Linea = terms_.charge ? int16_t{1} : toShort(++lineCounter_);
  CBTI.Id_Producto = product_.Id_Producto;
  CBTI.Descripcion_Producto =
      terms_.transfer == Transfer::ToCbu
          ? sub(clip(product_.Descripcion_Detallada) + " BCO PATAGONIA CBU: " + clip(account.cbu), 1, 100)
          : sub(clip(product_.Descripcion_Detallada) + " CTA:" + std::to_string(account.id) + "  " +
                    clip(account.description),
                1, 100);
  CBTI.Tipo_Linea = 2;
  CBTI.Cantidad = 1;
  CBTI.Cantidad2 = 1;
  CBTI.Precio_Unitario = signedAmount;
  CBTI.Precio_Unitario2 = signedAmount;
  CBTI.Importe = signedAmount;
  CBTI.Importe2 = signedAmount;
  CBTI.Id_Cliente = account.member;
  CBTI.Id_Cta_Banco = account.id;
  CBTI.Estado = "A";
  CBTI.Fecha = voucher_.Fecha;
  CBTI.Hora = voucher_.Hora;
  // The settings from here on override those above by kind of posting. A transfer's line is dated
  // on the crediting date and falls due on the voucher's date, the reverse of its header.
  if (terms_.transfer != Transfer::None) {
    CBTI.Fecha = credited();
    CBTI.Fecha_Venc = voucher_.Fecha;
  }
  if (terms_.charge) {
    CBTI.Descripcion_Producto = sub(clip(product_.Descripcion_Detallada), 1, 100);
    CBTI.Id_Cta_Banco = 0;
    CBTI.Fecha = credited();
  }
  if (terms_.load) {
    // A load's lines name the member; the deposit's also keeps its file line.
    CBTI.Descripcion_Producto = sub(clip(product_.Descripcion_Detallada) + " Socio:" + clip(account.memberNumber) +
                                        "  " + clip(account.memberName),
                                    1, 100);
    CBTI.Fecha = credited();
    CBTI.Observacion = sub(clip(text), 1, 1000);
  }
  if (quietly(ACCESS_CBTES_ITEMS, &FileManager::Insert) != 0)
    return fail("No se pudo agregar la línea del comprobante " + std::to_string(voucher_.Comprobante_Nro) + ".");
  if (terms_.transfer != Transfer::ToAccount) return true;

  // The destination account's line: the same amount, coming in.
  CBTI.Nro_Linea = toShort(++lineCounter_);
  CBTI.Descripcion_Producto =
      sub(clip(product_.Descripcion_Detallada) + " BCO.PATAGONIA, CBU:" + clip(destination_->CBU), 1, 100);
  // The buffer still holds the first line, so only what differs is set. With a signed amount of
  // -150.00 the source line takes that value and this one gets 150.00, and the two cancel out.
  CBTI.Precio_Unitario = -signedAmount;
  CBTI.Precio_Unitario2 = -signedAmount;
  CBTI.Importe = -signedAmount;
  CBTI.Importe2 = -signedAmount;
  CBTI.Id_Cta_Banco = destination_->Id_Cta_Banco;
  if (quietly(ACCESS_CBTES_ITEMS, &FileManager::Insert) != 0)
    return fail("No se pudo agregar la línea del comprobante " + std::to_string(voucher_.Comprobante_Nro) + ".");
  return true;
}

// Step 5: the movement of the account's bank account, its value and the
// value's movement.
bool MemberBatch::stepMovementAndValue(const MemberAccount& account, const Decimal& signedAmount) {
  // Read once, so that the movements of both accounts carry the same time.
  const TimeNumber now = clockTime();
  const std::string text(terms_.movementText);

  ACCESS_BANCOS_CTAS_MOV.Clear();
  BCTAM.Id_Mov_Cta_Banco = nextId("Bancos_Ctas_Mov", "Id_Mov_Cta_Banco", lastMovement_);
  BCTAM.Id_Trans = voucher_.Id_Trans;
  // The movement is booked on the bank account behind the member's account, while the voucher line
  // names the member's account itself.
  BCTAM.Id_Cta_Banco = account.bankAccount;
  BCTAM.Id_Tipo_Mov = terms_.load ? 1 : 8;
  BCTAM.Importe = signedAmount;
  BCTAM.Id_Estado = 1;
  BCTAM.Referencia = std::to_string(voucher_.Comprobante_Nro);
  BCTAM.Fecha = request_.to;
  BCTAM.Hora = now;
  BCTAM.Fecha_Valor = credited();
  BCTAM.Hora_Valor = now;
  BCTAM.Descripcion = text;
  if (BCTAM.Id_Mov_Cta_Banco == 0 || quietly(ACCESS_BANCOS_CTAS_MOV, &FileManager::Insert) != 0)
    return fail("No se pudo agregar el movimiento de la cuenta " + std::to_string(account.id) + ".");
  // Without a reference account at the destination only the outgoing movement is written. The
  // buffer is reused with a new id and the opposite sign, and its value date is the batch's end
  // date.
  if (terms_.transfer == Transfer::ToAccount && destination_->Id_Cta_Banco_Ref != 0) {
    // The money arrives where the destination account keeps it.
    BCTAM.Id_Mov_Cta_Banco = nextId("Bancos_Ctas_Mov", "Id_Mov_Cta_Banco", lastMovement_);
    BCTAM.Id_Cta_Banco = destination_->Id_Cta_Banco_Ref;
    BCTAM.Importe = -signedAmount;
    BCTAM.Fecha_Valor = request_.to;
    if (BCTAM.Id_Mov_Cta_Banco == 0 || quietly(ACCESS_BANCOS_CTAS_MOV, &FileManager::Insert) != 0)
      return fail("No se pudo agregar el movimiento de la cuenta " + std::to_string(destination_->Id_Cta_Banco) +
                  ".");
  }
  // Terms that leave these texts empty, as both interest postings do, fall back to the movement's
  // text.
  const std::string valueText(terms_.valueText.empty() ? terms_.movementText : terms_.valueText);
  const std::string valueMovementText(terms_.valueMovementText.empty() ? terms_.movementText
                                                                      : terms_.valueMovementText);

  ACCESS_VALORES.Clear();
  VAL.Id_Valor = nextId("Valores", "Id_Valor", lastValue_);
  VAL.Id_Trans = voucher_.Id_Trans;
  VAL.Id_Tipo_Val = 2;
  VAL.Id_Clase = "DB";
  VAL.Descripcion = sub(valueText, 1, 50);
  VAL.Fecha = request_.to;
  VAL.Fecha_Emision = request_.to;
  VAL.Fecha_Acreditacion = credited();
  VAL.Fecha_Vto = request_.to;
  VAL.Id_Cta_Banco = account.bankAccount;
  VAL.Id_Moneda = sub(account.currency, 1, 3);
  VAL.Id_Periodo_Caja = cashPeriod_;
  VAL.Cotizacion = 1;
  // The value carries the voucher's total, which has no debit sign, unlike the movement above.
  VAL.Importe = voucher_.Imp_Total;
  if (VAL.Id_Valor == 0 || quietly(ACCESS_VALORES, &FileManager::Insert) != 0)
    return fail("No se pudo agregar el valor de la cuenta " + std::to_string(account.id) + ".");

  ACCESS_VALORES_MOV.Clear();
  // Taken from the buffer of the value just inserted, so nothing may refill VAL in between.
  VALM.Id_Valor = VAL.Id_Valor;
  VALM.Nro_Linea = 1;
  VALM.Id_Trans = voucher_.Id_Trans;
  VALM.Id_Caja = 0;
  VALM.Tipo_Mov = 2;
  VALM.Descripcion = sub(valueMovementText, 1, 50);
  VALM.Fecha = terms_.transfer != Transfer::None ? request_.to : request_.from;
  VALM.Fecha_Acreditacion = credited();
  VALM.Id_Periodo_Caja = cashPeriod_;
  ACCESS_VALORES_MOV.SetNull("Id_Ref");
  if (quietly(ACCESS_VALORES_MOV, &FileManager::Insert) != 0)
    return fail("No se pudo agregar el movimiento del valor de la cuenta " + std::to_string(account.id) + ".");
  return true;
}

// Step 6: the product's account in the debit column, the member account's
// in the credit column, both for the voucher's total in pesos.
bool MemberBatch::stepAccountingLines(const MemberAccount& account) {
  // Pesos are taken as they are and other currencies are multiplied by the voucher's rate.
  // stepVoucher sets that rate to 1, so a total of 200 gives 200 either way.
  const Decimal inPesos =
      clip(account.currency) == kPesos ? voucher_.Imp_Total : voucher_.Imp_Total * voucher_.Cotizacion;
  const std::optional<Ledger> credit = ledger(account.ledgerCode);  // known: refusal() checked it

  if (DebugTraceOn()) DebugTrace(0, "Al debe: " + std::to_string(productLedger_.id));
  ACCESS_CBTES_CTAS_CONTABLES.Clear();
  CBTCC.Id_Trans = voucher_.Id_Trans;
  CBTCC.Nro_Linea = 1;
  CBTCC.Id_Cuenta = productLedger_.id;
  CBTCC.Fecha = voucher_.Fecha;
  CBTCC.Debe = inPesos;
  CBTCC.Cod_Cuenta = productLedger_.code;
  CBTCC.Cod_Contable = product_.Cod_Contable;
  if (quietly(ACCESS_CBTES_CTAS_CONTABLES, &FileManager::Insert) != 0) return fail("Error al agregar en el debe.");

  if (DebugTraceOn()) DebugTrace(0, "Al haber: " + std::to_string(credit->id));
  // Emptied between the two lines, or the credit line would also carry the debit amount of the
  // first. Both lines have the same amount, which keeps the entry balanced.
  ACCESS_CBTES_CTAS_CONTABLES.Clear();
  CBTCC.Id_Trans = voucher_.Id_Trans;
  CBTCC.Nro_Linea = 2;
  // Read without a test, so callers must already have found this code in the chart: post does so
  // through refusal, and closeVoucher asks ledger first.
  CBTCC.Id_Cuenta = credit->id;
  CBTCC.Fecha = voucher_.Fecha;
  CBTCC.Haber = inPesos;
  CBTCC.Cod_Cuenta = credit->code;
  if (quietly(ACCESS_CBTES_CTAS_CONTABLES, &FileManager::Insert) != 0) return fail("Error al agregar en el haber.");
  return true;
}

// The pair of accounts of a transfer to an account.
bool MemberBatch::stepBankTransfer(const MemberAccount& account, const Decimal& amount) {
  // Depends on destination_, which refusal filled for this same account. The amount has no sign
  // because the two account fields give the direction.
  ACCESS_CBTES_BCOS_TRANSF.Clear();
  CBTBT.Id_Trans = voucher_.Id_Trans;
  CBTBT.Nro_Linea = 1;
  CBTBT.Id_Cta_Banco_Origen = account.id;
  CBTBT.Fecha_Origen = voucher_.Fecha;
  CBTBT.Hora_Origen = voucher_.Hora;
  CBTBT.Id_Cta_Banco_Destino = destination_->Id_Cta_Banco;
  CBTBT.Fecha_Destino = voucher_.Fecha;
  CBTBT.Hora_Destino = voucher_.Hora;
  CBTBT.Cotizacion = voucher_.Cotizacion;
  CBTBT.Importe = amount;
  if (quietly(ACCESS_CBTES_BCOS_TRANSF, &FileManager::Insert) != 0)
    return fail("No se pudo agregar la transferencia de la cuenta " + std::to_string(account.id) + ".");
  return true;
}

// Hands out the id before the account is inserted, so a caller can put it in the new record. It is
// 0 when no batch is open or no id was obtained, and must not be used then.
int32_t MemberBatch::newAccountId() {
  if (!active()) return 0;
  return nextId("Bancos_Ctas", "Id_Cta_Banco", lastAccount_);
}

bool MemberBatch::addToVoucher(const MemberAccount& account, const Decimal& amount, bool rejected,
                               std::string_view text) {
  if (!active() || !stepBatch()) {
    if (failure_.empty()) failure_ = "El lote no está abierto.";
    return false;
  }
  if (vouchers_ == 0) {
    // The run's one voucher, made at its first row even when that row is
    // rejected (its error rows then name the voucher).
    if (!stepTransaction() || !stepVoucher(account, rejected ? Decimal(0) : amount)) return false;
    // A rejected first row makes a voucher with total 0 and count 0, and later rows add to it.
    voucher_.Cantidad_Total = rejected ? 0 : 1;
  } else if (!rejected) {
    // These sums stay in memory until closeVoucher writes them. The batch total is raised here
    // only for later rows, because stepVoucher has already added the first.
    voucher_.Imp_Total += amount;
    voucher_.Imp_Total2 += amount;
    voucher_.Imp_Neto += amount;
    voucher_.Cantidad_Total += 1;
    batch_.Importe += amount;
  }
  // Returning true means that the run goes on, not that a line was written. A zero amount that was
  // not rejected has been counted above but gets no line.
  if (rejected || amount.isZero() || account.member == 0) return true;
  if (!stepLine(account, amount, text)) return false;
  // The voucher's total is posted on the account of a line it holds, never
  // on an account the run rejected; one with its ledger account in the
  // chart first.
  if (account.id == 0) return true;
  // The last account with a ledger account wins, and without one the last account of all. For
  // accounts A (none), B (in the chart) and C (none), A is taken, B replaces it, and C is passed
  // over because B can be posted.
  if (ledger(account.ledgerCode)) {
    loadAccount_ = account;
  } else if (!loadAccount_ || !ledger(loadAccount_->ledgerCode)) {
    loadAccount_ = account;
  }
  return true;
}

bool MemberBatch::closeVoucher(int32_t cashPeriod) {
  if (!active()) {
    if (failure_.empty()) failure_ = "El lote no está abierto.";
    return false;
  }
  // No row ever reached the voucher, so there is nothing to total, and the batch can still be
  // committed.
  if (vouchers_ == 0) return true;
  // Set before stepMovementAndValue, which writes it on the value and on the value's movement.
  cashPeriod_ = cashPeriod;
  // The stored header is read again because CBT may hold something else by now. Only the totals
  // are changed, and the rest is written back as it was.
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = voucher_.Id_Trans;
  if (ACCESS_CBTES.Fetch(CBTES_Record::PORCOD) != 0) return fail("ERROR AL MODIFICAR CBTE");
  CBT.Imp_Total = voucher_.Imp_Total;
  CBT.Imp_Total2 = voucher_.Imp_Total2;
  CBT.Imp_Neto = voucher_.Imp_Neto;
  CBT.Cantidad_Total = voucher_.Cantidad_Total;
  if (quietly(ACCESS_CBTES, &FileManager::Update) != 0) return fail("ERROR AL MODIFICAR CBTE");
  voucher_ = CBT;
  // A total of zero or less gets no movement, value or accounting lines. Rows of 100 and -100 keep
  // their two lines, and the posting ends here.
  if (voucher_.Imp_Total.isNegative() || voucher_.Imp_Total.isZero()) return true;
  // Happens when the total is positive but no line had a numbered account. The total would have
  // nowhere to go, so the whole run is undone.
  if (!loadAccount_) {
    failure_ = "El comprobante " + std::to_string(voucher_.Comprobante_Nro) + " no tiene ninguna línea con su cuenta.";
    rollback();
    return false;
  }
  if (!stepMovementAndValue(*loadAccount_, voucher_.Imp_Total)) return false;
  // The movement and the value are written even without a ledger account; only the accounting
  // lines depend on it.
  if (ledger(loadAccount_->ledgerCode)) return stepAccountingLines(*loadAccount_);
  // Every line is on an account without a ledger account (accounts the run
  // made have none): no accounting line rather than the debit alone.
  warning_ = "El comprobante " + std::to_string(voucher_.Comprobante_Nro) +
             " se registró sin asiento contable: ninguna cuenta de sus líneas tiene su cuenta contable en el plan "
             "de cuentas al " + format(int64_t{request_.to}, "d6") + ".";
  return true;
}

bool MemberBatch::commit() {
  if (!active()) {
    if (failure_.empty()) failure_ = "El lote no está abierto.";
    return false;
  }
  if (batchDone_) {
    // The count and total of the batch, and the voucher type's counter,
    // are written once, with the batch.
    ACCESS_CBTES_LOTES.Clear();
    CBTL.Lote = batch_.Lote;
    if (ACCESS_CBTES_LOTES.Fetch(CBTES_LOTES_Record::PORLOTE) != 0)
      return fail("No se pudo completar el lote " + batch_.Lote + ".");
    // Counts vouchers and not rows, so a load that had at least one row stores 1 here.
    CBTL.Cantidad = vouchers_;
    CBTL.Importe = batch_.Importe;
    if (quietly(ACCESS_CBTES_LOTES, &FileManager::Update) != 0)
      return fail("No se pudo completar el lote " + batch_.Lote + ".");
    // Callers read the batch after the commit, so the copy takes the final count and total.
    batch_ = CBTL;
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = voucherType_.Id_Tipo_Cbte;
    if (ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) != 0) return fail("Error al actualizar Cbtes_Tipos");
    // The type is fetched again and only its counter replaced, so its other fields keep their
    // stored values.
    CBTT.Proximo_Nro = nextNumber_;
    if (quietly(ACCESS_CBTES_TIPOS, &FileManager::Update) != 0) return fail("Error al actualizar Cbtes_Tipos");
  }
  if (transaction_->commit() != 0) return fail("No se pudo registrar el lote.");
  // Without a transaction the destructor has nothing to roll back, and any later call is refused
  // as having no open batch.
  transaction_.reset();
  return true;
}

}  // namespace member
}  // namespace tolv
