// Figures of a client-side rate-roll import on SQLite: a generated roll of
// the earlier Buenos Aires City layout (100,000 and 1,000,000 lines), and
// one of 1,000,000 lines in each province's layout (Formosa, Salta,
// Tucumán's rates, the Province's earlier layout, the City's own), applied
// through the whole window by a scripted user, with both codes chosen, so
// that every line is read, listed and copied twice, and 20,000 clients and
// 5,000 suppliers are walked and matched. Prints the lines per second and
// the process's peak memory (resident set) before and after the run.
// Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "frame/lifetime/params.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/proveedores.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "prov_rate_rolls/province_rate_rolls.h"

namespace {

using namespace tolv;

// The first benchDatabase call deletes this folder with everything in it, so a roll may be written
// only after that call.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-rate-roll-bench";
constexpr int kClients = 20000;
constexpr int kSuppliers = 5000;

// The CUIT of the roll's line i; every 50th line is a client's, every
// 200th a supplier's.
std::string cuitOf(int64_t i) { return std::to_string(20000000000LL + i * 7); }

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark that
// never falls, so a benchmark run later in the same process also shows the peaks of those before
// it.
double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void addParam(const char* name) {
  ParamEntry entry;
  entry.id = ParametersClass::idOf(name);
  entry.type = "INTEGER";
  XPARAM.Add(entry);
}

// Seeds once per process through the static flag. The rows, and whatever rates a run leaves in the
// database, stay for the benchmarks that follow.
void benchDatabase() {
  static const bool ready = [] {
    // A database left by an earlier process would already hold these clients and suppliers, so the
    // folder is emptied before the schema is made.
    std::filesystem::remove_all(kFolder);
    std::filesystem::create_directories(kFolder);
    // Changes the directory of the whole process, so relative paths used from here on resolve
    // inside the bench folder. The folder must exist by now, or this call throws.
    std::filesystem::current_path(kFolder);
    setDatabasePath((kFolder / "bench.db").string());
    ensureDictionarySchema();
    Security.SetUserNumber(1);
    LoadParams();
    addParam("LockTimeOut");
    addParam("Idioma");
    Transaction setup;
    // The scripted users choose exactly these two codes, so a change here must be made in their
    // scripts too.
    for (const char* code : {"PIBCABA", "RIBCABA"}) {
      ACCESS_CBTES_RETEN_TIPOS.Clear();
      CBTRETT.Id_Tipo_Reten = code;
      ACCESS_CBTES_RETEN_TIPOS.Insert();
    }
    for (int c = 1; c <= kClients; ++c) {
      ACCESS_CLIENTES.Clear();
      CLI.Id_Cliente = c;
      CLI.CUIT = cuitOf(int64_t{c} * 50);
      ACCESS_CLIENTES.Insert();
    }
    for (int s = 1; s <= kSuppliers; ++s) {
      ACCESS_PROVEEDORES.Clear();
      PROVE.Id_Proveedor = s;
      PROVE.Cuit = cuitOf(int64_t{s} * 200);
      ACCESS_PROVEEDORES.Insert();
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

// Writes the roll line by line, never holding it whole.
std::string rollFile(int64_t lines) {
  const std::string path = (kFolder / ("padron_" + std::to_string(lines) + ".txt")).string();
  // The name carries the line count, so a roll of the same size is written once per process and
  // then reused.
  if (std::filesystem::exists(path)) return path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int64_t i = 1; i <= lines; ++i) {
    std::fprintf(file, "01112021;01122021;31122021;%s;D;S;N;%d,%02d;%d,%02d;00;00;CONTRIBUYENTE %lld\r\n",
                 cuitOf(i).c_str(), static_cast<int>(i % 5), static_cast<int>(i % 100), static_cast<int>(i % 3),
                 static_cast<int>((i * 7) % 100), static_cast<long long>(i));
  }
  std::fclose(file);
  return path;
}

void BM_ApplyRateRoll(benchmark::State& state) {
  benchDatabase();
  // Must follow benchDatabase, whose first call would delete the roll. Writing it here also keeps
  // that work out of the timed loop.
  const std::string roll = rollFile(state.range(0));
  const double before = peakMegabytes();
  // Declared outside the loop because the procedure object, which holds the counts, is gone when
  // an iteration ends.
  int32_t read = 0, written = 0;
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", roll);
    user.press("&Procesar");
    UserScope scope(user);
    CabaRateRollAnt211221 procedure;
    runProcedure([&] { procedure.Run(); });
    read = procedure.Loc_Leidos;
    // The database is kept between benchmarks, so both counters are added to give one total
    // whichever of them a rate falls under.
    written = procedure.Loc_Nuevos + procedure.Loc_Existentes;
    // Without the closing message the import did not finish, and its time would mean nothing; the
    // transcript then becomes the error text.
    if (user.printTranscript().find("Fin de Importación") == std::string::npos)
      state.SkipWithError(user.printTranscript().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate);
  state.counters["rates_written"] = written;
  state.counters["lines_read"] = read;
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = peakMegabytes();
}
// The 550,000 lines reach 11,000 clients and 2,750 suppliers. Beyond 1,000,000 lines no further
// client or supplier matches, so the largest size adds only reading, listing and copying.
BENCHMARK(BM_ApplyRateRoll)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(550000)  // the sizes bench/run sets beside bare sqlite3
    ->Arg(5500000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A roll of `lines` lines in a province's layout, written line by line.
std::string provinceRoll(const char* name, int64_t lines, const std::function<std::string(int64_t)>& line) {
  benchDatabase();  // it makes the folder afresh
  const std::string path = (kFolder / (std::string(name) + "_" + std::to_string(lines) + ".txt")).string();
  if (std::filesystem::exists(path)) return path;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  for (int64_t i = 1; i <= lines; ++i) {
    // The callback returns a line without its ending, which is added here for every layout.
    std::string text = line(i);
    text += "\r\n";
    std::fwrite(text.data(), 1, text.size(), file);
  }
  std::fclose(file);
  return path;
}

// Gives four characters for any line number from 0 up, from 0.00 to 4.99, with a decimal point:
// 107 becomes 2.07. The fixed-column layouts below rely on that width.
std::string rate(int64_t i) {
  char text[8];
  std::snprintf(text, sizeof text, "%d.%02d", static_cast<int>(i % 5), static_cast<int>(i % 100));
  return text;
}

// Runs any import class that has Run and the three Loc_ counters read below. The two codes and the
// roll are set for every layout; `options` adds the answers that only one layout needs, before the
// button is pressed.
template <class Procedure>
void applyProvinceRoll(benchmark::State& state, const std::string& roll,
                       const std::function<void(ScriptedUser&)>& options) {
  benchDatabase();
  // Taken once the roll is on disk, so the memory used in writing it is not put down to the
  // import.
  const double before = peakMegabytes();
  int32_t read = 0, written = 0;
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", roll);
    options(user);
    user.press("&Procesar");
    UserScope scope(user);
    Procedure procedure;
    runProcedure([&] { procedure.Run(); });
    read = procedure.Loc_Leidos;
    written = procedure.Loc_Nuevos + procedure.Loc_Existentes;
    if (user.printTranscript().find("Fin de Importación") == std::string::npos)
      state.SkipWithError(user.printTranscript().c_str());
  }
  state.counters["lines_per_s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                     benchmark::Counter::kIsRate);
  state.counters["rates_written"] = written;
  state.counters["lines_read"] = read;
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = peakMegabytes();
}

void BM_Formosa(benchmark::State& state) {
  const std::string roll = provinceRoll("formosa", state.range(0), [](int64_t i) {
    return cuitOf(i) + ";CONTRIBUYENTE;FORMOSA;01/01/2024;31/12/2024;" + rate(i * 7) + ";" + rate(i) +
           ";;;;;;;;" + (i % 97 == 0 ? "SI" : "NO");
  });
  applyProvinceRoll<FormosaRateRoll>(state, roll, [](ScriptedUser&) {});
}

void BM_Salta(benchmark::State& state) {
  // The quoted name contains a semicolon, so fields can be split correctly only by heeding the
  // quotes. The line holds no rate, just the EX mark on every 97th.
  const std::string roll = provinceRoll("salta", state.range(0), [](int64_t i) {
    return "\"" + cuitOf(i) + "\";\"CONTRIBUYENTE; " + std::to_string(i) + "\";\"" + (i % 97 == 0 ? "EX" : "") +
           "\";\"CM\";\"\"";
  });
  applyProvinceRoll<SaltaRateRoll>(state, roll, [](ScriptedUser&) {});
}

void BM_Tucuman(benchmark::State& state) {
  const std::string roll = provinceRoll("tucuman", state.range(0), [](int64_t i) {
    std::string line = cuitOf(i) + "  " + (i % 97 == 0 ? "E" : " ") + "  " + (i % 2 ? "CL" : "CM");
    // Pads the 18 characters written so far with blanks, so that the rate fills columns 193 to
    // 197.
    line.resize(192, ' ');
    std::string r = rate(i);
    // Right-aligns the rate in five columns. The subtraction is unsigned, so the rate must not be
    // longer than five characters.
    return line + std::string(5 - r.size(), ' ') + r;
  });
  applyProvinceRoll<TucumanRateRoll>(state, roll, [](ScriptedUser& u) { u.set("Loc:TipoImportacion", "1"); });
}

void BM_ArbaAnt211215(benchmark::State& state) {
  // Fixed columns: the letter in 1, the CUIT in 30 to 40 and the rate in 48 to 51.
  const std::string roll = provinceRoll("arba", state.range(0), [](int64_t i) {
    std::string r = rate(i % 1000);
    return std::string(i % 2 ? "P" : "R") + std::string(28, ' ') + cuitOf(i) + "       " + r.substr(0, 4) +
           "  CONTRIBUYENTE";
  });
  applyProvinceRoll<ArbaRateRollAnt211215>(state, roll, [](ScriptedUser& u) { u.set("Loc:Tipo_Padron", "P"); });
}

void BM_BaCity(benchmark::State& state) {
  // Fixed columns again: the CUIT in 28 to 38, the mark in 42 and the same rate twice, in 46 to 49
  // and 51 to 54. An unmarked line keeps a blank in 42 so that the rates do not shift.
  const std::string roll = provinceRoll("ba", state.range(0), [](int64_t i) {
    std::string r = rate(i % 1000).substr(0, 4);
    return "01122021 01012022 31012022 " + cuitOf(i) + "   " + (i % 97 == 0 ? "B" : " ") + "   " + r + " " + r +
           " CONTRIBUYENTE";
  });
  applyProvinceRoll<BaRateRoll>(state, roll, [](ScriptedUser& u) { u.set("Loc:Padron_Exclusiones", "E"); });
}

// A million lines is the smallest roll that reaches every seeded client and supplier.
BENCHMARK(BM_Formosa)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Salta)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tucuman)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArbaAnt211215)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaCity)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// To get a peak memory figure for one layout alone, run it in its own process with
// --benchmark_filter.
BENCHMARK_MAIN();
