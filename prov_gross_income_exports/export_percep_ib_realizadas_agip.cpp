// Export:Percep_IB_Realizadas_AGIP: the window P105$PROGRESSWINDOW over the
// current company's record; its one record writes the four files.
#include "prov_gross_income_exports/export_percep_ib_realizadas_agip.h"

#include <algorithm>
#include <optional>

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "prov_gross_income_exports/gross_income_rows.h"
#include "frame/writer/output_name.h"
#include "frame/writer/runtime_text_file.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace agip {

using ib::agip::ArcibaFields;

namespace {

// Gathers perceptions, withholdings and credit notes in three queries and writes them to four
// files through one writer. TakeRecord first collects perceptions and withholdings in Records,
// sorts them and writes the fixed-width file, then the delimited copy. It next sorts Records again
// to index the perceptions, ties each credit note to one of them and writes the two credit-note
// files. nextFile moves the writer from one file to the next, so the order of the files and of the
// two sorts matters. A failure at any stage ends the run, and Kill then removes all four files.
constexpr size_t kTipoOperacion = 0;
constexpr size_t kFecha = 6;


}  // namespace

// Takes only vouchers with Compromete_Factura 1 and letter A or B; those with -1 are left to
// creditNotesStatement. The voucher's own amounts are multiplied by its COTIZACION, while the
// perception R.Importe is selected as stored.
std::string perceptionsStatement() {
  return " SELECT C.Fecha,K.Id_Sucursal,C.COMPROBANTE_NRO,K.Compromete_Factura,K.Letra,R.Importe,R.Porc,   "
         "C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA*C.COTIZACION,C.Imp_IVA2*C.COTIZACION,C.Imp_IVA3*C.COTIZACION,"
         "C.Imp_Gravado*C.COTIZACION,C.Imp_Gravado2*C.COTIZACION, C.Imp_Gravado3*C.COTIZACION,"
         "C.Imp_Exento*C.COTIZACION,C.IMP_TOTAL*C.COTIZACION,K.Id_Sucursal,T.Id_Tributario,R.Fecha,k.Id_Tributario,"
         "T.Porc FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
         "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND T.Tipo = 'P' AND T.TIPO_IMP = "
         "'B' and R.Importe <> 0  AND K.COMPROMETE_FACTURA IN (1)  AND K.LETRA IN ('A','B') AND "
         "K.Compromete_Impuestos IN (1,-1) AND C.ID_ESTADO_CBTE <> 3 ";
}

// A criterion of 1 selects vouchers that move payments and any other value those that move
// receipts. TakeRecord makes the same comparison with 1 when it builds the record, so the two
// tests must change together.
std::string withholdingsStatement(uint8_t criterio) {
  const std::string base =
      " SELECT C.Fecha,R.Fecha,C.COMPROBANTE_NRO,K.Compromete_Pagos,K.Letra,R.Importe,R.Porc,C.Id_Iva,C.Cuit,"
      "C.Destinatario,R.Imp_Base_Imponible,K.Id_Sucursal,R.Nro  FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, "
      "Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  "
      "K.Id_Tipo_Cbte AND T.Tipo = 'R' AND T.TIPO_IMP = 'B' AND K.Compromete_Impuestos IN (1,-1) AND "
      "C.ID_ESTADO_CBTE <> 3 ";
  return base + (criterio == 1 ? " AND k.Compromete_Pagos in (1,-1) " : " AND k.Compromete_Recibos in (1,-1) ");
}

// The join with CLIENTES_RETEN drops a note whose client has no row for that withholding type.
// ISNULL turns a missing taxed or exempt amount into 0, since a null would make the whole product
// null. TakeRecord reads columns 1 and 3 by position for its error text, so the column order has
// to hold.
std::string creditNotesStatement() {
  return " SELECT C.Fecha,K.Id_Sucursal,C.COMPROBANTE_NRO,K.Compromete_Factura,K.Letra,R.Importe,R.Porc,   "
         "C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA*C.COTIZACION,C.Imp_IVA2*C.COTIZACION,C.Imp_IVA3*C.COTIZACION,"
         "ISNULL(C.Imp_Gravado,0)*C.COTIZACION,ISNULL(C.Imp_Gravado2,0)*C.COTIZACION, "
         "ISNULL(C.Imp_Gravado3,0)*C.COTIZACION,ISNULL(C.Imp_Exento,0)*C.COTIZACION,C.IMP_TOTAL*C.COTIZACION,"
         "K.Id_Sucursal,T.Id_Tributario,R.Fecha,k.Id_Tributario,T.Porc,R.Nro,C.Id_Trans_Origen,CR.Porc FROM Cbtes C, "
         "Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K, CLIENTES_RETEN CR  WHERE C.Id_Trans = R.Id_Trans AND "
         "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND C.ID_CLIENTE = CR.ID_CLIENTE  "
         "AND R.ID_TIPO_RETEN = CR.Id_Tipo_Reten  AND T.Tipo = 'P' AND T.TIPO_IMP = 'B' and R.Importe <> 0  AND "
         "K.LETRA = 'A' AND K.COMPROMETE_FACTURA IN (-1)  AND C.ID_ESTADO_CBTE <> 3 ";
}

// The three statements end inside their WHERE clause, which lets these conditions follow directly.
// No order is added: the records are sorted in memory after reading.
std::string withFilters(std::string_view base, const ib::Filters& f) {
  std::string text = ib::appendClipped(base, withholdingTypeCondition(f.typeList));
  text = ib::appendClipped(text, businessUnitCondition(f.unit));
  return ib::appendClipped(text, ib::periodCondition(f.fechaTipo, f.from, f.to));
}

// The titles stand in the order of the record's fields, counted from 0: position 0 is the
// operation type and position 6 the voucher's date, matching kTipoOperacion and kFecha. A field
// moved in the record must move here too.
const std::array<std::string_view, 21> kArcibaTitles = {
    "Tipo de Operación",
    "Código de Norma",
    "Fecha de retención/percepción",
    "Tipo de comprobante origen de la retención",
    "Letra del Comprobante",
    "Nro de comprobante",
    "Fecha del comprobante",
    "Monto del comprobante",
    "Nro de certificado propio",
    "Tipo de documento del Retenido",
    "Nro de documento del Retenido",
    "Situación IB del Retenido",
    "Nro Inscripción IB del Retenido",
    "Situación frente al IVA del Retenido",
    "Razón Social del Retenido",
    "Importe otros conceptos",
    "Importe IVA",
    "Monto Sujeto a Retención/ Percepción",
    "Alícuota",
    "Retención/Percepción Practicada",
    "Monto Total Retenido/Percibido"};

std::string delimited(std::span<const std::string_view> fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string value = clip(fields[i]);
    // A semicolon inside a value would open an extra column, so it becomes a bar: the fields "A;B"
    // and "C" give "A|B;C". An empty field still keeps its separator.
    std::replace(value.begin(), value.end(), ';', '|');
    if (i > 0) line += ';';
    line += value;
  }
  return line;
}

std::string delimited(const ArcibaFields& record) {
  std::array<std::string_view, ArcibaFields::kCount> fields;
  // These are views into the record, not copies, and they are needed only until the call below
  // returns.
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = record[i];
  return delimited(std::span<const std::string_view>(fields));
}

std::string delimited(std::span<const std::string> fields) {
  const std::vector<std::string_view> views(fields.begin(), fields.end());
  return delimited(std::span<const std::string_view>(views));
}

// Orders by the withholding or perception date and, within one date, by operation type from high
// to low, so "2" comes before "1". Both are compared as text. The stable sort leaves equal records
// in the order they were read, perceptions ahead of withholdings.
void sortForFile(std::vector<ArcibaFields>& records) {
  std::stable_sort(records.begin(), records.end(), [](const ArcibaFields& a, const ArcibaFields& b) {
    const std::string_view da = a[ib::agip::kArcibaFechaRete];
    const std::string_view db = b[ib::agip::kArcibaFechaRete];
    if (da != db) return da < db;
    return a[kTipoOperacion] > b[kTipoOperacion];
  });
}

// Orders by CUIT, then by amount withheld or perceived, then by voucher date, all compared as
// text. It rearranges the same list the first two files are written from, so it may run only after
// both are done.
void sortForCreditNotes(std::vector<ArcibaFields>& records) {
  std::stable_sort(records.begin(), records.end(), [](const ArcibaFields& a, const ArcibaFields& b) {
    using namespace ib::agip;
    if (a[kArcibaNroCuit] != b[kArcibaNroCuit]) return a[kArcibaNroCuit] < b[kArcibaNroCuit];
    if (a[kArcibaRetPerPracticada] != b[kArcibaRetPerPracticada])
      return a[kArcibaRetPerPracticada] < b[kArcibaRetPerPracticada];
    return a[kFecha] < b[kFecha];
  });
}

}  // namespace agip

using namespace agip;
namespace nc = ib::agip;

ExportPercepIBRealizadasAGIP::ExportPercepIBRealizadasAGIP()
    : ib::GrossIncomeExport(kProcedureName, kWindowDefinition, kOutputName) {
  KeepTitle = true;
  FillPresets = true;
  bind("Loc:Formato", VarRef::shortInt(Loc_Formato));
  bind("Loc:Criterio", VarRef::byte(Loc_Criterio));
  bind("Loc:RegimenRetenciones", VarRef::text(Loc_RegimenRetenciones, 3));
  bind("Loc:RegimenPercepciones", VarRef::text(Loc_RegimenPercepciones, 3));
  bind("Arciba:Fecha", VarRef::text(Arciba_Fecha, 10));
  // The criterion and the two regime codes are bound but not remembered; InitProcedureControls
  // loads the codes from the system parameters each time.
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:Formato", VarRef::shortInt(Loc_Formato));
  openMoreTables({}, {&ACCESS_XRESPUESTA, &ACCESS_CLIENTES_RETEN, &ACCESS_CBTES2});
}

void ExportPercepIBRealizadasAGIP::InitProcedureControls() {
  // The norm codes of the run: the system's, whatever was typed last time.
  Loc_RegimenRetenciones = sub(GetParam("REG_RETEN_AGIP").asText(), 1, 3);
  // Keeps the first three characters, the width both codes are bound with. The Reset(true) below
  // comes after both assignments so that the window shows them.
  Loc_RegimenPercepciones = sub(GetParam("REG_PERCEP_AGIP").asText(), 1, 3);
  Reset(true);
}

// The main output comes first, and TakeRecord relies on that to skip it when clearing older files.
// The substr(2) cuts the first two characters of kOutputName, so that constant must keep a
// two-character prefix before the bare name.
std::vector<std::string> ExportPercepIBRealizadasAGIP::runFiles() const {
  std::vector<std::string> files;
  for (std::string_view name : {kOutputName.substr(2), kCsvFile, nc::kCreditNoteFile, nc::kCreditNoteCsvFile})
    files.push_back(outputFolder() + "\\" + std::string(name));
  return files;
}

// Finishes the current file and points the writer at the next one. A failed flush, close or kill
// is noted in one flag and the remaining steps still run, so the old file is released before the
// error is shown. On false the run is already marked as failed and the caller only has to return.
bool ExportPercepIBRealizadasAGIP::nextFile(std::string_view name) {
  const std::string file = outputFolder() + "\\" + std::string(name);
  // The file is closed for good (the window holds it open too) before the
  // writer opens the next one.
  bool written = Writer.Flush() == 0;
  // The file can be open more than once, so it is closed until IsOpen() is false; a single Close
  // might only undo one of the openings.
  while (ACCESS_ARCHIVOASCII.IsOpen())
    if (ACCESS_ARCHIVOASCII.Close() != 0) written = false;
  if (Writer.Kill() != 0) written = false;
  if (!written) {
    showWriteError();
    failRun();
    return false;
  }
  // The output name moves to the new file before it is opened, so after the last call it names the
  // credit notes' delimited file.
  OutputName = file;
  if (Writer.Init(file, "", "", "", "", 1, 0) != 0) {
    failWith("No se pudo abrir el archivo de exportación.|Archivo: " + file);
    return false;
  }
  return true;
}

uint8_t ExportPercepIBRealizadasAGIP::TakeRecord() {
  Records.clear();
  CreditNotes.clear();
  // The run makes the three later files anew: one of an earlier run must
  // never stand beside this run's records.
  const std::vector<std::string> files = runFiles();
  // Starts at 1 because entry 0 is the file the writer already has open and the first records go
  // to.
  for (size_t i = 1; i < files.size(); ++i) removeFile(files[i]);

  const ib::Filters f = filters();
  const std::string fechaTipo = Loc_FechaTipo;
  // What a run that stops leaves (Kill removes them).
  const std::string outcome = "|No se generó ninguno de los archivos " + std::string(kOutputName.substr(2)) + ", " +
                              std::string(kCsvFile) + ", " + std::string(nc::kCreditNoteFile) + " e " +
                              std::string(nc::kCreditNoteCsvFile) + ".";

  // Perceptions on the company's sales.
  const std::string perceptionsText = withFilters(perceptionsStatement(), f);
  DebugTrace(0, "GLO:Query " + perceptionsText);
  ib::PerceptionRow perception;
  // Rows are only collected here; nothing reaches the first file until the withholdings have been
  // read as well, since both kinds are sorted together.
  if (forEachRow(
          perceptionsText,
          [&] {
            perception = ib::perceptionRow(SQL);
            const std::string line =
                ib::arciba::line(ib::arciba::perception(perception, Loc_RegimenPercepciones, fechaTipo));
            // The formatted line is split back into fields, so sorting and the delimited copy work
            // on exactly the text that the fixed-width file gets.
            Records.emplace_back(line);
            Arciba_Fecha = std::string(Records.back()[kFecha]);
            Reset();
          },
          [&] {
            return "Percepción del comprobante " + trim(perception.comprobanteNro) + " del " +
                   dateText(perception.fecha, "D06") + " (CUIT " + trim(perception.cuit) + ")";
          },
          outcome) != kLevelBenign)
    return kLevelNotify;

  // Withholdings made on payments or suffered on receipts.
  const std::string withholdingsText = withFilters(withholdingsStatement(Loc_Criterio), f);
  // Of the three queries, only this one is put on the clipboard, replacing its earlier content.
  setClipboard(withholdingsText);
  // Read when the first withholding needs it, once a run.
  std::optional<bool> certificateAsVoucher;
  ib::WithholdingRow withholding;
  if (forEachRow(
          withholdingsText,
          [&] {
            withholding = ib::withholdingRow(SQL);
            if (!certificateAsVoucher) certificateAsVoucher = GetParam("IB_Reemp_Nro_Rec").asLong() != 0;
            const std::string line = ib::arciba::line(ib::arciba::withholding(
                withholding, Loc_RegimenRetenciones, fechaTipo, Loc_Criterio == 1, *certificateAsVoucher));
            Records.emplace_back(line);
            Arciba_Fecha = std::string(Records.back()[kFecha]);
            Reset();
          },
          [&] {
            return "Retención Nro " + trim(withholding.nro) + " del comprobante " +
                   trim(withholding.comprobanteNro) + " del " + dateText(withholding.fecha, "D06") + " (CUIT " +
                   trim(withholding.cuit) + ")";
          },
          outcome) != kLevelBenign)
    return kLevelNotify;

  // Must come before the first write, because both the fixed-width file and its delimited copy
  // follow this order.
  sortForFile(Records);
  for (const ArcibaFields& record : Records) writeRecord(record.line());

  // The copy for people, its title line with the first record.
  if (!nextFile(kCsvFile)) return kLevelNotify;
  // With no records the title is left out too, so the delimited file is created but stays empty.
  if (!Records.empty()) writeRecord(delimited(std::span<const std::string_view>(kArcibaTitles)));
  for (const ArcibaFields& record : Records) writeRecord(delimited(record));

  // The credit notes, each tied to the perception it reverses.
  sortForCreditNotes(Records);
  // Built after the sort above, so that the index is made from the records in CUIT, amount and
  // date order.
  nc::PerceptionIndex perceptions(Records);
  const std::string creditNotesText = withFilters(creditNotesStatement(), f);
  nc::CreditNote note;
  std::string noteNumber, noteDate;
  if (forEachRow(
          creditNotesText,
          [&] {
            // The number and date are read before the note is built, so the error text names the
            // right note even when one of the next steps fails.
            noteNumber = trim(SQL.COL(3));
            noteDate = dateText(SQL.COL(1), "D06");
            note = nc::creditNoteOf(SQL);
            const nc::OriginInvoice origin = nc::lookUpOrigin(note);
            Reset();
            // A note that cannot be tied to a perception is left out of both credit-note files,
            // and the run goes on with the next row.
            if (!nc::tie(note, origin, perceptions)) return;
            nc::kCreditNote.line(note.fields);  // refused here, with its row, rather than when written
            CreditNotes.push_back(note);
          },
          [&] { return "Nota de crédito " + noteNumber + " del " + noteDate; }, outcome) != kLevelBenign)
    return kLevelNotify;

  // Sorted once after the last note has been read, so that both credit-note files list them in the
  // same order.
  nc::sortByPerceptionDate(CreditNotes);
  if (!nextFile(nc::kCreditNoteFile)) return kLevelNotify;
  for (const nc::CreditNote& n : CreditNotes) writeRecord(nc::kCreditNote.line(n.fields));
  if (!nextFile(nc::kCreditNoteCsvFile)) return kLevelNotify;
  if (!CreditNotes.empty()) writeRecord(delimited(std::span<const std::string_view>(nc::kCreditNoteTitles)));
  for (const nc::CreditNote& n : CreditNotes) writeRecord(delimited(std::span<const std::string>(n.fields)));
  return kLevelBenign;
}

uint8_t ExportPercepIBRealizadasAGIP::Kill() {
  // The base class ends its work first, so the files are removed only after it has finished with
  // them; its result is returned unchanged either way.
  const uint8_t rc = GrossIncomeExport::Kill();
  // A run that could not finish leaves none of its files.
  if (runFailed())
    for (const std::string& file : runFiles()) removeFile(file);
  return rc;
}

void Export_Percep_IB_Realizadas_AGIP() { runProcedureWindow<ExportPercepIBRealizadasAGIP>(); }

}  // namespace tolv
