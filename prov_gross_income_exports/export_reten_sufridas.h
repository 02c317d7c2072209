// Export:Reten_IB: the gross-income withholdings that customers and
// suppliers made on the company (withholdings suffered, on its receipts and
// purchase vouchers) in a period, one fixed-width line of 79 characters per
// withholding line, into "Reten_IB.txt" in TEMP\Norvalis. One design, no
// option of its own, nothing remembered between calls.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII. The pure
// functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "prov_gross_income_exports/gross_income_export_frame.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Reten_IB();

namespace reten_ib {

inline constexpr std::string_view kProcedureName = "Export:Reten_IB";
inline constexpr std::string_view kWindowDefinition = "RETEN_IB$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Reten_IB.txt";
inline constexpr size_t kFields = 9;
inline constexpr size_t kLineLength = 79;
// The line: the jurisdiction, the agent's CUIT with dashes, the date (the
// withholding's with the date kind "R", else the voucher's), the branch,
// the certificate number (the voucher number when the row has none), the
// voucher kind ("F" on a type that commits purchases, else "R"), the letter
// "A", the number of the voucher (the certificate number instead when the
// system says so) and the amount withheld.
inline constexpr RecordLayout<kFields> kLine{kLineLength, {
    {3, Align::Right, field::plainDigits, "El código de jurisdicción"},
    {13, Align::Left, field::cuitWithDashes, "El CUIT"},
    {10, Align::Left, field::slashedDate, "La fecha"},
    {4, Align::Right, field::zeroFilled, "La sucursal"},
    {16, Align::Right, field::zeroFilled, "El número de certificado"},
    {1, Align::Right, field::asIs, "El tipo de comprobante"},
    fixedText("A"),
    {20, Align::Right, field::zeroFilled, "El número de comprobante"},
    {11, Align::Right, field::commaAmount, "El importe retenido"},
}};

// The statement's fixed part: gross-income withholding lines of vouchers not
// annulled whose type stands on receipts or purchases, in either sense.
std::string baseStatement();

// The statement's columns that reach the line, as the SQL object gives them.
struct Row {
  std::string fecha;              // 1 C.Fecha, the voucher's date
  std::string sucursal;           // 2 C.Id_Sucursal
  std::string nro;                // 3 R.Nro, the certificate number
  std::string comprometeCompras;  // 4 K.Compromete_compras
  std::string comprobanteNro;     // 6 C.Comprobante_Nro
  std::string importe;            // 7 R.Importe
  std::string cuit;               // 8 C.Cuit, the withholding agent's
  std::string jurisdiccion;       // 9 T.Id_Tributario
  std::string fechaReten;         // 10 R.Fecha, the withholding's date
};
Row currentRow(const SQLODBCCLASS& sql);

// The line of a row (kLine), the number of the voucher replaced by the
// certificate's when `certificateAsVoucher`. ValueRefused when a value does
// not fit its field.
std::string line(const Row& row, std::string_view fechaTipo, bool certificateAsVoucher);

}  // namespace reten_ib

// The procedure's window object (RETEN_IB$PROGRESSWINDOW): the frame's
// options, none remembered; TakeRecord runs once and writes every line.
class ExportRetenIB : public ib::GrossIncomeExport {
 public:
  ExportRetenIB();
  uint8_t TakeRecord() override;

  std::string Lin_Fecha;  // the current line's date, which the window shows
};

}  // namespace tolv
