// What every gross-income withholding and perception export builds the same
// way: the pieces of its statement over vouchers and their withholding and
// perception lines (the chosen types, the host's business unit, the period
// by line date or VAT period and its order), and the value texts of its
// fixed-width records (zero-filled whole numbers, amounts with a decimal
// comma, dates, the CUIT with dashes).
//
// Every value enters a statement quoted by the data library's quoting
// helpers. A value that its form cannot hold (a negative amount, a number
// wider than its field, a text that is no number) throws ValueRefused with
// the reason in the user's words, so a record never gets a field that is
// cut, shifted or filled with other digits.
//
// Pure functions, thread-safe, except typeListFromTags, which reads the
// calling thread's tag set.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "platform/siblings.h"

namespace tolv::ib {

// ---------------------------------------------------------------- the statement

// The filters a run applies: the type list (Loc:FiltroCbte), the business
// unit (GLO:ID_UNID_NEGOCIO), the date kind (Loc:FechaTipo) and the period,
// both days included.
struct Filters {
  std::string typeList;
  std::string unit;
  std::string fechaTipo;
  DayNumber from = 0;
  DayNumber to = 0;
};

// The text so far without its trailing blanks, followed by the piece: how
// every piece of a statement is appended.
std::string appendClipped(std::string_view text, std::string_view piece);

// A day as the statement compares it, 'yyyymmdd'. No date is '', which
// compares below every stored date: an empty start takes every earlier
// line and an empty end none.
std::string dayLiteral(DayNumber day);

// The IN list of the codes tagged in a tag set (140, the withholding and
// perception types, by default): "IN('a','b')", each code without trailing
// blanks and quoted as an SQL text; blank when nothing is tagged. The list
// is never cut, however many codes are tagged.
std::string typeListFromTags(int set = kWithholdingTypeTagSet);

// " AND T.Id_Tipo_Reten " and the list; "" for a blank list.
std::string typeCondition(std::string_view typeList);

// " AND K.Id_Unid_Negocio = " and the unit quoted; "" for a blank unit.
std::string businessUnitCondition(std::string_view unit);

// The period: with the date kind "R" the line's own date (R.Fecha), with
// any other kind (a blank one too) the voucher's VAT period (C.Periodo_Iva),
// from the first day to the day after the last, which is excluded.
std::string periodCondition(std::string_view fechaTipo, DayNumber from, DayNumber to);

// The order of the rows: by the line's date with the date kind "R",
// otherwise by `voucherDate` (the voucher's date in most exports); then by
// voucher number.
std::string periodOrder(std::string_view fechaTipo, std::string_view voucherDate = "C.Fecha");

// The whole statement as most exports build it: the base statement, then
// the type list, the business unit, the period and its order, each piece
// after the text so far without its trailing blanks.
std::string filteredStatement(std::string_view base, const Filters& filters);

// ---------------------------------------------------------------- value texts

// A value that its fixed-width form cannot hold; what() says why
// ("El número de certificado 123456789 no cabe en 8 dígitos").
class ValueRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A column's text read as a whole number: blank (a NULL) reads as 0; an
// optional minus, digits and a decimal part of zeros are a whole number;
// anything else (letters, a fraction) is refused, naming `what`.
int64_t wholeNumber(std::string_view text, std::string_view what);

// A column's text read as an amount: blank (a NULL) reads as 0; any other
// text that is no number is refused.
Decimal amountOf(std::string_view text, std::string_view what = "El importe");

// The whole number in exactly `digits` digits, zero-filled: 1 in 4 is
// "0001". A negative number, or one with more digits, is refused.
std::string zeroFilled(int64_t number, int digits, std::string_view what);

// The whole number's digits without leading zeros, at most `maxDigits` of
// them (the writer places them in their field). A negative number, or one
// with more digits, is refused.
std::string plainDigits(int64_t number, int maxDigits, std::string_view what);

// The amount with `integerDigits` integer digits zero-filled, a comma and
// two decimals, further decimals cut and never rounded: with 8 integer
// digits 1234.5 is "00001234,50" and 0.056 is "00000000,05". A negative
// amount, or one whose whole part needs more digits, is refused.
std::string commaAmount(const Decimal& amount, int integerDigits, std::string_view what = "El importe");

// A date column (text that begins with yyyy-mm-dd) in the picture given,
// "D06" (dd/mm/yyyy) or "D12" (yyyymmdd); a blank or impossible date gives
// the picture's blanks.
std::string dateText(std::string_view columnText, std::string_view picture);

// The CUIT with dashes, 13 characters: "20-12345678-9" from "20123456789".
// A CUIT stored with its dashes is read without them; anything that is not
// eleven digits then is refused.
std::string cuitWithDashes(std::string_view cuit);

}  // namespace tolv::ib
