// Importar:Cbtes run as a person runs it: the type, date and batch number
// typed in, "&Procesar" pressed, the question and the separator answered and
// the file chosen; the batch, transactions, vouchers and lines are read back.
#include "generic_data/importar_cbtes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/lifetime/user_vars.h"
#include "tests/generic_data/batch_import_fixture.h"

namespace tolv {
namespace {

const std::string kQuestion = "Esta seguro que desea importar los Cbtes. desde un archivo de Texto?";

// A delivery to client 10's branch 2 with two product lines by id.
const std::string kFirst =
    "R-0001;10;2;OC-55;Entregar por la mañana;31/12/2024;Pedido urgente de fin de año;P001;2;;ABCDE;Caja 1   ;Lote "
    "A;Frío;x;P002;3.5;;XYZ12;Texto 2;REF-20";
// Both products by codes the resolver knows, the second without a serial number.
const std::string kSecond = "R-0002;11;0;;;;;P001;1;7790001000031;;;;;;P002;1;7790001000024;;Texto dos";
// A client that does not exist and a code nobody knows.
const std::string kThird = "\"R-0003\";99;1;;;;;P001;1.25;SIN-CODIGO";

class ImportarCbtesTest : public batch_testing::BatchImportTest {
 protected:
  void SetUp() override {
    BatchImportTest::SetUp();
    // Ids other postings took already.
    execute("INSERT INTO Transacciones (Id_Trans) VALUES (7), (40)");
  }

  static void options(ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Cbte", "REM").set("Loc:FechaDesde", "2024-03-15").set("Loc:Pedido", "PED-77");
  }
  void import(const std::vector<std::string>& files, int separatorButton = 2) {
    importFiles<ImportarCbtes>(options, files, separatorButton);
  }
};

TEST_F(ImportarCbtesTest, AFileBecomesOneBatchWithConsecutiveTransactionsVouchersAndLines) {
  writeFile("lote.csv", {kFirst, ";10;2;a blank first cell is no voucher", "", kSecond, kThird});
  import({"lote.csv"});

  EXPECT_EQ(shown(), "window: Importación de Cbtes\nmessage: Confirmación: " + kQuestion +
                         " -> 1\nmessage: Confirmación: Seleccione el separador de Campos: -> 2\nfile: Elegir Archivo "
                         "a Importar -> lote.csv\nmessage: FIN PROCESO: Proceso finalizado con éxito. -> 1\n");
  EXPECT_EQ(sqlRows("SELECT Lote, Id_Tipo_Con, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad "
                    "FROM Cbtes_Lotes"),
            std::vector<std::string>{"PED-77|4|9|IMPORTACION LOTE DE CBTES: PED-77|2024-04-02|2024-03-15|2024-03-15|3.00"});
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Fecha, Hora, Id_Usuario FROM Transacciones WHERE Id_Trans > 40"),
            (std::vector<std::string>{"41|2024-04-02|10:30:00|1", "42|2024-04-02|10:30:00|1",
                                      "43|2024-04-02|10:30:00|1"}));
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Remito_Nro, Referencia, Id_Cliente, Suc_Destina, "
                    "Lote, Id_Vendedor, Id_Estado_Cbte, Id_Cond_Pago, Fecha, Fecha_Venc, Fecha_Imputacion, Id_Iva, "
                    "Id_Moneda, Observacion, Destinatario, Nota_Part1, Nota_Part2, Referencia_Ext, Fecha_Estimada, "
                    "Direccion_Entrega, Ref_Externa IS NULL, Flag_Pago IS NULL FROM Cbtes ORDER BY Id_Trans"),
            (std::vector<std::string>{
                "41|REM|0|R-0001|OC-55|10|2|PED-77|V07|5|3|2024-03-15|2024-03-15|2024-03-15|RI|PES|Pedido urgente de "
                "fin de año|Farmacia Güemes S.R.L.||Entregar por la mañana|REF-20|2024-12-31|Av. Belgrano 1450 "
                "Salta|1|1",
                "42|REM|0|R-0002||11|0|PED-77||5|4|2024-03-15|2024-03-15|2024-03-15||||Droguería Norte||||||1|1",
                "43|REM|0|R-0003||99|1|PED-77||5|0|2024-03-15|2024-03-15|2024-03-15||||||||||1|1",
            }));
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Producto, Tipo_Linea, Descripcion_Producto, Cantidad, Cantidad2, "
                    "Calle, Descripcion_Cod, Analisis, Serie, Estado, Fecha, Fecha_Venc, Observacion FROM Cbtes_Items "
                    "ORDER BY Id_Trans, Nro_Linea"),
            (std::vector<std::string>{
                "41|1|P001|2|Amoxicilina 500 mg x 16|2.0000|2.0000|ABCDE||||A|2024-03-15||Caja 1/Lote A/Frío",
                "41|2|P002|2|Ibuprofeno 400 mg x 20|3.5000|3.5000|XYZ12||||A|2024-03-15||",
                "42|1|P003|2|Gasa estéril 10 x 10|1.0000|1.0000||Gasa lote 2405A|L2405A|S-000981|A|2024-03-15|2026-05-"
                "31|//",
                "42|2|P002|2|Ibuprofeno 400 mg x 20|1.0000|1.0000||Ibuprofeno lote 77||7790001000024|A|2024-03-15|2025-"
                "11-30|Texto dos",
                "43|1|P001|2|Amoxicilina 500 mg x 16|1.2500|1.2500|||SIN-CODIGO|SIN-CODIGO|A|2024-03-15||//",
            }));
  EXPECT_EQ(FetchUserVar("Importar:Cbtes", "Loc:Id_Tipo_Cbte"), "REM");
  EXPECT_EQ(FetchUserVar("Importar:Cbtes", "Loc:Pedido"), "");
}

}  // namespace
}  // namespace tolv
