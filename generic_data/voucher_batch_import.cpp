// The batch imports' line cutting, cell readings and window.
#include "generic_data/voucher_batch_import.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "frame/data/batch_number.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "frame/skeleton/window_steps.h"
#include "frame/skeleton/import_file.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv::voucher_batch {

namespace {

// The window's controls.
constexpr int kTipoCbte = 3;
constexpr int kTipoCbteLookup = 4;
constexpr int kFechaDesde = 7;
constexpr int kCalendario = 8;
constexpr int kSalir = 14;
constexpr int kProcesar = 15;

constexpr const char* kNothingImported = "No se importó ningún comprobante.";

// Cells are numbered from 1, as in the messages to the user, so n must lie between 1 and the
// window's cell count.
const std::string& cell(const Cells& cells, int n) { return cells[static_cast<size_t>(n - 1)]; }

std::string label(int n, const char* what) { return "la celda " + std::to_string(n) + " (" + what + ")"; }

// Empty text does not count as digits, so a caller that gets true may convert the text without a
// separate test for emptiness.
bool digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Two digits at `at` of `text`, or -1.
int twoDigits(std::string_view text, size_t at) {
  // A position past the end also gives -1, so callers may ask before they have checked the length.
  // In "07/03/2024", position 3 gives 3.
  if (at + 2 > text.size() || !digits(text.substr(at, 2))) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// A parsed number, or nullopt (with the problem) when the cell holds none.
std::optional<Decimal> number(const Cells& cells, int n, const char* what, std::string& problem) {
  const std::string t = trim(cell(cells, n));
  // An empty cell is a valid 0, not a problem; only text that does not read as a number is
  // refused.
  if (t.empty()) return Decimal(0);
  // Text that passes isNumeric can still fail to parse. An overflow gets its own message, while an
  // invalid argument falls through to the common "no es un número" below.
  if (isNumeric(t)) {
    try {
      return Decimal::parse(t);
    } catch (const DecimalOverflow&) {
      problem = label(n, what) + " es demasiado grande: " + quotedExactly(cell(cells, n));
      return std::nullopt;
    } catch (const std::invalid_argument&) {
    }
  }
  problem = label(n, what) + " no es un número: " + quotedExactly(cell(cells, n));
  return std::nullopt;
}

}  // namespace

// Quotes are dropped and protect nothing: with ';' and a count of 4, the record a;"b;c" gives a,
// b, c and an empty cell. The result has exactly `count` cells whatever the line holds, which is
// what lets the readers index it by number.
Cells splitCells(std::string_view record, char separator, size_t count) {
  Cells cells(count);
  std::string current;
  size_t filled = 0;
  // The separators and the quote are ASCII, never a byte of a longer UTF-8
  // character; the 100 characters of a cell are counted as characters.
  const auto store = [&] {
    // Pieces beyond the count are dropped without a problem, and each kept one is cut to kCellSize
    // characters.
    if (filled < count) cells[filled] = sub(current, 1, kCellSize);
    ++filled;
    current.clear();
  };
  for (char c : clip(record)) {
    if (c == separator) {
      store();
    } else if (c != '"') {
      current += c;
    }
  }
  // The last piece has no separator after it and would be lost without this call.
  store();
  return cells;
}

std::string readDecimal(const Cells& cells, int n, const char* what, Decimal& value) {
  std::string problem;
  std::optional<Decimal> read = number(cells, n, what, problem);
  if (!read) return problem;
  // The number parsed well, but the caller's Decimal has its own precision, so the assignment can
  // still overflow; that becomes a message instead of an exception leaving the import.
  try {
    value = *read;
  } catch (const DecimalOverflow&) {
    return label(n, what) + " es demasiado grande: " + quotedExactly(cell(cells, n));
  }
  return {};
}

std::string readWhole(const Cells& cells, int n, const char* what, int32_t& value) {
  std::string problem;
  std::optional<Decimal> read = number(cells, n, what, problem);
  if (!read) return problem;
  // Compares the value with its whole part, so 12.0 is accepted as 12 and 12.5 is refused.
  if (!(read->integral() == *read)) return label(n, what) + " no es un número entero: " + quotedExactly(cell(cells, n));
  // The range is tested before the conversion, so 2147483648 is refused rather than turned into
  // another number by the cast.
  if (*read > Decimal(int64_t{2147483647}) || *read < Decimal(int64_t{-2147483647} - 1))
    return label(n, what) + " es demasiado grande: " + quotedExactly(cell(cells, n));
  value = static_cast<int32_t>(read->toInt64());
  return {};
}

std::string readDayMonthYear(const Cells& cells, int n, const char* what, DayNumber& value) {
  const std::string t = trim(cell(cells, n));
  // Zero stands for no date. It is set first so that an empty or refused cell never leaves the
  // previous line's date behind.
  value = 0;
  if (t.empty()) return {};
  // The length must be exactly 10, so "7/3/2024" is refused and "07/03/2024" passes. The year's
  // digits are checked here because std::stoi would throw on other text.
  if (t.size() == 10 && t[2] == '/' && t[5] == '/' && digits(t.substr(6, 4))) {
    const int day = twoDigits(t, 0);
    const int month = twoDigits(t, 3);
    const int year = std::stoi(t.substr(6, 4));
    // Testing for more than 0 refuses both "00" and the -1 that twoDigits gives for text that is
    // no number.
    if (day > 0 && month > 0 && isValidDate(year, month, day)) value = makeDate(month, day, year);
  }
  if (value == 0) return label(n, what) + " no es una fecha dd/mm/aaaa: " + quotedExactly(cell(cells, n));
  return {};
}

std::string readIsoDate(const Cells& cells, int n, const char* what, DayNumber& value, TimeNumber* time) {
  const std::string t = trim(cell(cells, n));
  value = 0;
  if (time) *time = 0;
  if (t.empty()) return {};
  const std::string refused = label(n, what) + (time ? " no es una fecha aaaa-mm-dd hh:mm:ss: " : " no es una fecha aaaa-mm-dd: ") +
                              quotedExactly(cell(cells, n));
  // The length is tested first, so the characters at 4 and 7 exist when they are looked at.
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !digits(t.substr(0, 4))) return refused;
  const int month = twoDigits(t, 5);
  const int day = twoDigits(t, 8);
  const int year = std::stoi(t.substr(0, 4));
  if (month <= 0 || day <= 0 || !isValidDate(year, month, day)) return refused;
  TimeNumber hour = 0;
  if (t.size() > 10) {
    // Only a time of day may follow the date, and only where it is asked for.
    const std::string rest = t.substr(10);
    // The text is longer than 10 characters here, so rest has a first character. A blank or 'T'
    // must part the date from the time, and a reader called without `time` refuses whatever
    // follows the date.
    if (!time || (rest[0] != ' ' && rest[0] != 'T')) return refused;
    const std::string clock = trim(rest.substr(1));
    const int h = twoDigits(clock, 0);
    const int m = twoDigits(clock, 3);
    const int s = twoDigits(clock, 6);
    // Seconds are required and a fraction is accepted but dropped: "14:05:09.250" gives 14:05:09,
    // while "14:05" is refused.
    const bool shape = clock.size() >= 8 && clock[2] == ':' && clock[5] == ':' &&
                       (clock.size() == 8 || (clock[8] == '.' && digits(clock.substr(9))));
    if (!shape || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return refused;
    hour = makeTime(h, m, s);
  }
  // The results are written only when the whole cell has been accepted, so a good date with a bad
  // time leaves both at 0.
  value = makeDate(month, day, year);
  if (time) *time = hour;
  return {};
}

// ---------------------------------------------------------------- the window

bool fetchProduct(std::string_view id) {
  // On success the product stays in PRO, where startProductLine takes the description from; call
  // this first.
  ACCESS_PRODUCTOS.Clear();
  PRO.Id_Producto = sub(clip(id), 1, 14);
  return ACCESS_PRODUCTOS.Fetch(PRODUCTOS_Record::PORID) == 0;
}

void startProductLine(int16_t number, std::string_view product, const Decimal& quantity) {
  // Clears the record so nothing of an earlier product line remains, then fills what both imports
  // share. CBT must hold the voucher and PRO the product. The caller adds its own fields and does
  // the insert.
  ACCESS_CBTES_ITEMS.Clear();
  CBTI.Id_Trans = CBT.Id_Trans;
  CBTI.Nro_Linea = number;
  CBTI.Id_Producto = sub(clip(product), 1, 14);
  CBTI.Tipo_Linea = 2;
  CBTI.Descripcion_Producto = PRO.Descripcion_Detallada;
  CBTI.Cantidad = quantity;
  CBTI.Cantidad2 = quantity;
  CBTI.Estado = "A";
  CBTI.Fecha = CBT.Fecha;
}

BatchImportWindow::BatchImportWindow(std::string_view procedureName, std::string_view windowDefinition,
                                     std::string typeCondition, size_t cellCount)
    : PlainProcedure(procedureName, windowDefinition), typeCondition_(std::move(typeCondition)), cellCount_(cellCount) {
  bind("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 20));
  bind("Loc:Tot", VarRef::decimal(Loc_Tot));
  bind("CBTT:Descripcion", VarRef::text(CBTT.Descripcion, 100));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  CancelControl = kSalir;
  addCalendarButton(kFechaDesde, kCalendario);
  // The condition given by the derived window limits which voucher types the user can pick; it is
  // read each time the picker opens.
  addPicker([this] { CBTES_TIPOS_ELEGIRCONFILTRO(0, typeCondition_); });
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_CLIENTES, &ACCESS_CBTES_ITEMS, &ACCESS_PRODUCTOS, &ACCESS_CBTES_LOTES, &ACCESS_CBTES_TIPOS,
              &ACCESS_CLIENTES_SUC, &ACCESS_TRANSACCIONES});
}

void BatchImportWindow::InitOwnControls() {
  // These windows' date carries the hint in its tip only.
  giveCalendarHint(window(), kFechaDesde, kCalendario, CalendarHintIn::Tip);
}

void BatchImportWindow::ControlAccepted(int control) {
  if (control == kTipoCbte) typeEntryAccepted();
  if (control == kTipoCbteLookup) typeButtonAccepted();
  if (dateWithCalendarAccepted(*this, control, kFechaDesde, kCalendario, Loc_FechaDesde)) return;
  if (control == kProcesar) import();
}

void BatchImportWindow::typeEntryAccepted() {
  // A blank type is accepted here without a lookup or a picker.
  if (clip(Loc_Id_Tipo_Cbte).empty()) return;
  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = Loc_Id_Tipo_Cbte;
  if (ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) != 0) {
    CBTT.Id_Tipo_Cbte = Loc_Id_Tipo_Cbte;
    // An unknown type opens the picker. If the user leaves it without choosing, focus returns to
    // the entry and the typed text stays.
    if (Run(1, kSelectRecord) != kRequestCompleted) {
      window().select(kTipoCbte);
      return;
    }
    Loc_Id_Tipo_Cbte = sub(CBTT.Id_Tipo_Cbte, 1, 4);
  }
  Reset(false);
}

void BatchImportWindow::typeButtonAccepted() {
  Update();
  CBTT.Id_Tipo_Cbte = Loc_Id_Tipo_Cbte;
  // The type changes only when a record was chosen; a cancelled picker keeps the current one.
  if (Run(1, kSelectRecord) == kRequestCompleted) Loc_Id_Tipo_Cbte = sub(CBTT.Id_Tipo_Cbte, 1, 4);
  Reset(true);
}

// ---------------------------------------------------------------- the run

void BatchImportWindow::import() {
  Update();
  if (!confirmImport("Esta seguro que desea importar los Cbtes. desde un archivo de Texto?")) return;
  // Held in a local until a file has been chosen and found, so a cancelled run leaves the window's
  // separator_ as it was.
  const char separator = askFieldSeparator();
  if (!chooseImportFile("CSV|*.CSV|Todos|*.*")) return;
  fileName_ = GLO_ARCHIVOASCII;
  if (!importFileFound()) return;
  separator_ = separator;

  // The batch and every voucher are one posting: it commits after the last
  // line, and rolls back on every other way out.
  Transaction posting;
  if (!posting.active()) {
    message("No se pudo iniciar la importación.|" + dataFailureText(), "Error", MessageIcon::Exclamation);
    return;
  }
  // Runs from the same window share one batch. It is created inside the posting, and batchCreated_
  // is set only after a commit, so a run that was rolled back leads the next one to create the
  // batch again.
  if (!batchCreated_ && !createBatch()) return;
  long counted = 0;
  const bool read = readFile(posting, counted);
  if (read) {
    // The batch counts every voucher it holds, this window's earlier runs too.
    CBTES_LOTES_Record kept = batch_;
    // With 120 vouchers from earlier runs and 30 in this one the batch goes to 150. If the update
    // or the commit fails, `kept` brings the count in memory back to 120, in step with the
    // database.
    batch_.Cantidad += Decimal(int64_t{counted});
    CBTL = batch_;
    if (ACCESS_CBTES_LOTES.Update() != 0) {
      batch_ = kept;
      refused("No se pudo completar el lote " + clip(batch_.Lote) + ".|" + dataFailureText());
    } else if (posting.commit() != 0) {
      batch_ = kept;
      refused("No se pudo registrar el lote " + clip(batch_.Lote) + ".|" + dataFailureText());
    } else {
      batchCreated_ = true;
      message("Proceso finalizado con éxito.", "FIN PROCESO");
      return;
    }
  }
  // Reached when the reading, the batch update or the commit failed; each has already shown its
  // own message.
  posting.rollback();
  // Nothing of the run was kept.
  Loc_Tot = 0;
  Reset(false);
}

bool BatchImportWindow::createBatch() {
  // A number a batch already has gets the time, and a counter when that is
  // taken too, always within the number's 20 characters.
  const std::optional<std::string> free = freeBatchNumber(Loc_Pedido, clockTime());
  if (!free) {
    refused("No se pudo elegir el número del lote " + clip(Loc_Pedido) + ".|" + dataFailureText());
    return false;
  }
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = *free;
  CBTL.Id_Tipo_Con = toShort(GetParam("Tipo_Con_ImpCbte").asLong());
  CBTL.Fecha = today();
  CBTL.Fecha_Desde = Loc_FechaDesde;
  CBTL.Fecha_Hasta = Loc_FechaDesde;
  CBTL.Descripcion = sub("IMPORTACION LOTE DE CBTES: " + *free, 1, 50);
  CBTL.Id_Lote_Tipo = toShort(GetParam("Lote_Tipo_ImpCbte").asLong());
  if (ACCESS_CBTES_LOTES.Insert() != 0) {
    refused("No se pudo crear el lote " + *free + ".|" + dataFailureText());
    return false;
  }
  // Keeps a copy of the inserted record: postLine takes the batch number from it, and import()
  // raises its count and writes it back at the end.
  batch_ = CBTL;
  return true;
}

// Posts the file line by line and returns true only when its end was reached with no failure. The
// first bad line stops the run, and import() then rolls back the vouchers already posted.
bool BatchImportWindow::readFile(Transaction& posting, long& counted) {
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    refused("No se pudo abrir el archivo a importar.|Archivo: " + fileName_ + "|" + dataFailureText());
    return false;
  }
  // Closes the file on each return below, the early ones included.
  struct FileCloser {
    ~FileCloser() { ACCESS_ARCHIVOASCII.Close(); }
  } closer;
  ACCESS_ARCHIVOASCII.Set();
  Loc_Tot = 0;
  Reset(false);
  // postLine takes its transaction ids from this posting. The pointer refers to a local of
  // import(), so it is valid only during the run.
  posting_ = &posting;
  long lineNumber = 0;
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++lineNumber;
    if (DebugTraceOn()) DebugTrace(0, std::to_string(lineNumber) + " -> " + clip(ARC.RECORD));
    const std::string control = controlCharacterProblem(clip(ARC.RECORD));
    const Cells cells = splitCells(ARC.RECORD, separator_, cellCount_);
    // A line whose first cell is blank is skipped even when other cells hold text. One with a
    // control character is not skipped, so that it gets reported below.
    if (control.empty() && trim(cells[0]).empty()) continue;
    ++counted;
    Loc_Tot = Decimal(int64_t{counted});
    Reset(false);
    std::string problem = control.empty() ? readLine(cells) : control;
    if (!problem.empty()) {
      refused("La línea " + std::to_string(lineNumber) + " del archivo no se puede leer: " + problem +
              ".|Archivo: " + fileName_);
      return false;
    }
    if (std::string failure = postLine(); !failure.empty()) {
      // The colon keeps "Cbtes_Items:" failures out: only a refused voucher record shows this
      // extra message before the general one.
      if (failure.rfind("Cbtes:", 0) == 0) message("ERROR AL AGREGAR CBTE");
      refused("La línea " + std::to_string(lineNumber) + " del archivo no se pudo registrar: " + failure +
              ".|Archivo: " + fileName_);
      return false;
    }
  }
  // Next() ends the loop at the end of the file and on a read error alike. Without this test, a
  // file that broke off halfway would be committed as if it were complete.
  if (rc != kErrRecordNotAvailable) {
    refused("No se pudo leer el archivo a importar después de la línea " + std::to_string(lineNumber) +
            ".|Archivo: " + fileName_ + "|" + dataFailureText());
    return false;
  }
  return true;
}

// Writes one voucher in a fixed order: the transaction row that gives the id, the voucher with
// what its type and client supply, then the derived window's product lines. An empty result means
// success; otherwise the text starts with the name of the table that failed.
std::string BatchImportWindow::postLine() {
  const int64_t idTrans = posting_->newId("Transacciones", "Id_Trans");
  // The id is stored in 32 bits, so a larger one is refused before the cast, as is the 0 or less
  // of a failed request.
  if (idTrans <= 0 || idTrans > 2147483647) return "Transacciones: " + dataFailureText();
  ACCESS_TRANSACCIONES.Clear();
  TRANS.Id_Trans = static_cast<int32_t>(idTrans);
  TRANS.Fecha = today();
  TRANS.Hora = clockTime();
  // With a user number of -1 the transaction is written without a user.
  if (int32_t user = Security.UserNumber(); user != -1) TRANS.Id_Usuario = toShort(user);
  if (ACCESS_TRANSACCIONES.Insert() != 0) return "Transacciones: " + dataFailureText();

  // A missing type or client is not refused: what the voucher takes from it
  // stays cleared.
  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = Loc_Id_Tipo_Cbte;
  if (ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) != 0) ACCESS_CBTES_TIPOS.Clear();
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = clientOfLine();
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) ACCESS_CLIENTES.Clear();

  ACCESS_CBTES.Clear();
  ACCESS_CBTES.SetNull("Ref_Externa");
  ACCESS_CBTES.SetNull("Flag_Pago");
  CBT.Id_Trans = static_cast<int32_t>(idTrans);
  CBT.Id_Tipo_Cbte = Loc_Id_Tipo_Cbte;
  CBT.Lote = batch_.Lote;
  CBT.Id_Cliente = clientOfLine();
  CBT.Id_Vendedor = CLI.Id_Vendedor;
  CBT.Id_Estado_Cbte = CBTT.Id_Estado_Inicial;
  CBT.Id_Iva = CLI.Id_Iva;
  CBT.Id_Moneda = CLI.Id_Moneda;
  CBT.Destinatario = CLI.Razon_Social;
  // Runs after the common fields are set, so a derived window may read or replace them, and before
  // the insert, so that its values are stored. The dates it sets are also the ones
  // startProductLine copies.
  fillVoucher();
  if (ACCESS_CBTES.Insert() != 0) return "Cbtes: " + dataFailureText();
  return writeLines();
}

void BatchImportWindow::refused(const std::string& text) {
  message(text + "|" + kNothingImported, "Error", MessageIcon::Exclamation);
}

}  // namespace tolv::voucher_batch
