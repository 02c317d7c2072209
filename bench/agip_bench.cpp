// Figures of the City's AGIP export on SQLite: a month of 100,000
// perceptions on sales invoices of 20,000 clients, 10,000 withholdings on
// payments and 10,000 credit notes, each reversing one of the perceptions
// (found by CUIT and amount among the month's records, its origin invoice
// looked up), run through the whole window by a scripted user: the four
// files written. Prints the rows per second and the process's peak memory
// before and after the run. Build with -DTOLV_BENCHMARKS=ON.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "platform/datalib.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_reten.h"
#include "platform/dictionary/cbtes_reten_tipos.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes_reten.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "prov_gross_income_exports/export_percep_ib_realizadas_agip.h"

namespace {

using namespace tolv;

// Fills an SQLite database once with 120,000 vouchers and their tax lines, then times a scripted
// run of the export window over March 2024. The add functions fill the shared record buffers and
// insert them, called by benchDatabase inside a single transaction. The benchmark then reports
// from the known row counts, the sizes of two written files and the process's peak memory.
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tolv-agip-bench";
constexpr int kPerceptions = 100000;
constexpr int kClients = 20000;
constexpr int kWithholdings = 10000;
constexpr int kCreditNotes = 10000;

// The sign in sales tells invoices from credit notes: FA passes 1 and NCA -1, while OP passes 0
// there and 1 in payments.
void addType(const char* id, const char* letter, int16_t sales, int16_t payments) {
  ACCESS_CBTES_TIPOS.Clear();
  CBTT.Id_Tipo_Cbte = id;
  CBTT.Letra = letter;
  CBTT.Id_Sucursal = 3;
  CBTT.Compromete_Factura = sales;
  CBTT.Compromete_Pagos = payments;
  CBTT.Compromete_Impuestos = 1;
  ACCESS_CBTES_TIPOS.Insert();
}

// The day follows from the id and stays within 1 to 28 March: id 27 falls on the 28th, id 28 on
// the 1st. The CUIT is 30000000000 plus seven times the client, so it keeps 11 digits and differs
// between clients. An origin of 0 stands for no reversed invoice.
void addVoucher(int32_t id, const char* type, int32_t client, const std::string& gravado, int32_t origin) {
  ACCESS_CBTES.Clear();
  CBT.Id_Trans = id;
  CBT.Id_Tipo_Cbte = type;
  CBT.Comprobante_Nro = id;
  CBT.Fecha = makeDate(3, 1 + id % 28, 2024);
  CBT.Periodo_Iva = CBT.Fecha;
  CBT.Id_Estado_Cbte = 2;
  CBT.Id_Cliente = client;
  CBT.Cuit = std::to_string(30000000000LL + client * 7);
  CBT.Destinatario = "Cliente Ñandú " + std::to_string(client);
  CBT.Id_Iva = "RI";
  CBT.Imp_Gravado = Decimal::parse(gravado);
  CBT.Imp_IVA = Decimal::parse("210.05");
  CBT.Cotizacion = Decimal::parse("1");
  CBT.Id_Trans_Origen = origin;
  ACCESS_CBTES.Insert();
}

// Takes the id given to addVoucher, which ties the line to its voucher and gives both the same
// date.
void addLine(int32_t id, const char* type, const std::string& importe) {
  ACCESS_CBTES_RETEN.Clear();
  CBTRET.Id_Trans = id;
  CBTRET.Id_Tipo_Reten = type;
  CBTRET.Nro = id % 100000000;
  CBTRET.Fecha = makeDate(3, 1 + id % 28, 2024);
  CBTRET.Importe = Decimal::parse(importe);
  CBTRET.Porc = Decimal::parse("3");
  CBTRET.Imp_Base_Imponible = Decimal::parse("1000");
  ACCESS_CBTES_RETEN.Insert();
}

// Repeats every 700 invoices, yet tells one client's five invoices apart, as they lie 20,000
// apart: 1, 20001 and 40001 give 1001.25, 1401.25 and 1101.25. Their perceptions are equal, since
// those repeat every 100.
std::string gravadoOf(int invoice) { return std::to_string(1000 + invoice % 700) + ".25"; }

void benchDatabase() {
  // A static initializer runs once per process, so later calls reuse the filled database.
  static const bool ready = [] {
    bench::freshWindowDatabase(kFolder);
    bench::cacheParam("IB_Reemp_Nro_Rec", 0);
    bench::cacheTextParam("REG_RETEN_AGIP", "029");
    bench::cacheTextParam("REG_PERCEP_AGIP", "062");
    Transaction setup;
    addType("FA", "A", 1, 0);
    addType("NCA", "A", -1, 0);
    addType("OP", "X", 0, 1);
    for (const char* tipo : {"P", "R"}) {
      ACCESS_CBTES_RETEN_TIPOS.Clear();
      CBTRETT.Id_Tipo_Reten = std::string("IBCF") + tipo;
      CBTRETT.Tipo = tipo;
      CBTRETT.Tipo_Imp = "B";
      ACCESS_CBTES_RETEN_TIPOS.Insert();
    }
    for (int c = 1; c <= kClients; ++c) {
      ACCESS_CLIENTES_RETEN.Clear();
      CLIRET.ID_Cliente = c;
      CLIRET.Id_Tipo_Reten = "IBCFP";
      CLIRET.Porc = Decimal::parse("3");
      ACCESS_CLIENTES_RETEN.Insert();
    }
    // Ids run on through the three loops: perceptions end at 100000, withholdings at 110000,
    // credit notes at 120000.
    int id = 0;
    for (int i = 1; i <= kPerceptions; ++i) {
      id = i;
      addVoucher(id, "FA", 1 + i % kClients, gravadoOf(id), 0);
      addLine(id, "IBCFP", std::to_string(30 + i % 100) + ".50");
    }
    for (int i = 1; i <= kWithholdings; ++i) {
      ++id;
      addVoucher(id, "OP", 1 + i % kClients, "0", 0);
      addLine(id, "IBCFR", "40.00");
    }
    // Credit note n reverses the perception of invoice 10 n.
    for (int i = 1; i <= kCreditNotes; ++i) {
      // The note copies its invoice's client and amounts so that the two can be paired: i = 1234
      // gives invoice 12340, client 12341, 1440.25 and a perception of 70.50.
      const int invoice = 10 * i;
      ++id;
      addVoucher(id, "NCA", 1 + invoice % kClients, gravadoOf(invoice), invoice);
      addLine(id, "IBCFP", std::to_string(30 + invoice % 100) + ".50");
    }
    setup.commit();
    return true;
  }();
  (void)ready;
}

void BM_AgipExport(benchmark::State& state) {
  benchDatabase();
  // Read after the set-up, whose own peak it includes; a run that needs less memory than that
  // leaves both figures equal.
  const double before = bench::peakMegabytes();
  for (auto _ : state) {
    ScriptedUser user;
    user.set("Loc:Criterio", "1").set("Loc:FechaDesde", std::to_string(makeDate(3, 1, 2024)));
    user.set("Loc:FechaHasta", std::to_string(makeDate(3, 31, 2024))).press("?Pause");
    UserScope scope(user);
    ExportPercepIBRealizadasAGIP procedure;
    runProcedure([&] { procedure.Run(); });
    if (user.printTranscript().find("Apertura de Archivo") == std::string::npos)
      state.SkipWithError(user.printTranscript().c_str());
  }
  const auto records = readFileBytes((kFolder / "Norvalis" / "IB_AGIP.txt").string());
  const auto notes = readFileBytes((kFolder / "Norvalis" / "IB_NCredito_AGIP.txt").string());
  // Whole-number division by the record length, so the count holds only while each record takes
  // 217 bytes with its line ending; an unreadable file counts as 0.
  state.counters["records_written"] = records ? static_cast<double>(records->size() / 217) : 0;
  state.counters["credit_notes_written"] = notes ? static_cast<double>(notes->size() / 121) : 0;
  state.counters["rows_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * (kPerceptions + kWithholdings + kCreditNotes)),
      benchmark::Counter::kIsRate);
  state.counters["peak_MB_before"] = before;
  state.counters["peak_MB_after"] = bench::peakMegabytes();
}
BENCHMARK(BM_AgipExport)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
