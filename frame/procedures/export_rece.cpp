// Export:RECE: the window P180$PROGRESSWINDOW over the current company's
// record; its one record writes a line per voucher of the range in state 16
// and the summary line, then records the batch and marks the vouchers.
#include "frame/procedures/export_rece.h"

#include <algorithm>
#include <vector>

#include "frame/writer/export_forms.h"
#include "frame/writer/fixed_forms.h"
#include "frame/skeleton/procedure_skeleton.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"

namespace tolv {
namespace rece {

// The code is clipped before it is compared, so trailing blanks do not matter. A blank code, which
// vatCode gives for a category the table lacks, falls through to "80".
std::string documentCode(std::string_view vatCode) {
  std::string code = clip(vatCode);
  if (code == "80" || code == "96") return code;
  if (code == "07") return "96";
  if (code == "09") return "09";
  return "80";
}

// The CUIT "20-12345678-9" becomes "20123456789". Under code "96" its 8 characters from position
// 3, "12345678", are padded to "00012345678"; under any other code the 11 digits go out as they
// are.
std::string buyerDocument(std::string_view voucherCuit, std::string_view clientCuit, std::string_view docCode) {
  // The voucher's CUIT is clipped for the test, so one made only of blanks also gives way to the
  // client's.
  std::string cuit = cuitDigits(clip(voucherCuit).empty() ? clientCuit : voucherCuit);
  if (docCode == "96") return lastDigits(longFromText(sub(cuit, 3, 8)), 11);
  return sub(cuit, 1, 11);
}

// The three VAT amounts, like the three taxed ones, are added before the conversion, so each group
// is rounded once. Three amounts of 0.33 at a rate of 1.25 give 0.99 * 1.25 = 1.2375, stored as
// 1.24; converted one by one they would give 3 * 0.41 = 1.23.
Amounts convertedAmounts(const VoucherRow& row, const Decimal& rate) {
  Amounts a;
  // In pesos an amount times the rate is the amount itself: no product.
  const bool pesos = rate == Decimal(1);
  const auto converted = [&](const Decimal& amount) { return pesos ? amount : amount * rate; };
  a.noGravado = converted(row.impNoGravado);
  a.gravado = converted(row.impGravado + row.impGravado2 + row.impGravado3);
  a.exento = converted(row.impExento);
  a.iva = converted(row.impIva + row.impIva2 + row.impIva3);
  if (pesos) {
    a.total = row.impTotal;
  } else {
    // Built from the four amounts already rounded, so the total on the line equals their sum to
    // the cent. Converting impTotal by itself could differ by a cent.
    a.total = a.noGravado + a.gravado + a.exento + a.iva;
  }
  return a;
}

std::string voucherLine(const VoucherRow& row, std::string_view vatCode, const Amounts& amounts,
                        const LineOptions& options) {
  const std::string number = std::to_string(row.comprobanteNro);
  // The field argument is the zero-based position in kVoucherLine, from which the width and the
  // words of a refusal are taken. The positions used below must move with the layout: 15, between
  // the VAT and the exempt amount, is a fixed field of zeros and takes no value.
  const auto cents = [](const Decimal& amount, size_t field) {
    return centsWithSign(amount, kVoucherLine[field].width, kVoucherLine[field].what);
  };
  // The 17 values match, in order, the layout's fields that are neither fixedText nor blanks.
  // Adding or moving such a field there means doing the same here.
  return kVoucherLine.line({
      options.informarFecha ? dateDigits(row.fecha) : dateDigits(0),
      row.tipoAfip,
      std::to_string(row.sucursalNro),
      number,
      number,
      std::string(vatCode),
      buyerDocument(row.cuit, row.clientCuit, documentCode(vatCode)),
      row.destinatario,
      cents(amounts.total, 11),
      cents(amounts.noGravado, 12),
      cents(amounts.gravado, 13),
      cents(amounts.iva, 14),
      cents(amounts.exento, 16),
      dateDigits(options.periodoDesde),
      dateDigits(options.periodoHasta),
      dateDigits(row.fechaVenc),
      options.completarCeros ? "000000" : "",
  });
}

// Adds the amounts only; count is raised by writeVoucher once the line has been handed to the
// writer.
void Totals::add(const Amounts& amounts) {
  total += amounts.total;
  noGravado += amounts.noGravado;
  gravado += amounts.gravado;
  iva += amounts.iva;
  exento += amounts.exento;
}

// The totals go in as decimal text because the summary layout turns them into cents itself, unlike
// the voucher line, whose amounts arrive ready made.
std::string summaryLine(DayNumber lastDate, const Totals& totals, std::string_view companyCuit) {
  return kSummaryLine.line({
      lastDate == 0 ? "000000" : dateDigits(lastDate).substr(0, 6),
      std::to_string(totals.count),
      cuitDigits(companyCuit),
      totals.total.toString(),
      totals.noGravado.toString(),
      totals.gravado.toString(),
      totals.iva.toString(),
      totals.exento.toString(),
  });
}

// The upper bound is the day after the last one, exclusive, so a voucher dated on the last day
// with a time of day is still selected. An end date of 0 is passed on as 0 and not as day 1. The
// point of sale comes from the branch of the voucher's type, and the inner joins leave out a
// voucher whose type, client or branch has no row.
std::string voucherStatement(DayNumber from, DayNumber to) {
  std::string statement =
      " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,k.Compromete_Factura,"
      "   C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,C.Imp_Gravado2,"
      "C.Imp_Gravado3,  C.Imp_Exento,C.IMP_TOTAL,C.Imp_NoGravado,c.Fecha_Venc, C.ID_TRANS, L.cuit FROM Cbtes C, "
      " Cbtes_Tipos K, Clientes L, Empresas_Suc S  WHERE  C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte  AND K.Id_Sucursal ="
      " S.Id_Sucursal AND C.ID_cliente = L.Id_Cliente  AND C.ID_ESTADO_CBTE = 16  AND k.Compromete_Factura in"
      " (1,-1)  AND C.FECHA >= " +
      dayLiteral(from) + " AND C.FECHA < " + dayLiteral(to == 0 ? 0 : to + 1);
  return clip(statement) + " ORDER BY K.Id_Tributario,C.COMPROBANTE_NRO";
}

// The numbers are positions in the select list of voucherStatement, so a column inserted there
// shifts every later one, and also the COL(4) that TakeRecord names in its message. Columns 5 and
// 6 are selected but not read.
VoucherRow currentRow(const SQLODBCCLASS& sql) {
  VoucherRow row;
  row.fecha = columnDate(sql.COL(1));
  row.tipoAfip = sql.COL(2);
  row.sucursalNro = longFromText(sql.COL(3));
  row.comprobanteNro = longFromText(sql.COL(4));
  row.idIva = sql.COL(7);
  row.cuit = sql.COL(8);
  row.destinatario = sql.COL(9);
  row.impIva = sql.COLNUMBER(10);
  row.impIva2 = sql.COLNUMBER(11);
  row.impIva3 = sql.COLNUMBER(12);
  row.impGravado = sql.COLNUMBER(13);
  row.impGravado2 = sql.COLNUMBER(14);
  row.impGravado3 = sql.COLNUMBER(15);
  row.impExento = sql.COLNUMBER(16);
  row.impTotal = sql.COLNUMBER(17);
  row.impNoGravado = sql.COLNUMBER(18);
  row.fechaVenc = columnDate(sql.COL(19));
  row.idTrans = static_cast<int32_t>(longFromText(sql.COL(20)));
  row.clientCuit = sql.COL(21);
  return row;
}

}  // namespace rece

using namespace rece;

// Two pairs of names differ by one underscore: Loc:FechaDesde and Loc:FechaHasta are the vouchers'
// date range, while Loc:Fecha_Desde and Loc:Fecha_Hasta are the remembered 8-character texts of
// the service period.
ExportRece::ExportRece() : ProgressProcedure("Export:RECE", "P180$PROGRESSWINDOW") {
  bind("Loc:FechaDesde", VarRef::date(Loc_FechaDesde));
  bind("Loc:FechaHasta", VarRef::date(Loc_FechaHasta));
  bind("Loc:Periodo_Desde", VarRef::date(Loc_Periodo_Desde));
  bind("Loc:Periodo_Hasta", VarRef::date(Loc_Periodo_Hasta));
  bind("Loc:Completar_Ceros_Desde", VarRef::byte(Loc_Completar_Ceros_Desde));
  bind("Loc:Informar_fecha", VarRef::byte(Loc_Informar_fecha));
  remember("Loc:Fecha_Desde", VarRef::text(Loc_Fecha_Desde, 8));
  remember("Loc:Fecha_Hasta", VarRef::text(Loc_Fecha_Hasta, 8));
  remember("Loc:Completar_Ceros_Desde", VarRef::byte(Loc_Completar_Ceros_Desde));
  remember("Loc:Informar_fecha", VarRef::byte(Loc_Informar_fecha));
  addDateRangeButton(5, Loc_FechaDesde, Loc_FechaHasta);
  addDateRangeButton(15, Loc_Periodo_Desde, Loc_Periodo_Hasta);
  DefaultOutputName = ".\\Facturas_Autorizacion.txt";
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS, &ACCESS_IVA,
                               &ACCESS_CBTES2, &ACCESS_CBTES_LOTES, &ACCESS_EMPRESAS_SUC});
}

uint8_t ExportRece::TakeRecord() {
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  exported_.clear();
  vatCodes_.clear();
  totals_.count = 0;

  // The batch and the marks are one posting: it commits only once the whole
  // file is written, and rolls back on every other way out.
  Transaction posting;
  if (!posting.active()) {
    message("No se pudo iniciar la registración del lote.|" + dataFailureText(), "Error", MessageIcon::Exclamation);
    return kLevelNotify;
  }
  // Stays 0 when no row is read, which summaryLine shows as "000000". Otherwise it ends as the
  // date of the last row in type and number order, not necessarily the latest date.
  DayNumber lastDate = 0;
  // The period's digits, the same for every line of the run.
  periodDigits_ = {dateDigits(Loc_Periodo_Desde), dateDigits(Loc_Periodo_Hasta)};
  const uint8_t read = forEachRow(
      voucherStatement(Loc_FechaDesde, Loc_FechaHasta), "No se pudieron leer los comprobantes a autorizar.|",
      [&] { return writeVoucher(lastDate); },
      // A refused value is told while its row is still the SQL object's.
      [&] { return "Comprobante " + clip(SQL.COL(4)); });
  // Leaving here skips the summary line and destroys the uncommitted posting, which takes back the
  // batch that the first voucher inserted.
  if (read != kLevelBenign) return read;

  writeRecord(summaryLine(lastDate, totals_, EPRE.CUIT));
  // The lines must be in the file before the vouchers say they were sent.
  if (Writer.Flush() != 0) {
    showWriteError();
    failRun();
    return kLevelNotify;
  }
  // Without vouchers no batch was created, so nothing is posted and the run's only line is the
  // summary with a count of 0.
  if (batchCreated_ && !postBatch(posting)) {
    message("No se pudo registrar el lote " + batchNumber_ + "; ningún comprobante quedó marcado.|" +
                dataFailureText() + failedFileText(false),
            "Error", MessageIcon::Exclamation);
    failRun();
  }
  return kLevelBenign;
}

bool ExportRece::writeVoucher(DayNumber& lastDate) {
  // The batch is created at the first voucher, so an empty range adds no row to CBTES_LOTES.
  if (!batchCreated_ && !createBatch()) return false;
  // The row is copied out first because the rate query below goes through the same SQL object.
  const VoucherRow row = currentRow(SQL);
  lastDate = row.fecha;
  const std::string& vat = vatCode(row.idIva);
  // Of the voucher only its exchange rate is read again, by its id and into
  // a value declared as the column is, so it rounds as the record's would.
  Decimal rate = CBT2.Cotizacion;
  rate.assign(numberFromText(SQL.FETCH(1, "SELECT Cotizacion FROM Cbtes WHERE ID_TRANS = ?",
                                       {db::Value(int64_t{row.idTrans})})));

  Amounts amounts;
  // The try spans the running totals as well as the voucher's own amounts, as both are held in 15
  // digits.
  try {
    amounts = convertedAmounts(row, rate);
    totals_.add(amounts);
  } catch (const DecimalOverflow&) {
    message("El importe del comprobante " + std::to_string(row.comprobanteNro) +
                " no cabe en los 15 caracteres del archivo.|No se registró el lote ni se marcó ningún comprobante.",
            "Error", MessageIcon::Exclamation);
    return false;
  }
  const LineOptions options{Loc_Informar_fecha == 1, Loc_Completar_Ceros_Desde != 0, Loc_Periodo_Desde,
                            Loc_Periodo_Hasta};
  const std::string line = voucherLine(row, vat, amounts, options);
  // The window remembers the service period of the last line.
  Loc_Fecha_Desde = periodDigits_.first;
  Loc_Fecha_Hasta = periodDigits_.second;
  // The count and the id follow the write, so a voucher whose line was refused is neither counted
  // nor marked by postBatch.
  writeRecord(line);
  ++totals_.count;
  exported_.push_back(row.idTrans);
  return true;
}

// The reference points into vatCodes_. A std::map keeps its elements in place when others are
// added, so it holds until TakeRecord clears the map.
const std::string& ExportRece::vatCode(const std::string& idIva) {
  auto found = vatCodes_.find(idIva);
  if (found != vatCodes_.end()) return found->second;
  // A category the table lacks gives the cleared record's blank code.
  ACCESS_IVA.Clear();
  IVA.Id_Iva = idIva;
  ACCESS_IVA.Fetch(IVA_Record::PORID);
  // A blank code is kept too, so a missing category is looked up once per run.
  return vatCodes_.emplace(idIva, IVA.Id_Tributario).first->second;
}

// The number is the digits of the range's end date; if a batch already has it, a hyphen and the
// time of day are added. The insert happens inside the transaction TakeRecord opened.
bool ExportRece::createBatch() {
  std::string number = dateDigits(Loc_FechaHasta);
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = number;
  if (ACCESS_CBTES_LOTES.Fetch(CBTES_LOTES_Record::PORLOTE) == 0) number += "-" + format(int64_t{clockTime()}, "t4");
  // Cleared again because the look-up may have filled the buffer with the older batch, whose other
  // fields would pass into the new row.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = sub(number, 1, 20);
  CBTL.Id_Tipo_Con = 3;
  CBTL.Id_Lote_Tipo = 2;
  // The fixed text takes 33 of the 50 characters, which leaves 17 for the number.
  CBTL.Descripcion = sub(std::string(kBatchDescription) + number, 1, 50);
  CBTL.Fecha = today();
  CBTL.Fecha_Desde = Loc_FechaDesde;
  CBTL.Fecha_Hasta = Loc_FechaHasta;
  if (ACCESS_CBTES_LOTES.Insert() != 0) return false;
  batchCreated_ = true;
  // Taken from the record after the cut to 20 characters, so the vouchers are marked with the
  // number the batch row carries.
  batchNumber_ = CBTL.Lote;
  return true;
}

// The count and total are known only now, so the row inserted at the first voucher is updated.
// CBTL must still hold that row: nothing between createBatch and here may load another batch into
// it.
bool ExportRece::postBatch(Transaction& posting) {
  CBTL.Cantidad = totals_.count;
  CBTL.Importe = totals_.total;
  if (ACCESS_CBTES_LOTES.Update() != 0) return false;
  // The vouchers are marked a block at a time, their ids bound: a statement
  // per voucher spent most of the marking starting and ending statements.
  constexpr size_t kBlock = 256;
  std::vector<db::Value> values;
  // 600 vouchers go in blocks of 256, 256 and 88. A block has at least one id, which is why the
  // statement starts with one placeholder and the loop adds the rest.
  for (size_t at = 0; at < exported_.size(); at += kBlock) {
    const size_t count = std::min(kBlock, exported_.size() - at);
    std::string statement = "Update Cbtes set Lote = ? where ID_TRANS in (?";
    for (size_t i = 1; i < count; ++i) statement += ",?";
    statement += ")";
    values.clear();
    // The batch number is bound first, as its placeholder comes before those of the ids.
    values.emplace_back(batchNumber_);
    for (size_t i = at; i < at + count; ++i) values.emplace_back(int64_t{exported_[i]});
    SQL.FETCH(1, statement, values);
    // The update's failure is read from the data library's last error. Returning false leaves the
    // posting uncommitted, so the blocks already marked are undone as well.
    if (lastDataError().code != 0) return false;
  }
  return posting.commit() == 0;
}

void Export_RECE() { runProcedureWindow<ExportRece>(); }

}  // namespace tolv
