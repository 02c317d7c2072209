// Figures of two AFIP exports on SQLite, each run through its whole window
// by a scripted user over a month of sales vouchers of 20,000 clients (by
// default 100,000 vouchers; the argument is the count):
//   BM_ExportRece      Export:RECE, the authorisation request: a line per
//                      voucher in state 16, the summary, the batch and the
//                      vouchers marked;
//   BM_RegInfoSales    Reg_Info_Vtas_Compras, the sales book: the vouchers
//                      file and its rates file.
// Beside the database the benchmark leaves a copy of the same rows in
// bare.db (plain columns, no collations of the system), which bench/run
// hands to the sqlite3 command line for the same SELECT into a file.
// Prints the vouchers per second and the peak memory before and after the
// run. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

#include "afip_info/reg_info_vtas_compras.h"
#include "bench/bench_support.h"
#include "frame/procedures/export_rece.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/valores_monedas.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace {

using namespace tolv;

const std::filesystem::path kRoot = std::filesystem::temp_directory_path() / "tolv-afip-exports-bench";
constexpr int kClients = 20000;

// The tables the two exports read, copied into bare.db as plain columns.
constexpr const char* kCopiedTables[] = {"Cbtes",   "Cbtes_Tipos", "Clientes",       "Empresas_Suc",
                                         "Iva",     "Valores_Monedas", "Cbtes_Reten", "Cbtes_Reten_Tipos"};

// Stands in for the system's collations while the copy is made: only the
// SELECT of CREATE TABLE ... AS SELECT needs them, and the copied tables
// declare plain columns.
int binaryOrder(void*, int a, const void* x, int b, const void* y) {
  const int c = std::memcmp(x, y, static_cast<size_t>(std::min(a, b)));
  return c != 0 ? c : a - b;
}

// The same rows for bare sqlite3 in bare.db: plain columns (CREATE TABLE ...
// AS SELECT keeps the values and declares no collation) and an index on
// each key the exports read by, as the system's own tables have.
void copyForBareSqlite(const std::filesystem::path& folder) {
  const std::string bare = (folder / "bare.db").string();
  std::filesystem::remove(bare);
  sqlite3* db = nullptr;
  if (sqlite3_open(bare.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot make " + bare);
  for (const char* name : {"TOLV_TEXT", "TOLV_DATE"})
    sqlite3_create_collation(db, name, SQLITE_UTF8, nullptr, binaryOrder);
  std::string script = "ATTACH DATABASE '" + (folder / "bench.db").string() + "' AS tolv;";
  for (const char* table : kCopiedTables)
    script += std::string("CREATE TABLE ") + table + " AS SELECT * FROM tolv." + table + ";";
  script +=
      "DETACH DATABASE tolv;"
      "CREATE UNIQUE INDEX cbtes_id ON Cbtes (Id_Trans);"
      "CREATE INDEX cbtes_fecha ON Cbtes (Fecha);"
      "CREATE INDEX cbtes_periodo ON Cbtes (Periodo_Iva);"
      "CREATE UNIQUE INDEX tipos_id ON Cbtes_Tipos (Id_Tipo_Cbte);"
      "CREATE UNIQUE INDEX clientes_id ON Clientes (Id_Cliente);"
      "CREATE UNIQUE INDEX suc_id ON Empresas_Suc (Id_Sucursal);"
      "CREATE UNIQUE INDEX iva_id ON Iva (Id_Iva);"
      "CREATE UNIQUE INDEX monedas_id ON Valores_Monedas (Id_Moneda);"
      "CREATE INDEX reten_trans ON Cbtes_Reten (Id_Trans);"
      "CREATE UNIQUE INDEX reten_tipos_id ON Cbtes_Reten_Tipos (Id_Tipo_Reten);";
  char* error = nullptr;
  const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("the copy for bare sqlite3 failed: " + why);
}

void addVoucher(int32_t id) {
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = id;
  CBT.Id_Tipo_Cbte = id % 10 == 0 ? "NCA" : "FA";
  CBT.Comprobante_Nro = id;
  CBT.Fecha = makeDate(3, 1 + id % 28, 2024);
  CBT.Periodo_Iva = CBT.Fecha;
  CBT.Fecha_Venc = makeDate(4, 1 + id % 28, 2024);
  CBT.Id_Estado_Cbte = 16;
  CBT.Id_Sucursal = 1;
  CBT.Id_Cliente = 1 + id % kClients;
  CBT.Id_Iva = id % 3 == 0 ? "CF" : "RI";
  CBT.Id_Moneda = "PES";
  CBT.Cuit = std::to_string(30000000000LL + CBT.Id_Cliente * 7);
  CBT.Destinatario = "Cliente Ñandú " + std::to_string(CBT.Id_Cliente);
  const Decimal gravado = Decimal::parse(std::to_string(1000 + id % 700) + ".25");
  CBT.Porc_Iva = Decimal::parse("21");
  CBT.Imp_Gravado = gravado;
  CBT.Imp_IVA = (gravado * Decimal::parse("0.21")).rounded(2);
  if (id % 4 == 0) {
    CBT.Porc_Iva2 = Decimal::parse("10.5");
    CBT.Imp_Gravado2 = Decimal::parse("200");
    CBT.Imp_IVA2 = Decimal::parse("21");
  }
  CBT.Imp_Exento = id % 5 == 0 ? Decimal::parse("15.50") : Decimal(0);
  CBT.Imp_Percep = id % 2 == 0 ? Decimal::parse("30.00") : Decimal(0);
  CBT.Imp_Total = CBT.Imp_Gravado + CBT.Imp_Gravado2 + CBT.Imp_IVA + CBT.Imp_IVA2 + CBT.Imp_Exento + CBT.Imp_Percep;
  CBT.Cotizacion = Decimal(1);
  ACCESS_CBTES.Insert();
  if (id % 2 == 0) {
    // Half the vouchers carry a perception, a fifth of those an internal tax.
    ACCESS_CBTES_RETEN.Clear();
    CBTRET.Id_Trans = id;
    CBTRET.Id_Tipo_Reten = id % 10 == 0 ? "II" : "PIB";
    CBTRET.Importe = Decimal::parse("30.00");
    ACCESS_CBTES_RETEN.Insert();
  }
}

// The database of `count` vouchers in its own folder, made once per count.
std::filesystem::path benchDatabase(int count) {
  static std::map<int, bool> made;
  const std::filesystem::path folder = kRoot / std::to_string(count);
  if (made[count]) {
    // The second export runs on the rows the first one left.
    std::filesystem::current_path(folder);
    setEnvVar("TEMP", folder.string());
    setDatabasePath((folder / "bench.db").string());
    return folder;
  }
  made[count] = true;
  bench::freshWindowDatabase(folder);  // the folder is the run's TEMP and current folder
  Transaction setup;
  ACCESS_EMPRESAS.Clear();
  EPRE.Id_Empresa = 1;
  ACCESS_EMPRESAS.Fetch(EMPRESAS_Record::PORID);
  EPRE.Razon_Social = "Distribuidora del Sur S.A.";
  EPRE.CUIT = "30-71234567-1";
  ACCESS_EMPRESAS.Update();
  ACCESS_EMPRESAS_SUC.Clear();
  SUC.Id_Sucursal = 1;
  SUC.Sucursal_Nro = 3;
  ACCESS_EMPRESAS_SUC.Insert();
  for (auto [id, afip, sales] : {std::tuple{"FA", "01", 1}, std::tuple{"NCA", "03", -1}}) {
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = id;
    CBTT.Descripcion = id;
    CBTT.Id_Tributario = afip;
    CBTT.Id_Sucursal = 1;
    CBTT.Compromete_Factura = static_cast<int16_t>(sales);
    CBTT.Compromete_Impuestos = 1;
    ACCESS_CBTES_TIPOS.Insert();
  }
  for (auto [id, code] : {std::pair{"RI", "80"}, std::pair{"CF", "96"}}) {
    ACCESS_IVA.Clear();
    IVA.Id_Iva = id;
    IVA.Id_Tributario = code;
    ACCESS_IVA.Insert();
  }
  ACCESS_VALORES_MONEDAS.Clear();
  VMON.Id_Moneda = "PES";
  VMON.Id_Tributario = "PES";
  ACCESS_VALORES_MONEDAS.Insert();
  for (auto [id, kind] : {std::pair{"PIB", "B"}, std::pair{"II", "I"}}) {
    ACCESS_CBTES_RETEN_TIPOS.Clear();
    CBTRETT.Id_Tipo_Reten = id;
    CBTRETT.Descripcion = id;
    CBTRETT.Tipo = "P";
    CBTRETT.Origen = "N";
    CBTRETT.Tipo_Imp = kind;
    ACCESS_CBTES_RETEN_TIPOS.Insert();
  }
  for (int c = 1; c <= kClients; ++c) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = c;
    CLI.CUIT = std::to_string(30000000000LL + c * 7);
    CLI.Doc_Nro = Decimal(int64_t{30000000000LL + c * 7});
    ACCESS_CLIENTES.Insert();
  }
  for (int id = 1; id <= count; ++id) addVoucher(id);
  setup.commit();

  copyForBareSqlite(folder);
  return folder;
}

// The rows the run went through and the process's peak memory, as counters.
void report(benchmark::State& state, int count, double before) {
  state.counters["vouchers_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate);
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = bench::peakMegabytes();
}

void BM_ExportRece(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path folder = benchDatabase(count);
  const double before = bench::peakMegabytes();
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:FechaDesde", std::to_string(makeDate(3, 1, 2024)));
    user.set("Loc:FechaHasta", std::to_string(makeDate(3, 31, 2024))).press("?Pause");
    UserScope scope(user);
    ExportRece procedure;
    runProcedure([&] { procedure.Run(); });
    const auto file = readFileBytes((folder / "Norvalis" / "Facturas_Autorizacion.txt").string());
    // Every voucher's line and the summary, 290 characters and the line end each.
    if (!file || file->size() < static_cast<size_t>(count + 1) * 291)
      state.SkipWithError(("Export:RECE wrote too little: " + user.printTranscript()).c_str());
  }
  report(state, count, before);
}
BENCHMARK(BM_ExportRece)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegInfoSales(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::filesystem::path folder = benchDatabase(count);
  const double before = bench::peakMegabytes();
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Tipo_Proceso", "V").set("Loc:FechaDesde", std::to_string(makeDate(3, 1, 2024)));
    user.set("Loc:FechaHasta", std::to_string(makeDate(3, 31, 2024))).press("?Pause");
    UserScope scope(user);
    RegInfoVtasCompras procedure;
    runProcedure([&] { procedure.Run(); });
    const auto file = readFileBytes((folder / "Norvalis" / std::string(regime::fixed::kSalesFile)).string());
    if (!file || file->size() < static_cast<size_t>(count) * 267)
      state.SkipWithError(("Reg_Info_Vtas_Compras wrote too little: " + user.printTranscript()).c_str());
  }
  report(state, count, before);
}
BENCHMARK(BM_RegInfoSales)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
