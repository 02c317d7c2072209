// Export:Planilla:Anmat: the window P33$VENTANA, its movements list with
// its load, sorting and deletion.
#include "health/export_planilla_anmat.h"

#include <algorithm>
#include <tuple>

#include "frame/lifetime/debug_trace.h"
#include "frame/lifetime/params.h"
#include "frame/skeleton/window_steps.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace anmat {
namespace {

// The columns both load statements share before their third (the CUIT).
constexpr std::string_view kSelectHead = " SELECT  C.FECHA, L.Nro_Anmat, ";
// With the head and the CUIT in front, these columns are read by position in addMovement: 4 is
// Remito_Nro, 9 Serie, 10 and 11 the two Id_Anmat, 15 Compromete_Factura, 18 Analisis. Adding or
// moving one means renumbering the col() calls there. The two date marks must stay in this order,
// as rangeValues binds the lower bound first.
constexpr std::string_view kSelectTail =
    ", C.Remito_Nro, C.Comprobante_Nro,i.Fecha_Venc,B.Cod_Barra,I.Lote,I.Serie,T.Id_Anmat,L.Id_Anmat,"
    "T.Compromete_Remitos,C.Id_Cliente,C.Suc_Destina, T.Compromete_Factura,T.Letra,S.Sucursal_Nro,i.Analisis "
    " FROM Cbtes C, Cbtes_Items I, Clientes L, Productos_Cbarras B, Productos P, Cbtes_Tipos T, Empresas_Suc S"
    " WHERE  C.Id_Trans =  i.Id_Trans  AND I.ID_PRODUCTO = P.ID_PRODUCTO  AND B.id_Producto = I.Id_Producto "
    " AND S.Id_Sucursal = T.Id_Sucursal  AND C.ID_cliente  = L.Id_Cliente "
    " AND (P.Nro_Anmat <> '' and P.Nro_Anmat IS NOT NULL) AND C.ID_ESTADO_CBTE <> 3  AND C.ID_TIPO_CBTE <> 'REMU' "
    " AND C.iD_TIPO_CBTE = T.Id_Tipo_Cbte  AND T.COMPROMETE_STOCK IN (1,-1)   AND C.Fecha >= ? AND C.Fecha < ?";

}  // namespace

// The cut comes before the clip, so a blank left at the edge by the cut goes too and the result
// may be shorter than the width.
std::string cutTo(std::string_view text, size_t width) { return clip(sub(text, 1, static_cast<long>(width))); }

int64_t wholeOf(std::string_view text) { return longFromText(trim(text)); }

// The mode changes two things: whether column 3 is the client's CUIT or the one kept on the
// voucher, and whether a serial number alone is enough for an item to be listed or an analysis
// number is required.
std::string movementsStatement(int64_t mode) {
  const bool serialOrBatch = mode == kModeSerialOrBatch;
  return std::string(kSelectHead) + (serialOrBatch ? "L.CUIT" : "C.CUIT") + std::string(kSelectTail) +
         (serialOrBatch ? " AND ((I.Serie <> '' AND I.Serie IS NOT NULL ) or (I.ANALISIS <> '' AND I.ANALISIS IS NOT NULL ))"
                        : " AND (I.ANALISIS <> '' AND I.ANALISIS IS NOT NULL )") +
         " ORDER BY C.FECHA";
}

// The upper bound is the day after the last one, because the statement compares with "<". A range
// of 1 to 31 March binds 1 March and 1 April, so a voucher carrying a time of day on the 31st is
// still inside.
std::vector<db::Value> rangeValues(DayNumber from, DayNumber to) {
  return {db::Value(clip(format(int64_t{from}, "D12"))), db::Value(clip(format(int64_t{to} + 1, "D12")))};
}

// Only the digits count, so an empty text, "-" and "00-00000000-0" are all taken as no CUIT, while
// a single digit other than zero makes it one.
bool noCuit(std::string_view cuit) {
  std::string digits;
  for (char c : cuit)
    if (c >= '0' && c <= '9') digits += c;
  return digits.find_first_not_of('0') == std::string::npos;
}

std::string slashed(DayNumber date) { return date == 0 ? std::string() : format(int64_t{date}, "D06"); }

// The order of the cells is the sheet's column order. HASTA_NUMERO_SERIAL is held in the movement
// but has no cell here.
std::string sheetLine(const Movement& m) {
  return kSheetLine.delimited({m.F_EVENTO, m.H_EVENTO, m.GLN_ORIGEN, m.CUIT_ORIGEN, m.GLN_DESTINO, m.CUIT_DESTINO,
                               m.N_REMITO, m.N_FACTURA, m.VENCIMIENTO, m.GTIN, m.LOTE, m.DESDE_NUMERO_SERIAL,
                               std::to_string(m.ID_EVENTO), m.ID_OBRA_SOCIAL},
                              kSheetDelimiting);
}

}  // namespace anmat

using namespace anmat;

ExportPlanillaAnmat::ExportPlanillaAnmat() : PlainProcedure(kProcedureName, kWindowDefinition) {
  bind("Loc:GLN_Origen", VarRef::text(Loc_GLN_Origen, 13));
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:Fila", VarRef::longInt(Loc_Fila));
  remember("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  remember("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  addDateRangeButton(kRangeButton, Loc_FechaDesde, Loc_FechaHasta);
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA},
             {&ACCESS_EMPRESAS, &ACCESS_CLIENTES_SUC, &ACCESS_EMPRESAS_SUC, &ACCESS_CBTES_TIPOS, &ACCESS_CLIENTES,
              &ACCESS_CBTES_ITEMS});
  FillPresets = true;
  CloseButton = kCloseButton;
}

uint8_t ExportPlanillaAnmat::BeforeOpen() {
  // Read before the window is decided on, since addMovement writes this GLN on the company's side
  // of each movement.
  Loc_GLN_Origen = cutTo(GetParam("GLN_Informante").asText(), 13);
  // The maker's program takes the place of the window.
  return norvatrekRoad() ? kLevelNotify : kLevelBenign;
}

void ExportPlanillaAnmat::InitOwnControls() {
  applyBrowseRowHeight(window(), kList);
  window().control(kList).color = kListShade;
  showList();
}

void ExportPlanillaAnmat::ControlAccepted(int control) {
  switch (control) {
    case kRemitoButton:
      Update();
      sortByRemito();
      showList();
      break;
    case kFacturaButton:
      Update();
      sortByFactura();
      showList();
      break;
    case kList:
      // The user pointed at a row.
      select(Loc_Fila);
      break;
    case kLoadButton:
      Update();
      load();
      break;
    case kDeleteButton:
      Update();
      deleteSelected();
      break;
    case kAnmatButton:
      Update();
      informAnmat();
      break;
    case kVerifarmaButton:
      Update();
      informVerifarma();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the list

void ExportPlanillaAnmat::showList() {
  std::vector<std::string> rows;
  rows.reserve(Loc_Q.size());
  for (const Movement& m : Loc_Q) {
    rows.push_back(m.GLN_ORIGEN + " | " + m.CUIT_ORIGEN + " | " + m.GLN_DESTINO + " | " + m.CUIT_DESTINO + " | " +
                   m.N_REMITO + " | " + m.N_FACTURA + " | " + m.VENCIMIENTO + " | " + m.GTIN + " | " + m.LOTE +
                   " | " + m.DESDE_NUMERO_SERIAL + " | " + std::to_string(m.ID_EVENTO) + " | " + m.ID_OBRA_SOCIAL);
  }
  // Row n of the list is Loc_Q[n - 1]; select and deleteSelected count on that, so a change to
  // Loc_Q has to be followed by showList.
  window().setRows(kList, std::move(rows));
  select(Loc_Fila);
  Reset(true);
}

// Keeps Loc_Fila at 0 for no row or between 1 and the count. After the last of five rows is
// deleted, Loc_Fila is still 5 and the count is 4, so row 4 becomes the selected one.
void ExportPlanillaAnmat::select(int32_t row) {
  const int32_t count = static_cast<int32_t>(Loc_Q.size());
  Loc_Fila = row < 1 || count == 0 ? 0 : std::min(row, count);
  window().control(kList).selected = Loc_Fila;
}

// The remito number compares as text, which follows the numeric order within a letter because
// addMovement pads its parts with zeros. Loc_Fila is not moved along: the selection stays on the
// same position, which may now hold another movement.
void ExportPlanillaAnmat::sortByRemito() {
  std::stable_sort(Loc_Q.begin(), Loc_Q.end(), [](const Movement& a, const Movement& b) {
    return std::tie(a.N_REMITO, a.GTIN, a.LOTE, a.VENCIMIENTO, a.DESDE_NUMERO_SERIAL) <
           std::tie(b.N_REMITO, b.GTIN, b.LOTE, b.VENCIMIENTO, b.DESDE_NUMERO_SERIAL);
  });
}

// addMovement sets no N_FACTURA, so among its rows the order is decided by GTIN and the keys after
// it.
void ExportPlanillaAnmat::sortByFactura() {
  std::stable_sort(Loc_Q.begin(), Loc_Q.end(), [](const Movement& a, const Movement& b) {
    return std::tie(a.N_FACTURA, a.GTIN, a.LOTE, a.VENCIMIENTO, a.DESDE_NUMERO_SERIAL) <
           std::tie(b.N_FACTURA, b.GTIN, b.LOTE, b.VENCIMIENTO, b.DESDE_NUMERO_SERIAL);
  });
}

// Takes the row out of the list in memory only; the voucher in the database is untouched. The row
// that follows moves into the freed position and is the one selected next.
void ExportPlanillaAnmat::deleteSelected() {
  if (!Loc_Q.empty() && Loc_Fila >= 1 && Loc_Fila <= static_cast<int32_t>(Loc_Q.size()))
    Loc_Q.erase(Loc_Q.begin() + (Loc_Fila - 1));
  window().select(kList);
  showList();
}

// ---------------------------------------------------------------- the load

void ExportPlanillaAnmat::load() {
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  const std::string companyCuit = EPRE.CUIT;
  Loc_Q.clear();
  Loc_Fila = 0;
  const int64_t mode = GetParam("EXP_VERIFARMA").asLong();
  bool loaded = loadMovements(mode, companyCuit);
  // The provider's load runs only in its own mode and only after the movements were read, so one
  // failure in either step leads to the clearing below.
  if (loaded && GetParam("EXP_VERIFARMA").asLong() == kModeProvider) loaded = loadProvider();
  if (!loaded) {
    // Half a load must not be reported: both lists start again empty.
    Loc_Q.clear();
    Provider.clear();
  }
  sortByRemito();
  showList();
}

bool ExportPlanillaAnmat::loadMovements(int64_t mode, const std::string& companyCuit) {
  const std::string text = movementsStatement(mode);
  // The row callback runs once per row fetched and reads it through SQL, and the two range values
  // fill the statement's two marks. Any result but kLevelBenign makes load drop the rows already
  // added.
  return forEachRow(
             text, "No se pudieron leer los movimientos a informar.|", [&] { return addMovement(companyCuit); },
             [] { return std::string("Movimiento"); }, {}, rangeValues(Loc_FechaDesde, Loc_FechaHasta)) ==
         kLevelBenign;
}

bool ExportPlanillaAnmat::addMovement(const std::string& companyCuit) {
  const auto col = [](int n) { return SQL.COL(n); };
  Movement m;
  m.F_EVENTO = slashed(today());
  m.H_EVENTO = format(int64_t{clockTime()}, "t1");
  // The party's GLN: its delivery branch's when the voucher names one.
  std::string partyGln;
  // A branch that is named but not found leaves the GLN empty; the client's own GLN in column 2 is
  // used only when the voucher names no branch.
  if (const int64_t branch = wholeOf(col(14)); branch != 0) {
    ACCESS_CLIENTES_SUC.Clear();
    CLIS.Id_Cliente = toLong(wholeOf(col(13)));
    CLIS.Nro = toLong(branch);
    if (ACCESS_CLIENTES_SUC.Fetch(CLIENTES_SUC_Record::PORCLISUC) == 0) partyGln = CLIS.GLN;
  } else {
    partyGln = col(2);
  }
  const std::string glnOwn = cutTo(Loc_GLN_Origen, 13);
  const std::string cuitOwn = cutTo(companyCuit, 11);
  const std::string glnParty = cutTo(partyGln, 13);
  const std::string cuitParty = cutTo(col(3), 11);
  if (wholeOf(col(15)) != -1) {
    m.GLN_ORIGEN = glnOwn;
    m.CUIT_ORIGEN = cuitOwn;
    m.GLN_DESTINO = glnParty;
    m.CUIT_DESTINO = cuitParty;
  } else {
    // A type that moves invoicing the other way (a return): the goods come
    // from the client.
    m.GLN_DESTINO = glnOwn;
    m.CUIT_DESTINO = cuitOwn;
    m.GLN_ORIGEN = glnParty;
    m.CUIT_ORIGEN = cuitParty;
  }
  // The voucher's own number stands in when it has no remito number. Letter A, branch 3, remito 0
  // and voucher 1234 give "A000300001234".
  const int64_t remito = wholeOf(col(4));
  m.N_REMITO = cutTo(sub(col(16), 1, 1) + format(wholeOf(col(17)), "n04") +
                         format(remito != 0 ? remito : wholeOf(col(5)), "n08"),
                     20);
  m.VENCIMIENTO = slashed(deformatDate(col(6), "D10-"));
  m.GTIN = cutTo(col(7), 14);
  m.LOTE = cutTo(upper(col(8)), 21);
  m.DESDE_NUMERO_SERIAL = cutTo(upper(col(9)), 21);
  DebugTrace(0, "Loc:Q:DESDE_NUMERO_SERIAL:" + m.DESDE_NUMERO_SERIAL);
  if (!m.DESDE_NUMERO_SERIAL.empty() &&
      (m.DESDE_NUMERO_SERIAL.back() == '\r' || m.DESDE_NUMERO_SERIAL.back() == '\n')) {
    // A serial that held nothing but the line break ends up empty here, and so falls to the
    // analysis number below. That is why this step comes before the empty test.
    m.DESDE_NUMERO_SERIAL.pop_back();
    m.DESDE_NUMERO_SERIAL = clip(m.DESDE_NUMERO_SERIAL);
    DebugTrace(0, "econtro enter en Loc:Q:DESDE_NUMERO_SERIAL: " + std::to_string(charLength(m.DESDE_NUMERO_SERIAL)));
    DebugTrace(0, "Loc:Q:DESDE_NUMERO_SERIAL: " + m.DESDE_NUMERO_SERIAL);
  }
  m.HASTA_NUMERO_SERIAL = cutTo(upper(col(9)), 21);
  if (m.DESDE_NUMERO_SERIAL.empty()) {
    // No serial number: the line is known by its batch.
    m.DESDE_NUMERO_SERIAL = cutTo(upper(col(18)), 21);
    m.HASTA_NUMERO_SERIAL = m.DESDE_NUMERO_SERIAL;
  }
  // When the voucher type's Compromete_Remitos is 1 the event is the client's Id_Anmat; otherwise
  // it is the voucher type's own.
  m.ID_EVENTO = toShort(wholeOf(wholeOf(col(12)) == 1 ? col(11) : col(10)));
  // The test is on the destination after the sides were settled: for a return that is the
  // company's CUIT, so a client without one is still listed there. A skipped row answers true like
  // a kept one, because false would report a failure rather than a row left out.
  if (noCuit(m.CUIT_DESTINO)) return true;
  Loc_Q.push_back(std::move(m));
  Loc_Fila = static_cast<int32_t>(Loc_Q.size());
  return true;
}

void Export_Planilla_Anmat() { runProcedureWindow<ExportPlanillaAnmat>(); }

}  // namespace tolv
