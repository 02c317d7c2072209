// Export:Reten_SegSocial: the file of withholdings made, "SeguSoc.txt", one
// fixed-width line per withholding line (type 'R', of any tax unless the
// user chose types) of a voucher not in state 3 in the chosen range, in one
// of two layouts: "General" (60 characters: the type's AFIP code, the CUIT,
// the previous withholding, the date, the amount and the number) or
// "SICOSS(Formato Vers.11)" (46 characters: the CUIT, the date, the number
// and the amount, zero-filled). No header, no totals.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII. The pure
// functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_regimes/afip_regimes_common.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Reten_SegSocial();

namespace segsocial {

inline constexpr std::string_view kProcedureName = "Export:Reten_SegSocial";
inline constexpr std::string_view kWindowDefinition = "P160$PROGRESSWINDOW";
inline constexpr uint8_t kGeneral = 1;  // Loc:Formato: any value but 2 is General
inline constexpr uint8_t kSicoss = 2;
inline constexpr uint8_t kGeneralLineType = 0;
inline constexpr uint8_t kSicossLineType = 1;
inline constexpr size_t kGeneralLength = 60;
inline constexpr size_t kSicossLength = 46;
// The widths of the two layouts' columns, in order.
extern const std::array<uint16_t, 6> kGeneralWidths;
extern const std::array<uint16_t, 4> kSicossWidths;

// The statement of a run: every withholding line (type 'R') of a voucher
// not in state 3, of the chosen types when `typeList` is not blank, in the
// range by the date kind.
std::string statement(std::string_view typeList, std::string_view fechaTipo, DayNumber from, DayNumber to);

// The statement's columns that reach a line, as the SQL object delivers them.
struct Row {
  std::string fecha;         // 1 C.Fecha
  std::string nro;           // 3 R.NRO
  std::string impRetenAnt;   // 4 R.Imp_Reten_Ant
  std::string importe;       // 6 R.Importe
  std::string cuit;          // 7 C.CUIT
  std::string idTributario;  // 8 T.Id_Tributario
  std::string fechaReten;    // 9 R.Fecha
};
Row currentRow(const SQLODBCCLASS& sql);

// The line fields; both layouts' columns read them. The number and the
// amount hold the chosen layout's form.
struct Fields {
  int16_t typeCode = 0;     // General: the type's AFIP code as a number
  std::string cuit;         // STRING(13): the CUIT's eleven digits
  std::string retenAnt;     // STRING(11): General only
  std::string date;         // STRING(10): dd/mm/yyyy (General) or yyyymmdd (SICOSS)
  std::string amount;       // STRING(15)
  std::string number;       // STRING(10)
};

// The fields of a row in the layout; `byWithholdingDate` takes the
// withholding's date instead of the voucher's. ValueRefused when a value
// does not fit its field (an amount of 100000.00 or more in General, one of
// 10^11 or more or negative in SICOSS, a number of more than ten digits in
// SICOSS, a code of more than three digits, a code or number that is not a
// whole number).
Fields generalFields(const Row& row, bool byWithholdingDate);
Fields sicossFields(const Row& row, bool byWithholdingDate);

}  // namespace segsocial

// The procedure's window object (P160$PROGRESSWINDOW): the date kind and the
// layout, remembered per user, the range and the type filter; TakeRecord runs
// once, on the current company's record, and writes every line.
class ExportRetenSegSocial : public regimes::WithholdingExport {
 public:
  ExportRetenSegSocial();
  void AddColumns() override;
  uint8_t TakeRecord() override;

  uint8_t Loc_Formato = 0;
  segsocial::Fields Lin;
};

}  // namespace tolv
