// Export:Percep_IB_Cobradas: the gross-income perceptions the company made
// on its sales vouchers, taken by the day each voucher was collected: the
// collecting voucher is the first one recorded against it in Cbtes_Aplica
// that is not annulled (by date, then by transaction), and the period
// applies to its date. The designs (Loc:Formato) are those of the
// perceptions-made export, their amounts as the voucher stores them:
//
//   2  the ARBA record, 60 characters with "No Detallar" (dated by the
//      collection), else 61 (dated by the voucher)        Percep_IB.txt
//   3  the Santa Fe SiPRIB line of 192                    Percep_IB_StaFe.txt
//   4  the ARBA fortnightly record (71): the collection's
//      date, then the voucher's                           Percep_IB.txt
//   5  the Santa Fe SIRCAR line                           Percep_IB.txt
//   6  the Salta file, by the vouchers' VAT period        Percep_IB_Salta[_ddmmyy].txt
//   1  (only from a saved value) the ARCIBA record of 215,
//      invoices only, FECHA the collection date           Percep_IB.txt
//
// All in TEMP\Norvalis; 0 reads and writes nothing. The design, the
// period, the date kind and the operation type are remembered per user
// (the operation type opens as "Alta").
//
// A run that cannot finish (a statement the database refuses, a value too
// wide for its field, a line the database cannot build) is told in the
// "Error" box naming the voucher and offers no file; the design's own file
// is removed. A design other than 3 leaves a Santa Fe file of an earlier
// run alone. The end box offers the file the design wrote.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "prov_gross_income_exports/export_percep_realizadas.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Percep_IB_Cobradas();

namespace percep_ib_cobradas {

inline constexpr std::string_view kProcedureName = "Export:Percep_IB_Cobradas";
inline constexpr std::string_view kWindowDefinition = "P86$PROGRESSWINDOW";

// The statement of a design over the filters: one row per perception line
// of a voucher whose collecting voucher falls in the period, the
// collection date last (column 24). The line's own identity follows it, so
// that the rows a voucher's several applications to one receipt repeat
// collapse and two equal perception lines do not.
std::string statement(int16_t formato, const ib::Filters& filters);

}  // namespace percep_ib_cobradas

// The procedure's window object (P86$PROGRESSWINDOW).
// DisplayDate shows the collection date of the row being written.
class ExportPercepIBCobradas : public ib::PerceptionsMadeExport {
 public:
  ExportPercepIBCobradas();
  uint8_t TakeRecord() override;

  // The Salta file (design 6), by the vouchers' VAT period; 0.
  uint8_t Generar_Perc_IIBB_Salta();

 private:
  uint8_t writeRows(int16_t formato);
};

}  // namespace tolv
