// Export:Cuotas_Prepagas: the window P101$PROGRESSWINDOW over the current
// company's record; its one record reads the batch's vouchers and writes a
// holder line per voucher and a member line per active dependant.
#include "afip_regimes/export_cuotas_prepagas.h"

#include <string>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_promotores.h"
#include "platform/dictionary/clientes_relaciones.h"
#include "platform/dictionary/documentos_tipos.h"
#include "platform/dictionary/tab_provincias.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace prepagas {

// Turns the qualifying vouchers of a batch into holder lines, each followed by lines for the
// holder's active dependants, in one file. TakeRecord walks the Vouchers query file and hands each
// voucher to writeVoucher, which finds the holder, gathers codes and flags, and then walks
// Members. The statement and line builders keep no state; the record buffers do, with CLI for the
// holder and CLI2 for the dependant. InitOwnControls must have opened both query files before the
// record runs, and the batch must be read before its date is used.
PlanFlags settledFlags(PlanFlags answered) {
  PlanFlags f = std::move(answered);
  // The first flag wins over the second: answers S, S, S end with aCargoEmp N, while N, S, N end
  // with S. When neither is S, aCargoEmp stays as answered.
  if (clip(f.directo) == "S") {
    f.aCargoEmp = "N";
  } else if (clip(f.aportOS) == "S") {
    f.aCargoEmp = "S";
  }
  return f;
}

// A value its field cannot hold leaves here as ValueRefused; writeVoucher catches it and ends the
// run.
std::string holderLine(const CLIENTES_Record& holder, const HolderLineValues& values) {
  // Each flag is its first character.
  return kHolderLine.line(joinValues(regimes::identityValues(holder, values.docTypeCode),
                                     std::array<std::string, 8>{
                                         holder.Localidad_Descrip,
                                         values.provinceCode,
                                         sub(values.flags.directo, 1, 1),
                                         sub(values.flags.aportOS, 1, 1),
                                         sub(values.flags.aCargoEmp, 1, 1),
                                         values.promoter,
                                         values.total.toString(),
                                         std::to_string(values.familyCount),
                                     }));
}

std::string memberLine(const CLIENTES_Record& dependant, std::string_view docTypeCode, std::string_view relationCode) {
  return kMemberLine.line({std::string(docTypeCode), regimes::unsignedDigits(dependant.Doc_Nro), dependant.Razon_Social,
                           std::string(relationCode)});
}

// The minimum is inclusive. In SQL a null state does not satisfy <> 3, so a voucher without a
// state is left out along with those in state 3.
std::string voucherCondition(std::string_view batchLiteral, std::string_view minimumLiteral) {
  return "lote = " + std::string(batchLiteral) + " AND Imp_Total >= " + std::string(minimumLiteral) +
         " AND Id_Estado_Cbte <> 3";
}

// The column order must match the members of PlanFlags, because writeVoucher fills them from
// XR.C1, XR.C2 and XR.C3 by position.
std::string planFlagsStatement(int32_t holder) {
  const std::string id = sqlNumber(int64_t{holder});
  return "SELECT dbo.SF_Afil_Directo(" + id + ") ," + "dbo.SF_Afil_AportOS(" + id + ") ," +
         "dbo.SF_Afil_aCargoEmp(" + id + ") FROM Clientes WHERE Id_Cliente =  " + id;
}

// Counts the dependants active on the date, both ends included: for 10 March, one who left that
// day counts and one who joined on the 11th does not. The holder is not in this count;
// writeVoucher adds it.
std::string familyCountStatement(int32_t holder, std::string_view dateLiteral) {
  const std::string d(dateLiteral);
  return "SELECT COUNT(*) FROM Clientes WHERE Id_Cliente_Ref = " + sqlNumber(int64_t{holder}) +
         " AND Fecha_Alta <= " + d + " AND ( Fecha_Baja IS NULL OR Fecha_Baja >= " + d + ")";
}

// Must stay the same test as in familyCountStatement, or the count in the holder line would
// disagree with the member lines that follow it.
std::string membersCondition(int32_t holder, std::string_view dateLiteral) {
  const std::string d(dateLiteral);
  return "Id_Cliente_Ref = " + sqlNumber(int64_t{holder}) + " AND Fecha_Alta <= " + d +
         " AND (Fecha_Baja IS NULL OR Fecha_Baja >= " + d + ")";
}

// The first flag must be exactly 1, the second just non-zero: 1 and 2 take part, 2 and 1 do not.
bool voucherTypeTakesPart(const CBTES_TIPOS_Record& type) {
  // Flags A and B are the type's first book flag and the one after next.
  return type.Compromete_Factura == 1 && type.Compromete_Pagos != 0;
}

}  // namespace prepagas

namespace {

using namespace prepagas;


const std::string kNoFile = "|No se generó el archivo Prepagas.txt.";

}  // namespace

ExportCuotasPrepagas::ExportCuotasPrepagas() : FeeBatchExport(kProcedureName, kWindowDefinition) {
  bind("Loc:Cantidad", VarRef::longInt(Loc_Cantidad));
  bind("CBTL:Cantidad", VarRef::decimal(CBTL.Cantidad));
  openTables({&RELATE_CBTES, &RELATE_XRESPUESTA, &RELATE_CBTES_LOTES, &RELATE_CLIENTES, &RELATE_CLIENTES2,
              &RELATE_TAB_PROVINCIAS, &RELATE_DOCUMENTOS_TIPOS, &RELATE_CLIENTES_RELACIONES,
              &RELATE_CLIENTES_PROMOTORES, &RELATE_CBTES_TIPOS});
}

// Members reads through ACCESS_CLIENTES2, so walking the dependants fills CLI2 and leaves the
// holder in CLI.
void ExportCuotasPrepagas::InitOwnControls() {
  Vouchers.Archivo = &ACCESS_CBTES;
  Vouchers.Open();
  Members.Archivo = &ACCESS_CLIENTES2;
  Members.Open();
}

uint8_t ExportCuotasPrepagas::Kill() {
  uint8_t result = FeeBatchExport::Kill();
  Vouchers.Close();
  Vouchers.Clear();
  Members.Close();
  Members.Clear();
  return result;
}

// Meant for failures not yet shown to the user. Where a query file has already shown its error,
// the callers discard the file and call failRun themselves, which avoids a second message.
bool ExportCuotasPrepagas::fail(regimes::FeeFile& file, const std::string& text) {
  file.discard();
  failWith(text + kNoFile);
  return false;
}

uint8_t ExportCuotasPrepagas::TakeRecord() {
  readChosenBatch();
  regimes::FeeFile file{std::string(kFileName)};
  if (!file.create()) {
    message(file.failureText());
    failRun();
    return kLevelNotify;
  }

  if (Vouchers.Query(voucherCondition(batchLiteral(), minimumLiteral())) != 0) {
    // The query file has shown the statement's error.
    file.discard();
    failRun();
    return kLevelNotify;
  }
  Loc_Cantidad = 0;
  Reset(true);
  // No batch read has no date, against which no dependant is active.
  const std::string dateLiteral = dayLiteral(CBTL.Fecha);
  for (;;) {
    const uint8_t rc = Vouchers.Next();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) {
      // The query file has shown why the vouchers could not be read.
      file.discard();
      failRun();
      return kLevelNotify;
    }
    // Counts each voucher read, including those writeVoucher then passes over.
    ++Loc_Cantidad;
    Reset();
    if (!writeVoucher(file, dateLiteral)) return kLevelNotify;
  }
  if (!file.close()) {
    fail(file, file.failureText());
    return kLevelNotify;
  }
  message("Proceso Terminado.", window().definition().caption, MessageIcon::Tick);
  return kLevelBenign;
}

// Returns true also for a voucher that is passed over without a line; false means that the run has
// failed, the file is discarded and the caller must stop.
bool ExportCuotasPrepagas::writeVoucher(regimes::FeeFile& file, const std::string& dateLiteral) {
  using namespace regimes;
  const int32_t voucher = CBT.Id_Trans;
  const Decimal total = CBT.Imp_Total;
  if (!readClient(CBT.Id_Cliente)) return true;
  // A dependant's fee is reported under its holder.
  if (CLI.Id_Cliente_Ref != 0 && !readClient(CLI.Id_Cliente_Ref)) return true;
  // From here on CLI is the holder, whether the voucher was billed to the holder or to a
  // dependant. The reference is followed one step and no further.
  const int32_t holder = CLI.Id_Cliente;
  if (holder == 0 || holder == 1) return true;
  if (!readVoucherType(CBT.Id_Tipo_Cbte) || !voucherTypeTakesPart(CBTT)) return true;

  HolderLineValues values;
  readProvince(CLI.Id_Pais, CLI.Id_Provincia);
  values.provinceCode = PROV.Id_Tributario;
  readDocumentType(CLI.Id_Doc_Tipo);
  values.docTypeCode = DOCTIP.Id_Tributario;
  readPromoter(CLI.Id_Promotor);
  values.promoter = CLIPR.Descripcion;
  readRelation(CLI.Id_Cli_Relac);
  values.total = total;

  const std::string which = "del titular " + std::to_string(holder) + " (comprobante " + std::to_string(voucher) + ")";
  // A flag or a count that could not be read would be a guess in the file.
  if (XRESP(planFlagsStatement(holder)) != 0)
    return fail(file, "No se pudo leer la afiliación " + which + ".|" + dataFailureText());
  // Taken out of XR before the next XRESP puts its own answer there.
  values.flags = settledFlags({XR.C1, XR.C2, XR.C3});
  if (XRESP(familyCountStatement(holder, dateLiteral)) != 0)
    return fail(file, "No se pudo contar el grupo familiar " + which + ".|" + dataFailureText());
  // Adds the holder to the dependants counted: three active dependants give 4 here and three
  // member lines below.
  values.familyCount = longFromText(XR.C1) + 1;

  std::string line;
  try {
    line = holderLine(CLI, values);
  } catch (const ValueRefused& e) {
    return fail(file, std::string("La línea ") + which + " no cabe en el archivo: " + e.what() + ".");
  }
  if (!file.add(line)) return fail(file, file.failureText());

  // The holder line is already in the file, so the dependants come directly after it. A holder
  // with two qualifying vouchers gets the whole group twice.
  if (Members.Query(membersCondition(holder, dateLiteral)) != 0) {
    file.discard();
    failRun();
    return false;
  }
  for (;;) {
    const uint8_t rc = Members.Next();
    if (rc == kErrRecordNotAvailable) break;
    if (rc != 0) {
      file.discard();
      failRun();
      return false;
    }
    readDocumentType(CLI2.Id_Doc_Tipo);
    readRelation(CLI2.Id_Cli_Relac);
    try {
      line = memberLine(CLI2, DOCTIP.Id_Tributario, CREL.Id_Tributario);
    } catch (const ValueRefused& e) {
      return fail(file, "La línea del integrante " + std::to_string(CLI2.Id_Cliente) + " " + which +
                            " no cabe en el archivo: " + e.what() + ".");
    }
    if (!file.add(line)) return fail(file, file.failureText());
  }
  return true;
}

void Export_Cuotas_Prepagas() { runProcedureWindow<ExportCuotasPrepagas>(); }

}  // namespace tolv
