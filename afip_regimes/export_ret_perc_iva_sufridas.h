// Export:Ret_Perc_Iva_Sufridas: the file of VAT withholdings and perceptions
// suffered, "Ret_Perc_IVA.txt": one 58-character line for every VAT
// withholding or perception line (type 'R' or 'P', tax kind 'V') with an
// amount above 0 on a voucher not in state 3 whose type moves the tax book,
// in the chosen range, optionally only of chosen types and of voucher types
// of the host's business unit. Each line: the type's AFIP code in 3 digits,
// the CUIT as NN-NNNNNNNN-N, the date, the voucher's branch, a number (the
// line's own or the voucher's, by the parameter "Ret_Iva_Imp_Nro") and the
// amount. No header, no totals.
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
void Export_Ret_Perc_Iva_Sufridas();

namespace vatsuffered {

inline constexpr std::string_view kProcedureName = "Export:Ret_Perc_Iva_Sufridas";
// The module's P1$PROGRESSWINDOW: other modules have windows of that name,
// so the definition carries the procedure's own prefix.
inline constexpr std::string_view kWindowDefinition = "RET_PERC_IVA$P1$PROGRESSWINDOW";
inline constexpr size_t kLineLength = 58;
// The line: the type's AFIP code, the CUIT with dashes, the date, the
// branch, the number (the line's own or the voucher's) and the amount.
inline constexpr RecordLayout<6> kLine{kLineLength, {
    {3, Align::Right, field::asIs, "El código tributario"},
    {13, Align::Left, field::cuitWithDashes, "El CUIT"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {8, Align::Right, field::zeroFilled, "La sucursal"},
    {8, Align::Right, field::asIs, "El número"},
    {16, Align::Right, field::commaAmount, "El importe"},
}};

// The statement of a run: the VAT lines with a positive amount of the range
// by the date kind, of the chosen types when `typeList` is not blank and of
// the voucher types of `unit` when it is not blank.
std::string statement(std::string_view typeList, std::string_view unit, std::string_view fechaTipo, DayNumber from,
                      DayNumber to);

// The statement's columns that reach a line, as the SQL object delivers them.
struct Row {
  std::string fecha;           // 1 C.Fecha
  std::string sucursal;        // 2 C.Id_Sucursal
  std::string nro;             // 3 R.Nro
  std::string comprobanteNro;  // 6 C.Comprobante_Nro
  std::string importe;         // 7 R.Importe
  std::string cuit;            // 8 C.Cuit
  std::string juridicc;        // 9 the type's AFIP code, at least 3 characters
  std::string fechaReten;      // 10 R.Fecha
};
Row currentRow(const SQLODBCCLASS& sql);

// The line of a row: `byWithholdingDate` takes the line's own date
// instead of the voucher's, `ownNumber` the line's own number instead of the
// voucher's. ValueRefused when a value does not fit its field (a code of
// more than 3 characters, a branch or number of more than 8 digits, an
// amount of 10^13 or more).
std::string line(const Row& row, bool byWithholdingDate, bool ownNumber);

}  // namespace vatsuffered

// The procedure's window object: the date kind, the range and the type
// filter, none of them remembered; TakeRecord runs once, on the current
// company's record, and writes every line.
class ExportRetPercIvaSufridas : public regimes::WithholdingExport {
 public:
  ExportRetPercIvaSufridas();
  uint8_t TakeRecord() override;

  std::string Lin_Fecha;  // the current line's date, which the window shows
};

}  // namespace tolv
