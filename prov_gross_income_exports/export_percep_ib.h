// Export:Percep_IB: the gross-income perceptions the company suffered on
// its purchases in a period (the lines of its suppliers and of customs on
// its purchase vouchers), one line per perception into "Percep_IB.txt" in
// TEMP\Norvalis, by the jurisdiction criterion (Loc:Juridiccion):
//
//   "Convenio" (1, and nothing chosen)  the multilateral-agreement line of
//       51 characters, or its customs form when the customs option is
//       "Aduana"
//   "Pcia.Bs.As." (2)                   the Province's line of 48
//
// The customs option (LOC:FILTRAR_ADUANA) tells apart the vouchers of the
// customs CUIT the user types: "Total" (1) all of them, "General" (2) all
// but those, "Aduana" (3) only those. The CUIT enters the statement bound,
// as typed: a CUIT holding a quote matches no voucher and changes nothing
// else in the statement. The customs CUIT and option, the check box, the
// date kind and the period are remembered per user; the criterion opens
// unchosen.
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
#include <vector>

#include "platform/datalib.h"
#include "prov_gross_income_exports/gross_income_export_frame.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Percep_IB();

namespace percep_ib {

inline constexpr std::string_view kProcedureName = "Export:Percep_IB";
inline constexpr std::string_view kWindowDefinition = "P103$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Percep_IB.txt";

enum CustomsOption : uint8_t { kTotal = 1, kGeneral = 2, kCustoms = 3 };

// The statement and the values its marks take: gross-income perceptions of
// vouchers not annulled whose type moves the purchases book and the taxes,
// with the type list, the business unit, the customs condition on the
// CUIT (bound), the period and its order (the VAT period unless by the
// perception's date).
struct Statement {
  std::string text;
  std::vector<db::Value> parameters;
};
Statement statement(const ib::Filters& filters, uint8_t customsOption, std::string_view customsCuit);

}  // namespace percep_ib

// The procedure's window object (P103$PROGRESSWINDOW).
class ExportPercepIB : public ib::GrossIncomeExport {
 public:
  ExportPercepIB();
  uint8_t TakeRecord() override;

  uint8_t Loc_Juridiccion = 0;     // 2 or more the Province's line, otherwise the agreement's
  std::string Loc_CUIT_ADUANA;     // STRING(13): the customs CUIT, its digits
  uint8_t LOC_FILTRAR_ADUANA = 0;  // the customs option; any other value filters nothing
  std::string DisplayDate;         // the line date of the row being written
};

}  // namespace tolv
