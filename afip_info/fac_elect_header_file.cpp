// Fac_Elect:GenerarArchivo: the window P290$PROGRESSWINDOW over the current
// company's record; its one record writes the voucher's line into
// ".\Cabecera.TXT", a runtime text file of one 290-character field.
#include "afip_info/fac_elect_header_file.h"

#include <string>

#include "afip_info/afip_conventions.h"
#include "frame/writer/export_forms.h"
#include "frame/procedures/export_rece.h"
#include "frame/writer/fixed_forms.h"
#include "frame/writer/record_layout.h"
#include "frame/writer/runtime_text_file.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"

namespace tolv {
namespace fac_elect {

namespace {

// A field's value, or ValueRefused naming the field's number when it is too wide.
template <class Form>
auto field(int number, Form form) {
  // The value is filled inside the lambda, so the form's type must be default-constructible and
  // assignable. A refusal throws before the empty value can reach the line.
  decltype(form()) value{};
  if (auto why = afip::refusedValue([&] { value = form(); }))
    throw ValueRefused("campo " + std::to_string(number) + ": " + *why);
  return value;
}

// An amount in cents with its sign, as the file's amount fields hold it.
std::string cents(const Decimal& amount) { return centsWithSign(amount, 15); }

}  // namespace

// The rate alone tells a foreign voucher: at exactly 1 the total stays as convertedAmounts gives
// it. With a converted total of 1000.00 and perceptions of 50.00, any other rate gives 1050.00.
rece::Amounts headerAmounts(const HeaderRow& row, const Decimal& rate) {
  rece::Amounts amounts = rece::convertedAmounts(row.voucher, rate);
  // The perceptions are stored in the local currency: added to a converted
  // total as they are, never multiplied by the rate.
  if (rate != Decimal(1)) amounts.total = amounts.total + row.impPercep;
  return amounts;
}

std::string buyerIdentification(std::string_view voucherCuit, std::string_view clientCuit, std::string_view docCode) {
  // A voucher CUIT of blanks counts as none; one with any other text is used as it stands, even if
  // it is incomplete.
  const std::string cuit = cuitDigits(trim(voucherCuit).empty() ? clientCuit : voucherCuit);
  // sub counts from 1. "20-12345678-3" becomes "20123456783"; with code "96" its characters 3 to
  // 10, "12345678", are padded to "00012345678".
  return afip::wholeNumberForm(docCode == "96" ? sub(cuit, 3, 8) : sub(cuit, 1, 11), 11);
}

// The values follow the order of kLine's fields that are not fixed, so a field that becomes fixed
// or stops being so changes this list too. The numbers given to field() count from 1, while
// kLine's replacements count from 0: index 9 there is field 10 here.
std::string headerLine(const HeaderRow& row, std::string_view vatCode, const Decimal& rate) {
  const rece::VoucherRow& v = row.voucher;
  const std::string docCode = rece::documentCode(vatCode);
  // The amounts are converted together, so an overflow in any of them is reported as field 12, the
  // total. The later amount fields report only a value too wide for its own form.
  const rece::Amounts a = field(12, [&] { return headerAmounts(row, rate); });
  return kLine.line({
      dateDigits(v.fecha),
      field(3, [&] { return afip::wholeNumberForm(v.tipoAfip, 2); }),
      field(5, [&] { return afip::digitsForm(v.sucursalNro, 4, 0); }),
      field(6, [&] { return afip::digitsForm(v.comprobanteNro, 8, 0); }),
      field(7, [&] { return afip::digitsForm(v.comprobanteNro, 8, 0); }),
      field(9, [&] { return afip::wholeNumberForm(vatCode, 2); }),
      field(10, [&] { return buyerIdentification(v.cuit, v.clientCuit, docCode); }),
      v.destinatario,
      field(12, [&] { return cents(a.total); }),
      field(13, [&] { return cents(a.noGravado); }),
      field(14, [&] { return cents(a.gravado); }),
      field(15, [&] { return cents(a.iva); }),
      field(17, [&] { return cents(a.exento); }),
      field(19, [&] { return cents(row.impPercep); }),
      docCode,
      field(28, [&] { return afip::caiForm(row.nroAutoTrib); }),
      dateDigits(row.caiVence),
  });
}

// currentHeaderRow reads these columns by position, so the repeated Compromete_Factura has to
// stay: without it every later column would move down by one. The joins are inner: a voucher whose
// type, branch or client is not found yields no row, just like one in state 3.
std::string headerStatement(int32_t idTrans) {
  return " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,k.Compromete_Factura,"
         "   C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,C.Imp_Gravado2,"
         "C.Imp_Gravado3,  C.Imp_Exento,C.IMP_TOTAL,C.Imp_NoGravado,c.Fecha_Venc, C.ID_TRANS, L.cuit,C.Imp_Percep,"
         "C.Nro_Auto_Trib,C.Cai_Vence   FROM Cbtes C,  Cbtes_Tipos K, Clientes L, Empresas_Suc S  WHERE "
         " C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte  AND K.Id_Sucursal = S.Id_Sucursal AND C.ID_cliente = L.Id_Cliente "
         " AND C.ID_ESTADO_CBTE <> 3  AND k.Compromete_Factura in (1,-1)  and c.id_trans = " +
         sqlNumber(int64_t{idTrans});
}

}  // namespace fac_elect

namespace {

using namespace fac_elect;

HeaderRow currentHeaderRow(const SQLODBCCLASS& sql) {
  HeaderRow row;
  row.voucher = rece::currentRow(sql);
  // Imp_Percep, Nro_Auto_Trib and Cai_Vence are the statement's last three columns, 22 to 24; a
  // new column belongs after them.
  row.impPercep = numberFromText(sql.COL(22));
  row.nroAutoTrib = sql.COL(23);
  row.caiVence = deformatDate(sql.COL(24), "d10-");
  return row;
}

}  // namespace

FacElectHeaderFile::FacElectHeaderFile(int32_t idTrans)
    : ProgressProcedure("Fac_Elect:GenerarArchivo", "P290$PROGRESSWINDOW"), Id_Trans(idTrans) {
  DesignerKeys = false;
  ApplyCustomisation = false;
  RegisterWindow = false;
  openTables({&RELATE_CBTES}, {&ACCESS_CBTES_RETEN, &ACCESS_CBTES_RETEN_TIPOS, &ACCESS_CBTES_TIPOS, &ACCESS_IVA,
                               &ACCESS_CBTES2, &ACCESS_CBTES_LOTES, &ACCESS_EMPRESAS_SUC});
}

// Turns the writer's 0 or 1 into the window's levels; any failure also marks the run as failed.
uint8_t FacElectHeaderFile::TakeRecord() {
  if (WriteHeaderFile() != 0) {
    failRun();
    return kLevelNotify;
  }
  return kLevelBenign;
}

uint8_t FacElectHeaderFile::WriteHeaderFile() {
  // Every line is exactly 290 characters long, trailing blanks included.
  RuntimeTextFile file(kFileName, kLineLength);
  const std::string voucher = "El comprobante " + std::to_string(Id_Trans);
  // An empty file would read as "this voucher gives no line": a statement
  // that cannot be read stops the run.
  const uint8_t read = forEachRow(
      headerStatement(Id_Trans), "No se pudo leer el comprobante " + std::to_string(Id_Trans) + ".|",
      [&] {
        HeaderRow row = currentHeaderRow(SQL);
        // The buffer is cleared before its key is set, so that nothing from an earlier lookup
        // stays in it.
        ACCESS_IVA.Clear();
        IVA.Id_Iva = row.voucher.idIva;
        ACCESS_IVA.Fetch(IVA_Record::PORID);
        // The voucher is fetched again by its key for its exchange rate, Cotizacion, which the
        // statement does not select.
        ACCESS_CBTES2.Clear();
        CBT2.Id_Trans = row.voucher.idTrans;
        ACCESS_CBTES2.Fetch(CBTES_Record::PORCOD);
        std::string line;
        // The whole line is built before anything is added to the file, so a refused value leaves
        // no partial line. The box shows the field's number and the reason, and returning false
        // ends the reading.
        if (auto why = afip::refusedValue([&] { line = headerLine(row, IVA.Id_Tributario, CBT2.Cotizacion); })) {
          message(voucher + " no cabe en el archivo " + std::string(kFileName) + ".|" + *why, "Error",
                  MessageIcon::Exclamation);
          return false;
        }
        file.add(line);
        return true;
      },
      [&] { return voucher; }, "|No se generó el archivo " + std::string(kFileName) + ".");
  // A voucher that yields no row is no failure: the file is closed empty and the result is 0. Only
  // a failed read or a refused line returns 1, and then the close below is not reached.
  if (read != kLevelBenign) return 1;
  file.close();
  return 0;
}

void Fac_Elect_GenerarArchivo(int32_t Id_Trans) { runProcedureWindow<FacElectHeaderFile>(Id_Trans); }

}  // namespace tolv
