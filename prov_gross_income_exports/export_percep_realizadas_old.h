// Export:Percep_IB_Realizadas_OLD: the perceptions the company made on its
// sales in a period, in the earlier layouts of three agencies
// (Loc:Formato), one line per perception into "Percep_IB.txt" in
// TEMP\Norvalis:
//
//   1  "C.A.B.A."               the earlier ARCIBA record of 185, invoices only
//   2  "Pcia. de Buenos Aires"  the ARBA record, 60 characters with "No
//                               Detallar", else 61 ending with the operation
//                               type (a blank when none was chosen)
//   3  "Pcia de Santa Fe"       the earlier Santa Fe record of 161
//
// No design chosen writes nothing. These layouts declared perceptions of
// every tax kind and every business unit, their amounts as the voucher
// stores them (no exchange rate), and so does this export. Nothing is
// remembered between openings.
//
// A run that cannot read its rows, or meets a value that its field cannot
// hold, tells why in the "Error" box naming the voucher and offers no file.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "prov_gross_income_exports/gross_income_export_frame.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Percep_IB_Realizadas_OLD();

namespace percep_realizadas_old {

inline constexpr std::string_view kProcedureName = "Export:Percep_IB_Realizadas_OLD";
inline constexpr std::string_view kWindowDefinition = "P123$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Percep_IB.txt";

enum Design : int16_t { kArciba = 1, kArba = 2, kSantaFe = 3 };

// The statement of a design: perception lines of any tax kind with an
// amount, on vouchers not annulled, invoices only for the City design and
// their reversals too for the others; the type list and the period with
// its order.
std::string statement(int16_t formato, const ib::Filters& filters);

// The line of a row in a design; "" for no design.
std::string line(const ib::PerceptionRow& row, int16_t formato, std::string_view fechaTipo,
                 std::string_view operation);

}  // namespace percep_realizadas_old

// The procedure's window object (P123$PROGRESSWINDOW).
class ExportPercepIBRealizadasOLD : public ib::GrossIncomeExport {
 public:
  ExportPercepIBRealizadasOLD();
  uint8_t TakeRecord() override;

  int16_t Loc_Formato = 0;
  std::string Loc_Tipo_Operacion = " ";  // STRING(1): 'A', 'B', 'M', 'N' or blank
  std::string DisplayDate;               // the voucher date of the row being written
};

}  // namespace tolv
