// Export:Reten_Ganancias: the file of withholdings made, "Reten_Ganacias.txt"
// (so spelled): one fixed-width line for every withholding row (type 'R',
// of any tax unless the user chose types) of a voucher not in state 3 whose
// type moves the payments book and whose supplier exists, in the chosen
// range. The full layout has 21 fields (198 characters, ending with the
// company's name and three fixed values); the exporters' layout has the
// first 17 (145 characters). No header, no totals.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers, text file ARCHIVOASCII and the
// clipboard. The pure functions are thread-safe.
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
void Export_Reten_Ganancias();

namespace ganancias {

inline constexpr std::string_view kProcedureName = "Export:Reten_Ganancias";
inline constexpr std::string_view kWindowDefinition = "P53$PROGRESSWINDOW";
inline constexpr std::string_view kTitle = "Exportación Retenciones Ganancias Realizadas";
inline constexpr size_t kFields = 21;
inline constexpr size_t kExporterFields = 17;
inline constexpr size_t kFullLength = 198;
inline constexpr size_t kExporterLength = 145;

// The full line: the voucher's type, its date (the withholding's with the
// date kind "R"), number and total, the tax code 0217, the withholding
// type's code, the base, the second date, the withheld amount and its
// ten-millions digit, the zero date (blank), the CUIT in 20 digits, the
// certificate number, the company's name and the closing fields.
inline constexpr RecordLayout<kFields> kFullLine{kFullLength, {
    {2, Align::Left, field::cut, "El código del tipo de comprobante"},
    {10, Align::Left, field::slashedDate, "La fecha del comprobante"},
    {16, Align::Left, field::zeroFilled, "El número de comprobante"},
    {16, Align::Left, field::commaAmount, "El importe"},
    fixedText("0217"),
    {3, Align::Left, field::zeroFilled, "El código tributario del tipo de retención"},
    fixedText("1"),
    {14, Align::Left, field::commaAmount, "El importe"},
    {10, Align::Left, field::slashedDate, "La fecha de la retención"},
    fixedText("01"),
    {1, Align::Left, field::asIs, "El dígito de las decenas de millones"},
    {14, Align::Left, field::commaAmount, "El importe"},
    fixedText("000,00"),
    blanks(10),
    fixedText("80"),
    {20, Align::Left, field::zeroFilled, "El CUIT"},
    {14, Align::Left, field::zeroFilled, "El número de certificado"},
    {30, Align::Left, field::cut, "La razón social"},
    fixedText("0"),  // the Acrecentamiento, which the full line always writes as 0
    fixedText("00000000000"),
    fixedText("00000000000"),
}};
// The exporters' line: the full line's first 17 fields.
inline constexpr RecordLayout<kExporterFields> kExporterLine = kFullLine.first<kExporterFields>(kExporterLength);

// The statement's fixed part (what the trace shows), and the whole
// statement of a run: the chosen types when `typeList` is not blank, the
// voucher types of `unit` when it is not blank, the range by the date kind.
std::string fixedStatement();
std::string statement(std::string_view typeList, std::string_view unit, std::string_view fechaTipo, DayNumber from,
                      DayNumber to);

// The statement's columns that reach a line, as the SQL object delivers them.
struct Row {
  std::string fecha;           // 1 C.Fecha
  std::string fechaReten;      // 2 R.Fecha
  std::string tipoCbte;        // 3 K.Id_Tributario
  std::string tipoReten;       // 4 t.Id_Tributario
  std::string impTotal;        // 5 c.Imp_Total
  std::string comprobanteNro;  // 6 C.COMPROBANTE_NRO
  std::string importe;         // 9 R.Importe
  std::string cuit;            // 12 C.Cuit
  std::string baseImponible;   // 14 R.Imp_Base_Imponible
  std::string nro;             // 16 R.Nro
};
Row currentRow(const SQLODBCCLASS& sql);

// The values of a row's line, in the order of the full line's fields
// that take one; the exporters' line takes the first 11. ValueRefused when
// a value does not fit its field: a negative amount, one too wide for its
// integer digits, a number or code with more digits than its field, or a
// number or code that is not a whole number.
inline constexpr size_t kValues = kFullLine.valueCount();
static_assert(kExporterLine.valueCount() == 11);
std::array<std::string, kValues> lineValues(const Row& row, std::string_view fechaTipo, std::string_view companyName);

}  // namespace ganancias

// The procedure's window object (P53$PROGRESSWINDOW): the date kind and
// the Acrecentamiento, remembered per user, the exporters' box, the range
// and the type filter; TakeRecord runs once, on the current company's
// record, and writes every line.
class ExportRetenGanancias : public regimes::WithholdingExport {
 public:
  ExportRetenGanancias();
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;

  std::string Loc_Formato_Exportadores;  // STRING(20): "1" ticked, "0" or blank clear
  std::string Loc_Acrecentamiento;       // STRING(1)
  std::string Lin_Fecha;                 // the current line's date, which the window shows

  int ExportersCheck = 0;
  int AcrecentamientoGroup = 0;

 private:
  void enableAcrecentamiento();
  bool exportersLayout() const;
};

}  // namespace tolv
