// Export:Planilla:Anmat: the traceability provider's list (its load and
// back-fill) and its three files.
#include <string>
#include <vector>

#include "frame/lifetime/debug_trace.h"
#include "frame/writer/export_forms.h"
#include "health/export_planilla_anmat.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace anmat {
namespace {

// Two blank parts give an empty text, because cutTo drops the lone separating blank.
std::string joined(std::string_view street, std::string_view locality) {
  return cutTo(clip(street) + " " + clip(locality), 100);
}

}  // namespace

// addProviderEntry reads these columns by position, so adding or moving one means renumbering its
// col(n) calls. The join with Productos_Cbarras yields one row per barcode of the product, and
// none for a product without a barcode.
std::string providerStatement() {
  return " SELECT  C.FECHA, L.Nro_Anmat, L.CUIT, C.Remito_Nro, C.Comprobante_Nro,i.Fecha_Venc,B.Cod_Barra,I.Lote,"
         "I.Analisis,T.Id_Anmat,L.Id_Anmat,ISNULL(T.Compromete_Remitos,0),C.Id_Cliente,C.Suc_Destina,"
         " ISNULL(T.Compromete_Factura,0),T.Letra,S.Sucursal_Nro,I.CANTIDAD ,L.Direccion,L.Localidad_Descrip,"
         "L.Telefono,C.DESTINATARIO,I.SERIE,C.ID_TIPO_CBTE  FROM Cbtes C, Cbtes_Items I, Clientes L, Productos P,"
         " Cbtes_Tipos T, Empresas_Suc S, Productos_Cbarras B WHERE  C.Id_Trans =  i.Id_Trans "
         " AND I.ID_PRODUCTO = P.ID_PRODUCTO  AND S.Id_Sucursal = T.Id_Sucursal  AND C.ID_cliente  = L.Id_Cliente "
         " AND C.ID_TIPO_CBTE <> 'REMU'  AND (P.Nro_Anmat <> '' and P.Nro_Anmat IS NOT NULL)"
         " AND C.ID_ESTADO_CBTE <> 3  AND B.id_Producto = I.Id_Producto  AND C.iD_TIPO_CBTE = T.Id_Tipo_Cbte "
         " AND T.COMPROMETE_STOCK IN (1,-1)   AND (I.ANALISIS <> '' AND I.ANALISIS IS NOT NULL ) "
         " AND C.Fecha >= ? AND C.Fecha < ? ORDER BY C.FECHA";
}

std::string loteLine(const ProviderEntry& e) {
  // The values are matched to kLoteLine's cells by position alone.
  return kLoteLine.delimited({e.GTIM, e.SERIE, e.LOTE, slashed(e.FEHCA_VENC), std::to_string(e.CANTIDAD)},
                             kProviderDelimiting);
}

std::string movementLine(const ProviderEntry& e) {
  return kMovementLine.delimited(
      {e.GTIM, e.SERIE, e.LOTE, slashed(e.FEHCA_VENC), std::to_string(e.CANTIDAD), slashed(e.FECHA_REMITO),
       e.NRO_REMITO, slashed(e.FECHA_FACTURA), e.NRO_FACTURA, e.RAZON_SOCIAL, e.CUIT, e.GLN_CLIENTE, e.TELEFONO,
       e.DOMICILIO, std::to_string(e.ID_CLIENTE)},
      kProviderDelimiting);
}

}  // namespace anmat

using namespace anmat;

bool ExportPlanillaAnmat::loadProvider() {
  Provider.clear();
  const bool read = forEachRow(
                        providerStatement(), "No se pudieron leer los movimientos para el proveedor de trazabilidad.|",
                        [&] { return addProviderEntry(); }, [] { return std::string("Movimiento"); }, {},
                        rangeValues(Loc_FechaDesde, Loc_FechaHasta)) == kLevelBenign;
  if (!read) return false;
  BackFillAnswers answers;
  // The back-fill waits until the rows have all been read, and its answers last for this load
  // only, so the next load asks the database again.
  for (ProviderEntry& e : Provider)
    if (!backFill(e, answers)) return false;
  return true;
}

bool ExportPlanillaAnmat::addProviderEntry() {
  const auto col = [](int n) { return SQL.COL(n); };
  ProviderEntry e;
  e.GTIM = cutTo(col(7), 14);
  // SERIE takes the batch (ANALISIS), not the line's serial number. Its upper-case form is also
  // the key of the back-fill, so spellings differing only in case share one answer.
  e.SERIE = cutTo(upper(col(9)), 22);
  e.SERIE_ORIGEM = cutTo(col(23), 22);
  e.LOTE = cutTo(upper(col(8)), 22);
  e.FEHCA_VENC = deformatDate(col(6), "D10-");
  e.CANTIDAD = toLong(numberFromText(trim(col(18))).toInt64());
  const std::string pointOfSale = format(wholeOf(col(17)), "n04");
  // Point of sale 3 and delivery note 125 give "R-0003-00000125", exactly the field's 15
  // characters. Without a delivery note number, both its number and its date stay blank.
  if (const int64_t remito = wholeOf(col(4)); remito != 0) {
    e.NRO_REMITO = cutTo("R-" + pointOfSale + "-" + format(remito, "n08"), 15);
    e.FECHA_REMITO = deformatDate(col(1), "D10-");
  }
  e.FECHA_FACTURA = deformatDate(col(1), "D10-");
  e.NRO_FACTURA = cutTo(sub(col(16), 1, 1) + "-" + pointOfSale + "-" + format(wholeOf(col(5)), "n08"), 15);
  e.RAZON_SOCIAL = cutTo(col(22), 50);
  e.CUIT = cutTo(col(3), 11);
  e.GLN_CLIENTE = cutTo(col(2), 20);
  e.TELEFONO = cutTo(col(21), 20);
  e.DOMICILIO = joined(col(19), col(20));
  const int64_t invoiceFlag = wholeOf(col(15));
  const int64_t client = wholeOf(col(13));
  // The later rules win: the invoice flag is the starting value, a delivery-note flag with a
  // client makes it 1, and type RECU makes it -1 whatever came before.
  e.TIPO_MOV = toShort(invoiceFlag);
  if (wholeOf(col(12)) != 0 && client != 0) e.TIPO_MOV = 1;
  if (clip(col(24)) == "RECU") e.TIPO_MOV = -1;
  e.ID_CLIENTE = toLong(client);
  if (invoiceFlag != 0) {
    DebugTrace(0, "ENTRE EN EL CYCLE");
    // Returning true without reaching push_back drops this row and lets the reading go on.
    if (noCuit(e.CUIT)) return true;
  } else if (const int64_t branch = wholeOf(col(14)); branch != 0) {
    // A delivery note to a delivery branch: the branch's GLN, telephone and
    // address (blank when the branch is not there).
    ACCESS_CLIENTES_SUC.Clear();
    CLIS.Id_Cliente = toLong(client);
    CLIS.Nro = toLong(branch);
    // After a miss the cleared buffer is still copied below, so the client's own GLN, telephone
    // and address give way to blanks.
    if (ACCESS_CLIENTES_SUC.Fetch(CLIENTES_SUC_Record::PORCLISUC) != 0) {
      ACCESS_CLIENTES_SUC.Clear();
    }
    if (noCuit(e.CUIT)) e.CUIT = cutTo(CLIS.GLN, 11);
    e.GLN_CLIENTE = cutTo(CLIS.GLN, 20);
    e.TELEFONO = cutTo(CLIS.Telefono, 20);
    e.DOMICILIO = joined(CLIS.Direccion, CLIS.Localidad);
  }
  // Two blank values are equal too, so an entry with neither CUIT nor GLN also gets kNoGln. This
  // must precede the next test, which then leaves such an entry alone because kNoGln begins with
  // 99.
  if (e.CUIT == e.GLN_CLIENTE) e.GLN_CLIENTE = std::string(kNoGln);
  // For this client, GLN 7791234567890 becomes CUIT 77912345678 with kNoGln as its GLN.
  if (e.ID_CLIENTE == kClientReportedByGln && e.GLN_CLIENTE.rfind("99", 0) != 0) {
    e.CUIT = cutTo(e.GLN_CLIENTE, 11);
    e.GLN_CLIENTE = std::string(kNoGln);
  }
  Provider.push_back(std::move(e));
  return true;
}

// The lote is completed first because the expiry is looked up by batch and lote together. Blank
// answers are kept as well, so a batch without a lote is asked for once per load. False means a
// statement failed, not that nothing was found.
bool ExportPlanillaAnmat::backFill(ProviderEntry& e, BackFillAnswers& answers) {
  const auto failed = [] {
    message("No se pudieron completar los lotes y vencimientos para el proveedor de trazabilidad.|" +
                dataFailureText(),
            "Error", MessageIcon::Exclamation);
    return false;
  };
  // A statement that finds no line answers blank: the entry stays as it was.
  if (e.LOTE.empty()) {
    auto known = answers.lote.find(e.SERIE);
    if (known == answers.lote.end()) {
      if (XRESP(kLatestLote, {db::Value(e.SERIE)}) != 0) return failed();
      known = answers.lote.emplace(e.SERIE, cutTo(XR.C1, 22)).first;
    }
    if (!known->second.empty()) e.LOTE = known->second;
  }
  // A missing date is 0 and passes this test as well, so both blank expiries and those 365 or more
  // days old are looked up. The date found replaces the entry's even if it is old itself.
  if (e.FEHCA_VENC <= today() - 365) {
    const std::pair<std::string, std::string> key{e.SERIE, e.LOTE};
    auto known = answers.expiry.find(key);
    if (known == answers.expiry.end()) {
      if (XRESP(kLatestExpiry, {db::Value(e.SERIE), db::Value(e.LOTE)}) != 0) return failed();
      known = answers.expiry.emplace(key, deformatDate(XR.C1, "d10-")).first;
    }
    if (known->second != 0) e.FEHCA_VENC = known->second;
  }
  return true;
}

void ExportPlanillaAnmat::informVerifarma() {
  const int choice = message("Selecccione el Archivo de desea generar: ", "Confirmación Proceso", MessageIcon::None,
                             "&Alta Lote|&Ventas/Remitos|&Devoluciones ", 1);
  // A box closed without a choice writes nothing and reports nothing.
  if (choice < 1 || choice > static_cast<int>(kProviderFiles.size())) return;
  // Buttons count from 1 and the array from 0: choice 3 takes index 2, the returns file with kind
  // -1.
  const ProviderFile& file = kProviderFiles[static_cast<size_t>(choice - 1)];
  const bool returns = file.kind == -1;
  if (!openWriter(file.name, ",")) return;
  // The writer is already open here, so it has to be closed before leaving; the window stays open
  // and no message appears.
  if (Provider.empty()) {
    Writer.Kill();
    return;
  }
  try {
    for (const ProviderEntry& e : Provider) {
      if (e.SERIE.empty()) continue;
      if (returns) DebugTrace(0, e.SERIE + " " + std::to_string(e.TIPO_MOV));
      if (e.TIPO_MOV != file.kind) continue;
      writeRecord(file.kind == 0 ? loteLine(e) : movementLine(e));
    }
  } catch (const ExportWriteError&) {
    // The unfinished file is discarded before the error travels on, so a partial one is not left
    // to be taken for complete.
    Writer.Discard();
    throw;
  }
  // Success is reported only once closing has confirmed that the file took every line; otherwise
  // the window stays open with its lists.
  if (!closeWriter()) return;
  message("Proceso finalizado con éxito", "Fin Proceso");
  window().post(event::kCloseWindow);
}

}  // namespace tolv
