// Export:Cuotas_EscuelasPrivadas: the window P85$PROGRESSWINDOW over the
// current company's record; its one record writes the holders file from the
// batch's clients and the detail file from the batch's vouchers.
#include "afip_regimes/export_cuotas_escuelas_privadas.h"

#include <string>

#include "frame/skeleton/calendar_window.h"
#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_relaciones.h"
#include "platform/dictionary/documentos_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/tab_provincias.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace escuelas {

// Builds, for one batch of vouchers, a text file of holders with their parents and debt, and a
// second one of voucher details. The window collects the options; TakeRecord reads the batch, then
// runs writeHolders and writeDetail in that order. Both writers follow one pattern: a statement
// picks rows, look-ups fill shared record buffers such as CLI, CLI2 and DOCTIP, and a line builder
// turns them into text. Because the look-ups overwrite those buffers, the order of the reads
// matters. A failure in either writer goes through fail, which drops both files.
std::string holderLine(const CLIENTES_Record& holder, std::string_view docTypeCode, std::string_view provinceCode,
                       const Parent& mother, const Parent& father, const Decimal& amountOwed) {
  // A balance in the client's favour owes nothing.
  const Decimal owed = amountOwed.isNegative() ? Decimal(0) : amountOwed;
  // The values must keep the order of kHolderLine's fields. The amount is passed twice because the
  // layout splits it over two fields, 9 characters for the whole part and 2 for the cents.
  return kHolderLine.line(joinValues(regimes::identityValues(holder, docTypeCode),
                                     std::array<std::string, 10>{
                                         holder.Direccion_Compl,
                                         std::string(provinceCode),
                                         mother.client->Razon_Social,
                                         mother.docTypeCode,
                                         regimes::unsignedDigits(mother.client->Doc_Nro),
                                         father.client->Razon_Social,
                                         father.docTypeCode,
                                         regimes::unsignedDigits(father.client->Doc_Nro),
                                         owed.toString(),
                                         owed.toString(),
                                     }));
}

// Reads by column number, so these numbers and the select list of detailStatement must change
// together. Columns 1 and 2, the client ids, are read by writeDetail itself.
DetailRow currentDetailRow(const SQLODBCCLASS& sql) {
  DetailRow row;
  row.fecha = deformatDate(sql.COL(3), "d10-");
  row.typeCode = sql.COL(4);
  row.comprobanteNro = longFromText(sql.COL(5));
  row.total = numberFromText(sql.COL(6));
  row.sucursalNro = longFromText(sql.COL(7));
  return row;
}

std::string detailLine(const CLIENTES_Record& holder, std::string_view docTypeCode, const DetailRow& row) {
  // Eight values serve nine fields, since the 30 blanks after the document number take none. The
  // branch goes before the voucher number, although the row reads them the other way round.
  return kDetailLine.line({std::string(docTypeCode), regimes::unsignedDigits(holder.Doc_Nro), dateDigits(row.fecha),
                           row.typeCode, std::to_string(row.sucursalNro), std::to_string(row.comprobanteNro),
                           row.total.toString(), row.total.toString()});
}

// Grouping gives one row per billed client however many of its vouchers qualify: three vouchers of
// one client still make one line. The minimum is inclusive and is compared with each voucher's own
// total, not with the client's sum.
std::string holdersStatement(std::string_view batchLiteral, std::string_view minimumLiteral) {
  return "select i.Id_Cliente,i.Id_Cliente_Ref  from cbtes c, Clientes i  where c.id_cliente = i.id_cliente and "
         "c.lote = " +
         std::string(batchLiteral) + " and c.Imp_Total >= " + std::string(minimumLiteral) +
         " group by i.Id_Cliente,i.Id_Cliente_Ref ";
}

// The relation code is accepted with or without leading zeros. As an aggregate without grouping,
// max returns one row even when no client matches, so a missing father comes back as an empty
// answer and not as a failed read.
std::string fatherStatement(int32_t holder) {
  return "select max(c.id_cliente) from clientes c, Clientes_Relaciones r  where r.Id_Cli_Relac = C.Id_Cli_Relac  "
         "AND (r.Id_Tributario = '1' OR r.Id_Tributario = '01' OR r.Id_Tributario = '001') AND c.id_Cliente_ref = " +
         sqlNumber(int64_t{holder});
}

// Differs from fatherStatement in the relation code; a rule changed in one, such as the accepted
// spellings, has to be changed in the other.
std::string motherStatement(int32_t holder) {
  return "select max(id_cliente) from clientes c, Clientes_Relaciones r  where r.Id_Cli_Relac = C.Id_Cli_Relac  "
         "AND (r.Id_Tributario = '2' OR r.Id_Tributario = '02' OR r.Id_Tributario = '002') AND c.id_Cliente_ref = " +
         sqlNumber(int64_t{holder});
}

// The branch number is reached through the voucher's type (t.id_sucursal). The joins are inner, so
// a voucher whose client, type or branch has no matching row yields no detail line. The batch and
// minimum tests repeat those of holdersStatement and must stay equal to them.
std::string detailStatement(std::string_view batchLiteral, std::string_view minimumLiteral) {
  return "select c.Id_Cliente,cli.id_cliente_ref,c.fecha,t.Id_Tributario,c.comprobante_nro,c.imp_total,"
         "suc.sucursal_nro   from cbtes c, cbtes_tipos t,empresas_suc suc ,clientes cli where  c.lote = " +
         std::string(batchLiteral) + "  and c.id_cliente = cli.id_cliente" + " and c.Imp_Total >= " +
         std::string(minimumLiteral) + " and t.id_tipo_cbte = c.id_tipo_cbte and t.id_sucursal= suc.Id_Sucursal ";
}

}  // namespace escuelas

namespace {

using namespace escuelas;


const std::string kNoFiles = "|No se generaron los archivos Titulares.txt y Detalle.txt.";

}  // namespace

ExportCuotasEscuelasPrivadas::ExportCuotasEscuelasPrivadas() : FeeBatchExport(kProcedureName, kWindowDefinition) {
  bind("Loc:FechaAInformar", VarRef::date(Loc_FechaAInformar));
  bind("Loc:InformoPago", VarRef::byte(Loc_InformoPago));
  DatePrompt = controlNamed("?PromptHasta");
  DateEntry = controlNamed("?Loc:FechaAInformar");
  CalendarButton = controlNamed("?Calendar");
  PaymentCheck = controlNamed("?Loc:InformoPago");
  addCalendarButton(DateEntry, CalendarButton);
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA, &RELATE_CBTES_LOTES, &RELATE_CLIENTES, &RELATE_CLIENTES2,
              &RELATE_TAB_PROVINCIAS, &RELATE_DOCUMENTOS_TIPOS, &RELATE_CLIENTES_RELACIONES, &RELATE_CBTES_TIPOS,
              &RELATE_EMPRESAS_SUC});
}

void ExportCuotasEscuelasPrivadas::InitOwnControls() { enableDateControls(); }

// The date has a use only when the amount owed is written, so its three controls follow
// Loc_InformoPago. A control the window does not have is skipped.
void ExportCuotasEscuelasPrivadas::enableDateControls() {
  Window& w = window();
  for (int control : {DatePrompt, DateEntry, CalendarButton})
    if (w.find(control)) w.enable(control, Loc_InformoPago != 0);
}

void ExportCuotasEscuelasPrivadas::ControlAccepted(int control) {
  // Control 0 would equal a control member still at its initial 0, so it leaves before the
  // comparisons.
  if (control == 0) return;
  if (control == PaymentCheck) {
    enableDateControls();
    Reset(true);
  } else if (control == CalendarButton) {
    Update();
    // A result of 0 leaves the date already entered as it was.
    if (DayNumber chosen = CalendarWindow(Loc_FechaAInformar, "Select a Date"); chosen != 0) {
      Loc_FechaAInformar = chosen;
    }
    Reset(true);
  } else {
    FeeBatchExport::ControlAccepted(control);
  }
}

// Returns false in every case, so that a writer can report and stop in one statement. The holders
// file is dropped even when it was already closed complete and the failure came later, in the
// detail file.
bool ExportCuotasEscuelasPrivadas::fail(const std::string& text) {
  holders_.discard();
  detail_.discard();
  failWith(text + kNoFiles);
  return false;
}

uint8_t ExportCuotasEscuelasPrivadas::TakeRecord() {
  readChosenBatch();
  // The short circuit keeps the detail file from being started once the holders file has failed.
  // The reason was already shown by fail, so nothing more is said here.
  if (!writeHolders() || !writeDetail()) return kLevelNotify;
  message("Proceso Terminado|Se generó los archivos Titulares.txt y Detalle.txt", "Fin Proceso", MessageIcon::Tick);
  return kLevelBenign;
}

// XRESP answers 0 on success, with the first column as text in XR.C1. On failure parent is left
// alone; the return value, not a 0 in parent, tells a failed search from an absent parent.
bool ExportCuotasEscuelasPrivadas::findParent(const std::string& statement, int32_t& parent) {
  if (XRESP(statement) != 0) return false;
  parent = static_cast<int32_t>(longFromText(XR.C1));
  return true;
}

bool ExportCuotasEscuelasPrivadas::writeHolders() {
  using namespace regimes;
  if (!holders_.create()) return fail(holders_.failureText());
  GLO_QUERY = holdersStatement(batchLiteral(), minimumLiteral());
  if (ACCESS_CLIENTES.Query(GLO_QUERY) != 0)
    return fail("No se pudieron leer los clientes del lote.|" + dataFailureText());
  for (;;) {
    const int rc = ACCESS_CLIENTES.Next();
    // This code is the normal end of the rows. Taking another non-zero code for the end would
    // leave a shortened file reported as finished.
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) return fail("No se pudieron leer los clientes del lote.|" + dataFailureText());
    // A dependant is reported through its holder: client 812 with reference 500 gives 500, while
    // client 500 with reference 0 gives itself. The id is kept in a local because readClient then
    // replaces the row in CLI.
    const int32_t holder = CLI.Id_Cliente_Ref != 0 ? CLI.Id_Cliente_Ref : CLI.Id_Cliente;
    DebugTrace(0, "titular " + std::to_string(holder));
    readClient(holder);
    // Clearing first keeps the previous holder's province out of PROV when the new key is set.
    ACCESS_TAB_PROVINCIAS.Clear();
    PROV.Id_Provincia = CLI.Id_Provincia;
    ACCESS_TAB_PROVINCIAS.Fetch(TAB_PROVINCIAS_Record::PORID);

    const std::string which = "del titular " + std::to_string(holder);
    int32_t father = 0;
    int32_t mother = 0;
    DebugTrace(0, "CLI:Id_Cli_Relac" + std::to_string(CLI.Id_Cli_Relac));
    // A parent that could not be looked for would be written as missing.
    if (CLI.Id_Cli_Relac == 1) {
      // The statement searches the clients that refer to the holder, so a holder who is the father
      // is taken directly. The test here uses the relation's id, whereas the statement compares
      // the Id_Tributario code.
      father = holder;
    } else if (!findParent(fatherStatement(holder), father)) {
      return fail("No se pudo buscar el padre " + which + ".|" + dataFailureText());
    }
    DebugTrace(0, "padre " + std::to_string(father));
    if (CLI.Id_Cli_Relac == 2) {
      mother = holder;
    } else if (!findParent(motherStatement(holder), mother)) {
      return fail("No se pudo buscar la madre " + which + ".|" + dataFailureText());
    }
    DebugTrace(0, "madre#" + std::to_string(mother));

    readDocumentType(CLI.Id_Doc_Tipo);
    // Copied now because the parents' look-ups below read into the same DOCTIP.
    const std::string holderDocType = DOCTIP.Id_Tributario;
    DebugTrace(0, "PROV:Id_Tributario" + PROV.Id_Tributario);

    readClient2(mother);
    readDocumentType(CLI2.Id_Doc_Tipo);
    // The mother is copied because the father is read into the same CLI2 next; a pointer to CLI2
    // would make both parents show the father's data.
    const CLIENTES_Record motherRecord = CLI2;
    const Parent motherPart{&motherRecord, DOCTIP.Id_Tributario};
    DebugTrace(0, "DOCU MADRE: " + regimes::unsignedDigits(motherRecord.Doc_Nro));

    readClient2(father);
    readDocumentType(CLI2.Id_Doc_Tipo);
    // Points at CLI2 itself, so CLI2 must not be read again until holderLine has run.
    const Parent fatherPart{&CLI2, DOCTIP.Id_Tributario};
    std::string line;
    // The balance is converted inside the try as well, because an amount too large for Decimal
    // throws just as a value its field refuses does.
    try {
      Decimal owed{15, 2};
      if (Loc_InformoPago != 0) {
        const double balance = CLIENTES_SALDO_RESUMEN_MC(CLI2.Id_Cliente, Loc_FechaAInformar, "");
        // The balance comes back as a plain number, so a failure has to be looked for in
        // lastDataError; otherwise the number of a failed calculation could reach the file.
        if (lastDataError().code != 0)
          return fail("No se pudo calcular el importe adeudado " + which + ".|" + dataFailureText());
        owed = Decimal::fromDouble(balance, 2);
        DebugTrace(0, "Importe total adeudado " + owed.toString());
      }
      DebugTrace(0, "pasa");
      line = holderLine(CLI, holderDocType, PROV.Id_Tributario, motherPart, fatherPart, owed);
    } catch (const ValueRefused& e) {
      return fail(std::string("La línea ") + which + " no cabe en el archivo Titulares.txt: " + e.what() + ".");
    } catch (const DecimalOverflow& e) {
      // A balance beyond any amount.
      return fail(std::string("La línea ") + which + " no cabe en el archivo Titulares.txt: " + e.what() + ".");
    }
    if (!holders_.add(line)) return fail(holders_.failureText());
  }
  if (!holders_.close()) return fail(holders_.failureText());
  return true;
}

bool ExportCuotasEscuelasPrivadas::writeDetail() {
  using namespace regimes;
  if (!detail_.create()) return fail(detail_.failureText());
  GLO_QUERY = detailStatement(batchLiteral(), minimumLiteral());
  setClipboard(GLO_QUERY);
  if (SQL.EXEC(GLO_QUERY) != 0) return fail("No se pudieron leer los comprobantes del lote.|" + dataFailureText());
  for (;;) {
    const int rc = SQL.NEXT();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) return fail("No se pudieron leer los comprobantes del lote.|" + dataFailureText());
    const int64_t client = longFromText(SQL.COL(1));
    const int64_t reference = longFromText(SQL.COL(2));
    // Same choice as in writeHolders, so the detail line carries the holder's document: client 812
    // with reference 500 is written with the document of 500.
    const int32_t holder = static_cast<int32_t>(reference != 0 ? reference : client);
    DebugTrace(0, "titular " + std::to_string(holder));
    readClient(holder);
    readDocumentType(CLI.Id_Doc_Tipo);
    const DetailRow row = currentDetailRow(SQL);
    std::string line;
    try {
      line = detailLine(CLI, DOCTIP.Id_Tributario, row);
    } catch (const ValueRefused& e) {
      return fail("La línea del comprobante " + std::to_string(row.comprobanteNro) + " del titular " +
                  std::to_string(holder) + " no cabe en el archivo Detalle.txt: " + e.what() + ".");
    }
    if (!detail_.add(line)) return fail(detail_.failureText());
  }
  if (!detail_.close()) return fail(detail_.failureText());
  return true;
}

void Export_Cuotas_EscuelasPrivadas() { runProcedureWindow<ExportCuotasEscuelasPrivadas>(); }

}  // namespace tolv
