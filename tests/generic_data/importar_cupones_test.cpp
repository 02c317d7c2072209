// Importar:Cupones run as a person runs it: the coupons of a file become one
// batch of vouchers with their amounts, dates and product lines.
#include "generic_data/importar_cupones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/generic_data/batch_import_fixture.h"

namespace tolv {
namespace {

// Runs the coupon import over small files and checks the whole outcome through SQL: the message
// box, the batch header, the vouchers and their item lines. One test follows three coupons into
// Cbtes_Lotes, Cbtes and Cbtes_Items; the other feeds a readable line followed by an unreadable
// one and expects the database unchanged. Both go through import, which hands the same options to
// the fixture, so expected rows carry that type, date and batch name.
class ImportarCuponesTest : public batch_testing::BatchImportTest {
 protected:
  static void options(ScriptedUser& u) {
    // Loc:Pedido ends up as the batch name in Lote and in its description, and Loc:FechaDesde
    // dates the batch header, not the vouchers, which take their date from cell 6.
    u.set("Loc:Id_Tipo_Cbte", "CUP").set("Loc:FechaDesde", "2024-03-15").set("Loc:Pedido", "CUP-03");
  }
  void import(const std::vector<std::string>& files) { importFiles<ImportarCupones>(options, files); }
};

TEST_F(ImportarCuponesTest, CouponsBecomeOneBatchOfVouchersWithTheirAmountsAndProductLines) {
  // Cells 11 and 12 hold the product and its quantity. In the first line four empty cells follow
  // the quantity 2, so P002 is cell 17 and must leave no trace.
  writeFile("cupones.csv",
            {// A coupon of client 10 with its product line; the cells past the 16th are ignored.
             "C-000123;4501;10;Ticket 77;Caja 2;2024-03-05 14:25:09;2024-03-06;2024-04-05;1234.5;1;P001;2;;;;;P002;9",
             // Ten cells: no product line; a client that does not exist.
             "C-000124;4502;99;;Sin producto;2024-03-07;;;-15.25;0.5",
             // A product that does not exist: the voucher without a line.
             "C-000125;4503;11;;;2024-03-08T08:00:00;;;10;1234.5678;P999;1"});
  import({"cupones.csv"});

  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado con éxito."}) << shown();
  // Cantidad counts vouchers, not units or item lines: 3.00 for three coupons, although just one
  // of them gets a product line.
  EXPECT_EQ(sqlRows("SELECT Lote, Id_Tipo_Con, Id_Lote_Tipo, Descripcion, Fecha_Desde, Cantidad FROM Cbtes_Lotes"),
            std::vector<std::string>{"CUP-03|4|9|IMPORTACION LOTE DE CBTES: CUP-03|2024-03-15|3.00"});
  // Cell 5 fills both references, cell 6 gives Fecha, Hora and Fecha_Imputacion, cell 7
  // Fecha_Estimada and cell 8 Fecha_Venc. A date without a time leaves Hora empty, while a T
  // between date and time is accepted. The unknown client 99 is still posted, with no seller and
  // no addressee.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Cupon_Nro, Remito_Nro, Referencia, Referencia2, "
                    "Id_Cliente, Lote, Id_Vendedor, Id_Estado_Cbte, Id_Cond_Pago, Fecha, Hora, Fecha_Venc, "
                    "Fecha_Imputacion, Fecha_Estimada, Imp_Total, Imp_Total2, Cotizacion, Destinatario, Suc_Destina, "
                    "Direccion_Entrega FROM Cbtes ORDER BY Id_Trans"),
            (std::vector<std::string>{
                "1|CUP|4501|C-000123|Ticket 77|Caja 2|Caja 2|10|CUP-03|V07|2|1|2024-03-05|14:25:09|2024-04-05|"
                "2024-03-05|2024-03-06|1234.50|1234.50|1.0000|Farmacia Güemes S.R.L.|0|",
                "2|CUP|4502|C-000124||Sin producto|Sin producto|99|CUP-03||2|1|2024-03-07|||2024-03-07||-15.25|-15.25|"
                "0.5000||0|",
                "3|CUP|4503|C-000125||||11|CUP-03||2|1|2024-03-08|08:00:00||2024-03-08||10.00|10.00|1234.5678|Droguería "
                "Norte|0|",
            }));
  // The coupon's 1234.50 appears both as unit price and as line amount, unscaled by the quantity
  // 2. Coupons two and three add no row, so the query needs no ordering.
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Nro_Linea, Id_Producto, Tipo_Linea, Descripcion_Producto, Cantidad, Cantidad2, "
                    "Precio_Unitario, Precio_Unitario2, Importe, Importe2, Estado, Fecha, Hora, Observacion, Serie, "
                    "Calle FROM Cbtes_Items"),
            std::vector<std::string>{"1|1|P001|2|Amoxicilina 500 mg x 16|2.0000|2.0000|1234.50000|1234.50000|1234.50|"
                                     "1234.50|A|2024-03-05|14:25:09|Importe Total:         1.00||"});
}

TEST_F(ImportarCuponesTest, ACouponThatCannotBeReadPostsNothing) {
  const struct {
    const char* what;
    std::string bad;
    std::string text;
  } cases[] = {
      {"a date and time the other way", "C-2;1;10;;;05/03/2024 14:25",
       "la celda 6 (fecha y hora) no es una fecha aaaa-mm-dd hh:mm:ss: \"05/03/2024 14:25\""},
      {"a time past the day", "C-2;1;10;;;2024-03-05 24:00:00",
       "la celda 6 (fecha y hora) no es una fecha aaaa-mm-dd hh:mm:ss: \"2024-03-05 24:00:00\""},
      {"a due date with a time", "C-2;1;10;;;2024-03-05;;2024-04-05 10:00:00",
       "la celda 8 (vencimiento) no es una fecha aaaa-mm-dd: \"2024-04-05 10:00:00\""},
      {"an amount with a decimal comma", "C-2;1;10;;;2024-03-05;;;1234,50",
       "la celda 9 (importe) no es un número: \"1234,50\""},
      {"a voucher number with decimals", "C-2;1.5;10", "la celda 2 (número de comprobante) no es un número entero: \"1.5\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("malos.csv", {"C-1;1;10;;;2024-03-05;;;10;1;P001;1", c.bad});
    // Taken after the file is written and before the import, so any difference afterwards comes
    // from the run itself.
    const std::vector<std::string> before = everything();
    import({"malos.csv"});
    EXPECT_EQ(boxes(), std::vector<std::string>{"La línea 2 del archivo no se puede leer: " + c.text +
                                                ".|Archivo: malos.csv|No se importó ningún comprobante."});
    EXPECT_EQ(everything(), before);
  }
}

}  // namespace
}  // namespace tolv
