// Figures of the AFIP received-voucher posting on SQLite: lines read and
// posted per second in one transaction, into a database that already holds
// many vouchers and suppliers (the duplicate check and the supplier search
// run once per line against them). Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// AFIP's lines: new voucher numbers from the known suppliers (those from
// `firstSupplier` on).
std::vector<std::string> afipLines(int count, int firstSupplier = 1) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("2024-03-05;1;3;" + std::to_string(kOldVouchers + 1 + i) + ";0;74123456789012;80;" +
                    cuitOf(firstSupplier + i % kSuppliers) + ";\"Proveedor, S.A.\";1,0000;PES;1000,00;0,00;0,00;0,00;210,00;"
                    "1210,00;");
  }
  return lines;
}

// Posts the lines in one transaction per round, rolled back so the next
// round finds the same database; a line that is not posted stops the
// benchmark with its reason.
void postLines(benchmark::State& state, const std::vector<std::string>& lines,
               const afip_import::PostingOptions& options) {
  for (auto _ : state) {
    Transaction posting;
    afip_import::VoucherPosting voucherPosting(posting, options);
    for (const std::string& text : lines) {
      afip_import::LineReading reading = afip_import::readVoucherLine(text);
      afip_import::PostedLine posted = voucherPosting.post(*reading.line, "BENCH");
      if (posted.result != afip_import::LineResult::Posted) {
        state.SkipWithError(posted.failure.empty() ? "a line was not posted" : posted.failure.c_str());
        return;
      }
    }
    posting.rollback();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PostAfipLines(benchmark::State& state) {
  prepareDatabase();
  const std::vector<std::string> lines = afipLines(static_cast<int>(state.range(0)));
  afip_import::PostingOptions options;
  options.idIva21 = "21";
  options.monedaNacional = "PES";
  postLines(state, lines, options);
}
BENCHMARK(BM_PostAfipLines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
// The sizes bench/run sets beside bare sqlite3 (a month and ten times less).
BENCHMARK(BM_PostAfipLines)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Suppliers with a concept and an expense account in the chart, and the
// ledger and VAT accounts the accounting entry balances on: their vouchers
// start in a state and get their accounting lines from the database's
// routine. Made only for the benchmark that posts them.
constexpr int kFirstEntrySupplier = 1001;

void prepareEntries() {
  static const bool ready = [] {
    prepareDatabase();
    Transaction setup;
    for (const char* statement :
         {"INSERT INTO Plan_Ctas_Cuentas_Contables (Id_Cuenta, Cod_Cuenta) VALUES (510, 5110203), (210, 2110100), "
          "(115, 1150400)",
          "INSERT INTO xParametros (Id_SetDatos, Id_Parametro, Tipo_Dato, Valor_Integer) VALUES "
          "(0, 'CTA_CONT_PROVEEDORES', 'INTEGER', 210), (0, 'CTA_CONT_IVA_COMPRAS', 'INTEGER', 115)"}) {
      if (SQL.EXEC(statement) != 0) std::abort();
    }
    for (int s = kFirstEntrySupplier; s < kFirstEntrySupplier + kSuppliers; ++s) {
      ACCESS_PROVEEDORES.Clear();
      PROVE.Id_Proveedor = s;
      PROVE.Cuit = cuitOf(s);
      PROVE.Activo = 1;
      PROVE.Id_Concepto = 44;
      PROVE.Id_Cuenta = 510;
      if (ACCESS_PROVEEDORES.Insert() != 0) std::abort();
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

// The same lines from those suppliers: each voucher with its concept line
// and its accounting lines.
void BM_PostAfipLinesWithEntries(benchmark::State& state) {
  prepareEntries();
  const std::vector<std::string> lines = afipLines(static_cast<int>(state.range(0)), kFirstEntrySupplier);
  afip_import::PostingOptions options;
  options.idIva21 = "21";
  options.monedaNacional = "PES";
  options.Loc_Id_Estado_Cbte = 5;
  postLines(state, lines, options);
}
BENCHMARK(BM_PostAfipLinesWithEntries)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadAfipLine(benchmark::State& state) {
  const std::string line = afipLines(1).front();
  for (auto _ : state) benchmark::DoNotOptimize(afip_import::readVoucherLine(line));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadAfipLine);

}  // namespace

BENCHMARK_MAIN();
