// The Santa Fe perception records of a perceptions-statement row.
#include "prov_gross_income_exports/santa_fe_perception_records.h"

#include "frame/writer/export_forms.h"

namespace tolv::ib {

namespace {

// The letter a Santa Fe record writes: as stored, E as B.
std::string santaFeLetter(std::string_view letra) {
  std::string letter = clip(letra);
  return letter == "E" ? "B" : letter;
}

// Adds the three taxable amounts and the exempt one: 100.00, 50.00, a blank and 10.00 give 160.00.
Decimal subjectAmount(const PerceptionRow& row) {
  const std::string_view what = "El monto sujeto a percepción";
  return columnAmount(row.gravado[0], what) + columnAmount(row.gravado[1], what) +
         columnAmount(row.gravado[2], what) + columnAmount(row.exento, what);
}

// The values of both SiPRIB lines.
template <class Layout>
std::string siPribLine(const Layout& layout, const PerceptionRow& row, std::string_view fechaTipo) {
  const std::string_view vat = "El importe de IVA";
  const Decimal iva = columnAmount(row.iva[0], vat) + columnAmount(row.iva[1], vat) + columnAmount(row.iva[2], vat);
  const std::string subject = subjectAmount(row).toString();
  // One value per field that is not fixed, in layout order. The collected layout swaps fixed
  // fields only for fixed ones or blanks, so the same twelve values serve both. The subject amount
  // also stands as the voucher's amount, and the perceived amount goes in twice.
  return layout.line({fechaTipo == "R" ? row.fechaPercep : row.fecha, santaFeLetter(row.letra), row.tipoSucursal,
                       row.comprobanteNro, row.fecha, subject, row.cuit, iva.toString(), subject, row.porc, row.importe,
                       row.importe});
}

}  // namespace

std::string siprib::line(const PerceptionRow& row, std::string_view fechaTipo) {
  return siPribLine(kLayout, row, fechaTipo);
}

// The empty date kind is not "R", which selects the voucher's date.
std::string siprib::collectedLine(const PerceptionRow& row) { return siPribLine(kCollectedLayout, row, ""); }

std::string santa_fe_earlier::line(const arciba::Record& r) {
  // Takes one value more than the SiPRIB lines, because this layout replaces the fixed field after
  // the CUIT with the VAT situation.
  return kLayout.line({r.FECHARETE, r.LETRACBTE, r.PUNTOVENTA, r.NUMEROCBTE, r.FECHA, r.MONTO, r.NROCUIT,
                       r.SITUACIONIVA, r.IVA, r.MONTOSUJETOARETEN, r.ALICUOTA, r.RET_PER_PRACTICADA,
                       r.RET_PER_PRACTICADA});
}

std::string sircar::voucherType(std::string_view afipCode) {
  // Codes are compared as text, leading zero included: "03" gives "102", but "3" gives "001".
  const std::string code = clip(afipCode);
  if (code == "02" || code == "07" || code == "202" || code == "207") return "002";
  if (code == "03" || code == "08" || code == "203" || code == "208") return "102";
  return "001";
}

std::string sircar::line(const PerceptionRow& row, int64_t lineNumber) {
  const std::string type = voucherType(row.tipoAfip);
  Decimal subject = subjectAmount(row);
  Decimal perceived = columnAmount(row.importe, "El importe percibido");
  // Both amounts change sign and the rate does not: 1000.00 is written as "-00001000.00".
  if (type == "102") {
    subject = -subject;
    perceived = -perceived;
  }
  // The layout takes this field as it is, so the padding happens here: point of sale 3 and voucher
  // 123 make "000300000123".
  const std::string number =
      zeroFilled(wholeNumber(row.tipoSucursal, "El punto de venta"), 4, "El punto de venta") +
      zeroFilled(wholeNumber(row.comprobanteNro, "El número de comprobante"), 8, "El número de comprobante");
  return kLayout.delimited({std::to_string(lineNumber), type, santaFeLetter(row.letra), number, row.cuit, row.fecha,
                            subject.toString(), row.porc, perceived.toString()},
                           kCommas);
}

}  // namespace tolv::ib
