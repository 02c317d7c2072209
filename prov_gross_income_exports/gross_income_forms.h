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
#include <string>
#include <string_view>

#include "frame/writer/export_forms.h"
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

}  // namespace tolv::ib
