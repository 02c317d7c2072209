// The pieces that the withholding and perception exports build alike: the
// IN list of the types tagged in a tag set, the conditions on those types
// and on the host's business unit, and the fixed-width value texts of their
// records (zero-filled whole numbers, amounts with a decimal comma, dates).
//
// A value that its form cannot hold (a negative amount, a number wider than
// its field, a text that is no number) throws ValueRefused with the reason
// in the user's words, so a record never gets a field that is cut, shifted
// or filled with other digits. Every value enters a statement quoted by the
// data library's quoting helper.
//
// Pure functions, thread-safe, except tagSetInList, which reads the calling
// thread's tag set, and dataFailureText, which reads its last data error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// ---------------------------------------------------------------- statement pieces

// The IN list of the ids tagged in a tag set: "IN('4','9')", each id without
// trailing blanks and quoted as an SQL text; blank when nothing is tagged.
// Never cut, however many ids are tagged: a cut list would be broken SQL.
std::string tagSetInList(int set);

// " AND T.Id_Tipo_Reten " and the list; "" for a blank list.
std::string withholdingTypeCondition(std::string_view typeList);

// " AND K.Id_Unid_Negocio = " and the unit quoted; "" for a blank unit.
std::string businessUnitCondition(std::string_view unit);

// A day of a statement's range as its SQL literal 'yyyymmdd'; `noDate` for
// day 0 (each statement has its own form of an empty entry). A day the
// calendar does not hold cannot bound the statement: rather than a literal
// that compares below every date (the bound lost, every earlier voucher
// taken), the run stops with the runtime's stop message.
std::string rangeDateLiteral(DayNumber day, std::string_view noDate);

// A day of a statement's period as its SQL literal 'yyyymmdd'. No date (0)
// is '', which compares below every stored date: an empty start takes every
// earlier date and an empty end selects nothing. A day past the calendar's
// end is its last day, so that the comparison keeps its sense; any other day
// the calendar does not hold stops the run (rangeDateLiteral).
std::string dayLiteral(DayNumber day);

// Why the calling thread's last data-library call failed, for a message:
// the engine's message, or the data library's text when the engine said
// none, or the text of the error code when neither says anything.
std::string dataFailureText();

// ---------------------------------------------------------------- value texts

// A value that its fixed-width form cannot hold throws ValueRefused
// (frame/writer/record_layout.h), whose what() says why.

// A value as a refusal shows it: without surrounding blanks, between double
// quotes ("\"12,50\"").
std::string quoted(std::string_view text);
// The text exactly as it stands between double quotes is the runtime's
// quotedExactly (platform/runtime/text.h), which the database's imports
// share.

// A column's text read as a whole number: blank (a NULL) reads as 0; an
// optional minus, digits and a decimal part of zeros are a whole number;
// anything else (letters, a fraction) is refused, naming `what`.
int64_t wholeNumber(std::string_view text, std::string_view what);

// A column's text read as an amount: blank (a NULL) reads as 0; any other
// text that is no number is refused.
Decimal amountOf(std::string_view text, std::string_view what = "El importe");

// The whole number's digits without leading zeros, at most `maxDigits` of
// them. A negative number, or one with more digits, is refused.
std::string plainDigits(int64_t number, int maxDigits, std::string_view what);

// The whole number in exactly `digits` digits, zero-filled: 1 in 4 is
// "0001". A negative number, or one with more digits, is refused.
std::string zeroFilled(int64_t number, int digits, std::string_view what);
// The whole number of a column's text (wholeNumber) the same way.
std::string zeroFilled(std::string_view text, int digits, std::string_view what);

// The amount with `integerDigits` integer digits zero-filled, a comma and
// two decimals, further decimals cut and never rounded: with 8 integer
// digits 1234.5 is "00001234,50" and 0.056 is "00000000,05". A negative
// amount, or one whose whole part needs more digits, is refused.
std::string commaAmount(const Decimal& amount, int integerDigits, std::string_view what = "El importe");

// A date column's day (deformatDate with "d10-"): "2024-03-05" read
// straight from its digits, any other text by the picture.
DayNumber columnDate(std::string_view columnText);

// A date column (text that begins with yyyy-mm-dd) in the picture given
// ("D06", "D12"); a blank or impossible date gives the picture's blanks.
std::string dateText(std::string_view columnText, std::string_view picture);

}  // namespace tolv
