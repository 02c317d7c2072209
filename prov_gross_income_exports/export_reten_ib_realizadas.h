// Export:Reten_IB_Realizadas: the gross-income withholdings the company
// made, as a withholding agent, on its payments in a period, in the design
// the user chooses (Loc:Formato): 1 the ARCIBA record of 215 characters and
// 2 the ARBA record of 47, one line per withholding into "Reten_IB.txt" in
// TEMP\Norvalis; 3 the Tucumán files RETPER.txt and DATOS.txt in
// TEMP\Norvalis\Reten_IB_Realizadas_Tucuman. No design chosen writes
// nothing. The design, the ARCIBA norm codes, the general rate and the date
// kind are remembered per user.
//
// A run that cannot read its rows, or meets a value that its field cannot
// hold, tells why in the "Error" box and offers no file; a Tucumán run that
// fails leaves neither of its two files, so no pair can pass for complete.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII. The pure
// functions are thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "prov_gross_income_exports/gross_income_export_frame.h"
#include "prov_gross_income_exports/gross_income_rows.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Reten_IB_Realizadas();

namespace reten_ib_realizadas {

inline constexpr std::string_view kProcedureName = "Export:Reten_IB_Realizadas";
inline constexpr std::string_view kWindowDefinition = "P150$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Reten_IB.txt";

enum Design : uint8_t { kArciba = 1, kArba = 2, kTucuman = 3 };

// The statement's fixed part: gross-income withholdings of vouchers not
// annulled whose type moves the payments book in either sense.
std::string baseStatement();

// The ARBA line of a row: the date is the withholding's with the date kind
// "R", otherwise the voucher's; the operation ends the line (a blank when
// none was chosen). ValueRefused when a value does not fit its field.
std::string arbaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, std::string_view operation);

// The ARCIBA line of a row: the withholding record of the City's agency
// with the norm code chosen by the rate, "03" as the voucher type, the
// voucher's own number and the name as stored.
std::string arcibaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, const Decimal& generalRate,
                       std::string_view codigoNorma, std::string_view codigoAltoRiesgo);

// The ARCIBA norm code of a row: the high-risk code when the row's rate
// is above the general rate, the norm code otherwise. Rates compare as
// decimals (3.50 and 3.5 are equal); a rate that is no number is refused.
std::string normCode(const ib::WithholdingRow& row, const Decimal& generalRate, std::string_view codigoNorma,
                     std::string_view codigoAltoRiesgo);

}  // namespace reten_ib_realizadas

// The procedure's window object (P150$PROGRESSWINDOW).
class ExportRetenIBRealizadas : public ib::GrossIncomeExport {
 public:
  ExportRetenIBRealizadas();
  void InitProcedureControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;

  uint8_t Loc_Formato = 0;           // the design; 0 writes nothing
  std::string Loc_Tipo_Operacion;    // STRING(1): 'A', 'B', 'M' or blank, the ARBA line's last character
  std::string Loc_CodigoNorma;       // STRING(3): ARCIBA norm code up to the general rate
  std::string Loc_CodigoAltoRiesgo;  // STRING(3): ARCIBA norm code above it
  Decimal Loc_TasaGeneral{10, 2};    // the general ARCIBA rate, a percentage
  std::string Lin_Fecha;             // the window's display: the date of the row being written

 protected:
  // The window of another export with the same options (the earlier
  // layouts' export), under its own name and definition.
  ExportRetenIBRealizadas(std::string_view procedureName, std::string_view windowDefinition);
  // Runs the statement and writes the line of each of its rows into the
  // writer's file (forEachRow), the display showing the row's date.
  uint8_t writeLines(std::string_view statement, const std::function<std::string(const ib::WithholdingRow&)>& lineOf);

 private:
  void enableArcibaEntries();
  // The two Tucumán files, RETPER.txt then DATOS.txt; false when the run
  // failed (the box has been shown).
  bool writeTucumanFiles();
  bool writeTucumanFile(std::string_view embed, std::string_view fileName, uint32_t width, bool parties);

  int FormatOption = 0;
};

}  // namespace tolv
