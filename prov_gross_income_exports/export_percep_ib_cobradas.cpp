// Export:Percep_IB_Cobradas: the window P86$PROGRESSWINDOW over the current
// company's record; its one record writes the chosen design's file of the
// perceptions on the invoices collected in the period.
#include "prov_gross_income_exports/export_percep_ib_cobradas.h"

#include <optional>

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/output_name.h"
#include "frame/writer/runtime_text_file.h"
#include "prov_gross_income_exports/arba_perception_record.h"
#include "prov_gross_income_exports/arciba_record.h"
#include "prov_gross_income_exports/export_percep_realizadas.h"
#include "prov_gross_income_exports/salta_entrerios_files.h"
#include "prov_gross_income_exports/santa_fe_perception_records.h"

namespace tolv {

namespace percep_ib_cobradas {

namespace {

// Writes the perceptions on collected invoices in the design that Loc_Formato selects. TakeRecord
// sends the Salta design to the shared province file writer and the rest to writeRows. There
// statement() builds the query, forEachRow reads it, a switch turns each row into a line, and
// finishRow receives that line along with the Santa Fe file if there is one. That file is opened
// before the first row and, once the loop ends, is either closed and offered or removed, depending
// on the level forEachRow returned.
constexpr std::string_view kEmbed = "TakeRecord";
using namespace ib;

// Of the vouchers the perceived one is applied to, the first that is not
// annulled: its date is the collection date.
constexpr std::string_view kBase =
    " SELECT DISTINCT CB.Fecha, CB.Id_Sucursal, CB.Comprobante_Nro, CT.Compromete_Factura, CT.Letra, CR.Importe, "
    "CR.Porc, CB.Id_Iva, CB.Cuit, CB.Destinatario, CB.Imp_IVA, CB.Imp_IVA2, CB.Imp_IVA3, CB.Imp_Gravado, "
    "CB.Imp_Gravado2, CB.Imp_Gravado3, CB.Imp_Exento, CB.Imp_Total, CT.Id_Sucursal, CRT.Id_Tributario, CR.Fecha, "
    "CT.Id_Tributario, CRT.Porc,  CBRec.Fecha, CR.rowid  FROM Cbtes CB, Cbtes_Reten CR, Cbtes_Reten_Tipos CRT, "
    "Cbtes_Tipos CT, Cbtes_Aplica CA, Cbtes CBRec WHERE CB.Id_Trans = CR.Id_Trans AND CRT.Id_Tipo_Reten = "
    "CR.Id_Tipo_Reten AND CB.Id_Tipo_Cbte = CT.Id_Tipo_Cbte AND CB.Id_Trans = CA.Id_Trans AND CA.Id_Trans_D = "
    "CBRec.Id_Trans AND CRT.Tipo = 'P' AND CRT.Tipo_Imp = 'B' AND CR.Importe <> 0 AND CT.Compromete_Factura IN "
    "(1,-1) AND CB.Id_Estado_Cbte <> 3 and CBRec.Id_trans = (select top 1 r.id_trans from cbtes_aplica a, cbtes r "
    "where a.id_trans = CB.Id_Trans and a.id_trans_d = r.id_trans and r.id_estado_cbte <> 3 order by "
    "r.fecha,r.id_trans)";

}  // namespace

// The base text already limits Compromete_Factura to 1 and -1, so the condition added for kArciba
// narrows it to 1, while the one for the other designs changes nothing.
std::string statement(int16_t formato, const ib::Filters& f) {
  std::string text = ib::appendClipped(kBase, formato == kArciba ? " AND CT.Compromete_Factura = 1"
                                                                 : " AND CT.Compromete_Factura IN (1,-1)");
  // The type list is placed straight after the column name, so it must bring its own operator. A
  // blank list or unit adds no condition.
  if (!clip(f.typeList).empty()) text = ib::appendClipped(text, " AND CRT.Id_Tipo_Reten " + clip(f.typeList));
  if (!clip(f.unit).empty()) text = ib::appendClipped(text, " AND CT.Id_Unid_Negocio = " + sqlText(clip(f.unit)));
  text = ib::appendClipped(text, " AND CBRec.Fecha >= " + dayLiteral(f.from));
  // The upper limit is the day after the last one, exclusive, so a collection with a time of day
  // on the last day still counts: day 80000 gives "< day 80001". A last day of 0 or less stays at
  // 0 instead of moving on to 1.
  text = ib::appendClipped(text, " AND CBRec.Fecha < " + dayLiteral(f.to <= 0 ? 0 : f.to + 1));
  // SELECT DISTINCT lets the query sort only by selected columns; both of these are in the base
  // list and must stay there.
  return ib::appendClipped(text, " ORDER BY CR.Fecha, CB.Comprobante_Nro");
}

}  // namespace percep_ib_cobradas

using namespace percep_ib_cobradas;

ExportPercepIBCobradas::ExportPercepIBCobradas() : PerceptionsMadeExport(kProcedureName, kWindowDefinition) {}

uint8_t ExportPercepIBCobradas::TakeRecord() {
  const int16_t formato = Loc_Formato;
  traceStep(kEmbed, "Ingreso a procedimiento");
  traceStep(kEmbed, "LOC:Formato: " + std::to_string(formato));
  // Generar_Perc_IIBB_Salta returns 0 whatever happens, so a failure shows only in runFailed(),
  // which is read after the file has been written.
  if (formato == kSalta) return Generar_Perc_IIBB_Salta() == 0 && !runFailed() ? kLevelBenign : kLevelNotify;
  return writeRows(formato);
}

uint8_t ExportPercepIBCobradas::Generar_Perc_IIBB_Salta() {
  ib::writeProvinceFile(*this, ib::saltaVoucherFile());
  return 0;
}

uint8_t ExportPercepIBCobradas::writeRows(int16_t formato) {
  // Only the design that writes the Santa Fe file makes it: another
  // design's run leaves the file of an earlier one as it was.
  std::optional<RuntimeTextFile> stafe;
  if (formato == kSiprib)
    stafe.emplace(outputFolder() + "\\" + std::string(ib::siprib::kFileName),
                  static_cast<uint32_t>(ib::siprib::kCollectedLayout.length()));

  // The period always applies to the collection.
  Loc_FechaTipo = "O";
  const ib::Filters f = filters();
  traceStep(kEmbed, "Loc:Formato: " + std::to_string(formato));
  traceStep(kEmbed, "Loc:FiltroCbte: " + clip(f.typeList));
  traceStep(kEmbed, "GLO:Id_Unid_Negocio: " + clip(f.unit));
  traceStep(kEmbed, "Loc:FechaTipo: " + Loc_FechaTipo);
  const std::string text = statement(formato, f);
  traceStep(kEmbed, "GLO:Query: " + clip(text));
  // Each run replaces whatever the user had on the clipboard with the query text.
  setClipboard(clip(text));

  const std::string operation = Loc_Tipo_Operacion;
  const std::string designTrace = "Loc:Formato: " + std::to_string(formato);
  int64_t lineNumber = 0;
  // The row and its collection date live outside the callbacks so that the error text can name the
  // voucher that stopped the run.
  ib::PerceptionRow row;
  std::string collected;
  const uint8_t level = forEachRow(
      text,
      [&] {
        row = ib::perceptionRow(SQL);
        // Columns 24 and 25 are the collection date and the line's identity.
        collected = SQL.COL(24);
        // The statement selects neither a client nor a taxable base, so both fields are emptied
        // before a line builder can use them.
        row.idCliente.clear();
        row.baseImponible.clear();
        DisplayDate = dateText(collected, "D06");
        const std::string pointOfSale = ib::arba::pointOfSale(row);
        // Pads the point of sale to four digits for the trace only: "12" shows as "0012". The size
        // test keeps the unsigned subtraction from wrapping when the text is longer than four.
        DebugTrace(0, "BA_Suc: " + std::string(pointOfSale.size() < 4 ? 4 - pointOfSale.size() : 0, '0') +
                          pointOfSale);
        // The collection date is the starting value; only the kArba case with an operation other
        // than "N" clears it, and it must do so before the line is built.
        ib::arba::Fill arba{ib::arba::Kinds::ElectronicCreditAsPaper, true, collected};
        std::string line;
        switch (formato) {
          case kArciba: {
            ib::arciba::Record r = percep_realizadas::arcibaRecord(row, Loc_FechaTipo);
            // Replaces the date arcibaRecord chose, so it has to come between building the record
            // and formatting it.
            r.FECHA = collected;
            line = ib::arciba::line(r);
            break;
          }
          case kArba:
            // The line with an operation type is dated by the voucher.
            if (operation != "N") arba.perceptionDate = {};
            line = ib::arba::line(row, operation == "N" ? ib::arba::Variant::WithoutOperation
                                                        : ib::arba::Variant::WithOperation,
                                  operation, arba);
            break;
          case kArbaFortnightly:
            line = ib::arba::line(row, ib::arba::Variant::Fortnightly, operation, arba);
            break;
          case kSiprib:
            line = ib::siprib::collectedLine(row);
            break;
          case kSircar:
            // Incremented before use, so the first line of a run is numbered 1.
            line = ib::sircar::line(row, ++lineNumber);
            break;
          default:
            break;
        }
        finishRow(line, stafe ? &*stafe : nullptr, designTrace);
      },
      [&] {
        return "Comprobante " + clip(row.tipoSucursal) + "-" + clip(row.comprobanteNro) + " del " +
               dateText(row.fecha, "D06") + " cobrado el " + dateText(collected, "D06") + " (CUIT " +
               clip(row.cuit) + ", percepción " + clip(row.importe) + ")";
      },
      stafe ? "|No se generó el archivo " + std::string(ib::siprib::kFileName) + "." : std::string());

  if (stafe) {
    if (level != kLevelBenign) {
      // The name is copied first because reset() destroys the object that holds it, and the object
      // goes before the file it was writing is removed.
      const std::string name = stafe->name();
      stafe.reset();
      removeFile(name);
      return level;
    }
    stafe->close();
    // Set only after a successful run, so that the window offers the Santa Fe file instead of the
    // general output.
    OutputName = stafe->name();
  }
  return level;
}

void Export_Percep_IB_Cobradas() { runProcedureWindow<ExportPercepIBCobradas>(); }

}  // namespace tolv
