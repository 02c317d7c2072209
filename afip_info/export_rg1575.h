// Export:RG_1575_2003: the sales file of the agency's resolution RG
// 1575/2003, "Ventas.txt": 398-character lines, one for each amount slot of
// each sales voucher (invoices and credit notes alike, amounts positive)
// whose date and VAT period lie in the chosen range. The process steps
// through the vouchers by date; each voucher gives up to four lines: its
// non-taxed line, then its VAT slots 3, 2 and 1. The voucher's own amounts
// (total, non-taxed, exempt, perceptions) are carried by exactly one of its
// lines, so that the file adds each voucher up once.
//
// One procedure object per call, on the calling thread; it uses that
// thread's record buffers, statement functions and text file ARCHIVOASCII.
// The pure functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "afip_info/afip_conventions.h"
#include "afip_info/export_citi_compras.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_RG_1575_2003();

namespace rg1575 {

inline constexpr std::string_view kProcedureName = "Export:RG_1575_2003";
inline constexpr std::string_view kWindowDefinition = "P191$PROGRESSWINDOW";
inline constexpr size_t kLineLength = 398;
// The line: the voucher, its client, the amounts of the line's slot, the
// voucher's own amounts and perceptions (zeros on its other lines), and the
// fields the file fixes.
inline constexpr RecordLayout<28> kLine{kLineLength, {
    fixedText("1"),
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    {2, Align::Left, nullptr, "El código del tipo de comprobante"},
    {1, Align::Left, nullptr, "El controlador fiscal"},
    {4, Align::Left, nullptr, "El punto de venta"},
    {20, Align::Left, nullptr, "El número del comprobante"},
    {20, Align::Left, nullptr, "El número del comprobante"},
    {2, Align::Left, nullptr, "El código de la categoría de IVA"},
    {11, Align::Left, nullptr, "El CUIT"},
    {30, Align::Left, nullptr, "El nombre del cliente"},
    {15, Align::Left, nullptr, "El total"},
    {15, Align::Left, nullptr, "El no gravado"},
    {15, Align::Left, nullptr, "El neto gravado"},
    {4, Align::Left, nullptr, "La alícuota"},
    {15, Align::Left, nullptr, "El IVA"},
    fixedText("000000000000000"),
    {15, Align::Left, nullptr, "El exento"},
    {15, Align::Left, nullptr, "Las percepciones nacionales"},
    {15, Align::Left, nullptr, "Las percepciones de ingresos brutos"},
    {15, Align::Left, nullptr, "Las percepciones municipales"},
    {15, Align::Left, nullptr, "Los impuestos internos"},
    {2, Align::Left, nullptr, "El código de la categoría de IVA"},
    blanks(13),
    {1, Align::Left, nullptr, "La cantidad de alícuotas"},
    blanks(1),  // the operation code
    blanks(105),
    fixedText("00000000"),
    fixedText("000000000000000"),
}};
inline constexpr size_t kValues = kLine.valueCount();

// The view's filter (alias A: the voucher, D: its type): the VAT period in
// [from, to], a type that moves the sales book and the tax books in either
// sense, not cancelled; restricted to the types of the filter text.
std::string viewFilter(DayNumber from, DayNumber to, std::string_view typeFilter);

// The number of nonzero VAT amounts of the three slots, at least 1.
int vatCount(const CBTES_Record& voucher);

// One line of a voucher: which amounts it shows, and whether it carries the
// voucher's own amounts (columns 11, 12 and 17 to 21).
enum class LineKind { NonTaxed, Slot3, Slot2, Slot1 };
struct VoucherLine {
  LineKind kind = LineKind::NonTaxed;
  bool carriesVoucher = false;
};

// The lines a voucher gets, in the order they are written: the non-taxed
// line when the voucher has a non-taxed or exempt amount, then one line per
// nonzero taxed net, slot 3 first. The voucher's amounts go on the
// non-taxed line when there is one, else on the last line. A voucher
// without nets, non-taxed or exempt amounts gets none.
std::vector<VoucherLine> voucherLines(const CBTES_Record& voucher);

// What a line shows besides the voucher itself.
struct LineContext {
  std::string_view typeCode;    // the voucher type's AFIP code
  bool fiscalController = false;
  int16_t pointOfSale = 0;      // the voucher type's branch id
  std::string_view vatCode;     // the VAT category's AFIP code
  std::string_view cuit;        // the voucher's CUIT, or its client's
};

// The line's values, one per field that takes one. The perception fields
// hold the sums given, which the caller reads for the line that carries the
// voucher (zeros on the others). DecimalOverflow when a value does not fit
// its column.
std::array<std::string, kValues> lineValues(const CBTES_Record& voucher, const LineContext& context,
                                            VoucherLine line, const afip::PerceptionSums& sums);
// The perception sums of a line that does not carry the voucher: zeros.
afip::PerceptionSums noPerceptions();

// The vouchers in date order (the key CBT:PORFECHA_COMP) whose date lies in
// the range and which meet the filter, each delivered into the CBTES buffer
// with its type in CBTT and its VAT category in IVA (blank when the voucher
// has none: it is still delivered).
class VoucherDateView : public ProcessView {
 public:
  VoucherDateView(const DayNumber& from, const DayNumber& to) : from_(from), to_(to) {}
  // The filter applies from the next open on.
  void SetFilter(std::string filter) { filter_ = std::move(filter); }

  int open() override;
  int next() override;
  long recordCount() override { return -1; }  // the stepper measures the dates
  void close() override {}
  // The data library's code when the last open or read failed (not the end
  // of the rows), else 0.
  int failure() const { return failure_; }
  const std::string& failureText() const { return failureText_; }

 private:
  const DayNumber& from_;
  const DayNumber& to_;
  std::string filter_;
  int failure_ = 0;
  std::string failureText_;
};

}  // namespace rg1575

// The procedure's window object (P191$PROGRESSWINDOW); TakeRecord runs once
// per voucher of the view and writes its lines.
class ExportRg1575 : public PeriodTypeFilterProcedure {
 public:
  // Controls of the window.
  static constexpr int kPeriodEntry = 6;
  static constexpr int kDateRangeButton = 7;
  static constexpr int kTypeCheck = 8;
  static constexpr int kTypeButton = 9;

  ExportRg1575();
  uint8_t TakeRecord() override;
  ProcessView& View() override { return view_; }
  RelationManager* ViewRelation() override { return &RELATE_CBTES; }
  VarRef StepField() override { return VarRef::date(CBT.Fecha); }
  uint8_t ProcessOpen() override;
  uint8_t TakeCompleted() override;

  // The date and the client's name of the last line, which the window shows.
  std::string Loc_Fecha;
  std::string Loc_Cliente;

 private:
  rg1575::VoucherDateView view_{Loc_FechaDesde, Loc_FechaHasta};
  StepRealClass* dateStepper_ = nullptr;  // owned by the skeleton
};

}  // namespace tolv
