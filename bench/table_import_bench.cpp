// Figures of the table importer on SQLite: a generated Proveedores.csv of
// 100,000 and 1,000,000 suppliers in the supplier export's format, loaded
// with "Agregar" into an empty table (one existence query and one insert a
// line) and then again with "Modificar" over the rows it made (one update a
// line), through the whole window by a scripted user, in one transaction.
// Prints the lines per second and the process's peak memory (resident set)
// before and after the run. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "generic_data/importador_tablas.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace {

using namespace tolv;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-table-import-bench";

void benchDatabase() {
  static const bool ready = [] {
    bench::freshWindowDatabase(kFolder);
    bench::cacheParam("Browse_Alto_Fila", 0);
    return true;
  }();
  (void)ready;
}

// The file, written line by line in its own folder so that its base name
// names the table.
std::string tableFile(int64_t lines) {
  const std::filesystem::path folder = kFolder / std::to_string(lines);
  const std::string path = (folder / "Proveedores.csv").string();
  if (std::filesystem::exists(path)) return path;
  std::filesystem::create_directories(folder);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("\"*Id_Proveedor\";\"Razon_Social\";\"Cuit\";\"Id_Iva\";\"Activo\"\r\n", file);
  for (int64_t i = 1; i <= lines; ++i)
    std::fprintf(file, "\"%lld\";\"Proveedor numero %lld S.R.L.\";\"30-%08lld-1\";\"RI\";\"1\"\r\n",
                 static_cast<long long>(i), static_cast<long long>(i), static_cast<long long>(i % 100000000));
  std::fclose(file);
  return path;
}

// One window run with this criterion; the lines it refused.
long importOnce(const std::string& path, int criterion, benchmark::State& state) {
  ScriptedUser user;
  user.set("Loc:Criterio", std::to_string(criterion)).set("GLO:ARCHIVOASCII", path).press("&Procesar");
  UserScope scope(user);
  ImportadorTablas procedure;
  runProcedure([&] { procedure.Run(); });
  if (user.printTranscript().find("Fin de Importación") == std::string::npos)
    state.SkipWithError(user.printTranscript().c_str());
  return procedure.Refused;
}

void BM_ImportTable(benchmark::State& state) {
  benchDatabase();
  const std::string path = tableFile(state.range(0));
  const int criterion = static_cast<int>(state.range(1));
  const double before = bench::peakMegabytes();
  long refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // "Agregar" starts from an empty table, "Modificar" from the rows it updates.
    SQLODBCCLASS sql;
    sql.EXEC("DELETE FROM Proveedores");
    if (criterion == 2) importOnce(path, 1, state);
    state.ResumeTiming();
    refused = importOnce(path, criterion, state);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate);
  state.counters["refused"] = static_cast<double>(refused);
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = bench::peakMegabytes();
}
BENCHMARK(BM_ImportTable)
    ->ArgNames({"lines", "criterion"})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({100000, 2})
    ->Args({1000000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
