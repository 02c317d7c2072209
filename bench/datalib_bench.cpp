// Figures of the data library on SQLite: posting vouchers in one transaction,
// fetching by key, reading a statement's rows through the SQL object, and the
// cost of translating a statement. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"

namespace {

using namespace tolv;

// Times four uses of the data library against one temporary database, which is created on the
// first call and kept for the rest of the process. Because the benchmarks share it, those that
// need vouchers first empty the table and then post their own rows. Rows pass through the global
// record buffer CBT, while the query benchmark reads through the global SQL object.
std::string benchDatabase() {
  static const std::string file = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "tolv-datalib-bench.db";
    // SQLite keeps its write-ahead log and shared memory beside the database, so leftovers of an
    // earlier run must go with it.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    setDatabasePath(path.string());
    ensureDictionarySchema();
    return path.string();
  }();
  return file;
}

void emptyVouchers() { threadConnection()->execute("DELETE FROM Cbtes"); }

// Asks for one new id and numbers the other rows upwards from it, so the count doesn't add id
// requests. Days cycle through 1 to 28 March 2026.
void postVouchers(int count) {
  Transaction transaction;
  int64_t first = transaction.newId("Cbtes", "Id_Trans");
  for (int i = 0; i < count; ++i) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = static_cast<int32_t>(first + i);
    CBT.Fecha = makeDate(3, 1 + i % 28, 2026);
    CBT.Cuit = "20123456789";
    CBT.Imp_Total.assign(Decimal::parse("1234.56"));
    ACCESS_CBTES.Insert();
  }
  transaction.commit();
}

void BM_PostVouchersInOneTransaction(benchmark::State& state) {
  benchDatabase();
  for (auto _ : state) {
    // Deleting the previous iteration's rows stays outside the measured time.
    state.PauseTiming();
    emptyVouchers();
    state.ResumeTiming();
    postVouchers(static_cast<int>(state.range(0)));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostVouchersInOneTransaction)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FetchByKey(benchmark::State& state) {
  benchDatabase();
  emptyVouchers();
  postVouchers(1000);
  int32_t id = 0;
  for (auto _ : state) {
    // Keys cycle from 1 to 1000, so the fetches find rows only if postVouchers numbered its rows
    // from 1.
    CBT.Id_Trans = 1 + id++ % 1000;
    benchmark::DoNotOptimize(ACCESS_CBTES.Fetch(CBT.PORCOD));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchByKey);

void BM_ExecAndReadRows(benchmark::State& state) {
  benchDatabase();
  emptyVouchers();
  postVouchers(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The half-open March range takes in every posted date, and 10,000 rows stay below the TOP
    // limit, so the rows read match the items reported.
    SQL.EXEC("SELECT TOP 100000 C.Id_Trans, C.Fecha, C.Cuit, C.Imp_Total FROM Cbtes C "
             "WHERE C.Fecha >= '20260301' AND C.Fecha < '20260401' ORDER BY C.Id_Trans");
    while (SQL.NEXT() == 0) {
      for (int c = 1; c <= 4; ++c) benchmark::DoNotOptimize(SQL.COL(c));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExecAndReadRows)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PrepareTranslatedStatement(benchmark::State& state) {
  benchDatabase();
  const std::string text =
      " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,C.Cuit,"
      "RIGHT('0000' + CONVERT(VARCHAR, S.Sucursal_Nro), 4), ISNULL(C.Imp_Gravado,0)*C.COTIZACION "
      "FROM Cbtes C, Cbtes_Tipos K, Clientes L, Empresas_Suc S WHERE C.Id_Tipo_Cbte = K.Id_Tipo_Cbte "
      "AND K.Id_Sucursal = S.Id_Sucursal AND C.ID_cliente = L.Id_Cliente AND C.FECHA >= '20260301' "
      "ORDER BY K.Id_Tributario,C.COMPROBANTE_NRO";
  // The connection is obtained before the loop, and the statement is prepared but never executed,
  // so neither connecting nor reading rows enters the figure.
  std::shared_ptr<db::Connection> connection = threadConnection();
  for (auto _ : state) benchmark::DoNotOptimize(connection->prepare(text));
}
BENCHMARK(BM_PrepareTranslatedStatement);

}  // namespace

BENCHMARK_MAIN();
