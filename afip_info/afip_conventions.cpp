// The AFIP file conventions: forms, checks, totals, perception sums, the
// voucher fetch, the period rule and the voucher-type filter.
#include "afip_info/afip_conventions.h"

#include <algorithm>
#include <map>

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv::afip {

namespace {

// Turns database values into the fixed-width digit fields of the AFIP files and holds the lookups
// and filters their exports share. Numbers travel as scaled whole units, so neither point nor sign
// reaches a line; one too wide throws DecimalOverflow, which refusedValue turns into text.
// WrittenTotals adds up the text of finished lines, not the source values. Voucher fetches and
// perception sums work through shared buffers (SQL, CBT, XR), so the SQL row must be current
// before a fetch, and the next fetch overwrites the result.
__int128 powerOfTen(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

[[noreturn]] void tooWide(const Decimal& value, int integerDigits, int decimals) {
  throw DecimalOverflow("el valor " + value.toString() + " no cabe en " + std::to_string(integerDigits) +
                        " enteros y " + std::to_string(decimals) + " decimales");
}

// Fills from the right and stops at the width, so higher digits would be dropped silently: the
// caller must have checked the range and removed the sign first, as digitsForm does.
std::string zeroFilled(__int128 units, int width) {
  std::string digits(static_cast<size_t>(width), '0');
  for (int i = width - 1; i >= 0 && units > 0; --i) {
    digits[static_cast<size_t>(i)] = static_cast<char>('0' + static_cast<int>(units % 10));
    units /= 10;
  }
  return digits;
}

}  // namespace

bool codeMissing(std::string_view code) { return clip(code).empty(); }

bool cuitFails(std::string_view cuit) { return trim(cuit).empty(); }

std::string cuitOrPlaceholder(std::string_view cuit, std::string_view placeholder) {
  // Digits only: a sign or a point would pass as a number but is no CUIT,
  // and would end up inside a field of digits.
  const std::string text = trim(cuit);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::string(placeholder);
  return text;
}

std::string digitsForm(const Decimal& value, int integerDigits, int decimals) {
  // Rounding comes before the width check because it can add a digit: 99.995 as a rate becomes
  // 100.00, that is 10000 units, which reaches the limit of 10^4 and is refused.
  const Decimal rounded = value.abs().rounded(decimals);
  // A value with fewer decimals than the form keeps its own scale: bring its
  // units to exactly `decimals`.
  __int128 scaled = rounded.units();
  // 2.5 for 5 decimals holds 25 units at scale 1, so it is multiplied by 10^4 to give 250000.
  if (rounded.scale() < decimals) scaled *= powerOfTen(decimals - rounded.scale());
  if (scaled >= powerOfTen(integerDigits + decimals)) tooWide(value, integerDigits, decimals);
  return zeroFilled(scaled, integerDigits + decimals);
}

std::string amountForm(const Decimal& amount) { return digitsForm(amount, 13, 2); }

std::string rateForm(const Decimal& rate) { return digitsForm(rate, 2, 2); }

std::string exchangeRateForm(const Decimal& rate) { return digitsForm(rate, 4, 6); }

std::string wholeNumberForm(std::string_view text, int width) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == '-') continue;
    if (c < '0' || c > '9') return std::string(static_cast<size_t>(width), '0');
    digits += c;
  }
  // A text of zeros, or an empty one, finds no non-zero digit; min then turns npos into the full
  // length, everything is erased and the padding alone makes the field. Stripping before the width
  // check lets "0012" fit in 2 digits.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.size() > static_cast<size_t>(width))
    throw DecimalOverflow("el número " + std::string(text) + " no cabe en " + std::to_string(width) + " dígitos");
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// The cut to 14 characters comes first, so a longer CAI is shortened and never throws for its
// width.
std::string caiForm(std::string_view cai) { return wholeNumberForm(sub(cai, 1, kCaiWidth), kCaiWidth); }

Decimal amountOfUnsignedForm(std::string_view form) {
  __int128 units = 0;
  for (char c : form) {
    // One foreign character discards the digits already read, so a damaged column adds nothing
    // instead of a partial amount.
    if (c < '0' || c > '9') return Decimal::fromUnits(0, 2);
    units = units * 10 + (c - '0');
  }
  // The last two digits are the cents: "000000000123456" is 123456 units at scale 2, or 1234.56.
  return Decimal::fromUnits(units, 2);
}

// Only these two exception types become text; anything else thrown by the callback passes through
// to the caller.
std::optional<std::string> refusedValue(const std::function<void()>& build) {
  try {
    build();
  } catch (const DecimalOverflow& e) {
    return std::string(e.what());
  } catch (const ValueRefused& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

std::string transactionText() { return "Transacción " + std::to_string(CBT.Id_Trans); }

void refusalBox(std::string_view text) {
  // The platform offers no sound of its own: the box is what the user sees.
  message(text, "Error", MessageIcon::Information, kButtonsOk);
}

// ---------------------------------------------------------------- totals

WrittenTotals::WrittenTotals() : WrittenTotals({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 31}) {}

WrittenTotals::WrittenTotals(std::initializer_list<int> columns) {
  for (int c : columns) columns_.push_back(Column{c});
}

uint8_t WrittenTotals::ClearTotals() {
  count_ = 0;
  for (Column& c : columns_) c.total = 0;
  return 0;
}

uint8_t WrittenTotals::AccumulateTotals(std::span<const std::string> line) {
  ++count_;
  for (Column& c : columns_) {
    if (c.number < 1 || static_cast<size_t>(c.number) > line.size()) continue;
    c.total += amountOfUnsignedForm(line[static_cast<size_t>(c.number) - 1]);
  }
  return 0;
}

// Cuts the line into columns and hands them to the other overload, which alone raises the count,
// so a line counts once. Positions start at 1: widths 8, 3 and 15 start at 1, 9 and 12.
uint8_t WrittenTotals::AccumulateTotals(std::string_view line, std::span<const RecordField> fields) {
  std::vector<std::string> columns;
  columns.reserve(fields.size());
  long start = 1;
  for (const RecordField& f : fields) {
    columns.push_back(sub(line, start, f.width));
    start += f.width;
  }
  return AccumulateTotals(columns);
}

Decimal WrittenTotals::total(int column) const {
  for (const Column& c : columns_)
    if (c.number == column) return c.total;
  return Decimal::fromUnits(0, 2);
}

// Throws DecimalOverflow when the sum itself outgrows 13 integer digits, even if each line fitted.
std::string WrittenTotals::totalForm(int column) const { return amountForm(total(column)); }

// ---------------------------------------------------------------- voucher records

namespace {

// The rows of a small table read by one key, each kept as its buffer stood
// after the fetch. At most kKeptRows keys: past them a key is fetched each
// time, so memory stays bounded whatever the table holds.
constexpr size_t kKeptRows = 1024;

template <class KeyValue, class Record>
void fetchKept(std::map<KeyValue, Record>& kept, FileManager& access, Record& buffer, KeyValue Record::*keyMember,
               const KeyValue& key, Key index) {
  if (auto found = kept.find(key); found != kept.end()) {
    // The buffer as the fetch would leave it, and no error pending, as after a fetch that found its row.
    buffer = found->second;
    clearDataError();
    return;
  }
  // The clear must precede the key assignment, or it would wipe the key the fetch searches by.
  access.Clear();
  buffer.*keyMember = key;
  // Only a row that was found is kept, and no key is evicted: after 1024 keys the early ones still
  // come from memory.
  if (access.Fetch(index) == 0 && kept.size() < kKeptRows) kept.emplace(key, buffer);
}

}  // namespace

struct VoucherRefs::Kept {
  std::map<int16_t, EMPRESAS_SUC_Record> branches;
  std::map<std::string, IVA_Record> vatCategories;
  std::map<std::string, CBTES_TIPOS_Record> types;
  std::map<std::string, VALORES_MONEDAS_Record> currencies;
};

VoucherRefs::VoucherRefs() : kept_(std::make_unique<Kept>()) {}
// Defined here, where Kept is complete, because unique_ptr needs the full type to delete it.
VoucherRefs::~VoucherRefs() = default;

uint8_t VoucherRefs::fetch() {
  const int32_t idTrans = static_cast<int32_t>(longFromText(SQL.COL(1)));
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = idTrans;
  // The voucher goes first because its row supplies the four keys used below.
  ACCESS_CBTES.Fetch(CBTES_Record::PORCOD);
  // Branch, VAT category, type and currency in that order: the last fetch's outcome is the one the caller sees.
  fetchKept(kept_->branches, ACCESS_EMPRESAS_SUC, SUC, &EMPRESAS_SUC_Record::Id_Sucursal, CBT.Id_Sucursal,
            EMPRESAS_SUC_Record::PORID);
  fetchKept(kept_->vatCategories, ACCESS_IVA, IVA, &IVA_Record::Id_Iva, CBT.Id_Iva, IVA_Record::PORID);
  fetchKept(kept_->types, ACCESS_CBTES_TIPOS, CBTT, &CBTES_TIPOS_Record::Id_Tipo_Cbte, CBT.Id_Tipo_Cbte,
            CBTES_TIPOS_Record::PORID);
  fetchKept(kept_->currencies, ACCESS_VALORES_MONEDAS, VMON, &VALORES_MONEDAS_Record::Id_Moneda, CBT.Id_Moneda,
            VALORES_MONEDAS_Record::PORID);
  return 0;
}

// The temporary object starts with nothing kept, so all the related rows are really fetched.
uint8_t FetchVoucherRefs() { return VoucherRefs().fetch(); }

std::string perceptionSumStatement(int32_t idTrans, PerceptionKind kind) {
  std::string statement =
      "SELECT SUM(R.Importe) FROM Cbtes_Reten R , Cbtes_Reten_Tipos T  WHERE R.Id_Tipo_Reten = T.Id_Tipo_Reten AND "
      "R.Id_Trans = " +
      sqlNumber(int64_t{idTrans});
  // GrossIncome takes 'B' from every origin, which is why Other excludes it: no row is summed in
  // both.
  switch (kind) {
    case PerceptionKind::National:
      return statement + " AND T.Tipo = 'P' AND T.Origen = 'N' AND T.Tipo_Imp = 'O'";
    case PerceptionKind::GrossIncome:
      return statement + " AND T.Tipo = 'P' AND T.Tipo_Imp = 'B'";
    case PerceptionKind::Other:
      return statement + " AND T.Tipo = 'P' AND T.Origen <> 'N' AND T.Tipo_Imp <> 'B'";
    case PerceptionKind::InternalTaxes:
      return statement + " AND T.Tipo_Imp = 'I'";
  }
  return statement;
}

int PerceptionSumByKind(int32_t idTrans, PerceptionSums& sums) {
  int failure = 0;
  auto sum = [&](PerceptionKind kind, std::string& field) {
    // Zeros go in before the query, so a failed statement cannot leave the previous voucher's sum
    // in the field.
    field = std::string(kZeros);
    if (XRESP(perceptionSumStatement(idTrans, kind)) != 0) {
      int code = lastDataError().code;
      // The first failure wins while the remaining sums are still tried; kErrDriver stands in for
      // a zero code, since 0 would read as success.
      if (failure == 0) failure = code != 0 ? code : kErrDriver;
      return;
    }
    field = amountForm(numberFromText(XR.C1));
  };
  sum(PerceptionKind::National, sums.national);
  sum(PerceptionKind::GrossIncome, sums.grossIncome);
  sum(PerceptionKind::Other, sums.other);
  sum(PerceptionKind::InternalTaxes, sums.internalTaxes);
  return failure;
}

// ---------------------------------------------------------------- period and type filter

bool periodToRange(DayNumber period, DayNumber& from, DayNumber& to) {
  if (from != 0 || period <= 0) return false;
  const DayNumber first = makeDate(monthOf(period), 1, yearOf(period));
  if (first == 0) return false;
  // From the first of a month, 31 days on is always in the next month: 1 January gives 1 February,
  // 1 April gives 2 May, 1 December gives 1 January of the next year. The day before that month's
  // first is the last day wanted.
  const DayNumber later = first + 31;
  from = first;
  to = makeDate(monthOf(later), 1, yearOf(later)) - 1;
  return true;
}

std::string typeListFromTags(int tagSet) { return tagSetInList(tagSet); }

std::string chooseVoucherTypes(std::string_view pickerCondition) {
  CBTES_TIPOS_ELEGIRCONTAG(pickerCondition);
  // The picker's result is read from the tag set, so this must follow the call above.
  return typeListFromTags(kVoucherTypeTagSet);
}

// The filter text enters the SQL as it stands, so it must already be a quoted list such as
// typeListFromTags builds: "IN('A1')" on T.Id_Tipo_Cbte gives " AND T.Id_Tipo_Cbte IN('A1')".
// Blank text adds no condition, which leaves every type selected.
std::string typeFilterCondition(std::string_view column, std::string_view filterText) {
  std::string text = clip(filterText);
  if (trim(text).empty()) return {};
  return " AND " + std::string(column) + " " + text;
}

}  // namespace tolv::afip
