// Export:Proveedores:Txt run as a person runs it: the start button, then the
// lines of Proveedores.csv read back whole.
#include "generic_data/export_proveedores_txt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/proveedores.h"
#include "tests/frame/procedure_test_fixture.h"

namespace tolv {
namespace {

class ExportProveedoresTxtTest : public ProcedureTest {
 protected:
  static void addSupplier(int32_t id, const std::string& name, const std::string& cuit, const std::string& iva,
                          uint8_t activo = 1) {
    ACCESS_PROVEEDORES.Clear();
    PROVE.Id_Proveedor = id;
    PROVE.Razon_Social = name;
    PROVE.Cuit = cuit;
    PROVE.Id_Iva = iva;
    PROVE.Activo = activo;
    PROVE.Direccion = "Av. Siempre Viva 742";
    ASSERT_EQ(ACCESS_PROVEEDORES.Insert(), 0);
  }
  std::optional<std::vector<std::string>> exported() {
    ExportProveedoresTxt procedure;
    EXPECT_TRUE(run(procedure));
    return readLines(outputFile("Proveedores.csv"));
  }
};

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
