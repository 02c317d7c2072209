// Export:RG1547: the cheque-detail file of the agency's regime RG 1547,
// "Detalle.txt": one 152-character line for every movement of a value with a
// bank account (a cheque or other instrument) on a payment voucher whose VAT
// period lies in the chosen range, optionally only for chosen voucher types.
// The lines come from one statement, by voucher date and value amount; the
// columns are written as the database gives them, except the date (ddmmyyyy)
// and the three CUITs (their 11 digits, without hyphens).
//
// A value that does not fit its field (an amount, a number, a code or a CUIT
// longer than its columns) is never cut into another number: the run stops
// with a box naming the voucher, and the incomplete file is not offered. Only
// the counterparty's name is cut to its 30 characters. A statement that the
// database refuses, or a read that fails on the way, is told the same way
// instead of leaving a file that looks like a period without cheques.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, tag sets and text file ARCHIVOASCII. The pure
// functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_RG1547();

namespace rg1547 {

inline constexpr std::string_view kProcedureName = "Export:RG1547";
inline constexpr std::string_view kWindowDefinition = "P21$PROGRESSWINDOW";
inline constexpr size_t kFields = 13;
inline constexpr size_t kLineLength = 152;
// The voucher types the type picker offers: those that move the payments book.
inline constexpr std::string_view kPickerCondition = "A.Compromete_Pagos IN (1,-1)";

// The line's fields in order; field n holds statement column n. Dates are
// written ddmmyyyy, CUITs as their digits; only the counterparty's name is
// cut to its field.
inline constexpr RecordLayout<kFields> kLine{kLineLength, {
    {8, Align::Left, field::dayMonthYear, "La fecha del comprobante"},
    {2, Align::Right, field::asIs, "El código del tipo de valor"},
    {30, Align::Right, field::asIs, "El número del valor"},
    {11, Align::Left, field::cuitDigits, "El CUIT del valor"},
    {15, Align::Right, field::asIs, "El importe del valor"},
    {11, Align::Left, field::cuitDigits, "El CUIT del banco"},
    {2, Align::Right, field::asIs, "El código de la condición de pago"},
    {11, Align::Left, field::cuitDigits, "El CUIT del comprobante"},
    {30, Align::Left, field::cut, "El destinatario"},
    {2, Align::Right, field::asIs, "El código del tipo de comprobante"},
    {12, Align::Right, field::asIs, "El número del comprobante"},
    {15, Align::Right, field::asIs, "El total del comprobante"},
    {3, Align::Right, field::asIs, "El código de la moneda"},
}};

// The statement of the run: the value movements of the vouchers whose VAT
// period lies in [from, to] (the end included), not in state 3, of a type
// that moves the payments book and, when `typeCondition` is not blank (an
// IN list), of one of those types; by voucher date, then value amount.
std::string statement(DayNumber from, DayNumber to, std::string_view typeCondition);

// The line of one row, from its 13 column texts. Throws ValueRefused,
// saying which value, when one does not fit.
std::string line(const std::array<std::string, kFields>& columns);

}  // namespace rg1547

// The procedure's window object (P21$PROGRESSWINDOW); TakeRecord runs once,
// on the current company's record, and writes every line.
class ExportRg1547 : public ProgressProcedure {
 public:
  // Controls of the window.
  static constexpr int kDateRangeButton = 5;
  static constexpr int kTypeCheck = 6;
  static constexpr int kTypeButton = 7;

  ExportRg1547();
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  // PaymentValuesRecord: the statement, one line per row.
  uint8_t TakeRecord() override;

  DayNumber Loc_FechaDesde = 0;  // the range of VAT periods, both ends included
  DayNumber Loc_FechaHasta = 0;
  uint8_t Loc_FiltrarTipo = 0;
  // Blank, or the IN list of the chosen voucher types. It lives as long as
  // the window and changes only when the filter button is pressed; kept
  // whole, since a cut list would be broken SQL.
  std::string TypeCondition;
  // The current row's date and value amount, which the window shows.
  std::string Loc_Fecha;
  std::string Loc_ImporteValor;

 private:
  void enableTypeButton();
};

}  // namespace tolv
