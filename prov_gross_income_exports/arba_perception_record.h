// The ARBA perception record, in which the Buenos Aires Province agency
// receives the perceptions an agent applied on its vouchers: the
// customer's CUIT with dashes, the voucher's date, kind, letter, point of
// sale and number, the taxable amount and the amount perceived (negative
// on credit notes), and then, by variant, nothing (60 characters), the
// operation type (61), or the voucher's date again and the operation type
// (the fortnightly record of activity 7, 71 characters). The three are
// variants of one table.
//
// Pure functions, thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "prov_gross_income_exports/gross_income_rows.h"
#include "prov_gross_income_exports/perception_forms.h"

namespace tolv::ib::arba {

// The fields every variant begins with (60 characters).
inline constexpr RecordField kVoucherFields[] = {
    {13, Align::Left, field::cuitWithDashes, "El CUIT del cliente"},
    {10, Align::Left, field::slashedDate, "La fecha de la percepción"},
    {1, Align::Left, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {8, Align::Left, field::zeroFilled, "El número de comprobante"},
    {12, Align::Left, form::signedCommaAmount, "El monto imponible"},
    {11, Align::Left, form::signedCommaAmount, "El importe percibido"},
};
inline constexpr RecordField kVoucherDate{10, Align::Left, field::slashedDate, "La fecha del comprobante"};
inline constexpr RecordField kOperation{1, Align::Left, field::asIs, "El tipo de operación"};

namespace detail {
template <size_t M>
consteval std::array<RecordField, 8 + M> withTail(const RecordField (&tail)[M]) {
  std::array<RecordField, 8 + M> fields{};
  for (size_t i = 0; i < 8; ++i) fields[i] = kVoucherFields[i];
  for (size_t i = 0; i < M; ++i) fields[8 + i] = tail[i];
  return fields;
}
inline constexpr RecordField kOperationTail[] = {kOperation};
inline constexpr RecordField kFortnightlyTail[] = {kVoucherDate, kOperation};
}  // namespace detail

// Without the operation type ("No Detallar"), with it, and fortnightly.
inline constexpr RecordLayout kWithoutOperation{60, kVoucherFields};
inline constexpr RecordLayout<9> kWithOperation{RecordLayout<9>::FromArray{}, 61,
                                                detail::withTail(detail::kOperationTail)};
inline constexpr RecordLayout<10> kFortnightly{RecordLayout<10>::FromArray{}, 71,
                                               detail::withTail(detail::kFortnightlyTail)};

enum class Variant { WithoutOperation, WithOperation, Fortnightly };

// Which voucher kinds an export knows by the voucher type's AFIP code.
enum class Kinds {
  // F invoices (01, 06, 51), D debit notes (02, 07, 52), C credit notes
  // (03, 08, 53); E, I and H their electronic-credit counterparts (201 to
  // 208).
  WithElectronicCredit,
  // The same, the electronic-credit codes taken as F, D and C.
  ElectronicCreditAsPaper,
  // Only 01 and 06 (F), 02 and 07 (D), 03 and 08 (C): the earlier layout.
  PaperOnly,
};

// The voucher kind of a voucher type's AFIP code; blank for a code not
// among the kinds.
std::string voucherKind(std::string_view afipCode, Kinds kinds = Kinds::WithElectronicCredit);

// How an export fills the record where exports differ.
struct Fill {
  Kinds kinds = Kinds::WithElectronicCredit;
  // The letter M is written as a blank (the earlier layout keeps it).
  bool letterMAsBlank = true;
  // The date column of the perception date (positions 14 to 23); blank:
  // the voucher's date. The fortnightly record's voucher date is always
  // the voucher's.
  std::string_view perceptionDate{};
};

// The point of sale a row is written with: the voucher type's, or the
// voucher's own when the type has none.
std::string pointOfSale(const PerceptionRow& row);

// The record of a row in its variant, with the operation type ('A', 'B',
// 'M' or 'N') where the variant writes one. Credit notes (kinds C and H)
// carry their amounts negative. ValueRefused when a value does not fit.
std::string line(const PerceptionRow& row, Variant variant, std::string_view operation, const Fill& fill = {});

}  // namespace tolv::ib::arba
