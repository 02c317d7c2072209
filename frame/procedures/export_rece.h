// Export:RECE, the request to the tax agency to authorise the sales vouchers
// of a date range (voucher state 16) under its regime for electronic
// vouchers: one 290-character line per voucher and a summary line, written
// through the export-file writer; the request is recorded as a voucher batch
// in CBTES_LOTES and every exported voucher carries the batch's number.
//
// The batch and the marks are posted in one transaction that commits only
// after the whole file was written, so a run that fails on the way leaves
// neither a batch nor a marked voucher.
//
// The pure pieces of the lines (the value forms, the document code, the
// converted amounts, the field tables) are declared here as well, for the
// tests and for the electronic-invoice header file, which reads the same
// vouchers. Everything runs on the caller's thread; the pure functions are
// thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_RECE();

namespace rece {

inline constexpr size_t kLineLength = 290;
inline constexpr size_t kVoucherFields = 30;
inline constexpr size_t kSummaryFields = 18;

// The voucher line: its type "1", the voucher's date (zeros unless the
// window says to show it), the type's AFIP code, the point of sale and the
// voucher number (twice, from and to) by their last digits, the VAT code,
// the buyer's document and name, the ten amounts in cents with their sign
// (those the request does not use at zero), the service period, the due
// date, the zeros the window may ask for and the closing zeros. The line
// gives its amounts already in cents (centsWithSign, from their decimals:
// no trip through text and back), each refused in its field's words.
inline constexpr RecordLayout<kVoucherFields> kVoucherLine{kLineLength, {
    fixedText("1"),
    {8, Align::Left, field::asIs, "La fecha del comprobante"},
    {2, Align::Left, field::cut, "El código del tipo de comprobante"},
    blanks(1),
    {4, Align::Left, field::lastDigits, "El punto de venta"},
    {8, Align::Left, field::lastDigits, "El número de comprobante"},
    {8, Align::Left, field::lastDigits, "El número de comprobante"},
    blanks(3),
    {2, Align::Left, field::cut, "El código de la categoría de IVA"},
    {11, Align::Left, field::asIs, "El documento del comprador"},
    {30, Align::Left, field::cut, "El destinatario"},
    {15, Align::Left, field::asIs, "El total"},
    {15, Align::Left, field::asIs, "El importe no gravado"},
    {15, Align::Left, field::asIs, "El importe gravado"},
    {15, Align::Left, field::asIs, "El IVA"},
    fixedText("000000000000000"),
    {15, Align::Left, field::asIs, "El importe exento"},
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    {8, Align::Left, field::asIs, "El comienzo del período facturado"},
    {8, Align::Left, field::asIs, "El fin del período facturado"},
    {8, Align::Left, field::asIs, "El vencimiento"},
    {6, Align::Left, field::asIs, "Los ceros del período"},
    blanks(1),
    blanks(1),
    fixedText("00000000000000"),
    fixedText("00000000"),
    fixedText("00000000"),
}};

// The summary line: its type "2", the year and month of the last voucher,
// the count of voucher lines, the company's CUIT and the totals.
inline constexpr RecordLayout<kSummaryFields> kSummaryLine{kLineLength, {
    fixedText("2"),
    {6, Align::Left, field::asIs, "El período"},
    blanks(13),
    {8, Align::Left, field::zeroFilled, "La cantidad de comprobantes"},
    blanks(17),
    {11, Align::Left, field::cut, "El CUIT de la empresa"},
    blanks(22),
    {15, Align::Left, field::centsWithSign, "El total"},
    {15, Align::Left, field::centsWithSign, "El total no gravado"},
    {15, Align::Left, field::centsWithSign, "El total gravado"},
    {15, Align::Left, field::centsWithSign, "El total del IVA"},
    fixedText("000000000000000"),
    {15, Align::Left, field::centsWithSign, "El total exento"},
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    fixedText("000000000000000"),
    fixedText("0000000000000000000000000000000000000000000000000000000000000*"),
}};

// The batch's description: this text and the batch number.
inline constexpr std::string_view kBatchDescription = "SOLICITUD AUTORIZACION R.E.C.E.: ";

// The document code of the buyer from the VAT category's AFIP code: "80"
// and "96" stand; "07" gives "96", "09" gives "09", any other code "80".
std::string documentCode(std::string_view vatCode);

// Field 10: the voucher's CUIT, or the client's when the voucher has none,
// read without hyphens; for document code "96" its characters 3 to 10 (the
// document number inside the CUIT) in 11 digits, else its first 11 characters.
std::string buyerDocument(std::string_view voucherCuit, std::string_view clientCuit, std::string_view docCode);

// One row of the voucher statement, as the line uses it.
struct VoucherRow {
  DayNumber fecha = 0;
  std::string tipoAfip;       // the voucher type's AFIP code
  int64_t sucursalNro = 0;    // the point of sale
  int64_t comprobanteNro = 0;
  std::string idIva;          // the voucher's VAT category
  std::string cuit;           // the voucher's CUIT, possibly blank
  std::string destinatario;
  Decimal impIva{21, 2}, impIva2{21, 2}, impIva3{21, 2};
  Decimal impGravado{21, 2}, impGravado2{21, 2}, impGravado3{21, 2};
  Decimal impExento{21, 2}, impTotal{21, 2}, impNoGravado{21, 2};
  DayNumber fechaVenc = 0;
  int32_t idTrans = 0;
  std::string clientCuit;
};

// The voucher's amounts in the local currency, each with 2 decimals.
struct Amounts {
  Decimal noGravado{15, 2};
  Decimal gravado{15, 2};
  Decimal exento{15, 2};
  Decimal iva{15, 2};
  Decimal total{15, 2};
};

// The amounts times the exchange rate, rounded to 2 decimals; the total is
// the stored total when the rate is exactly 1, else the sum of the four.
// DecimalOverflow when an amount does not fit 15 digits.
Amounts convertedAmounts(const VoucherRow& row, const Decimal& rate);

// The window's options that the lines show.
struct LineOptions {
  bool informarFecha = false;        // field 2 shows the voucher's date
  bool completarCeros = false;       // field 25 is "000000" instead of blanks
  DayNumber periodoDesde = 0;        // the billed service period
  DayNumber periodoHasta = 0;
};

// The voucher line (kVoucherLine) of a row.
std::string voucherLine(const VoucherRow& row, std::string_view vatCode, const Amounts& amounts,
                        const LineOptions& options);

// The running totals of the voucher lines written.
struct Totals {
  int32_t count = 0;
  Decimal total{15, 2};
  Decimal noGravado{15, 2};
  Decimal gravado{15, 2};
  Decimal iva{15, 2};
  Decimal exento{15, 2};
  void add(const Amounts& amounts);
};

// The summary line (kSummaryLine): the year and month of the last
// voucher's date ("000000" without vouchers), the count, the company's CUIT
// and the totals.
std::string summaryLine(DayNumber lastDate, const Totals& totals, std::string_view companyCuit);

// The voucher statement for the range, as the system runs it.
std::string voucherStatement(DayNumber from, DayNumber to);

// The voucher statement's current row in the SQL object (columns 1 to 21),
// read into its values.
VoucherRow currentRow(const SQLODBCCLASS& sql);

}  // namespace rece

// The procedure's window object (P180$PROGRESSWINDOW): the date range of the
// vouchers, the billed service period and the two options, remembered per
// user; TakeRecord runs once, on the current company's record.
class ExportRece : public ProgressProcedure {
 public:
  ExportRece();
  uint8_t TakeRecord() override;

  DayNumber Loc_FechaDesde = 0;  // the vouchers' dates, first and last
  DayNumber Loc_FechaHasta = 0;
  DayNumber Loc_Periodo_Desde = 0;  // the billed service period
  DayNumber Loc_Periodo_Hasta = 0;
  uint8_t Loc_Completar_Ceros_Desde = 0;
  uint8_t Loc_Informar_fecha = 0;
  std::string Loc_Fecha_Desde;  // STRING(8): the service period of the last line
  std::string Loc_Fecha_Hasta;

 private:
  bool createBatch();
  bool postBatch(Transaction& posting);

  bool writeVoucher(DayNumber& lastDate);

  rece::Totals totals_;
  std::vector<int32_t> exported_;  // the vouchers written, in order
  // The VAT categories' AFIP codes read in this run, by category: a run of
  // many vouchers has only a few categories.
  std::map<std::string, std::string> vatCodes_;
  const std::string& vatCode(const std::string& idIva);
  bool batchCreated_ = false;
  std::string batchNumber_;
  std::pair<std::string, std::string> periodDigits_;  // the service period as the lines show it
};

}  // namespace tolv
