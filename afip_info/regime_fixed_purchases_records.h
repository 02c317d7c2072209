// The purchases files of the fixed-width information regime
// (Reg_Info_Vtas_Compras): how one purchase voucher becomes its line of
// "Compras.txt" (kPurchaseLine, 325 characters) and its rate entries, which
// go to "Compras_Alicuotas.txt" (kPurchaseRateLine, 84 characters) or, for a
// customs dispatch (AFIP type "066"), to "Despachos_Alicuotas.txt"
// (kDispatchRateLine, 50 characters); the six sums of the voucher's perceptions and
// taxes by kind; the customs dispatch number.
//
// A voucher is made whole before anything of it is written: a voucher the
// rules refuse (no AFIP type code, no CUIT, a value too wide for its field,
// a sum the engine could not give, a dispatch VAT at rate 0) gives no line
// and no rate entry, so the three files always describe the same vouchers.
//
// The forms are pure and thread-safe; makePurchaseVoucher reads the calling
// thread's record buffers and runs its sums on the thread's SQL object.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "afip_info/reg_info_vtas_compras.h"
#include "afip_info/regime_procedure.h"
#include "platform/runtime.h"

namespace tolv::regime::fixed {

// The AFIP voucher-type code of a customs dispatch.
inline constexpr std::string_view kDispatchTypeCode = "066";

// ---------------------------------------------------------------- the six sums

// The sums of a voucher's rows of Cbtes_Reten by the kind of their type,
// numbered as the builder's traces number them ("GLO:Query(2)" and so on).
// The conditions exclude one another: a row counts in one field at most.
enum class PurchaseSum : int {
  VatPerceptions = 2,  // origin 'N', tax 'V'   -> Imp_Percep_IVA
  GrossIncome = 3,     // origin 'P', tax 'B'   -> Perc_IB
  InternalTaxes = 4,   // type 'O', tax 'I'     -> Imp_Int
  Municipal = 5,       // origin 'M', tax 'O'   -> Perc_Muni
  National = 6,        // origin 'N', tax 'O'   -> Perp_Nac
  OtherTaxes = 7,      // type, origin, tax 'O' -> Otros_Tributos
};
// In the order the builder runs them.
inline constexpr std::array<PurchaseSum, 6> kPurchaseSums = {
    PurchaseSum::VatPerceptions, PurchaseSum::GrossIncome, PurchaseSum::InternalTaxes,
    PurchaseSum::Municipal,      PurchaseSum::National,    PurchaseSum::OtherTaxes};
// The statement of a sum for the voucher `idTrans`, as the system runs it.
std::string purchaseSumStatement(int32_t idTrans, PurchaseSum sum);

// ---------------------------------------------------------------- forms and rules

// The customs dispatch number: the year as a whole number without leading
// zeros, the customs office read as a number in 3 digits, the destination
// kind as its 4 characters, the number in 6 digits and the check
// character, cut at 16 characters ("24001IC04000123A"; a year below 10
// gives 15). DecimalOverflow when the office or the number is too wide.
std::string dispatchNumber(int year, std::string_view office, std::string_view destination, int64_t number,
                           std::string_view check);

// The purchase types that get a zero-VAT rate entry when their three VAT
// amounts add up to zero: "001" to "003", "019" to "021" and "060".
bool purchaseWithZeroRateEntry(std::string_view typeCode);

// The operation code of a purchase, the later rule winning: "0"; "E" with
// an exempt amount; "N" with a non-taxed amount; "X" for the types "066",
// "019", "020" and "021". The voucher's amounts decide, also where the
// line shows zeros for them.
std::string purchaseOperationCode(std::string_view typeCode, const Decimal& exempt, const Decimal& nonTaxed);

// Column 23: for type "060" the company's CUIT in 11 characters, its name
// in 30 and 15 zeros; for any other type 11 zeros, 30 blanks, 15 zeros.
std::string purchaseInfo(std::string_view typeCode, std::string_view companyCuit, std::string_view companyName);

// ---------------------------------------------------------------- one voucher

// Whether a rate entry goes to "Despachos_Alicuotas.txt" (a customs
// dispatch's) rather than to "Compras_Alicuotas.txt".
inline bool isDispatchRate(const RateLine& rate) { return rate.typeCode == kDispatchTypeCode; }

// A purchase made whole: its line (kPurchaseLine), the line's 23 values (for
// the traces) and its rate entries, in the order slot 1, 2, 3 and then the
// zero-VAT entry.
struct PurchaseVoucher {
  std::string line;
  std::array<std::string, kPurchaseLine.size()> values;
  std::vector<RateLine> rates;
};

// Turns a rate entry's rate key into its AFIP code (the procedure's
// Alicuota); a non-zero result stops the builder.
using RateCodeRoutine = std::function<uint8_t(RateLine& rate)>;

// What became of one voucher: its line and rate entries, or the text of
// the "Error" box that refuses it, or neither when `stopped` (the rate-code
// routine asked to stop).
struct PurchaseOutcome {
  std::optional<PurchaseVoucher> voucher;
  std::optional<std::string> refusal;
  uint8_t stopped = 0;
};

// The voucher in the record buffers CBT, CBTT, PROVE (its supplier), IVA,
// VMON and EPRE (the company) made into its line and rate entries: the
// checks of the AFIP type code and of the CUIT, the supplier's CUIT where
// the voucher's own is short (in the CBT buffer only), the rate entries,
// the six sums through XRESP and the document and dispatch rules. Traces
// each step as the builder's own.
PurchaseOutcome makePurchaseVoucher(const RateCodeRoutine& rateCode);

// The traces of a purchases line just written: its voucher and its 23
// fields, each under its number, positions and name.
void traceWrittenPurchase(const PurchaseVoucher& voucher, int32_t idTrans);

}  // namespace tolv::regime::fixed
