// Figures of the overdraft interest run on SQLite: 10,000 member accounts
// over March (about 30 movements each), computed and posted as one batch,
// once with the daily balances of all the accounts read in one statement
// (the run's own form) and once with one balance query per account and day;
// the two batches must post the same rows. Build with -DTOLV_BENCHMARKS=ON
// and run bench_interest_run_bench; it prints the times and whether the
// postings agree. On a shared machine one run can take twice as long as the
// next, so the two forms run in turn TOLV_BENCH_REPEAT times (3 unless set),
// each on a fresh copy of the same database, and the speed-up is that of
// their medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "frame/lifetime/params.h"
#include "member_accounts/calculo_intereses.h"
#include "member_accounts/member_posting.h"
#include "platform/datalib.h"
#include "platform/dictionary/bancos_ctas.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_items.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/transacciones.h"

namespace {

using namespace tolv;

constexpr int kAccounts = 10000;
constexpr int kMovements = 30;  // per account: the opening balance and 29 in the period
const DayNumber kFrom = makeDate(3, 1, 2024);
const DayNumber kTo = makeDate(3, 31, 2024);

std::filesystem::path folder() { return std::filesystem::temp_directory_path(); }

void removeDatabase(const std::filesystem::path& file) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

void param(const char* name, const char* type, int32_t whole, const char* text, const char* decimal) {
  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.type = type;
  entry.integerValue = whole;
  entry.textValue = text;
  if (*decimal) entry.decimalValue = Decimal::parse(decimal);
  XPARAM.Add(entry);
}

// The accounts, their members and movements, the voucher type, product and chart.
std::filesystem::path prepare() {
  const std::filesystem::path file = folder() / "tolv-interest-run-bench.db";
  removeDatabase(file);
  setDatabasePath(file.string());
  ensureDictionarySchema();
  Transaction setup;
  SQLODBCCLASS sql;
  sql.EXEC("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Proximo_Nro) VALUES ('NDI', 1), ('SAL', 1)");
  sql.EXEC("INSERT INTO Productos (Id_Producto, Descripcion_Detallada, Cta_Contable) VALUES "
           "('INTDEB', 'INTERES POR DESCUBIERTO', 4101)");
  sql.EXEC("INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (1, 4101), (2, 2101)");
  for (int a = 1; a <= kAccounts; ++a) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = a;
    CLI.Razon_Social = "SOCIO " + std::to_string(a);
    ACCESS_CLIENTES.Insert();
    ACCESS_BANCOS_CTAS.Clear();
    BCTA.Id_Cta_Banco = a;
    BCTA.Id_Cliente = a;
    BCTA.Id_Bco_Cta_Tipo = 3;
    BCTA.Cuenta_Nro = std::to_string(100000 + a);
    BCTA.Descripcion = "HABERES SOCIO " + std::to_string(a);
    BCTA.Id_Moneda = "PES";
    BCTA.Id_Cta_Contable = 2101;
    BCTA.Id_Cta_Banco_Ref = 900;
    ACCESS_BANCOS_CTAS.Insert();
    ACCESS_TRANSACCIONES.Clear();
    TRANS.Id_Trans = a;
    ACCESS_TRANSACCIONES.Insert();
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = a;
    CBT.Id_Tipo_Cbte = "SAL";
    CBT.Id_Estado_Cbte = 2;
    ACCESS_CBTES.Insert();
    for (int k = 0; k < kMovements; ++k) {
      ACCESS_CBTES_ITEMS.Clear();
      CBTI.Id_Trans = a;
      CBTI.Nro_Linea = static_cast<int16_t>(k + 1);
      CBTI.Id_Cliente = a;
      CBTI.Id_Cta_Banco = a;
      // An opening balance in February, then movements on most days of March.
      const int cents = ((a * 7919 + k * 104729) % 400001) - 200000;
      CBTI.Importe = k == 0 ? Decimal::fromUnits((a % 3 == 0 ? -1 : 1) * 150000 + cents, 2)
                            : Decimal::fromUnits(cents, 2);
      CBTI.Fecha = k == 0 ? makeDate(2, 20, 2024) : kFrom + (k * 31) / kMovements;
      ACCESS_CBTES_ITEMS.Insert();
    }
  }
  setup.commit();
  closeThreadConnection();
  return file;
}

// One run over a copy of the database: every account's balances, interest
// and posting in one batch. Returns the seconds it took.
struct RunTimes {
  double seconds = 0;         // the whole run
  double postingSeconds = 0;  // of which the vouchers' rows and the commit, the same work in both forms
};
RunTimes runOver(const std::filesystem::path& file, bool oneQueryPerDay) {
  setDatabasePath(file.string());
  XPARAM.Clear();
  ForgetParamsLoaded();
  LoadParams();
  param("Lote_Tipo_DebInt", "INTEGER", 21, "", "");
  param("PROD_DEB_INTERES", "STRING", 0, "INTDEB", "");
  const Decimal rate = Decimal::parse("0.0010000");
  const auto start = std::chrono::steady_clock::now();
  member::MemberBatch batch(member::kOverdraftInterest);
  member::BatchRequest request{"NDI", "0324", kFrom, kTo};
  if (!batch.begin(request)) std::printf("cannot begin: %s\n", batch.failure().c_str());
  // The run's own form: every account's lines read once, at its start.
  MemberAccountBalances all;
  if (!oneQueryPerDay && !all.read(3, kFrom, kTo - 1)) std::printf("cannot read the balances\n");
  double postingSeconds = 0;  // the vouchers' rows and the commit, the same in both forms
  TableView view(ACCESS_BANCOS_CTAS, BANCOS_CTAS_Record::PORID);
  view.AddRange("Id_Bco_Cta_Tipo", db::Value(3));
  view.open();
  while (view.next() == 0) {
    std::vector<Decimal> balances;
    if (oneQueryPerDay) {
      for (DayNumber d = kFrom; d < kTo; ++d)
        balances.push_back(BANCO_CTA_CLIENTE_FECHA_SALDO(BCTA.Id_Cliente, BCTA.Id_Cta_Banco, d));
    } else {
      balances = all.daily(BCTA.Id_Cliente, BCTA.Id_Cta_Banco);
    }
    const member::AccountInterest interest = member::accountInterest(true, balances, rate);
    if (interest.interest.isZero()) continue;
    member::MemberAccount account{BCTA.Id_Cta_Banco, BCTA.Descripcion, BCTA.Id_Moneda, BCTA.Id_Cta_Contable,
                                  BCTA.Id_Cta_Banco_Ref, BCTA.Id_Cliente};
    const auto posting = std::chrono::steady_clock::now();
    const bool posted = batch.post(account, interest.interest);
    postingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - posting).count();
    if (!posted) {
      std::printf("posting failed: %s\n", batch.failure().c_str());
      break;
    }
  }
  view.close();
  const auto committing = std::chrono::steady_clock::now();
  if (!batch.commit()) std::printf("commit failed: %s\n", batch.failure().c_str());
  const auto end = std::chrono::steady_clock::now();
  postingSeconds += std::chrono::duration<double>(end - committing).count();
  const double seconds = std::chrono::duration<double>(end - start).count();
  std::printf("  %-36s %8.2f s  %6d vouchers  total %s  (posting and commit %.2f s)\n",
              oneQueryPerDay ? "one balance query per account and day" : "daily balances in one read per run",
              seconds, batch.vouchersPosted(), batch.batch().Importe.toString().c_str(), postingSeconds);
  return {seconds, postingSeconds};
}

// The posted rows, for comparing the two runs.
std::vector<std::string> posted(const std::filesystem::path& file) {
  setDatabasePath(file.string());
  SQLODBCCLASS sql;
  std::vector<std::string> out;
  for (const char* statement :
       {"SELECT Id_Trans, Id_Cliente, Id_Cta_Banco, Importe FROM Cbtes_Items WHERE Id_Producto = 'INTDEB' "
        "ORDER BY Id_Trans",
        "SELECT Id_Trans, Comprobante_Nro, Imp_Total FROM Cbtes WHERE Id_Tipo_Cbte = 'NDI' ORDER BY Id_Trans",
        "SELECT Id_Trans, Importe FROM Bancos_Ctas_Mov ORDER BY Id_Mov_Cta_Banco",
        "SELECT Id_Trans, Importe FROM Valores ORDER BY Id_Valor",
        "SELECT Id_Trans, Nro_Linea, Debe, Haber FROM Cbtes_Ctas_Contables ORDER BY Id_Trans, Nro_Linea",
        "SELECT Cantidad, Importe FROM Cbtes_Lotes"}) {
    sql.EXEC(statement);
    while (sql.NEXT() == 0) {
      std::string row;
      for (int c = 1; c <= sql.ColumnCount(); ++c) row += sql.COL(c) + "|";
      out.push_back(row);
    }
  }
  sql.Close();
  closeThreadConnection();
  return out;
}

// The median of the figures.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main() {
  using namespace tolv;
  std::printf("interest run: %d accounts x 31 days, %d movements per account\n", kAccounts, kMovements);
  const auto setupStart = std::chrono::steady_clock::now();
  const std::filesystem::path seed = prepare();
  std::printf("  set-up %.2f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count());
  const std::filesystem::path fastFile = folder() / "tolv-interest-run-bench-fast.db";
  const std::filesystem::path slowFile = folder() / "tolv-interest-run-bench-slow.db";
  auto fresh = [&](const std::filesystem::path& f) {
    removeDatabase(f);
    std::filesystem::copy_file(seed, f);
  };
  if (std::getenv("TOLV_BENCH_FAST_ONLY")) {  // the run's own form alone, for profiling it
    fresh(fastFile);
    ::sync();
    runOver(fastFile, false);
    closeThreadConnection();
    for (const auto& f : {seed, fastFile}) removeDatabase(f);
    return 0;
  }
  const char* repeatText = std::getenv("TOLV_BENCH_REPEAT");
  const int repeat = std::max(1, repeatText ? std::atoi(repeatText) : 3);
  std::vector<double> fastTimes, slowTimes, fastBalances, slowBalances;
  bool same = true;
  for (int round = 0; round < repeat; ++round) {
    fresh(fastFile);
    fresh(slowFile);
    ::sync();  // the copies on disk before the clock starts: their writing is set-up, not either run
    const RunTimes fast = runOver(fastFile, false);
    closeThreadConnection();
    const RunTimes slow = runOver(slowFile, true);
    closeThreadConnection();
    same = same && posted(fastFile) == posted(slowFile);
    fastTimes.push_back(fast.seconds);
    slowTimes.push_back(slow.seconds);
    fastBalances.push_back(fast.seconds - fast.postingSeconds);
    slowBalances.push_back(slow.seconds - slow.postingSeconds);
  }
  std::printf("  medians of %d: %.2f s and %.2f s; speed-up %.1fx (balances alone %.1fx); postings %s\n", repeat,
              median(fastTimes), median(slowTimes), median(slowTimes) / median(fastTimes),
              median(slowBalances) / median(fastBalances), same ? "identical" : "DIFFER");
  for (const auto& f : {seed, fastFile, slowFile}) removeDatabase(f);
  return same ? 0 : 1;
}
