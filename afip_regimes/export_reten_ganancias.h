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
inline constexpr uint8_t kFullLineType = 0;
inline constexpr uint8_t kExporterLineType = 1;
// The widths of the 21 fields; the exporters' line has the first 17.
extern const std::array<uint16_t, kFields> kWidths;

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

// Fields 1 to 18 and 20, 21 of a row (field 19 is the window's
// Acrecentamiento; field 14 is blank, the zero date). ValueRefused when a
// value does not fit its field: a negative amount, one too wide for its
// integer digits, a number or code with more digits than its field, or a
// number or code that is not a whole number.
std::array<std::string, kFields> lineFields(const Row& row, std::string_view fechaTipo, std::string_view companyName);

}  // namespace ganancias

// The procedure's window object (P53$PROGRESSWINDOW): the date kind and
// the Acrecentamiento, remembered per user, the exporters' box, the range
// and the type filter; TakeRecord runs once, on the current company's
// record, and writes every line.
class ExportRetenGanancias : public regimes::WithholdingExport {
 public:
  ExportRetenGanancias();
  void AddColumns() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;
  uint8_t TakeRecord() override;

  std::string Loc_Formato_Exportadores;  // STRING(20): "1" ticked, "0" or blank clear
  std::string Loc_Acrecentamiento;       // STRING(1)
  std::array<std::string, ganancias::kFields> Lin;

  int ExportersCheck = 0;
  int AcrecentamientoGroup = 0;

 private:
  void enableAcrecentamiento();
  bool exportersLayout() const;
};

}  // namespace tolv
