// The IAF deposits import as a person runs it: the line's fields, the
// deposit on the member's salary account (made when missing), the members
// the file leaves out, the lines that are no deposit, the button that opens
// the opening balances, and runs that fail leaving the database as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_accounts/importar_archivos_iaf.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/member_accounts/member_loads_fixture.h"

namespace tolv {
namespace {

const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch5 = makeDate(3, 5, 2024);

// A line of the IAF's file: 12 characters not read, the amount's 11 digits,
// 3 not read, the document's 10, the name's 40 and 14 not read.
std::string iafLine(const std::string& amount, const std::string& document, const std::string& name) {
  return "000000000001" + amount + "ABC" + document + alignLeft(name, 40) + "XXXXXXXXXXXXXX";
}

TEST(DepositLineTest, TheFieldsStandAtTheirPositions) {
  struct Case {
    std::string line;
    const char* amount;
    int64_t document;
    const char* documentText;
    const char* name;
  } cases[] = {
      {iafLine("00000002550", "0020111222", "PEREZ JUAN"), "25.50", 20111222, "0020111222", "PEREZ JUAN"},
      {iafLine("12345678901", "  30000002", ""), "123456789.01", 30000002, "  30000002", ""},
      // A field the line does not reach is blank: an amount or document of 0.
      {"000000000001000000001", "0.01", 0, "          ", ""},
      {"", "0.00", 0, "          ", ""},
  };
  for (const Case& c : cases) {
    iaf::LineReading reading = iaf::readDepositLine(c.line);
    ASSERT_TRUE(reading.line) << c.line << ": " << reading.problem;
    EXPECT_EQ(reading.line->amount.toString(), c.amount) << c.line;
    EXPECT_EQ(reading.line->document, c.document) << c.line;
    EXPECT_EQ(reading.line->documentText, c.documentText) << c.line;
    EXPECT_EQ(clip(reading.line->name), c.name) << c.line;
  }
}

TEST(DepositLineTest, ALineThatHoldsNoDepositSaysWhy) {
  struct Case {
    std::string line;
    const char* problem;
  } cases[] = {
      {iafLine("00000002550", "0020111222", "PEREZ JUAN") + "X", "tiene 91 caracteres, más de 90"},
      {iafLine("0000000255O", "0020111222", "PEREZ JUAN"), "el importe \"0000000255O\" no es un número"},
      {iafLine("-0000002550", "0020111222", "PEREZ JUAN"), "el importe \"-0000002550\" no es un número"},
      {iafLine("00000002550", "20-111222 ", "PEREZ JUAN"), "el documento \"20-111222\" no es un número"},
  };
  for (const Case& c : cases) {
    iaf::LineReading reading = iaf::readDepositLine(c.line);
    EXPECT_FALSE(reading.line) << c.line;
    EXPECT_EQ(reading.problem, c.problem) << c.line;
  }
  // Trailing blanks do not count.
  EXPECT_TRUE(iaf::readDepositLine(iafLine("00000002550", "0020111222", "PEREZ JUAN") + "   ").line);
}

class IafImportTest : public MemberLoadsTest {
 protected:
  void SetUp() override {
    MemberLoadsTest::SetUp();
    addPerson(1, "S-0001", "PEREZ JUAN", 20111222);
    addPerson(2, "S-000222", "GOMEZ ANA", 30000002);
    addPerson(3, "S-0003", "LOPEZ RAUL", 40000003);
    addPerson(4, "S-0004", "RUIZ ELSA", 50000004, 0);
    addAccount(11, 1, kSalaryAccount, "1-0001", "HABERES PEREZ JUAN");
    addAccount(12, 2, kSavingsType, "5-0002", "CAJA AHORRO GOMEZ ANA");
    addAccount(13, 3, kSalaryAccount, "1-0003", "HABERES LOPEZ RAUL");
    addAccount(14, 4, kSalaryAccount, "1-0004", "HABERES RUIZ ELSA");
    execute("UPDATE Bancos_Ctas SET Limite_Credito = 999");
  }
  void writeFile(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_EQ(writeFileBytes("iaf.txt", utf8ToCp1252(text)), 0);
  }
  // The window's options, "&Procesar", "&Si" and the file.
  void import(ImportarArchivosIAF& procedure) {
    play(procedure, ScriptedUser()
                        .set("Loc:Id_Tipo_Cbte", "CSAL")
                        .set("Loc:FechaDesde", std::to_string(kMarch1))
                        .set("Loc:Fecha_Acreditacion", std::to_string(kMarch5))
                        .set("Loc:Pedido", "IAF-0324")
                        .press("&Procesar")
                        .answer(1)
                        .file("iaf.txt"));
  }
};

TEST_F(IafImportTest, EachDepositIsALineOfOneVoucherOnTheMembersSalaryAccount) {
  const std::string perez = iafLine("00000002550", "0020111222", "PEREZ JUAN");
  const std::string gomez = iafLine("00000010000", "0030000002", "GOMEZ ANA");
  const std::string tooLong = perez + "X";
  const std::string nobody = iafLine("00000000500", "0099999999", "NADIE");
  writeFile({perez, gomez, tooLong, nobody});
  ImportarArchivosIAF procedure;
  import(procedure);

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(boxes(""), std::vector<std::string>{"Error al ingresar la Cta.Haberes al socio NRO DOCUMENTO: 99999999"});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado."});
  EXPECT_EQ(rows("SELECT Lote, Nro_Error, Id_Trans, Id_Cliente, Linea, Mensaje, Importe FROM Cbtes_Lotes_Errores "
                 "ORDER BY Nro_Error"),
            (std::vector<std::string>{
                "IAF-0324|1|1|0|" + gomez + "|Cuenta del socio inexistente. Doc.Nro.: 0030000002|100.00",
                "IAF-0324|2|1|0|" + tooLong +
                    "|La línea 3 del archivo iaf.txt tiene 91 caracteres, más de 90: no se importa.|0.00",
                "IAF-0324|3|1|0|" + nobody + "|Cuenta del socio inexistente. Doc.Nro.: 0099999999|5.00",
                // The active member with a salary account the file left out;
                // the member who left is not listed.
                "IAF-0324|4|1|3||Haberes Socio Doc.Nro.: 40000003 LOPEZ RAUL Cta.Nro.: 13 no informado por el "
                "IAF|0.00"}));
  // The member without a salary account has one now, with his deposit.
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Cuenta_Nro, Activa, Id_Moneda, Descripcion, Id_Cliente, Id_Bco_Cta_Tipo, "
                 "Fecha_Alta, Limite_Credito, Id_Cta_Contable FROM Bancos_Ctas WHERE Id_Cta_Banco > 14"),
            std::vector<std::string>{"15|S-0002/1|1|PES|CH GOMEZ ANA|2|1|2024-04-02|0.00|0"});
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Limite_Credito FROM Bancos_Ctas WHERE Id_Cta_Banco <= 14 ORDER BY 1"),
            (std::vector<std::string>{"11|25.50", "12|999.00", "13|999.00", "14|999.00"}));
  EXPECT_EQ(rows("SELECT Id_Trans, Destinatario, Imp_Total, Cantidad_Total, Id_Moneda FROM Cbtes"),
            std::vector<std::string>{"1|TRANSFERENCIA IAF|125.50|2.0000|PES"});
  EXPECT_EQ(rows("SELECT Nro_Linea, Id_Producto, Descripcion_Producto, Importe, Id_Cliente, Id_Cta_Banco, Fecha, "
                 "Observacion FROM Cbtes_Items ORDER BY Nro_Linea"),
            (std::vector<std::string>{
                "1|DEPIAF|DEPOSITO DE HABERES Socio:S-0001  PEREZ JUAN|25.50|1|11|2024-03-05|" + perez,
                "2|DEPIAF|DEPOSITO DE HABERES Socio:S-000222  GOMEZ ANA|100.00|2|15|2024-03-05|" + gomez}));
  // The account made in the run has no ledger account: the total is posted
  // on the other line's account, with both accounting lines.
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Id_Tipo_Mov, Importe, Descripcion FROM Bancos_Ctas_Mov"),
            std::vector<std::string>{"900|1|125.50|TRANSFERENCIA IAF"});
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Importe, Descripcion, Id_Periodo_Caja FROM Valores"),
            std::vector<std::string>{"900|125.50|DEPOSITO EN CUENTA IAF|7"});
  EXPECT_EQ(rows("SELECT Descripcion FROM Valores_Mov"), std::vector<std::string>{"DEPOSITO EN CUENTA IAF"});
  EXPECT_EQ(rows("SELECT Nro_Linea, Id_Cuenta, Debe, Haber FROM Cbtes_Ctas_Contables ORDER BY Nro_Linea"),
            (std::vector<std::string>{"1|5|125.50|0.00", "2|3|0.00|125.50"}));
  EXPECT_EQ(rows("SELECT Lote, Id_Lote_Tipo, Cantidad, Importe FROM Cbtes_Lotes"),
            std::vector<std::string>{"IAF-0324|41|1.00|125.50"});
  EXPECT_EQ(procedure.Loc_Tot.toString(), "3.00");  // the line of 91 characters is not counted
}

// The account made for the first line is the one the second line finds
// (inside the run's posting): both deposits go to it, the later amount is
// its credit limit. With no line on an account that has a ledger account,
// the voucher is posted without accounting lines, and the user is told.
TEST_F(IafImportTest, ADocumentOnTwoLinesPostsBothDepositsOnOneAccount) {
  writeFile({iafLine("00000010000", "0030000002", "GOMEZ ANA"), iafLine("00000002000", "  30000002", "GOMEZ ANA")});
  ImportarArchivosIAF procedure;
  import(procedure);
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Limite_Credito FROM Bancos_Ctas WHERE Id_Cliente = 2 AND Id_Bco_Cta_Tipo = 1"),
            std::vector<std::string>{"15|20.00"});
  EXPECT_EQ(rows("SELECT Nro_Linea, Importe, Id_Cta_Banco FROM Cbtes_Items ORDER BY Nro_Linea"),
            (std::vector<std::string>{"1|100.00|15", "2|20.00|15"}));
  EXPECT_EQ(rows("SELECT Nro_Error, Mensaje FROM Cbtes_Lotes_Errores WHERE Id_Cliente <> 1 AND Id_Cliente <> 3"),
            std::vector<std::string>{"1|Cuenta del socio inexistente. Doc.Nro.: 0030000002"});
  EXPECT_EQ(rows("SELECT Id_Trans, Id_Cta_Banco, Importe FROM Bancos_Ctas_Mov"), std::vector<std::string>{"1|0|120.00"});
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Importe FROM Valores"), std::vector<std::string>{"0|120.00"});
  EXPECT_EQ(count("Cbtes_Ctas_Contables"), "0");
  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{
                                   "El comprobante 301 se registró sin asiento contable: ninguna cuenta de sus líneas "
                                   "tiene su cuenta contable en el plan de cuentas al  1/03/2024."});
}

TEST_F(IafImportTest, AnEmptyFileListsEveryActiveMemberWithASalaryAccount) {
  writeFile({});
  ImportarArchivosIAF procedure;
  import(procedure);
  EXPECT_EQ(count("Cbtes"), "0");
  EXPECT_EQ(rows("SELECT Nro_Error, Id_Trans, Id_Cliente, Mensaje FROM Cbtes_Lotes_Errores ORDER BY Nro_Error"),
            (std::vector<std::string>{
                "1|0|1|Haberes Socio Doc.Nro.: 20111222 PEREZ JUAN Cta.Nro.: 11 no informado por el IAF",
                "2|0|3|Haberes Socio Doc.Nro.: 40000003 LOPEZ RAUL Cta.Nro.: 13 no informado por el IAF"}));
  EXPECT_EQ(rows("SELECT Cantidad, Importe FROM Cbtes_Lotes"), std::vector<std::string>{"0.00|0.00"});
}

TEST_F(IafImportTest, AFailureInTheMiddleLeavesTheDatabaseAsItWas) {
  writeFile({iafLine("00000002550", "0020111222", "PEREZ JUAN"), iafLine("00000010000", "0030000002", "GOMEZ ANA"),
             iafLine("00000001000", "0040000003", "LOPEZ RAUL")});
  executeRaw("CREATE TRIGGER refuse_second_line BEFORE INSERT ON Cbtes_Items WHEN NEW.Nro_Linea = 2 "
             "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END");
  const std::vector<std::string> before = everything();
  ImportarArchivosIAF procedure;
  import(procedure);
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"No se pudo agregar la línea del comprobante 301.|linea "
                                                     "bloqueada|No se importó ningún comprobante."});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{});
  EXPECT_EQ(everything(), before);  // the salary account made on the way included
}

TEST_F(IafImportTest, ALineLongerThanTheRecordIsNamedWithItsFileAndLine) {
  writeFile({iafLine("00000002550", "0020111222", "PEREZ JUAN"), std::string(2500, '1')});
  const std::vector<std::string> before = everything();
  ImportarArchivosIAF procedure;
  import(procedure);
  std::vector<std::string> told = boxes("Error");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("No se pudo leer el archivo a importar después de la línea 1.|Archivo: iaf.txt|", 0), 0u)
      << told[0];
  EXPECT_NE(told[0].find("línea 2"), std::string::npos) << told[0];
  EXPECT_EQ(everything(), before);
}

TEST_F(IafImportTest, TheButtonImportarSaldosRunsTheOpeningBalancesInItsOwnWindow) {
  ImportarArchivosIAF procedure;
  play(procedure, ScriptedUser()
                      .press("Importar Saldos")
                      .set("Loc:Id_Tipo_Cbte", "CSAL")
                      .set("Loc:FechaDesde", std::to_string(kMarch1))
                      .set("Loc:Pedido", "SALDOS")
                      .press("&Procesar")
                      .answer(1));
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado."});
  EXPECT_EQ(rows("SELECT Lote, Descripcion FROM Cbtes_Lotes"),
            std::vector<std::string>{"SALDOS|IMPORTACION LOTE DE CBTES: SALDOS"});
  EXPECT_EQ(count("Cbtes_Lotes_Errores"), "0");  // the IAF's own run never started
}

}  // namespace
}  // namespace tolv
