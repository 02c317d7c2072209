// Export:Reten_SegSocial: the window P160$PROGRESSWINDOW over the current
// company's record; its one record writes a line per withholding of the
// range in the layout chosen when the run starts.
#include "afip_regimes/export_reten_segsocial.h"

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/fixed_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"

namespace tolv {
namespace segsocial {

namespace {

// Cut to 11 characters, so a longer value loses its tail and is not refused for its length.
std::string cuitOf(const Row& row) { return sub(cuitDigits(row.cuit), 1, 11); }

}  // namespace

// Formats an amount three characters narrower than its field: a width of 14 gives the picture
// n_11.2, whose 11 characters include the decimal separator and the two decimals. An amount too
// long for that is refused with its value in the message, so a row of "#" never reaches the file.
std::string generalAmount(std::string_view value, const RecordField& field) {
  const Decimal amount = amountOf(value, field.what);
  std::string form = format(amount, "n_" + std::to_string(field.width - 3) + ".2");
  // The picture fills a value it cannot hold with "#".
  if (form.find('#') != std::string::npos)
    throw ValueRefused(std::string(field.what) + " " + amount.toString() + " no cabe en " +
                       std::to_string(field.width - 3) + " caracteres");
  return form;
}

// Takes no business unit, so the type list and the date range are the user's only filters.
// Withholdings of any tax come through unless types are chosen, and there is no condition on the
// amount.
std::string statement(std::string_view typeList, std::string_view fechaTipo, DayNumber from, DayNumber to) {
  return " SELECT C.Fecha,K.Id_Sucursal,R.NRO,R.Imp_Reten_Ant,K.Letra,R.Importe,C.CUIT,T.Id_Tributario,R.Fecha  "
         "FROM Cbtes C, Cbtes_reten R, Cbtes_reten_tipos T, Cbtes_Tipos K WHERE C.Id_Trans = R.Id_Trans AND "
         "T.Id_Tipo_Reten = R.Id_Tipo_Reten AND C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte AND C.ID_ESTADO_CBTE <> 3  AND "
         "T.Tipo = 'R'" +
         withholdingTypeCondition(typeList) + regimes::rangeAndOrder(fechaTipo, from, to);
}

// Columns 2 and 5, the branch and the letter, are selected but not used; the numbers here depend
// on their staying in the list.
Row currentRow(const SQLODBCCLASS& sql) {
  Row row;
  row.fecha = sql.COL(1);
  row.nro = sql.COL(3);
  row.impRetenAnt = sql.COL(4);
  row.importe = sql.COL(6);
  row.cuit = sql.COL(7);
  row.idTributario = sql.COL(8);
  row.fechaReten = sql.COL(9);
  return row;
}

std::string generalLine(const Row& row, bool byWithholdingDate) {
  // Going through a number removes leading zeros and blanks, so "053" is handed on as "53", and a
  // code that is not a whole number is refused. The range check then guarantees one to three
  // digits without a sign.
  const int64_t code = wholeNumber(row.idTributario, "El código tributario del tipo de retención");
  if (code < 0 || code > 999)
    throw ValueRefused("El código tributario del tipo de retención " + std::to_string(code) + " no cabe en 3 dígitos");
  return kGeneralLine.line({
      std::to_string(code),
      cuitOf(row),
      row.impRetenAnt,
      byWithholdingDate ? row.fechaReten : row.fecha,
      row.importe,
      sub(clip(row.nro), 1, 10),
  });
}

// Carries neither the type's code nor the earlier withheld amount, so a code that generalLine
// would refuse does not stop a run in this layout. The number is zero-filled to 10 digits here, so
// 123 becomes 0000000123.
std::string sicossLine(const Row& row, bool byWithholdingDate) {
  return kSicossLine.line({
      cuitOf(row),
      byWithholdingDate ? row.fechaReten : row.fecha,
      zeroFilled(row.nro, 10, "El número de retención"),
      row.importe,
  });
}

}  // namespace segsocial

ExportRetenSegSocial::ExportRetenSegSocial()
    : regimes::WithholdingExport(segsocial::kProcedureName, segsocial::kWindowDefinition) {
  bind("Loc:Formato", VarRef::byte(Loc_Formato));
  bind("Lin:Fecha", VarRef::text(Lin_Fecha, 10));
  // The layout and the date kind are remembered; the date range is not registered here.
  remember("Loc:Formato", VarRef::byte(Loc_Formato));
  remember("Loc:FechaTipo", VarRef::text(Loc_FechaTipo, 1));
  FillPresets = true;
  DefaultOutputName = ".\\SeguSoc.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS});
}

uint8_t ExportRetenSegSocial::TakeRecord() {
  using namespace segsocial;
  const std::string text = statement(TypeCondition, Loc_FechaTipo, Loc_FechaDesde, Loc_FechaHasta);
  DebugTrace(0, text);
  // The layout and the date kind as they stand when the run starts.
  const bool sicoss = Loc_Formato == kSicoss;
  const bool byWithholdingDate = Loc_FechaTipo == "R";
  Row row;
  return forEachRow(
      text,
      [&] {
        // Stored in the shared row before the line is built, so the description below names the
        // row whose value was refused.
        row = currentRow(SQL);
        const std::string line = sicoss ? sicossLine(row, byWithholdingDate) : generalLine(row, byWithholdingDate);
        // The window's date uses the same choice as the line, in a picture that depends on the
        // layout; the description keeps d06 for both.
        Lin_Fecha = dateText(byWithholdingDate ? row.fechaReten : row.fecha, sicoss ? "d12" : "d06");
        Reset();
        writeRecord(line);
      },
      [&] {
        return "Retención Nro " + clip(row.nro) + " del " +
               dateText(byWithholdingDate ? row.fechaReten : row.fecha, "d06") + " (CUIT " +
               clip(row.cuit) + ")";
      });
}

void Export_Reten_SegSocial() { runProcedureWindow<ExportRetenSegSocial>(); }

}  // namespace tolv
