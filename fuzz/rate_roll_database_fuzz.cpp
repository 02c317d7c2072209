// The database's rate-roll import (QRT_AR_Padron_IIBB_Import) on any bytes
// as the roll; the first byte chooses the province's layout.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz/reader_fuzz.h"
#include "platform/dictionary/xrespuesta.h"
#include "prov_rate_rolls/server_side_rate_import.h"
#include "tests/prov_rate_rolls/rate_roll_fixture.h"

namespace tolv {
namespace {

const std::vector<std::string> kTables = {"Clientes_Reten", "Proveedores_Reten", "Ar_Padron_IIBB"};

class Harness : public RateRollTest {
 public:
  void TestBody() override {}
  void start() {
    SetUp();
    addClient(1, "20123456786");
    addClient(2, "30712345671");
    addSupplier(7, "30712345671");
    addClientRate(1, "PIBCABA", "9.9", "0.5");
    addSupplierRate(7, "RIBCABA", "1.5");
    roll_ = (folder_ / "padron.txt").string();
    saved_ = std::make_unique<fuzzing::SavedDatabase>(folder_ / "test.db");
    before_ = fuzzing::snapshot(kTables);
  }
  void one(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const ServerSideImportKind kinds[] = {kArbaImportKind, kCabaImportKind, kStafeImportKind};
    writeFileBytes(roll_, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (XRESP_ROWSET(padronImportStatement("RIBCABA", "PIBCABA", roll_, kinds[data[0] % 3])) != 0)
      fuzzing::broken("the import gave no answer", lastDataError().engineMessage);
    const std::string code = clip(XR.C1);
    const std::string answer = clip(XR.C6);
    if (code == "0") return saved_->restore();
    // A bad line is named; a roll with no rate for a code is named as a whole.
    if (code != "3" && code != "4") fuzzing::broken("an answer that is neither an import nor a refused roll", answer);
    fuzzing::expectNamesFileAndLine(answer, roll_, code == "3");
    fuzzing::expectUnchanged(before_, kTables, answer);
  }

 private:
  std::string roll_;
  std::unique_ptr<fuzzing::SavedDatabase> saved_;
  std::vector<std::string> before_;
};

}  // namespace
}  // namespace tolv

TOLV_FUZZ_TARGET(tolv::Harness)
