// The records in which the company reports the gross-income perceptions it
// suffered on its purchases: the multilateral-agreement line (51
// characters: the jurisdiction, the agent's CUIT, the date, the voucher's
// point of sale, number, kind and letter, the amount), its customs form
// (the customs entry number in place of the voucher, the values run
// together without fixed places) and the Buenos Aires Province line (48
// characters, no jurisdiction, kind and letter before the voucher).
//
// A value that its field cannot hold is refused (ValueRefused naming the
// field), never cut into other digits.
//
// Pure functions, thread-safe; the row reader uses the calling thread's SQL
// object.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"

namespace tolv::ib::suffered {

// A row of the suffered-perceptions statement, each column as its text.
struct Row {
  std::string periodoIva;         // 1 C.Periodo_IVA
  std::string tipoSucursal;       // 2 K.Id_Sucursal, the voucher type's point of sale
  std::string comprobanteNro;     // 3 C.COMPROBANTE_NRO
  std::string comprometeCompras;  // 4 K.Compromete_Compras, 1 or -1
  std::string letra;              // 5 K.Letra
  std::string importe;            // 6 R.Importe*C.Cotizacion
  std::string cuit;               // 7 C.CUIT, the agent's
  std::string jurisdiccion;       // 8 T.Id_Tributario
  std::string fechaPercep;        // 9 R.Fecha
  std::string sucursal;           // 10 C.Id_Sucursal, the voucher's own point of sale
  std::string desAnio;            // 11-15 the customs dispatch: year, office, destination,
  std::string desAduana;          //       number and check character
  std::string desDestina;
  std::string desNro;
  std::string desVerif;
};
Row row(const SQLODBCCLASS& sql);

// The values the lines are made of, as their fields take them.
struct Values {
  std::string jurisdiction;  // whole number
  std::string cuit;          // as stored
  std::string date;          // date column
  std::string pointOfSale;   // whole number
  std::string number;        // whole number
  std::string kind;          // "F" or "C"
  std::string letter;        // one character
  std::string amount;        // 11 characters: 8 integer digits, a comma, 2 decimals, "-" first for kind C
};
// The values of a row: the line date is the perception's with the date
// kind "R", otherwise the voucher's VAT period; the point of sale the
// voucher type's, or the voucher's own when the type has none; kind C (a
// type that reverses purchases) writes its amount with "-" first, whatever
// its sign. ValueRefused when the amount does not fit.
Values values(const Row& row, std::string_view fechaTipo);

// The customs entry number: year (2 digits), office (3), destination as
// stored, number (6) and check character: 24001ABCD123456X. ValueRefused
// when a part does not fit.
std::string customsEntry(const Row& row);

inline constexpr RecordLayout kAgreement{51, {
    {3, Align::Right, field::plainDigits, "El código de jurisdicción"},
    {13, Align::Left, field::cuitWithDashes, "El CUIT del agente"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {4, Align::Right, field::zeroFilled, "El punto de venta"},
    {8, Align::Right, field::zeroFilled, "El número de comprobante"},
    {1, Align::Right, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {11, Align::Right, field::asIs, "El importe percibido"},
}};

// The customs form: each value as long as it is (a missing date takes no
// place), joined without separator; the widths only bound the values.
inline constexpr RecordLayout kAgreementCustoms{57, {
    {3, Align::Left, field::plainDigits, "El código de jurisdicción"},
    {13, Align::Left, field::cuitWithDashes, "El CUIT del agente"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {20, Align::Left, field::asIs, "El número de despacho"},
    {11, Align::Left, field::asIs, "El importe percibido"},
}};
inline constexpr Delimiting kRunTogether{"", "", false};

inline constexpr RecordLayout kProvince{48, {
    {13, Align::Left, field::cuitWithDashes, "El CUIT del agente"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {1, Align::Left, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {8, Align::Left, field::zeroFilled, "El número de comprobante"},
    {11, Align::Left, field::asIs, "El importe percibido"},
}};

// The lines of the values. ValueRefused when a value does not fit.
std::string agreementLine(const Values& v);
std::string agreementCustomsLine(const Values& v, std::string_view customsEntry);
std::string provinceLine(const Values& v);

}  // namespace tolv::ib::suffered
