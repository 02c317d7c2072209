// Figures of the perceptions-made export on SQLite: a month of 100,000
// perceptions on 100,000 sales vouchers written in the Buenos Aires
// Province design (61 characters a line) through the whole window by a
// scripted user, so that every row is read, formed and written. Prints the
// lines per second and the process's peak memory (resident set) before and
// after the run. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/empresas.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "prov_gross_income_exports/export_percep_realizadas.h"

namespace {

using namespace tolv;

// Both the seeded database and the exported text lie under this folder; the line count at the end
// reads the file back from its Norvalis subfolder.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-percep-bench";
constexpr int kPerceptions = 100000;

// The static flag runs the seeding on the first call only; later calls return at once and find the
// same rows.
void benchDatabase() {
  static const bool ready = [] {
    bench::freshWindowDatabase(kFolder);
    bench::cacheParam("FacturasB_ARBA", 1);
    // One transaction spans all the inserts, because SQLite would otherwise commit each row on its
    // own and the setup would take far longer.
    Transaction setup;
    struct Type {
      const char* id;
      const char* afip;
      const char* letter;
      int16_t sense;
    } types[] = {{"FA", "01", "A", 1}, {"FB", "06", "B", 1}, {"NCA", "03", "A", -1}};
    for (const Type& t : types) {
      ACCESS_CBTES_TIPOS.Clear();
      CBTT.Id_Tipo_Cbte = t.id;
      CBTT.Id_Tributario = t.afip;
      CBTT.Letra = t.letter;
      CBTT.Id_Sucursal = 3;
      CBTT.Compromete_Factura = t.sense;
      CBTT.Compromete_Impuestos = t.sense;
      ACCESS_CBTES_TIPOS.Insert();
    }
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = "PIBBA";
    CBTRETT.Tipo = "P";
    CBTRETT.Tipo_Imp = "B";
    ACCESS_CBTES_RETEN_TIPOS.Insert();
    for (int i = 1; i <= kPerceptions; ++i) {
      ACCESS_CBTES.Clear();
      CBT.Id_Trans = i;
      // The test for 10 comes before the test for 3, so voucher 30 is an NCA and not an FB. The
      // 100,000 vouchers split into 10,000 NCA, 30,000 FB and 60,000 FA.
      CBT.Id_Tipo_Cbte = i % 10 == 0 ? "NCA" : i % 3 == 0 ? "FB" : "FA";
      CBT.Comprobante_Nro = i;
      // The day runs from 1 to 31 (30 gives 31, 31 gives 1), so every voucher falls inside the
      // March range the scripted user asks for.
      CBT.Fecha = makeDate(3, 1 + i % 31, 2024);
      CBT.Periodo_Iva = CBT.Fecha;
      CBT.Id_Estado_Cbte = 2;
      CBT.Cuit = std::to_string(30000000000LL + i * 7);
      CBT.Destinatario = "Cliente " + std::to_string(i);
      CBT.Imp_Gravado = Decimal::parse(std::to_string(1000 + i % 5000) + ".25");
      CBT.Imp_IVA = Decimal::parse("210.05");
      CBT.Cotizacion = Decimal::parse(i % 50 == 0 ? "1050.25" : "1");
      ACCESS_CBTES.Insert();
      ACCESS_CBTES_RETEN.Clear();
      // The shared number ties one perception to each voucher.
      CBTRET.Id_Trans = i;
      CBTRET.Id_Tipo_Reten = "PIBBA";
      CBTRET.Fecha = CBT.Fecha;
      CBTRET.Importe = Decimal::parse(std::to_string(35 + i % 100) + ".50");
      CBTRET.Porc = Decimal::parse("3.5");
      ACCESS_CBTES_RETEN.Insert();
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

void BM_PerceptionsArba(benchmark::State& state) {
  benchDatabase();
  // Read after the seeding, so the memory the setup needed is already in this figure.
  const double before = bench::peakMegabytes();
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Formato", "2").set("Loc:FechaDesde", std::to_string(makeDate(3, 1, 2024)));
    user.set("Loc:FechaHasta", std::to_string(makeDate(3, 31, 2024))).press("?Pause");
    UserScope scope(user);
    ExportPercepIBRealizadas procedure;
    runProcedure([&] { procedure.Run(); });
    // A run that stops early would still yield a time, so the transcript must show this text or
    // the benchmark is marked as failed.
    if (user.printTranscript().find("Apertura de Archivo") == std::string::npos)
      state.SkipWithError(user.printTranscript().c_str());
  }
  const auto written = readFileBytes((kFolder / "Norvalis" / "Percep_IB.txt").string());
  // 63 bytes are the 61 characters of a line plus CR and LF, so 6,300,000 bytes count as 100,000
  // lines. A file that cannot be read counts as 0.
  state.counters["lines_written"] = written ? static_cast<double>(written->size() / 63) : 0;
  state.counters["lines_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kPerceptions), benchmark::Counter::kIsRate);
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = bench::peakMegabytes();
}
// The fixed count stops the library from repeating the whole export to fill its minimum time.
BENCHMARK(BM_PerceptionsArba)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
