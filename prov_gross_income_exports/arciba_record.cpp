// The ARCIBA record: its line and the AGIP export's fill.
#include "prov_gross_income_exports/arciba_record.h"

#include "frame/writer/fixed_forms.h"

namespace tolv::ib::arciba {

namespace {

// Fills ARCIBA records from statement rows and writes them as fixed-width lines. perception and
// withholding make the current fill; the two earlier fills call them first and then overwrite the
// fields that differ, so a change in the current fill also reaches the earlier records wherever
// they don't overwrite it. Amounts are added as Decimal and kept in the Record as text, and line
// or earlierLine leaves forms and widths to its layout.
std::string sum(std::initializer_list<const std::string*> columns, std::string_view what) {
  Decimal total;
  for (const std::string* column : columns) total = total + columnAmount(*column, what);
  return total.toString();
}

}  // namespace

// The places are those of the 215-character line: FECHARETE starts at 5, after 1 + 3 characters.
// In the 185-character line FECHA already starts at 33 instead of 34, so of the places declared
// only kFECHARETE holds there.
std::string fieldOf(std::string_view line, FieldPlace place) {
  return sub(line, static_cast<long>(place.start), static_cast<long>(place.width));
}

namespace {

template <class Layout>
std::string lineOf(const Layout& layout, const Record& r) {
  // One list serves both layouts because the earlier one replaces fields without moving them; a
  // value added or swapped here must match both.
  return layout.line({r.TIPOOPERACION, r.CODIGONORMA, r.FECHARETE, r.CBTETIPO, r.LETRACBTE, r.PUNTOVENTA,
                       r.NUMEROCBTE, r.FECHA, r.MONTO, r.NROCONST, r.TIPODOCUM, r.NROCUIT, r.SITUAIBTOS,
                       r.NROINSCIBTOS, r.SITUACIONIVA, r.RAZONSOCIAL, r.OTROSCPTOS, r.IVA, r.MONTOSUJETOARETEN,
                       r.ALICUOTA, r.RET_PER_PRACTICADA, r.IMPTOTAL});
}

// The certificate of a withholding: the point of sale, the voucher's year
// and the withholding's own number in `numberDigits`.
std::string certificate(const WithholdingRow& row, int numberDigits) {
  const std::string year = sub(dateText(row.fecha, "D12"), 1, 4);
  // Point of sale 3, year 2024 and number 57 in 8 digits give "0003202400000057", the 16
  // characters of NROCONST. A blank year becomes "0000" so that the number keeps its position.
  return zeroFilled(wholeNumber(row.tipoSucursal, "El punto de venta"), 4, "El punto de venta") +
         (trim(year).empty() ? std::string(4, '0') : year) +
         zeroFilled(wholeNumber(row.nro, "El número de retención"), numberDigits, "El número de retención");
}

// The VAT situation of the earlier layout, which knows only three categories.
std::string earlierVatSituation(std::string_view idIva, std::string_view otherwise) {
  // "I" and "RM", which vatSituation knows, fall to `otherwise` here.
  const std::string code = upper(trim(idIva));
  if (code == "RI") return "1";
  if (code == "MO") return "4";
  if (code == "EX") return "3";
  return std::string(otherwise);
}

}  // namespace

std::string line(const Record& r) { return lineOf(kLayout, r); }

std::string earlierLine(const Record& r) { return lineOf(kEarlierLayout, r); }

// Anything but digits left in the CUIT, or fewer than eleven of them, gives "2".
std::string documentType(std::string_view cuit) {
  const std::string digits = cuitDigits(cuit);
  // A CUIT of eleven digits beginning 30 or more is a company's.
  bool company = digits.size() >= 11 && digits.find_first_not_of("0123456789") == std::string::npos &&
                 (digits.size() > 11 || digits.compare(0, 2, "30") >= 0);
  return company ? "3" : "2";
}

std::string vatSituation(std::string_view idIva, std::string_view otherwise) {
  const std::string code = upper(trim(idIva));
  if (code == "RI" || code == "I") return "1";
  if (code == "MO" || code == "RM") return "4";
  if (code == "EX") return "3";
  return std::string(otherwise);
}

std::string nameWithoutEnye(std::string_view name) {
  std::string text = clip(name);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Each of these letters takes two bytes in UTF-8, so both are skipped for the one 'N' written;
    // "Peña" becomes "PeNa".
    if (text.compare(i, 2, "ñ") == 0 || text.compare(i, 2, "Ñ") == 0) {
      out += 'N';
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

Record perception(const PerceptionRow& row, std::string_view codigoNorma, std::string_view fechaTipo) {
  Record r;
  r.TIPOOPERACION = "2";
  r.CODIGONORMA = std::string(codigoNorma);
  r.FECHARETE = fechaTipo == "R" ? row.fechaPercep : row.fecha;
  r.CBTETIPO = "01";
  r.LETRACBTE = clip(row.letra);
  r.PUNTOVENTA = row.tipoSucursal;
  r.NUMEROCBTE = row.comprobanteNro;
  r.FECHA = row.fecha;
  r.MONTOSUJETOARETEN = sum({&row.gravado[0], &row.gravado[1], &row.gravado[2]}, "El importe gravado");
  const bool letterB = r.LETRACBTE == "B";
  // With 1000 taxable and 210 VAT, letter B gives MONTO 1000 and IVA 0, letter A 1210 and 210.
  r.MONTO = letterB ? r.MONTOSUJETOARETEN
                    : sum({&row.iva[0], &row.iva[1], &row.iva[2], &row.gravado[0], &row.gravado[1], &row.gravado[2]},
                          "El importe del comprobante");
  r.NROCONST = "";
  r.TIPODOCUM = documentType(row.cuit);
  r.NROCUIT = row.cuit;
  r.SITUAIBTOS = "4";
  r.NROINSCIBTOS = "00000000000";
  r.SITUACIONIVA = vatSituation(row.idIva, "1");
  r.RAZONSOCIAL = nameWithoutEnye(row.destinatario);
  r.OTROSCPTOS = "0";
  r.IVA = letterB ? "0" : sum({&row.iva[0], &row.iva[1], &row.iva[2]}, "El importe de IVA");
  r.ALICUOTA = row.porc;
  r.RET_PER_PRACTICADA = row.importe;
  r.IMPTOTAL = row.importe;
  return r;
}

Record withholding(const WithholdingRow& row, std::string_view codigoNorma, std::string_view fechaTipo,
                   bool onPayments, bool certificateAsVoucher) {
  Record r;
  r.TIPOOPERACION = "1";
  r.CODIGONORMA = std::string(codigoNorma);
  r.FECHARETE = fechaTipo == "R" ? row.fechaReten : row.fecha;
  r.CBTETIPO = onPayments ? "03" : "07";
  r.LETRACBTE = " ";
  r.PUNTOVENTA = row.tipoSucursal;
  r.NUMEROCBTE = certificateAsVoucher ? row.nro : row.comprobanteNro;
  // With "R" both dates are fechaReten and with "C" both are fecha; any other kind leaves fecha in
  // FECHARETE and puts fechaReten here.
  r.FECHA = fechaTipo == "C" ? row.fecha : row.fechaReten;
  r.MONTO = row.baseImponible;
  r.NROCONST = certificate(row, 8);
  r.TIPODOCUM = "3";
  r.NROCUIT = row.cuit;
  r.SITUAIBTOS = "4";
  r.NROINSCIBTOS = "00000000000";
  r.SITUACIONIVA = vatSituation(row.idIva, "4");
  r.RAZONSOCIAL = nameWithoutEnye(row.destinatario);
  r.OTROSCPTOS = "0";
  r.IVA = "0";
  r.MONTOSUJETOARETEN = r.MONTO;
  r.ALICUOTA = row.porc;
  r.RET_PER_PRACTICADA = row.importe;
  r.IMPTOTAL = row.importe;
  return r;
}

Record earlierPerception(const PerceptionRow& row, std::string_view fechaTipo) {
  // The norm code is passed blank because it is set below from the rates.
  Record r = perception(row, "", fechaTipo);
  // The rates compare as numbers: 4.5 is above 3, whatever their decimals.
  const bool aboveTypeRate = columnAmount(row.porcTipo, "La alícuota del tipo") < columnAmount(row.porc, "La alícuota");
  r.CODIGONORMA = aboveTypeRate ? "016" : sub(clip(row.jurisdiccion), 1, 3);
  if (r.LETRACBTE == "E") r.LETRACBTE = "B";
  // The amounts are summed again since perception leaves out the exempt amount and, for letter B,
  // the VAT: 1000 taxable and 200 exempt give 1200 in both amounts.
  r.MONTO = sum({&row.gravado[0], &row.gravado[1], &row.gravado[2], &row.exento}, "El importe del comprobante");
  r.MONTOSUJETOARETEN = r.MONTO;
  r.IVA = sum({&row.iva[0], &row.iva[1], &row.iva[2]}, "El importe de IVA");
  r.TIPODOCUM = "2";
  // Ten zeros, as this layout's field is one character narrower than the eleven that perception
  // fills.
  r.NROINSCIBTOS = "0000000000";
  r.SITUACIONIVA = earlierVatSituation(row.idIva, "4");
  r.RAZONSOCIAL = clip(row.destinatario);
  return r;
}

Record earlierWithholding(const WithholdingRow& row, std::string_view codigoNorma, std::string_view fechaTipo) {
  Record r = withholding(row, codigoNorma, fechaTipo, /*onPayments=*/true, /*certificateAsVoucher=*/false);
  r.LETRACBTE = clip(row.letra);
  // 4 + 4 + 6 digits make 14 characters; the layout's field stays 16 wide.
  r.NROCONST = certificate(row, 6);
  r.TIPODOCUM = "2";
  r.NROINSCIBTOS = "0000000000";
  r.SITUACIONIVA = earlierVatSituation(row.idIva, "5");
  r.RAZONSOCIAL = clip(row.destinatario);
  return r;
}

}  // namespace tolv::ib::arciba
