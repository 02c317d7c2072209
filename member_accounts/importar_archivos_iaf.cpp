// Importar:Archivos:IAF: the deposit lines, their members and salary
// accounts, and the members the file left out.
#include "member_accounts/importar_archivos_iaf.h"

#include <vector>

#include "frame/data/silent_errors.h"
#include "frame/skeleton/import_file.h"
#include "frame/writer/export_forms.h"
#include "member_accounts/importar_archivos_saldos.h"
#include "platform/dictionary/bancos.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/bancos_ctas_mov.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_aplica.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_lotes_errores.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/valores.h"
#include "platform/dictionary/valores_mov.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {

namespace iaf {

namespace {

// The digits of a field as a whole number; nullopt when it holds anything
// but digits (blanks around them aside). A blank field is 0.
std::optional<int64_t> digits(std::string_view field) {
  // The callers pass at most 11 characters, so the value stays far inside int64_t; a wider field
  // would need an overflow check in the loop. A sign, a decimal point or a blank between digits
  // gives nullopt.
  const std::string text = trim(field);
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Cuts the line by fixed columns: amount at 13 to 23, document at 27 to 36, name at 37 to 76. The
// result holds either the deposit or the problem text, which readFile puts into the middle of its
// own sentence, so a problem must read as the continuation of "La línea N del archivo X".
LineReading readDepositLine(std::string_view record) {
  LineReading reading;
  const std::string line = clip(record);
  const long length = static_cast<long>(charLength(line));
  // The length is taken after the trailing blanks are cut, so a line padded with blanks is not
  // refused for its padding.
  if (length > kLongestLine) {
    reading.problem = "tiene " + std::to_string(length) + " caracteres, más de " + std::to_string(kLongestLine);
    return reading;
  }
  DepositLine deposit;
  const std::string amount = sub(line, 13, 11);
  deposit.documentText = sub(line, 27, 10);
  // A line that ends inside the document field gives fewer than ten characters; they are filled up
  // with blanks. sub() took at most ten, so the count cannot go below zero.
  deposit.documentText.append(10 - charLength(deposit.documentText), ' ');
  deposit.name = sub(line, 37, 40);
  const std::optional<int64_t> cents = digits(amount);
  if (!cents) {
    reading.problem = "el importe \"" + amount + "\" no es un número";
    return reading;
  }
  const std::optional<int64_t> document = digits(deposit.documentText);
  if (!document) {
    reading.problem = "el documento \"" + clip(deposit.documentText) + "\" no es un número";
    return reading;
  }
  // The field has no decimal point, its last two digits are the cents: "00000123456" gives 123456
  // and so 1234.56.
  deposit.amount = Decimal::fromUnits(*cents, 2);
  deposit.document = *document;
  reading.line = std::move(deposit);
  return reading;
}

}  // namespace iaf

namespace {
// The member-account type of salary accounts, as the IAF's lookups name it.
constexpr int64_t kSalaryAccount = 1;
}  // namespace

ImportarArchivosIAF::ImportarArchivosIAF()
    : MemberLoadWindow("Importar:Archivos:IAF", "P125$WINDOW", member::kSalaryDeposits) {
  openTables({&RELATE_BANCOS, &RELATE_XRESPUESTA},
             {&ACCESS_CBTES_LOTES_ERRORES, &ACCESS_CBTES_APLICA, &ACCESS_BANCOS_CTAS, &ACCESS_VALORES_MOV,
              &ACCESS_CLIENTES, &ACCESS_CBTES, &ACCESS_CBTES_ITEMS, &ACCESS_VALORES, &ACCESS_PRODUCTOS,
              &ACCESS_BANCOS_CTAS_MOV, &ACCESS_CBTES_LOTES, &ACCESS_CBTES_TIPOS, &ACCESS_TRANSACCIONES});
}

void ImportarArchivosIAF::ControlAccepted(int control) {
  if (control != kImportarSaldos) return MemberLoadWindow::ControlAccepted(control);
  // The other import runs as a window of its own on top of this one, so this window's state is
  // stored before the call and refreshed after it.
  Update();
  Importar_Archivos_Saldos();
  Reset(true);
}

bool ImportarArchivosIAF::prepare() {
  return chooseExistingImportFile("Txt|*.txt|Todos|*.*", member::kNothingLoaded);
}

bool ImportarArchivosIAF::loadRows(member::MemberBatch& batch) {
  // Emptied for each load, or documents from an earlier file would hide members that this file
  // leaves out.
  informed_.clear();
  if (ACCESS_ARCHIVOASCII.Open() != 0) {
    refused("No se pudo abrir el archivo a importar.|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText());
    return false;
  }
  // Declared only after the open succeeded, so the file is closed on each way out of readFile,
  // including a refused load.
  struct FileCloser {
    ~FileCloser() { ACCESS_ARCHIVOASCII.Close(); }
  } closer;
  return readFile(batch);
}

bool ImportarArchivosIAF::readFile(member::MemberBatch& batch) {
  ACCESS_ARCHIVOASCII.Set();
  long lineNumber = 0;
  int rc = 0;
  // The loop ends on any nonzero code; the check after it tells the end of the file from a read
  // failure. A failure refuses the whole load, as the lines after it would otherwise be missing
  // unnoticed.
  while ((rc = ACCESS_ARCHIVOASCII.Next()) == 0) {
    ++lineNumber;
    const std::string record = clip(ARC.RECORD);
    iaf::LineReading reading = iaf::readDepositLine(record);
    if (!reading.line) {
      // Kept as an error row of the batch, never dropped unseen.
      if (!noted(batch, 0, record,
                 "La línea " + std::to_string(lineNumber) + " del archivo " + GLO_ARCHIVOASCII + " " +
                     reading.problem + ": no se importa.",
                 Decimal(0)))
        return false;
      // The line is not counted as a row, reaches no voucher, and its document is not entered in
      // informed_.
      continue;
    }
    countRow();
    if (!takeLine(batch, record, *reading.line)) return false;
  }
  if (rc != kErrRecordNotAvailable) {
    refused("No se pudo leer el archivo a importar después de la línea " + std::to_string(lineNumber) +
            ".|Archivo: " + GLO_ARCHIVOASCII + "|" + dataFailureText());
    return false;
  }
  return true;
}

bool ImportarArchivosIAF::takeLine(member::MemberBatch& batch, const std::string& record,
                                   const iaf::DepositLine& deposit) {
  // Entered before any lookup, so a member whose line is rejected below still counts as informed
  // by the file and gets no "no informado" row in afterVoucher.
  informed_.insert(deposit.document);
  // CLI and BCTA are shared record buffers. Without clearing them, a line whose member is not
  // found would still carry the member and account of the line before.
  ACCESS_CLIENTES.Clear();
  ACCESS_BANCOS_CTAS.Clear();
  bool rejected = false;
  const std::string document = " Doc.Nro.: " + deposit.documentText;
  if (XRESP("SELECT Top 1 C.ID_CLIENTE FROM CLIENTES C,BANCOS_CTAS B WHERE C.Doc_Nro = ? AND C.ID_CLIENTE = "
            "B.ID_CLIENTE  AND B.Id_Bco_Cta_Tipo = ?",
            {db::Value(deposit.document), db::Value(kSalaryAccount)}) != 0) {
    rejected = true;
    if (!noted(batch, 0, record, "No se pudo buscar el socio." + document + "|" + dataFailureText(), deposit.amount))
      return false;
  } else if (const int64_t memberId = longFromText(XR.C1); memberId > 0) {
    if (!knownMember(batch, record, deposit, static_cast<int32_t>(memberId), rejected)) return false;
  } else if (!newSalaryAccount(batch, record, deposit, rejected)) {
    return false;
  }
  // A rejected line is handed over too, with its amount and the flag, after the lookups have left
  // their member and account in the shared buffers. False from a helper is different: it stops the
  // load.
  if (batch.addToVoucher(member::loadedAccount(), deposit.amount, rejected, record)) return true;
  refused(batch.failure());
  return false;
}

bool ImportarArchivosIAF::knownMember(member::MemberBatch& batch, const std::string& record,
                                      const iaf::DepositLine& deposit, int32_t memberId, bool& rejected) {
  const std::string document = " Doc.Nro.: " + deposit.documentText;
  CLI.Id_Cliente = memberId;
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) {
    ACCESS_CLIENTES.Clear();
    if (!noted(batch, 0, record, "Socio inexistente." + document, deposit.amount)) return false;
  }
  // With several salary accounts, the one with the lowest Id_Cta_Banco is taken.
  if (XRESP("SELECT Id_Cta_Banco FROM BANCOS_CTAS WHERE ID_CLIENTE = ? AND Id_Bco_Cta_Tipo = ? ORDER BY Id_Cta_Banco",
            {db::Value(int64_t{CLI.Id_Cliente}), db::Value(kSalaryAccount)}) != 0) {
    rejected = true;
    return noted(batch, CLI.Id_Cliente, record,
                 "No se pudo buscar la cuenta del socio." + document + "|" + dataFailureText(), deposit.amount);
  }
  BCTA.Id_Cta_Banco = static_cast<int32_t>(longFromText(XR.C1));
  // An id below 1 means that the lookup gave no account, so the fetch is not tried.
  if (BCTA.Id_Cta_Banco < 1 || ACCESS_BANCOS_CTAS.Fetch(BANCOS_CTAS_Record::PORID) != 0) {
    ACCESS_BANCOS_CTAS.Clear();
    rejected = true;
    return noted(batch, CLI.Id_Cliente, record, "Cuenta del socio inexistente." + document, deposit.amount);
  }
  // The deposit replaces the account's credit limit, it is not added to it: after a deposit of
  // 1234.56 the limit is 1234.56, whatever it was.
  BCTA.Limite_Credito = deposit.amount;
  SilentErrors quiet(ACCESS_BANCOS_CTAS);
  if (ACCESS_BANCOS_CTAS.Update() != 0) {
    refused("Error al actualizar el limite de credito|Cuenta " + std::to_string(BCTA.Id_Cta_Banco) + "|" +
            dataFailureText());
    return false;
  }
  return true;
}

// Reached when no member with this document has a salary account. The error row is written first
// and stays even when the account is then created, so a new account can be traced in the batch.
bool ImportarArchivosIAF::newSalaryAccount(member::MemberBatch& batch, const std::string& record,
                                           const iaf::DepositLine& deposit, bool& rejected) {
  // Rejected until the account is really inserted; the early returns with true rely on this,
  // letting the load go on with the line marked as rejected.
  rejected = true;
  if (!noted(batch, 0, record, "Cuenta del socio inexistente. Doc.Nro.: " + deposit.documentText, deposit.amount))
    return false;
  if (XRESP("SELECT Top 1 ID_CLIENTE FROM CLIENTES WHERE Doc_Nro = ? ORDER BY ID_CLIENTE",
            {db::Value(deposit.document)}) != 0) {
    return noted(batch, 0, record,
                 "No se pudo buscar el socio. Doc.Nro.: " + deposit.documentText + "|" + dataFailureText(),
                 deposit.amount);
  }
  CLI.Id_Cliente = static_cast<int32_t>(longFromText(XR.C1));
  if (CLI.Id_Cliente < 1) {
    ACCESS_CLIENTES.Clear();
    message("Error al ingresar la Cta.Haberes al socio NRO DOCUMENTO: " + std::to_string(deposit.document));
    return true;
  }
  if (ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) {
    ACCESS_CLIENTES.Clear();
    return true;
  }
  // The member's salary account, made inside the run's posting.
  ACCESS_BANCOS_CTAS.Clear();
  BCTA.Id_Cta_Banco = batch.newAccountId();
  // The first six characters of the member's number plus "/1": "012345-00" gives "012345/1".
  BCTA.Cuenta_Nro = sub(clip(CLI.Id_Cliente_Externo), 1, 6) + "/1";
  BCTA.Activa = 1;
  BCTA.Id_Moneda = "PES";
  BCTA.Descripcion = sub("CH " + clip(CLI.Razon_Social), 1, 100);
  BCTA.Id_Cliente = CLI.Id_Cliente;
  BCTA.Id_Bco_Cta_Tipo = static_cast<int16_t>(kSalaryAccount);
  BCTA.Fecha_Alta = today();
  SilentErrors quiet(ACCESS_BANCOS_CTAS);
  // An id of 0 means that no number could be obtained. Either failure refuses the whole load,
  // unlike an unknown member, which rejects just the line.
  if (BCTA.Id_Cta_Banco == 0 || ACCESS_BANCOS_CTAS.Insert() != 0) {
    refused("Error al ingresar la Cta.Haberes al socio " + clip(CLI.Id_Cliente_Externo) + "|" + dataFailureText());
    return false;
  }
  rejected = false;
  return true;
}

// Needs informed_ complete, so it must run after loadRows has read the whole file. It adds error
// rows only, no amounts.
bool ImportarArchivosIAF::afterVoucher(member::MemberBatch& batch) {
  // The active members with a salary account, read whole before their
  // error rows are written.
  struct Listed {
    std::string document, memberId, name, account;
  };
  std::vector<Listed> listed;
  // The type 1 written in the statement is the same value as kSalaryAccount; change both together.
  // The join gives one row per account, so a member with two salary accounts is listed twice.
  if (forEachRow(
          "SELECT C.Doc_Nro,C.ID_CLIENTE,C.RAZON_SOCIAL,B.ID_CTA_BANCO,B.DESCRIPCION FROM CLIENTES C, BANCOS_CTAS B "
          " WHERE C.ID_CLIENTE = B.ID_CLIENTE AND B.Id_Bco_Cta_Tipo = 1 and C.Activo = 1",
          "No se pudieron leer los socios con cuenta de haberes: no se importó ningún comprobante.|",
          [&] {
            listed.push_back({SQL.COL(1), SQL.COL(2), SQL.COL(3), SQL.COL(4)});
            return true;
          },
          [] { return "Socio " + SQL.COL(2); }, member::kNothingLoaded) != kLevelBenign) {
    return false;
  }
  for (const Listed& member : listed) {
    // Compared as numbers, so leading zeros or blanks don't matter: "0012345678" in the file
    // matches 12345678 in the table.
    if (informed_.count(longFromText(member.document)) != 0) continue;
    // The record text is empty because no line of the file stands behind this row.
    if (!noted(batch, static_cast<int32_t>(longFromText(member.memberId)), "",
               "Haberes Socio Doc.Nro.: " + member.document + " " + clip(member.name) + " Cta.Nro.: " +
                   member.account + " no informado por el IAF",
               Decimal(0)))
      return false;
  }
  return true;
}

void Importar_Archivos_IAF() { runProcedureWindow<ImportarArchivosIAF>(); }

}  // namespace tolv
