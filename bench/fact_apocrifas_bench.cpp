// Figures of the import of AFIP's list of apocryphal invoices: the database's
// stored procedure reading, checking and storing a list of 10,000 and
// 200,000 issuers in one transaction, called by the statement the window
// sends. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime/text.h"

namespace {

using namespace tolv;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-apocrifas-bench";

void benchDatabase() {
  static const bool ready = [] {
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    setDatabasePath((kFolder / "bench.db").string());
    return ensureDictionarySchema() == 0;
  }();
  (void)ready;
}

// A list of `count` issuers as AFIP publishes it: titles, then one line each.
std::string listFile(int count) {
  const std::string path = (kFolder / ("lista_" + std::to_string(count) + ".txt")).string();
  if (!std::filesystem::exists(path)) {
    std::string text = "CUIT;Fecha Condicion Apocrifo;Fecha de Publicacion\r\n";
    for (int i = 0; i < count; ++i) {
      std::string cuit = std::to_string(20000000000LL + i * 7LL);
      text += cuit.substr(0, 2) + "-" + cuit.substr(2, 8) + "-" + cuit.substr(10) + ";" +
              std::to_string(1 + i % 28) + "/0" + std::to_string(1 + i % 9) + "/2023;2024-01-15\r\n";
    }
    writeFileBytes(path, text);
  }
  return path;
}

void BM_ImportApocryphalList(benchmark::State& state) {
  benchDatabase();
  const std::string path = listFile(static_cast<int>(state.range(0)));
  const std::string statement =
      "EXEC QRT_AR_Fact_Apocrifas_Import  " + sqlText("{\"Archivo\":\"" + path + "\",\"ModoDebug\":\"0\",}") + " ";
  for (auto _ : state) {
    if (XRESP_ROWSET(statement) != 0 || clip(XR.C1) != "0") state.SkipWithError(XR.C2.c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportApocryphalList)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
