// A member account's balance at a date and day by day: the lines of the
// member and account summed exactly, annulled vouchers left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/datalib.h"
#include "tests/stand_in/datalib/test_database.h"
#include "platform/runtime/pictures.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

std::string text(const Decimal& d) { return d.toString(); }

class MemberBalanceTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Vouchers 1-5 are live, 6 is annulled.
    run("INSERT INTO Cbtes (Id_Trans, Id_Estado_Cbte) VALUES (1, 2), (2, 2), (3, 2), (4, 2), (5, 2), (6, 3)");
    // Member 7's account 40: 0.10 added thirty times on 28 February (a sum
    // that binary fractions would not keep exact), then the month's lines.
    std::string rows;
    for (int i = 0; i < 30; ++i) rows += std::string(rows.empty() ? "" : ", ") + "(1, " + std::to_string(100 + i) +
                                         ", 7, 40, 0.10, '2024-02-28')";
    run("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES " + rows);
    run("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES "
        "(2, 1, 7, 40, -1000.00, '2024-03-03'), (3, 1, 7, 40, 250.55, '2024-03-03'), "
        "(4, 1, 7, 40, 500.01, '2024-03-05'), "
        "(5, 1, 8, 40, 99.00, '2024-03-02'), (5, 2, 7, 41, 77.00, '2024-03-02'), "  // another member, another account
        "(6, 1, 7, 40, 5000.00, '2024-03-04')");                                     // annulled
  }
};

TEST_F(MemberBalanceTest, TheBalanceAtADateSumsTheMembersLinesOfTheAccountUpToThatDay) {
  const std::vector<std::pair<DayNumber, std::string>> cases = {
      {makeDate(2, 27, 2024), "0.00"},    {makeDate(2, 28, 2024), "3.00"},    {makeDate(3, 2, 2024), "3.00"},
      {makeDate(3, 3, 2024), "-746.45"},  {makeDate(3, 4, 2024), "-746.45"},  {makeDate(3, 5, 2024), "-246.44"},
      {makeDate(12, 31, 2030), "-246.44"},
  };
  for (const auto& [date, expected] : cases) {
    EXPECT_EQ(text(BANCO_CTA_CLIENTE_FECHA_SALDO(7, 40, date)), expected) << format(int64_t{date}, "d10-");
    EXPECT_EQ(lastDataError().code, 0);
  }
  EXPECT_EQ(text(BANCO_CTA_CLIENTE_FECHA_SALDO(9, 40, makeDate(3, 31, 2024))), "0.00");
}

TEST_F(MemberBalanceTest, TheDailyBalancesAreTheBalanceAtEachDayOfThePeriod) {
  for (auto [from, to] : {std::pair{makeDate(3, 1, 2024), makeDate(3, 31, 2024)},
                          std::pair{makeDate(2, 20, 2024), makeDate(3, 3, 2024)},
                          std::pair{makeDate(3, 4, 2024), makeDate(3, 4, 2024)}}) {
    std::vector<Decimal> daily = BANCO_CTA_CLIENTE_SALDOS_DIARIOS(7, 40, from, to);
    ASSERT_EQ(daily.size(), static_cast<size_t>(to - from + 1));
    for (DayNumber d = from; d <= to; ++d)
      EXPECT_EQ(text(daily[d - from]), text(BANCO_CTA_CLIENTE_FECHA_SALDO(7, 40, d))) << format(int64_t{d}, "d10-");
  }
  EXPECT_TRUE(BANCO_CTA_CLIENTE_SALDOS_DIARIOS(7, 40, makeDate(3, 2, 2024), makeDate(3, 1, 2024)).empty());
}

TEST_F(MemberBalanceTest, TheBalancesOfAllTheAccountsOfATypeReadOnceAreEachAccountsOwn) {
  // Account 40 and 41 are of type 3, account 42 (member 8's lines on 40 are not its own) of type 5.
  run("INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Cliente, Id_Bco_Cta_Tipo) VALUES (40, 7, 3), (41, 7, 3), (42, 8, 5)");
  const DayNumber from = makeDate(2, 27, 2024), to = makeDate(3, 6, 2024);
  MemberAccountBalances all;
  ASSERT_TRUE(all.read(3, from, to));
  for (auto [member, account] : {std::pair{7, 40}, std::pair{7, 41}, std::pair{8, 40}, std::pair{9, 99}}) {
    std::vector<Decimal> daily = all.daily(member, account);
    ASSERT_EQ(daily.size(), static_cast<size_t>(to - from + 1));
    for (DayNumber d = from; d <= to; ++d)
      EXPECT_EQ(text(daily[d - from]), text(BANCO_CTA_CLIENTE_FECHA_SALDO(member, account, d)))
          << member << "/" << account << " " << format(int64_t{d}, "d10-");
  }
  run("DROP TABLE Cbtes_Items");
  EXPECT_FALSE(all.read(3, from, to));
  EXPECT_NE(lastDataError().code, 0);
}

// The run's read rounds each line to cents and bounds the dates itself: lines
// of more than two decimals, of no amount, of no date, amounts past what a
// double holds to the cent, and lines after the period give what the
// balance at each date gives.
TEST_F(MemberBalanceTest, TheRunsReadTakesEveryLineAsTheBalanceAtADateDoes) {
  run("INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Cliente, Id_Bco_Cta_Tipo) VALUES (50, 9, 3)");
  run("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES "
      "(1, 1, 9, 50, 0.005, '2024-03-01'), (1, 2, 9, 50, -0.005, '2024-03-01'), (1, 3, 9, 50, 0.015, '2024-03-02'), "
      "(1, 4, 9, 50, -2.675, '2024-03-02'), (1, 5, 9, 50, NULL, '2024-03-02'), (1, 6, 9, 50, 7.00, NULL), "
      "(1, 7, 9, 50, 20000000000000.07, '2024-03-03'), (1, 8, 9, 50, -20000000000000.05, '2024-03-04'), "
      "(1, 9, 9, 50, 0.125, '20240304'), (1, 10, 9, 50, 1.00, '2024-03-06'), (1, 11, 9, 50, 3.333, '2024-02-29')");
  // Dates written by hand: with a time of day (counted from the next day
  // unless it is midnight), past the last day by the time alone, not a day
  // of the calendar, in other spellings.
  run("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES "
      "(1, 12, 9, 50, 0.40, '2024-03-02 10:30:00'), (1, 13, 9, 50, 0.80, '2024-03-03 00:00:00'), "
      "(1, 14, 9, 50, 1.60, '2024-02-29 23:00'), (1, 15, 9, 50, 3.20, '2024-03-05 08:00'), "
      "(1, 16, 9, 50, 6.40, '2024-02-30'), (1, 17, 9, 50, 12.80, '2024-03-04T07:00'), "
      "(1, 18, 9, 50, 25.60, '2024/03/03'), (1, 19, 9, 50, 51.20, 'sin fecha'), (1, 20, 9, 50, 102.40, '2024-03-1')");
  const DayNumber from = makeDate(3, 1, 2024), to = makeDate(3, 5, 2024);
  MemberAccountBalances all;
  ASSERT_TRUE(all.read(3, from, to));
  std::vector<Decimal> daily = all.daily(9, 50);
  const std::vector<Decimal> perDay = BANCO_CTA_CLIENTE_SALDOS_DIARIOS(9, 50, from, to);
  ASSERT_EQ(daily.size(), static_cast<size_t>(to - from + 1));
  ASSERT_EQ(perDay.size(), daily.size());
  for (DayNumber d = from; d <= to; ++d) {
    const std::string atDate = text(BANCO_CTA_CLIENTE_FECHA_SALDO(9, 50, d));
    EXPECT_EQ(text(daily[d - from]), atDate) << format(int64_t{d}, "d10-");
    EXPECT_EQ(text(perDay[d - from]), atDate) << "grouped by date, " << format(int64_t{d}, "d10-");
  }
  // 3.333 before the period, 0.005 and -0.005 half away from zero; 1.60,
  // 6.40 and 51.20 from before it too.
  EXPECT_EQ(text(daily[0]), "62.53");
}

// The run's read finds each line's voucher itself when the voucher numbers
// are dense and leaves it to the engine when they are not: either way a
// line counts only on a voucher that exists in a state other than 3 (a
// voucher without a state does not count either).
TEST_F(MemberBalanceTest, TheRunsReadCountsTheLinesOfTheVouchersTheBalanceAtADateCounts) {
  run("INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Cliente, Id_Bco_Cta_Tipo) VALUES (40, 7, 3)");
  run("INSERT INTO Cbtes (Id_Trans, Id_Estado_Cbte) VALUES (7, NULL), (8, 1)");
  run("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES "
      "(7, 1, 7, 40, 11.00, '2024-03-02'), (8, 1, 7, 40, 13.00, '2024-03-02'), (99, 1, 7, 40, 17.00, '2024-03-02')");
  const DayNumber from = makeDate(3, 1, 2024), to = makeDate(3, 6, 2024);
  for (const char* sparse : {"", "INSERT INTO Cbtes (Id_Trans, Id_Estado_Cbte) VALUES (2000000000, 2)"}) {
    if (*sparse) run(sparse);
    MemberAccountBalances all;
    ASSERT_TRUE(all.read(3, from, to));
    const std::vector<Decimal> daily = all.daily(7, 40);
    ASSERT_EQ(daily.size(), static_cast<size_t>(to - from + 1));
    for (DayNumber d = from; d <= to; ++d)
      EXPECT_EQ(text(daily[d - from]), text(BANCO_CTA_CLIENTE_FECHA_SALDO(7, 40, d))) << format(int64_t{d}, "d10-");
    EXPECT_EQ(text(daily[1]), "16.00");  // 3.00 before, and voucher 8's 13.00
  }
}

// Lines written by hand rather than by the table managers: numbers stored
// as texts or reals in the key columns, amounts as texts, dates with a time,
// as numbers or without their dashes. The run's read, with the vouchers
// found by itself or joined by the engine, gives what the balance at each
// date gives.
TEST_F(MemberBalanceTest, TheRunsReadTakesHandWrittenLinesAsTheBalanceAtADateDoes) {
  run("INSERT INTO Bancos_Ctas (Id_Cta_Banco, Id_Cliente, Id_Bco_Cta_Tipo) VALUES (60, 11, 3)");
  run("INSERT INTO Cbtes (Id_Trans, Id_Estado_Cbte) VALUES (20, 2), (21, '3'), (22, 3.0)");
  const char* lines[] = {
      "(1, 1, 11, 60, 1.25, '2024-03-02 10:30:00')", "(1, 2, '11', 60, 2.50, '2024-03-02')",
      "(1, 3, 11.0, 60, 4.00, '2024-03-03')",        "(1, 4, 11, '60', 8.00, '2024-03-03')",
      "(1, 5, 11, 60.0, 16.00, '2024-03-03')",       "(1, 6, 11, 60.5, 32.00, '2024-03-03')",
      "(1, 7, 11, 60, '64.125', '2024-03-04')",      "(1, 8, 11, 60, 'abc', '2024-03-04')",
      "(1, 9, 11, 60, X'31', '2024-03-04')",         "(1, 10, 11, 60, 128.00, 20240303)",
      "(1, 11, 11, 60, 256.00, '20240305')",         "(1, 12, 11, 60, 512.00, '2024-3-5')",
      "(1, 13, 11, 60, 1024.00, X'323032342D30332D3031')", "(1, 14, 11, 60, 2048.00, '2024-02-30')",
      "(1, 15, 11, 60, 4096.00, '2024-13-01')",      "(1, 16, 11, 60, 8192.00, ' 2024-03-01')",
      "('20', 1, 11, 60, 0.01, '2024-03-02')",       "(21, 1, 11, 60, 0.02, '2024-03-02')",
      "(22, 1, 11, 60, 0.04, '2024-03-02')",         "(20.0, 2, 11, 60, 0.08, '2024-03-02')",
      "(NULL, 1, 11, 60, 0.16, '2024-03-02')",       "(1, 17, NULL, 60, 0.32, '2024-03-02')",
  };
  for (const char* line : lines)
    run(std::string("INSERT INTO Cbtes_Items (Id_Trans, Nro_Linea, Id_Cliente, Id_Cta_Banco, Importe, Fecha) VALUES ") +
        line);
  const DayNumber from = makeDate(3, 1, 2024), to = makeDate(3, 6, 2024);
  for (const char* sparse : {"", "INSERT INTO Cbtes (Id_Trans, Id_Estado_Cbte) VALUES (2000000000, 2)"}) {
    if (*sparse) run(sparse);
    MemberAccountBalances all;
    ASSERT_TRUE(all.read(3, from, to));
    for (auto [member, account] : {std::pair{11, 60}, std::pair{0, 60}}) {
      const std::vector<Decimal> daily = all.daily(member, account);
      ASSERT_EQ(daily.size(), static_cast<size_t>(to - from + 1));
      for (DayNumber d = from; d <= to; ++d)
        EXPECT_EQ(text(daily[d - from]), text(BANCO_CTA_CLIENTE_FECHA_SALDO(member, account, d)))
            << member << " " << format(int64_t{d}, "d10-") << (*sparse ? " joined" : "");
    }
  }
}

TEST_F(MemberBalanceTest, AReadThatFailsIsReportedNotTakenForAZeroBalance) {
  run("DROP TABLE Cbtes_Items");
  EXPECT_EQ(text(BANCO_CTA_CLIENTE_FECHA_SALDO(7, 40, makeDate(3, 1, 2024))), "0.00");
  EXPECT_NE(lastDataError().code, 0);
  EXPECT_TRUE(BANCO_CTA_CLIENTE_SALDOS_DIARIOS(7, 40, makeDate(3, 1, 2024), makeDate(3, 2, 2024)).empty());
  EXPECT_NE(lastDataError().code, 0);
}

}  // namespace
}  // namespace tolv
