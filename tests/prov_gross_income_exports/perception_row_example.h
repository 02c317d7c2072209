// A row of the perceptions statement made by hand, for the tests of the
// records that take their values from it.
#pragma once

#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv::ib::testing {

// A letter-A invoice 0003-00012345 of 5 March 2024 to CUIT 30712345678,
// taxable 1000.00 and VAT 210.00, perceived 35.00 at 3.5 % on 7 March.
inline PerceptionRow invoice() {
  PerceptionRow row;
  row.fecha = "2024-03-05";
  row.sucursal = "3";
  row.comprobanteNro = "12345";
  row.letra = "A";
  row.importe = "35.00";
  row.porc = "3.5000";
  row.idIva = "RI";
  row.cuit = "30712345678";
  row.destinatario = "Compañía Ñandú";
  row.iva[0] = "210.00";
  row.gravado[0] = "1000.00";
  row.exento = "0";
  row.tipoSucursal = "3";
  row.fechaPercep = "2024-03-07";
  row.tipoAfip = "01";
  row.baseImponible = "1000.00";
  return row;
}

}  // namespace tolv::ib::testing
