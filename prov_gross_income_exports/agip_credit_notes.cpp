// The AGIP credit-note records and how each is tied to what it reverses.
#include "prov_gross_income_exports/agip_credit_notes.h"

#include <algorithm>

#include "frame/lifetime/debug_trace.h"
#include "platform/dictionary/xrespuesta.h"
#include "prov_gross_income_exports/gross_income_forms.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv::ib::agip {

namespace {

// An amount as the agency's amount text: 13 integer digits, a comma and
// two decimals, further decimals cut.
std::string amountText(const Decimal& amount, std::string_view what) { return commaAmount(amount, 13, what); }

// The result is 16 digits, four for the point of sale and twelve for the number: point of sale 5
// and number 1234 give 0005000000001234. The all-zero number that lookUpOrigin sets after a failed
// statement has the same length.
std::string voucherNumberText(std::string_view pointOfSale, std::string_view number) {
  return zeroFilled(wholeNumber(pointOfSale, "El punto de venta"), 4, "El punto de venta") +
         zeroFilled(wholeNumber(number, "El número de comprobante"), 12, "El número de comprobante");
}

}  // namespace

// Builds the note from the current row of the query, by column position, so the select list's
// order must match the numbers used here. The origin's voucher number is not set yet; tie fills it
// in and may also replace the perception date and the amount to deduct.
CreditNote creditNoteOf(const SQLODBCCLASS& sql) {
  CreditNote note;
  auto& f = note.fields;
  f[kNcTipoOperacion] = "2";
  f[kNcNroNc] = zeroFilled(wholeNumber(sql.COL(3), "El número de la nota de crédito"), 12,
                           "El número de la nota de crédito");
  f[kNcFechaNc] = dateText(sql.COL(1), "D06");
  Decimal sum;
  // Read as the perceptions' amounts are, so that the two compare.
  for (int column = 14; column <= 17; ++column)
    sum = sum + columnAmount(sql.COL(column), "El importe de la nota de crédito");
  // The uncut sum is kept for the SQL comparison in originInvoiceStatement, while the text form,
  // cut to two decimals, is what tie matches against the perception records.
  note.amount = sum;
  f[kNcMontoNc] = amountText(sum, "El monto de la nota de crédito");
  // Eight fixed zeros and eight digits make 16 characters, so perception 42 becomes
  // 0000000000000042.
  f[kNcNroCertificado] = "00000000" + zeroFilled(wholeNumber(sql.COL(24), "El número de la percepción"), 8,
                                                 "El número de la percepción");
  f[kNcTipoCbte] = "01";
  f[kNcLetra] = clip(sql.COL(5));
  f[kNcNroDocumento] = clip(sql.COL(9));
  f[kNcCodNorma] = "029";
  f[kNcFechaRetencion] = dateText(sql.COL(21), "D06");
  f[kNcImpADeducir] = amountText(amountOf(sql.COL(6), "El importe percibido"), "El importe percibido");
  // A perception without its own rate shows the client's rate for the type.
  const Decimal rate = amountOf(sql.COL(7), "La alícuota");
  f[kNcAlicuota] = commaAmount(rate.isZero() ? amountOf(sql.COL(26), "La alícuota del cliente") : rate, 2,
                               "La alícuota");
  note.originTrans = wholeNumber(sql.COL(25), "La transacción de origen");
  DebugTrace(0, "QNC:MontoNC " + f[kNcMontoNc]);
  return note;
}

// Picks the latest invoice of the same CUIT and transaction whose taxable and exempt amounts
// together cover the note. A note of 500 accepts an invoice of 300 + 150 + 0 + 50, but not one
// adding up to 499. lookUpOrigin reads the three selected columns by position.
std::string originInvoiceStatement(const CreditNote& note) {
  return "SELECT TOP 1 C.COMPROBANTE_NRO,C.FECHA,T.Id_Sucursal FROM CBTES C, CBTES_TIPOS T WHERE C.ID_TIPO_CBTE = "
         "T.ID_TIPO_CBTE  AND T.COMPROMETE_FACTURA = 1 AND C.ID_ESTADO_CBTE <> 3  AND CUIT = " +
         sqlText(note.fields[kNcNroDocumento]) + " AND C.Id_trans = " + std::to_string(note.originTrans) +
         " AND C.Imp_Gravado+C.Imp_Gravado2+C.Imp_Gravado3+C.Imp_Exento >= " + note.amount.toString() +
         " ORDER BY C.FECHA DESC ";
}

OriginInvoice lookUpOrigin(const CreditNote& note) {
  OriginInvoice origin;
  if (XRESP(originInvoiceStatement(note)) != 0) {
    // What a failed statement leaves in the answer is no invoice.
    ACCESS_XRESPUESTA.Clear();
    origin.voucherNumber = std::string(16, '0');
    return origin;
  }
  // An invoice number of 0 counts as no invoice, and tie then depends on a matching perception
  // alone.
  origin.found = wholeNumber(XR.C1, "El número de la factura de origen") != 0;
  origin.voucherNumber = voucherNumberText(XR.C3, XR.C1);
  origin.date = dateText(XR.C2, "D06");
  return origin;
}

// Works out where each fixed-width field begins, in bytes. UTF-8 continuation bytes are stepped
// over with their lead byte, so a two-byte letter uses up one character of the width. Fields past
// the end of a short line come out empty, as their offsets all stay at its end.
ArcibaFields::ArcibaFields(std::string line) : line_(std::move(line)) {
  // The fields count characters; a letter of the name may take more than
  // one byte of the text.
  size_t at = 0;
  for (size_t i = 0; i < kCount; ++i) {
    offsets_[i] = static_cast<uint16_t>(at);
    for (uint16_t c = 0; c < kWidths[i] && at < line_.size(); ++c) {
      ++at;
      while (at < line_.size() && (static_cast<unsigned char>(line_[at]) & 0xC0) == 0x80) ++at;
    }
  }
  offsets_[kCount] = static_cast<uint16_t>(at);
}

namespace {
// The line break keeps the two parts apart, so that 12 with 3 and 1 with 23 give different keys.
std::string perceptionKey(std::string_view cuit, std::string_view amount) {
  return clip(cuit) + '\n' + clip(amount);
}
}  // namespace

PerceptionIndex::PerceptionIndex(const std::vector<ArcibaFields>& records) : records_(records) {
  for (size_t i = 0; i < records.size(); ++i)
    byKey_[perceptionKey(records[i][kArcibaNroCuit], records[i][kArcibaMontoSujeto])].push_back(i);
}

// Each record is handed out once, the last of equal ones first: with equal keys at positions 3 and
// 7, the calls return 7, then 3, then null.
const ArcibaFields* PerceptionIndex::take(std::string_view cuit, std::string_view subjectAmount) {
  const auto found = byKey_.find(perceptionKey(cuit, subjectAmount));
  if (found == byKey_.end() || found->second.empty()) return nullptr;
  const size_t i = found->second.back();
  found->second.pop_back();
  return &records_[i];
}

// A matching perception takes precedence over the origin invoice and is used up by the match. With
// neither, the result is false and the note is unchanged.
bool tie(CreditNote& note, const OriginInvoice& origin, PerceptionIndex& perceptions) {
  auto& f = note.fields;
  if (const ArcibaFields* record = perceptions.take(f[kNcNroDocumento], f[kNcMontoNc])) {
    f[kNcNroCbte] = origin.voucherNumber;
    DebugTrace(0, "NroCbte " + std::string((*record)[kArcibaNroCbte]));
    // The same whole amount: the perception's own cents are deducted.
    if (sub(f[kNcImpADeducir], 1, 13) == sub((*record)[kArcibaRetPerPracticada], 1, 13))
      f[kNcImpADeducir] = std::string((*record)[kArcibaRetPerPracticada]);
    f[kNcFechaRetencion] = std::string((*record)[kArcibaFechaRete]);
    return true;
  }
  if (!origin.found) return false;
  f[kNcFechaRetencion] = origin.date;
  f[kNcNroCbte] = origin.voucherNumber;
  return true;
}

// Belongs after tie, which can rewrite the date compared here. Notes with equal dates keep their
// order.
void sortByPerceptionDate(std::vector<CreditNote>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const CreditNote& a, const CreditNote& b) {
    return a.fields[kNcFechaRetencion] < b.fields[kNcFechaRetencion];
  });
}

}  // namespace tolv::ib::agip
