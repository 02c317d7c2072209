// Cargos:Importar: the window that loads a text file of members' charges,
// one voucher of the chosen type per line, each with one line of the chosen
// product, all in one new batch of the chosen batch type; a line whose
// member is unknown or has left is kept as an error row of the batch. Then
// the batch report is printed and the window closes.
//
// The whole file is one posting: the batch, its vouchers and its error rows
// are written in one transaction that commits after the last line, so a
// line that cannot be read (named with its file and line), a row the
// database refuses, or a second import at the same time never leaves half a
// batch. The members are looked up once per run, in memory. The window
// object is one per call, on the calling thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "frame/skeleton/procedure_skeleton.h"
#include "frame/skeleton/window_steps.h"
#include "member_accounts/member_posting.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

// The exported procedure: builds the window, runs it and returns when it closes.
void Cargos_Importar();

namespace charges {

// A line of more than this many characters (trailing blanks removed) has
// the document at 7 to 11 and the amount at 55 to 62; a shorter one the
// document at 1 to 5 and the amount from 52 on, in comma-separated pieces.
inline constexpr long kShortLineLength = 61;

// One charge as a line of the file gives it.
struct ChargeLine {
  std::string document;  // five characters, blanks kept
  Decimal amount{21, 2};
};
// A line read: the charge, or why the line holds none.
struct LineReading {
  std::optional<ChargeLine> line;
  std::string problem;
};
// The document and the amount of a line (its trailing blanks are ignored):
// the amount's digits, with an optional sign, are cents.
LineReading readChargeLine(std::string_view record);

// The members by document: for a document, the member whose
// Id_Cliente_Externo is the smallest of those that contain the document
// followed by "-00" (compared as the database compares text, case aside).
// Built once per run from the members in ascending order of the number;
// the document matches only itself, whatever characters it holds.
class MemberSearch {
 public:
  // The statement that gives the candidates, in the order add() takes them.
  static std::string statement();
  void add(int32_t member, std::string_view number);
  // The member for the document; 0 when no number contains it.
  int32_t find(std::string_view document) const;
  size_t size() const { return members_.size(); }

 private:
  std::unordered_map<std::string, int32_t> members_;
};

}  // namespace charges

// The procedure's window object (P29$WINDOW).
class CargosImportar : public PlainProcedure {
 public:
  CargosImportar();

  void InitOwnControls() override;
  void ControlAccepted(int control) override;

  std::string Loc_Id_Tipo_Cbte;  // STRING(4)
  DayNumber Loc_FechaDesde = 0;
  DayNumber Loc_Fecha_Acreditacion = 0;
  int16_t Loc_Id_Lote_Tipo = 0;
  std::string Loc_Pedido;        // STRING(50)
  std::string Loc_Id_Producto;   // STRING(19)
  Decimal Loc_Tot{15, 2};        // lines read in the run

  // The batch as the last run committed it (empty before).
  const CBTES_LOTES_Record& batch() const { return batch_; }

 private:
  KeyLookup lookupOf(int control);
  void import();
  // Reads the file into the batch; false (after telling the user why, the
  // batch rolled back) when nothing is to be kept.
  bool readFile(member::MemberBatch& batch, const charges::MemberSearch& members);
  // The line's member checked and its charge posted, or its error row.
  bool takeLine(member::MemberBatch& batch, const charges::MemberSearch& members, const std::string& record,
                const charges::ChargeLine& charge);
  // Tells why the run keeps nothing, after rolling the run's posting back.
  void refused(const std::string& why);

  CBTES_LOTES_Record batch_;
  // The run's posting while it is open: it is rolled back before a box
  // says why nothing is kept, so no other posting waits on the person.
  member::MemberBatch* open_ = nullptr;
};

}  // namespace tolv
