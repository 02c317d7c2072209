// The records in which the Santa Fe gross-income agency receives the
// perceptions an agent applied: the SiPRIB line (198 characters, its own
// file "Percep_IB_StaFe.txt", and the 192 of the perceptions on collected
// invoices), the earlier line of 161 characters and the SIRCAR line
// (eleven fields joined by commas, 88 characters).
//
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "prov_gross_income_exports/gross_income_rows.h"
#include "prov_gross_income_exports/perception_forms.h"

namespace tolv::ib {

namespace siprib {

inline constexpr std::string_view kFileName = "Percep_IB_StaFe.txt";

// The 198-character line: a perception (operation 2) of the voucher, with
// its amounts as stored and without sign.
inline constexpr RecordLayout kLayout{198, {
    fixedText("2"),
    {10, Align::Left, field::slashedDate, "La fecha de la percepción"},
    fixedText("030"),
    fixedText("01"),
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {12, Align::Left, field::zeroFilled, "El número de comprobante"},
    {10, Align::Left, field::slashedDate, "La fecha del comprobante"},
    {15, Align::Left, field::commaAmount, "El monto del comprobante"},
    fixedText("3"),
    {11, Align::Left, field::cuitDigits, "El CUIT del cliente"},
    fixedText("1"),
    fixedText("1111111119"),
    fixedText("1"),
    fixedText("00"),
    fixedText("0000000000,00"),
    {13, Align::Left, field::commaAmount, "El importe de IVA"},
    {15, Align::Left, field::commaAmount, "El monto sujeto a percepción"},
    {5, Align::Left, field::commaAmount, "La alícuota"},
    {15, Align::Left, field::commaAmount, "El importe percibido"},
    fixedText("000000000,00"),
    {15, Align::Left, field::commaAmount, "El importe percibido"},
    fixedText("012"),
    fixedText("0"),
    fixedText("0000"),
    blanks(6),
    blanks(12),
}};

// The 192-character line of the perceptions on collected invoices: the
// voucher number with 8 digits and three blanks, the amounts one integer
// digit narrower, the closing code "009" and blanks where the longer line
// has its zeros; its last character is a blank.
inline constexpr auto kCollectedLayout = kLayout.replaced(192, {
    {6, {11, Align::Left, form::eightDigits, "El número de comprobante"}},
    {8, {14, Align::Left, field::commaAmount, "El monto del comprobante"}},
    {15, fixedText("000000000,00")},
    {16, {12, Align::Left, field::commaAmount, "El importe de IVA"}},
    {17, {14, Align::Left, field::commaAmount, "El monto sujeto a percepción"}},
    {19, {14, Align::Left, field::commaAmount, "El importe percibido"}},
    {21, {14, Align::Left, field::commaAmount, "El importe percibido"}},
    {22, fixedText("009")},
    {23, blanks(1)},
    {24, blanks(4)},
    {26, blanks(13)},
});

// The line of a row; the perception's date is the line's own with the date
// kind "R", otherwise the voucher's. ValueRefused when a value does not fit.
std::string line(const PerceptionRow& row, std::string_view fechaTipo);
// The 192-character line of a row, dated by the voucher.
std::string collectedLine(const PerceptionRow& row);

}  // namespace siprib

namespace santa_fe_earlier {

// The earlier Santa Fe line, 161 characters: the SiPRIB line's first 23
// fields, the voucher number with 8 digits and four blanks, the amounts
// with 9 integer digits (7 in the VAT), the earlier registration number,
// the party's VAT situation in place of its fixed "1" and the closing code
// "009". Its values are those of the earlier ARCIBA perception record.
inline constexpr auto kLayout = siprib::kLayout.first<23>(175).replaced(161, {
    {6, {12, Align::Left, form::eightDigits, "El número de comprobante"}},
    {8, {12, Align::Left, field::commaAmount, "El monto del comprobante"}},
    {12, fixedText("9010000018")},
    {13, {1, Align::Left, field::asIs, "La situación de IVA"}},
    {15, fixedText("000000000,00")},
    {16, {12, Align::Left, field::commaAmount, "El importe de IVA"}},
    {17, {12, Align::Left, field::commaAmount, "El monto sujeto a percepción"}},
    {19, {12, Align::Left, field::commaAmount, "El importe percibido"}},
    {21, {12, Align::Left, field::commaAmount, "El importe percibido"}},
    {22, fixedText("009")},
});

// The line of the earlier ARCIBA perception record of the same row
// (arciba::earlierPerception), whose values it writes.
std::string line(const arciba::Record& record);

}  // namespace santa_fe_earlier

namespace sircar {

// The fields; the line joins them with commas, each at its width (a CUIT
// stored shorter than eleven digits makes the line shorter).
inline constexpr RecordLayout kLayout{78, {
    {5, Align::Left, field::zeroFilled, "El número de línea"},
    {3, Align::Left, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {12, Align::Left, field::asIs, "El número de comprobante"},
    {11, Align::Left, field::cuitDigits, "El CUIT del cliente"},
    {10, Align::Left, field::slashedDate, "La fecha del comprobante"},
    {12, Align::Left, form::signedPointAmount, "El monto sujeto a percepción"},
    {6, Align::Left, form::signedPointAmount, "La alícuota"},
    {12, Align::Left, form::signedPointAmount, "El importe percibido"},
    fixedText("650"),
    fixedText("921"),
}};
inline constexpr Delimiting kCommas{",", "", false};
inline constexpr size_t kLineLength = 88;

// The voucher type code of a voucher type's AFIP code: "001" invoices
// (and any code not among the others), "002" debit notes, "102" credit
// notes.
std::string voucherType(std::string_view afipCode);

// The line of a row, numbered `lineNumber` (1 for a run's first line).
// Credit notes carry their amounts negative. ValueRefused when a value
// does not fit.
std::string line(const PerceptionRow& row, int64_t lineNumber);

}  // namespace sircar

}  // namespace tolv::ib
