// Importar:Cbtes run as a person runs it: the type, date and batch number
// typed in, "&Procesar" pressed, the question and the separator answered and
// the file chosen; the batch, transactions, vouchers and lines are read back.
#include "generic_data/importar_cbtes.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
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
  // With 7 and 40 taken, the tests expect new transactions from 41 on. The next id follows the
  // highest one in use; the gap after 7 is not filled.
  void SetUp() override {
    BatchImportTest::SetUp();
    // Ids other postings took already.
    execute("INSERT INTO Transacciones (Id_Trans) VALUES (7), (40)");
  }

  // Static, so that the threads of the concurrent test can call it without touching the fixture.
  // The date typed here is not the day of the run, 2024-04-02, which lets the tests tell the two
  // apart in the stored rows.
  static void options(ScriptedUser& u) {
    u.set("Loc:Id_Tipo_Cbte", "REM").set("Loc:FechaDesde", "2024-03-15").set("Loc:Pedido", "PED-77");
  }
  // The button answers the separator question: 2 is the semicolon, used unless a test says
  // otherwise, and 1 is the comma.
  void import(const std::vector<std::string>& files, int separatorButton = 2) {
    importFiles<ImportarCbtes>(options, files, separatorButton);
  }
};

TEST_F(ImportarCbtesTest, AFileBecomesOneBatchWithConsecutiveTransactionsVouchersAndLines) {
  // Only three of these five lines are vouchers. A line with an empty first cell and a blank line
  // are passed over, so the batch counts 3.00 and the transactions run from 41 to 43 without a
  // gap.
  writeFile("lote.csv", {kFirst, ";10;2;a blank first cell is no voucher", "", kSecond, kThird});
  import({"lote.csv"});

  EXPECT_EQ(shown(), "window: Importación de Cbtes\nmessage: Confirmación: " + kQuestion +
                         " -> 1\nmessage: Confirmación: Seleccione el separador de Campos: -> 2\nfile: Elegir Archivo "
                         "a Importar -> lote.csv\nmessage: FIN PROCESO: Proceso finalizado con éxito. -> 1\n");
  // Fecha is the day of the run, while Fecha_Desde and Fecha_Hasta both take the date typed in the
  // window.
  EXPECT_EQ(sqlRows("SELECT Lote, Id_Tipo_Con, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad "
                    "FROM Cbtes_Lotes"),
            std::vector<std::string>{"PED-77|4|9|IMPORTACION LOTE DE CBTES: PED-77|2024-04-02|2024-03-15|2024-03-15|3.00"});
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Fecha, Hora, Id_Usuario FROM Transacciones WHERE Id_Trans > 40"),
            (std::vector<std::string>{"41|2024-04-02|10:30:00|1", "42|2024-04-02|10:30:00|1",
                                      "43|2024-04-02|10:30:00|1"}));
  // Client 99 does not exist, yet voucher 43 is stored: the fields looked up from the client stay
  // empty and the payment condition is 0. An unknown client does not refuse the line, unlike a
  // client cell that is no number.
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
  // A known code wins over the product id beside it: the second voucher says P001, but its code
  // belongs to P003, and that is stored. An unknown code keeps the file's product and is written
  // to Analisis and Serie. The three notes of a first product are joined with slashes, trailing
  // blanks cut, so three empty ones give "//".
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
  // The voucher type is remembered for the user's next run, but the batch number is not.
  EXPECT_EQ(FetchUserVar("Importar:Cbtes", "Loc:Id_Tipo_Cbte"), "REM");
  EXPECT_EQ(FetchUserVar("Importar:Cbtes", "Loc:Pedido"), "");
}


TEST_F(ImportarCbtesTest, AnUnreadableLineInTheMiddlePostsNothingAndNamesTheFileAndLine) {
  struct Case {
    const char* what;
    std::string bad;   // the file's second line, in UTF-8
    std::string text;  // the refusal
  };
  // Each bad line goes between two good ones. Products start at cell 8, so the first quantity is
  // cell 9. 2147483648 is one more than a signed 32-bit number holds. The NUL case gives its
  // length, 19, because a string built from the bare literal would end at the NUL.
  const Case cases[] = {
      {"a quantity in words", "R-9;10;2;;;;;P001;dos",
       "La línea 2 del archivo no se puede leer: la celda 9 (cantidad del producto 1) no es un número: \"dos\"."},
      {"a date written the other way", "R-9;10;2;;;2024-12-31",
       "La línea 2 del archivo no se puede leer: la celda 6 (fecha) no es una fecha dd/mm/aaaa: \"2024-12-31\"."},
      {"a day the calendar lacks", "R-9;10;2;;;31/02/2024",
       "La línea 2 del archivo no se puede leer: la celda 6 (fecha) no es una fecha dd/mm/aaaa: \"31/02/2024\"."},
      {"a client id with a letter", "R-9;1O;2",
       "La línea 2 del archivo no se puede leer: la celda 2 (cliente) no es un número: \"1O\"."},
      {"a branch with decimals", "R-9;10;2.5",
       "La línea 2 del archivo no se puede leer: la celda 3 (sucursal del cliente) no es un número entero: "
       "\"2.5\"."},
      {"a client id past a LONG", "R-9;2147483648",
       "La línea 2 del archivo no se puede leer: la celda 2 (cliente) es demasiado grande: \"2147483648\"."},
      {"a quantity too large for its column", "R-9;10;2;;;;;P001;12345678901234",
       "La línea 2 del archivo no se puede leer: la celda 9 (cantidad del producto 1) es demasiado grande: "
       "\"12345678901234\"."},
      {"a NUL", std::string("R-9;10;2;;nota\0rota", 19), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("malo.csv", {kFirst, c.bad, kSecond});
    const std::vector<std::string> before = everything();
    import({"malo.csv"});
    std::vector<std::string> refusals = boxes();
    ASSERT_EQ(refusals.size(), 1u) << shown();
    // An empty text marks the NUL case, for which only the start of the box is checked and not the
    // reason given.
    if (!std::string(c.text).empty()) {
      EXPECT_EQ(refusals[0], c.text + "|Archivo: malo.csv|No se importó ningún comprobante.");
    } else {
      EXPECT_EQ(refusals[0].rfind("La línea 2 del archivo no se puede leer: ", 0), 0u) << refusals[0];
    }
    EXPECT_EQ(shown().find("FIN PROCESO"), std::string::npos);
    EXPECT_EQ(everything(), before);
  }
}

TEST_F(ImportarCbtesTest, ALineLongerThanTheReadersRecordIsNamedAndNothingIsPosted) {
  writeFile("largo.csv", {kFirst, "R-9;10;2;" + std::string(2100, 'x'), kSecond});
  import({"largo.csv"});
  std::vector<std::string> refusals = boxes();
  ASSERT_EQ(refusals.size(), 1u) << shown();
  EXPECT_NE(refusals[0].find("línea 2"), std::string::npos) << refusals[0];
  EXPECT_NE(refusals[0].find("largo.csv"), std::string::npos) << refusals[0];
  EXPECT_EQ(rows("Cbtes") + rows("Cbtes_Items") + rows("Cbtes_Lotes"), 0);
  // The two ids from SetUp are still the only ones, so no transaction number was used up by the
  // refused file.
  EXPECT_EQ(rows("Transacciones"), 2);
}

TEST_F(ImportarCbtesTest, ARowTheDatabaseRefusesInTheMiddleLeavesTheDatabaseAsItWas) {
  struct Case {
    const char* what;
    std::string setUp;
    bool voucherBox;  // the voucher itself was refused: "ERROR AL AGREGAR CBTE" first
    std::string text;
  };
  // Both cases strike at the second voucher, when the first, with id 41, is already written. The
  // planted product line has id 42 because that is the number the second voucher will get. The
  // whole posting has to be taken back, not just the failing row.
  const Case cases[] = {
      {"a product line some other program left under the second voucher's id",
       "INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea) VALUES (42, 1)", false,
       "La línea 2 del archivo no se pudo registrar: Cbtes_Items: UNIQUE constraint failed: Cbtes_Items.Id_Trans, "
       "Cbtes_Items.Nro_Linea."},
      {"a voucher the database refuses",
       "CREATE TRIGGER refuse BEFORE INSERT ON Cbtes WHEN NEW.Remito_Nro = 'R-0002' BEGIN SELECT RAISE(ABORT, "
       "'remito bloqueado'); END",
       true, "La línea 2 del archivo no se pudo registrar: Cbtes: remito bloqueado."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    executeRaw(c.setUp);
    writeFile("lote.csv", {kFirst, kSecond, kThird});
    // Taken after the case's own setup, so the planted product line belongs to the expected state
    // and must survive the failed import.
    const std::vector<std::string> before = everything();
    import({"lote.csv"});
    std::vector<TranscriptEntry> shownBoxes = messages(user_);
    // The question and the separator are the first two boxes and the refusal is the last. A
    // refused voucher adds its own box between them, at index 2.
    ASSERT_EQ(shownBoxes.size(), c.voucherBox ? 4u : 3u) << shown();
    if (c.voucherBox) {
      EXPECT_EQ(shownBoxes[2].text, "ERROR AL AGREGAR CBTE");
      EXPECT_EQ(shownBoxes[2].caption, "");
    }
    EXPECT_EQ(shownBoxes.back().caption, "Error");
    EXPECT_EQ(shownBoxes.back().text.substr(0, shownBoxes.back().text.find('|')), c.text);
    EXPECT_EQ(everything(), before);
    // Both leftovers go before the next case: the planted line would block id 42 again, and the
    // trigger would refuse R-0002. The first case creates no trigger, hence IF EXISTS.
    execute("DELETE FROM Cbtes_Items");
    execute("DROP TRIGGER IF EXISTS refuse");
  }
}

TEST_F(ImportarCbtesTest, ATakenBatchNumberGetsTheTimeAndTwoRunsFillOneBatch) {
  execute("INSERT INTO Cbtes_Lotes (Lote, Descripcion) VALUES ('PED-77', 'otro lote')");
  writeFile("uno.csv", {kFirst, kSecond});
  writeFile("dos.csv", {kThird});
  import({"uno.csv", "dos.csv"});

  // Each file ends with its own closing box, but the second goes on with the batch the first one
  // opened. Two vouchers and one more give the 3.00 below, under the number with the time added.
  EXPECT_EQ(boxes("FIN PROCESO").size(), 2u) << shown();
  // The batch that had the number is left as it was.
  EXPECT_EQ(sqlRows("SELECT Lote, Descripcion, Cantidad FROM Cbtes_Lotes ORDER BY Lote"),
            (std::vector<std::string>{"PED-77|otro lote|0.00",
                                      "PED-77-10:30:00|IMPORTACION LOTE DE CBTES: PED-77-10:30:00|3.00"}));
  EXPECT_EQ(sqlRows("SELECT Id_Trans, Lote FROM Cbtes ORDER BY Id_Trans"),
            (std::vector<std::string>{"41|PED-77-10:30:00", "42|PED-77-10:30:00", "43|PED-77-10:30:00"}));
}

TEST_F(ImportarCbtesTest, WithCommasAQuotedCommaStillCutsTheCell) {
  // The long note holds a comma between quotes: it cuts the cell all the
  // same, and the cells after it move one place (the product id becomes
  // " urgente", which names no product, so no line is written).
  writeFile("comas.csv", {"R-1,10,2,OC-1,nota;con punto y coma,01/02/2024,\"Pedido, urgente\""});
  import({"comas.csv"}, 1);
  EXPECT_EQ(boxes("FIN PROCESO").size(), 1u) << shown();
  // 01/02/2024 is read with the day first, so it is stored as the first of February. Observacion
  // holds only "Pedido", the part before the quoted comma.
  EXPECT_EQ(sqlRows("SELECT Nota_Part2, Fecha_Estimada, Observacion FROM Cbtes"),
            std::vector<std::string>{"nota;con punto y coma|2024-02-01|Pedido"});
  EXPECT_EQ(rows("Cbtes_Items"), 0);
  // Moved into the date's place, a text is refused instead of read as no date.
  writeFile("comas.csv", {"R-1,10,2,OC-1,\"Llamar, luego\",01/02/2024"});
  import({"comas.csv"}, 1);
  // The quoted comma makes " luego" cell 6, where the date belongs. Its leading blank shows in the
  // box because only trailing blanks are cut from a cell.
  EXPECT_EQ(boxes(), std::vector<std::string>{"La línea 1 del archivo no se puede leer: la celda 6 (fecha) no es una fecha "
                                              "dd/mm/aaaa: \" luego\".|Archivo: comas.csv|No se importó ningún "
                                              "comprobante."});
}

TEST_F(ImportarCbtesTest, AFileWithoutVoucherLinesMakesAnEmptyBatch) {
  // Three ways of having no voucher number: a blank line, an empty first cell, and a first cell
  // that is empty once its quotes are dropped. The run still ends well and leaves a batch that
  // counts 0.
  writeFile("vacio.csv", {"", ";solo;celdas", "\"\";10"});
  import({"vacio.csv"});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado con éxito."});
  EXPECT_EQ(sqlRows("SELECT Lote, Cantidad FROM Cbtes_Lotes"), std::vector<std::string>{"PED-77|0.00"});
  EXPECT_EQ(rows("Cbtes"), 0);
}

TEST_F(ImportarCbtesTest, TwoImportsAtOnceNeverShareATransactionId) {
  writeFile("lote.csv", {kFirst, kSecond, kThird});
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    // The lambda captures nothing, so no thread reaches the fixture's user. Each has its own
    // scripted user, made current for that thread by the scope, and its own database connection,
    // which it closes before it ends.
    threads.emplace_back([] {
      ScriptedUser user;
      UserScope scope(user);
      // Each waits for the other's posting to end instead of failing at once.
      threadConnection()->setLockTimeout(20000);
      options(user);
      user.press("&Procesar").answer(1).answer(2).file("lote.csv");
      ImportarCbtes procedure;
      runProcedure([&] { procedure.Run(); });
      closeThreadConnection();
    });
  }
  // Both threads must have ended before the tables are read, and a joinable std::thread that is
  // destroyed ends the program.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(sqlRows("SELECT Id_Trans FROM Transacciones WHERE Id_Trans > 40 ORDER BY Id_Trans"),
            (std::vector<std::string>{"41", "42", "43", "44", "45", "46"}));
  // The grouped query that follows does not depend on which run came first. One batch holds 41 to
  // 43 and the other 44 to 46; 41 and 44 both leave 2 when divided by 3, and a span of 2 over
  // three vouchers means that the ids are consecutive.
  EXPECT_EQ(sqlCount("SELECT COUNT(DISTINCT Id_Trans) FROM Cbtes"), 6);
  // One batch per run, each with its own three vouchers.
  EXPECT_EQ(sqlRows("SELECT COUNT(*), MIN(Id_Trans) % 3, MAX(Id_Trans) - MIN(Id_Trans) FROM Cbtes GROUP BY Lote"),
            (std::vector<std::string>{"3|2|2", "3|2|2"}));
  EXPECT_EQ(sqlRows("SELECT Cantidad FROM Cbtes_Lotes"), (std::vector<std::string>{"3.00", "3.00"}));
}

TEST_F(ImportarCbtesTest, AnUnknownTypeOpensThePickerOfDeliveryTypes) {
  ImportarCbtes procedure;
  user_ = ScriptedUser();
  // "XX" is no known type, so leaving the field opens the picker, and the row picked replaces what
  // was typed.
  user_.set("Loc:Id_Tipo_Cbte", "XX").pickRow("REM");
  user_.press("&Salir");
  runProcedure([&] { procedure.Run(); });
  EXPECT_EQ(procedure.Loc_Id_Tipo_Cbte, "REM");
  // A promotions type is not offered.
  ASSERT_EQ(user_.transcript().size(), 3u) << shown();
  EXPECT_EQ(user_.transcript()[2].result, "REM");
  // A new user starts the second run with an empty script and transcript. CUP is not among the
  // rows offered, so the pick changes nothing and the field keeps "XX".
  user_ = ScriptedUser();
  user_.set("Loc:Id_Tipo_Cbte", "XX").pickRow("CUP");
  user_.press("&Salir");
  ImportarCbtes second;
  runProcedure([&] { second.Run(); });
  EXPECT_EQ(second.Loc_Id_Tipo_Cbte, "XX");
}

TEST_F(ImportarCbtesTest, TheDateAndItsCalendarHintAtF3InTheirTipsOnly) {
  ImportarCbtes procedure;
  user_ = ScriptedUser();
  user_.press("&Salir");
  runProcedure([&] { procedure.Run(); });
  // The hint must stand in the tip of both controls, and msg must stay empty.
  for (int control : {7, 8}) {
    EXPECT_EQ(procedure.window().control(control).tip, "Presione F3 para ver el calendario.") << control;
    EXPECT_EQ(procedure.window().control(control).msg, "") << control;
  }
}

}  // namespace
}  // namespace tolv
