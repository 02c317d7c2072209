// Figures of the charges import (Cargos:Importar) on SQLite: the whole
// window run as a person runs it, on a file of 10,000 and of 100,000 lines
// for 20,000 members, each line's member found by document in the run's
// map and posted as one voucher with its line, all in one transaction, then
// the batch report. Lines per second and the process's peak memory. Build
// with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "member_accounts/cargos_importar.h"
#include "platform/datalib.h"
#include "platform/dictionary/clientes.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace {

using namespace tolv;

constexpr int kMembers = 20000;
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-charges-bench";

// A fresh database with the members, the voucher type, batch type and product.
void prepare() {
  bench::freshWindowDatabase(kFolder);
  Transaction setup;
  SQLODBCCLASS sql;
  sql.EXEC("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Proximo_Nro) VALUES ('CAR', 'Cargos', 1)");
  sql.EXEC("INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (31, 'Cargos')");
  sql.EXEC("INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('CUOTA', 'CUOTA SOCIAL')");
  for (int m = 1; m <= kMembers; ++m) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = m;
    CLI.Id_Cliente_Externo = std::to_string(10000 + m) + "-00";
    CLI.Razon_Social = "SOCIO " + std::to_string(m);
    CLI.Activo = 1;
    ACCESS_CLIENTES.Insert();
  }
  setup.commit();
}

// `count` charges of the short form, for the members in turn.
std::string chargesFile(int count) {
  const std::string path = (kFolder / ("cargos_" + std::to_string(count) + ".txt")).string();
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += std::to_string(10001 + i % kMembers) + std::string(46, ' ') + std::to_string(100 + i % 900) + "," +
            std::to_string(10 + i % 90) + "\r\n";
  }
  writeFileBytes(path, text);
  return path;
}

void BM_ImportChargesFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    prepare();
    const std::string path = chargesFile(lines);
    ScriptedUser user;
    user.set("Loc:Id_Tipo_Cbte", "CAR")
        .set("Loc:FechaDesde", std::to_string(makeDate(3, 31, 2024)))
        .set("Loc:Fecha_Acreditacion", std::to_string(makeDate(4, 10, 2024)))
        .set("Loc:Id_Lote_Tipo", "31")
        .set("Loc:Pedido", "BENCH")
        .set("Loc:Id_Producto", "CUOTA")
        .press("&Procesar")
        .answer(1)
        .file(path);
    state.ResumeTiming();
    UserScope scope(user);
    CargosImportar procedure;
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
    state.PauseTiming();
    if (procedure.batch().Cantidad.toString() != std::to_string(lines) + ".00")
      state.SkipWithError(("posted " + procedure.batch().Cantidad.toString()).c_str());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(BM_ImportChargesFile)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadChargeLine(benchmark::State& state) {
  const std::string line = "12345" + std::string(46, ' ') + "1234,56";
  for (auto _ : state) benchmark::DoNotOptimize(charges::readChargeLine(line));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadChargeLine);

}  // namespace

BENCHMARK_MAIN();
