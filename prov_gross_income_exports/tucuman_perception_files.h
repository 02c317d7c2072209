// The three files in which the Tucumán gross-income agency receives the
// perceptions an agent applied: "Datos.txt" (72 characters a perception),
// "RETPER.txt" (147 characters, the customer perceived, a line per
// perception) and "NCFACT.txt" (26 characters, a credit note with
// perceptions and an invoice it relates to), in TEMP\Norvalis\Tucuman.
//
// Pure functions, thread-safe.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "prov_gross_income_exports/gross_income_rows.h"
#include "prov_gross_income_exports/perception_forms.h"

namespace tolv::ib::tucuman {

inline constexpr std::string_view kFolder = "\\Tucuman";
inline constexpr std::string_view kDatos = "Datos.txt";
inline constexpr std::string_view kRetPer = "RETPER.txt";
inline constexpr std::string_view kNcFact = "NCFACT.txt";

inline constexpr RecordLayout kDatosLayout{72, {
    {8, Align::Left, field::yearMonthDay, "La fecha del comprobante"},
    fixedText("80"),
    {11, Align::Left, form::cuitN011, "El CUIT del cliente"},
    {2, Align::Left, field::asIs, "El tipo de comprobante"},
    {1, Align::Left, field::asIs, "La letra del comprobante"},
    {4, Align::Left, field::zeroFilled, "El punto de venta"},
    {8, Align::Left, field::zeroFilled, "El número de comprobante"},
    {15, Align::Left, form::pictureN015_2, "La base de cálculo"},
    {6, Align::Left, form::pictureN06_3, "La alícuota"},
    {15, Align::Left, form::pictureN015_2, "El importe percibido"},
}};

inline constexpr RecordLayout kRetPerLayout{147, {
    fixedText("80"),
    {11, Align::Left, form::cuitN011, "El CUIT del cliente"},
    {40, Align::Left, field::cut, "El nombre del cliente"},
    {40, Align::Left, field::cut, "El domicilio del cliente"},
    {5, Align::Left, field::zeroFilled, "El número de puerta del cliente"},
    {15, Align::Left, field::cut, "La localidad del cliente"},
    {15, Align::Left, field::cut, "La provincia del cliente"},
    blanks(11),
    {8, Align::Right, field::asIs, "El código postal del cliente"},
}};

inline constexpr RecordLayout kNcFactLayout{26, {
    {4, Align::Left, field::zeroFilled, "El punto de venta de la nota de crédito"},
    {8, Align::Left, field::zeroFilled, "El número de la nota de crédito"},
    {4, Align::Left, field::zeroFilled, "El punto de venta de la factura"},
    {8, Align::Left, field::zeroFilled, "El número de la factura"},
    {2, Align::Left, field::zeroFilled, "El tipo de la factura"},
}};

// The voucher type code of a voucher type's AFIP code: "01" to "03" and
// "07", "08" for their codes and their electronic-credit codes (201 ...),
// "06" for 06 and 206, "99" for any other.
std::string voucherType(std::string_view afipCode);

// The Datos.txt line of a perceptions-statement row.
std::string datosLine(const PerceptionRow& row);

// The customer perceived, from its client record.
struct Customer {
  std::string cuit;
  std::string name;
  std::string address;
  std::string doorNumber;
  std::string town;
  std::string province;
  std::string postcode;
};
std::string retPerLine(const Customer& customer);

// The NCFACT.txt line of a credit note (its point of sale and number) and
// an invoice related to it (point of sale, number and its type's AFIP
// code, whose 2nd and 3rd characters give the type: "01" and "201" are 01).
std::string ncFactLine(std::string_view notePointOfSale, std::string_view noteNumber,
                       std::string_view invoicePointOfSale, std::string_view invoiceNumber,
                       std::string_view invoiceAfipCode);

}  // namespace tolv::ib::tucuman
