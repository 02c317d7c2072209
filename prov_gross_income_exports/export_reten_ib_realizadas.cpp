// Export:Reten_IB_Realizadas: the window P150$PROGRESSWINDOW over the
// current company's record; its one record writes the chosen design.
#include "prov_gross_income_exports/export_reten_ib_realizadas.h"

#include "frame/lifetime/debug_trace.h"
#include "prov_gross_income_exports/arba_withholding_record.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "frame/writer/output_name.h"
#include "frame/writer/runtime_text_file.h"
#include "prov_gross_income_exports/tucuman_withholding_files.h"

namespace tolv {
namespace reten_ib_realizadas {

// Turns withholding rows into fixed-width lines and drives one export run. TakeRecord branches on
// Loc_Formato: Tucumán goes to writeTucumanFiles, which runs two statements of its own into two
// files, while ARCIBA and ARBA share one statement built on baseStatement and go through
// writeLines, which calls back for the text of each row. The line functions take all they need as
// parameters, so the derived export can reuse them. The options are members tied to the window's
// controls, and the entries only ARCIBA uses follow the design chosen.
std::string baseStatement() {
  return " SELECT  C.Fecha, R.Fecha, C.COMPROBANTE_NRO, K.Compromete_Pagos, K.Letra, R.Importe, R.Porc, C.Id_Iva,"
         " C.Cuit, C.Destinatario, R.Imp_Base_Imponible, K.Id_Sucursal, R.Nro  FROM Cbtes C, Cbtes_Reten R,"
         " Cbtes_Reten_Tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND T.Id_Tipo_Reten = R.Id_Tipo_Reten"
         " AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND T.Tipo = 'R' AND T.TIPO_IMP = 'B' AND C.ID_ESTADO_CBTE <> 3 "
         " AND k.Compromete_Pagos in (1,-1) ";
}

std::string arbaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, std::string_view operation) {
  return ib::arba::withholdingLine(row.cuit, fechaTipo == "R" ? row.fechaReten : row.fecha, row.tipoSucursal, row.nro,
                                   row.importe, operation);
}

std::string normCode(const ib::WithholdingRow& row, const Decimal& generalRate, std::string_view codigoNorma,
                     std::string_view codigoAltoRiesgo) {
  const Decimal rate = amountOf(row.porc, "La alícuota");
  // The comparison is strict. With a general rate of 3.00, a row at 3.00 keeps codigoNorma and a
  // row at 3.01 gets codigoAltoRiesgo.
  return std::string(generalRate < rate ? codigoAltoRiesgo : codigoNorma);
}

std::string arcibaLine(const ib::WithholdingRow& row, std::string_view fechaTipo, const Decimal& generalRate,
                       std::string_view codigoNorma, std::string_view codigoAltoRiesgo) {
  ib::arciba::Record record =
      ib::arciba::withholding(row, normCode(row, generalRate, codigoNorma, codigoAltoRiesgo), fechaTipo,
                              /*onPayments=*/true, /*certificateAsVoucher=*/false);
  // Replaces whatever name the shared builder set, so it has to stay between withholding() and
  // line().
  record.RAZONSOCIAL = clip(row.destinatario);
  return ib::arciba::line(record);
}

}  // namespace reten_ib_realizadas

using namespace reten_ib_realizadas;

ExportRetenIBRealizadas::ExportRetenIBRealizadas() : ExportRetenIBRealizadas(kProcedureName, kWindowDefinition) {
  // Set here and not in the protected constructor, so a derived export that uses that one keeps
  // the frame's default title.
  KeepTitle = true;
}

ExportRetenIBRealizadas::ExportRetenIBRealizadas(std::string_view procedureName, std::string_view windowDefinition)
    : ib::GrossIncomeExport(procedureName, windowDefinition, kOutputName) {
  FillPresets = true;
  bind("Loc:Formato", VarRef::byte(Loc_Formato));
  bind("Loc:Tipo_Operacion", VarRef::text(Loc_Tipo_Operacion, 1));
  bind("Loc:CodigoNorma", VarRef::text(Loc_CodigoNorma, 3));
  bind("Loc:CodigoAltoRiesgo", VarRef::text(Loc_CodigoAltoRiesgo, 3));
  bind("Loc:TasaGeneral", VarRef::decimal(Loc_TasaGeneral));
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 10));
  // Loc:FechaTipo appears only among the remembered options because the frame already binds it.
  // Loc:Tipo_Operacion is bound above but not remembered, so the ARBA operation is not kept per
  // user.
  remember("Loc:CodigoNorma", VarRef::text(Loc_CodigoNorma, 3));
  remember("Loc:Formato", VarRef::byte(Loc_Formato));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  remember("Loc:CodigoAltoRiesgo", VarRef::text(Loc_CodigoAltoRiesgo, 3));
  remember("Loc:TasaGeneral", VarRef::decimal(Loc_TasaGeneral));
  FormatOption = controlNamed("?Loc:Formato");
}

void ExportRetenIBRealizadas::enableArcibaEntries() {
  const bool arciba = Loc_Formato == kArciba;
  // Prompts and entries switch together, since only the ARCIBA line reads these three values. A
  // name the window lacks gives 0 and is skipped.
  for (std::string_view name : {"?Loc:CodigoNorma:Prompt", "?Loc:CodigoNorma", "?Loc:CodigoAltoRiesgo:Prompt",
                                "?Loc:CodigoAltoRiesgo", "?Loc:TasaGeneral:Prompt", "?Loc:TasaGeneral"}) {
    const int control = controlNamed(name);
    if (control != 0) window().enable(control, arciba);
  }
}

// ControlAccepted adjusts the entries only after a change of design, so this hook sets them at
// opening from the value Loc_Formato then holds.
void ExportRetenIBRealizadas::InitProcedureControls() { enableArcibaEntries(); }

void ExportRetenIBRealizadas::ControlAccepted(int control) {
  // FormatOption is 0 when the window has no such control; the first test keeps an event for
  // control 0 from matching it.
  if (control != 0 && control == FormatOption) {
    // Update comes first so that Loc_Formato holds the new choice when enableArcibaEntries reads
    // it.
    Update();
    enableArcibaEntries();
    Reset(true);
    return;
  }
  GrossIncomeExport::ControlAccepted(control);
}

uint8_t ExportRetenIBRealizadas::TakeRecord() {
  traceStep("TakeRecord", "Ingreso a Procedimiento");
  traceStep("TakeRecord", "GLO:Id_Empresa: " + std::to_string(GLO_ID_EMPRESA));
  traceStep("TakeRecord", "Loc:Formato: " + std::to_string(Loc_Formato));
  // Decided before statementOf, because each Tucumán file builds its own statement from the
  // filters. A failed pair returns kLevelNotify.
  if (Loc_Formato == kTucuman) return writeTucumanFiles() ? kLevelBenign : kLevelNotify;
  // Any other value, 0 included, ends as a normal run before a statement is built or the clipboard
  // is touched.
  if (Loc_Formato != kArciba && Loc_Formato != kArba) return kLevelBenign;

  const std::string statement = statementOf(baseStatement());
  traceStep("TakeRecord", "GLO:Query: " + statement);
  setClipboard(statement);

  // The date kind and design are copied once, so every row gets the same ones. The codes, rate and
  // operation are read from the members at each row; capturing by reference works because
  // writeLines finishes before this method returns.
  const std::string fechaTipo = Loc_FechaTipo;
  const uint8_t design = Loc_Formato;
  return writeLines(statement, [&](const ib::WithholdingRow& row) {
    return design == kArciba ? arcibaLine(row, fechaTipo, Loc_TasaGeneral, Loc_CodigoNorma, Loc_CodigoAltoRiesgo)
                             : arbaLine(row, fechaTipo, Loc_Tipo_Operacion);
  });
}

uint8_t ExportRetenIBRealizadas::writeLines(std::string_view statement,
                                            const std::function<std::string(const ib::WithholdingRow&)>& lineOf) {
  const std::string fechaTipo = Loc_FechaTipo;
  // Declared outside the row callback because the second callback describes the same row when an
  // error has to name it.
  ib::WithholdingRow row;
  // In the closing message, substr(2) drops the leading ".\" so that the user reads
  // "Reten_IB.txt".
  return forEachRow(
      statement,
      [&] {
        row = ib::withholdingRow(SQL);
        // The display shows the date the ARCIBA record calls the voucher's.
        Lin_Fecha = dateText(fechaTipo == "C" ? row.fecha : row.fechaReten, "D06");
        // The line is formed before writeRecord, so a row with a refused value adds nothing to the
        // file.
        const std::string line = lineOf(row);
        Reset();
        writeRecord(line);
      },
      [&] {
        return "Retención Nro " + trim(row.nro) + " del comprobante " + trim(row.comprobanteNro) + " del " +
               dateText(row.fecha, "D06") + " (CUIT " + trim(row.cuit) + ")";
      },
      "|No se generó el archivo " + std::string(kOutputName.substr(2)) + ".");
}

// ---------------------------------------------------------------- Tucumán

bool ExportRetenIBRealizadas::writeTucumanFiles() {
  const std::string folder = outputFolder() + std::string(ib::tucuman::kWithholdingsFolder);
  const auto removeBoth = [&] {
    for (std::string_view name : {ib::tucuman::kRetPerFile, ib::tucuman::kDatosFile})
      removeFile(folder + "\\" + std::string(name));
  };
  try {
    // The && stops at the first failure: DATOS.txt is not attempted when RETPER.txt fails. The
    // last argument selects the parties' statement and layout (true) or the lines' (false).
    if (writeTucumanFile("Reten_Tucuman_Arch_RetPer", ib::tucuman::kRetPerFile, 147, true) &&
        writeTucumanFile("Reten_Tucuman_Arch_Datos", ib::tucuman::kDatosFile, 72, false))
      return true;
  } catch (const StopMessage&) {
    // Unwinding has already destroyed writeTucumanFile's file object here, so the removal comes
    // after it. The exception then goes on to the caller.
    removeBoth();
    throw;
  }
  // Also reached when only the second file failed, so a finished RETPER.txt is removed too.
  removeBoth();
  return false;
}

bool ExportRetenIBRealizadas::writeTucumanFile(std::string_view embed, std::string_view fileName, uint32_t width,
                                               bool parties) {
  namespace tucuman = ib::tucuman;
  traceStep(embed, "Ingreso a Procedimiento");
  // Must give the same folder as writeTucumanFiles, or removeBoth would look for the files
  // elsewhere.
  const std::string folder = outputFolder() + std::string(tucuman::kWithholdingsFolder);
  CREATEDIRECTORY(folder);
  RuntimeTextFile file(folder + "\\" + std::string(fileName), width);

  const std::string statement =
      parties ? tucuman::withholdingPartiesStatement(filters()) : tucuman::withholdingLinesStatement(filters());
  traceStep(embed, "GLO:Query: " + statement);
  setClipboard(clip(statement));

  // Each field traced under its name, then the line.
  const auto trace = [&](const auto& layout, const auto& names, const std::string& line) {
    // The names are indexed by the layout's positions, so both arrays must keep the same order and
    // names needs at least as many entries as the layout.
    for (size_t i = 0; i < layout.size(); ++i)
      traceStep(embed, std::string(names[i]) + ": " + clip(sub(line, static_cast<long>(fieldStart(layout, i)),
                                                                 layout[i].width)));
    traceStep(embed, "Linea: " + line);
  };
  const uint8_t level = forEachRow(
      statement,
      [&] {
        std::string line;
        if (parties) {
          line = tucuman::kWithholdingRetPer.line(tucuman::partyValues(SQL));
          trace(tucuman::kWithholdingRetPer, tucuman::kWithholdingRetPerNames, line);
        } else {
          line = tucuman::kWithholdingDatos.line(tucuman::lineValues(SQL));
          trace(tucuman::kWithholdingDatos, tucuman::kWithholdingDatosNames, line);
        }
        file.add(line);
        Reset();
      },
      [&] { return parties ? tucuman::describeParty(SQL) : tucuman::describeLine(SQL); },
      "|No se generaron los archivos " + std::string(tucuman::kRetPerFile) + " y " +
          std::string(tucuman::kDatosFile) + " de la carpeta " + folder + ".");
  file.close();
  // Any level other than kLevelBenign counts as failure and makes the caller remove both files.
  return level == kLevelBenign;
}

void Export_Reten_IB_Realizadas() { runProcedureWindow<ExportRetenIBRealizadas>(); }

}  // namespace tolv
