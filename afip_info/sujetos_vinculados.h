// Sujetos_Vinculados: the file of operations with related companies,
// "Sujetos_Vinculados.txt". The user types the related companies' CUITs and
// a range of VAT periods; every sales or purchases voucher of the range whose
// counterparty is on the list becomes its voucher line (150 characters), its
// rate line (59; a voucher with VAT at two rates gets one per rate) and its
// operation line (42), which says whether it is a sale or a purchase. No
// header, no totals.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object and text file ARCHIVOASCII. The pure functions are
// thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Sujetos_Vinculados();

namespace vinculados {

inline constexpr std::string_view kProcedureName = "Sujetos_Vinculados";
inline constexpr std::string_view kWindowDefinition = "P23$PROGRESSWINDOW";

// The three lines: each begins with the line's letter, the sale or purchase
// letter and the voucher's type code, branch and number (positions 1 to 29).
inline constexpr size_t kVoucherLength = 150;
inline constexpr size_t kRateLength = 59;
inline constexpr size_t kOperationLength = 42;
inline constexpr RecordField kSense{1, Align::Left, nullptr, "La operación"};
inline constexpr RecordField kTypeCode{3, Align::Left, nullptr, "El código del tipo de comprobante"};
inline constexpr RecordField kBranch{4, Align::Left, nullptr, "La sucursal"};
inline constexpr RecordField kNumber{20, Align::Left, nullptr, "El número del comprobante"};
inline constexpr RecordField kCuit{11, Align::Left, nullptr, "El CUIT"};
inline constexpr RecordLayout<14> kVoucherLine{kVoucherLength, {
    fixedText("C"), kSense, kTypeCode, kBranch, kNumber,
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    fixedText("N"),
    kCuit,
    {30, Align::Left, field::cut, "El nombre"},
    fixedText("00000000000"),
    {15, Align::Left, nullptr, "El total"},
    {15, Align::Left, nullptr, "Las percepciones"},
    {15, Align::Left, nullptr, "El neto gravado"},
    {15, Align::Left, nullptr, "El exento y no gravado"},
}};
inline constexpr RecordLayout<8> kRateLine{kRateLength, {
    fixedText("A"), kSense, kTypeCode, kBranch, kNumber, kCuit,
    {4, Align::Left, nullptr, "La alícuota"},
    {15, Align::Left, nullptr, "El IVA"},
}};
inline constexpr RecordLayout<7> kOperationLine{kOperationLength, {
    fixedText("V"), kSense, kTypeCode, kBranch, kNumber, kCuit,
    {2, Align::Left, nullptr, "El tipo de operación"},
}};

// The list of CUITs as the user typed it: pieces separated by commas, each
// trimmed of blanks, tabs and line breaks and stripped of one enclosing
// pair of single or double quotes, and then exactly 11 digits.
struct CuitList {
  std::vector<std::string> cuits;  // the entries in the list's order
  bool blank = false;              // nothing but blanks and line breaks
  size_t refused = 0;              // the first piece that is no CUIT (1-based), 0 when none
  std::string refusedText;         // that piece, trimmed
  bool accepted() const { return !blank && refused == 0; }
};
CuitList checkCuitList(std::string_view list);

// The selection of the vouchers of the range, as the system runs it, with
// one `?` mark per CUIT of the list (the CUITs are bound, never pasted). The
// VAT period is in [from, to]: the day after `to` is the upper limit.
std::string selection(size_t cuitCount, DayNumber from, DayNumber to);

// One row of the selection (its columns 1 to 17).
struct VoucherRow {
  std::string typeCode;   // the voucher type's AFIP code
  std::string branch;
  std::string number;
  DayNumber date = 0;
  std::string cuit;
  std::string name;
  Decimal total, noGravado, gravado, exento, porcIva, iva;
  int64_t client = 0;     // 0 on purchases
  Decimal percep, gravado2, iva2, porcIva2;
};
VoucherRow currentRow(const SQLODBCCLASS& sql);

// The lines of a row, each exactly as long as its table says. The kind
// pair is the line's letter and "V" for a sale (a client), "C" for a
// purchase. A voucher with VAT at both rates gets two rate lines, the first
// rate's first; one without VAT gets one rate line of zeros.
// ValueRefused (DecimalOverflow for a code or number) when a value does not
// fit its field.
std::string voucherLine(const VoucherRow& row);
std::vector<std::string> rateLines(const VoucherRow& row);
std::string operationLine(const VoucherRow& row);

}  // namespace vinculados

// The procedure's window object (P23$PROGRESSWINDOW); TakeRecord runs once,
// on the current company's record, and writes the whole file.
class SujetosVinculados : public ProgressProcedure {
 public:
  // Controls of the window.
  static constexpr int kPeriodEntry = 6;
  static constexpr int kDateRangeButton = 7;
  static constexpr int kCuitList = 9;

  SujetosVinculados();
  uint8_t TakeAccepted() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;

  std::string Loc_Sujetos_Vinculados;  // STRING(1000), remembered per user
  DayNumber Loc_Periodo = 0;
  DayNumber Loc_FechaDesde = 0;  // first and last day of the VAT periods
  DayNumber Loc_FechaHasta = 0;

 private:
  // The list rule on the list as it stands; a list that breaks it is told
  // and gets the focus. True when it passes.
  bool listAccepted();
  void failWith(const std::string& text);

  // The CUITs of the last press of the start button that passed the rule:
  // what the run selects, even when the list is blanked while it runs.
  std::vector<std::string> accepted_;
};

}  // namespace tolv
