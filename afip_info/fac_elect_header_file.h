// Fac_Elect:GenerarArchivo: the electronic-invoice header file of one sales
// voucher, ".\Cabecera.TXT" in the process's current folder: one line of 290
// characters (date, type, point of sale, number, buyer, amounts, CAI), or no
// line when the voucher is cancelled or not a sales voucher. Each run
// rewrites the file from the start.
//
// The line's pieces (the field table, the buyer's identification, the
// amounts) are declared for the tests. Everything runs on the caller's
// thread; the pure functions are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "afip_info/export_rg1361.h"
#include "frame/procedures/export_rece.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: shows the window for the voucher `Id_Trans` and
// returns when it closes.
void Fac_Elect_GenerarArchivo(int32_t Id_Trans);

namespace fac_elect {

inline constexpr std::string_view kFileName = ".\\Cabecera.TXT";
inline constexpr size_t kLineLength = 290;
// The line is the sales line of the electronic duplicates' header file
// (rg1361::kVoucherLine) without its last field: the buyer's identification
// in place of the CUIT, the amounts in cents with their sign, and the fields
// this file does not fill fixed.
inline constexpr auto kLine = rg1361::kVoucherLine.first<30>(kLineLength).replaced(kLineLength, {
    {3, blanks(1)},
    {7, fixedText("000")},
    {8, {2, Align::Left, nullptr, "El código de la categoría de IVA"}},
    {9, {11, Align::Left, nullptr, "La identificación del comprador"}},
    {17, rg1361::kZeroAmount},
    {19, rg1361::kZeroAmount},
    {20, rg1361::kZeroAmount},
    {22, {2, Align::Left, nullptr, "El código de documento"}},
    {23, fixedText("PES")},
    {24, fixedText("0000000000")},
    {25, fixedText("0")},
    {29, fixedText("00000000")},
});

// The voucher as the statement gives it: the columns the R.E.C.E. line reads
// and the three that only this line has.
struct HeaderRow {
  rece::VoucherRow voucher;
  Decimal impPercep{21, 2};
  std::string nroAutoTrib;  // the CAI
  DayNumber caiVence = 0;
};

// The amounts in the local currency, 2 decimals each: those of the R.E.C.E.
// line, except that a voucher in another currency adds its perceptions,
// unconverted, to the total. DecimalOverflow when one needs more than 13
// integer digits.
rece::Amounts headerAmounts(const HeaderRow& row, const Decimal& rate);

// Field 10: the voucher's CUIT, or the client's when the voucher has none,
// without hyphens; for document code "96" its characters 3 to 10 (the
// document number inside the CUIT), else its first 11, as a number in 11
// digits (a text that is not a number gives zeros).
std::string buyerIdentification(std::string_view voucherCuit, std::string_view clientCuit, std::string_view docCode);

// The line of the voucher. ValueRefused (its text naming the field's number)
// when a value does not fit its field.
std::string headerLine(const HeaderRow& row, std::string_view vatCode, const Decimal& rate);

// The statement of the voucher, as the system runs it.
std::string headerStatement(int32_t idTrans);

}  // namespace fac_elect

// The window P290$PROGRESSWINDOW, "Generación Archivos Facturas
// Electrónicas", over the current company's record: the run's one record
// writes the file. No options, no writer, no designer keys, no window
// customisation, not in the host's window list.
class FacElectHeaderFile : public ProgressProcedure {
 public:
  explicit FacElectHeaderFile(int32_t idTrans);
  uint8_t TakeRecord() override;

  // Writes the file: 0 when the voucher's line (or, for a voucher the
  // statement does not yield, no line) is in it.
  uint8_t WriteHeaderFile();

  int32_t Id_Trans;  // the voucher, for the length of the call
};

}  // namespace tolv
