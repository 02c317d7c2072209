// Figures of the export-file writer's column table: lines built per second
// for the three shapes the exports write (a delimited sheet of 19 columns
// with a text qualifier, a fixed-width price line of 17 columns, a CSV of
// 8 columns with numbers), and lines written per second to a text file
// through the data library. Build with -DTOLV_BENCHMARKS=ON and run
// bench_export_file_bench; items_per_second is lines per second.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/writer/export_file.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace {

using namespace tolv;

// A sheet line as the health agency's: 19 delimited columns, texts in the
// text qualifier, some names with accents, numbers and a date.
struct Sheet {
  int32_t registro = 12345, remito = 700123, renglon = 3, envio = 41;
  int16_t proveedor = 17;
  DayNumber fecha = makeDate(3, 14, 2026);
  std::string ugl = "06", pedido = "01/03/2026", afiliado = "PEÑALOZA MARÍA DEL CARMEN", bene = "150123456789",
              gp = "01", institucion = "SANATORIO NUESTRA SEÑORA DEL ROSARIO", cirujano = "DR. GÓMEZ JOSÉ",
              cirugia = "05/03/2026", material = "PRÓTESIS DE CADERA Nº 3 CEMENTADA", dpt = "DPT-0042",
              lote = "LT 2026/0113 SERIE A", ojo = "", reasignado = "NO";

  void addTo(ExportFileClass& writer) {
    writer.SEP = ";";
    writer.SEPTEXT = "\"";
    writer.AddColumn(VarRef::longInt(registro), "Nro_Registro", 0, "T", "R", 0);
    writer.AddColumn(VarRef::text(ugl), "UGL", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(pedido), "F_Pedido", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(afiliado), "Afiliado", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(bene), "Bene", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(gp), "GP", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(institucion), "Institucion", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(cirujano), "Cirujano", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(cirugia), "F_Cirugia", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(material), "Material_Provisto", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(dpt), "DPT", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(lote), "Lote_Serie", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(ojo), "Ojo", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(reasignado), "Reasignado", 0, "T", "L", 0);
    writer.AddColumn(VarRef::longInt(remito), "Remito", 0, "T", "R", 0);
    writer.AddColumn(VarRef::longInt(renglon), "Renglon", 0, "T", "R", 0);
    writer.AddColumn(VarRef::longInt(envio), "Nro_Envio", 0, "T", "R", 0);
    writer.AddColumn(VarRef::shortInt(proveedor), "C_Proveedor", 0, "T", "R", 0);
    writer.AddColumn(VarRef::date(fecha), "Fecha Remito", 0, "D", "R", 0);
  }
  void next() { ++registro; }
};

// A price line of the legacy system: 17 fixed-width columns, no separator.
struct Prices {
  int32_t codigo = 100234, linea = 12, stock = 340, fecha = 20260314;
  int16_t clase = 1, rubro = 45, unidad = 2;
  std::string descripcion = "ACEITE DE GIRASOL 1,5 L AÑO 2026";
  std::array<Decimal, 9> precio;

  Prices() {
    for (size_t i = 0; i < precio.size(); ++i) precio[i] = Decimal::parse(std::to_string(1200 + 17 * i) + ".50");
  }
  void addTo(ExportFileClass& writer) {
    writer.AddColumn(VarRef::longInt(codigo), "", 10, "T", "R", 0);
    writer.AddColumn(VarRef::text(descripcion), "", 50, "T", "L", 0);
    writer.AddColumn(VarRef::shortInt(clase), "", 1, "T", "L", 0);
    writer.AddColumn(VarRef::shortInt(rubro), "", 4, "T", "R", 0);
    writer.AddColumn(VarRef::shortInt(unidad), "", 1, "T", "L", 0);
    writer.AddColumn(VarRef::longInt(linea), "", 6, "T", "R", 0);
    for (Decimal& p : precio) writer.AddColumn(VarRef::decimal(p), "", 9, "T", "R", 0);
    writer.AddColumn(VarRef::longInt(stock), "", 6, "T", "R", 0);
    writer.AddColumn(VarRef::longInt(fecha), "", 8, "T", "R", 0);
  }
  void next() { ++codigo; }
};

// An interest run's CSV: 8 delimited columns, four of them numbers.
struct Interest {
  std::string cuenta = "0001-004512", descripcion = "CAJA DE AHORRO EN PESOS", socio = "004512",
              nombre = "IBÁÑEZ ÁNGEL NICOLÁS";
  Decimal monto{15, 2}, tasa{15, 7}, interes{15, 2};
  int16_t dias = 31;

  Interest() {
    monto = Decimal::parse("-15234.75");
    tasa = Decimal::parse("0.0012329");
    interes = Decimal::parse("582.41");
  }
  void addTo(ExportFileClass& writer) {
    writer.SEP = ";";
    writer.AddColumn(VarRef::text(cuenta), "Nro.Cuenta", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(descripcion), "Denominacion", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(socio), "Nro.Socio", 0, "T", "L", 0);
    writer.AddColumn(VarRef::text(nombre), "Apellido y Nombre", 0, "T", "L", 0);
    writer.AddColumn(VarRef::decimal(monto), "Saldo", 0, "N", "L", 0);
    writer.AddColumn(VarRef::shortInt(dias), "Dias", 0, "N", "L", 0);
    writer.AddColumn(VarRef::decimal(tasa), "Tasa Diaria", 0, "N", "L", 0, "N-20`7");
    writer.AddColumn(VarRef::decimal(interes), "Intereses", 0, "N", "L", 0);
  }
  void next() { ++dias; }
};

template <typename Shape>
void BM_BuildLine(benchmark::State& state) {
  Shape shape;
  ExportFileClass writer;
  shape.addTo(writer);
  size_t bytes = 0;
  for (auto _ : state) {
    shape.next();
    std::string line = writer.BuildLine(0);
    bytes += line.size();
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK_TEMPLATE(BM_BuildLine, Sheet);
BENCHMARK_TEMPLATE(BM_BuildLine, Prices);
BENCHMARK_TEMPLATE(BM_BuildLine, Interest);

// The whole way to the file: the line built, converted and appended.
template <typename Shape>
void BM_WriteRecord(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tolv-export-file-bench.txt";
  Shape shape;
  ExportFileClass writer;
  if (writer.Init(file.string(), "", "", "", "", 1, 0) != 0) {
    state.SkipWithError("the text file cannot be opened");
    return;
  }
  shape.addTo(writer);
  for (auto _ : state) {
    shape.next();
    if (writer.WriteRecord(0) != 0) {
      state.SkipWithError("a line was refused");
      break;
    }
  }
  writer.Kill();
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_TEMPLATE(BM_WriteRecord, Sheet);
BENCHMARK_TEMPLATE(BM_WriteRecord, Prices);

}  // namespace

BENCHMARK_MAIN();
