// Cargos:Importar: the window P29$WINDOW, its lookups and calendars, and
// the import of the charges file into one batch.
#include "member_accounts/cargos_importar.h"


#include "frame/lifetime/debug_trace.h"
#include "frame/skeleton/import_file.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/bancos.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_lotes_errores.h"
#include "platform/dictionary/cbtes_lotes_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv {

namespace charges {

namespace {

// Has to agree with the LIKE pattern in MemberSearch::statement(): a different suffix here would
// make add() find nothing in the rows that query brings.
constexpr std::string_view kMemberSuffix = "-00";
// readChargeLine() and MemberSearch::add() both cut documents to this length, so the file's text
// and the map's keys can be compared whole.
constexpr size_t kDocumentLength = 5;

// The amount's text as cents; nullopt (with the problem, quoting the
// amount as the file holds it) when it is not a whole number of cents.
std::optional<Decimal> cents(std::string_view text, std::string_view asInFile, std::string& problem) {
  // Blanks are dropped at the ends only; one between digits fails the digit test below and refuses
  // the line.
  const std::string digits = trim(text);
  size_t at = 0;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    at = 1;
  }
  // Reached for an empty text and for a sign standing alone.
  if (at == digits.size()) {
    problem = "no tiene importe";
    return std::nullopt;
  }
  // At most 10 digits: a short line ends at 61 characters, the long
  // form's amount has 8.
  __int128 units = 0;
  for (size_t i = at; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') {
      problem = "el importe \"" + trim(asInFile) + "\" no es un número";
      return std::nullopt;
    }
    units = units * 10 + (digits[i] - '0');
  }
  // The digits are already cents, so no decimal point is looked for: "15025" becomes 150.25 and
  // "-150" becomes -1.50.
  return Decimal::fromUnits(negative ? -units : units, 2);
}

}  // namespace

// The line's length alone decides which of two column layouts is read. The result holds either a
// charge or the problem that names what is wrong, and readFile() tells them apart by whether
// reading.line is set.
LineReading readChargeLine(std::string_view record) {
  LineReading reading;
  // Trailing blanks go before the length is taken; otherwise padding could make a short line pass
  // for a long one.
  const std::string line = clip(record);
  const long length = static_cast<long>(charLength(line));
  ChargeLine charge;
  std::string amountText;
  std::string asInFile;
  if (length > kShortLineLength) {
    // Long layout: document in columns 7 to 11, amount in columns 55 to 62. Commas are not joined
    // here, so one in the amount makes cents() refuse it.
    charge.document = sub(line, 7, kDocumentLength);
    amountText = asInFile = sub(line, 55, 8);
  } else {
    charge.document = alignLeft(sub(line, 1, kDocumentLength), kDocumentLength);
    // This test also keeps the length given to sub() below at 1 or more: a line of exactly 52
    // characters yields a one-character amount.
    if (length < 52) {
      reading.problem = "no llega al importe (posición 52)";
      return reading;
    }
    // The pieces before the first comma and between the first and the
    // second are joined; what follows the second comma does not count.
    const std::string text = asInFile = sub(line, 52, length - 51);
    const size_t first = text.find(',');
    if (first == std::string::npos) {
      amountText = text;
    } else {
      const size_t second = text.find(',', first + 1);
      // With "150,25,9" the commas are at 3 and 6, so "150" and the two characters "25" give
      // "15025", that is 150.25. Without a second comma the rest of the text is taken.
      amountText = text.substr(0, first) +
                   text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
  }
  // The joined text is what gets converted, while asInFile still has its commas, so the message
  // shows what the user will find in the file.
  std::optional<Decimal> amount = cents(amountText, asInFile, reading.problem);
  if (!amount) return reading;
  charge.amount = *amount;
  reading.line = std::move(charge);
  return reading;
}

// The order matters as much as the filter: add() keeps the first member it is given for a
// document, so without ORDER BY the winner among duplicates would depend on how the database
// happens to return the rows.
std::string MemberSearch::statement() {
  return "SELECT Id_Cliente, Id_Cliente_Externo FROM Clientes WHERE Id_Cliente_Externo LIKE '%-00%' "
         "ORDER BY Id_Cliente_Externo, Id_Cliente";
}

void MemberSearch::add(int32_t member, std::string_view number) {
  // Every place where "-00" follows five characters names a document; the
  // first member given for a document (the smallest number) keeps it.
  const std::string folded = upper(number);
  // The search resumes one character further on, so a number can give several keys: "12345-00-00"
  // is filed under "12345" and also under "45-00".
  for (size_t at = folded.find(kMemberSuffix); at != std::string::npos; at = folded.find(kMemberSuffix, at + 1)) {
    const std::string before = folded.substr(0, at);
    if (charLength(before) < kDocumentLength) continue;
    // sub() counts from 1, hence the added 1: for "A-12345-00" the text before the suffix has 7
    // characters, start is 3 and the key is "12345".
    const long start = static_cast<long>(charLength(before) - kDocumentLength) + 1;
    // emplace() leaves an existing key alone, which is what lets the first member keep the
    // document; an assignment would hand it to the last one.
    members_.emplace(sub(before, start, kDocumentLength), member);
  }
}

// Folds to upper case just as add() does, then compares the whole key. An unknown document gives
// 0, which takeLine() treats as no member.
int32_t MemberSearch::find(std::string_view document) const {
  auto found = members_.find(upper(document));
  return found == members_.end() ? 0 : found->second;
}

}  // namespace charges

namespace {

// The window's controls.
constexpr int kTipoCbte = 3;
constexpr int kTipoCbteLookup = 4;
constexpr int kFechaCbtes = 7;
constexpr int kFechaCbtesCalendar = 8;
constexpr int kFechaAcreditacion = 10;
constexpr int kFechaAcreditacionCalendar = 11;
constexpr int kLoteTipo = 13;
constexpr int kLoteTipoLookup = 14;
constexpr int kProducto = 19;
constexpr int kProductoLookup = 20;
constexpr int kProcesar = 25;
constexpr int kSalir = 26;

// The pickers, by their number in Run.
constexpr uint16_t kVoucherTypePicker = 1;
constexpr uint16_t kBatchTypePicker = 2;
constexpr uint16_t kProductPicker = 3;

constexpr const char* kNothingImported = "No se importó ningún comprobante.";

}  // namespace

CargosImportar::CargosImportar() : PlainProcedure("Cargos:Importar", "P29$WINDOW") {
  bind("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:Fecha_Acreditacion", VarRef::date(Loc_Fecha_Acreditacion));
  bind("Loc:Id_Lote_Tipo", VarRef::shortInt(Loc_Id_Lote_Tipo));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  bind("Loc:Id_Producto", VarRef::text(Loc_Id_Producto, 19));
  bind("Loc:Tot", VarRef::decimal(Loc_Tot));
  bind("CBTT:DESCRIPCION", VarRef::text(CBTT.Descripcion, 100));
  bind("CBTLT:DESCRIPCION", VarRef::text(CBTLT.Descripcion, 50));
  bind("PRO:DESCRIPCION_DETALLADA", VarRef::text(PRO.Descripcion_Detallada, 100));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  remember("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  CancelControl = kSalir;
  addCalendarButton(kFechaCbtes, kFechaCbtesCalendar);
  addCalendarButton(kFechaAcreditacion, kFechaAcreditacionCalendar);
  // The three pickers are added in the order of kVoucherTypePicker, kBatchTypePicker and
  // kProductPicker. lookupOf() refers to them by those numbers, so keep both in step.
  addPicker([] { CBTES_TIPOS_ELEGIRCONFILTRO(0, "(A.Compromete_Remitos IN(1,-1))"); });
  addPicker([] { CBTES_LOTES_TIPOS_ELEGIR(); });
  addPicker([] { PRODUCTOS_ELEGIR(); });
  openTables({&RELATE_BANCOS, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_LOTES_TIPOS, &ACCESS_CBTES_LOTES_ERRORES, &ACCESS_CBTES_APLICA, &ACCESS_BANCOS_CTAS,
              &ACCESS_VALORES_MOV, &ACCESS_CLIENTES, &ACCESS_CBTES, &ACCESS_CBTES_ITEMS, &ACCESS_VALORES,
              &ACCESS_PRODUCTOS, &ACCESS_BANCOS_CTAS_MOV, &ACCESS_CBTES_LOTES, &ACCESS_CBTES_TIPOS,
              &ACCESS_CLIENTES_SUC, &ACCESS_TRANSACCIONES});
}

void CargosImportar::InitOwnControls() {
  giveCalendarHint(window(), kFechaCbtes, kFechaCbtesCalendar);
  giveCalendarHint(window(), kFechaAcreditacion, kFechaAcreditacionCalendar);
}

void CargosImportar::ControlAccepted(int control) {
  // The date entries and their calendar buttons are tried first; a true result means the control
  // has been dealt with and the switch is skipped.
  if (dateWithCalendarAccepted(*this, control, kFechaCbtes, kFechaCbtesCalendar, Loc_FechaDesde)) return;
  if (dateWithCalendarAccepted(*this, control, kFechaAcreditacion, kFechaAcreditacionCalendar, Loc_Fecha_Acreditacion))
    return;
  switch (control) {
    case kTipoCbte:
    case kLoteTipo:
    case kProducto:
      return lookupEntryAccepted(*this, lookupOf(control));
    case kTipoCbteLookup:
    case kLoteTipoLookup:
    case kProductoLookup:
      return lookupButtonAccepted(*this, lookupOf(control));
    case kProcesar:
      return import();
    default:
      return;
  }
}

// The entry that a control (the entry or its lookup button) looks up in a table.
KeyLookup CargosImportar::lookupOf(int control) {
  // An entry and its button get the same description: the entry's control, its picker, whether it
  // is empty, then how to set the key, fetch the record and copy the found key back.
  if (control == kTipoCbte || control == kTipoCbteLookup) {
    return {kTipoCbte, kVoucherTypePicker, clip(Loc_Id_Tipo_Cbte).empty(),
            [this] { CBTT.Id_Tipo_Cbte = sub(Loc_Id_Tipo_Cbte, 1, 4); },
            [] { return ACCESS_CBTES_TIPOS.Fetch(CBTES_TIPOS_Record::PORID) == 0; },
            [this] { Loc_Id_Tipo_Cbte = sub(CBTT.Id_Tipo_Cbte, 1, 4); }};
  }
  if (control == kLoteTipo || control == kLoteTipoLookup) {
    return {kLoteTipo, kBatchTypePicker, Loc_Id_Lote_Tipo == 0, [this] { CBTLT.Id_Lote_Tipo = Loc_Id_Lote_Tipo; },
            [] { return ACCESS_CBTES_LOTES_TIPOS.Fetch(CBTES_LOTES_TIPOS_Record::PORID) == 0; },
            [this] { Loc_Id_Lote_Tipo = CBTLT.Id_Lote_Tipo; }};
  }
  // Whatever is not a voucher type or batch type control ends up here as the product, so a new
  // lookup needs its own branch above.
  return {kProducto, kProductPicker, clip(Loc_Id_Producto).empty(),
          [this] { PRO.Id_Producto = sub(Loc_Id_Producto, 1, 14); },
          [] { return ACCESS_PRODUCTOS.Fetch(PRODUCTOS_Record::PORID) == 0; },
          [this] { Loc_Id_Producto = sub(PRO.Id_Producto, 1, 19); }};
}

// ---------------------------------------------------------------- the import

void CargosImportar::refused(const std::string& why) {
  const std::string text = why + "|" + kNothingImported;
  // The rollback comes before the box, so the write transaction is not held open while someone
  // reads it. Some callers have already rolled back, and begin() may have failed, so rollback()
  // must cope with both.
  if (open_) open_->rollback();
  message(text, "Error", MessageIcon::Exclamation);
}

// Both questions come before the batch begins, so declining either leaves the data untouched.
// After that the members are loaded, the file is read line by line, and the commit comes last.
void CargosImportar::import() {
  Update();
  if (!confirmImport("Esta seguro que desea importar los Cbtes. desde un archivo de Texto?")) return;
  if (!chooseExistingImportFile("Txt|*.txt|Todos|*.*")) return;

  // The batch, every voucher and every error row are one posting: it
  // commits after the last line and rolls back on every other way out.
  member::MemberBatch batch(member::kCharge);
  open_ = &batch;
  // Clears open_ on every return, so refused() cannot reach a batch that no longer exists. It is
  // declared after the batch and therefore destroyed before it; a refused() in a return statement
  // still finds the pointer set.
  struct Closed {
    member::MemberBatch*& open;
    ~Closed() { open = nullptr; }
  } closed{open_};
  member::BatchRequest request;
  request.voucherType = Loc_Id_Tipo_Cbte;
  request.number = Loc_Pedido;
  // The window has one voucher date, so the period starts and ends on it.
  request.from = Loc_FechaDesde;
  request.to = Loc_FechaDesde;
  request.credited = Loc_Fecha_Acreditacion;
  request.batchType = Loc_Id_Lote_Tipo;
  request.product = Loc_Id_Producto;
  if (!batch.begin(request) || !batch.openBatch()) return refused(batch.failure());

  charges::MemberSearch members;
  // All members are read into memory once, so matching a line's document needs no query of its
  // own.
  if (forEachRow(
          charges::MemberSearch::statement(), "No se pudieron leer los socios.|",
          [&members] {
            members.add(static_cast<int32_t>(longFromText(SQL.COL(1))), SQL.COL(2));
            return true;
          },
          [] { return "Socio " + SQL.COL(1); }, kNothingImported) != kLevelBenign) {
    // forEachRow() was handed the failure texts, so only the rollback is left to do; refused()
    // would put up another box.
    batch.rollback();
    return;
  }
  // On false, readFile() has already rolled back and told the user.
  if (!readFile(batch, members)) return;
  if (!batch.commit()) return refused(batch.failure());
  batch_ = batch.batch();

  message("Proceso finalizado.", "FIN PROCESO", MessageIcon::Tick);
  CBTES_LOTES_RPT(clip(batch_.Lote));
  Response = kRequestCompleted;
  window().post(event::kCloseWindow);
}

bool CargosImportar::readFile(member::MemberBatch& batch, const charges::MemberSearch& members) {
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    batch.rollback();
    refused("No se pudo abrir el archivo a importar.|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText());
    return false;
  }
  // Declared only once Open() has succeeded, so the file is closed on every later return and not
  // after a failed opening.
  struct FileCloser {
    ~FileCloser() { ACCESS_ARCHIVOASCII.Close(); }
  } closer;
  ACCESS_ARCHIVOASCII.Set();
  Loc_Tot = 0;
  long lineNumber = 0;
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++lineNumber;
    const std::string record = clip(ARC.RECORD);
    // A blank line (the end of a file often has one) holds no charge.
    if (trim(record).empty()) continue;
    Loc_Tot += 1;
    Reset(false);
    charges::LineReading reading = charges::readChargeLine(record);
    // A line that cannot be read as a charge ends the whole import, unlike an unknown or inactive
    // member, which takeLine() records as an error row before going on.
    if (!reading.line) {
      batch.rollback();
      refused("La línea " + std::to_string(lineNumber) + " del archivo no es un cargo: " + reading.problem +
              ".|Archivo: " + GLO_ARCHIVOASCII);
      return false;
    }
    if (!takeLine(batch, members, record, *reading.line)) {
      // The text takes batch.failure() before refused() rolls the batch back, so no separate
      // rollback stands ahead of it.
      refused("La línea " + std::to_string(lineNumber) + " del archivo no se pudo registrar.|" + batch.failure() +
              "|Archivo: " + GLO_ARCHIVOASCII);
      return false;
    }
  }
  // Running out of records is the normal end. Any other code means the file was read only in part,
  // and the lines taken so far must not be committed.
  if (rc != kErrRecordNotAvailable) {
    batch.rollback();
    refused("No se pudo leer el archivo a importar después de la línea " + std::to_string(lineNumber) +
            ".|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText());
    return false;
  }
  return true;
}

// True means the line was dealt with, whether as a voucher or as an error row; false means the
// batch could not store it, and the import stops.
bool CargosImportar::takeLine(member::MemberBatch& batch, const charges::MemberSearch& members,
                              const std::string& record, const charges::ChargeLine& charge) {
  const std::string document = " Doc.Nro.: " + charge.document;
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = members.find(charge.document);
  // The test for 0 comes first, so no fetch is tried for a document without a member. A member
  // that was in the map but can no longer be fetched is recorded the same way.
  if (CLI.Id_Cliente <= 0 || ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) {
    ACCESS_CLIENTES.Clear();
    return batch.addError(0, record, "Socio inexistente." + document, charge.amount);
  }
  if (CLI.Activo == 0) return batch.addError(CLI.Id_Cliente, record, "Socio dado de Baja." + document, charge.amount);
  if (CLI.Activo != 1) {
    // Neither active nor gone: not posted, and said so.
    return batch.addError(CLI.Id_Cliente, record,
                          "Socio con marca de activo desconocida (" + std::to_string(CLI.Activo) + ")." + document,
                          charge.amount);
  }
  member::MemberAccount account;
  account.member = CLI.Id_Cliente;
  account.memberName = CLI.Razon_Social;
  // The check comes first so that the text is not built for every charge while tracing is off.
  if (DebugTraceOn()) DebugTrace(0, "Cargo: " + std::to_string(account.member) + " " + charge.amount.toString());
  return batch.post(account, charge.amount);
}

void Cargos_Importar() { runProcedureWindow<CargosImportar>(); }

}  // namespace tolv
