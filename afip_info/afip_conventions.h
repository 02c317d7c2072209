// What the AFIP information files share: the test of a missing AFIP code and
// of a party's CUIT, the fixed-width value forms (amounts, rates, exchange
// rates, CAI numbers, dates), the refusal box, the totals that are read back
// from the written lines, a voucher's perception sums by kind, the fetch of a
// voucher with its related records, the period that fills a date range and
// the voucher-type filter chosen in the picker.
//
// The forms are pure and thread-safe. The routines that read the database
// (FetchVoucherRefs, PerceptionSumByKind) and the picker work on the calling
// thread's record buffers, SQL object and tag sets; the refusal box shows on
// the calling thread's window. A totals object belongs to its procedure.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/writer/record_layout.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv::afip {

// ---------------------------------------------------------------- codes and CUIT

// An AFIP code (the Id_Tributario of CBTES_TIPOS, IVA, VALORES_MONEDAS,
// PROD_UNID_MEDIDAS, CBTES_RETEN_TIPOS) counts as missing when it is blank.
bool codeMissing(std::string_view code);

// The CUIT test: a party's CUIT fails it when it is blank. A CUIT written
// with hyphens passes.
bool cuitFails(std::string_view cuit);

// The CUIT as a fixed-width file writes it: the CUIT without surrounding
// blanks when it is all digits, else (hyphens, letters, a sign or a point)
// the placeholder the file names for it ("00000000000" in the RG 1361/2002
// and CITI lines).
inline constexpr std::string_view kCuitPlaceholder = "00000000000";
std::string cuitOrPlaceholder(std::string_view cuit, std::string_view placeholder = kCuitPlaceholder);

// ---------------------------------------------------------------- value forms

// Every form is text without point or sign, zero-filled on the left, and
// exactly as wide as it says. A value too wide for its form throws
// DecimalOverflow naming the value: a file must never get a line whose
// field is filled with "#" or shifted.

// The absolute value rounded (half away from zero) to `decimals`, written
// as `integerDigits` digits and then the decimals: digitsForm(-2.5, 7, 5)
// is "000000250000".
std::string digitsForm(const Decimal& value, int integerDigits, int decimals);

// Amount: 13 integer digits and 2 decimals, 15 characters; 1234.56 and
// -1234.56 both give "000000000123456", so credit notes appear positive.
inline constexpr int kAmountWidth = 15;
std::string amountForm(const Decimal& amount);
// An amount that the layout fixes at zero.
inline constexpr std::string_view kZeros = "000000000000000";

// VAT rate: 2 integer digits and 2 decimals, 4 characters (21.00 -> "2100").
std::string rateForm(const Decimal& rate);

// Exchange rate: 4 integer digits and 6 decimals, 10 characters
// (1 -> "0001000000").
std::string exchangeRateForm(const Decimal& rate);

// A whole number read from a text and written in `width` digits: the text
// without blanks and hyphens, read as a whole number when all that is left
// is digits; any other text (letters, a point, a plus) reads as 0, so the
// field is zeros rather than a guess. More digits than the width throw
// DecimalOverflow.
std::string wholeNumberForm(std::string_view text, int width);

// CAI number (Nro_Auto_Trib): its first 14 characters as a whole number in
// 14 digits.
inline constexpr int kCaiWidth = 14;
std::string caiForm(std::string_view cai);

// Dates are the frame's dateDigits: yyyymmdd, "00000000" for no date.
inline constexpr std::string_view kEmptyDate = "00000000";

// An amount read back from its unsigned form (amountForm): the text as a
// whole number of cents. A sign and anything but digits are not part of
// that form: a text with anything else reads as 0.
Decimal amountOfUnsignedForm(std::string_view form);

// Runs `build`, which forms a record's values and builds its line. A value
// too wide for its field, whether its form says so (DecimalOverflow) or the
// layout does (ValueRefused), is answered as the reason's text, for the box
// that refuses the record; nullopt when everything fitted. What `build` made
// before it was stopped is the caller's to drop.
std::optional<std::string> refusedValue(const std::function<void()>& build);

// The voucher now in the CBTES buffer as a refusal names it
// ("Transacción 42").
std::string transactionText();

// ---------------------------------------------------------------- refusal box

// The box that refuses a voucher (and, in some files, only warns): the
// caption "Error", the information icon and one OK button; "|" in the text
// starts a new line. The texts are each file's own.
void refusalBox(std::string_view text);

// ---------------------------------------------------------------- totals

// The totals of a file's totals line (record type "2"): the count of detail
// lines written and, per totalled column, the sum of what the lines show in
// that column, read back from the written 15-character text, so that the
// totals always agree with the lines. Columns are numbered from 1 as in the
// layouts. The default columns are those of the RG 1361/2002 lines: 12 to
// 21 and 31.
class WrittenTotals {
 public:
  WrittenTotals();
  explicit WrittenTotals(std::initializer_list<int> columns);

  // Line count and every total to zero. Result 0.
  uint8_t ClearTotals();
  // Count + 1 and each totalled column of the line just written added to
  // its total. `line[0]` is column 1. A column the line lacks adds nothing.
  // Result 0.
  uint8_t AccumulateTotals(std::span<const std::string> line);
  // The same for a line as written, its columns placed by the layout's
  // fields: each totalled column is read back from its place in the line.
  uint8_t AccumulateTotals(std::string_view line, std::span<const RecordField> fields);

  int32_t count() const { return count_; }
  // The total of a column (0 for a column not totalled) and its amount form.
  Decimal total(int column) const;
  std::string totalForm(int column) const;

 private:
  struct Column {
    int number;
    Decimal total{15, 2};
  };
  std::vector<Column> columns_;
  int32_t count_ = 0;
};

// ---------------------------------------------------------------- voucher records

// Reads column 1 of the SQL object's current row as the voucher's Id_Trans
// and fetches, in this order, CBTES by CBT:PORCOD, its branch EMPRESAS_SUC,
// its VAT category IVA, its type CBTES_TIPOS and its currency
// VALORES_MONEDAS. Each buffer is cleared before its fetch, so a row that is
// missing leaves blanks (and so a missing AFIP code that the caller
// refuses), never the previous voucher's values. Result 0.
uint8_t FetchVoucherRefs();

// FetchVoucherRefs for a run over many vouchers: the voucher is fetched
// every time, its branch, VAT category, type and currency once per key, the
// buffer then filled from the row kept (those small tables do not change
// under a run that only reads them). A key its table lacks is fetched every
// time. Each buffer ends as a lone FetchVoucherRefs (an object that keeps
// nothing yet) leaves it. One object per run, on the calling thread.
class VoucherRefs {
 public:
  VoucherRefs();
  ~VoucherRefs();
  VoucherRefs(const VoucherRefs&) = delete;
  VoucherRefs& operator=(const VoucherRefs&) = delete;
  uint8_t fetch();

 private:
  struct Kept;
  std::unique_ptr<Kept> kept_;
};

// The four perception sums of a voucher, each in the amount form, in the
// currency the perceptions are stored in (no exchange rate).
struct PerceptionSums {
  std::string national;       // type 'P', origin 'N', kind 'O'
  std::string grossIncome;    // type 'P', kind 'B'
  std::string other;          // type 'P', origin not 'N', kind not 'B'
  std::string internalTaxes;  // kind 'I', of any type and origin
};

// The statement that sums one kind, as the system runs it.
enum class PerceptionKind { National, GrossIncome, Other, InternalTaxes };
std::string perceptionSumStatement(int32_t idTrans, PerceptionKind kind);

// Fills the four sums of the voucher `idTrans` through XRESP; a kind
// without rows gives zeros. A sum whose statement fails also gives zeros in
// its field, and the result is then that failure's data-library code (0
// when all four were read): the caller decides whether the line may be
// written, never writing a previous voucher's sum unknowingly.
int PerceptionSumByKind(int32_t idTrans, PerceptionSums& sums);

// ---------------------------------------------------------------- period and type filter

// The period-to-range rule, for the accepted period entry: while the range's
// first day is empty (0), the range becomes the period's month (first day to
// last day); once it holds a date the range stays. An empty period changes
// nothing. True when the range was filled.
bool periodToRange(DayNumber period, DayNumber& from, DayNumber& to);

// The picker conditions on alias "A" of Cbtes_Tipos.
inline constexpr std::string_view kSalesTypeCondition =
    "A.Compromete_FACTURA IN (1,-1) AND A.COMPROMETE_IMPUESTOS IN (1,-1)";
inline constexpr std::string_view kPurchasesTypeCondition =
    "A.Compromete_COMPRAS IN (1,-1) AND A.COMPROMETE_IMPUESTOS IN (1,-1)";
inline constexpr std::string_view kCitiTypeCondition = "A.Compromete_Compras IN (1)";
inline constexpr std::string_view kRg1575TypeCondition = "A.Compromete_Factura IN (1,-1)";

// The IN list of the ids in a tag set (120, the voucher types, by default):
// "IN('A1','B2')", each id clipped and quoted as an SQL text (a quote
// doubled); blank when the set is empty. The list is never cut: a caller
// keeps it whole, since a cut list would be broken SQL.
std::string typeListFromTags(int tagSet = kVoucherTypeTagSet);

// The filter button: runs the voucher-type picker with the condition and
// answers the new filter text (the IN list, or blank when nothing is
// chosen). The caller updates its window variables first.
std::string chooseVoucherTypes(std::string_view pickerCondition);

// What a selection appends for a filter text: " AND " + column + " " + the
// clipped text ("A.Id_Tipo_Cbte", "T.Id_Tipo_Cbte"); "" when the text is
// blank.
std::string typeFilterCondition(std::string_view column, std::string_view filterText);

}  // namespace tolv::afip
