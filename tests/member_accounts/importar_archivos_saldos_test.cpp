// The opening-balances load as a person runs it: the staging rows checked
// and posted as one voucher of a new batch, the error rows of the rows that
// fail, the open cash period, and a run that fails leaving the database as
// it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_accounts/importar_archivos_saldos.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "tests/member_accounts/member_loads_fixture.h"

namespace tolv {
namespace {

// Two different dates, so that the expected rows show which option each column takes. The voucher,
// its cash entry and its accounting lines carry March 1. The date of the voucher's line,
// Fecha_Valor and Fecha_Acreditacion carry March 5. With equal dates, a swap of the two options
// would go unnoticed.
const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch5 = makeDate(3, 5, 2024);

// Two members with one salary account each. The tests stage rows that match these pairs, or break
// them on purpose, then run the window through load() and compare the tables and the boxes.
class OpeningBalancesTest : public MemberLoadsTest {
 protected:
  void SetUp() override {
    MemberLoadsTest::SetUp();
    addPerson(1, "S-0001", "PEREZ JUAN", 20111222);
    addPerson(2, "S-0002", "GOMEZ ANA", 20333444);
    addAccount(11, 1, kSalaryAccount, "1-0001", "HABERES PEREZ JUAN");
    addAccount(12, 2, kSalaryAccount, "1-0002", "HABERES GOMEZ ANA");
    // A mark no staged balance uses: an account the run leaves alone still reads 999, so a limit
    // set to 0.00 can be told from one never written.
    execute("UPDATE Bancos_Ctas SET Limite_Credito = 999");
  }
  // The values are joined into the SQL text as they are: name must hold no apostrophe, and balance
  // must be a plain number such as -300.00. The order of the calls matters, since the expected
  // error rows and line numbers follow the order in which the rows were staged.
  static void stage(int32_t account, int32_t member, const std::string& name, int64_t document,
                    const std::string& balance) {
    execute("INSERT INTO Z_Mutual (Id_Cta_Banco, Id_Cliente, Razon_Social, Doc_Nro, Saldo) VALUES (" +
            std::to_string(account) + ", " + std::to_string(member) + ", '" + name + "', " +
            std::to_string(document) + ", " + balance + ")");
  }
  // The window's options, "&Procesar" and "&Si".
  // Returns the boxes shown while the database's write lock was held.
  std::vector<std::string> load(ImportarArchivosSaldos& procedure,
                                const std::function<void(ScriptedUser&)>& more = {}) {
    ScriptedUser script;
    script.set("Loc:Id_Tipo_Cbte", "CSAL")
        .set("Loc:FechaDesde", std::to_string(kMarch1))
        .set("Loc:Fecha_Acreditacion", std::to_string(kMarch5))
        .set("Loc:Pedido", "SALDOS-0324")
        .press("&Procesar");
    // Steps added here fall between "&Procesar" and the answer to the confirmation, which is where
    // the cash period is picked. The script has to be complete before the probing user is built
    // from it.
    if (more) more(script);
    script.answer(1);
    LockProbingUser probing(script);
    {
      UserScope scope(probing);
      runProcedure([&] { GLOBALRESPONSE = procedure.Run(); });
    }
    // Kept after the scope has ended, so that a test can still read the run's transcript from
    // user_.
    user_ = probing;
    return probing.shownUnderLock;
  }
};

TEST_F(OpeningBalancesTest, AnEmptyStagingTableMakesTheBatchAndPostsNothing) {
  ImportarArchivosSaldos procedure;
  load(procedure);
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  // The untitled box tells how many staging rows were read: 0 here, 4 in the next test, rejected
  // rows included.
  EXPECT_EQ(boxes(""), std::vector<std::string>{"0"});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{"Proceso finalizado."});
  EXPECT_EQ(rows("SELECT Lote, Id_Lote_Tipo, Descripcion, Fecha_Desde, Fecha_Hasta, Cantidad, Importe FROM Cbtes_Lotes"),
            std::vector<std::string>{
                "SALDOS-0324|41|IMPORTACION LOTE DE CBTES: SALDOS-0324|2024-03-01|2024-03-01|0.00|0.00"});
  for (const char* table : {"Cbtes", "Cbtes_Items", "Bancos_Ctas_Mov", "Valores", "Valores_Mov",
                            "Cbtes_Ctas_Contables", "Cbtes_Lotes_Errores"})
    EXPECT_EQ(count(table), "0") << table;
  // The batch report is printed even when the batch holds no voucher.
  EXPECT_NE(user_.printTranscript().find("report: CBTES_LOTES$RPT: "), std::string::npos) << user_.printTranscript();
}

TEST_F(OpeningBalancesTest, TheRowsAreOneVoucherPostedOnTheAccountOfItsLinesWithTheFailedChecksAsErrorRows) {
  // Both checks fail on this row, the member and the account. No voucher exists yet, so its two
  // error rows carry Id_Trans 0.
  stage(13, 99, "NADIE", 30555666, "5.00");         // no such member: two error rows, before the voucher
  stage(11, 1, "PEREZ JUAN", 20111222, "1500.50");  // posted
  stage(12, 2, "GOMEZ ANA", 20333444, "0");         // a balance of 0: counted, no line
  // Member 1 exists but account 12 belongs to member 2, so only the account check fails. The
  // voucher was opened by an earlier row, so this error row carries Id_Trans 1 and the member's
  // id.
  stage(12, 1, "PEREZ JUAN", 20111222, "700.00");   // another member's account, the last row
  ImportarArchivosSaldos procedure;
  load(procedure);

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(boxes(""), std::vector<std::string>{"4"});
  EXPECT_EQ(rows("SELECT Lote, Nro_Error, Id_Trans, Id_Cliente, Linea, Mensaje, Importe FROM Cbtes_Lotes_Errores "
                 "ORDER BY Nro_Error"),
            (std::vector<std::string>{"SALDOS-0324|1|0|0||Socio inexistente. Doc.Nro.: 30555666|5.00",
                                      "SALDOS-0324|2|0|0||Cuenta del socio inexistente. Doc.Nro.: 30555666|5.00",
                                      "SALDOS-0324|3|1|1||Cuenta del socio inexistente. Doc.Nro.: 20111222|700.00"}));
  // Cantidad_Total is 2 although the voucher has one line: it counts the rows that passed the
  // checks, the balance of 0 among them. The total is 1500.50, without the rejected 5.00 and
  // 700.00.
  EXPECT_EQ(rows("SELECT Id_Trans, Id_Tipo_Cbte, Comprobante_Nro, Lote, Destinatario, Imp_Total, Imp_Total2, "
                 "Imp_Neto, Cantidad_Total, Id_Moneda, Id_Cliente, Fecha, Fecha_Venc, Fecha_Imputacion FROM Cbtes"),
            std::vector<std::string>{"1|CSAL|301|SALDOS-0324|CARGA SALDOS|1500.50|1500.50|1500.50|2.0000|PES|0|"
                                     "2024-03-01|2024-03-01|2024-03-01"});
  EXPECT_EQ(rows("SELECT Id_Trans, Nro_Linea, Id_Producto, Descripcion_Producto, Precio_Unitario, Importe, "
                 "Id_Cliente, Id_Cta_Banco, Estado, Fecha FROM Cbtes_Items"),
            std::vector<std::string>{
                "1|1|CARGA_SALDOS|SALDO INICIAL Socio:S-0001  PEREZ JUAN|1500.50000|1500.50|1|11|A|2024-03-05"});
  // Every checked account takes its balance as its credit limit; the
  // rejected row changes none.
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Limite_Credito FROM Bancos_Ctas ORDER BY Id_Cta_Banco"),
            (std::vector<std::string>{"11|1500.50", "12|0.00"}));
  // The total is posted on the account of the line, not on the rejected
  // last row's.
  EXPECT_EQ(rows("SELECT Id_Trans, Id_Cta_Banco, Id_Tipo_Mov, Importe, Referencia, Fecha, Fecha_Valor, Descripcion "
                 "FROM Bancos_Ctas_Mov"),
            std::vector<std::string>{"1|900|1|1500.50|301|2024-03-01|2024-03-05|CARGA SALDOS"});
  EXPECT_EQ(rows("SELECT Id_Trans, Id_Cta_Banco, Id_Moneda, Importe, Descripcion, Fecha, Fecha_Emision, "
                 "Fecha_Acreditacion, Fecha_Vto, Id_Periodo_Caja FROM Valores"),
            std::vector<std::string>{
                "1|900|PES|1500.50|CARGA DE SALDOS|2024-03-01|2024-03-01|2024-03-05|2024-03-01|7"});
  EXPECT_EQ(rows("SELECT Descripcion, Fecha, Fecha_Acreditacion, Id_Periodo_Caja FROM Valores_Mov"),
            std::vector<std::string>{"CARGA DE SALDOS|2024-03-01|2024-03-05|7"});
  // One debit and one credit of the same 1500.50, so the entry balances.
  EXPECT_EQ(rows("SELECT Nro_Linea, Id_Cuenta, Debe, Haber, Cod_Cuenta, Fecha FROM Cbtes_Ctas_Contables ORDER BY "
                 "Nro_Linea"),
            (std::vector<std::string>{"1|4|1500.50|0.00|4201|2024-03-01", "2|3|0.00|1500.50|2101|2024-03-01"}));
  EXPECT_EQ(rows("SELECT Cantidad, Importe FROM Cbtes_Lotes"), std::vector<std::string>{"1.00|1500.50"});
  // The voucher took number 301, so the type's next number moves on by one.
  EXPECT_EQ(rows("SELECT Proximo_Nro FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'CSAL'"), std::vector<std::string>{"302"});
  EXPECT_EQ(procedure.Loc_Tot.toString(), "4.00");
}

TEST_F(OpeningBalancesTest, AVoucherWhoseTotalIsNotAboveZeroIsNotPosted) {
  // -300.00 + 100.00 = -200.00. The voucher and both of its lines are still stored with that
  // total; what is left out is the bank movement, the cash entry and the accounting lines.
  stage(11, 1, "PEREZ JUAN", 20111222, "-300.00");
  stage(12, 2, "GOMEZ ANA", 20333444, "100.00");
  ImportarArchivosSaldos procedure;
  load(procedure);
  EXPECT_EQ(rows("SELECT Imp_Total, Cantidad_Total FROM Cbtes"), std::vector<std::string>{"-200.00|2.0000"});
  EXPECT_EQ(count("Cbtes_Items"), "2");
  for (const char* table : {"Bancos_Ctas_Mov", "Valores", "Valores_Mov", "Cbtes_Ctas_Contables"})
    EXPECT_EQ(count(table), "0") << table;
}

TEST_F(OpeningBalancesTest, AFailureInTheMiddleLeavesTheDatabaseAsItWas) {
  stage(11, 1, "PEREZ JUAN", 20111222, "1500.50");
  stage(13, 99, "NADIE", 30555666, "5.00");
  stage(12, 2, "GOMEZ ANA", 20333444, "10.00");
  executeRaw("CREATE TRIGGER refuse_second_line BEFORE INSERT ON Cbtes_Items WHEN NEW.Nro_Linea = 2 "
             "BEGIN SELECT RAISE(ABORT, 'linea bloqueada'); END");
  // Taken after the staging and the trigger, so that the comparison at the end covers only what
  // the run changed.
  const std::vector<std::string> before = everything();
  ImportarArchivosSaldos procedure;
  load(procedure);
  // The middle part is the text raised by the trigger, passed on to the user between the run's own
  // two sentences.
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"No se pudo agregar la línea del comprobante 301.|linea "
                                                     "bloqueada|No se importó ningún comprobante."});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{});
  EXPECT_EQ(everything(), before);
}

// The staging rows that cannot be read are a failure, never an empty load.
TEST_F(OpeningBalancesTest, AStagingTableThatCannotBeReadKeepsNothing) {
  executeRaw("DROP TABLE Z_Mutual");
  ImportarArchivosSaldos procedure;
  // Told before any write transaction begins.
  EXPECT_EQ(load(procedure), std::vector<std::string>{});
  std::vector<std::string> told = boxes("Error");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "No se pudieron leer los saldos de Z_Mutual: no se importó ningún comprobante.|no such table: "
                     "Z_Mutual");
  // The row count is not shown either: a box with "0" would look like the empty load of the first
  // test.
  EXPECT_EQ(boxes(""), std::vector<std::string>{});
  EXPECT_EQ(boxes("FIN PROCESO"), std::vector<std::string>{});
  EXPECT_EQ(count("Cbtes_Lotes"), "0");
}

TEST_F(OpeningBalancesTest, TheRunTakesTheOpenCashPeriodTheUserChooses) {
  // With 0 no period is chosen, so the run has to ask for one. Of the two periods added, 8 is
  // closed and 9 is open.
  GLO_ID_PERIODO_CAJA = 0;
  execute("INSERT INTO Cajas_Periodos (Id_Periodo_Caja, Id_Caja, Descripcion, Cerrado) VALUES "
          "(8, 1, 'Caja 1 cerrada', 1), (9, 2, 'Caja 2', 0)");
  stage(11, 1, "PEREZ JUAN", 20111222, "10.00");
  {
    ImportarArchivosSaldos procedure;
    // The script picks no period, so the run stops with the warning, before a batch is made.
    play(procedure, ScriptedUser().press("&Procesar"));
  }
  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{"Debe seleccionar una caja."});
  EXPECT_EQ(count("Cbtes_Lotes"), "0");

  ImportarArchivosSaldos procedure;
  load(procedure, [](ScriptedUser& user) { user.pickRow("9"); });
  // The choice sets both globals, the period and the cash box it belongs to, and the cash entry is
  // then stored under period 9.
  EXPECT_EQ(GLO_ID_PERIODO_CAJA, 9);
  EXPECT_EQ(GLO_ID_CAJA, 2);
  EXPECT_EQ(rows("SELECT Id_Periodo_Caja FROM Valores"), std::vector<std::string>{"9"});
}

}  // namespace
}  // namespace tolv
