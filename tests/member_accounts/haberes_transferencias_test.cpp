// The salary transfers as a person runs them: each balance cut to a
// multiple of 5, the rows of a transfer to the CBU and to a destination
// account, the destinations' accounts, the guard of a period already sent,
// and runs that fail leaving nothing posted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "member_accounts/haberes_transferencias.h"
#include "tests/member_accounts/member_accounts_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// The first two are the period typed by runTo(), the third its default crediting date. It falls
// outside the period so that the expected rows tell it apart from the period's last day.
const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch31 = makeDate(3, 31, 2024);
const DayNumber kApril5 = makeDate(4, 5, 2024);
// SetUp() stores this as the parameter Bco_Cta_Tranf_Dest. A salary account with 12 as its
// Id_Cta_Destino belongs to the first destination; other values, such as 40, belong to the second,
// and 0 to neither.
constexpr int32_t kTransferDestination = 12;

// The balance is rounded to cents before it is cut: 1239.999 becomes 1240.00 and stays there,
// where cutting first would give 1235.00. Anything under 5 gives 0.00, and so does a negative
// balance: -12.00 is not taken down to -15.00.
TEST(TransferAmountTest, ABalanceIsCutDownToAMultipleOfFive) {
  struct Case {
    const char* balance;
    const char* amount;
  } cases[] = {
      {"1234.56", "1230.00"}, {"1237.10", "1235.00"}, {"1235.00", "1235.00"}, {"1240.00", "1240.00"},
      {"9.99", "5.00"},       {"5.00", "5.00"},       {"4.99", "0.00"},       {"0.00", "0.00"},
      {"-12.00", "0.00"},     {"1239.999", "1240.00"}, {"7", "5.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(member::transferAmount(Decimal::parse(c.balance)).toString(), c.amount) << c.balance;
}

// Builds salary accounts with salaryAccount(), runs the transfer's window with runTo() and leaves
// the tests to compare the rows posted. An account's id is also its member's id, which keeps the
// expected rows short.
class SalaryTransferTest : public MemberAccountsTest {
 protected:
  void SetUp() override {
    MemberAccountsTest::SetUp();
    // The four parameters tell the procedure its destination account, voucher type, batch type and
    // product. The TRH and TRHAB rows inserted below must carry the same codes as the parameters.
    testing::cacheParam("Bco_Cta_Tranf_Dest", kTransferDestination);
    testing::cacheTextParam("Tipo_cbte_TR_HAB", "TRH");
    testing::cacheParam("Lote_Tipo_TraHab", 23);
    testing::cacheTextParam("PROD_TRANSF_HAB", "TRHAB");
    // 301 is the number the first transfer takes; a failed run must leave it here.
    execute("INSERT INTO Cbtes_Tipos (Id_Tipo_Cbte, Descripcion, Proximo_Nro) VALUES ('TRH', 'Transferencia', 301)");
    execute("INSERT INTO Productos (Id_Producto, Descripcion_Detallada) VALUES ('TRHAB', 'TRANSF HABERES')");
  }
  // A member with a salary account of the balance, sending to `destination`.
  void salaryAccount(int32_t id, const std::string& balance, int32_t destination, const std::string& cbu = "") {
    addMember(id, "S-" + std::to_string(id), "SOCIO " + std::to_string(id));
    // The account's number is 1000 plus the id, so account 1 appears as "1001 HABERES 1" in the
    // box of accounts not transferred.
    addAccount(id, id, kSalaryType, std::to_string(1000 + id), "HABERES " + std::to_string(id));
    execute("UPDATE Bancos_Ctas SET Id_Cta_Destino = " + std::to_string(destination) + ", CBU = '" + cbu +
            "' WHERE Id_Cta_Banco = " + std::to_string(id));
    // The movement is dated before the period of March, so what is sent is the balance carried up
    // to then and not the movements of the month.
    addMovement(id, id, makeDate(2, 15, 2024), balance);
  }
  // A 0 for `destination` or `credited` leaves that field as the window opens it, which is how the
  // tests run without one of them.
  bool runTo(HaberesTransferencias& procedure, int destination, DayNumber credited = kApril5,
             const std::string& batch = "TR0324") {
    return run(procedure, [&](ScriptedUser& u) {
      typeRange(u, kMarch1, kMarch31);
      u.set("Loc:Pedido", batch);
      if (credited != 0) u.set("Loc:Fecha_Acreditacion", std::to_string(credited));
      if (destination != 0) u.set("Loc:Banco_Formato", std::to_string(destination));
    });
  }
};

// Accounts 1 to 5 send 1230 + 1235 + 1235 + 5 + 5 = 3710.00. Account 6 has 4.99, which is cut to
// 0.00, and gets no voucher at all. The item's amount is negative because the money leaves the
// salary account, while the voucher and the batch hold it positive.
TEST_F(SalaryTransferTest, TheFirstDestinationSendsEachBalanceCutToFiveOutToItsCbu) {
  const char* balances[] = {"1234.56", "1237.10", "1235.00", "9.99", "5.00", "4.99"};
  for (int i = 0; i < 6; ++i) salaryAccount(i + 1, balances[i], kTransferDestination, "CBU" + std::to_string(i + 1));
  salaryAccount(7, "800.00", 40);  // the second destination's
  salaryAccount(8, "800.00", 0);   // no destination at all
  HaberesTransferencias procedure;
  runTo(procedure, 1);

  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT I.Id_Cta_Banco, I.Importe FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans "
                 "WHERE C.Id_Tipo_Cbte = 'TRH' ORDER BY I.Nro_Linea"),
            (std::vector<std::string>{"1|-1230.00", "2|-1235.00", "3|-1235.00", "4|-5.00", "5|-5.00"}));
  EXPECT_EQ(rows("SELECT Lote, Id_Lote_Tipo, Descripcion, Cantidad, Importe FROM Cbtes_Lotes"),
            std::vector<std::string>{"TR0324|23|TRANSFERENCIA DE HABERES: TR0324|5.00|3710.00"});
  EXPECT_EQ(procedure.Loc_Importe_Total.toString(), "3710.00");
  // Money sent to a CBU enters no other account of the database, so no row links an origin with a
  // destination. The second destination does write one.
  EXPECT_EQ(count("Cbtes_Ctas_Contables"), "0");
  EXPECT_EQ(count("Cbtes_Bcos_Transf"), "0");

  // The rows of the third account's voucher, exactly.
  const std::string t = rows("SELECT Id_Trans FROM Cbtes WHERE Id_Tipo_Cbte = 'TRH' AND Id_Cliente = 3").at(0);
  // The third account takes 301 + 2 = 303. With this destination the crediting date is the due
  // date of the voucher, the date of its item and the value date of the bank movement; Fecha of
  // the voucher and of the movement stay at the period's last day.
  EXPECT_EQ(rows("SELECT Comprobante_Nro, Fecha, Fecha_Venc, Destinatario, Imp_Total, Id_Moneda, Id_Cliente "
                 "FROM Cbtes WHERE Id_Trans = " + t),
            std::vector<std::string>{
                "303|2024-03-31|2024-04-05|TRANSFERENCIA DE HABERES SOCIO NRO: 3 CBU: CBU3|1235.00|PES|3"});
  EXPECT_EQ(rows("SELECT Descripcion_Producto, Precio_Unitario, Importe, Id_Cliente, Fecha FROM Cbtes_Items "
                 "WHERE Id_Trans = " + t),
            std::vector<std::string>{"TRANSF HABERES BCO PATAGONIA CBU: CBU3|-1235.00000|-1235.00|3|2024-04-05"});
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Importe, Fecha, Fecha_Valor, Descripcion FROM Bancos_Ctas_Mov "
                 "WHERE Id_Trans = " + t),
            std::vector<std::string>{"900|-1235.00|2024-03-31|2024-04-05|TRANSF.HABERES"});
  EXPECT_EQ(rows("SELECT Descripcion, Fecha, Fecha_Acreditacion, Importe FROM Valores WHERE Id_Trans = " + t),
            std::vector<std::string>{"TRANSFERENCIA HEBERES |2024-03-31|2024-04-05|1235.00"});
  EXPECT_EQ(rows("SELECT Descripcion, Fecha, Fecha_Acreditacion, Id_Ref FROM Valores_Mov WHERE Id_Trans = " + t),
            std::vector<std::string>{"TRANSFERENCIA HABERES|2024-03-31|2024-04-05|"});
  // Five report lines and the total.
  ASSERT_EQ(procedure.PrintedReport->lines().size(), 6u);
  EXPECT_EQ(procedure.PrintedReport->lines().back().band, "Totals");
}

TEST_F(SalaryTransferTest, TheSecondDestinationMovesTheMoneyToTheDestinationAccount) {
  salaryAccount(1, "503.20", 40);
  addAccount(40, 1, 9, "4000", "TARJETA");
  // The two values turn up in different rows: CBU40 in the text of the second item, and 950 as the
  // account of the second bank movement.
  execute("UPDATE Bancos_Ctas SET CBU = 'CBU40', Id_Cta_Banco_Ref = 950 WHERE Id_Cta_Banco = 40");
  salaryAccount(2, "800.00", kTransferDestination);  // the first destination's
  HaberesTransferencias procedure;
  runTo(procedure, 2);

  // The seeded movements use the transactions up to seedTrans_, so the first one of the run is the
  // next.
  const std::string t = std::to_string(seedTrans_ + 1);
  EXPECT_EQ(rows("SELECT Destinatario, Imp_Total, Fecha_Venc FROM Cbtes WHERE Id_Tipo_Cbte = 'TRH'"),
            std::vector<std::string>{"TRANSFERENCIA DE HABERES SOCIO NRO: 1|500.00|2024-03-31"});
  // 503.20 is cut to 500.00, which leaves account 1 and enters account 40, so the two items add up
  // to zero. runTo() typed 5 April as the crediting date, yet the rows of this destination are
  // dated 31 March.
  EXPECT_EQ(rows("SELECT Nro_Linea, Descripcion_Producto, Importe, Id_Cliente, Id_Cta_Banco, Fecha FROM Cbtes_Items "
                 "WHERE Id_Trans = " + t + " ORDER BY Nro_Linea"),
            (std::vector<std::string>{"1|TRANSF HABERES CTA:1  HABERES 1|-500.00|1|1|2024-03-31",
                                      "2|TRANSF HABERES BCO.PATAGONIA, CBU:CBU40|500.00|1|40|2024-03-31"}));
  EXPECT_EQ(rows("SELECT Id_Cta_Banco, Importe, Fecha_Valor FROM Bancos_Ctas_Mov WHERE Id_Trans = " + t +
                 " ORDER BY Id_Mov_Cta_Banco"),
            (std::vector<std::string>{"900|-500.00|2024-03-31", "950|500.00|2024-03-31"}));
  EXPECT_EQ(rows("SELECT Importe, Fecha_Acreditacion FROM Valores WHERE Id_Trans = " + t),
            std::vector<std::string>{"500.00|2024-03-31"});
  EXPECT_EQ(rows("SELECT Id_Trans, Id_Cta_Banco_Origen, Id_Cta_Banco_Destino, Fecha_Origen, Cotizacion, Importe "
                 "FROM Cbtes_Bcos_Transf"),
            std::vector<std::string>{t + "|1|40|2024-03-31|1.0000|500.00"});
}

// Account 1 points to 40, which was never added, and account 2 to 41, which was. The first is left
// out and named in the box, and the second is posted all the same: a missing destination skips its
// account, not the batch.
TEST_F(SalaryTransferTest, AMissingDestinationAccountIsRefusedBeforeAnythingOfItIsPosted) {
  salaryAccount(1, "500.00", 40);
  salaryAccount(2, "300.00", 41);
  addAccount(41, 2, 9, "4100", "TARJETA");
  HaberesTransferencias procedure;
  runTo(procedure, 2);
  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{"Las siguientes cuentas no se transfirieron:|1001 HABERES 1: "
                                                        "su cuenta de destino 40 no existe"});
  EXPECT_EQ(rows("SELECT I.Id_Cta_Banco, I.Importe FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans "
                 "WHERE C.Id_Tipo_Cbte = 'TRH' ORDER BY I.Nro_Linea"),
            (std::vector<std::string>{"2|-300.00", "41|300.00"}));
  EXPECT_EQ(count("Cbtes_Bcos_Transf"), "1");
}

// The account has 500.00 ready to send, so the lack of a batch comes from the refusal and not from
// having nothing to transfer. The same database serves both cases, since neither may post.
TEST_F(SalaryTransferTest, TheRunStartsOnlyWithADestinationAndACreditingDate) {
  salaryAccount(1, "500.00", kTransferDestination);
  struct Case {
    int destination;
    DayNumber credited;
    const char* told;
  } cases[] = {
      {0, kApril5, "Debe seleccionar el destino de la transferencia"},
      {1, 0, "Debe indicar la Fecha Acreditación de la transferencia"},
  };
  for (const Case& c : cases) {
    HaberesTransferencias procedure;
    runTo(procedure, c.destination, c.credited);
    std::vector<TranscriptEntry> told = boxEntries(user_, "ATENCIÓN");
    // The count is asserted before told[0] is read, as an empty list would have no first entry.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, c.told);
    EXPECT_EQ(told[0].icon, MessageIcon::Stop);
    EXPECT_EQ(count("Cbtes_Lotes"), "0");
  }
}

// The counterpart of the case refused above: the crediting date is demanded for the first
// destination but not for the second, where the value is credited on the last day of the period.
TEST_F(SalaryTransferTest, ATransferToTheDestinationAccountNeedsNoCreditingDate) {
  salaryAccount(1, "503.20", 40);
  addAccount(40, 1, 9, "4000", "TARJETA");
  HaberesTransferencias procedure;
  runTo(procedure, 2, 0);
  EXPECT_EQ(boxes("ATENCIÓN"), std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT Lote, Importe FROM Cbtes_Lotes"), std::vector<std::string>{"TR0324|500.00"});
  EXPECT_EQ(rows("SELECT Fecha_Acreditacion FROM Valores"), std::vector<std::string>{"2024-03-31"});
}

// The printer is kept although the first window is left with Esc and no transfer is made. The
// second procedure is a new object, so what it shows can only come from what was stored.
TEST_F(SalaryTransferTest, AKeptPrinterIsTheReportsAtTheNextOpening) {
  HaberesTransferencias first;
  run(
      first,
      [](ScriptedUser& u) { u.set("Loc:Impresora", "Oficina 2").set("Loc:UsarSiempreMismaImpresora", "1").key("Esc"); },
      false);
  HaberesTransferencias second;
  run(second, [](ScriptedUser& u) { u.key("Esc"); }, false);
  EXPECT_EQ(second.Loc_Impresora, "Oficina 2");
  EXPECT_EQ(second.Loc_UsarSiempreMismaImpresora, 1);
}

TEST_F(SalaryTransferTest, TheCreditingDatesCalendarHintsAtF3AndPutsTheDayPickedIntoTheDate) {
  HaberesTransferencias procedure;
  // 1 April 2024 is a Monday: the calendar's second button; the 15th is its 16th.
  run(
      procedure,
      [](ScriptedUser& u) {
        // The typed date decides the month the calendar opens at. With Sunday as the first button,
        // day n of this month is button n + 1.
        u.set("Loc:Fecha_Acreditacion", "2024-04-01").press("?Calendario").press("?Dia16").key("Esc");
      },
      false);
  EXPECT_EQ(procedure.Loc_Fecha_Acreditacion, makeDate(4, 15, 2024));
  const std::string hint = "Presione F3 para ver el calendario.";
  for (int control : {HaberesTransferencias::kCreditingDate, HaberesTransferencias::kCalendar}) {
    EXPECT_EQ(procedure.window().control(control).tip, hint) << control;
    EXPECT_EQ(procedure.window().control(control).msg, hint) << control;
  }
  // The hint is no more than text on this control: the button itself has no key assigned.
  EXPECT_EQ(procedure.window().control(HaberesTransferencias::kCalendar).key, 0);
}

// The second run has a batch code of its own, TR0324B, so its refusal comes from the period
// already sent and not from a repeated code.
TEST_F(SalaryTransferTest, ASecondRunOverThePeriodSendsNothingAgain) {
  salaryAccount(1, "500.00", kTransferDestination);
  HaberesTransferencias first;
  runTo(first, 1);
  EXPECT_EQ(count("Valores"), "1");
  HaberesTransferencias second;
  runTo(second, 1, kApril5, "TR0324B");
  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{std::string(member::kTransfersAlreadyPosted)});
  EXPECT_EQ(count("Cbtes_Lotes"), "1");
  EXPECT_EQ(count("Valores"), "1");
}

// The guard looks at the destination as well as the period: after the CBU transfers are posted,
// the run for the second destination still goes through without a warning. From then on both are
// refused, under a third batch code, and the counts stay at two.
TEST_F(SalaryTransferTest, EachDestinationIsSentOncePerPeriod) {
  salaryAccount(1, "500.00", kTransferDestination, "CBU1");
  salaryAccount(2, "300.00", 40);
  addAccount(40, 2, 9, "4000", "TARJETA");
  HaberesTransferencias toCbu;
  runTo(toCbu, 1);
  // The other destination's accounts are still to be sent for the period.
  HaberesTransferencias toAccount;
  runTo(toAccount, 2, kApril5, "TR0324B");
  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT Lote, Importe FROM Cbtes_Lotes ORDER BY Lote"),
            (std::vector<std::string>{"TR0324|500.00", "TR0324B|300.00"}));
  // Neither is sent twice.
  for (int destination : {1, 2}) {
    HaberesTransferencias again;
    runTo(again, destination, kApril5, "TR0324C");
    EXPECT_EQ(boxes("Atención"), std::vector<std::string>{std::string(member::kTransfersAlreadyPosted)})
        << destination;
  }
  EXPECT_EQ(count("Cbtes_Lotes"), "2");
  EXPECT_EQ(count("Valores"), "2");
}

TEST_F(SalaryTransferTest, AFailureAtTheSecondAccountLeavesNothingOfTheBatch) {
  salaryAccount(1, "500.00", 40);
  salaryAccount(2, "300.00", 40);
  addAccount(40, 1, 9, "4000", "TARJETA");
  // Account 1 passes the trigger and account 2 does not, so the failure comes when the batch
  // already holds a complete transfer that has to be undone with it.
  executeRaw("CREATE TRIGGER refuse_second BEFORE INSERT ON Cbtes_Bcos_Transf WHEN NEW.Id_Cta_Banco_Origen = 2 "
             "BEGIN SELECT RAISE(ABORT, 'transferencia bloqueada'); END");
  HaberesTransferencias procedure;
  runTo(procedure, 2);
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{"No se pudo agregar la transferencia de la cuenta 2.|"
                                                     "transferencia bloqueada|No se registró ninguna transferencia."});
  // The seeded transactions are the only ones left, so the one taken for account 1 is gone too.
  EXPECT_EQ(count("Transacciones"), std::to_string(seedTrans_));
  for (const char* table : {"Cbtes_Lotes", "Bancos_Ctas_Mov", "Valores", "Valores_Mov", "Cbtes_Bcos_Transf"})
    EXPECT_EQ(count(table), "0") << table;
  // The voucher number taken for account 1 is given back, and the next run starts again at 301.
  EXPECT_EQ(rows("SELECT Proximo_Nro FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'TRH'"), std::vector<std::string>{"301"});
}

}  // namespace
}  // namespace tolv
