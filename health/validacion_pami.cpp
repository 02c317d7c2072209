// Validacion:PAMI and Reconfirmacion:PAMI: the window with its two lookups,
// and the run that reads PAMI's answer file and moves the notes it names.
#include "health/validacion_pami.h"

#include <limits>

#include "frame/lifetime/debug_trace.h"
#include "frame/skeleton/import_file.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace pami_answers {

namespace {
// How many of the lines that moved no note the end box names one by one.
constexpr size_t kNamedUnmoved = 10;
// Appended to the box of a refused run and of a failed commit. It holds only because the whole
// file is one posting; committing in portions would make the text untrue.
constexpr const char* kNothingChanged = "No se cambió ningún remito.";
}  // namespace

// One pass over the bytes, with the current cell built in `cell` and stored when a separator or
// the end of the line is met. With ';', the line `"A;B";C` gives A, B and C, since the quotes go
// and do not shield the separator.
std::array<std::string, kCells> cells(std::string_view line, char separator) {
  std::array<std::string, kCells> found;
  size_t count = 0;
  std::string cell;
  size_t position = 0;  // characters of the cell so far, kept or not
  bool keeping = true;
  // The separators and the quote are ASCII, never a byte of a longer
  // character; the limit counts characters, so a character's further bytes
  // follow its first.
  for (char c : clip(line)) {
    if (c == separator) {
      // `count` keeps rising past the last cell, so text beyond the 21st is still scanned but has
      // nowhere to go.
      if (count < kCells) found[count] = std::move(cell);
      ++count;
      cell.clear();
      position = 0;
    } else if (c != '"') {
      // Bytes of the form 10xxxxxx continue a UTF-8 character and inherit the decision made for
      // its first byte. A character is thus kept or dropped whole at the 100 limit, and dropped
      // quotes do not count towards it.
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) keeping = ++position <= kCellLength;
      if (keeping) cell += c;
    }
  }
  // The last cell has no separator after it, so it is stored here, unless 21 separators have
  // already filled the array.
  if (count < kCells) found[count] = std::move(cell);
  return found;
}

std::optional<int32_t> voucherNumber(std::string_view cell) {
  const std::string text = trim(cell);
  if (text.empty()) return 0;
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++i;
  // A sign without digits is no number.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // Checked at each digit so that a long run of digits cannot overflow the 64-bit value. The
    // bound is one above the largest LONG because the sign is applied later: -2147483648 must pass
    // here, while 2147483648 passes here and is refused by the range test below.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace pami_answers

// `run_` is a reference, so the AnswerRun must outlive the window. Only the voucher type is
// remembered; the client starts at 0 in each window. The two descriptions are bound to the record
// buffers that the lookups fill.
PamiAnswerWindow::PamiAnswerWindow(const pami_answers::AnswerRun& run)
    : PlainProcedure(run.procedureName, run.windowDefinition), run_(run) {
  bind("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  bind("Loc:Id_Cliente", VarRef::longInt(Loc_Id_Cliente));
  bind("Loc:Tot", VarRef::decimal(Loc_Tot));
  bind("CBTT:Descripcion", VarRef::text(CBTT.Descripcion, 100));
  bind("CLI:Razon_Social", VarRef::text(CLI.Razon_Social, 100));
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  CloseButton = kSalir;
  // lookupAccepted runs these pickers by number, 1 and 2, so another picker added before them
  // would shift both.
  pami::addDeliveryNotePickers(*this);
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA}, {&ACCESS_CBTES_TIPOS, &ACCESS_CLIENTES});
}

void PamiAnswerWindow::ControlAccepted(int control) {
  if (pami::lookupAccepted(*this, kLookups, control, Loc_Id_Tipo_Cbte, Loc_Id_Cliente)) return;
  if (control == kProcesar) process();
}

void PamiAnswerWindow::process() {
  Update();
  if (!confirmImport("Esta seguro que desea validar los Cbtes. desde un archivo de Texto?")) return;
  const char separator = askFieldSeparator();
  if (!chooseImportFile("CSV|*.CSV|Todos|*.*")) return;
  // The previous run's total and list are cleared only once a file has been chosen, so cancelling
  // any earlier question leaves them as they were.
  Loc_Tot = 0;
  unmovedCount_ = 0;
  firstUnmoved_.clear();
  Reset(false);
  if (!importFileFound()) return;
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    message("No se pudo abrir el archivo a importar.|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText(), "Error",
            MessageIcon::Exclamation);
    return;
  }
  // Declared after the successful open, so a file that failed to open is not closed, and before
  // the posting, so the posting ends first and the file closes last, on every return below.
  struct FileCloser {
    ~FileCloser() { ACCESS_ARCHIVOASCII.Close(); }
  } closer;
  ACCESS_ARCHIVOASCII.Set();
  // The whole file is one posting: it commits after the last line and rolls
  // back on every other way out.
  Transaction posting;
  if (!posting.active()) {
    message("No se pudo iniciar la actualización de los remitos.|" + dataFailureText(), "Error",
            MessageIcon::Exclamation);
    return;
  }
  // applyFile has already rolled back and shown its box when it returns false.
  if (!applyFile(posting, separator)) return;
  if (posting.commit() != 0) {
    message("No se pudieron registrar los remitos del archivo.|" + dataFailureText() + "|" + pami_answers::kNothingChanged, "Error",
            MessageIcon::Exclamation);
    return;
  }
  showOutcome();
}

// Prepares the statement once and runs it for each counted line. A line that moves nothing is
// noted and the run goes on; a database or read failure ends the run through `refuse`.
bool PamiAnswerWindow::applyFile(Transaction& posting, char separator) {
  const auto refuse = [&](const std::string& text) {
    // Rolled back before the box, so the posting is not left open while the user reads it. The
    // caller has already built `text`, so the failure reason was taken before the rollback.
    posting.rollback();
    message(text + "|Archivo: " + GLO_ARCHIVOASCII + "|" + pami_answers::kNothingChanged, "Error",
            MessageIcon::Exclamation);
    return false;
  };
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return refuse("No se pudo abrir la base de datos: " + dataFailureText());
  std::unique_ptr<db::Statement> move = connection->prepare(pami_answers::kMoveStatement);
  if (!move) return refuse("No se pudo preparar la actualización de los remitos: " + connection->lastError().message);
  GLO_QUERY = std::string(pami_answers::kMoveStatement);
  const std::string type = clip(Loc_Id_Tipo_Cbte);
  long line = 0;
  const auto unmoved = [&](std::string why) {
    ++unmovedCount_;
    if (firstUnmoved_.size() < pami_answers::kNamedUnmoved) firstUnmoved_.push_back({line, std::move(why)});
  };
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    // Counted before the blank-cell test, so the numbers told to the user match the lines read
    // from the file, skipped ones included. Loc_Tot leaves the skipped ones out.
    ++line;
    const std::array<std::string, pami_answers::kCells> cells = pami_answers::cells(ARC.RECORD, separator);
    if (trim(cells[0]).empty()) continue;
    Loc_Tot += 1;
    Reset(false);
    // kNoteCell counts from 1, so the 15th cell is index 14.
    const std::string& noteCell = cells[pami_answers::kNoteCell - 1];
    const std::optional<int32_t> number = pami_answers::voucherNumber(noteCell);
    if (!number) {
      unmoved("el remito " + quotedExactly(noteCell) + " no es un número");
      continue;
    }
    if (DebugTraceOn()) DebugTrace(0, std::to_string(line) + " -> remito " + std::to_string(*number));
    move->reset();
    // The order must follow the "?" marks of kMoveStatement, the new state before the required
    // one: validation binds 17, then 1. Marks are numbered from 1, hence i + 1 below.
    const std::vector<db::Value> values = {db::Value(run_.newState), db::Value(run_.requiredState),
                                           db::Value(int64_t{Loc_Id_Cliente}), db::Value(type),
                                           db::Value(int64_t{*number})};
    for (size_t i = 0; i < values.size(); ++i) move->bind(static_cast<int>(i + 1), values[i]);
    move->step();
    if (move->failed()) {
      return refuse("La línea " + std::to_string(line) + " del archivo (remito " + std::to_string(*number) +
                    ") no se pudo aplicar: " + move->error().message);
    }
    // No matching note is not a database error. A second line naming the same note also ends here,
    // because the first has already changed its state within this posting.
    if (move->changes() == 0) {
      unmoved("ningún remito " + std::to_string(*number) + " del cliente y tipo elegidos está en estado " +
              std::to_string(run_.requiredState));
    }
  }
  // Any nonzero result ends the loop, but only this code means the end of the file. Without the
  // test, a read failure midway would commit the lines before it.
  if (rc != kErrRecordNotAvailable) {
    return refuse("No se pudo leer el archivo después de la línea " + std::to_string(line) + ": " +
                  dataFailureText());
  }
  return true;
}

void PamiAnswerWindow::showOutcome() const {
  if (unmovedCount_ == 0) {
    message("Proceso finalizado con éxito.", "FIN PROCESO");
    return;
  }
  std::string text = "Proceso finalizado: " + std::to_string(unmovedCount_) + " de " + std::to_string(Loc_Tot.toInt64()) +
                     " líneas no cambiaron ningún remito.";
  for (const Unmoved& u : firstUnmoved_) text += "|Línea " + std::to_string(u.line) + ": " + u.why + ".";
  // The count covers every unmoved line but the list stops at ten: with 12 unmoved, ten are named
  // and the box adds "y 2 líneas más."
  if (static_cast<size_t>(unmovedCount_) > firstUnmoved_.size())
    text += "|y " + std::to_string(unmovedCount_ - static_cast<long>(firstUnmoved_.size())) + " líneas más.";
  message(text, "FIN PROCESO", MessageIcon::Exclamation);
}

// Both procedures run the same window class, and only the constant passed tells them apart.
void Validacion_PAMI() { runProcedureWindow<PamiAnswerWindow>(pami_answers::kValidation); }
void Reconfirmacion_PAMI() { runProcedureWindow<PamiAnswerWindow>(pami_answers::kReconfirmation); }

}  // namespace tolv
