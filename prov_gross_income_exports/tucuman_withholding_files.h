// The two files in which the Tucumán gross-income agency receives an
// agent's withholdings and perceptions: "DATOS.txt", one 72-character line
// per withholding or perception, and "RETPER.txt", one 147-character line
// per party (tax number, name, address). Here are their layouts, the map of
// AFIP voucher codes the agency takes, and the two statements of the
// withholdings made on payments, which do most of the formatting
// themselves and are written for the server's dialect.
//
// The statements keep a withholding whose supplier has no town, whose town
// has no province or whose voucher type's branch is not among the
// company's: its fields are blank, it is never left out of the declaration.
// DISTINCT collapses only rows that a join repeats: the withholding line's
// identity is selected (and never written), so two real withholdings of
// equal values give two lines.
//
// Pure functions and constants, thread-safe.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "prov_gross_income_exports/gross_income_forms.h"

namespace tolv::ib::tucuman {

// Below the folder of the exports (TEMP\Norvalis).
inline constexpr std::string_view kWithholdingsFolder = "\\Reten_IB_Realizadas_Tucuman";
inline constexpr std::string_view kDatosFile = "DATOS.txt";
inline constexpr std::string_view kRetPerFile = "RETPER.txt";

// The code of a CUIT in AFIP's table of document types, in both files.
inline constexpr std::string_view kCuitDocument = "80";

// DATOS.txt: the voucher's date, the document, the voucher's type, letter,
// place of issue and number, the base, the rate and the amount.
inline constexpr RecordLayout kWithholdingDatos{72, {
    {8, Align::Left, field::yearMonthDay, "La fecha del comprobante"},
    fixedText(kCuitDocument),
    {11, Align::Left, nullptr, "El CUIT del proveedor"},
    {2, Align::Left, nullptr, "El tipo de comprobante"},
    {1, Align::Left, nullptr, "La letra del comprobante"},
    {4, Align::Left, nullptr, "El número de sucursal"},
    {8, Align::Left, nullptr, "El número de comprobante"},
    {15, Align::Left, nullptr, "La base de cálculo"},
    {6, Align::Left, nullptr, "La alícuota"},
    {15, Align::Left, nullptr, "El importe retenido"},
}};
// The fields' names, as the step trace shows each one.
inline constexpr std::array<std::string_view, 10> kWithholdingDatosNames = {
    "TucumDT:Fecha",       "TucumDT:TipoDoc",     "TucumDT:Documento",     "TucumDT:TipoComp",
    "TucumDT:Letra",       "TucumDT:CodLugarEmision", "TucumDT:NumeroCbte", "TucumDT:BaseCalculo",
    "TucumDT:PorcentajeAlic", "TucumDT:MontoRetPer"};

// RETPER.txt: the party's document, name and address; names and places
// longer than their fields are shortened, the postcode keeps its last
// eight characters, right-aligned.
inline constexpr RecordLayout kWithholdingRetPer{147, {
    fixedText(kCuitDocument),
    {11, Align::Left, nullptr, "El CUIT del proveedor"},
    {40, Align::Left, field::cut, "El nombre del proveedor"},
    {40, Align::Left, field::cut, "El domicilio del proveedor"},
    fixedText("00000"),
    {15, Align::Left, field::cut, "La localidad del proveedor"},
    {15, Align::Left, field::cut, "La provincia del proveedor"},
    blanks(11),
    {8, Align::Right, nullptr, "El código postal del proveedor"},
}};
inline constexpr std::array<std::string_view, 9> kWithholdingRetPerNames = {
    "Tucum:TipoDoc",   "Tucum:Documento", "Tucum:Nombre", "Tucum:Domicilio", "Tucum:Numero",
    "Tucum:Localidad", "Tucum:Provincia", "Tucum:NoUsado", "Tucum:CodPostal"};

// The voucher type's AFIP code (without surrounding blanks) as the agency
// takes it: "01" and "201" are "01", ..., "06" is "98", "206" is "06", and
// any other code, a blank one too, is "99".
std::string voucherCode(std::string_view afipCode);

// ---------------------------------------------------------------- withholdings made

// The RETPER statement: one row per supplier withheld in the period, by
// name.
std::string withholdingPartiesStatement(const Filters& filters);
// The DATOS statement: one row per withholding line, by the line's date
// with the date kind "R", otherwise by the voucher's date, then by number.
std::string withholdingLinesStatement(const Filters& filters);

// The values of the current row of each statement for its layout (one per
// field that takes a value). A row whose amount, rate, number or branch
// the statement's text form cannot hold (negative, or wider than its
// field, which the statement would cut) is refused with ValueRefused.
std::vector<std::string> partyValues(const SQLODBCCLASS& sql);
std::vector<std::string> lineValues(const SQLODBCCLASS& sql);

// The row for a refusal message ("Retención del comprobante 00000123 del
// 05/03/2024, CUIT 20123456789").
std::string describeLine(const SQLODBCCLASS& sql);
std::string describeParty(const SQLODBCCLASS& sql);

}  // namespace tolv::ib::tucuman
