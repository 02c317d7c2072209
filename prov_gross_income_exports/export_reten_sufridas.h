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
// The fields' widths and alignments, in the order of the line.
extern const std::array<uint16_t, kFields> kWidths;
extern const std::array<std::string_view, kFields> kAlignments;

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

// The nine fields of a row's line: the jurisdiction, the agent's CUIT with
// dashes, the date (the withholding's with the date kind "R", else the
// voucher's), the branch, the certificate number (the voucher number when
// the row has none), the voucher kind ("F" on a type that commits
// purchases, else "R"), the letter "A", the number of the voucher (the
// certificate number instead when `certificateAsVoucher`) and the amount.
// ValueRefused when a value does not fit its field.
std::array<std::string, kFields> lineFields(const Row& row, std::string_view fechaTipo, bool certificateAsVoucher);

}  // namespace reten_ib

// The procedure's window object (RETEN_IB$PROGRESSWINDOW): the frame's
// options, none remembered; TakeRecord runs once and writes every line.
class ExportRetenIB : public ib::GrossIncomeExport {
 public:
  ExportRetenIB();
  void AddColumns() override;
  uint8_t TakeRecord() override;

  std::array<std::string, reten_ib::kFields> Lin;  // the line's fields; Lin[2] is the window's date display
};

}  // namespace tolv
