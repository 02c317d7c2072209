// Export:citi_compras: the CITI purchases file "Citi_compras.txt", one
// 130-character line for each purchase voucher of a range of VAT periods
// whose VAT amounts add up to more than zero. Credit notes are not read (the
// agency's program does not take them). A voucher whose VAT is below the
// minimum the user types is written without the fields that identify it.
//
// The header also holds the window object that the CITI purchases and the
// RG 1575/2003 sales exports share: a period entry that fills the date
// range, the date-range button, and the voucher-type filter button with the
// check box that enables it. Neither window keeps saved options.
//
// One procedure object per call, on the calling thread; it uses that
// thread's record buffers, SQL object and text file ARCHIVOASCII. The pure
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
#include "platform/dictionary/cbtes.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_citi_compras();

// A progress window over a range of VAT periods with a voucher-type filter.
// The type list chosen with the filter button applies to every run of the
// window until the button is pressed again and nothing is chosen: the check
// box only enables and disables the button.
class PeriodTypeFilterProcedure : public ProgressProcedure {
 public:
  // The window's own controls, by number.
  struct Controls {
    int period = 0;      // the period entry (mm/yyyy)
    int dateRange = 0;   // the button that opens the date-range window
    int typeCheck = 0;   // "Filtrar por tipo de Comprobante"
    int typeButton = 0;  // "Filtro por Tipo de Comprobante"
  };
  PeriodTypeFilterProcedure(std::string_view procedureName, std::string_view windowDefinition, Controls controls,
                            std::string_view pickerCondition);

  DayNumber Loc_Periodo = 0;
  DayNumber Loc_FechaDesde = 0;  // first and last day of the range
  DayNumber Loc_FechaHasta = 0;
  uint8_t Loc_FiltrarTipo = 0;
  // Blank, or the IN list of the chosen voucher-type ids. Kept whole: a cut
  // list would be broken SQL.
  std::string TypeFilter;

  void InitOwnControls() override;
  void ControlAccepted(int control) override;

 protected:
  // Shows the "Error" box and marks the run as failed: the window closes
  // without offering the file, which is incomplete.
  void failWith(const std::string& text);

 private:
  void enableTypeButton();

  Controls controls_;
  std::string pickerCondition_;
};

namespace citi {

inline constexpr std::string_view kProcedureName = "Export:citi_compras";
inline constexpr std::string_view kWindowDefinition = "P190$PROGRESSWINDOW";
inline constexpr size_t kLineLength = 130;
// The line: the voucher's type code, branch, number and date (zeros for a
// voucher below the minimum), the supplier's CUIT and name, the VAT in cents
// and the fields the file fixes.
inline constexpr RecordLayout<8> kLine{kLineLength, {
    {2, Align::Left, nullptr, "El código del tipo de comprobante"},
    {4, Align::Left, nullptr, "La sucursal"},
    {20, Align::Left, nullptr, "El número del comprobante"},
    {8, Align::Left, nullptr, "La fecha del comprobante"},
    {11, Align::Left, nullptr, "El CUIT"},
    {25, Align::Left, field::cut, "El proveedor"},
    {12, Align::Left, nullptr, "El IVA"},
    fixedText("00000000000" "                         " "000000000000"),
}};
inline constexpr size_t kValues = kLine.valueCount();

// The selection: the transaction ids of the vouchers whose VAT period lies
// in [from, to], whose type moves the purchases book in the normal sense and
// the tax books in either, that are not cancelled, of every company, in
// VAT-period order; restricted to the types of the filter text (an IN list,
// or blank for every type).
std::string selection(DayNumber from, DayNumber to, std::string_view typeFilter);

// The VAT total of a voucher, in its own currency: the three VAT slots.
Decimal vatTotal(const CBTES_Record& voucher);

// The line's values, one per field that takes one (the name is cut to its
// field). A VAT total below the minimum zeroes the fields that identify the
// voucher (columns 1 to 4). DecimalOverflow when a value does not fit its
// column.
std::array<std::string, kValues> lineValues(const CBTES_Record& voucher, std::string_view typeCode,
                                            const Decimal& minimum);

}  // namespace citi

// The procedure's window object (P190$PROGRESSWINDOW); TakeRecord runs once,
// on the current company's record, and writes every line.
class ExportCitiCompras : public PeriodTypeFilterProcedure {
 public:
  // Controls of the window.
  static constexpr int kPeriodEntry = 6;
  static constexpr int kDateRangeButton = 7;
  static constexpr int kTypeCheck = 10;
  static constexpr int kTypeButton = 11;

  ExportCitiCompras();
  uint8_t TakeRecord() override;

  Decimal Loc_Importe_Minimo{15, 2};  // 0 when the window opens
  // The line values of the last voucher; the window shows its date and name.
  std::array<std::string, citi::kValues> Fields;
};

}  // namespace tolv
