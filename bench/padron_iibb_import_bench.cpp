// Figures of the server-side rate-roll import: the database's stored
// procedure reading a Buenos Aires Province roll of 200,000 and 1,000,000
// lines line by line, keeping its copy and writing the perception rates of
// 5,000 clients in one transaction, called by the statement the window
// sends. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "prov_rate_rolls/server_side_rate_import.h"

namespace {

using namespace tolv;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-padron-iibb-bench";
constexpr int kClients = 5000;

std::string cuitOf(int64_t n) { return std::to_string(20000000000LL + n * 7LL); }

void benchDatabase() {
  static const bool ready = [] {
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    setDatabasePath((kFolder / "bench.db").string());
    if (ensureDictionarySchema() != 0) return false;
    SQLODBCCLASS sql;
    sql.EXEC("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten) VALUES ('PIBARBA')");
    sql.EXEC("BEGIN TRANSACTION");
    for (int i = 1; i <= kClients; ++i)
      sql.EXEC("INSERT INTO Clientes (Id_Cliente, CUIT) VALUES (" + std::to_string(i) + ", " +
               sqlText(cuitOf(i * 97)) + ")");
    sql.EXEC("COMMIT");
    return true;
  }();
  (void)ready;
}

// A roll of `count` perception lines as the province publishes it.
std::string rollFile(int count) {
  const std::string path = (kFolder / ("padron_" + std::to_string(count) + ".txt")).string();
  if (!std::filesystem::exists(path)) {
    // Written line by line: the roll is never held whole, so the peak memory
    // is the import's.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (int i = 0; i < count; ++i)
      std::fprintf(file, "P;25012024;01022024;29022024;%s;D;N;N;%d,%d;01\r\n", cuitOf(i).c_str(), i % 5, 10 + i % 90);
    std::fclose(file);
  }
  return path;
}

void BM_ImportProvinceRoll(benchmark::State& state) {
  benchDatabase();
  const std::string path = rollFile(static_cast<int>(state.range(0)));
  const std::string statement = padronImportStatement("", "PIBARBA", path, kArbaImportKind);
  for (auto _ : state) {
    if (XRESP_ROWSET(statement) != 0 || clip(XR.C1) != "0") state.SkipWithError(XR.C6.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportProvinceRoll)
    ->Arg(200000)
    ->Arg(1000000)
    ->Arg(550000)  // the sizes bench/run sets beside bare sqlite3
    ->Arg(5500000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
