// Importar:Archivos:Saldos: the staging rows, their checks and the voucher's lines.
#include "member_accounts/importar_archivos_saldos.h"

#include <stdexcept>
#include <vector>

#include "frame/data/silent_errors.h"
#include "frame/writer/export_forms.h"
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

namespace {
// Turns the rows of Z_Mutual into credit limits and voucher lines, in two stages. prepare copies
// the table into rows_ as text, then loadRows hands each row with its number, counted from 1, to
// takeRow. takeRow works through the shared buffers CLI and BCTA: the member is fetched first,
// then the account that must belong to it, and loadedAccount reads both at the end. A missing
// member or account becomes an error row and the run goes on, while an unreadable balance or a
// failed write ends it.
constexpr long kColumnLength = 50;
}  // namespace

ImportarArchivosSaldos::ImportarArchivosSaldos()
    : MemberLoadWindow("Importar:Archivos:Saldos", "P142$WINDOW", member::kOpeningBalances) {
  openTables({&RELATE_BANCOS, &RELATE_XRESPUESTA, &RELATE_XRESPUESTA2},
             {&ACCESS_CBTES_LOTES_ERRORES, &ACCESS_CBTES_APLICA, &ACCESS_BANCOS_CTAS, &ACCESS_VALORES_MOV,
              &ACCESS_CLIENTES, &ACCESS_CBTES, &ACCESS_CBTES_ITEMS, &ACCESS_VALORES, &ACCESS_PRODUCTOS,
              &ACCESS_BANCOS_CTAS_MOV, &ACCESS_CBTES_LOTES, &ACCESS_CBTES_TIPOS, &ACCESS_TRANSACCIONES});
}

bool ImportarArchivosSaldos::prepare() {
  std::vector<StagingRow>& rows = rows_;
  // A failed run leaves the window open, so the same object can run again; without this the
  // earlier rows would be loaded twice.
  rows.clear();
  const auto column = [](int n) { return sub(SQL.COL(n), 1, kColumnLength); };
  // A read that does not end benignly stops the run here, before any batch exists, so there is
  // nothing to roll back. An empty table is no failure: the count shown is 0 and the run commits a
  // batch without a voucher.
  if (forEachRow(
          "Select Id_Cta_Banco,Id_Cliente,Razon_Social,Doc_Nro,Saldo from Z_Mutual",
          "No se pudieron leer los saldos de Z_Mutual: no se importó ningún comprobante.|",
          [&] {
            rows.push_back({column(1), column(2), column(3), column(4), column(5)});
            return true;
          },
          [] { return "Cuenta " + SQL.COL(1); }, member::kNothingLoaded) != kLevelBenign) {
    return false;
  }
  message(std::to_string(rows.size()));
  return true;
}

bool ImportarArchivosSaldos::loadRows(member::MemberBatch& batch) {
  long number = 0;
  for (const StagingRow& row : rows_) {
    if (!takeRow(batch, row, ++number)) return false;
  }
  return true;
}

bool ImportarArchivosSaldos::takeRow(member::MemberBatch& batch, const StagingRow& row, long number) {
  countRow();
  Decimal balance(13, 2);
  try {
    balance = Decimal::parse(row.balance);
  } catch (const std::exception&) {
    refused("La fila " + std::to_string(number) + " de Z_Mutual tiene el saldo \"" + row.balance +
            "\", que no es un número.");
    return false;
  }
  const int32_t accountId = static_cast<int32_t>(longFromText(row.account));
  const std::string document = " Doc.Nro.: " + std::to_string(longFromText(row.document));

  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = static_cast<int32_t>(longFromText(row.memberId));
  // An id of 0 counts as missing without a fetch. CLI is cleared again so that its id is 0 in the
  // account query below, which then normally adds a second error row, the account's.
  if (CLI.Id_Cliente == 0 || ACCESS_CLIENTES.Fetch(CLIENTES_Record::PORID) != 0) {
    ACCESS_CLIENTES.Clear();
    if (!noted(batch, 0, "", "Socio inexistente." + document, balance)) return false;
  }

  // The account must be the member's; a missing member has none.
  bool rejected = false;
  ACCESS_BANCOS_CTAS.Clear();
  if (XRESP2("SELECT Id_Cta_Banco FROM BANCOS_CTAS WHERE ID_CLIENTE = ? AND Id_Cta_Banco = ?",
             {db::Value(int64_t{CLI.Id_Cliente}), db::Value(int64_t{accountId})}) != 0) {
    rejected = true;
    if (!noted(batch, CLI.Id_Cliente, "",
               "No se pudo verificar la cuenta del socio." + document + "|" + dataFailureText(), balance))
      return false;
  } else if (longFromText(XR2.C1) < 1) {
    rejected = true;
    if (!noted(batch, CLI.Id_Cliente, "", "Cuenta del socio inexistente." + document, balance)) return false;
  } else {
    BCTA.Id_Cta_Banco = static_cast<int32_t>(longFromText(XR2.C1));
    if (ACCESS_BANCOS_CTAS.Fetch(BANCOS_CTAS_Record::PORID) != 0) {
      ACCESS_BANCOS_CTAS.Clear();
      rejected = true;
      if (!noted(batch, CLI.Id_Cliente, "", "Cuenta del socio inexistente." + document, balance)) return false;
    } else {
      // The balance replaces the old limit and is not added to it. Rejected rows never get here,
      // so they change no account.
      BCTA.Limite_Credito = balance;
      SilentErrors quiet(ACCESS_BANCOS_CTAS);
      if (ACCESS_BANCOS_CTAS.Update() != 0) {
        refused("Error al actualizar el limite de credito|Cuenta " + std::to_string(BCTA.Id_Cta_Banco) + "|" +
                dataFailureText());
        return false;
      }
    }
  }
  // Rejected rows are passed on too, because the voucher is made at the first row whatever its
  // result. With balances 100, 50 (rejected) and 25 the voucher ends with a total of 125 and a
  // count of 2.
  if (batch.addToVoucher(member::loadedAccount(), balance, rejected)) return true;
  refused(batch.failure());
  return false;
}

void Importar_Archivos_Saldos() { runProcedureWindow<ImportarArchivosSaldos>(); }

}  // namespace tolv
