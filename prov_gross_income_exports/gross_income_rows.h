// The rows of the gross-income exports' statements as the SQL object gives
// them: the perceptions statement (25 columns; the AGIP export's perceptions
// statement has the same first 23) and the withholdings statement (13
// columns), each column as its text, numbered as the statements number them.
// The records take their values from these rows by name.
//
// Plain values; the readers use the calling thread's SQL object.
#pragma once

#include <string>
#include <string_view>

#include "frame/writer/export_forms.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::ib {

// A row of the perceptions statement: a gross-income perception line of a
// sales voucher, the voucher's amounts already at its exchange rate.
struct PerceptionRow {
  std::string fecha;              // 1 C.Fecha, the voucher's date
  std::string sucursal;           // 2 C.Id_Sucursal, the voucher's branch
  std::string comprobanteNro;     // 3 C.Comprobante_Nro
  std::string comprometeFactura;  // 4 K.Compromete_Factura
  std::string letra;              // 5 K.Letra
  std::string importe;            // 6 R.Importe, the amount perceived
  std::string porc;               // 7 R.Porc, the rate
  std::string idIva;              // 8 C.Id_Iva, the client's VAT category
  std::string cuit;               // 9 C.Cuit
  std::string destinatario;       // 10 C.Destinatario, the client's name
  std::string iva[3];             // 11-13 the three VAT amounts
  std::string gravado[3];         // 14-16 the three taxable amounts
  std::string exento;             // 17 the exempt amount
  std::string total;              // 18 the voucher's total
  std::string tipoSucursal;       // 19 K.Id_Sucursal, the voucher type's point of sale
  std::string jurisdiccion;       // 20 T.Id_Tributario
  std::string fechaPercep;        // 21 R.Fecha, the perception's own date
  std::string tipoAfip;           // 22 k.Id_Tributario, the voucher type's AFIP code
  std::string porcTipo;           // 23 T.Porc
  std::string idCliente;          // 24 C.Id_Cliente
  std::string baseImponible;      // 25 R.Imp_Base_Imponible, 0 when NULL
};
PerceptionRow perceptionRow(const SQLODBCCLASS& sql);

// A row of the withholdings statement: a gross-income withholding line.
struct WithholdingRow {
  std::string fecha;              // 1 C.Fecha, the voucher's date
  std::string fechaReten;         // 2 R.Fecha, the withholding's date
  std::string comprobanteNro;     // 3 C.COMPROBANTE_NRO
  std::string comprometePagos;    // 4 K.Compromete_Pagos
  std::string letra;              // 5 K.Letra
  std::string importe;            // 6 R.Importe, the amount withheld
  std::string porc;               // 7 R.Porc, the rate
  std::string idIva;              // 8 C.Id_Iva
  std::string cuit;               // 9 C.Cuit
  std::string destinatario;       // 10 C.Destinatario
  std::string baseImponible;      // 11 R.Imp_Base_Imponible
  std::string tipoSucursal;       // 12 K.Id_Sucursal
  std::string nro;                // 13 R.Nro, the withholding's own number
};
WithholdingRow withholdingRow(const SQLODBCCLASS& sql);

// A statement's amount column as a decimal. The voucher's amounts come as
// products with the exchange rate, which the database computes exactly to
// six decimals; the text is read back at that scale first, so a product
// that a binary engine gives as 1234.4999999999998 is 1234.50 and not a
// cent less once the decimals are cut. Blank reads as 0; a text that is no
// number is refused naming `what`.
Decimal columnAmount(std::string_view text, std::string_view what);

}  // namespace tolv::ib
