// The member-account runs' shared pieces.
#include "member_accounts/member_run.h"

#include <algorithm>

#include "frame/lifetime/library_lifetime.h"
#include "frame/writer/export_forms.h"
#include "platform/datalib.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace member {

// The view is built on the first call and kept in the caller's optional. Later calls return it
// with the range already set, whatever accountType they pass, so the optional must be reset to
// change type.
ProcessView& accountsOfType(std::optional<TableView>& view, int16_t accountType) {
  if (!view) {
    view.emplace(ACCESS_BANCOS_CTAS, BANCOS_CTAS_Record::PORID);
    view->AddRange("Id_Bco_Cta_Tipo", db::Value(accountType));
  }
  return *view;
}

// Reads the shared BCTA and CLI buffers, so both must hold the wanted rows when it is called.
// memberName and memberNumber stay empty here; a run whose terms use them fills them itself.
MemberAccount currentAccount() {
  MemberAccount account;
  account.id = BCTA.Id_Cta_Banco;
  account.description = BCTA.Descripcion;
  account.currency = BCTA.Id_Moneda;
  account.ledgerCode = BCTA.Id_Cta_Contable;
  account.bankAccount = BCTA.Id_Cta_Banco_Ref;
  // Comes from CLI, not from the account row: CLI must be clear when no member was found, or the
  // previous member's id is carried over instead of 0.
  account.member = CLI.Id_Cliente;
  account.cbu = BCTA.CBU;
  account.destination = BCTA.Id_Cta_Destino;
  return account;
}

void bindAccountLine(Report& report) {
  report.bind("GLO:ENCABEZADO_RPT", VarRef::text(GLO_ENCABEZADO_RPT, 500));
  report.bind("BCTA:Cuenta_Nro", VarRef::text(BCTA.Cuenta_Nro, 50));
  report.bind("BCTA:Descripcion", VarRef::text(BCTA.Descripcion, 100));
  report.bind("CLI:Id_Cliente_Externo", VarRef::text(CLI.Id_Cliente_Externo, 14));
  report.bind("CLI:Razon_Social", VarRef::text(CLI.Razon_Social, 100));
}

void showCompanyLogo(Report& report, int logoControl) {
  if (Control* logo = report.find(logoControl)) logo->icon = clip(EPRE.Logo);
}

void loadCompanyLogo(Report& report, int logoControl) {
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = GLO_ID_EMPRESA;
  // After a failed fetch the record is cleared again, so the logo is taken from an empty record.
  if (ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID) != 0) ACCESS_EMPRESAS.Clear();
  showCompanyLogo(report, logoControl);
}

void dressReport(Report& report, int dateControl, int pageControl) {
  if (TranslatorClass* translator = libraryTranslator()) translator->TranslateReport(report);
  report.setText(dateControl, format(int64_t{today()}, "D17"));
  report.setPageNumberControl(pageControl);
}

bool periodPosted(int64_t batchType, DayNumber from) {
  // Only the batch's end date is compared: with from at 1 March, a batch ending 31 March counts,
  // as does any later one, but one ending 28 February does not.
  const std::string statement = "Select count(*) from CBTES_LOTES WHERE Id_Lote_Tipo = " + sqlNumber(batchType) +
                                " AND Fecha_HASTA >= " + sqlDate(from);
  return XRESP(statement) == 0 && longFromText(XR.C1) > 0;
}

void tellLeftOut(const std::vector<std::string>& accounts, std::string_view heading) {
  if (accounts.empty()) return;
  std::string text(heading);
  // At most 20 accounts are listed: 23 give 20 and "... y 3 más.", while exactly 20 give no
  // closing line.
  const size_t shown = std::min<size_t>(accounts.size(), 20);
  for (size_t i = 0; i < shown; ++i) text += "|" + accounts[i];
  if (shown < accounts.size()) text += "|... y " + std::to_string(accounts.size() - shown) + " más.";
  message(text, "Atención", MessageIcon::Exclamation);
}

}  // namespace member
}  // namespace tolv
