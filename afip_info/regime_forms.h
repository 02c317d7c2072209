// The value forms and the document rules of AFIP's sales and purchases
// information regime: how a voucher's amounts, codes, numbers and dates are
// written in its vouchers and rates lines, the AFIP rate code of a VAT rate,
// and which document code and number a voucher's party is given.
//
// Where these differ from the AFIP conventions of afip_conventions.h: an
// amount is converted with the voucher's exchange rate and keeps its sign,
// and the rate key is the rate in hundredths. A value too wide for its form
// throws DecimalOverflow naming it, so a line never carries a field of "#".
//
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace tolv::regime {

// ---------------------------------------------------------------- value forms

// An amount that the layout fixes at zero: 15 zeros.
inline constexpr std::string_view kZeros = "000000000000000";

// The amount times the exchange rate in the frame's cents with their sign,
// 15 characters: 1234.56 at rate 1 is "000000000123456", and a negative
// amount keeps its minus sign in the first position ("-00000000012345").
// ValueRefused when it does not fit.
std::string amountForm(const Decimal& amount, const Decimal& exchangeRate);
// The amount back from that signed form, in cents divided by 100 (0 for a
// text that is not a number).
Decimal amountOfSignedForm(std::string_view form);

// The voucher type's AFIP code read as a number, in 3 digits ("1" and "01"
// give "001"; a blank or non-numeric code gives "000").
std::string typeCode(std::string_view afipTypeCode);
// A point of sale in 5 digits and a voucher number in 20.
std::string pointOfSaleForm(int64_t number);
std::string voucherNumberForm(int64_t number);
// A VAT rate in hundredths in 4 digits: 21.00 is "2100", 2.5 is "0250".
std::string rateKey(const Decimal& rate);
// Dates are the frame's dateDigitsOrBlanks: yyyymmdd, 8 blanks for no date.

// The AFIP rate code of a rate key: "0000" -> "0003", "1050" -> "0004",
// "2100" -> "0005", "2700" -> "0006", "0500" -> "0008", "0250" -> "0009";
// nullopt for a rate AFIP's table lacks.
std::optional<std::string> afipRateCode(std::string_view rateKey);

// ---------------------------------------------------------------- type codes

// The sales types whose line carries "00000000" for the due date: "082",
// "019", "201" to "203", "206" to "208", "211" to "213".
bool salesWithoutDueDate(std::string_view typeCode);
// The purchase types whose non-taxed and exempt amounts are written as
// zeros: "006" to "008", "011" to "013", "015".
bool purchaseWithoutNonTaxed(std::string_view typeCode);
// The purchase types that get the zero-VAT rate line: "001" to "003".
bool purchaseWithZeroVatLine(std::string_view typeCode);

// ---------------------------------------------------------------- documents

// A party's CUIT (or other document) text read as a number: its value when
// the text is numeric, else 0.
Decimal documentValue(std::string_view cuit);
// The document number of a line: the text read as a number in 20 digits
// when it is numeric, else 20 zeros.
std::string documentNumberForm(std::string_view cuit);

// What the document rules leave for a line: the document code (the first 2
// characters are written) and the document text the number is read from.
struct Document {
  std::string code;
  std::string cuit;
};

// Sales: the VAT category's AFIP code, except that the type codes "081" to
// "083" give "99"; types "006" to "008" to a party without an 11-digit CUIT
// give "99" up to a total of 1000 and "96" above it, the 96 case then taking
// the client's document number for a CUIT below 10000 and "1" when nothing
// numeric is left. The total is in the voucher's own currency.
Document salesDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                       const Decimal& total, const Decimal& clientDocument);
// The same, the client's document read only in the one case that uses it:
// a run reads the client's record for those vouchers alone.
Document salesDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                       const Decimal& total, const std::function<Decimal()>& clientDocument);

// Purchases: the voucher's CUIT, or the supplier's when the voucher's reads
// below 10000000 and the supplier id is above 1.
std::string purchaseCuit(std::string_view voucherCuit, int32_t supplierId, std::string_view supplierCuit);
// Purchases: the VAT category's AFIP code, except that the type codes "006"
// to "008" of a party without an 11-digit CUIT give "96" above a total of
// 1000 and "99" up to it. The document text stays the CUIT.
Document purchaseDocument(std::string_view typeCode, std::string_view vatCode, std::string_view cuit,
                          const Decimal& total);

}  // namespace tolv::regime
