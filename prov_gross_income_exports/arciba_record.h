// The ARCIBA record: the 215-character line in which the Buenos Aires City
// gross-income agency receives the withholdings (operation 1) and
// perceptions (operation 2) that an agent applied. One layout, filled for
// perceptions and for withholdings; the exports that write it (the AGIP
// export, and the City design of the withholdings-made, perceptions-made
// and collected-perceptions exports) start from the fill below and change
// only the fields in which their filling differs.
//
// A Record holds the values as the statements give them (dates as date
// columns, amounts and rates as decimal texts); the layout's forms make the
// field texts: dates dd/mm/yyyy (blanks for no date), amounts with 13
// integer digits, a decimal comma and two decimals, rates with 2 integer
// digits, decimals cut and never rounded. A value that its field cannot
// hold is refused (ValueRefused naming the field), never cut into other
// digits.
//
// Pure functions, thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "prov_gross_income_exports/gross_income_rows.h"
#include "platform/dictionary/iva.h"
#include "prov_gross_income_exports/perception_forms.h"

namespace tolv::ib::arciba {

inline constexpr size_t kLength = 215;

// The fields in the order of the line. The voucher number is written as
// its point of sale (4 digits) and its number (12 digits); NROSUCURSAL
// belongs to the record but is never written.
struct Record {
  std::string TIPOOPERACION;       // "1" withholding, "2" perception
  std::string CODIGONORMA;         // the norm (regime) code, 3 characters
  std::string FECHARETE;           // date column of the withholding or perception
  std::string CBTETIPO;            // 2 characters
  std::string LETRACBTE;           // 1 character
  std::string PUNTOVENTA;          // NROCBTE's point of sale, a whole number
  std::string NUMEROCBTE;          // NROCBTE's number, a whole number
  std::string FECHA;               // date column of the voucher
  std::string MONTO;               // amount
  std::string NROSUCURSAL;         // not written
  std::string NROCONST;            // the certificate text, 16 characters as it stands
  std::string TIPODOCUM;           // "3" or "2"
  std::string NROCUIT;             // the party's CUIT (hyphens are dropped)
  std::string SITUAIBTOS;          // 1 character
  std::string NROINSCIBTOS;        // 11 characters
  std::string SITUACIONIVA;        // 1 character
  std::string RAZONSOCIAL;         // cut to 30 characters
  std::string OTROSCPTOS;          // amount
  std::string IVA;                 // amount
  std::string MONTOSUJETOARETEN;   // amount
  std::string ALICUOTA;            // rate
  std::string RET_PER_PRACTICADA;  // amount
  std::string IMPTOTAL;            // amount
};

// The layout: each field's width, alignment, form and name.
inline constexpr RecordLayout kLayout{kLength, {
    {1, Align::Left, field::asIs, "El tipo de operación"},
    {3, Align::Left, field::asIs, "El código de norma"},
    {10, Align::Left, field::slashedDate, "La fecha de la retención o percepción"},
    {2, Align::Left, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {12, Align::Left, field::zeroFilled, "El número de comprobante"},
    {10, Align::Left, field::slashedDate, "La fecha del comprobante"},
    {16, Align::Left, field::commaAmount, "El monto del comprobante"},
    {16, Align::Left, field::asIs, "El número de constancia"},
    {1, Align::Left, field::asIs, "El tipo de documento"},
    {11, Align::Left, field::cuitDigits, "El CUIT"},
    {1, Align::Left, field::asIs, "La situación de ingresos brutos"},
    {11, Align::Left, field::asIs, "El número de inscripción de ingresos brutos"},
    {1, Align::Left, field::asIs, "La situación de IVA"},
    {30, Align::Left, field::cut, "La razón social"},
    {16, Align::Left, field::commaAmount, "El importe de otros conceptos"},
    {16, Align::Left, field::commaAmount, "El importe de IVA"},
    {16, Align::Left, field::commaAmount, "El monto sujeto a retención o percepción"},
    {5, Align::Left, field::commaAmount, "La alícuota"},
    {16, Align::Left, field::commaAmount, "El importe retenido o percibido"},
    {16, Align::Left, field::commaAmount, "El importe total retenido o percibido"},
}};

// The earlier layout, 185 characters: the same fields, the voucher number
// with 8 digits and three blanks, the registration number with 10 digits
// and every amount narrower (9 integer digits, 7 in the other concepts and
// the VAT).
inline constexpr size_t kEarlierLength = 185;
inline constexpr auto kEarlierLayout = kLayout.replaced(kEarlierLength, {
    {6, {11, Align::Left, form::eightDigits, "El número de comprobante"}},
    {8, {12, Align::Left, field::commaAmount, "El monto del comprobante"}},
    {13, {10, Align::Left, field::asIs, "El número de inscripción de ingresos brutos"}},
    {16, {10, Align::Left, field::commaAmount, "El importe de otros conceptos"}},
    {17, {10, Align::Left, field::commaAmount, "El importe de IVA"}},
    {18, {12, Align::Left, field::commaAmount, "El monto sujeto a retención o percepción"}},
    {20, {12, Align::Left, field::commaAmount, "El importe retenido o percibido"}},
    {21, {12, Align::Left, field::commaAmount, "El importe total retenido o percibido"}},
});

// Where a field's text stands in a written line, for reading one back or
// sorting written records by a field (1-based start and width).
struct FieldPlace {
  size_t start;
  size_t width;
};
inline constexpr FieldPlace kFECHARETE{5, 10};
inline constexpr FieldPlace kFECHA{34, 10};
inline constexpr FieldPlace kNROCUIT{77, 11};
inline constexpr FieldPlace kRET_PER_PRACTICADA{184, 16};
std::string fieldOf(std::string_view line, FieldPlace place);

// The 215-character line of the record. ValueRefused when a value does not
// fit its field.
std::string line(const Record& record);

// The 185-character line of the record in the earlier layout.
std::string earlierLine(const Record& record);

// ---- the party's fields

// The document type of a perception's party: "3" when its CUIT, read as a
// number, is 30,000,000,000 or more, otherwise "2".
std::string documentType(std::string_view cuit);
// The VAT situation of the voucher's category: "RI" and "I" are "1", "MO"
// and "RM" "4", "EX" "3", any other `otherwise` ("1" in a perception, "4"
// in a withholding).
std::string vatSituation(std::string_view idIva, std::string_view otherwise);
// The name without its trailing blanks, every 'ñ' and 'Ñ' written as 'N'.
std::string nameWithoutEnye(std::string_view name);

// ---- the fill of the AGIP export

// A perception record of a row of the perceptions statement, with the norm
// code given and the perception's date by the date kind ("R" the line's
// own date, otherwise the voucher's). Letter B takes no VAT and its amount
// is the taxable amount; any other letter the VAT and taxable amounts.
Record perception(const PerceptionRow& row, std::string_view codigoNorma, std::string_view fechaTipo);

// A withholding record of a row of the withholdings statement: the norm
// code given, "03" as the voucher type on payments (`onPayments`), "07"
// otherwise; the voucher number is the withholding's own number instead
// when `certificateAsVoucher`. ValueRefused when the certificate text
// cannot be formed.
Record withholding(const WithholdingRow& row, std::string_view codigoNorma, std::string_view fechaTipo,
                   bool onPayments, bool certificateAsVoucher);

// ---- the fill of the earlier layout

// A perception record of a row of the earlier perceptions statement: the
// norm code "016" when the rate applied is above the type's rate,
// otherwise the type's tax code; E written as B; the taxable and exempt
// amounts as the voucher's amount and the amount subject to it, the VAT
// whatever the letter; the document type 2, the VAT situation 4 when
// unknown and the name as stored.
Record earlierPerception(const PerceptionRow& row, std::string_view fechaTipo);

// A withholding record of a row of the withholdings statement in the
// earlier layout, with the norm code given: voucher type "03", the voucher
// type's letter, the certificate with a 6-digit number and two blanks, the
// document type 2, the VAT situation 5 when unknown and the name as stored.
Record earlierWithholding(const WithholdingRow& row, std::string_view codigoNorma, std::string_view fechaTipo);

}  // namespace tolv::ib::arciba
