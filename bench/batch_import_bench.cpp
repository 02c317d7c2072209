// Figures of the voucher batch import (Importar:Cbtes) on SQLite: a
// generated file of 100,000 and 1,000,000 lines, each a voucher of one of
// 5,000 clients' branches with two product lines (one by id, one by a bar
// code the resolver knows), imported through the whole window by a scripted
// user as one posting. Prints the lines per second and the process's peak
// memory (resident set) before and after the run. Build with
// -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "generic_data/importar_cbtes.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"
#include "platform/dictionary/productos_cbarras.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace {

using namespace tolv;

const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-batch-import-bench";
constexpr int kClients = 5000;
constexpr int kProducts = 2000;

std::string productOf(int64_t i) { return "P" + std::to_string(100000 + i % kProducts); }

void benchDatabase() {
  static const bool ready = [] {
    bench::freshWindowDatabase(kFolder);
    bench::cacheParam("Tipo_Con_ImpCbte", 4);
    bench::cacheParam("Lote_Tipo_ImpCbte", 9);
    Transaction setup;
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = "REM";
    CBTT.Compromete_Remitos = 1;
    ACCESS_CBTES_TIPOS.Insert();
    for (int c = 1; c <= kClients; ++c) {
      ACCESS_CLIENTES.Clear();
      CLI.Id_Cliente = c;
      CLI.Razon_Social = "Cliente " + std::to_string(c);
      ACCESS_CLIENTES.Insert();
      ACCESS_CLIENTES_SUC.Clear();
      CLIS.Id_Cliente = c;
      CLIS.Nro = 1;
      CLIS.Direccion = "Calle " + std::to_string(c);
      CLIS.Localidad = "Salta";
      ACCESS_CLIENTES_SUC.Insert();
    }
    for (int p = 0; p < kProducts; ++p) {
      ACCESS_PRODUCTOS.Clear();
      PRO.Id_Producto = productOf(p);
      PRO.Descripcion_Detallada = "Producto " + std::to_string(p);
      ACCESS_PRODUCTOS.Insert();
      ACCESS_PRODUCTOS_CBARRAS.Clear();
      PROCB.Id_Producto = productOf(p);
      PROCB.Cod_Barra = std::to_string(7790000000000LL + p);
      PROCB.Analisis = "L" + std::to_string(p);
      ACCESS_PRODUCTOS_CBARRAS.Insert();
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

// Writes the file line by line, never holding it whole.
std::string batchFile(int64_t lines) {
  const std::string path = (kFolder / ("lote_" + std::to_string(lines) + ".csv")).string();
  if (std::filesystem::exists(path)) return path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int64_t i = 1; i <= lines; ++i) {
    std::fprintf(file, "R-%lld;%d;1;OC-%lld;Nota;31/12/2024;Observación larga;%s;%d;;ABCDE;a;b;c;;;1.5;%lld;;texto;REF\r\n",
                 static_cast<long long>(i), static_cast<int>(1 + i % kClients), static_cast<long long>(i),
                 productOf(i).c_str(), static_cast<int>(1 + i % 9), 7790000000000LL + (i * 7) % kProducts);
  }
  std::fclose(file);
  return path;
}

void BM_ImportVoucherBatch(benchmark::State& state) {
  benchDatabase();
  const std::string path = batchFile(state.range(0));
  const double before = bench::peakMegabytes();
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Id_Tipo_Cbte", "REM").set("Loc:FechaDesde", "2024-03-15").set("Loc:Pedido", "BENCH");
    user.press("&Procesar").answer(1).answer(2).file(path);
    UserScope scope(user);
    ImportarCbtes procedure;
    runProcedure([&] { procedure.Run(); });
    if (user.printTranscript().find("Proceso finalizado con éxito.") == std::string::npos)
      state.SkipWithError(user.printTranscript().c_str());
  }
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate);
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = bench::peakMegabytes();
}
BENCHMARK(BM_ImportVoucherBatch)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
