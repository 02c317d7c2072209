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
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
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
inline constexpr size_t kGeneralLength = 60;
inline constexpr size_t kSicossLength = 46;
// The amount as the General layout writes it: blank-filled, a period and
// 2 decimals, in the field's width (the picture "n_8.2"); an amount the
// picture cannot hold is refused.
std::string generalAmount(std::string_view value, const RecordField& field);

// The General layout: the type's AFIP code, the CUIT's eleven digits, the
// earlier withholding, the date dd/mm/yyyy, the amount and the number
// (its first ten characters).
inline constexpr RecordLayout<6> kGeneralLine{kGeneralLength, {
    {3, Align::Right, field::asIs, "El código tributario del tipo de retención"},
    {11, Align::Left, field::asIs, "El CUIT"},
    {11, Align::Right, generalAmount, "El importe de la retención anterior"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {11, Align::Right, generalAmount, "El importe"},
    {14, Align::Left, field::asIs, "El número de retención"},
}};
// The SICOSS layout: the CUIT, the date yyyymmdd, the number zero-filled in
// ten digits and the amount with a decimal comma.
inline constexpr RecordLayout<4> kSicossLine{kSicossLength, {
    {11, Align::Left, field::asIs, "El CUIT"},
    {10, Align::Left, field::yearMonthDay, "La fecha"},
    {11, Align::Left, field::asIs, "El número de retención"},
    {14, Align::Left, field::commaAmount, "El importe"},
}};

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

// The line of a row in the layout; `byWithholdingDate` takes the
// withholding's date instead of the voucher's. ValueRefused when a value
// does not fit its field (an amount of 100000.00 or more in General, one of
// 10^11 or more or negative in SICOSS, a number of more than ten digits in
// SICOSS, a code of more than three digits, a code or number that is not a
// whole number).
std::string generalLine(const Row& row, bool byWithholdingDate);
std::string sicossLine(const Row& row, bool byWithholdingDate);

}  // namespace segsocial

// The procedure's window object (P160$PROGRESSWINDOW): the date kind and the
// layout, remembered per user, the range and the type filter; TakeRecord runs
// once, on the current company's record, and writes every line.
class ExportRetenSegSocial : public regimes::WithholdingExport {
 public:
  ExportRetenSegSocial();
  uint8_t TakeRecord() override;

  uint8_t Loc_Formato = 0;
  std::string Lin_Fecha;  // the current line's date, which the window shows
};

}  // namespace tolv
