// Export:Planilla:Anmat: the stock movements of the ANMAT-registered
// products, reported to the national drug-traceability system. The window
// "Informe de Movimientos ANMAT" loads the movements of a date range from the
// vouchers into a list (one entry per voucher line and barcode of its
// product), lets the user sort it and delete entries, and hands it on:
//
// - "Informar a ANMAT" writes the list as the sheet ".\Planilla_Anmat.csv"
//   and starts the web-service client Torvisk with the ANMAT user, the ANMAT
//   password and the sheet's name; when Torvisk ends, the window closes.
// - "Informar Verifarma" writes one of the traceability provider's three
//   files from the provider list, which a load fills when the parameter
//   EXP_VERIFARMA is 1 (identified by batch, with quantities, the delivery
//   note, the invoice and the client, lote and expiry completed from other
//   lines of the same batch).
// - With EXP_VERIFARMA 2 the window does not open: the maker's traceability
//   program Norvatrek is started with the database connection settings and
//   the procedure returns when it ends.
//
// Outside programs are started without a shell, one argument per value; the
// ANMAT password and the connection settings are never shown, traced or
// logged in the clear (the command line shown to the user masks them). A
// statement the database refuses is told with the engine's reason and leaves
// the lists empty, so no sheet or file is written from half a load. Every
// value a statement takes (the dates, the batches and lotes read back) is
// bound.
//
// The statements carry no company condition (one company per database); the
// informing party is always the current company.
//
// One procedure object per call, on the calling thread; it uses that
// thread's SQL object, record buffers and text file ARCHIVOASCII.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/writer/field_forms.h"
#include "frame/writer/record_layout.h"
#include "platform/datalib.h"
#include "platform/os.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Planilla_Anmat();

namespace anmat {

inline constexpr std::string_view kProcedureName = "Export:Planilla:Anmat";
inline constexpr std::string_view kWindowDefinition = "P33$VENTANA";
inline constexpr std::string_view kSheetName = ".\\Planilla_Anmat.csv";
inline constexpr std::string_view kTorvisk = ".\\Torvisk";
inline constexpr std::string_view kNorvatrek = ".\\Norvatrek.exe";
// What stands in the command line shown to the user for a secret.
inline constexpr std::string_view kMasked = "********";
// The installation whose client 436 is reported to the provider under its
// GLN: its first 11 characters become the client's CUIT and the GLN the
// provider's "no GLN" (unless it already begins with 99).
inline constexpr int32_t kClientReportedByGln = 436;
inline constexpr std::string_view kNoGln = "9999999999999";

// The load's modes (the parameter EXP_VERIFARMA).
inline constexpr int64_t kModeSerialOrBatch = 0;
inline constexpr int64_t kModeProvider = 1;
inline constexpr int64_t kModeNorvatrek = 2;

// One entry of the movements list Loc:Q; texts hold at most their field's
// width (GLN 13, CUIT 11, numbers and dates 20, GTIN 14, lote and serial 21).
struct Movement {
  std::string F_EVENTO;
  std::string H_EVENTO;
  std::string GLN_ORIGEN;
  std::string CUIT_ORIGEN;
  std::string GLN_DESTINO;
  std::string CUIT_DESTINO;
  std::string N_REMITO;
  std::string N_FACTURA;
  std::string VENCIMIENTO;
  std::string GTIN;
  std::string LOTE;
  std::string DESDE_NUMERO_SERIAL;
  std::string HASTA_NUMERO_SERIAL;
  int16_t ID_EVENTO = 0;
  std::string ID_OBRA_SOCIAL;
};

// One entry of the provider list (its fields as the system spells them).
struct ProviderEntry {
  std::string GTIM;          // 14
  std::string SERIE;         // 22: the batch
  std::string SERIE_ORIGEM;  // 22: the serial number as read
  std::string LOTE;          // 22
  DayNumber FEHCA_VENC = 0;
  int32_t CANTIDAD = 0;
  DayNumber FECHA_REMITO = 0;
  std::string NRO_REMITO;  // 15
  DayNumber FECHA_FACTURA = 0;
  std::string NRO_FACTURA;   // 15
  std::string RAZON_SOCIAL;  // 50
  std::string CUIT;          // 11
  std::string GLN_CLIENTE;   // 20
  std::string TELEFONO;      // 20
  std::string DOMICILIO;     // 100
  int32_t ID_CLIENTE = 0;
  int16_t TIPO_MOV = 0;  // 1 dispatch, -1 return, 0 neither
};

// The load's statement: with mode 0 the lines with a serial number or a
// batch (and the client's CUIT), otherwise the lines with a batch (and the
// voucher's CUIT). Its two `?` marks take rangeValues.
std::string movementsStatement(int64_t mode);
// The provider load's statement; its two `?` marks take rangeValues.
std::string providerStatement();
// The range's bounds as the statements compare them: the first day and the
// day after the last, each as yyyymmdd.
std::vector<db::Value> rangeValues(DayNumber from, DayNumber to);
// The back-fill's statements: a batch's latest lote, and the latest expiry
// date of a batch and lote; bound to the values, never pasted in.
inline constexpr std::string_view kLatestLote =
    "SELECT TOP 1 LOTE FROM CBTES_ITEMS WHERE ANALISIS = ? AND LOTE IS NOT NULL AND LOTE <> '' "
    "ORDER BY ID_TRANS DESC";
inline constexpr std::string_view kLatestExpiry =
    "SELECT TOP 1 FECHA_VENC FROM CBTES_ITEMS WHERE ANALISIS = ? AND LOTE = ? AND FECHA_VENC IS NOT NULL "
    "AND FECHA_VENC <> 0 ORDER BY ID_TRANS DESC";

// A text as a STRING(width) field keeps it: its first `width` characters,
// without trailing blanks.
std::string cutTo(std::string_view text, size_t width);
// A column's whole number (0 when it holds none).
int64_t wholeOf(std::string_view text);
// Whether a CUIT names nobody: blank, or its digits read as 0.
bool noCuit(std::string_view cuit);
// A date as dd/mm/yyyy; empty for no date.
std::string slashed(DayNumber date);

// The sheet's line: 14 cells separated by ";", each value without trailing
// blanks (a ";" or a line break inside a value becomes "|").
inline constexpr size_t kSheetCells = 14;
inline constexpr RecordLayout<kSheetCells> kSheetLine{0, {
    {0, Align::Left, nullptr, "La fecha del evento"},
    {0, Align::Left, nullptr, "La hora del evento"},
    {0, Align::Left, nullptr, "El GLN de origen"},
    {0, Align::Left, nullptr, "El CUIT de origen"},
    {0, Align::Left, nullptr, "El GLN de destino"},
    {0, Align::Left, nullptr, "El CUIT de destino"},
    {0, Align::Left, nullptr, "El remito"},
    {0, Align::Left, nullptr, "La factura"},
    {0, Align::Left, nullptr, "El vencimiento"},
    {0, Align::Left, nullptr, "El GTIN"},
    {0, Align::Left, nullptr, "El lote"},
    {0, Align::Left, nullptr, "El número de serie"},
    {0, Align::Left, nullptr, "El evento"},
    {0, Align::Left, nullptr, "La obra social"},
}};
inline constexpr Delimiting kSheetDelimiting{";", "", false};
std::string sheetLine(const Movement& m);

// The provider's lote file: 5 cells separated by ",", the barcode right
// aligned in 14 characters.
inline constexpr size_t kLoteCells = 5;
inline constexpr RecordLayout<kLoteCells> kLoteLine{14, {
    {14, Align::Right, nullptr, "El GTIN"},
    {0, Align::Right, nullptr, "La serie"},
    {0, Align::Right, nullptr, "El lote"},
    {0, Align::Right, nullptr, "El vencimiento"},
    {0, Align::Right, nullptr, "La cantidad"},
}};
// The dispatch and return files: 15 cells, the barcode left aligned in 14
// characters, the GLN cut to 13, the client id as its plain digits (the
// writer's number form, with its decimal comma, would add a cell).
inline constexpr size_t kMovementCells = 15;
inline constexpr RecordLayout<kMovementCells> kMovementLine{27, {
    {14, Align::Left, nullptr, "El GTIN"},
    {0, Align::Left, nullptr, "La serie"},
    {0, Align::Left, nullptr, "El lote"},
    {0, Align::Right, nullptr, "El vencimiento"},
    {0, Align::Left, nullptr, "La cantidad"},
    {0, Align::Right, nullptr, "La fecha del remito"},
    {0, Align::Left, nullptr, "El remito"},
    {0, Align::Right, nullptr, "La fecha de la factura"},
    {0, Align::Left, nullptr, "La factura"},
    {0, Align::Left, nullptr, "La razón social"},
    {0, Align::Left, nullptr, "El CUIT"},
    {13, Align::Left, field::cut, "El GLN"},
    {0, Align::Left, nullptr, "El teléfono"},
    {0, Align::Left, nullptr, "El domicilio"},
    {0, Align::Right, nullptr, "El cliente"},
}};
inline constexpr Delimiting kProviderDelimiting{",", "", true};

// The three provider files, in the order of the choice box's buttons.
struct ProviderFile {
  std::string_view name;
  int16_t kind;  // the entries' TIPO_MOV
};
inline constexpr std::array<ProviderFile, 3> kProviderFiles{{
    {".\\#VF_ALTA_DE_LOTE.csv", 0},
    {".\\#VF_DESPACHAR.csv", 1},
    {".\\#VF_DEVOLUCION.csv", -1},
}};
std::string loteLine(const ProviderEntry& e);
std::string movementLine(const ProviderEntry& e);

// The command line as the user may see it: the program and its arguments
// separated by blanks, an argument holding a blank between double quotes,
// the arguments at the positions in `secret` masked.
std::string shownCommandLine(const ProgramStart& start, const std::vector<size_t>& secret);

}  // namespace anmat

// The procedure's window object (P33$VENTANA).
class ExportPlanillaAnmat : public PlainProcedure {
 public:
  // Controls of the window.
  static constexpr int kRemitoButton = 4;
  static constexpr int kFacturaButton = 5;
  static constexpr int kRangeButton = 10;
  static constexpr int kList = 11;
  static constexpr int kLoadButton = 12;
  static constexpr int kDeleteButton = 13;
  static constexpr int kAnmatButton = 14;
  static constexpr int kVerifarmaButton = 15;
  static constexpr int kCloseButton = 16;

  ExportPlanillaAnmat();
  // The GLN of the informing party, then the Norvatrek road.
  uint8_t BeforeOpen() override;
  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  std::string Loc_GLN_Origen;  // STRING(13)
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_FechaHasta = 0;
  // The list's selected row (1 the first, 0 none), which the list shows.
  int32_t Loc_Fila = 0;

  std::vector<anmat::Movement> Loc_Q;
  std::vector<anmat::ProviderEntry> Provider;

  // The sorts of the two buttons (stable, ascending on each field's text).
  void sortByRemito();
  void sortByFactura();

 private:
  // "Cargar Movimientos a Informar".
  void load();
  bool loadMovements(int64_t mode, const std::string& companyCuit);
  bool addMovement(const std::string& companyCuit);
  // The provider list: its rows, then the back-fill. False after telling
  // why it could not be read.
  bool loadProvider();
  bool addProviderEntry();
  // The back-fill of one entry. The answers are kept for the load's other
  // entries of the same batch (and lote), which a batch sold many times has.
  struct BackFillAnswers {
    std::map<std::string, std::string> lote;                             // by batch
    std::map<std::pair<std::string, std::string>, DayNumber> expiry;  // by batch and lote
  };
  bool backFill(anmat::ProviderEntry& e, BackFillAnswers& answers);
  void deleteSelected();
  // "Informar a ANMAT" and "Informar Verifarma".
  void informAnmat();
  void informVerifarma();
  // The Norvatrek road of Init: true when Norvatrek was started (or
  // could not be) and the window is not to open.
  bool norvatrekRoad();
  // Starts an outside program and waits for it; the program's start is
  // shown with its secrets masked. False after telling the user, by the
  // program's name, that it could not be started.
  bool runOutsideProgram(const ProgramStart& start, const std::vector<size_t>& secret);
  // Opens the writer for one of the files; false after the "Error" box.
  bool openWriter(std::string_view name, std::string_view separator);
  // Closes the writer; false after the "Error" box when the file did not
  // take every line.
  bool closeWriter();
  void showList();
  void select(int32_t row);
};

}  // namespace tolv
