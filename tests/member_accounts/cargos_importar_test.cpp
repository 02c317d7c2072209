// The charges import as a person runs it: the two line forms and their
// amounts, the member found by document, one voucher per line in one batch,
// the error rows of the lines that cannot be posted, and the runs that fail
// leaving the database as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_accounts/cargos_importar.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/member_accounts/member_accounts_fixture.h"

namespace tolv {
namespace {

// import() types 31 March as the voucher date and 10 April as the crediting date. They differ so
// that the expected rows show which of the two a column takes: Fecha and Fecha_Venc of Cbtes hold
// the first, Fecha of Cbtes_Items the second.
const DayNumber kMarch31 = makeDate(3, 31, 2024);
const DayNumber kApril10 = makeDate(4, 10, 2024);

// A line of the short form: the document, a text up to position 51, then
// the amount's text from position 52 on.
std::string shortLine(const std::string& document, const std::string& amount) {
  // The 46 blanks fill positions 6 to 51, so the document must be exactly five characters, its own
  // blanks included, as in "1 2  ". A shorter or longer one would move the amount off position 52.
  return document + std::string(46, ' ') + amount;
}

// The joined digits are read as cents: "1234,5" becomes 12345 and so 123.45, and "123" is 1.23. In
// "1,234,56" the first two pieces give 1234, hence 12.34, and the 56 takes no part. The last case
// builds the 62-character form from 11 + 43 + 8 characters, with the sign among the last eight:
// -0001000 is -10.00.
TEST(ChargeLineTest, TheLineFormAndTheAmountFollowTheLinesLength) {
  struct Case {
    std::string line;
    const char* document;
    const char* amount;
  } cases[] = {
      // 62 characters: the document at 7 to 11, the amount's cents at 55 to 62.
      {"00000112345CUOTA SOCIAL MARZO 2024                    00012345", "12345", "123.45"},
      // 61 characters (and trailing blanks): the document at 1 to 5, the
      // amount from 52 on, its pieces joined at the commas.
      {"12345 CUOTA SOCIAL MARZO 2024                          123,45    ", "12345", "123.45"},
      {shortLine("54321", "1234,5"), "54321", "123.45"},
      {shortLine("54321", "123"), "54321", "1.23"},
      {shortLine("54321", "1,234,56"), "54321", "12.34"},
      {shortLine("54321", "-25,00"), "54321", "-25.00"},
      {shortLine("1 2  ", "0"), "1 2  ", "0.00"},
      {"000001AB%_'" + std::string(43, 'x') + "-0001000", "AB%_'", "-10.00"},
  };
  for (const Case& c : cases) {
    charges::LineReading reading = charges::readChargeLine(c.line);
    // An empty reading.line has to end the test here, because the next two checks dereference it.
    ASSERT_TRUE(reading.line) << c.line << ": " << reading.problem;
    EXPECT_EQ(reading.line->document, c.document) << c.line;
    EXPECT_EQ(reading.line->amount.toString(), c.amount) << c.line;
  }
}

// The dot is no separator here, so "1.50" is refused where "1,50" would be joined. A lone "-"
// counts as no amount rather than as a bad number. In the 62-character form a blank among the
// amount's eight characters is refused, not skipped.
TEST(ChargeLineTest, ALineWithoutAnAmountSaysWhy) {
  struct Case {
    std::string line;
    const char* problem;
  } cases[] = {
      {"12345 CUOTA", "no llega al importe (posición 52)"},
      {shortLine("12345", "12,3A"), "el importe \"12,3A\" no es un número"},
      {shortLine("12345", "1.50"), "el importe \"1.50\" no es un número"},
      {shortLine("12345", "-"), "no tiene importe"},
      {"00000112345" + std::string(43, 'x') + "0001 234", "el importe \"0001 234\" no es un número"},
  };
  for (const Case& c : cases) {
    charges::LineReading reading = charges::readChargeLine(c.line);
    EXPECT_FALSE(reading.line) << c.line;
    EXPECT_EQ(reading.problem, c.problem) << c.line;
  }
}

TEST(MemberSearchTest, TheSmallestNumberHoldingTheDocumentAndItsSuffixIsTheMember) {
  // Three of these numbers contain 12345-00: 0012345-00, 12345-001 and 12345-00. The answer
  // expected is 7, whose number was added first and is also the smallest as text.
  charges::MemberSearch members;
  // In ascending order of the number, as the statement gives them.
  members.add(7, "0012345-00");
  members.add(3, "12345-001");
  members.add(9, "12345-00");
  members.add(4, "9%_'x-00");
  members.add(5, "ab1%5-00");
  members.add(6, "x12345-01");
  EXPECT_EQ(members.find("12345"), 7);
  // Four characters find nothing, although 9%_'x-00 holds them right before its suffix. With the 9
  // in front they are five, and the next line finds member 4. A result of 0 means no member.
  EXPECT_EQ(members.find("%_'x"), 0);
  EXPECT_EQ(members.find("9%_'x"), 4);
  EXPECT_EQ(members.find("AB1%5"), 5);  // as the database compares text
  EXPECT_EQ(members.find("AB1_5"), 0);  // "_" is itself, not any character
  EXPECT_EQ(members.find("12345-"), 0);
  // Seven characters find nothing, even though the number of member 7 is exactly these followed by
  // -00.
  EXPECT_EQ(members.find("0012345"), 0);
  // This one has five characters, so it fails by its text and not by its length: no number holds
  // 2345- followed by another -00.
  EXPECT_EQ(members.find("2345-"), 0);
}

// Runs the import's window with a scripted user over a database holding three active members. A
// test writes its file with writeFile(), calls import() and then compares rows and boxes;
// everything() serves the run that must leave no change.
class ChargesImportTest : public MemberAccountsTest {
 protected:
  void SetUp() override {
    MemberAccountsTest::SetUp();
    // The first voucher takes 701, so three vouchers use 701 to 703 and leave 704 here.
    // Compromete_Remitos = 1 is what puts the type in the picker's list.
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Proximo_Nro, Compromete_Remitos) VALUES "
            "('CARG', 'Cargos a socios', 701, 1)");
    execute("INSERT INTO Cbtes_Lotes_Tipos (Id_Lote_Tipo, Descripcion) VALUES (31, 'Cargos')");
    execute("INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('CUOTA', 'CUOTA SOCIAL')");
    // Each number is a five-character document plus -00, so a file line with 11111 finds member 1.
    // The name is what the voucher keeps as Destinatario.
    activeMember(1, "11111-00", "PEREZ JUAN");
    activeMember(2, "22222-00", "GOMEZ ANA");
    activeMember(3, "33333-00", "LOPEZ RAUL");
  }
  // The UPDATE needs the row that addMember() has just inserted. `active` is a number and not a
  // bool because 0 and 7 must give different errors: a member who has left, and a mark that is not
  // known.
  static void activeMember(int32_t id, const std::string& number, const std::string& name, int active = 1) {
    addMember(id, number, name);
    execute("UPDATE Clientes SET Activo = " + std::to_string(active) + " WHERE Id_Cliente = " + std::to_string(id));
  }
  // Every line gets its CRLF, the last one too, and an empty list gives a file of no bytes. The
  // text is turned from UTF-8 into code page 1252 before it is written.
  void writeFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // ASSERT_EQ returns from writeFile() alone: a failed write marks the test as failed, but the
    // test that called it goes on.
    ASSERT_EQ(writeFileBytes(name, utf8ToCp1252(text)), 0);
  }
  // The window's options, "&Procesar", "&Si" and the file.
  // Returns the boxes shown while the database's write lock was held.
  std::vector<std::string> import(CargosImportar& procedure, const std::string& file,
                                  const std::string& product = "CUOTA") {
    user_ = ScriptedUser();
    // The dates are typed as day numbers in text. The order of the last three steps follows the
    // run: the button starts it, answer(1) confirms it and file() names the file when it is asked
    // for.
    user_.set("Loc:Id_Tipo_Cbte", "CARG")
        .set("Loc:FechaDesde", std::to_string(kMarch31))
        .set("Loc:Fecha_Acreditacion", std::to_string(kApril10))
        .set("Loc:Id_Lote_Tipo", "31")
        .set("Loc:Pedido", "CARGOS-0324")
        .set("Loc:Id_Producto", product)
        .press("&Procesar")
        .answer(1)
        .file(file);
    LockProbingUser probing(user_);
    {
      UserScope scope(probing);
      runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
    }
    // The run was driven by `probing`, so its state is put back into user_, where the tests look
    // afterwards, as with user_.printTranscript().
    user_ = probing;
    return probing.shownUnderLock;
  }
  // Every row a run may write, to compare a database before and after.
  static std::vector<std::string> everything() {
    // The table's name goes before each row, so that a row is not taken for an equal one of
    // another table. Cbtes_Tipos is among them because posting moves its Proximo_Nro.
    std::vector<std::string> all;
    for (const char* table : {"Cbtes_Lotes", "Cbtes_Lotes_Errores", "Transacciones", "Cbtes", "Cbtes_Items",
                              "Cbtes_Tipos"}) {
      for (const std::string& row : rows(std::string("SELECT * FROM ") + table)) all.push_back(table + ("|" + row));
    }
    return all;
  }
};

TEST_F(ChargesImportTest, ThreeLinesAreThreeVouchersOfOneBatch) {
  writeFile("cargos.txt", {shortLine("11111", "10,00"), shortLine("22222", "20,00"), shortLine("33333", "30,00")});
  CargosImportar procedure;
  import(procedure, "cargos.txt");

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado."});
  // Cantidad is the number of vouchers and Importe their sum, 10 + 20 + 30. Both ends of the
  // batch's period are the voucher date, while its own Fecha is neither of the dates typed.
  EXPECT_EQ(rows("SELECT Lote, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad, Importe "
                 "FROM Cbtes_Lotes"),
            std::vector<std::string>{
                "CARGOS-0324|31|IMPORTACION LOTE DE CBTES: CARGOS-0324|2024-04-02|2024-03-31|2024-03-31|3.00|60.00"});
  EXPECT_EQ(rows("SELECT Id_Trans, Comprobante_Nro, Id_Cliente, Destinatario, Imp_Total, Id_Moneda, Lote, Fecha, "
                 "Fecha_Venc, Periodo_Iva, Fecha_Imputacion FROM Cbtes WHERE Id_Tipo_Cbte = 'CARG' ORDER BY Id_Trans"),
            (std::vector<std::string>{
                "1|701|1|PEREZ JUAN|10.00|PES|CARGOS-0324|2024-03-31|2024-03-31|2024-03-31|",
                "2|702|2|GOMEZ ANA|20.00|PES|CARGOS-0324|2024-03-31|2024-03-31|2024-03-31|",
                "3|703|3|LOPEZ RAUL|30.00|PES|CARGOS-0324|2024-03-31|2024-03-31|2024-03-31|"}));
  // Every voucher has a single item, so Nro_Linea starts again at 1 for each. The item carries the
  // crediting date, unlike its voucher.
  EXPECT_EQ(rows("SELECT Id_Trans, Nro_Linea, Id_Producto, Descripcion_Producto, Precio_Unitario, Importe, "
                 "Id_Cliente, Id_Cta_Banco, Estado, Fecha FROM Cbtes_Items ORDER BY Id_Trans"),
            (std::vector<std::string>{"1|1|CUOTA|CUOTA SOCIAL|10.00000|10.00|1|0|A|2024-04-10",
                                      "2|1|CUOTA|CUOTA SOCIAL|20.00000|20.00|2|0|A|2024-04-10",
                                      "3|1|CUOTA|CUOTA SOCIAL|30.00000|30.00|3|0|A|2024-04-10"}));
  EXPECT_EQ(rows("SELECT Proximo_Nro FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'CARG'"), std::vector<std::string>{"704"});
  for (const char* table : {"Bancos_Ctas_Mov", "Valores", "Valores_Mov", "Cbtes_Ctas_Contables", "Cbtes_Lotes_Errores"})
    EXPECT_EQ(count(table), "0") << table;
  // Loc_Tot counts charges, not money: 3 lines, where the batch amounts to 60.00.
  EXPECT_EQ(procedure.Loc_Tot.toString(), "3.00");
  EXPECT_NE(user_.printTranscript().find("report: CBTES_LOTES$RPT: "), std::string::npos) << user_.printTranscript();
}

// Of seven lines, three become vouchers (11111, 22222 and 33333), three become error rows and the
// blank one becomes nothing. An unknown or inactive member therefore does not stop the run, unlike
// an amount that cannot be read.
TEST_F(ChargesImportTest, ALineThatCannotBePostedIsAnErrorRowOfTheBatch) {
  activeMember(4, "44444-00", "RUIZ ELSA", 0);
  activeMember(5, "55555-00", "DIAZ EVA", 7);
  writeFile("cargos.txt", {shortLine("99999", "5,00"), shortLine("11111", "10,00"), shortLine("44444", "15,00"),
                           shortLine("22222", "0"), "", shortLine("55555", "-2,50"), shortLine("33333", "-30,00")});
  CargosImportar procedure;
  import(procedure, "cargos.txt");

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  // Id_Trans in an error row is that of the last voucher posted before it: 0 for the first line, 1
  // after the voucher of 11111, 2 after the one of 22222. Id_Cliente is 0 when no member was
  // found.
  EXPECT_EQ(rows("SELECT Lote, Nro_Error, Id_Trans, Id_Cliente, Linea, Mensaje, Importe FROM Cbtes_Lotes_Errores "
                 "ORDER BY Nro_Error"),
            (std::vector<std::string>{
                "CARGOS-0324|1|0|0|" + shortLine("99999", "5,00") + "|Socio inexistente. Doc.Nro.: 99999|5.00",
                "CARGOS-0324|2|1|4|" + shortLine("44444", "15,00") + "|Socio dado de Baja. Doc.Nro.: 44444|15.00",
                "CARGOS-0324|3|2|5|" + shortLine("55555", "-2,50") +
                    "|Socio con marca de activo desconocida (7). Doc.Nro.: 55555|-2.50"}));
  // The charge of 0 is a voucher without a line; a negative one keeps its sign.
  EXPECT_EQ(rows("SELECT C.Id_Cliente, C.Imp_Total, COUNT(I.Id_Trans) FROM Cbtes C LEFT JOIN Cbtes_Items I "
                 "ON I.Id_Trans = C.Id_Trans GROUP BY C.Id_Trans, C.Id_Cliente, C.Imp_Total ORDER BY C.Id_Trans"),
            (std::vector<std::string>{"1|10.00|1", "2|0.00|0", "3|-30.00|1"}));
  // The batch adds up the posted vouchers alone: 10.00 + 0.00 - 30.00 is -20.00 in 3 vouchers.
  // Loc_Tot also counts the error rows, hence 6.
  EXPECT_EQ(rows("SELECT Cantidad, Importe FROM Cbtes_Lotes"), std::vector<std::string>{"3.00|-20.00"});
  EXPECT_EQ(procedure.Loc_Tot.toString(), "6.00");  // the blank line holds no charge
}

TEST_F(ChargesImportTest, AFailureInTheMiddleLeavesTheDatabaseAsItWas) {
  writeFile("cargos.txt", {shortLine("99999", "5,00"), shortLine("11111", "10,00"), shortLine("22222", "20,00"),
                           shortLine("33333", "30,00")});
  // The trigger lets member 1's item in and refuses member 2's, so the failure comes with a
  // voucher already numbered 701; the message naming 702 shows it. The line reported is 3, since
  // lines are counted in the file and 99999 came first.
  executeRaw("CREATE TRIGGER refuse_second BEFORE INSERT ON Cbtes_Items WHEN NEW.Id_Cliente = 2 "
             "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END");
  const std::vector<std::string> before = everything();
  CargosImportar procedure;
  // The posting is rolled back before the box is shown.
  EXPECT_EQ(import(procedure, "cargos.txt"), std::vector<std::string>{});

  EXPECT_EQ(boxes("Error"),
            std::vector<std::string>{"La línea 3 del archivo no se pudo registrar.|No se pudo agregar la línea del "
                                     "comprobante 702.|linea bloqueada|Archivo: cargos.txt|No se importó ningún "
                                     "comprobante."});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{});
  // This covers the batch, the error row of 99999, the voucher of 11111 and the counter, which
  // must be back at 701.
  EXPECT_EQ(everything(), before);
}

// The second amount has a letter O for a zero. The first line is good and still must not be
// posted, so one unreadable amount refuses the whole file.
TEST_F(ChargesImportTest, ABadLineIsNamedAndNothingIsPosted) {
  writeFile("cargos.txt", {shortLine("11111", "10,00"), shortLine("22222", "2O,00")});
  CargosImportar procedure;
  EXPECT_EQ(import(procedure, "cargos.txt"), std::vector<std::string>{});
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"La línea 2 del archivo no es un cargo: el importe \"2O,00\" no "
                                                     "es un número.|Archivo: cargos.txt|No se importó ningún "
                                                     "comprobante."});
  EXPECT_EQ(count("Cbtes_Lotes"), "0");
  EXPECT_EQ(count("Cbtes"), "0");
}

TEST_F(ChargesImportTest, ALineLongerThanTheRecordIsNamedWithItsFileAndLine) {
  writeFile("cargos.txt", {shortLine("11111", "10,00"), std::string(2500, '1')});
  CargosImportar procedure;
  import(procedure, "cargos.txt");
  std::vector<std::string> told = boxes("Error");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("No se pudo leer el archivo a importar después de la línea 1.|Archivo: cargos.txt|", 0), 0u)
      << told[0];
  EXPECT_NE(told[0].find("línea 2"), std::string::npos) << told[0];
  EXPECT_EQ(count("Cbtes_Lotes"), "0");
}

// A file without lines is not an error: the run ends with its usual box and leaves a batch row
// with 0 vouchers and 0.00.
TEST_F(ChargesImportTest, AnEmptyFileIsABatchWithoutVouchers) {
  writeFile("cargos.txt", {});
  CargosImportar procedure;
  import(procedure, "cargos.txt");
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado."});
  EXPECT_EQ(rows("SELECT Lote, Cantidad, Importe FROM Cbtes_Lotes"),
            std::vector<std::string>{"CARGOS-0324|0.00|0.00"});
}

TEST_F(ChargesImportTest, AProductThatDoesNotExistPostsNothing) {
  writeFile("cargos.txt", {shortLine("11111", "10,00")});
  CargosImportar procedure;
  import(procedure, "cargos.txt", "NOHAY");
  EXPECT_EQ(boxes("Error"),
            std::vector<std::string>{"No existe el producto \"NOHAY\".|No se importó ningún comprobante."});
  EXPECT_EQ(count("Cbtes_Lotes"), "0");
}

// Member 4's number read as a pattern would also fit the first document, and its 4 comes before 5,
// so finding 5 shows a literal comparison. The second document differs from 5's in its first
// character alone and is unknown. Its apostrophe must reach the error row unchanged.
TEST_F(ChargesImportTest, ADocumentWithPatternCharactersMatchesOnlyItself) {
  activeMember(4, "0%%%%-00", "COMODIN");
  activeMember(5, "0%1_'-00", "LITERAL");
  writeFile("cargos.txt", {shortLine("0%1_'", "1,00"), shortLine("1%1_'", "2,00")});
  CargosImportar procedure;
  import(procedure, "cargos.txt");
  EXPECT_EQ(rows("SELECT Id_Cliente, Imp_Total FROM Cbtes"), std::vector<std::string>{"5|1.00"});
  EXPECT_EQ(rows("SELECT Nro_Error, Mensaje FROM Cbtes_Lotes_Errores"),
            std::vector<std::string>{"1|Socio inexistente. Doc.Nro.: 1%1_'"});
}

TEST_F(ChargesImportTest, UnknownCodesOpenTheirPickersAndTheVoucherTypesAreThoseThatMoveDeliveryNotes) {
  struct Case {
    const char* pick;
    const char* chosen;
  } cases[] = {{"CARG", "CARG"}, {"NDI", "ZZ"}};  // NDI moves no delivery notes: not in the list
  for (const Case& c : cases) {
    CargosImportar procedure;
    user_ = ScriptedUser();
    // ZZ and 99 are codes that do not exist, so entering them opens a picker; the product's is
    // opened by its button instead. Picking NDI finds no such row, and the field keeps the ZZ
    // typed.
    user_.set("Loc:Id_Tipo_Cbte", "ZZ").pickRow(c.pick);
    user_.press("?CALLLOOKUP:3").pickRow("CUOTA");
    user_.set("Loc:Id_Lote_Tipo", "99").pickRow("31");
    user_.press("&Salir");
    UserScope scope(user_);
    runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
    EXPECT_EQ(procedure.Loc_Id_Tipo_Cbte, c.chosen) << c.pick;
    EXPECT_EQ(procedure.Loc_Id_Producto, "CUOTA");
    EXPECT_EQ(procedure.Loc_Id_Lote_Tipo, 31);
  }
}

TEST_F(ChargesImportTest, BothDatesAndTheirCalendarsHintAtF3InTipAndStatusText) {
  CargosImportar procedure;
  user_ = ScriptedUser();
  user_.press("&Salir");
  {
    UserScope scope(user_);
    runProcedure([&] { procedure.Run(); });
  }
  const std::string hint = "Presione F3 para ver el calendario.";
  // Controls 7 and 8, 10 and 11 are the two dates with their calendar buttons. Control 3, checked
  // below, shows that the hint is not spread over the whole window.
  for (int control : {7, 8, 10, 11}) {
    EXPECT_EQ(procedure.window().control(control).tip, hint) << control;
    EXPECT_EQ(procedure.window().control(control).msg, hint) << control;
  }
  // The voucher type's own texts are left as they are.
  EXPECT_EQ(procedure.window().control(3).tip, "Nro de Tipo de Comprobante");
  EXPECT_EQ(procedure.window().control(3).msg, "Nro de Tipo de Comprobante");
}

}  // namespace
}  // namespace tolv
