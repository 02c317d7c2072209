// ImportarCbtesAFIP run through its window on any bytes as AFIP's file of
// received vouchers.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "afip_regimes/importar_cbtes_afip.h"
#include "fuzz/reader_fuzz.h"
#include "tests/afip_regimes/afip_import_fixture.h"

namespace tolv {
namespace {

// A refusal is checked against these tables alone, so a table the import writes must be listed
// here or a change to it goes unnoticed.
const std::vector<std::string> kTables = {"Cbtes",       "Cbtes_Lotes",          "Cbtes_Iva", "Cbtes_Reten",
                                          "Proveedores", "Cbtes_Ctas_Contables", "Cbtes_Items"};

class Harness : public afip_testing::AfipImportTest {
 public:
  // Gives the fixture the body it needs to be created with new; no test runner calls it, which is
  // why start() calls SetUp() itself.
  void TestBody() override {}
  void start() {
    SetUp();
    execute("INSERT INTO Cbtes_Estados (Id_Estado_Cbte, Descripcion) VALUES (5, 'Pendiente de imputar')");
    execute("INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (7, 'Importación AFIP')");
    execute("INSERT INTO Cbtes_Reten_Tipos (Id_Tipo_Reten, Descripcion) VALUES ('PIVA', 'Percepción IVA')");
    execute("INSERT INTO Valores_Monedas (Id_Moneda, Descripcion) VALUES ('DOL', 'Dólares'), ('PES', 'Pesos')");
    file_ = (folder_ / "recibidos.csv").string();
    // Copied after the last set-up row and just before the snapshot, so restore() brings back the
    // same rows that refusals are compared with.
    saved_ = std::make_unique<fuzzing::SavedDatabase>(folder_ / "test.db");
    before_ = fuzzing::snapshot(kTables);
  }
  void one(const uint8_t* data, size_t size) {
    writeFileBytes(file_, std::string(reinterpret_cast<const char*>(data), size));
    // A new script for each input, so answers the previous run left unused cannot carry over.
    user_ = ScriptedUser();
    user_.set("Loc:Pedido", "AFIP-0324")
        .set("Loc:Id_Estado_Cbte", "5")
        .set("Loc:Id_Cond_Pago", "4")
        .set("Loc:Id_Iva_RI", "RI")
        .set("Loc:Id_Iva_Monot", "MON")
        .set("Loc:Id_Moneda_DOL", "DOL")
        .press("&Procesar")
        .answer(1)
        .file(file_);
    ImportarCbtesAfip procedure;
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
    const std::vector<std::string> refusals = boxes("Error");
    for (const std::string& refusal : refusals) {
      // A refusal holding "ningún comprobante.|" concerns the whole file and may omit the line,
      // but must still name the file.
      fuzzing::expectNamesFileAndLine(refusal, file_, refusal.find("ningún comprobante.|") == std::string::npos);
      fuzzing::expectUnchanged(before_, kTables, refusal);
    }
    // After a refusal the tables have just been found unchanged, so the copy is needed only when
    // no error box appeared.
    if (refusals.empty()) saved_->restore();
  }

 private:
  std::string file_;
  std::unique_ptr<fuzzing::SavedDatabase> saved_;
  std::vector<std::string> before_;
};

}  // namespace
}  // namespace tolv

TOLV_FUZZ_TARGET(tolv::Harness)
