// Validacion:PAMI and Reconfirmacion:PAMI: PAMI's answer files applied to
// the company's delivery notes. PAMI returns the lines of the delivery sheet
// (Export:Planilla:PAMI) in the sheet's column order; every note a line
// names in its 15th cell, "Remito", of the client and voucher type the user
// chose, moves on: from state 1 to 17 by validation, from 17 to 4 by
// reconfirmation. A note in any other state is left alone, and the company
// is no part of the condition (one company per database).
//
// The file (',' or ';', the user's choice at each run; code page 1252) is
// read one line at a time with the data library's bounded reader; double
// quotes are dropped and protect nothing; a line whose first cell is blank
// is skipped. The whole file is one posting: a line that cannot be read
// (named with its file and line) or a statement the database refuses (told
// with the engine's reason) changes no note at all. A line that moves no
// note (an unknown number, a note already moved, a cell that is no number)
// is told at the end with its line; "Proceso finalizado con éxito." only
// when every counted line moved a note.
//
// One window object per call, on the calling thread; the pure functions are
// thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/skeleton/procedure_skeleton.h"
#include "health/pami_delivery_notes.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedures: each builds its window, runs it and returns when it closes.
void Validacion_PAMI();
void Reconfirmacion_PAMI();

namespace pami_answers {

// What one of the two procedures is.
struct AnswerRun {
  std::string_view procedureName;
  std::string_view windowDefinition;
  int16_t requiredState;  // the state a note must have
  int16_t newState;       // the state it is given
};
inline constexpr AnswerRun kValidation{"Validacion:PAMI", "VALIDACION_PAMI$WINDOW", pami::kConfirmed,
                                       pami::kValidated};
inline constexpr AnswerRun kReconfirmation{"Reconfirmacion:PAMI", "RECONFIRMACION_PAMI$WINDOW", pami::kValidated,
                                           pami::kProcessed};

// Limits of a line's cells.
inline constexpr size_t kCells = 21;
inline constexpr size_t kCellLength = 100;  // characters
// The cell that names the note: the sheet's "Remito".
inline constexpr size_t kNoteCell = 15;

// A line cut into its cells: the text up to its last non-blank character
// cut at every separator, every double quote dropped, every other character
// kept as it stands (blanks included); at most 21 cells of at most 100
// characters, further ones and further characters dropped. Cells the line
// does not reach are empty.
std::array<std::string, kCells> cells(std::string_view line, char separator);

// The voucher number a cell names: a whole number, blanks around it and
// leading zeros allowed; a blank cell is 0. nullopt for anything else (a
// title, a fraction, a number a LONG cannot hold).
std::optional<int32_t> voucherNumber(std::string_view cell);

// The statement that moves the notes of one line, with its "?" marks in
// order: the new state, the required state, the client, the voucher type
// and the voucher number.
inline constexpr std::string_view kMoveStatement =
    "UPDATE Cbtes SET Id_Estado_Cbte = ? WHERE Id_Estado_Cbte = ? AND Id_Cliente = ? AND Id_Tipo_Cbte = ? AND "
    "Comprobante_Nro = ?";

}  // namespace pami_answers

// The window of either procedure (a plain window): its lookups and the run
// on "&Procesar".
class PamiAnswerWindow : public PlainProcedure {
 public:
  // Controls of the window.
  static constexpr int kTypeEntry = 2;
  static constexpr int kTypeButton = 3;
  static constexpr int kClientEntry = 6;
  static constexpr int kClientButton = 7;
  static constexpr int kProcesar = 11;
  static constexpr int kSalir = 12;
  static constexpr pami::LookupControls kLookups{kTypeEntry, kTypeButton, kClientEntry, kClientButton};

  explicit PamiAnswerWindow(const pami_answers::AnswerRun& run);
  void ControlAccepted(int control) override;

  std::string Loc_Id_Tipo_Cbte;  // STRING(4), remembered per user
  int32_t Loc_Id_Cliente = 0;
  Decimal Loc_Tot{11, 2};  // the lines counted by the current or last run

 private:
  // A counted line that moved no note.
  struct Unmoved {
    long line = 0;
    std::string why;
  };
  void process();
  // Reads the open file and moves its notes inside `posting`; false (after
  // the box) when the run must not be kept.
  bool applyFile(Transaction& posting, char separator);
  void showOutcome() const;

  const pami_answers::AnswerRun& run_;
  long unmovedCount_ = 0;
  std::vector<Unmoved> firstUnmoved_;  // the first few, which the end box names
};

}  // namespace tolv
