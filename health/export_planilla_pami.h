// Export:Planilla:PAMI: the delivery sheet PAMI requires of a supplier,
// ".\Planilla_Pami.CSV": one ";"-separated line for every line of the
// delivery notes of one voucher type issued to PAMI as a client, in a period
// of surgery dates or of note dates, confirmed (state 1) or pending
// confirmation (state 5). Each line carries the affiliate, the institution,
// the surgeon, the surgery date, the material with its lote and the note's
// number, and the send number and supplier code the user typed; text
// columns between double quotes, the note's date as dd/mm/yyyy, a header
// line of the column titles before the first line.
//
// A definitive run also marks the notes it listed as sent: state 4 and the
// send number. The marks are one posting, made only once every line is in
// the file, so a sheet that could not be written leaves no note marked and
// a mark the database refuses leaves none of them marked (and, as after any
// failed run, the sheet is not kept to be sent). A send number the
// notes cannot hold (their column is a SHORT) refuses a definitive run
// before anything is written or marked. A statement the database refuses is
// told with the engine's reason, and the file is not offered.
//
// One procedure object per call, on the calling thread. The pure functions
// are thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "health/pami_delivery_notes.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Export_Planilla_PAMI();

namespace pami_sheet {

inline constexpr std::string_view kProcedureName = "Export:Planilla:PAMI";
inline constexpr std::string_view kWindowDefinition = "P108$PROGRESSWINDOW";
inline constexpr std::string_view kOutputName = ".\\Planilla_Pami.CSV";

// The options of a run, as the window holds them.
struct Options {
  std::string criterio;  // "P": the notes pending confirmation; anything else: the confirmed ones
  uint8_t orden = 0;     // 2: the period is of the note's date; anything else: of the surgery date
  std::string idTipoCbte;
  int32_t idCliente = 0;
  DayNumber fechaDesde = 0;  // both days belong to the period
  DayNumber fechaHasta = 0;
};

// The statement of the sheet and the values its "?" marks take, in order:
// the client, the voucher type (without trailing blanks), the period's first
// day and the day after its last (each 'yyyymmdd'; no date is '', which
// compares below every date) and the state. The lines come by note number,
// each note's in the order of its lines.
std::string statement(const Options& options);
std::vector<db::Value> parameters(const Options& options);

// The line observation's first four pieces: the text up to its last
// non-blank character (at most 500 characters read) cut at every slash,
// double quotes dropped, each piece at most 100 characters.
std::array<std::string, 4> observationPieces(std::string_view observation);
// "GP" from the third piece (without trailing blanks): 2 characters as they
// are, 3 or 4 characters their 2nd and 3rd, any other length its first 2.
std::string gpOf(std::string_view piece);
// "Ojo" from the fourth piece (without trailing blanks): 1 character as it
// is, 2 characters the 2nd, 3 or 4 the 3rd; any other length the first
// character of the line's street code `calle`.
std::string ojoOf(std::string_view piece, std::string_view calle);

}  // namespace pami_sheet

// The procedure's window object (P108$PROGRESSWINDOW); TakeRecord runs once,
// on the current company's record, and writes every line.
class ExportPlanillaPami : public ProgressProcedure {
 public:
  // Controls of the window.
  static constexpr int kDateRangeButton = 10;
  static constexpr int kTypeButton = 11;
  static constexpr int kTypeEntry = 13;
  static constexpr int kClientEntry = 16;
  static constexpr int kClientButton = 17;
  static constexpr pami::LookupControls kLookups{kTypeEntry, kTypeButton, kClientEntry, kClientButton};

  ExportPlanillaPami();
  void AddColumns() override;
  void ControlAccepted(int control) override;
  // PamiSheetRecord: the statement, one line per row with an affiliate,
  // then the marks of a definitive run.
  uint8_t TakeRecord() override;

  // The options (remembered per user, but the definitive flag).
  std::string Loc_Criterio;      // STRING(1)
  uint8_t Loc_Orden = 0;
  std::string Loc_Id_Tipo_Cbte;  // STRING(5)
  int32_t Loc_Id_Cliente = 0;
  int32_t Loc_Nro_Envio = 0;
  int16_t Loc_C_Proveedor = 0;
  uint8_t Loc_Definitivo = 0;
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_FechaHasta = 0;
  int32_t Loc_Nro_Registro = 0;  // the lines written so far

  // The columns of the current line.
  std::string Loc_UGL;                // STRING(2)
  std::string Loc_F_Pedido;           // STRING(10)
  std::string Loc_Afiliado;           // STRING(255)
  std::string Loc_Bene;               // STRING(13)
  std::string Loc_GP;                 // STRING(2)
  std::string Loc_Institucion;        // STRING(255)
  std::string Loc_Cirujano;           // STRING(255)
  std::string Loc_F_Cirugia;          // STRING(10)
  std::string Loc_Material_Provisto;  // STRING(255)
  std::string Loc_DPT;                // STRING(255)
  std::string Loc_Lote_Serie;         // STRING(255)
  std::string Loc_Ojo;                // STRING(1)
  std::string Loc_Reasignado;         // STRING(255)
  int32_t Loc_Remito = 0;
  int32_t Loc_Renglon = 0;
  DayNumber Loc_Fecha_Remito = 0;

 private:
  void takeRow();
  // Marks the listed notes as sent, in one posting; false (after the box)
  // when none could be.
  bool markNotes();
  std::vector<int32_t> listed_;  // the notes of the written lines, each once, in order
};

}  // namespace tolv
