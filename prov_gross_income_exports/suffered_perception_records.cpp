// The suffered-perception records of a row.
#include "prov_gross_income_exports/suffered_perception_records.h"

#include "frame/writer/export_forms.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv::ib::suffered {

// Copies the fifteen columns by position, so the statement behind the row must keep this order.
// Everything stays text here; values() and customsEntry() convert and check it, and the three line
// functions pass their results to the layouts.
Row row(const SQLODBCCLASS& sql) {
  Row r;
  r.periodoIva = sql.COL(1);
  r.tipoSucursal = sql.COL(2);
  r.comprobanteNro = sql.COL(3);
  r.comprometeCompras = sql.COL(4);
  r.letra = sql.COL(5);
  r.importe = sql.COL(6);
  r.cuit = sql.COL(7);
  r.jurisdiccion = sql.COL(8);
  r.fechaPercep = sql.COL(9);
  r.sucursal = sql.COL(10);
  r.desAnio = sql.COL(11);
  r.desAduana = sql.COL(12);
  r.desDestina = sql.COL(13);
  r.desNro = sql.COL(14);
  r.desVerif = sql.COL(15);
  return r;
}

Values values(const Row& row, std::string_view fechaTipo) {
  constexpr std::string_view kWhat = "El importe percibido";
  Values v;
  v.jurisdiction = row.jurisdiccion;
  v.cuit = row.cuit;
  v.date = fechaTipo == "R" ? row.fechaPercep : row.periodoIva;
  // A type's point of sale of 0 counts as none: with "0" there and "3" on the voucher, the line
  // takes "3".
  v.pointOfSale = wholeNumber(row.tipoSucursal, "El punto de venta") != 0 ? row.tipoSucursal : row.sucursal;
  v.number = row.comprobanteNro;
  // Only 1 gives "F"; -1 or any other number gives "C" and so the negative form below.
  v.kind = wholeNumber(row.comprometeCompras, "El sentido del tipo de comprobante") == 1 ? "F" : "C";
  v.letter = sub(clip(row.letra), 1, 1);
  const Decimal amount = columnAmount(row.importe, kWhat);
  if (v.kind == "F") {
    v.amount = commaAmount(amount, 8, kWhat);
  } else {
    // A voucher that reverses purchases is written negative whatever the
    // sign it was stored with; the minus takes the first digit's place.
    v.amount = commaAmount(amount.abs(), 8, kWhat);
    // The minus may only replace a zero: 1234.5 becomes 00001234,50 and then -0001234,50, while
    // 12345678 has no spare place.
    if (v.amount[0] != '0')
      throw ValueRefused(std::string(kWhat) + " " + amount.toString() + " no cabe en 7 dígitos enteros con su signo");
    v.amount[0] = '-';
  }
  return v;
}

std::string customsEntry(const Row& row) {
  // The destination and check character go in at their own length, so a short destination shifts
  // what follows.
  return zeroFilled(row.desAnio, 2, "El año del despacho") + zeroFilled(row.desAduana, 3, "La aduana del despacho") +
         clip(row.desDestina) + zeroFilled(row.desNro, 6, "El número del despacho") + clip(row.desVerif);
}

std::string agreementLine(const Values& v) {
  // Values are matched to fields by position; kind and letter, both one character wide, would fit
  // each other's field unnoticed if swapped.
  return kAgreement.line({v.jurisdiction, v.cuit, v.date, v.pointOfSale, v.number, v.kind, v.letter, v.amount});
}

std::string agreementCustomsLine(const Values& v, std::string_view customsEntry) {
  return kAgreementCustoms.delimited({v.jurisdiction, v.cuit, v.date, std::string(customsEntry), v.amount},
                                     kRunTogether);
}

std::string provinceLine(const Values& v) {
  return kProvince.line({v.cuit, v.date, v.kind, v.letter, v.pointOfSale, v.number, v.amount});
}

}  // namespace tolv::ib::suffered
