// Export:Proveedores:Txt run as a person runs it: the start button, then the
// lines of Proveedores.csv read back whole.
#include "generic_data/export_proveedores_txt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/proveedores.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/generic_data/supplier_rows.h"

namespace tolv {
namespace {

using generic_data_testing::addSupplier;

// Runs the supplier export against rows added by the test and compares the whole CSV file, so that
// order, quoting, filtering and header are checked together. The rows must exist before exported()
// is called, since it runs the procedure and then reads the file. A missing file gives no value,
// which differs from the empty list of an empty file.
class ExportProveedoresTxtTest : public ProcedureTest {
 protected:
  std::optional<std::vector<std::string>> exported() {
    ExportProveedoresTxt procedure;
    EXPECT_TRUE(run(procedure));
    return readLines(outputFile("Proveedores.csv"));
  }
};

// Semicolons, quotes, carriage returns and line feeds inside a value each become a bar, so CR LF
// gives two. The rows are added out of order to show sorting by number: 7, 12, 1205. An Activo of
// 2 is left out just like 0.
TEST_F(ExportProveedoresTxtTest, WritesTheHeaderAndOneLinePerActiveSupplierByIdInTheTableFileFormat) {
  addCompany();
  addSupplier(1205, "Ferretería Los Andes S.R.L.", "30-70845123-8", "RI");
  addSupplier(7, "Distribuidora; \"La Plata\"\r\nS.A.", "20-12345678-6", "MT");
  addSupplier(33, "Proveedor dado de baja", "27-11111111-4", "RI", 0);
  addSupplier(8, "Inactivo con otra marca", "27-11111111-4", "RI", 2);
  addSupplier(12, std::string(100, 'X'), "", "");
  const std::vector<std::string> expected = {
      "\"*Id_Proveedor\";\"Razon_Social\";\"Cuit\";\"Id_Iva\";\"Activo\"",
      "\"7\";\"Distribuidora| |La Plata|||S.A.\";\"20-12345678-6\";\"MT\";\"1\"",
      "\"12\";\"" + std::string(100, 'X') + "\";\"\";\"\";\"1\"",
      "\"1205\";\"Ferretería Los Andes S.R.L.\";\"30-70845123-8\";\"RI\";\"1\"",
  };
  EXPECT_EQ(exported(), expected);
  // It asks nothing at the end.
  EXPECT_TRUE(messages(user_).empty());
}

TEST_F(ExportProveedoresTxtTest, NoActiveSupplierGivesAnEmptyFileWithoutItsHeader) {
  addCompany();
  addSupplier(1, "Baja", "20-1", "RI", 0);
  EXPECT_EQ(exported(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tolv
