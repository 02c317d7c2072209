// The database's import of AFIP's apocryphal-invoice list
// (QRT_AR_Fact_Apocrifas_Import) on any bytes as the list.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "afip_regimes/afip_fact_apocri_import.h"
#include "fuzz/reader_fuzz.h"
#include "platform/dictionary/xrespuesta.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

const std::vector<std::string> kTables = {"Ar_Fact_Apocrifas"};

class Harness : public ProcedureTest {
 public:
  void TestBody() override {}
  void start() {
    SetUp();
    list_ = (folder_ / "apocrifas.txt").string();
    // One valid row is imported first, so the table does not start empty and a refused list that
    // cleared or replaced its rows would show in the comparison.
    writeFileBytes(list_, "CUIT;Fecha Condicion Apocrifo;Fecha Publicacion\r\n20123456786;01/03/2024;05/03/2024\r\n");
    // Both answers count: the call must run and C1 must be "0", otherwise every later input would
    // start from the wrong rows.
    if (XRESP_ROWSET(fact_apocri::importStatement(list_)) != 0 || clip(XR.C1) != "0")
      fuzzing::broken("the set-up's list was not imported", clip(XR.C2));
    saved_ = std::make_unique<fuzzing::SavedDatabase>(folder_ / "test.db");
    before_ = fuzzing::snapshot(kTables);
  }
  void one(const uint8_t* data, size_t size) {
    writeFileBytes(list_, std::string(reinterpret_cast<const char*>(data), size));
    // A nonzero result here means the statement itself failed; a refused list comes back as a row
    // with its code in C1, so this aborts whatever the input was.
    if (XRESP_ROWSET(fact_apocri::importStatement(list_)) != 0)
      fuzzing::broken("the import gave no answer", lastDataError().engineMessage);
    const std::string code = clip(XR.C1);
    const std::string answer = clip(XR.C2);
    // An accepted list may have changed the table, so the saved rows go back before the next
    // input.
    if (code == "0") return saved_->restore();
    // A bad line is named; an empty list is named as a whole.
    if (code != "3" && code != "4") fuzzing::broken("an answer that is neither an import nor a refused list", answer);
    fuzzing::expectNamesFileAndLine(answer, list_, code == "3");
    fuzzing::expectUnchanged(before_, kTables, answer);
  }

 private:
  std::string list_;
  std::unique_ptr<fuzzing::SavedDatabase> saved_;
  std::vector<std::string> before_;
};

}  // namespace
}  // namespace tolv

TOLV_FUZZ_TARGET(tolv::Harness)
