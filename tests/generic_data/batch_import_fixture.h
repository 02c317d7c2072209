// A fixture for the voucher and coupon batch imports, on the procedure-test
// fixture (a fresh database and current folder per test, a fixed clock,
// cached parameters): the two batch parameters, a delivery-note and a
// promotions voucher type, two clients (one with a delivery branch), three
// products with a bar code each, and the file of a test written in code page
// 1252 from its lines. A run presses "&Procesar", says yes, chooses the
// separator and the file.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/datalib.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/clientes_suc.h"
#include "platform/dictionary/productos.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/procedure_test_fixture.h"
#include "tests/frame/sql_rows.h"

namespace tolv::batch_testing {

class BatchImportTest : public ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    tolv::testing::cacheParam("Tipo_Con_ImpCbte", 4);
    tolv::testing::cacheParam("Lote_Tipo_ImpCbte", 9);
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = "REM";
    CBTT.Descripcion = "Remito de entrega";
    CBTT.Compromete_Remitos = 1;
    CBTT.Id_Estado_Inicial = 5;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = "CUP";
    CBTT.Descripcion = "Cupón de promoción";
    CBTT.Compromete_Promos = 1;
    CBTT.Id_Estado_Inicial = 2;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = 10;
    CLI.Razon_Social = "Farmacia Güemes S.R.L.";
    CLI.Id_Vendedor = "V07";
    CLI.Id_Iva = "RI";
    CLI.Id_Moneda = "PES";
    CLI.Id_Cond_Pago = 3;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = 11;
    CLI.Razon_Social = "Droguería Norte";
    CLI.Id_Cond_Pago = 4;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
    ACCESS_CLIENTES_SUC.Clear();
    CLIS.Id_Cliente = 10;
    CLIS.Nro = 2;
    CLIS.Direccion = "Av. Belgrano 1450  ";
    CLIS.Localidad = "Salta";
    ASSERT_EQ(ACCESS_CLIENTES_SUC.Insert(), 0);
    addProduct("P001", "Amoxicilina 500 mg x 16");
    addProduct("P002", "Ibuprofeno 400 mg x 20");
    addProduct("P003", "Gasa estéril 10 x 10");
    execute(
        "INSERT INTO Productos_Cbarras (Id_Producto, Cod_Barra, Analisis, Descripcion, Serie, Fecha_Venc) VALUES "
        "('P003', '7790001000031', 'L2405A', 'Gasa lote 2405A', 'S-000981', '2026-05-31'), "
        "('P002', '7790001000024', 'L77', 'Ibuprofeno lote 77', '', '2025-11-30')");
  }

  static void addProduct(const std::string& id, const std::string& description) {
    ACCESS_PRODUCTOS.Clear();
    PRO.Id_Producto = id;
    PRO.Descripcion_Detallada = description;
    ASSERT_EQ(ACCESS_PRODUCTOS.Insert(), 0);
  }

  // The file in the current folder: the lines, each ended by CR LF, in code page 1252.
  static std::string writeFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    EXPECT_EQ(writeFileBytes(name, utf8ToCp1252(text)), 0);
    return name;
  }

  // One call of the window: `before` (the options), then one run per file
  // with the separator's button (1 ',' or 2 ';').
  template <class Procedure>
  void importFiles(const std::function<void(ScriptedUser&)>& before, const std::vector<std::string>& files,
                   int separatorButton = 2) {
    user_ = ScriptedUser();
    if (before) before(user_);
    for (const std::string& file : files) user_.press("&Procesar").answer(1).answer(separatorButton).file(file);
    Procedure procedure;
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
  }

  // Everything a batch import writes, row by row, for a before-and-after comparison.
  static std::vector<std::string> everything() {
    std::vector<std::string> all;
    for (const char* table : {"Cbtes_Lotes", "Transacciones", "Cbtes", "Cbtes_Items"}) {
      for (const std::string& row : sqlRows(std::string("SELECT * FROM ") + table)) all.push_back(table + (": " + row));
    }
    return all;
  }
  static int rows(const std::string& table) { return sqlCount("SELECT COUNT(*) FROM " + table); }

  std::string shown() const { return user_.printTranscript(); }
};

}  // namespace tolv::batch_testing
