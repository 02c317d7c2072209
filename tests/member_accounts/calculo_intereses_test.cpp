// The interest runs as a person runs them: the period, the daily interest of
// each account, the rows one voucher posts, the report, the CSV file and the
// PDF, the guard of a period already posted, and runs that fail or are
// cancelled leaving nothing posted.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "member_accounts/calculo_intereses.h"
#include "tests/member_accounts/member_accounts_fixture.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

// The period most tests run over. It has 31 days: the savings figures earn on all 31, while the
// overdraft figures expected below come to 30 days, one fewer than the period. April behaves
// alike, with 29 for its 30 days.
const DayNumber kMarch1 = makeDate(3, 1, 2024);
const DayNumber kMarch31 = makeDate(3, 31, 2024);

// A number as the writer's picture gives it: right-aligned in 20 characters.
std::string n(const std::string& digits) { return std::string(20 - digits.size(), ' ') + digits; }

// Gives the tests a run driven through the window like a person's and one overdrawn account. Tests
// then read the tables, the message boxes, the report and the files. seedTrans_, from the base
// fixture, is the last transaction of the seeding, so a run's first posting is seedTrans_ + 1 and
// a run that posts nothing leaves the count of transactions equal to it.
class InterestRunTest : public MemberAccountsTest {
 protected:
  // One run over the period with the batch number typed; the CSV is asked for.
  void runOver(CalculoIntereses& procedure, DayNumber from, DayNumber to, const std::string& batch = "0324",
               bool exportCsv = true) {
    // Only the fields are filled in here; tests that need to press start, wait or cancel at a
    // given moment write their own script and use play.
    run(procedure, [&](ScriptedUser& u) {
      typeRange(u, from, to);
      u.set("Loc:Pedido", batch);
      if (exportCsv) u.set("Loc:Exportar", "1");
    });
  }
  // Member 1's account 1 (salary, overdrawn by 1000.00 since February).
  void overdrawnAccount() {
    // The movement lies before March, so the balance is already -1000.00 on the first day of the
    // period. At 0.001 a day that is 1.00 daily.
    addMember(1, "S-001", "PEREZ JUAN");
    addAccount(1, 1, kSalaryType, "1001", "CUENTA HABERES PEREZ");
    addMovement(1, 1, makeDate(2, 15, 2024), "-1000.00");
  }
};

// Checks the per-account calculation without a window or database. The day interest is that of the
// last day that earned, not a sum or an average, while the interest adds up all the days that
// earned.
TEST(InterestDaysTest, EachRunCountsItsDaysAndAddsItsInterest) {
  const Decimal rate = Decimal::parse("0.0010000");
  auto balances = [](std::vector<const char*> texts) {
    std::vector<Decimal> out;
    for (const char* t : texts) out.push_back(Decimal::parse(t));
    return out;
  };
  // `overdraft` decides which days earn: balances below zero if true, above zero if false; a zero
  // balance earns in neither. The meaning of `days` changes with it. For savings of 1000, 1000, 0
  // and -5 the last day in credit is the second of four, so days is 4 - 2 = 2 and the interest
  // 1.00 + 1.00 = 2.00.
  struct Case {
    bool overdraft;
    std::vector<Decimal> balances;
    const char* dayInterest;
    int days;
    const char* interest;
  } cases[] = {
      // Overdrawn on two of four days: the last overdrawn day's interest, the days counted.
      {true, balances({"-1000.00", "500.00", "-2000.00", "0.00"}), "-2.00", 2, "3.00"},
      // Cents round half away from zero per day: -5.55 x 0.001 is -0.01.
      {true, balances({"-5.55", "-5.55"}), "-0.01", 2, "0.02"},
      {true, balances({"0.00", "100.00"}), "0.00", 0, "0.00"},
      // Savings: the days after the last day in credit.
      {false, balances({"1000.00", "1000.00", "0.00", "-5.00"}), "1.00", 2, "2.00"},
      {false, balances({"1000.00", "2000.00"}), "2.00", 0, "3.00"},
      {false, balances({"0.00", "-1.00"}), "0.00", 0, "0.00"},
      {false, {}, "0.00", 0, "0.00"},
  };
  for (const Case& c : cases) {
    member::AccountInterest got = member::accountInterest(c.overdraft, c.balances, rate);
    // Comparing texts also checks the number of decimals, which a comparison by value could let
    // through.
    EXPECT_EQ(got.dayInterest.toString(), c.dayInterest);
    EXPECT_EQ(got.days, c.days);
    EXPECT_EQ(got.interest.toString(), c.interest);
  }
}

// The day's interest worked out as Decimal arithmetic does, day by day: what
// the run's figures must equal whatever the amounts, scales and rates.
member::AccountInterest interestByDecimals(bool overdraft, const std::vector<Decimal>& balances, const Decimal& rate) {
  // Starts from zero, so a list without an earning day, or an empty one, returns with no days and
  // no interest.
  member::AccountInterest out;
  // Counts from 1 so that size - i is the number of days after day i; on the last day it is 0.
  for (size_t i = 1; i <= balances.size(); ++i) {
    const Decimal& balance = balances[i - 1];
    // An overdraft skips zero and positive balances; savings skip zero and negative ones.
    if (overdraft ? !balance.isNegative() : balance.isNegative() || balance.isZero()) continue;
    // Overwritten on each earning day, so the last one's figure remains. The sum below takes it
    // from this field and not from the raw product, which is what makes the cents round per day:
    // -5.55 twice at 0.001 gives 0.01 + 0.01 = 0.02, while 11.10 at once would give 0.01.
    out.dayInterest = balance * rate;
    // An overdraft's day interest stays negative but is added by its size, so the total charged
    // comes out positive.
    out.interest += overdraft ? out.dayInterest.abs() : out.dayInterest;
    // Overdrafts count the earning days one by one. Savings replace the figure each time, so it
    // ends as the days left after the last one in credit: with 1000 and 2000 it goes from 1 to 0.
    out.days = overdraft ? static_cast<int16_t>(out.days + 1) : static_cast<int16_t>(balances.size() - i);
  }
  return out;
}

// Runs member::accountInterest against the plain loop above for 2 x 6 x 8 = 96 combinations. Both
// must agree on the figures, or both must overflow with the same message; a faster calculation may
// therefore not differ even at the edges.
TEST(InterestDaysTest, TheInterestIsTheDecimalArithmeticsForAnyAmountScaleAndRate) {
  auto parsed = [](std::vector<const char*> texts) {
    std::vector<Decimal> out;
    for (const char* t : texts) out.push_back(Decimal::parse(t));
    return out;
  };
  const std::vector<std::vector<Decimal>> balances = {
      parsed({"-5.55", "-0.05", "5.55", "0.05", "-4.99", "-5.00", "-5.01"}),  // halves and just below them
      parsed({"-1000", "-3", "7", "2500"}),                                    // whole amounts, no decimals
      parsed({"-1234.5678", "-0.125", "0.125", "98765.4321"}),                 // more places than cents
      parsed({"-9999999999999999999.99", "-1", "9999999999999999999.99"}),     // DECIMAL(21,2) at its limit
      parsed({"-170141183460469231731687303715884.1", "3"}),                   // past 64 bits
      parsed({"0.00", "0", "-0.00"}),
  };
  // The rates cover a negative one, which turns the sign of the day's interest, zero, a large one
  // that drives the extreme balances further up, and two with very many decimals that strain the
  // scale instead of the size.
  const std::vector<Decimal> rates = {
      Decimal::parse("0.0010000"), Decimal::parse("0.0015000"),  Decimal::parse("-0.0010000"), Decimal::parse("1"),
      Decimal::parse("0"),         Decimal::parse("12345.678"),  Decimal::parse("0.00000000000000000000000000005"),
      Decimal::parse("0.0000000000000000000000000000015")};
  for (bool overdraft : {true, false}) {
    for (const std::vector<Decimal>& days : balances) {
      for (const Decimal& rate : rates) {
        // Names the list of balances by its first entry, enough to tell which combination failed.
        SCOPED_TRACE((overdraft ? "overdraft " : "savings ") + days.front().toString() + " x " + rate.toString());
        // Stays empty when the plain loop overflows; the message is then kept in expectedOverflow.
        std::optional<member::AccountInterest> expected;
        std::string expectedOverflow;
        try {
          expected = interestByDecimals(overdraft, days, rate);
        } catch (const DecimalOverflow& e) {
          expectedOverflow = e.what();
        }
        // Covers the mismatches both ways: a result where an overflow was expected stops at the
        // ASSERT, and an overflow where a result was expected fails in the catch, because no
        // message was recorded.
        try {
          const member::AccountInterest got = member::accountInterest(overdraft, days, rate);
          ASSERT_TRUE(expected) << "expected the overflow " << expectedOverflow;
          EXPECT_EQ(got.dayInterest.toString(), expected->dayInterest.toString());
          EXPECT_EQ(got.days, expected->days);
          EXPECT_EQ(got.interest.toString(), expected->interest.toString());
          // The interest keeps two decimals whatever the scales of balances and rate, also when no
          // day earned.
          EXPECT_EQ(got.interest.scale(), 2);
        } catch (const DecimalOverflow& e) {
          EXPECT_EQ(e.what(), expectedOverflow);
        }
      }
    }
  }
}

// The number must fit in 20 characters, so the typed part gives way to the suffix. "-14:05:09"
// takes 9 and leaves 11 letters, A to K; "-14:05:09-2" takes 11 and leaves 9, A to I. The counter
// starts at 2, and trailing blanks of the typed number are dropped.
TEST(BatchNumberTest, ATakenNumberGetsTheTimeThenACounterAndAlwaysFits) {
  const TimeNumber at = makeTime(14, 5, 9);
  struct Case {
    std::string typed;
    std::vector<std::string> taken;
    std::string expected;
  } cases[] = {
      {"12", {}, "12"},
      {"12  ", {}, "12"},
      {"12", {"12"}, "12-14:05:09"},
      {"12", {"12", "12-14:05:09"}, "12-14:05:09-2"},
      {"12", {"12", "12-14:05:09", "12-14:05:09-2"}, "12-14:05:09-3"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {}, "ABCDEFGHIJKLMNOPQRST"},
      {"ABCDEFGHIJKLMNOPQRST", {"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJK-14:05:09"},
      {"ABCDEFGHIJKLMNOPQRST", {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJK-14:05:09"}, "ABCDEFGHI-14:05:09-2"},
  };
  for (const Case& c : cases) {
    // Stands in for the lookup of used numbers: it is asked about a candidate and answers whether
    // that one is taken. The answer must depend on the whole candidate, since the cut and suffixed
    // forms are tried as well.
    const std::string got = member::freeBatchNumber(c.typed, at, [&](const std::string& n) {
      for (const std::string& t : c.taken)
        if (t == n) return true;
      return false;
    });
    EXPECT_EQ(got, c.expected) << c.typed;
    EXPECT_LE(got.size(), 20u);
  }
}

// Follows one interest of 30 x 1.00 = 30.00 through the tables that one posting writes. The
// amounts change sign between them: the voucher, the batch and the value hold 30.00, the voucher
// line and the bank movement -30.00.
TEST_F(InterestRunTest, AnOverdrawnMonthPostsOneVoucherWithItsLineMovementValueAndAccountingLines) {
  overdrawnAccount();
  CalculoIntereses procedure(member::kOverdraftRun);
  runOver(procedure, kMarch1, kMarch31);

  EXPECT_EQ(procedure.Loc_Tasa_Diaria.toString(), "0.0010000");
  EXPECT_EQ(boxes("Error"), std::vector<std::string>{});
  // The transaction number that ties the rows of the posting together; the queries below select by
  // it, which keeps the seeded vouchers out.
  const std::string t = std::to_string(seedTrans_ + 1);
  // The batch carries the day of the run, 2024-04-02, apart from the period it covers; the second
  // date is what later runs are measured against.
  EXPECT_EQ(rows("SELECT Lote, Id_Lote_Tipo, Descripcion, Fecha, Fecha_Desde, Fecha_Hasta, Cantidad, Importe "
                 "FROM Cbtes_Lotes"),
            std::vector<std::string>{
                "0324|21|INTERES POR DESCUBIERTO: 0324|2024-04-02|2024-03-01|2024-03-31|1.00|30.00"});
  EXPECT_EQ(rows("SELECT Id_Trans, Fecha, Hora FROM Transacciones WHERE Id_Trans = " + t),
            std::vector<std::string>{t + "|2024-04-02|10:30:00"});
  // The voucher is dated at the end of the period and created on the day of the run. Its own
  // member is 0; the member and the account are on its line.
  EXPECT_EQ(rows("SELECT Id_Tipo_Cbte, Comprobante_Nro, Lote, Id_Estado_Cbte, Fecha, Fecha_Creacion, "
                 "Destinatario, Imp_Total, Cotizacion, Id_Moneda, Id_Cliente FROM Cbtes WHERE Id_Trans = " + t),
            std::vector<std::string>{
                "NDI|101|0324|2|2024-03-31|2024-04-02|INTERES POR DESCUBIERTO |30.00|1.0000|PES|0"});
  EXPECT_EQ(rows("SELECT Nro_Linea, Id_Producto, Descripcion_Producto, Tipo_Linea, Cantidad, Precio_Unitario, "
                 "Importe, Id_Cliente, Id_Cta_Banco, Estado, Fecha FROM Cbtes_Items WHERE Id_Trans = " + t),
            std::vector<std::string>{"1|INTDEB|INTERES POR DESCUBIERTO CTA:1  CUENTA HABERES PEREZ|2|1.0000|"
                                     "-30.00000|-30.00|1|1|A|2024-03-31"});
  // The movement's reference, 101, is the voucher's number and not the transaction.
  EXPECT_EQ(rows("SELECT Id_Mov_Cta_Banco, Id_Cta_Banco, Id_Tipo_Mov, Importe, Id_Estado, Referencia, Fecha, "
                 "Fecha_Valor, Descripcion FROM Bancos_Ctas_Mov WHERE Id_Trans = " + t),
            std::vector<std::string>{"1|900|8|-30.00|1|101|2024-03-31|2024-03-31|INTERESES POR DESCUBIERTO"});
  EXPECT_EQ(rows("SELECT Id_Valor, Id_Tipo_Val, Id_Clase, Descripcion, Fecha_Acreditacion, Id_Cta_Banco, "
                 "Id_Moneda, Importe FROM Valores WHERE Id_Trans = " + t),
            std::vector<std::string>{"1|2|DB|INTERESES POR DESCUBIERTO|2024-03-31|900|PES|30.00"});
  // The value's movement is dated at the start of the period, unlike the value itself, and is
  // credited at its end.
  EXPECT_EQ(rows("SELECT Id_Valor, Nro_Linea, Tipo_Mov, Fecha, Fecha_Acreditacion, Id_Ref FROM Valores_Mov "
                 "WHERE Id_Trans = " + t),
            std::vector<std::string>{"1|1|2|2024-03-01|2024-03-31|"});
  // The two lines must balance: 30.00 debit on the product's account against 30.00 credit on the
  // ledger of the member's account.
  EXPECT_EQ(rows("SELECT Nro_Linea, Id_Cuenta, Fecha, Debe, Haber, Cod_Cuenta, Cod_Contable FROM "
                 "Cbtes_Ctas_Contables WHERE Id_Trans = " + t + " ORDER BY Nro_Linea"),
            (std::vector<std::string>{"1|1|2024-03-31|30.00|0.00|4101|INTD", "2|3|2024-03-31|0.00|30.00|2101|"}));
  // Number 101 was used by the voucher, so the type's counter has moved on by one.
  EXPECT_EQ(rows("SELECT Proximo_Nro FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'NDI'"), std::vector<std::string>{"102"});

  // The interest is on the account: April's balance is 30.00 lower.
  EXPECT_EQ(BANCO_CTA_CLIENTE_FECHA_SALDO(1, 1, kMarch31).toString(), "-1030.00");
  // Texts are quoted, numbers are not: they are padded to 20 characters and use a decimal comma,
  // with four decimals for amounts and days and seven for the rate.
  EXPECT_EQ(readLines(outputFile("Descubierto.csv")),
            (std::vector<std::string>{
                "\"Nro.Cuenta\";\"Denominacion\";\"Nro.Socio\";\"Apellido y Nombre\";\"Saldo Descubierto\";"
                "\"Cantidad Dias\";\"Tasa Diaria\";\"Intereses\"",
                "\"1001\";\"CUENTA HABERES PEREZ\";\"S-001\";\"PEREZ JUAN\";" + n("-1,0000") + ";" + n("30,0000") + ";" +
                    n("0,0010000") + ";" + n("30,0000")}));
}

// Account 11 is in credit on all 31 days: 31.00, and 0 days after the last. Account 12 is in
// credit on ten days: 10.00, and 31 - 10 = 21 days after. Account 13 has no movements, so it gets
// neither a voucher nor a row in the file.
TEST_F(InterestRunTest, SavingsEarnOnEveryDayInCreditAndCountTheDaysAfterTheLast) {
  addMember(1, "S-001", "PEREZ JUAN");
  addMember(2, "S-002", "GOMEZ ANA");
  addMember(3, "S-003", "DIAZ LUIS");
  addAccount(11, 1, kSavingsType, "5011", "CAJA AHORRO PEREZ");
  addAccount(12, 2, kSavingsType, "5012", "CAJA AHORRO GOMEZ", kMembersLedger, "DOL");
  addAccount(13, 3, kSavingsType, "5013", "CAJA AHORRO DIAZ");
  addAccount(14, 3, kSalaryType, "1014", "HABERES DIAZ");  // another type: not in the run
  addMovement(11, 1, makeDate(2, 1, 2024), "1000.00");
  addMovement(12, 2, makeDate(1, 10, 2024), "1000.00");
  addMovement(12, 2, makeDate(3, 11, 2024), "-1000.00");  // in credit on 1-10 March only
  addMovement(14, 3, makeDate(2, 1, 2024), "1000.00");
  CalculoIntereses procedure(member::kSavingsRun);
  runOver(procedure, kMarch1, kMarch31);

  EXPECT_EQ(procedure.Loc_Tasa_Diaria.toString(), "0.0010000");
  // Selecting by the batch number leaves out the seeded vouchers. Each account gets its own
  // voucher, in its own currency, but the line numbers run on through the batch, 1 and then 2.
  EXPECT_EQ(rows("SELECT I.Id_Cta_Banco, I.Nro_Linea, I.Importe, C.Comprobante_Nro, C.Imp_Total, C.Id_Moneda "
                 "FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans WHERE C.Lote = '0324' "
                 "ORDER BY I.Nro_Linea"),
            (std::vector<std::string>{"11|1|31.00|501|31.00|PES", "12|2|10.00|502|10.00|DOL"}));
  EXPECT_EQ(rows("SELECT Cantidad, Importe, Descripcion FROM Cbtes_Lotes"),
            std::vector<std::string>{"2.00|41.00|INTERES GENERADOS C.AHORRO: 0324"});
  // Savings interest goes into the bank account's movements as a positive amount, the opposite of
  // an overdraft's.
  EXPECT_EQ(rows("SELECT Importe FROM Bancos_Ctas_Mov ORDER BY Id_Mov_Cta_Banco"),
            (std::vector<std::string>{"31.00", "10.00"}));
  // Two lines for each of the two vouchers, with both sides at 31 + 10 = 41.
  EXPECT_EQ(rows("SELECT COUNT(*), SUM(Debe), SUM(Haber) FROM Cbtes_Ctas_Contables"),
            std::vector<std::string>{"4|41|41"});
  EXPECT_EQ(readLines(outputFile("InteresesCA.csv")),
            (std::vector<std::string>{
                "\"Nro.Cuenta\";\"Denominacion\";\"Nro.Socio\";\"Apellido y Nombre\";\"Saldo\";\"Cant.Dias\";"
                "\"Tasa Diaria\";\"Intereses\"",
                "\"5011\";\"CAJA AHORRO PEREZ\";\"S-001\";\"PEREZ JUAN\";" + n("1,0000") + ";" + n("0,0000") + ";" +
                    n("0,0010000") + ";" + n("31,0000"),
                "\"5012\";\"CAJA AHORRO GOMEZ\";\"S-002\";\"GOMEZ ANA\";" + n("1,0000") + ";" + n("21,0000") + ";" +
                    n("0,0010000") + ";" + n("10,0000")}));
  // back() below needs at least one line.
  ASSERT_FALSE(procedure.PrintedReport->lines().empty());
  EXPECT_EQ(procedure.PrintedReport->lines().back().band, "Totals");
  // The total is whatever follows the last bar of the closing line.
  EXPECT_EQ(trim(procedure.PrintedReport->lines().back().text.substr(procedure.PrintedReport->lines().back().text.rfind('|') + 1)),
            "41.00");
}

// The guard looks at batches of the run's own type. Type 21 is posted up to 31 March, so January
// is refused although it does not overlap March; April starts after that date and goes through,
// even though a batch of type 22 reaches to the end of June.
TEST_F(InterestRunTest, APeriodThatABatchOfTheTypeCoversIsRefusedAndALaterOneIsPosted) {
  overdrawnAccount();
  execute("INSERT INTO Cbtes_Lotes (Lote, Id_Lote_Tipo, Fecha_Desde, Fecha_Hasta) VALUES "
          "('MARZO', 21, '2024-03-01', '2024-03-31'), ('OTRO', 22, '2024-06-01', '2024-06-30')");
  CalculoIntereses january(member::kOverdraftRun);
  // Written out by hand instead of through runOver, because the script has to be wrapped in the
  // probing user before the window opens. The script must outlive that wrapper.
  ScriptedUser script;
  typeRange(script, makeDate(1, 1, 2024), makeDate(1, 31, 2024));
  script.set("Loc:Pedido", "0124").set("Loc:Exportar", "1").press("?Pause");
  // The run's write transaction has ended when the box is shown.
  LockProbingUser probing(script);
  {
    // Makes the probing user the one that answers the windows, for this block only.
    UserScope scope(probing);
    runProcedure([&] { GLOBALRESPONSE = january.Run(); });
  }
  // Hands the transcript to the fixture, whose helpers read the boxes from user_.
  user_ = probing;
  // Lists the boxes that came up while the database was still locked. A box waits for a person, so
  // one shown inside the transaction would hold up everyone else's writing.
  EXPECT_EQ(probing.shownUnderLock, std::vector<std::string>{});
  std::vector<TranscriptEntry> refused = boxEntries(user_, "Atención");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].text, member::kAlreadyPosted);
  EXPECT_EQ(refused[0].icon, MessageIcon::Stop);
  EXPECT_EQ(count("Cbtes_Lotes"), "2");
  // No transaction is left over from the refused run.
  EXPECT_EQ(count("Transacciones"), std::to_string(seedTrans_));
  // The file was created before the refusal and stays, empty, without even its title line.
  EXPECT_EQ(readLines(outputFile("Descubierto.csv"))->size(), 0u);
  // The report holds its totals only, at 0.
  ASSERT_EQ(january.PrintedReport->lines().size(), 1u);
  EXPECT_EQ(january.PrintedReport->lines()[0].band, "Totals");

  // A new object for the second run. Its interest is 29 x 1.00 = 29.00; the MARZO row shows zeros
  // because it was inserted without count or amount.
  CalculoIntereses april(member::kOverdraftRun);
  runOver(april, makeDate(4, 1, 2024), makeDate(4, 30, 2024), "0424");
  EXPECT_TRUE(boxEntries(user_, "Atención").empty());
  EXPECT_EQ(rows("SELECT Lote, Cantidad, Importe FROM Cbtes_Lotes WHERE Id_Lote_Tipo = 21 ORDER BY Fecha_Hasta"),
            (std::vector<std::string>{"MARZO|0.00|0.00", "0424|1.00|29.00"}));
}

// The failure comes late on purpose: the first account's rows are already written when the second
// value is refused, so zero counts can only mean that the whole batch was undone.
TEST_F(InterestRunTest, AFailureAtTheSecondAccountsValueLeavesNothingOfTheBatch) {
  overdrawnAccount();
  addMember(2, "S-002", "GOMEZ ANA");
  addAccount(2, 2, kSalaryType, "1002", "CUENTA HABERES GOMEZ");
  addMovement(2, 2, makeDate(2, 15, 2024), "-500.00");
  // Refuses the insert by its number: value 1, of the first account, passes, and value 2 raises
  // the text expected in the box.
  executeRaw("CREATE TRIGGER refuse_second_value BEFORE INSERT ON Valores WHEN NEW.Id_Valor = 2 "
             "BEGIN SELECT RAISE(ABORT, 'valor bloqueado'); END");
  CalculoIntereses procedure(member::kOverdraftRun);
  runOver(procedure, kMarch1, kMarch31);

  const std::vector<std::string> errors = boxes("Error");
  ASSERT_EQ(errors.size(), 1u);
  // The box has three parts: the step and account that failed, the database's own message, and the
  // assurance that nothing was posted.
  EXPECT_EQ(errors[0], "No se pudo agregar el valor de la cuenta 2.|valor bloqueado|No se registró ningún interés "
                       "del período.");
  EXPECT_EQ(count("Transacciones"), std::to_string(seedTrans_));
  for (const char* table : {"Cbtes_Lotes", "Bancos_Ctas_Mov", "Valores", "Valores_Mov",
                            "Cbtes_Ctas_Contables"})
    EXPECT_EQ(count(table), "0") << table;
  // The seeding writes one voucher with one line per transaction, so these tables go back to
  // seedTrans_ and not to 0.
  EXPECT_EQ(count("Cbtes"), std::to_string(seedTrans_));
  EXPECT_EQ(count("Cbtes_Items"), std::to_string(seedTrans_));
  // The voucher numbers taken by the run are given back, so the next run starts at 101 again.
  EXPECT_EQ(rows("SELECT Proximo_Nro FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'NDI'"), std::vector<std::string>{"101"});
  // No report is shown for a run that posted nothing, no file offered, and
  // the file that listed the first account is gone with the batch.
  for (const TranscriptEntry& e : user_.transcript()) EXPECT_NE(e.kind, TranscriptEntry::Kind::Report);
  EXPECT_EQ(boxes("Apertura de Archivo"), std::vector<std::string>{});
  EXPECT_FALSE(fileExists(outputFile("Descubierto.csv")));
}

// The cancel arrives between two timer events, once the run is under way, and must undo the
// accounts handled so far, just as a failure does.
TEST_F(InterestRunTest, ARunCancelledAfterItsFirstAccountsPostsNothingAndSaysSo) {
  overdrawnAccount();
  addMember(2, "S-002", "GOMEZ ANA");
  addAccount(2, 2, kSalaryType, "1002", "CUENTA HABERES GOMEZ");
  addMovement(2, 2, makeDate(2, 15, 2024), "-500.00");
  CalculoIntereses procedure(member::kOverdraftRun);
  // Has to be set before the run starts. With more accounts per event, both could be done before
  // the cancel is pressed.
  procedure.RecordsPerCycle = 1;  // one account per timer event
  ScriptedUser script;
  typeRange(script, kMarch1, kMarch31);
  // The script presses start itself so that the wait and the cancel fall inside the run.
  script.set("Loc:Pedido", "0324").press("?Pause").wait(2).press("?Progress:Cancel");
  play(procedure, script);

  const std::vector<TranscriptEntry> told = boxEntries(user_, "Atención");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].text, "Proceso cancelado.|No se registró ningún interés del período.");
  EXPECT_EQ(count("Cbtes_Lotes"), "0");
  EXPECT_EQ(count("Transacciones"), std::to_string(seedTrans_));
  EXPECT_EQ(count("Valores"), "0");
  EXPECT_EQ(boxes("Apertura de Archivo"), std::vector<std::string>{});
}

// Without its ledger in the chart, account 2 would have just one side of its accounting entry. It
// is left out and named in a box, while the rest of the run goes on: only account 1's 30.00 is
// posted, not the 500.00 x 0.001 x 30 = 15.00 of account 2.
TEST_F(InterestRunTest, AnAccountWhoseLedgerIsNotInTheChartIsListedAndNotPostedUnbalanced) {
  overdrawnAccount();
  addMember(2, "S-002", "GOMEZ ANA");
  addAccount(2, 2, kSalaryType, "1002", "CUENTA HABERES GOMEZ", /*ledger=*/9999);
  addMovement(2, 2, makeDate(2, 15, 2024), "-500.00");
  CalculoIntereses procedure(member::kOverdraftRun);
  runOver(procedure, kMarch1, kMarch31);

  EXPECT_EQ(boxes("Atención"), std::vector<std::string>{"Las siguientes cuentas no se registraron:|1002 CUENTA "
                                                        "HABERES GOMEZ: su cuenta contable 9999 no está en el plan "
                                                        "de cuentas al 31/03/2024"});
  EXPECT_EQ(rows("SELECT Cantidad, Importe FROM Cbtes_Lotes"), std::vector<std::string>{"1.00|30.00"});
  // Two lines with equal sides show that no half entry of account 2 remained.
  EXPECT_EQ(rows("SELECT COUNT(*), SUM(Debe), SUM(Haber) FROM Cbtes_Ctas_Contables"),
            std::vector<std::string>{"2|30|30"});
  EXPECT_EQ(readLines(outputFile("Descubierto.csv"))->size(), 2u);  // the title line and account 1
}

// The cases build on each other: the product is still missing when the second one runs, yet that
// one reports the voucher type. The type is therefore checked before the product, and swapping the
// cases would make the product's case fail.
TEST_F(InterestRunTest, AMissingProductOrVoucherTypeIsRefusedWhenTheRunStarts) {
  overdrawnAccount();
  struct Case {
    const char* statement;
    const char* told;
  } cases[] = {
      {"DELETE FROM Productos WHERE Id_Producto = 'INTDEB'",
       "No existe el producto \"INTDEB\" del parámetro PROD_DEB_INTERES.|No se registró ningún interés del período."},
      {"DELETE FROM Cbtes_Tipos WHERE Id_Tipo_Cbte = 'NDI'",
       "No existe el tipo de comprobante \"NDI\".|No se registró ningún interés del período."},
  };
  for (const Case& c : cases) {
    execute(c.statement);
    CalculoIntereses procedure(member::kOverdraftRun);
    runOver(procedure, kMarch1, kMarch31);
    // Exactly one box: the run stops at the first thing it finds missing.
    EXPECT_EQ(boxes("Error"), std::vector<std::string>{c.told});
    EXPECT_EQ(count("Cbtes_Lotes"), "0");
    EXPECT_EQ(count("Transacciones"), std::to_string(seedTrans_));
  }
}

// The number is held by a batch of another type, 99, so it must be unique across types and not
// just within the run's own.
TEST_F(InterestRunTest, ABatchNumberAlreadyTakenGetsTheTimeOfThePosting) {
  overdrawnAccount();
  execute("INSERT INTO Cbtes_Lotes (Lote, Id_Lote_Tipo) VALUES ('0324', 99)");
  CalculoIntereses procedure(member::kOverdraftRun);
  runOver(procedure, kMarch1, kMarch31);
  // The vouchers carry the changed number too, so they still point to their batch. Its time is the
  // same 10:30:00 that the transactions are stamped with.
  EXPECT_EQ(rows("SELECT Lote FROM Cbtes WHERE Id_Tipo_Cbte = 'NDI'"), std::vector<std::string>{"0324-10:30:00"});
  // The procedure reports the number really used, not the one typed.
  EXPECT_EQ(procedure.batch().batch().Lote, "0324-10:30:00");
}

// The three balances give 30.00, 60.00 and 15.00 over 30 days, so the printed total must be
// 105.00.
TEST_F(InterestRunTest, ThePrintedReportIsAPdfWithTheHeadingsTheAccountsAndTheTotal) {
  addMember(1, "S-001", "PEREZ JUAN");
  addMember(2, "S-002", "GOMEZ ANA");
  addMember(3, "S-003", "DIAZ LUIS");
  addAccount(1, 1, kSalaryType, "1001", "HABERES PEREZ");
  addAccount(2, 2, kSalaryType, "1002", "HABERES GOMEZ");
  addAccount(3, 3, kSalaryType, "1003", "HABERES DIAZ");
  addMovement(1, 1, makeDate(2, 15, 2024), "-1000.00");
  addMovement(2, 2, makeDate(2, 15, 2024), "-2000.00");
  addMovement(3, 3, makeDate(2, 15, 2024), "-500.00");
  const std::string pdf = temp_ + "/informe.pdf";
  // Has to be set before the run, which prints the report to this path as it ends.
  setPrintFile(pdf);
  CalculoIntereses procedure(member::kOverdraftRun);
  runOver(procedure, kMarch1, kMarch31, "0324", /*exportCsv=*/false);
  setPrintFile("");

  ASSERT_TRUE(fileExists(pdf));
  // A search from position 0 backwards matches only at the very start, where a PDF has its
  // signature.
  EXPECT_EQ(fileText(pdf).rfind("%PDF-", 0), 0u);
  const std::string textFile = temp_ + "/informe.txt";
  // Needs the pdftotext command on the machine; -layout keeps each report row together on one
  // line, which the ordered search below relies on.
  ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + textFile).c_str()), 0);
  const std::string text = fileText(textFile);
  // Moves forward past each text found, so the loop checks the order as well: 30.00 has to follow
  // PEREZ JUAN, and 1002 has to follow 30.00.
  size_t at = 0;
  for (const char* expected :
       {"CALCULO Y GENERACION DE INTERESES POR DESCUBIERTO", "Fecha Proceso:", "Hoja Nro.:", "NRO.CTA.",
        "DENOMINACION", "NRO.SOCIO", "APELLIDO Y NOMBRE", "IMPORTE", "1001", "PEREZ JUAN", "30.00", "1002",
        "GOMEZ ANA", "60.00", "1003", "DIAZ LUIS", "15.00", "Importe Total:", "105.00"}) {
    size_t found = text.find(expected, at);
    // Stops at the first text missing, since a position of npos would make the following searches
    // meaningless.
    ASSERT_NE(found, std::string::npos) << expected << " after position " << at << " in:\n" << text;
    at = found + std::string(expected).size();
  }
  // No CSV row was asked for.
  EXPECT_EQ(readLines(outputFile("Descubierto.csv"))->size(), 0u);
}

}  // namespace
}  // namespace tolv
