// The client-side rate roll (IB:CABA:Import:Porc:Ant211221) run through its
// window on any bytes as the roll.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/reader_fuzz.h"
#include "prov_rate_rolls/caba_rate_roll_ant211221.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"

namespace tolv {
namespace {

const std::vector<std::string> kTables = {"Clientes_Reten", "Proveedores_Reten", "Ar_Padron_IIBB"};

class Harness : public RateRollTest {
 public:
  void TestBody() override {}
  void start() {
    SetUp();
    // Client 2 and supplier 7 share a number, and client 2 starts without a rate while supplier 7
    // has one, so the same roll number exists on both sides in different states.
    addClient(1, "20123456786");
    addClient(2, "30712345671");
    addSupplier(7, "30712345671");
    addClientRate(1, "PIBCABA", "9.9");
    addSupplierRate(7, "RIBCABA", "1.5");
    addPadronRow("20123456786", "PIBCABA", "9.9");
    roll_ = (folder_ / "padron.txt").string();
    // The saved copy and the snapshot must both follow the rows above; a row added later would be
    // missing after a restore.
    saved_ = std::make_unique<fuzzing::SavedDatabase>(folder_ / "test.db");
    before_ = fuzzing::snapshot(kTables);
  }
  void one(const uint8_t* data, size_t size) {
    writeFileBytes(roll_, std::string(reinterpret_cast<const char*>(data), size));
    runWindow<CabaRateRollAnt211221>([&](ScriptedUser& u) {
      u.set("Loc:Id_Tipo_Reten", "PIBCABA").set("Loc:Id_Tipo_Reten_P", "RIBCABA").set("Loc:Archivo", roll_);
      u.press("&Procesar");
    });
    const std::vector<std::string> refusals = boxes("Error");
    for (const std::string& refusal : refusals) {
      // The line is required by default here, so even a refusal of an empty roll has to contain
      // "línea".
      fuzzing::expectNamesFileAndLine(refusal, roll_);
      fuzzing::expectUnchanged(before_, kTables, refusal);
    }
    // No error box counts as accepted, even if the roll changed nothing.
    if (refusals.empty()) saved_->restore();
  }

 private:
  std::string roll_;
  std::unique_ptr<fuzzing::SavedDatabase> saved_;
  std::vector<std::string> before_;
};

}  // namespace
}  // namespace tolv

TOLV_FUZZ_TARGET(tolv::Harness)
