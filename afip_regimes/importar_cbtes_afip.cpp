// ImportarCbtesAFIP: the window P46$WINDOW, its lookups and calendar, and
// the import of AFIP's received-vouchers file into one batch.
#include "afip_regimes/importar_cbtes_afip.h"

#include "frame/data/batch_number.h"
#include "frame/skeleton/import_file.h"
#include "frame/writer/export_forms.h"
#include "frame/skeleton/window_steps.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "platform/dictionary/bancos.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_conceptos.h"
#include "platform/dictionary/cbtes_cond_pago.h"
#include "platform/dictionary/cbtes_ctas_contables.h"
#include "platform/dictionary/cbtes_estados.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_iva.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_lotes_errores.h"
#include "platform/dictionary/cbtes_lotes_tipos.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/productos_tasaiva.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/proveedores_ctacte.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/siblings.h"

namespace tolv {

namespace {

// The window's controls.
constexpr int kLoteTipo = 3;
// In this list each entry that has a lookup or calendar button is followed by that button's
// number. The numbers must match the controls of P46$WINDOW, since ControlAccepted compares them
// with the control it is given.
constexpr int kLoteTipoLookup = 4;
constexpr int kTipoReten = 9;
constexpr int kTipoRetenLookup = 10;
constexpr int kEstado = 13;
constexpr int kEstadoLookup = 14;
constexpr int kCondPago = 17;
constexpr int kCondPagoLookup = 18;
constexpr int kIvaRI = 21;
constexpr int kIvaRILookup = 22;
constexpr int kIvaMonot = 24;
constexpr int kIvaMonotLookup = 25;
constexpr int kFechaImputacion = 27;
constexpr int kCalendario = 28;
constexpr int kMoneda = 30;
constexpr int kMonedaLookup = 31;
constexpr int kCancel = 36;
constexpr int kProcesar = 37;

// Closes the messages of runs that leave no data behind. It is a plain character pointer, so one
// side of each + must already be a std::string; that is why some messages wrap it.
constexpr const char* kNothingImported = "No se importó ningún comprobante.";

// AFIP's header names the columns: its first one ("Fecha") holds no digit,
// where a voucher line's date does.
bool isHeaderLine(std::string_view record) {
  // Without a semicolon, find gives npos and the whole record is taken as the first column.
  std::string_view first = record.substr(0, record.find(';'));
  for (char c : first)
    if (c >= '0' && c <= '9') return false;
  return true;
}

}  // namespace

// clang-format off
const ImportarCbtesAfip::Lookup ImportarCbtesAfip::kLookups[] = {
    {kLoteTipo, kLoteTipoLookup, 1, 1,
     [](const ImportarCbtesAfip& w) { return w.Loc_Id_Lote_Tipo == 0; },
     [](ImportarCbtesAfip& w) {
       // The pattern of every row: the fetch clears the buffer, sets the key and reads, so the
       // description bound to the window is that of the code entered. The two numbers after the
       // controls are the pickers of the entry and of the button.
       ACCESS_CBTES_LOTES_TIPOS.Clear();
       CBTLT.Id_Lote_Tipo = w.Loc_Id_Lote_Tipo;
       return ACCESS_CBTES_LOTES_TIPOS.Fetch(CBTES_LOTES_TIPOS_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { CBTLT.Id_Lote_Tipo = w.Loc_Id_Lote_Tipo; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Lote_Tipo = CBTLT.Id_Lote_Tipo; }},
    {kTipoReten, kTipoRetenLookup, 2, 2,
     [](const ImportarCbtesAfip& w) { return clip(w.Loc_Id_Tipo_Reten).empty(); },
     [](ImportarCbtesAfip& w) {
       ACCESS_CBTES_RETEN_TIPOS.Clear();
       // The window's text holds up to 20 characters but only the first 10 go into the key, both
       // here and when the picker opens.
       CBTRETT.Id_Tipo_Reten = sub(w.Loc_Id_Tipo_Reten, 1, 10);
       return ACCESS_CBTES_RETEN_TIPOS.Fetch(CBTES_RETEN_TIPOS_Record::PORCODIGO) == 0;
     },
     [](ImportarCbtesAfip& w) { CBTRETT.Id_Tipo_Reten = sub(w.Loc_Id_Tipo_Reten, 1, 10); },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Tipo_Reten = CBTRETT.Id_Tipo_Reten; }},
    {kEstado, kEstadoLookup, 3, 3,
     [](const ImportarCbtesAfip& w) { return w.Loc_Id_Estado_Cbte == 0; },
     [](ImportarCbtesAfip& w) {
       ACCESS_CBTES_ESTADOS.Clear();
       CBTEST.Id_Estado_Cbte = w.Loc_Id_Estado_Cbte;
       return ACCESS_CBTES_ESTADOS.Fetch(CBTES_ESTADOS_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { CBTEST.Id_Estado_Cbte = w.Loc_Id_Estado_Cbte; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Estado_Cbte = CBTEST.Id_Estado_Cbte; }},
    {kCondPago, kCondPagoLookup, 4, 4,
     [](const ImportarCbtesAfip& w) { return w.Loc_Id_Cond_Pago == 0; },
     [](ImportarCbtesAfip& w) {
       ACCESS_CBTES_COND_PAGO.Clear();
       CBTCP.Id_Cond_Pago = w.Loc_Id_Cond_Pago;
       return ACCESS_CBTES_COND_PAGO.Fetch(CBTES_COND_PAGO_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { CBTCP.Id_Cond_Pago = w.Loc_Id_Cond_Pago; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Cond_Pago = CBTCP.Id_Cond_Pago; }},
    {kIvaRI, kIvaRILookup, 5, 5,
     [](const ImportarCbtesAfip& w) { return clip(w.Loc_Id_Iva_RI).empty(); },
     [](ImportarCbtesAfip& w) {
       // This row and the next share the IVA buffer, which therefore holds whichever of the two
       // rates was read last. The codes are kept in their own Loc: variables, cut to 3 characters.
       ACCESS_IVA.Clear();
       IVA.Id_Iva = w.Loc_Id_Iva_RI;
       return ACCESS_IVA.Fetch(IVA_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { IVA.Id_Iva = w.Loc_Id_Iva_RI; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Iva_RI = sub(IVA.Id_Iva, 1, 3); }},
    {kIvaMonot, kIvaMonotLookup, 6, 5,
     [](const ImportarCbtesAfip& w) { return clip(w.Loc_Id_Iva_Monot).empty(); },
     [](ImportarCbtesAfip& w) {
       // The entry opens picker 6 and the button picker 5; both run IVAS_ELEGIR, so the user sees
       // the same list.
       ACCESS_IVA.Clear();
       IVA.Id_Iva = w.Loc_Id_Iva_Monot;
       return ACCESS_IVA.Fetch(IVA_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { IVA.Id_Iva = w.Loc_Id_Iva_Monot; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Iva_Monot = sub(IVA.Id_Iva, 1, 3); }},
    {kMoneda, kMonedaLookup, 7, 7,
     [](const ImportarCbtesAfip& w) { return clip(w.Loc_Id_Moneda_DOL).empty(); },
     [](ImportarCbtesAfip& w) {
       ACCESS_VALORES_MONEDAS.Clear();
       // This code is used for vouchers in foreign currency; those in pesos take the parameter
       // Moneda_Nacional, read in readOptions.
       VMON.Id_Moneda = w.Loc_Id_Moneda_DOL;
       return ACCESS_VALORES_MONEDAS.Fetch(VALORES_MONEDAS_Record::PORID) == 0;
     },
     [](ImportarCbtesAfip& w) { VMON.Id_Moneda = w.Loc_Id_Moneda_DOL; },
     [](ImportarCbtesAfip& w) { w.Loc_Id_Moneda_DOL = sub(VMON.Id_Moneda, 1, 3); }},
};
// clang-format on

ImportarCbtesAfip::ImportarCbtesAfip() : PlainProcedure("ImportarCbtesAFIP", "P46$WINDOW") {
  bind("Loc:Id_Lote_Tipo", VarRef::shortInt(Loc_Id_Lote_Tipo));
  bind("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  bind("Loc:Id_Tipo_Reten", VarRef::text(Loc_Id_Tipo_Reten, 20));
  bind("Loc:Id_Estado_Cbte", VarRef::shortInt(Loc_Id_Estado_Cbte));
  bind("Loc:Id_Cond_Pago", VarRef::shortInt(Loc_Id_Cond_Pago));
  bind("Loc:Id_Iva_RI", VarRef::text(Loc_Id_Iva_RI, 3));
  bind("Loc:Id_Iva_Monot", VarRef::text(Loc_Id_Iva_Monot, 3));
  bind("Loc:Fecha_Imputacion", VarRef::date(Loc_Fecha_Imputacion));
  bind("Loc:Id_Moneda_DOL", VarRef::text(Loc_Id_Moneda_DOL, 3));
  bind("Loc:Tot", VarRef::decimal(Loc_Tot));
  // The descriptions are bound straight to the record buffers, so the window shows whatever record
  // each buffer holds at the time; the lookups' fetches and pickers are what fill them.
  bind("CBTLT:Descripcion", VarRef::text(CBTLT.Descripcion, 50));
  bind("CBTRETT:Descripcion", VarRef::text(CBTRETT.Descripcion, 100));
  bind("CBTEST:Descripcion", VarRef::text(CBTEST.Descripcion, 50));
  bind("CBTCP:Descripcion", VarRef::text(CBTCP.Descripcion, 50));
  bind("VMON:Descripcion", VarRef::text(VMON.Descripcion, 50));
  // Not shown in the window: readFile stores here the voucher type of the last line that gave one,
  // and it is remembered for the user. The batch type, the perception type and the posting date
  // are not in this list, so they do not come back from the last run.
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 4));
  remember("Loc:Pedido", VarRef::text(Loc_Pedido, 50));
  remember("Loc:Id_Cond_Pago", VarRef::shortInt(Loc_Id_Cond_Pago));
  remember("Loc:Id_Iva_RI", VarRef::text(Loc_Id_Iva_RI, 3));
  remember("Loc:Id_Iva_Monot", VarRef::text(Loc_Id_Iva_Monot, 3));
  remember("Loc:Id_Estado_Cbte", VarRef::shortInt(Loc_Id_Estado_Cbte));
  remember("Loc:Id_Moneda_DOL", VarRef::text(Loc_Id_Moneda_DOL, 3));
  Navigation = 1;
  CancelControl = kCancel;
  addCalendarButton(kFechaImputacion, kCalendario);
  // The pickers are numbered from 1 in the order they are added, and kLookups refers to them by
  // that number. Inserting or moving one here means changing the numbers there.
  addPicker([] { CBTES_LOTES_TIPOS_ELEGIR(); });
  addPicker([] { RETENCIONES_TIPOS_ELEGIR(); });
  addPicker([] { CBTES_ESTADOS_ELEGIR(); });
  addPicker([] { CBTES_COND_PAGO_ELEGIR(); });
  addPicker([] { IVAS_ELEGIR(); });
  addPicker([] { IVAS_ELEGIR(); });
  addPicker([] { VALORES_MONEDAS_ELEGIR(); });
  // The tables of all the lookups and CBTES_LOTES must stay in these lists, since the window
  // fetches from them and createBatch inserts into the last.
  openTables({&RELATE_BANCOS, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_CONCEPTOS, &ACCESS_CBTES_ESTADOS, &ACCESS_CBTES_COND_PAGO, &ACCESS_PROVEEDORES,
              &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_CTAS_CONTABLES, &ACCESS_CBTES_LOTES_TIPOS,
              &ACCESS_CBTES_LOTES_ERRORES, &ACCESS_CBTES_APLICA, &ACCESS_BANCOS_CTAS, &ACCESS_PROVEEDORES_CTACTE,
              &ACCESS_VALORES_MOV, &ACCESS_CBTES_IVA, &ACCESS_CBTES_RETEN, &ACCESS_CLIENTES, &ACCESS_CBTES,
              &ACCESS_CBTES_ITEMS, &ACCESS_VALORES, &ACCESS_PRODUCTOS_TASAIVA, &ACCESS_IVA, &ACCESS_PRODUCTOS,
              &ACCESS_BANCOS_CTAS_MOV, &ACCESS_CBTES_LOTES, &ACCESS_VALORES_MONEDAS, &ACCESS_CBTES_TIPOS,
              &ACCESS_CLIENTES_SUC});
}

void ImportarCbtesAfip::InitOwnControls() {
  giveCalendarHint(window(), kFechaImputacion, kCalendario);
  // The batch type and the perception type come from the parameters at
  // every opening, whatever was chosen last time.
  Loc_Id_Lote_Tipo = toShort(GetParam("Lote_Impor_Afip").asLong());
  // Cut to the 20 characters the variable is bound with.
  Loc_Id_Tipo_Reten = sub(clip(GetParam("Tipo_Perc_a_Imput").asText()), 1, 20);
  Reset(true);
}

uint8_t ImportarCbtesAfip::Kill() {
  // The base class closes first and its result is kept, since it is what the caller gets. The
  // option is put back here, whether or not an import ran, because readFile changes it to lines
  // ended by LF alone.
  uint8_t result = PlainProcedure::Kill();
  // Every other user of the text file reads lines ended by CR LF.
  ACCESS_ARCHIVOASCII.SendOption("ENDOFRECORD = 2,13,10");
  return result;
}

void ImportarCbtesAfip::ControlAccepted(int control) {
  // A control belongs to one row at most, so the first match ends the search. The date entry and
  // its calendar button are tried next, and the process button last.
  for (const Lookup& lookup : kLookups) {
    if (control == lookup.entry) return entryAccepted(lookup);
    if (control == lookup.button) return buttonAccepted(lookup);
  }
  if (dateWithCalendarAccepted(*this, control, kFechaImputacion, kCalendario, Loc_Fecha_Imputacion)) return;
  if (control == kProcesar) import();
}

void ImportarCbtesAfip::entryAccepted(const Lookup& lookup) {
  // An empty value is let through only when its entry is not required; a required one goes on to
  // the fetch and, if nothing is found, to the picker.
  if (lookup.isEmpty(*this) && !window().control(lookup.entry).required) return;
  if (!lookup.fetch(*this)) {
    // The key is put in the buffer again after the failed fetch, so that the picker opens with the
    // value typed.
    lookup.putKey(*this);
    if (Run(lookup.entryPicker, kSelectRecord) == kRequestCompleted) {
      lookup.takeChoice(*this);
    } else {
      // Nothing was chosen: the cursor returns to the entry, so the user has to correct the value
      // or choose one.
      window().select(lookup.entry);
      return;
    }
  }
  Reset(false);
}

void ImportarCbtesAfip::buttonAccepted(const Lookup& lookup) {
  Update();
  lookup.putKey(*this);
  // A cancelled picker leaves the Loc: variable as it was. Unlike the entry, the button does not
  // move the cursor, and the window is refreshed in both cases.
  if (Run(lookup.buttonPicker, kSelectRecord) == kRequestCompleted) lookup.takeChoice(*this);
  Reset(true);
}

// ---------------------------------------------------------------- the import

void ImportarCbtesAfip::import() {
  Update();
  // Looks up the code of the rate whose Porc1 is 21, which readOptions passes to the posting.
  // XRESP returns 0 on success and leaves the first column in XR.C1; on any other result idIva21_
  // keeps the value it had.
  if (XRESP("Select TOP 1 Id_Iva from Productos_TasaIva where Porc1 = 21") == 0) idIva21_ = sub(XR.C1, 1, 20);
  // The question, the choice of the file and the reading of the options all come before the
  // transaction, so a run that ends at one of them has nothing to roll back.
  if (!confirmImport("Está seguro que desea importar los Cbtes. desde un archivo de Texto?")) return;
  if (!chooseExistingImportFile("CSV|*.csv|Todos|*.*")) return;
  afip_import::PostingOptions options;
  if (!readOptions(options)) return;

  // The batch and every voucher are one posting: it commits after the last
  // line, and rolls back on every other way out.
  Transaction posting;
  if (!posting.active()) {
    message("No se pudo iniciar la importación.|" + dataFailureText(), "Error", MessageIcon::Exclamation);
    return;
  }
  // The batch goes in before the vouchers because readFile posts each of them under its number,
  // and that number is settled only here.
  if (!createBatch()) return;
  if (!readFile(posting, options)) return;
  // Until this succeeds nothing is final, so the success message and the batch report come after
  // it.
  if (posting.commit() != 0) {
    message("No se pudo registrar el lote " + clip(batch_.Lote) + ".|" + dataFailureText() + "|" + kNothingImported,
            "Error", MessageIcon::Exclamation);
    return;
  }
  message("Proceso finalizado.", "FIN PROCESO", MessageIcon::Tick);
  CBTES_LOTES_RPT(clip(batch_.Lote));
  // Tells the caller that the import was completed; the window then closes through its own event
  // instead of from inside this method.
  Response = kRequestCompleted;
  window().post(event::kCloseWindow);
}

bool ImportarCbtesAfip::readOptions(afip_import::PostingOptions& options) {
  // The posting works from this copy, so it does not depend on the window's variables while the
  // file is read.
  options.Loc_Id_Tipo_Reten = Loc_Id_Tipo_Reten;
  options.Loc_Id_Estado_Cbte = Loc_Id_Estado_Cbte;
  options.Loc_Id_Cond_Pago = Loc_Id_Cond_Pago;
  options.Loc_Id_Iva_RI = Loc_Id_Iva_RI;
  options.Loc_Id_Iva_Monot = Loc_Id_Iva_Monot;
  options.Loc_Fecha_Imputacion = Loc_Fecha_Imputacion;
  options.Loc_Id_Moneda_DOL = Loc_Id_Moneda_DOL;
  options.idIva21 = idIva21_;
  // The parameters are read once for the whole file: they do not change
  // while it is read, and a missing one is reported once, not per line.
  try {
    // All three conversions share one handler: a parameter too large for a decimal ends the run
    // before any batch exists.
    options.tasaIva1 = GetParam("Tasa_Iva_1").asDecimal();
    options.tasaIva2 = GetParam("Tasa_Iva_2").asDecimal();
    options.tasaIva3 = GetParam("Tasa_Iva_3").asDecimal();
  } catch (const DecimalOverflow&) {
    message("Las tasas de IVA de los parámetros Tasa_Iva_1 a Tasa_Iva_3 no son porcentajes.|" +
                std::string(kNothingImported),
            "Error", MessageIcon::Exclamation);
    return false;
  }
  options.monedaNacional = sub(clip(GetParam("Moneda_Nacional").asText()), 1, 3);
  if (options.monedaNacional.empty()) {
    // Without it the vouchers in pesos would be posted without a currency.
    message("Falta el parámetro Moneda_Nacional, la moneda de los comprobantes en pesos.|" +
                std::string(kNothingImported),
            "Error", MessageIcon::Exclamation);
    return false;
  }
  return true;
}

bool ImportarCbtesAfip::createBatch() {
  // A number a batch already has gets the time, and a counter when that is
  // taken too, always within the number's 20 characters.
  const std::optional<std::string> free = freeBatchNumber(Loc_Pedido, clockTime());
  if (!free) {
    message("No se pudo elegir el número del lote " + clip(Loc_Pedido) + ".|" + dataFailureText() + "|" +
                kNothingImported,
            "Error", MessageIcon::Exclamation);
    return false;
  }
  const std::string& number = *free;
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = number;
  CBTL.Id_Lote_Tipo = Loc_Id_Lote_Tipo;
  // The fixed text has 27 characters and the number at most 20, so 47 of the 50 are used and the
  // number is not cut.
  CBTL.Descripcion = sub("IMPORTACION LOTE DE CBTES: " + number, 1, 50);
  CBTL.Fecha = today();
  if (ACCESS_CBTES_LOTES.Insert() != 0) return false;
  // A copy of the batch is kept because CBTL is a shared buffer: readFile adds the amounts to the
  // copy and puts it back before the update.
  batch_ = CBTL;
  return true;
}

bool ImportarCbtesAfip::readFile(Transaction& posting, const afip_import::PostingOptions& options) {
  // Sent before the file is opened, so that its records end at a single LF. Kill restores the CR
  // LF setting that the other users of the text file need.
  ACCESS_ARCHIVOASCII.SendOption("ENDOFRECORD = 1,10");
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    message("No se pudo abrir el archivo a importar.|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText(), "Error",
            MessageIcon::Exclamation);
    return false;
  }
  // Closes the file on every return below, whether the lines were all posted or the run stopped
  // halfway. It is declared after Open has succeeded, so it has an open file to close.
  struct FileCloser {
    ~FileCloser() { ACCESS_ARCHIVOASCII.Close(); }
  } closer;
  ACCESS_ARCHIVOASCII.Set();
  Loc_Tot = 0;
  // Counts every line of the file, the header and blank ones too, so that a message gives the line
  // number an editor shows. Loc_Tot counts only lines read as vouchers: a header, two vouchers and
  // a blank line give 4 here and 2 there.
  lineCounter_ = 0;
  // One object serves the whole file and works inside the caller's transaction.
  afip_import::VoucherPosting voucherPosting(posting, options);
  int rc = 0;
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++lineCounter_;
    if (DebugTraceOn()) DebugTrace(0, std::to_string(lineCounter_) + " -> " + clip(ARC.RECORD));
    // A blank line (the end of a file often has one) holds no voucher; the
    // first line is AFIP's header only when it is one, so a file saved
    // without it loses no voucher.
    const bool blank = ARC.RECORD.find_first_not_of(' ') == std::string::npos;
    // The header test applies to the first line only. A later line without digits is not skipped;
    // it goes to readVoucherLine like any other.
    if (blank || (lineCounter_ == 1 && isHeaderLine(ARC.RECORD))) continue;
    Loc_Tot += 1;
    // Refreshes the window so that the count bound to it moves on with each voucher line.
    Reset(false);
    afip_import::LineReading reading = afip_import::readVoucherLine(ARC.RECORD);
    if (!reading.line) {
      // Here and in the failures below, the rollback comes before the box, so the transaction does
      // not stay open while the user reads it. It takes back the batch and all the vouchers of the
      // earlier lines.
      posting.rollback();
      badLine(lineCounter_, reading.problem);
      return false;
    }
    if (!reading.line->pesos && clip(options.Loc_Id_Moneda_DOL).empty()) {
      // Its voucher would be posted without a currency, as one in pesos
      // would be without "Moneda_Nacional".
      posting.rollback();
      message("La línea " + std::to_string(lineCounter_) + " del archivo es un comprobante en moneda extranjera (" +
                  clip(reading.line->column(11)) + ") y no se indicó la Moneda Dólares.|Archivo: " + GLO_ARCHIVOASCII +
                  "|" + kNothingImported,
              "Error", MessageIcon::Exclamation);
      return false;
    }
    if (DebugTraceOn()) DebugTrace(0, "Fecha: " + reading.line->column(1));
    afip_import::PostedLine posted = voucherPosting.post(*reading.line, batch_.Lote);
    // Kept before the result is looked at, so the type is stored even when the line is refused. A
    // line that gives no type leaves the earlier one.
    if (!posted.idTipoCbte.empty()) Loc_Id_Tipo_Cbte = posted.idTipoCbte;
    if (posted.result == afip_import::LineResult::Refused) {
      posting.rollback();
      refusedLine(lineCounter_, posted.failure);
      return false;
    }
    // Only a posted line adds to the batch's amount. A line with a result that is neither Refused
    // nor Posted does not stop the import and adds nothing, but it stays counted in Loc_Tot:
    // posted totals of 100 and 50 plus one such line give an amount of 150 and a count of 3.
    if (posted.result == afip_import::LineResult::Posted) batch_.Importe += posted.total;
  }
  // Next ends the loop both at the end of the file and on a read error. Only "record not
  // available" is the end; with anything else the file was read in part, and posting that part
  // would look like a full import.
  if (rc != kErrRecordNotAvailable) {
    posting.rollback();
    message("No se pudo leer el archivo a importar después de la línea " + std::to_string(lineCounter_) +
                ".|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText() + "|" + kNothingImported,
            "Error", MessageIcon::Exclamation);
    return false;
  }
  if (Loc_Tot == 0) {
    // An empty batch would say the file was imported.
    posting.rollback();
    message("El archivo no tiene ningún comprobante.|Archivo: " + GLO_ARCHIVOASCII + "|" + kNothingImported, "Error",
            MessageIcon::Exclamation);
    return false;
  }
  batch_.Cantidad = Loc_Tot;
  // The whole saved record goes back into the buffer, because Update writes what CBTL holds and
  // the posting may have left something else there.
  CBTL = batch_;
  if (ACCESS_CBTES_LOTES.Update() != 0) {
    posting.rollback();
    message("No se pudo completar el lote " + clip(batch_.Lote) + ".|" + dataFailureText() + "|" + kNothingImported,
            "Error", MessageIcon::Exclamation);
    return false;
  }
  return true;
}

void ImportarCbtesAfip::badLine(long line, const std::string& problem) {
  // For a line that could not be read as a voucher; `problem` is the reader's reason. The caller
  // has already rolled back, which is why the closing text can say that nothing was imported.
  message("La línea " + std::to_string(line) + " del archivo no es un comprobante de AFIP: " + problem +
              ".|Archivo: " + GLO_ARCHIVOASCII + "|" + kNothingImported,
          "Error", MessageIcon::Exclamation);
}

void ImportarCbtesAfip::refusedLine(long line, const std::string& failure) {
  // Two boxes follow each other: a short notice without caption or icon, then the line, the reason
  // and the file. This one is for a line that was read correctly but that the posting refused.
  message("ERROR AL AGREGAR CBTE", "", MessageIcon::None);
  message("La línea " + std::to_string(line) + " del archivo no se pudo registrar: " + failure + ".|Archivo: " +
              GLO_ARCHIVOASCII + "|" + kNothingImported,
          "Error", MessageIcon::Exclamation);
}

void ImportarCbtesAFIP() { runProcedureWindow<ImportarCbtesAfip>(); }

}  // namespace tolv
