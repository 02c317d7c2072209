// Export:Planilla:PAMI: the window P108$PROGRESSWINDOW over the current
// company's record; its one record runs the statement of the delivery-note
// lines, writes a sheet line for each line with an affiliate and, in a
// definitive run, marks the listed notes once the sheet is in its file.
#include "health/export_planilla_pami.h"

#include <limits>
#include <unordered_set>

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/export_forms.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"

namespace tolv {
namespace pami_sheet {

namespace {

// A day of the period as the value its "?" takes: 'yyyymmdd' without the
// quotes of its literal (dayLiteral), '' for no date.
std::string boundDay(DayNumber day) {
  const std::string literal = dayLiteral(day);
  return literal.substr(1, literal.size() - 2);
}

// Limits of the line observation's working data.
constexpr long kObservationRead = 500;
constexpr long kPieceLength = 100;
constexpr size_t kPieces = 10;

}  // namespace

std::string statement(const Options& options) {
  // The date column is one of two names of the system's own, never a value.
  const std::string dateColumn = options.orden == 2 ? "C.Fecha" : "C.Fecha_Estimada";
  return "SELECT S.Observacion,c.Nota_Part2,i.Observacion,s.Descripcion,C.Nota_Part1,c.Fecha_Estimada,"
         "P.Id_Producto_Externo,P.Calle,I.Analisis,C.Comprobante_nro,I.lote,C.id_Trans,i.Calle,"
         "I.Descripcion_Producto,C.Observacion,C.Fecha"
         " FROM Cbtes C, Cbtes_Items I, Clientes L, Clientes_Suc S, Productos P"
         " WHERE C.Id_Trans = I.Id_Trans AND I.ID_PRODUCTO = P.ID_PRODUCTO AND C.Id_Cliente = S.Id_Cliente"
         " AND C.Suc_Destina = S.Nro AND C.ID_cliente = L.Id_Cliente AND C.ID_CLIENTE = ? AND C.iD_TIPO_CBTE = ?"
         " AND " +
         dateColumn + " >= ? AND " + dateColumn +
         " < ? AND C.ID_ESTADO_CBTE = ?"
         " ORDER BY C.COMPROBANTE_NRO, I.Nro_Linea";
}

std::vector<db::Value> parameters(const Options& options) {
  const DayNumber dayAfter = options.fechaHasta <= 0 ? 0 : options.fechaHasta + 1;
  const int16_t state = options.criterio == "P" ? pami::kPending : pami::kConfirmed;
  return {db::Value(int64_t{options.idCliente}), db::Value(clip(options.idTipoCbte)),
          db::Value(boundDay(options.fechaDesde)), db::Value(boundDay(dayAfter)), db::Value(state)};
}

std::array<std::string, 4> observationPieces(std::string_view observation) {
  std::array<std::string, 4> found;
  size_t count = 0;
  std::string piece;
  const auto store = [&] {
    if (count < kPieces && count < found.size()) found[count] = sub(piece, 1, kPieceLength);
    ++count;
    piece.clear();
  };
  // Slashes and quotes are ASCII, never a byte of a longer character.
  for (char c : clip(sub(observation, 1, kObservationRead))) {
    if (c == '/') {
      store();
    } else if (c != '"') {
      piece += c;
    }
  }
  store();
  return found;
}

std::string gpOf(std::string_view piece) {
  const std::string p = clip(piece);
  const size_t length = charLength(p);
  if (length == 2) return p;
  if (length == 3 || length == 4) return sub(p, 2, 2);
  return sub(p, 1, 2);
}

std::string ojoOf(std::string_view piece, std::string_view calle) {
  const std::string p = clip(piece);
  switch (charLength(p)) {
    case 1:
      return p;
    case 2:
      return sub(p, 2, 1);
    case 3:
    case 4:
      return sub(p, 3, 1);
    default:
      return sub(calle, 1, 1);
  }
}

}  // namespace pami_sheet

ExportPlanillaPami::ExportPlanillaPami()
    : ProgressProcedure(pami_sheet::kProcedureName, pami_sheet::kWindowDefinition) {
  bind("Loc:Criterio", VarRef::text(Loc_Criterio, 1));
  bind("Loc:Orden", VarRef::byte(Loc_Orden));
  bind("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 5));
  bind("Loc:Id_Cliente", VarRef::longInt(Loc_Id_Cliente));
  bind("Loc:Nro_Envio", VarRef::longInt(Loc_Nro_Envio));
  bind("Loc:C_Proveedor", VarRef::shortInt(Loc_C_Proveedor));
  bind("Loc:Definitivo", VarRef::byte(Loc_Definitivo));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:Nro_Registro", VarRef::longInt(Loc_Nro_Registro));
  bind("CBTT:Descripcion", VarRef::text(CBTT.Descripcion, 100));
  bind("CLI:Razon_Social", VarRef::text(CLI.Razon_Social, 100));
  remember("Loc:C_Proveedor", VarRef::shortInt(Loc_C_Proveedor));
  remember("Loc:Nro_Envio", VarRef::longInt(Loc_Nro_Envio));
  remember("Loc:Id_Cliente", VarRef::longInt(Loc_Id_Cliente));
  remember("Loc:Id_Tipo_Cbte", VarRef::text(Loc_Id_Tipo_Cbte, 5));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:Criterio", VarRef::text(Loc_Criterio, 1));
  remember("Loc:Orden", VarRef::byte(Loc_Orden));
  addDateRangeButton(kDateRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  pami::addDeliveryNotePickers(*this);
  FillPresets = true;
  DefaultOutputName = std::string(pami_sheet::kOutputName);
  WriterOptions = {";", "", "\"", "", 1, 1};
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES2, &ACCESS_CBTES_TIPOS, &ACCESS_CLIENTES, &ACCESS_CLIENTES_SUC,
                               &ACCESS_CBTES_ITEMS, &ACCESS_PRODUCTOS2});
}

void ExportPlanillaPami::AddColumns() {
  addColumn(VarRef::longInt(Loc_Nro_Registro), "Nro_Registro", 0, "T", "R", 0);
  addColumn(VarRef::text(Loc_UGL, 2), "UGL", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_F_Pedido, 10), "F_Pedido", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Afiliado, 255), "Afiliado", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Bene, 13), "Bene ", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_GP, 2), "GP", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Institucion, 255), "Institucion", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Cirujano, 255), "Cirujano", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_F_Cirugia, 10), "F_Cirugia", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Material_Provisto, 255), "Material_Provisto", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_DPT, 255), "DPT", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Lote_Serie, 255), "Lote_Serie", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Ojo, 1), "Ojo", 0, "T", "L", 0);
  addColumn(VarRef::text(Loc_Reasignado, 255), "Reasignado", 0, "T", "L", 0);
  addColumn(VarRef::longInt(Loc_Remito), "Remito", 0, "T", "R", 0);
  addColumn(VarRef::longInt(Loc_Renglon), "Renglon", 0, "T", "R", 0);
  addColumn(VarRef::longInt(Loc_Nro_Envio), "Nro_Envio", 0, "T", "R", 0);
  addColumn(VarRef::shortInt(Loc_C_Proveedor), "C_Proveedor", 0, "T", "R", 0);
  addColumn(VarRef::date(Loc_Fecha_Remito), "Fecha Remito", 0, "D", "R", 0);
}

void ExportPlanillaPami::ControlAccepted(int control) {
  pami::lookupAccepted(*this, kLookups, control, Loc_Id_Tipo_Cbte, Loc_Id_Cliente);
}

uint8_t ExportPlanillaPami::TakeRecord() {
  // The notes keep the send number in a SHORT: a definitive run with one it
  // cannot hold would record another number than the sheet says.
  if (Loc_Definitivo == 1 && (Loc_Nro_Envio < std::numeric_limits<int16_t>::min() ||
                              Loc_Nro_Envio > std::numeric_limits<int16_t>::max())) {
    message("El número de envío " + std::to_string(Loc_Nro_Envio) +
                " no cabe en los remitos, que lo guardan entre -32768 y 32767.|No se generó la planilla ni se "
                "marcó ningún remito.",
            "Error", MessageIcon::Exclamation);
    failRun();
    return kLevelNotify;
  }
  const pami_sheet::Options options{Loc_Criterio,   Loc_Orden,      Loc_Id_Tipo_Cbte,
                                    Loc_Id_Cliente, Loc_FechaDesde, Loc_FechaHasta};
  const std::string text = pami_sheet::statement(options);
  DebugTrace(0, text);
  listed_.clear();
  std::unordered_set<int32_t> seen;  // a note with several lines is marked once
  const uint8_t read = forEachRow(
      text, "No se pudieron leer los remitos de la planilla.|",
      [&] {
        takeRow();
        // A line without an affiliate is no line of the sheet.
        if (clip(Loc_Afiliado).empty()) return true;
        ++Loc_Nro_Registro;
        writeLine(0);
        const int32_t idTrans = static_cast<int32_t>(wholeNumber(SQL.COL(12), "El número de transacción"));
        if (Loc_Definitivo == 1 && seen.insert(idTrans).second) listed_.push_back(idTrans);
        Reset(false);
        return true;
      },
      [&] { return "Remito " + clip(SQL.COL(10)); }, {}, pami_sheet::parameters(options));
  if (read != kLevelBenign) return read;
  if (Loc_Definitivo != 1) return kLevelBenign;
  // The lines must be in the file before the notes say they were sent.
  if (Writer.Flush() != 0) {
    showWriteError();
    failRun();
    return kLevelNotify;
  }
  return markNotes() ? kLevelBenign : kLevelNotify;
}

void ExportPlanillaPami::takeRow() {
  Loc_UGL = sub(clip(SQL.COL(1)), 1, 2);
  Loc_F_Pedido = sub(clip(SQL.COL(2)), 1, 10);
  const std::array<std::string, 4> pieces = pami_sheet::observationPieces(SQL.COL(3));
  Loc_Afiliado = clip(pieces[0]);
  Loc_Bene = sub(clip(pieces[1]), 1, 13);
  Loc_GP = pami_sheet::gpOf(pieces[2]);
  Loc_Institucion = clip(SQL.COL(4));
  Loc_Cirujano = clip(SQL.COL(5));
  Loc_F_Cirugia = clip(sub(SQL.COL(6), 1, 10));
  // The material is the text of the product the line's product maps to,
  // else the line's own description.
  ACCESS_PRODUCTOS2.Clear();
  PRO2.Id_Producto = sub(clip(SQL.COL(7)), 1, 14);
  Loc_Material_Provisto =
      ACCESS_PRODUCTOS2.Fetch(PRODUCTOS_Record::PORID) == 0 ? clip(PRO2.Descripcion) : clip(SQL.COL(14));
  Loc_DPT = clip(SQL.COL(8));
  Loc_Lote_Serie = clip(SQL.COL(11));
  Loc_Ojo = pami_sheet::ojoOf(pieces[3], SQL.COL(13));
  Loc_Reasignado = clip(SQL.COL(15)).empty() ? "NO" : "SI";
  Loc_Remito = static_cast<int32_t>(wholeNumber(SQL.COL(10), "El número del remito"));
  Loc_Renglon = 0;
  Loc_Fecha_Remito = deformatDate(SQL.COL(16), "d10-");
}

bool ExportPlanillaPami::markNotes() {
  const auto refuse = [&](const std::string& reason) {
    // A sheet whose notes are not marked would list them again next time.
    message(reason + "|" + dataFailureText() + "|No se marcó ningún remito." + failedFileText(false), "Error",
            MessageIcon::Exclamation);
    failRun();
    return false;
  };
  // Every note of the sheet is marked, or none.
  Transaction marks;
  if (!marks.active()) return refuse("No se pudo iniciar la marca de los remitos.");
  for (int32_t idTrans : listed_) {
    ACCESS_CBTES2.Clear();
    CBT2.Id_Trans = idTrans;
    // A note gone since the statement read it has nothing left to mark.
    if (ACCESS_CBTES2.Fetch(CBTES_Record::PORCOD) != 0) continue;
    CBT2.Id_Estado_Cbte = pami::kProcessed;
    CBT2.Nro_Envio = static_cast<int16_t>(Loc_Nro_Envio);
    if (ACCESS_CBTES2.Update() != 0) return refuse("Error al actualizar cbte: " + std::to_string(idTrans));
  }
  if (marks.commit() != 0) return refuse("No se pudieron marcar los remitos de la planilla.");
  return true;
}

void Export_Planilla_PAMI() { runProcedureWindow<ExportPlanillaPami>(); }

}  // namespace tolv
