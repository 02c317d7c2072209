// The posting of member-account vouchers: one batch per run, and for each
// amount posted to a member account a transaction, a voucher header, one
// voucher line, an account movement with its payment value and value
// movement, and the two accounting lines, in that order. The interest runs
// post through it, and so do the later member-account runs and loads, each
// with its own terms (texts, parameters, sign).
//
// A run's batch is one write transaction: it begins when the run starts
// (so a check the run makes before posting, such as the period guard, sees
// what it will post against, and no second run can post in between), takes
// every new id and voucher number inside it, and commits when the run ends.
// Any failure rolls the whole batch back; nothing of it stays. An account
// that could not be posted with both accounting lines is refused before
// anything of it is written, never posted unbalanced.
//
// One MemberBatch per run, on the run's thread; it uses that thread's record
// buffers and table managers, and leaves CBTL holding the batch.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datalib.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/productos.h"
#include "platform/runtime.h"

namespace tolv {
namespace member {

// Where a salary transfer sends the money: out of the member's account to
// its CBU, or to the account the member's account names as destination.
enum class Transfer { None, ToCbu, ToAccount };

// What one kind of posting writes besides the amount.
struct PostingTerms {
  std::string_view batchTypeParam;  // the parameter of the batch's type
  std::string_view productParam;    // the parameter of the line's product code
  std::string_view batchText;       // the batch's description, before its number
  std::string_view recipient;       // the voucher's Destinatario
  std::string_view movementText;    // the movement's, value's and value movement's text
  bool debit = false;               // the line and the movement take the amount negated
  bool accountCurrency = false;     // the voucher's currency is the account's (else "PES")
  // Salary transfers: the voucher names the member (and the CBU), no
  // accounting lines are written, the value and the value movement have
  // texts of their own.
  Transfer transfer = Transfer::None;
  std::string_view valueText;          // the value's text (empty: movementText)
  std::string_view valueMovementText;  // the value movement's text (empty: movementText)
  // Charges: steps 1 to 4 only (no movement, value or accounting lines).
  // The voucher carries the member and names him by name; its one line,
  // numbered 1 in every voucher, goes to the member without an account, is
  // dated on the crediting date and is written only for an amount that is
  // not 0. The amount keeps its sign.
  bool charge = false;
  // Loads (opening balances, salary deposits): one voucher for the whole
  // run, made at its first row, with one line per row posted (dated on the
  // crediting date, its text naming the member); its movement (kind 1),
  // value and accounting lines are written once, for the voucher's total,
  // when the run closes it (closeVoucher), with the run's cash period.
  bool load = false;
  bool accountingLines() const { return transfer == Transfer::None && !charge; }
  bool movements() const { return !charge; }
};

// Overdraft interest charged to a member, and savings interest paid.
extern const PostingTerms kOverdraftInterest;
extern const PostingTerms kSavingsInterest;
// A member's salary balance sent to the account's CBU, or to its
// destination account.
extern const PostingTerms kSalaryTransfer;
extern const PostingTerms kSalaryTransferToAccount;
// A member's charge loaded from a file, one voucher each.
extern const PostingTerms kCharge;
// The members' opening balances, and the salary deposits of the IAF's file.
extern const PostingTerms kOpeningBalances;
extern const PostingTerms kSalaryDeposits;

// The member account an amount is posted to, as the run read it.
struct MemberAccount {
  int32_t id = 0;              // BCTA:Id_Cta_Banco
  std::string description;     // BCTA:Descripcion
  std::string currency;        // BCTA:Id_Moneda
  int32_t ledgerCode = 0;      // BCTA:Id_Cta_Contable
  int32_t bankAccount = 0;     // BCTA:Id_Cta_Banco_Ref, where the movement and value go
  int32_t member = 0;          // CLI:Id_Cliente of the member found (0: none)
  std::string cbu;             // BCTA:CBU (salary transfers)
  int32_t destination = 0;     // BCTA:Id_Cta_Destino (salary transfers)
  std::string memberName;      // CLI:Razon_Social (charges, loads)
  std::string memberNumber;    // CLI:Id_Cliente_Externo (loads)
};

// What the run gives the batch when it starts.
struct BatchRequest {
  std::string voucherType;  // the voucher type code (at most 4 characters are the key)
  std::string number;       // the batch number the user typed
  DayNumber from = 0;       // the period
  DayNumber to = 0;
  DayNumber credited = 0;   // the crediting date of a transfer to the CBU, of a charge's line
  // The batch's type and the line's product chosen in the window; unset or
  // empty: the terms' parameters name them.
  std::optional<int16_t> batchType;
  std::string product;
};

// The batch number to use for `typed` (cut to the column's 20 characters):
// the typed number when no batch has it, otherwise the number followed by
// "-" and the time as hh:mm:ss, then by "-2", "-3", ... while that too is
// taken, the typed part shortened so that the whole always fits. `taken`
// says whether a batch has a number.
std::string freeBatchNumber(std::string_view typed, TimeNumber now,
                            const std::function<bool(const std::string&)>& taken);

class MemberBatch {
 public:
  explicit MemberBatch(const PostingTerms& terms);
  ~MemberBatch();  // rolls back what was not committed
  MemberBatch(const MemberBatch&) = delete;
  MemberBatch& operator=(const MemberBatch&) = delete;

  // Begins the batch's transaction and checks what every voucher needs: the
  // voucher type, the line's product and the product's ledger account on
  // the period's end. false (with failure() saying why) when the run cannot
  // post; nothing is written then.
  bool begin(const BatchRequest& request);
  bool active() const { return transaction_ && transaction_->active(); }

  // Why this account cannot be posted (no member, or its ledger account is
  // not in the chart on the period's end); nullopt when it can.
  std::optional<std::string> refusal(const MemberAccount& account);
  // Posts one positive amount to the account: the batch at the first
  // posting, then the voucher with its line, movement, value and accounting
  // lines. false when a row was refused: the whole batch is rolled back and
  // failure() says what failed and why.
  bool post(const MemberAccount& account, const Decimal& amount);
  // Writes the run's batch now (step 1), before anything is posted to it,
  // for a run whose error rows name the batch; false (rolled back, failure()
  // set) when it is refused.
  bool openBatch();
  // Writes one error row of the batch: the batch's number, the count of
  // error rows of the run so far plus one, the transaction of the voucher
  // posted last (0 before the first), the member, the source line (cut to
  // 200 characters), the text and the amount. false (rolled back, failure()
  // set) when the row is refused.
  bool addError(int32_t member, std::string_view line, std::string_view text, const Decimal& amount);
  int32_t errorsWritten() const { return errors_; }
  // Loads: one row of the run's voucher. The first row makes the voucher
  // (its transaction and header), rejected or not; a row that is not
  // rejected adds its amount (of either sign) and 1 to the voucher's total
  // and quantity, and gets its line when the amount is not 0 and the member
  // is known, carrying `text` as the line's long text. false (rolled back,
  // failure() set) when a row is refused.
  bool addToVoucher(const MemberAccount& account, const Decimal& amount, bool rejected, std::string_view text = {});
  // Loads: writes the voucher's total and quantity and, when the total is
  // above 0, its movement, value and accounting lines on the member account
  // of the last line posted whose ledger account is in the chart (an
  // account made by the run has none). When no line's account has one, the
  // movement and value go to the last line's account and no accounting line
  // is written, never the debit alone; warning() then says so. Nothing to do
  // for a run that made no voucher. false (rolled back, failure() set) when
  // refused.
  bool closeVoucher(int32_t cashPeriod);
  // What the run is to be told about a posting that went through incomplete.
  const std::string& warning() const { return warning_; }
  // A new member account's id, taken inside the batch's transaction; 0 on failure.
  int32_t newAccountId();
  bool voucherMade() const { return vouchers_ > 0; }
  const CBTES_Record& voucher() const { return voucher_; }
  // Writes the batch's count and total and commits; false (rolled back,
  // failure() set) when that fails. A run that posted nothing commits no batch.
  bool commit();
  void rollback();

  const std::string& failure() const { return failure_; }
  // The batch as posted so far (its number, count and total); empty before
  // the first posting.
  const CBTES_LOTES_Record& batch() const { return batch_; }
  int32_t vouchersPosted() const { return vouchers_; }

 private:
  // Every step in the order the posting takes them.
  bool stepBatch();
  bool stepTransaction();
  bool stepVoucher(const MemberAccount& account, const Decimal& amount);
  bool stepLine(const MemberAccount& account, const Decimal& signedAmount, std::string_view text = {});
  bool stepMovementAndValue(const MemberAccount& account, const Decimal& signedAmount);
  bool stepAccountingLines(const MemberAccount& account);
  bool stepBankTransfer(const MemberAccount& account, const Decimal& amount);
  // The destination account of a transfer to an account, looked up once
  // per account by refusal().
  std::optional<BANCOS_CTAS_Record> destination(int32_t id);
  // The crediting date: the typed one for a transfer to the CBU, else the
  // period's end.
  DayNumber credited() const;
  // The id next to the last one of the table's id column, counted from the
  // table's maximum once per batch (the batch's transaction holds the
  // database's write lock, so no one else takes ids meanwhile).
  int32_t nextId(std::string_view table, std::string_view column, std::optional<int32_t>& last);
  bool fail(std::string_view what);

  struct Ledger {
    int32_t id = 0;
    std::string code;  // the chart account's code as text
  };
  // The chart account carrying the ledger code on the period's end.
  std::optional<Ledger> ledger(int32_t code);

  const PostingTerms& terms_;
  BatchRequest request_;
  std::optional<Transaction> transaction_;
  std::string failure_;
  int16_t batchType_ = 0;
  CBTES_TIPOS_Record voucherType_;
  int32_t nextNumber_ = 0;
  PRODUCTOS_Record product_;
  Ledger productLedger_;
  std::map<int32_t, std::optional<Ledger>> ledgers_;
  std::optional<BANCOS_CTAS_Record> destination_;
  CBTES_LOTES_Record batch_;
  bool batchDone_ = false;
  int32_t lineCounter_ = 0;
  int32_t vouchers_ = 0;
  int32_t errors_ = 0;
  std::optional<int32_t> lastTrans_, lastMovement_, lastValue_, lastAccount_;
  CBTES_Record voucher_;
  // Loads: the account the voucher's total is posted on, and the cash period.
  std::optional<MemberAccount> loadAccount_;
  int32_t cashPeriod_ = 0;
  std::string warning_;
};

}  // namespace member
}  // namespace tolv
