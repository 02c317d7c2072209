// The gross-income statements' rows, read column by column.
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv::ib {

// Copies the columns of the SQL object's row into named text fields, so that the records never
// deal in column numbers. Both readers go by fixed positions counted from 1, so a change in the
// order of a statement's columns has to be made here as well. Nothing is converted while reading:
// amounts stay text until columnAmount turns them into decimals.
PerceptionRow perceptionRow(const SQLODBCCLASS& sql) {
  PerceptionRow row;
  row.fecha = sql.COL(1);
  row.sucursal = sql.COL(2);
  row.comprobanteNro = sql.COL(3);
  row.comprometeFactura = sql.COL(4);
  row.letra = sql.COL(5);
  row.importe = sql.COL(6);
  row.porc = sql.COL(7);
  row.idIva = sql.COL(8);
  row.cuit = sql.COL(9);
  row.destinatario = sql.COL(10);
  // With i = 1 this reads columns 12 and 15, the second VAT amount and the second taxable amount.
  for (int i = 0; i < 3; ++i) {
    row.iva[i] = sql.COL(11 + i);
    row.gravado[i] = sql.COL(14 + i);
  }
  row.exento = sql.COL(17);
  row.total = sql.COL(18);
  row.tipoSucursal = sql.COL(19);
  row.jurisdiccion = sql.COL(20);
  row.fechaPercep = sql.COL(21);
  row.tipoAfip = sql.COL(22);
  row.porcTipo = sql.COL(23);
  row.idCliente = sql.COL(24);
  row.baseImponible = sql.COL(25);
  return row;
}

WithholdingRow withholdingRow(const SQLODBCCLASS& sql) {
  WithholdingRow row;
  row.fecha = sql.COL(1);
  row.fechaReten = sql.COL(2);
  row.comprobanteNro = sql.COL(3);
  row.comprometePagos = sql.COL(4);
  row.letra = sql.COL(5);
  row.importe = sql.COL(6);
  row.porc = sql.COL(7);
  row.idIva = sql.COL(8);
  row.cuit = sql.COL(9);
  row.destinatario = sql.COL(10);
  row.baseImponible = sql.COL(11);
  row.tipoSucursal = sql.COL(12);
  row.nro = sql.COL(13);
  return row;
}

Decimal columnAmount(std::string_view text, std::string_view what) {
  const Decimal exact = amountOf(text, what).rounded(6);
  // Shown in cents when it has no more, as the stored amounts are.
  const Decimal cents = exact.rounded(2);
  // 1234.500000 equals its cents form and comes back as 1234.50; 0.123456 differs from 0.12 and
  // keeps its six decimals.
  return cents == exact ? cents : exact;
}

}  // namespace tolv::ib
