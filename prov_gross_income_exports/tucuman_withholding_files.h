// The two files in which the Tucumán gross-income agency receives an
// agent's withholdings and perceptions: "DATOS.txt", one 72-character line
// per withholding or perception, and "RETPER.txt", one 147-character line
// per party (tax number, name, address), on the withholding side: the
// layouts as the withholdings fill them, the voucher codes the agency takes
// for them, and the two statements of the withholdings made on payments,
// which do most of the formatting themselves and are written for the
// server's dialect.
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
#include "prov_gross_income_exports/tucuman_perception_files.h"

namespace tolv::ib::tucuman {

// Below the folder of the exports (TEMP\Norvalis).
inline constexpr std::string_view kWithholdingsFolder = "\\Reten_IB_Realizadas_Tucuman";
inline constexpr std::string_view kDatosFile = "DATOS.txt";
inline constexpr std::string_view kRetPerFile = "RETPER.txt";

// The layouts are the perception side's (tucuman_perception_files.h):
// the withholding statements hand over the CUIT as stored and the place of
// issue, the base, the rate and the amount already in their text, so those
// fields take the statement's text as it stands (a missing branch stays
// blank); the door number is always "00000".
inline constexpr RecordLayout kWithholdingDatos =
    kDatosLayout.replaced(72, 2, {11, Align::Left, nullptr, "El CUIT del proveedor"})
        .replaced(72, 5, {4, Align::Left, nullptr, "El número de sucursal"})
        .replaced(72, 7, {15, Align::Left, nullptr, "La base de cálculo"})
        .replaced(72, 8, {6, Align::Left, nullptr, "La alícuota"})
        .replaced(72, 9, {15, Align::Left, nullptr, "El importe retenido"});
inline constexpr RecordLayout kWithholdingRetPer =
    kRetPerLayout.replaced(147, 1, {11, Align::Left, nullptr, "El CUIT del proveedor"});
inline constexpr std::string_view kDoorNumber = "00000";

// The fields' names, as the step trace shows each one.
inline constexpr std::array<std::string_view, 10> kWithholdingDatosNames = {
    "TucumDT:Fecha",       "TucumDT:TipoDoc",     "TucumDT:Documento",     "TucumDT:TipoComp",
    "TucumDT:Letra",       "TucumDT:CodLugarEmision", "TucumDT:NumeroCbte", "TucumDT:BaseCalculo",
    "TucumDT:PorcentajeAlic", "TucumDT:MontoRetPer"};

inline constexpr std::array<std::string_view, 9> kWithholdingRetPerNames = {
    "Tucum:TipoDoc",   "Tucum:Documento", "Tucum:Nombre", "Tucum:Domicilio", "Tucum:Numero",
    "Tucum:Localidad", "Tucum:Provincia", "Tucum:NoUsado", "Tucum:CodPostal"};

// The voucher type's AFIP code as the agency takes it on the withholding
// side: the perception side's code (voucherType), except that "06" is "98".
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
