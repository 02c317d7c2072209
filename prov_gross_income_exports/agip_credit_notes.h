// The credit-note file of the Buenos Aires City gross-income agency: one
// 119-character record per perception that a sales credit note reverses,
// and the same records as ";"-separated text under a title line. Each
// credit note is tied to the perception it reverses among the records
// exported in the period (which then cannot serve another credit note) or,
// when none matches, to the invoice it refers to; a credit note tied to
// neither is left out.
//
// Constants and pure functions, thread-safe, except lookUpOrigin, which
// runs a statement on the calling thread's connection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv::ib::agip {

inline constexpr std::string_view kCreditNoteFile = "IB_NCredito_AGIP.txt";
inline constexpr std::string_view kCreditNoteCsvFile = "IB_NCredito_AGIP.CSV";

// The written fields of a credit-note record, in the order of the line.
enum CreditNoteField : size_t {
  kNcTipoOperacion,  // "2", a perception
  kNcNroNc,          // the credit note's number, 12 digits
  kNcFechaNc,        // its date, dd/mm/yyyy
  kNcMontoNc,        // its taxable and exempt amounts, amount text
  kNcNroCertificado, // "00000000" and the perception's number in 8 digits
  kNcTipoCbte,       // "01"
  kNcLetra,          // the credit note's letter
  kNcNroCbte,        // point of sale and number of the origin invoice
  kNcNroDocumento,   // the client's CUIT
  kNcCodNorma,       // "029"
  kNcFechaRetencion, // the date of the perception reversed
  kNcImpADeducir,    // the perception's amount to deduct, amount text
  kNcAlicuota,       // the rate text
  kCreditNoteFields
};

// Every field is a text already in its form; the layout places it and
// refuses a text wider than its field.
inline constexpr RecordLayout kCreditNote{119, {
    {1, Align::Left, nullptr, "El tipo de operación"},
    {12, Align::Left, nullptr, "El número de la nota de crédito"},
    {10, Align::Left, nullptr, "La fecha de la nota de crédito"},
    {16, Align::Left, nullptr, "El monto de la nota de crédito"},
    {16, Align::Left, nullptr, "El número de certificado"},
    {2, Align::Left, nullptr, "El tipo de comprobante"},
    {1, Align::Left, nullptr, "La letra del comprobante"},
    {16, Align::Left, nullptr, "El número del comprobante de origen"},
    {11, Align::Left, nullptr, "El CUIT del cliente"},
    {3, Align::Left, nullptr, "El código de norma"},
    {10, Align::Left, nullptr, "La fecha de la percepción"},
    {16, Align::Left, nullptr, "El importe a deducir"},
    {5, Align::Left, nullptr, "La alícuota"},
}};

// The titles of the delimited copy, in the order of the fields.
inline constexpr std::array<std::string_view, kCreditNoteFields> kCreditNoteTitles = {
    "Tipo de Operación",
    "Nro. Nota de crédito",
    "Fecha Nota de crédito",
    "Monto nota de crédito",
    "Nro. certificado propio",
    "Tipo de comprobante origen de la retención",
    "Letra del Comprobante",
    "Nro de comprobante",
    "Nro de documento del Retenido",
    "Código de norma",
    "Fecha de retención/percepción",
    "Ret/percep a deducir",
    "Alícuota"};

struct CreditNote {
  std::array<std::string, kCreditNoteFields> fields;
  int64_t originTrans = 0;  // the transaction of the voucher it refers to (C.Id_Trans_Origen)
  Decimal amount{15, 2};    // its taxable and exempt amounts, as a number
};

// The credit note of the current row of the credit-notes statement (26
// columns). ValueRefused when a value does not fit its form.
CreditNote creditNoteOf(const SQLODBCCLASS& sql);

// The origin invoice: a sales invoice of the credit note's client, of the
// transaction it refers to, not annulled, whose amounts reach the credit
// note's.
struct OriginInvoice {
  bool found = false;
  std::string date;           // dd/mm/yyyy
  std::string voucherNumber;  // point of sale (4) and number (12); sixteen zeros when none was read
};
std::string originInvoiceStatement(const CreditNote& note);
// Runs the statement through XRESP. A statement that fails reads as an
// invoice not found, with the answer cleared.
OriginInvoice lookUpOrigin(const CreditNote& note);

// An exported ARCIBA record as written: its 215-character line, whose 21
// written fields are read in place (a list of a month's records keeps one
// text a record, not 21). The voucher number is one field of 16: its point
// of sale and number.
class ArcibaFields {
 public:
  static constexpr size_t kCount = 21;
  static constexpr std::array<uint16_t, kCount> kWidths = {1, 3, 10, 2, 1, 16, 10, 16, 16, 1, 11,
                                                           1, 11, 1, 30, 16, 16, 16, 5, 16, 16};
  ArcibaFields() = default;
  explicit ArcibaFields(std::string line);
  // Field i (0-based) as written, blanks included.
  std::string_view operator[](size_t i) const {
    return std::string_view(line_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
  }
  static constexpr size_t size() { return kCount; }
  const std::string& line() const { return line_; }

 private:
  std::string line_;
  std::array<uint16_t, kCount + 1> offsets_{};  // where each field begins in the text, and its end
};
inline constexpr size_t kArcibaFechaRete = 2;           // FECHARETE
inline constexpr size_t kArcibaNroCbte = 5;             // NROCBTE
inline constexpr size_t kArcibaNroCuit = 10;            // NROCUIT
inline constexpr size_t kArcibaMontoSujeto = 17;        // MONTOSUJETOARETEN
inline constexpr size_t kArcibaRetPerPracticada = 19;   // RET_PER_PRACTICADA

// The exported records a credit note may reverse, found by CUIT and
// subject amount (both without trailing blanks) in the records' order,
// each at most once. The records must outlive the index and keep their
// order while it is used.
class PerceptionIndex {
 public:
  explicit PerceptionIndex(const std::vector<ArcibaFields>& records);
  // The last record not yet taken of that CUIT and amount, now taken;
  // nullptr when there is none.
  const ArcibaFields* take(std::string_view cuit, std::string_view subjectAmount);

 private:
  const std::vector<ArcibaFields>& records_;
  std::unordered_map<std::string, std::vector<size_t>> byKey_;
};

// Ties the credit note: the last record of the same CUIT and subject
// amount not yet taken is the perception it reverses: the credit note
// takes its date and, when their whole parts agree, its exact amount, and
// the record cannot serve another credit note. Without one, the origin
// invoice alone ties it. True when the credit note is kept.
bool tie(CreditNote& note, const OriginInvoice& origin, PerceptionIndex& perceptions);

// The credit notes sorted by the text of the perception's date (stable).
void sortByPerceptionDate(std::vector<CreditNote>& notes);

}  // namespace tolv::ib::agip
