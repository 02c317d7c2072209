// Export:Reten_IB_Realizadas_OLD: the withholdings the company made on its
// payments in a period, in the earlier layouts (Loc:Formato), one line per
// withholding into "Reten_IB.txt" in TEMP\Norvalis: 1 ("Siap") the earlier
// ARCIBA record of 185 characters, with the norm code chosen by the rate
// against the general rate; any other value, no design chosen included,
// the ARBA record of 47. These layouts declared withholdings of every tax
// kind and every business unit, and so does this export. The window and
// its remembered options are those of the current export
// (export_reten_ib_realizadas.h).
//
// A run that cannot read its rows, or meets a value that its field cannot
// hold, tells why in the "Error" box and leaves no file.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "prov_gross_income_exports/export_reten_ib_realizadas.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Reten_IB_Realizadas_OLD();

namespace reten_realizadas_old {

inline constexpr std::string_view kProcedureName = "Export:Reten_IB_Realizadas_OLD";
inline constexpr std::string_view kWindowDefinition = "P140$PROGRESSWINDOW";

// The statement: withholdings of any tax kind on vouchers not annulled
// whose type moves the payments book in either sense, with the type list
// and the period with its order.
std::string statement(const ib::Filters& filters);

// The earlier ARCIBA line of a row, its norm code by the rate.
std::string arcibaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, const Decimal& generalRate,
                       std::string_view codigoNorma, std::string_view codigoAltoRiesgo);

}  // namespace reten_realizadas_old

// The procedure's window object (P140$PROGRESSWINDOW).
class ExportRetenIBRealizadasOLD : public ExportRetenIBRealizadas {
 public:
  ExportRetenIBRealizadasOLD();
  uint8_t TakeRecord() override;
};

}  // namespace tolv
