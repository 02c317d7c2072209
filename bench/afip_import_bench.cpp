// Figures of the AFIP received-voucher posting on SQLite: lines read and
// posted per second in one transaction, into a database that already holds
// many vouchers and suppliers (the duplicate check and the supplier search
// run once per line against them). Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "afip_regimes/afip_voucher_posting.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/proveedores.h"
#include "platform/dictionary/transacciones.h"

namespace {

using namespace tolv;

constexpr int kSuppliers = 500;
constexpr int kOldVouchers = 50000;

std::string cuitOf(int supplier) { return std::to_string(30700000000LL + supplier); }

void prepareDatabase() {
  static const bool ready = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "tolv-afip-import-bench.db";
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    setDatabasePath(path.string());
    ensureDictionarySchema();
    Transaction setup;
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = "FC";
    CBTT.Id_Tributario = "01";
    CBTT.Activo = 1;
    CBTT.Compromete_Compras = 1;
    CBTT.Compromete_Impuestos = 1;
    ACCESS_CBTES_TIPOS.Insert();
    for (int s = 1; s <= kSuppliers; ++s) {
      ACCESS_PROVEEDORES.Clear();
      PROVE.Id_Proveedor = s;
      PROVE.Cuit = cuitOf(s);
      PROVE.Activo = 1;
      ACCESS_PROVEEDORES.Insert();
    }
    for (int v = 1; v <= kOldVouchers; ++v) {
      ACCESS_CBTES.Clear();
      CBT.Id_Trans = v;
      CBT.Id_Tipo_Cbte = "FC";
      CBT.Comprobante_Nro = v;
      CBT.Cuit = cuitOf(1 + v % kSuppliers);
      CBT.Imp_Total = Decimal(100 + v % 1000);
      ACCESS_CBTES.Insert();
      ACCESS_TRANSACCIONES.Clear();
      TRANS.Id_Trans = v;
      ACCESS_TRANSACCIONES.Insert();
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

// AFIP's lines: new voucher numbers from the known suppliers.
std::vector<std::string> afipLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("2024-03-05;1;3;" + std::to_string(kOldVouchers + 1 + i) + ";0;74123456789012;80;" +
                    cuitOf(1 + i % kSuppliers) + ";\"Proveedor, S.A.\";1,0000;PES;1000,00;0,00;0,00;0,00;210,00;"
                    "1210,00;");
  }
  return lines;
}

void BM_PostAfipLines(benchmark::State& state) {
  prepareDatabase();
  const std::vector<std::string> lines = afipLines(static_cast<int>(state.range(0)));
  afip_import::PostingOptions options;
  options.idIva21 = "21";
  options.monedaNacional = "PES";
  for (auto _ : state) {
    Transaction posting;
    afip_import::VoucherPosting voucherPosting(posting, options);
    for (const std::string& text : lines) {
      afip_import::LineReading reading = afip_import::readVoucherLine(text);
      benchmark::DoNotOptimize(voucherPosting.post(*reading.line, "BENCH"));
    }
    posting.rollback();  // the next round finds the same database
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAfipLines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
// The sizes bench/run sets beside bare sqlite3 (a month and ten times less).
BENCHMARK(BM_PostAfipLines)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadAfipLine(benchmark::State& state) {
  const std::string line = afipLines(1).front();
  for (auto _ : state) benchmark::DoNotOptimize(afip_import::readVoucherLine(line));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAfipLine);

}  // namespace

BENCHMARK_MAIN();
