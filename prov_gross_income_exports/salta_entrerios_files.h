// The Salta and Entre Ríos perception files, whose lines the database
// builds: each perception line of the period is handed to the province's
// function (XF_Percep_IIBB_Salta_TX, XF_Percep_IIBB_Entrerios_TX), whose
// answer is one line of the file, 140 characters. The lines go into a
// file dated with the day of the run (Percep_IB_Salta_070325.txt) in
// TEMP\Norvalis, which is then copied onto the undated name
// (Percep_IB_Salta.txt); the user is told so.
//
// A function call that fails, or an answer longer than the line, stops the
// run naming the voucher: no line is repeated or cut, the dated file is
// removed and nothing is copied, and the window does not offer a file. An
// empty answer is a perception the province does not take: it writes no
// line.
//
// Runs inside the export's record handler, on its thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "prov_gross_income_exports/gross_income_export_frame.h"

namespace tolv::ib {

inline constexpr uint32_t kProvinceLineWidth = 140;

// What tells the two provinces' files apart.
struct ProvinceFile {
  std::string_view routine;  // the step traces' routine name ("Generar_Perc_IIBB_Salta")
  std::string_view stem;     // "Percep_IB_Salta": the dated and the undated names
  std::string_view caption;  // of the closing message ("Percepcion II.BB. Salta")
  // The function call of a perception line: the voucher's transaction, the
  // perception type (without surrounding blanks) and the number of the
  // line being written, from 1.
  std::function<std::string(int64_t idTrans, std::string_view type, int64_t lineNumber)> call;
  // The statement gives the voucher alone, once per perception line, and
  // the call passes only the voucher (the perceptions on collected
  // invoices); the type is then blank.
  bool voucherOnly = false;
};

// The Salta and the Entre Ríos files of the perceptions-made export.
ProvinceFile saltaFile();
ProvinceFile entreRiosFile();
// The Salta file of the perceptions on collected invoices, whose function
// takes the voucher alone.
ProvinceFile saltaVoucherFile();

// The statement of the perception lines of the export's period (always by
// VAT period), with its type filter and business unit.
std::string provinceStatement(const GrossIncomeExport& export_, bool voucherOnly = false);

// Writes the province's file for the export's filters; true when both
// files are written and the user was told. The export's output name is
// then the undated file, which its end box offers.
bool writeProvinceFile(GrossIncomeExport& export_, const ProvinceFile& province);

// The dated name's day, ddmmyy: 7 March 2025 is "070325".
std::string dayStamp(DayNumber day);

}  // namespace tolv::ib
