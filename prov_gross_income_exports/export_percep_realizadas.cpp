// Export:Percep_IB_Realizadas: the window PERCEP_IB_REALIZADAS$P1$PROGRESSWINDOW
// over the current company's record; its one record writes the chosen
// design's file of the perceptions made in the period.
#include "prov_gross_income_exports/export_percep_realizadas.h"

#include <optional>
#include <vector>

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "prov_gross_income_exports/arba_perception_record.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "frame/writer/output_name.h"
#include "frame/writer/runtime_text_file.h"
#include "prov_gross_income_exports/salta_entrerios_files.h"
#include "prov_gross_income_exports/santa_fe_perception_records.h"
#include "prov_gross_income_exports/tucuman_perception_files.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/tab_provincias.h"

namespace tolv {

namespace percep_realizadas {

namespace {

// Turns the perceptions of a period into the file of the design chosen in Loc_Formato. TakeRecord
// gives the Salta and Entre Ríos designs to writeProvinceFile and the others to writeRows, which
// runs one statement, makes a line of each row and passes it to finishRow. The Tucumán design then
// goes on in writeTucumanFiles, which reads the same statement again from GLO_QUERY and needs the
// Datos file closed. The steps share the thread's SQL object, so one query has to end before the
// next starts, and OutputName, which names the file offered at the end.
constexpr std::string_view kEmbed = "TakeRecord";
using namespace ib;

}  // namespace

// Gives one row per Cbtes_Reten line, so a voucher with two perceptions comes twice with its own
// amounts repeated. perceptionRow gets nothing but SQL, so a change to the column list has to be
// matched there. The text stops inside the WHERE clause: what is added must begin with " AND".
std::string baseStatement() {
  return " SELECT C.Fecha, C.Id_Sucursal, C.Comprobante_Nro, K.Compromete_Factura, K.Letra, R.Importe, R.Porc, "
         "C.Id_Iva, C.Cuit,  C.Destinatario, (C.Imp_IVA*C.Cotizacion), (C.Imp_IVA2*C.Cotizacion), "
         "(C.Imp_IVA3*C.Cotizacion), (C.Imp_Gravado*C.Cotizacion), (C.Imp_Gravado2*C.Cotizacion), "
         "(C.Imp_Gravado3*C.Cotizacion), (C.Imp_Exento*C.Cotizacion), (C.IMP_TOTAL*C.Cotizacion), K.Id_Sucursal, "
         "T.Id_Tributario, R.Fecha, k.Id_Tributario, T.Porc, C.Id_Cliente, ISNULL(R.Imp_Base_Imponible, 0) FROM "
         "Cbtes C, Cbtes_Reten R, Cbtes_Reten_Tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
         "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND T.Tipo = 'P' AND T.TIPO_IMP = "
         "'B' AND R.Importe <> 0  AND K.Compromete_Impuestos IN (1,-1) AND C.ID_ESTADO_CBTE <> 3 ";
}

// With lettersBAllowed the letter condition is dropped altogether, so letters other than A and B
// come too; that is how arcibaRecord can meet an E.
std::string designStatement(int16_t formato, bool lettersBAllowed) {
  std::string text = baseStatement();
  if (!lettersBAllowed) text = ib::appendClipped(text, " AND K.LETRA = 'A'");
  return ib::appendClipped(text, formato == kArciba ? " AND k.Compromete_Factura = 1"
                                                    : " AND k.Compromete_Factura in (1,-1) ");
}

std::string arcibaLine(const ib::PerceptionRow& row, std::string_view fechaTipo) {
  return ib::arciba::line(arcibaRecord(row, fechaTipo));
}

// Starts from the shared perception record and overwrites the letter, the amounts, the VAT
// situation and the name. With a first taxable amount of 1000 and nothing else, letter A gives a
// VAT of 210, a subject amount of 1000 and a total of 1210; letter B gives a VAT of 0 and 1000 in
// both amounts.
ib::arciba::Record arcibaRecord(const ib::PerceptionRow& row, std::string_view fechaTipo) {
  using ib::columnAmount;
  ib::arciba::Record r = ib::arciba::perception(row, "029", fechaTipo);
  std::string letter = clip(row.letra);
  // Has to come before the amounts: the tests on letter below then treat an E voucher as a B one.
  if (letter == "E") letter = "B";
  r.LETRACBTE = letter;
  // The VAT is 21 % of the first taxable amount, in cents, and the other
  // two rates' amounts as stored; a letter-B voucher shows none of the first.
  const Decimal first = columnAmount(row.gravado[0], "El importe gravado");
  // Rounded before it is added, so IVA and MONTO carry the same cents: 0.21 x 33.33 = 6.9993
  // becomes 7.00 in both.
  const Decimal v = letter == "B" ? Decimal(0) : (Decimal::parse("0.21") * first).rounded(2);
  const Decimal otherVat =
      columnAmount(row.iva[1], "El importe de IVA") + columnAmount(row.iva[2], "El importe de IVA");
  const Decimal subject = first + columnAmount(row.gravado[1], "El importe gravado") +
                          columnAmount(row.gravado[2], "El importe gravado") +
                          columnAmount(row.exento, "El importe exento");
  r.MONTOSUJETOARETEN = subject.toString();
  r.IVA = (v + otherVat).toString();
  r.MONTO = letter == "B" ? r.MONTOSUJETOARETEN : (v + otherVat + subject).toString();
  const std::string category = upper(trim(row.idIva));
  // The category is trimmed and put in capitals first, so "ri " counts as "RI"; a blank one falls
  // to "4".
  r.SITUACIONIVA = category == "RI" ? "1" : category == "EX" ? "3" : "4";
  r.RAZONSOCIAL = clip(row.destinatario);
  return r;
}

}  // namespace percep_realizadas

using namespace percep_realizadas;

ib::PerceptionsMadeExport::PerceptionsMadeExport(std::string_view procedureName, std::string_view windowDefinition)
    : GrossIncomeExport(procedureName, windowDefinition, kOutputName) {
  KeepTitle = true;
  FillPresets = true;
  bind("Loc:Formato", VarRef::shortInt(Loc_Formato));
  bind("Loc:Tipo_Operacion", VarRef::text(Loc_Tipo_Operacion, 1));
  // For display only: the row loop sets it again for each voucher, so it is bound but not
  // remembered.
  bind("Loc:Fecha", VarRef::text(DisplayDate, 10));
  remember("Loc:Formato", VarRef::shortInt(Loc_Formato));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:Tipo_Operacion", VarRef::text(Loc_Tipo_Operacion, 1));
}

void ib::PerceptionsMadeExport::InitProcedureControls() {
  // "Alta" at every opening, whatever was saved.
  Loc_Tipo_Operacion = "A";
  // Comes after the assignment, so that the refreshed window shows "A" and not the saved type.
  Reset(true);
}

// An empty line means that the design has nothing to write for the row; the refresh and the trace
// still take place. A null ownFile sends the line to the writer. The file stays open, since the
// caller owns it and closes it after the last row.
void ib::PerceptionsMadeExport::finishRow(const std::string& line, RuntimeTextFile* ownFile,
                                          const std::string& designTrace) {
  Reset();
  DebugTrace(0, designTrace);
  if (line.empty()) return;
  if (ownFile)
    ownFile->add(line);
  else
    writeRecord(line);
}

// The design is chosen only after the window opens, so these tables are opened whatever it will
// be.
ExportPercepIBRealizadas::ExportPercepIBRealizadas() : PerceptionsMadeExport(kProcedureName, kWindowDefinition) {
  // The Tucumán file of customers reads the client records and their provinces.
  openMoreTables({&RELATE_CLIENTES}, {&ACCESS_TAB_PROVINCIAS});
}

std::string ExportPercepIBRealizadas::describe(const ib::PerceptionRow& row) const {
  return "Comprobante " + clip(row.tipoSucursal) + "-" + clip(row.comprobanteNro) + " del " +
         dateText(row.fecha, "D06") + " (CUIT " + clip(row.cuit) + ", percepción " + clip(row.importe) + ")";
}

uint8_t ExportPercepIBRealizadas::TakeRecord() {
  const int16_t formato = Loc_Formato;
  traceStep(kEmbed, "Ingreso a procedimiento");
  traceStep(kEmbed, "LOC:Formato: " + std::to_string(formato));
  // The method's 0 is constant, so runFailed() is what decides between kLevelBenign and
  // kLevelNotify.
  if (formato == kSalta) return Generar_Perc_IIBB_Salta() == 0 && !runFailed() ? kLevelBenign : kLevelNotify;
  if (formato == kEntreRios) return Generar_Perc_IIBB_Entrerios() == 0 && !runFailed() ? kLevelBenign : kLevelNotify;
  return writeRows(formato);
}

// The 0 does not tell whether the file was written; a caller has to ask runFailed() as well.
uint8_t ExportPercepIBRealizadas::Generar_Perc_IIBB_Salta() {
  ib::writeProvinceFile(*this, ib::saltaFile());
  return 0;
}

uint8_t ExportPercepIBRealizadas::Generar_Perc_IIBB_Entrerios() {
  ib::writeProvinceFile(*this, ib::entreRiosFile());
  return 0;
}

// Runs the rows of every design but Salta and Entre Ríos. Design 0 also reads its rows, but each
// line stays empty and nothing is written.
uint8_t ExportPercepIBRealizadas::writeRows(int16_t formato) {
  // The designs that write files of their own make them before the
  // statement runs; SIRCAR goes through the writer and leaves the Santa Fe
  // file of an earlier run alone.
  const std::string tucumanFolder = outputFolder() + std::string(ib::tucuman::kFolder);
  // Filled only for SiPRIB and Tucumán; while it is empty, finishRow sends the lines to the
  // writer.
  std::optional<RuntimeTextFile> ownFile;
  std::string outcome;
  if (formato == kSiprib) {
    ownFile.emplace(outputFolder() + "\\" + std::string(ib::siprib::kFileName),
                    static_cast<uint32_t>(ib::siprib::kLayout.length()));
    outcome = "|No se generó el archivo " + std::string(ib::siprib::kFileName) + ".";
  } else if (formato == kTucuman) {
    // The folder has to be there before Datos is opened in it.
    CREATEDIRECTORY(tucumanFolder);
    ownFile.emplace(tucumanFolder + "\\" + std::string(ib::tucuman::kDatos),
                    static_cast<uint32_t>(ib::tucuman::kDatosLayout.length()));
    outcome = "|No se generaron los archivos de la carpeta " + tucumanFolder + ".";
  }

  // Any value but 1 keeps the export to letter A.
  const bool lettersB = GetParam("FacturasB_ARBA").asLong() == 1;
  const std::string statement = statementOf(designStatement(formato, lettersB));
  traceStep(kEmbed, "GLO:Query: " + clip(statement));
  // Replaces whatever the user had on the clipboard.
  setClipboard(clip(statement));

  // Copied before the loop, like formato, so a window refresh between rows cannot change the
  // design or its options halfway through the file.
  const std::string fechaTipo = Loc_FechaTipo;
  const std::string operation = Loc_Tipo_Operacion;
  const std::string designTrace = "Loc:Formato: " + std::to_string(formato);
  int64_t lineNumber = 0;
  // Declared outside the loop because the describing lambda reads it too, to name the voucher in
  // an error.
  ib::PerceptionRow row;
  const uint8_t level = forEachRow(
      statement,
      [&] {
        row = ib::perceptionRow(SQL);
        DisplayDate = dateText(row.fecha, "D06");
        const std::string pointOfSale = ib::arba::pointOfSale(row);
        // Pads the trace only: "12" shows as "0012". The size test keeps the unsigned subtraction
        // from wrapping when there are more than four characters.
        traceStep(kEmbed, "BA_Suc: " + std::string(pointOfSale.size() < 4 ? 4 - pointOfSale.size() : 0, '0') +
                              pointOfSale);
        std::string line;
        switch (formato) {
          case kArciba:
            line = arcibaLine(row, fechaTipo);
            break;
          case kArba:
            // Only "N" takes the layout without the operation; any other value, a blank included,
            // is passed on to the longer one.
            line = ib::arba::line(row, operation == "N" ? ib::arba::Variant::WithoutOperation
                                                        : ib::arba::Variant::WithOperation, operation);
            break;
          case kArbaFortnightly:
            line = ib::arba::line(row, ib::arba::Variant::Fortnightly, operation);
            break;
          case kSiprib:
            line = ib::siprib::line(row, fechaTipo);
            break;
          case kSircar:
            // Counted up before use, so the first line is number 1; the count starts again at each
            // run.
            line = ib::sircar::line(row, ++lineNumber);
            break;
          case kTucuman:
            traceStep(kEmbed, "Formato Tucuman.");
            line = ib::tucuman::datosLine(row);
            traceStep(kEmbed, "Formato Tucuman. Linea(Cbtes): " + clip(line));
            break;
          default:
            break;
        }
        finishRow(line, ownFile ? &*ownFile : nullptr, designTrace);
      },
      [&] { return describe(row); }, outcome);

  if (level != kLevelBenign) {
    if (ownFile) {
      // The name is copied first because reset() destroys the object that holds it, and the file
      // is removed only once that object is gone.
      const std::string name = ownFile->name();
      ownFile.reset();
      removeFile(name);
    }
    // This run has not written these two yet; any found here come from an earlier run and would
    // otherwise stay behind without their Datos.
    if (formato == kTucuman)
      for (std::string_view file : {ib::tucuman::kRetPer, ib::tucuman::kNcFact})
        removeFile(tucumanFolder + "\\" + std::string(file));
    return level;
  }
  if (ownFile) {
    ownFile->close();
    // Without a file of its own the design keeps the writer's name, so the assignment is made only
    // here.
    OutputName = ownFile->name();
  }
  // No other statement may run before this call: writeTucumanFiles takes from GLO_QUERY the one
  // just read.
  if (formato == kTucuman) return writeTucumanFiles();
  return level;
}

// Writes RETPER and NCFACT once Datos is complete, in three passes: the perceptions again for the
// customers, then the credit notes, then the invoices of each note.
uint8_t ExportPercepIBRealizadas::writeTucumanFiles() {
  using namespace ib::tucuman;
  const std::string folder = outputFolder() + std::string(kFolder);
  const std::string datos = folder + "\\" + std::string(kDatos);
  const std::string outcome = "|No se generaron los archivos de la carpeta " + folder + ".";
  const auto removeAll = [&] {
    for (std::string_view file : {kDatos, kRetPer, kNcFact}) removeFile(folder + "\\" + std::string(file));
  };

  // The customers perceived, a line per perception whose client is there.
  {
    RuntimeTextFile retPer(folder + "\\" + std::string(kRetPer), static_cast<uint32_t>(kRetPerLayout.length()));
    // The design's statement again, as the run before it read it.
    const std::string statement = GLO_QUERY;
    DebugTrace(0, statement);
    ib::PerceptionRow row;
    const uint8_t level = forEachRow(
        statement,
        [&] {
          row = ib::perceptionRow(SQL);
          // Cleared before the key is set, so that nothing of the previous row's client is left in
          // the buffer.
          ACCESS_CLIENTES.Clear();
          CLI.Id_Cliente = static_cast<int32_t>(wholeNumber(row.idCliente, "El cliente"));
          // A client that is not found is no error: the row gives no RETPER line and the run goes
          // on, though Datos already has its line.
          if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) return;
          // The CUIT is the voucher's, while the name and address come from the client record as
          // it stands now.
          Customer customer{row.cuit,       CLI.Razon_Social,      CLI.Direccion, std::to_string(CLI.Nro_Puerta),
                            CLI.Localidad_Descrip, CLI.Id_Provincia, CLI.Cp};
          ACCESS_TAB_PROVINCIAS.Clear();
          PROV.Id_Provincia = CLI.Id_Provincia;
          // A blank or unknown province code leaves the customer as built from the client record.
          if (!trim(CLI.Id_Provincia).empty() && ACCESS_TAB_PROVINCIAS.Fetch(TAB_PROVINCIAS_Record::PORID) == 0)
            customer.province = PROV.Descripcion;
          const std::string line = retPerLine(customer);
          traceStep(kEmbed, "Formato Tucuman. Linea(Clientes): " + clip(line));
          retPer.add(line);
          Reset();
        },
        [&] { return describe(row); }, outcome);
    if (level != kLevelBenign) {
      removeAll();
      return level;
    }
    retPer.close();
  }

  // The credit notes with perceptions and the invoices each relates to.
  RuntimeTextFile ncFact(folder + "\\" + std::string(kNcFact), static_cast<uint32_t>(kNcFactLayout.length()));
  const ib::Filters f = filters();
  // DISTINCT keeps a note with two perceptions from coming twice, which would repeat all its
  // invoices in NCFACT.
  std::string notes =
      " SELECT DISTINCT(C.Id_Trans),K.Id_Sucursal,C.COMPROBANTE_NRO   FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos "
      "T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  "
      "K.Id_Tipo_Cbte AND T.Tipo = 'P' AND T.TIPO_IMP = 'B' and R.Importe <> 0  AND K.COMPROMETE_FACTURA IN (-1)  AND "
      "C.ID_ESTADO_CBTE in (2,4)";
  notes = ib::appendClipped(notes, withholdingTypeCondition(f.typeList));
  notes = ib::appendClipped(notes, businessUnitCondition(f.unit));
  notes = ib::appendClipped(notes, ib::periodCondition(f.fechaTipo, f.from, f.to));
  struct CreditNote {
    int64_t idTrans;
    std::string pointOfSale;
    std::string number;
  };
  // The notes are collected first because the invoice query uses the same SQL object; run inside
  // this loop, it would replace the rows still being read.
  std::vector<CreditNote> creditNotes;
  // Both loops set it before they use it, so describeNote, which holds a reference, names the note
  // in hand.
  CreditNote current{};
  const auto describeNote = [&] {
    return "Nota de crédito " + clip(current.pointOfSale) + "-" + clip(current.number) + " (transacción " +
           std::to_string(current.idTrans) + ")";
  };
  uint8_t level = forEachRow(
      notes,
      [&] {
        current = {wholeNumber(SQL.COL(1), "La transacción"), SQL.COL(2), SQL.COL(3)};
        creditNotes.push_back(current);
      },
      describeNote, outcome);
  // Stops at the first failure; when the notes themselves could not be read, no invoice query
  // runs.
  for (size_t i = 0; level == kLevelBenign && i < creditNotes.size(); ++i) {
    current = creditNotes[i];
    // Note and invoice are linked through a third voucher to which both are applied, of a type
    // that moves receipts. If note 500 and invoice 400 are both applied to receipt 900, A finds
    // 900 from 500, B finds the vouchers applied to 900, and the subquery keeps 400, an invoice
    // not annulled. A note with no such link adds no line.
    const std::string invoices = " SELECT k.Id_Sucursal,C.COMPROBANTE_NRO,k.Id_Tributario   FROM Cbtes R, Cbtes_Tipos Tr, Cbtes_Aplica A "
                ",Cbtes_Aplica B, Cbtes C, Cbtes_tipos K  WHERE A.Id_Trans  = " +
                std::to_string(current.idTrans) +
                "  AND A.ID_TRANS_D = R.ID_TRANS   AND R.Id_Tipo_Cbte =  TR.Id_Tipo_Cbte  AND TR.COMPROMETE_RECIBOS IN "
                "(1,-1)  AND B.ID_TRANS_D = A.ID_TRANS_D  AND B.ID_TRANS IN (SELECT F.ID_TRANS FROM CBTES F, "
                "CBTES_APLICA AF , Cbtes_Tipos TC  WHERE F.ID_TRANS = AF.ID_TRANS AND AF.ID_TRANS_D = B.Id_Trans_D  "
                "AND F.ID_TIPO_CBTE = TC.ID_TIPO_CBTE  AND TC.COMPROMETE_FACTURA = 1 AND F.ID_ESTADO_CBTE <> 3 )  AND "
                "B.ID_TRANS = C.ID_TRANS  AND K.ID_TIPO_CBTE = C.ID_TIPO_CBTE ";
    level = forEachRow(
        invoices,
        [&] { ncFact.add(ncFactLine(current.pointOfSale, current.number, SQL.COL(1), SQL.COL(2), SQL.COL(3))); },
        describeNote, outcome);
  }
  if (level != kLevelBenign) {
    removeAll();
    return level;
  }
  ncFact.close();
  // Of the three files, Datos is the one offered at the end, although NCFACT is written last.
  OutputName = datos;
  return level;
}

void Export_Percep_IB_Realizadas() { runProcedureWindow<ExportPercepIBRealizadas>(); }

}  // namespace tolv
