// The SQL object, the statement functions and the dialect at work on a real
// database: the library's statements run as they stand.
#include <latch>
#include <thread>

#include "tests/stand_in/datalib/test_database.h"
#include "platform/dictionary/cbtes.h"
#include "platform/dictionary/cbtes_lotes.h"
#include "platform/dictionary/cbtes_tipos.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/empresas_suc.h"
#include "platform/dictionary/iva.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/dictionary/xventanas.h"
#include "platform/runtime/text.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

// One voucher each in February, March and April (state 16, a sales type),
// and one in March in state 3.
class ReceFixture : public DatabaseTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the inserts below need the database it prepares.
    DatabaseTest::SetUp();
    // The request joins four tables, so the branch, the voucher type and the client must exist and
    // their ids must match; without one of them the join would drop the vouchers.
    ACCESS_EMPRESAS_SUC.Clear();
    SUC.Id_Sucursal = 1;
    SUC.Sucursal_Nro = 12345;
    ASSERT_EQ(ACCESS_EMPRESAS_SUC.Insert(), 0);
    ACCESS_CBTES_TIPOS.Clear();
    CBTT.Id_Tipo_Cbte = "FA";
    CBTT.Id_Tributario = "01";
    CBTT.Id_Sucursal = 1;
    // The request accepts 1 or -1 here, so vouchers of this type pass that condition.
    CBTT.Compromete_Factura = 1;
    ASSERT_EQ(ACCESS_CBTES_TIPOS.Insert(), 0);
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = 7;
    CLI.CUIT = "20123456789";
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
    voucher(1, makeDate(2, 27, 2026), 16);
    voucher(2, makeDate(3, 15, 2026), 16);
    // This one is dated on the request's upper bound, which is exclusive, so it must stay out.
    // Voucher 4 lies inside the month and fails on its state, which leaves voucher 2 as the sole
    // match.
    voucher(3, makeDate(4, 1, 2026), 16);
    voucher(4, makeDate(3, 16, 2026), 3);
  }
  // Fields not set here keep their cleared values; the request test relies on that for the empty
  // due date. The function returns void because ASSERT_EQ requires it.
  void voucher(int32_t id, DayNumber date, int16_t state) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = id;
    CBT.Id_Tipo_Cbte = "FA";
    CBT.Comprobante_Nro = 100 + id;
    CBT.Fecha = date;
    CBT.Id_Estado_Cbte = state;
    CBT.Id_Cliente = 7;
    CBT.Imp_Total.assign(Decimal::parse("1234.5"));
    CBT.Cotizacion.assign(Decimal(1));
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0) << lastDataError().engineMessage;
  }
  // The statement of the authorisation request, spacing and all.
  static std::string receStatement(const std::string& from, const std::string& to) {
    // The aliases change between capitals and small letters on purpose of the test: names must
    // resolve in either case. Tests read the columns by position, counted from 1: 17 is the total,
    // 19 the due date, 20 the transaction id and 21 the client's CUIT.
    std::string query =
        " SELECT C.Fecha,K.Id_Tributario,S.Sucursal_Nro,C.COMPROBANTE_NRO,K.Compromete_Factura,"
        "k.Compromete_Factura,   C.Id_Iva,C.Cuit,C.Destinatario,C.Imp_IVA,C.Imp_IVA2,C.Imp_IVA3,C.Imp_Gravado,"
        "C.Imp_Gravado2,C.Imp_Gravado3,  C.Imp_Exento,C.IMP_TOTAL,C.Imp_NoGravado,c.Fecha_Venc, C.ID_TRANS, "
        "L.cuit FROM Cbtes C,  Cbtes_Tipos K, Clientes L, Empresas_Suc S  WHERE  C.Id_Tipo_Cbte =  K.Id_Tipo_Cbte"
        "  AND K.Id_Sucursal = S.Id_Sucursal AND C.ID_cliente = L.Id_Cliente  AND C.ID_ESTADO_CBTE = 16  AND "
        "k.Compromete_Factura in (1,-1)  AND C.FECHA >= '" +
        from + "'" + " AND C.FECHA < '" + to + "'";
    // The ORDER BY part brings its own leading blank, so clipping the query cannot run two words
    // together.
    return clip(query) + " ORDER BY K.Id_Tributario,C.COMPROBANTE_NRO";
  }
  std::vector<std::string> column(int n) {
    std::vector<std::string> values;
    while (SQL.NEXT() == 0) values.push_back(SQL.COL(n));
    return values;
  }
};

TEST_F(ReceFixture, TheRequestStatementRunsAndSelectsTheMonth) {
  // The same month is asked for in both date forms, and the answer must not depend on the form.
  for (auto [from, to] : {std::pair{"20260301", "20260401"}, std::pair{"2026-03-01", "2026-04-01"}}) {
    ASSERT_EQ(SQL.EXEC(receStatement(from, to)), 0) << SQL.LastError().engineMessage;
    ASSERT_EQ(SQL.NEXT(), 0) << from;
    EXPECT_EQ(SQL.COL(20), "2");
    // The date reads back as yyyy-mm-dd, whichever form the condition used.
    EXPECT_EQ(SQL.COL(1), "2026-03-15");
    EXPECT_EQ(SQL.COL(2), "01");
    EXPECT_EQ(SQL.COL(3), "12345");
    EXPECT_EQ(SQL.COL(17), "1234.50");  // a decimal column with its scale
    EXPECT_EQ(SQL.COL(19), "");         // no due date: NULL is empty
    EXPECT_EQ(SQL.COL(21), "20123456789");
    // A second row would mean that the month's bounds or the state let another voucher through.
    EXPECT_NE(SQL.NEXT(), 0) << from;
  }
}

TEST_F(ReceFixture, DatesWrittenEitherWayCompareAsDates) {
  // A raw statement may store a date as 'yyyymmdd'; it still compares, sorts
  // and reads as a date.
  ASSERT_EQ(SQL.EXEC("UPDATE Cbtes SET Fecha = '20260310' WHERE Id_Trans = 4"), 0);
  // As plain text '20260310' would sort after '2026-03-15', because '0' is greater than '-'.
  // Voucher 4 coming first therefore shows that dates are compared, even with the two bounds in
  // different forms.
  ASSERT_EQ(SQL.EXEC("SELECT Id_Trans, Fecha FROM Cbtes WHERE Fecha BETWEEN '2026-03-01' AND '20260331' ORDER BY Fecha"),
            0);
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "4");
  EXPECT_EQ(SQL.COL(2), "2026-03-10");
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "2");
  EXPECT_NE(SQL.NEXT(), 0);
  // CBT2 is a second record on the same table; fetching by key turns the stored text into a day
  // number like that of a normally written row.
  CBT2.Id_Trans = 4;
  ASSERT_EQ(ACCESS_CBTES2.Fetch(CBT2.PORCOD), 0);
  EXPECT_EQ(CBT2.Fecha, makeDate(3, 10, 2026));
}

// A decimal column read as a number is the decimal its text reads as, for
// whatever a raw statement stored in it: doubles, integers, texts, NULL,
// values wider than the column and than any decimal's text.
TEST_F(ReceFixture, ADecimalColumnReadAsANumberIsItsTextRead) {
  // Each entry is pasted into the UPDATE as it stands, so those with inner quotes are stored as
  // texts and the others as numbers or NULL.
  const char* stored[] = {"1234.5",  "-0.125", "0.005",   "2.675", "1e20",  "123.456789", "7",      "-3",
                          "'12.5'",  "'abc'",  "NULL",    "0",     "-0.0",  "1e-300",     "9.995",  "1e37",
                          "99999999999999999999999999999999999999", "170141183460469231731687303715884105727"};
  for (const char* value : stored) {
    ASSERT_EQ(SQL.EXEC(std::string("UPDATE Cbtes SET Imp_Total = ") + value + " WHERE Id_Trans = 2"), 0) << value;
    ASSERT_EQ(SQL.EXEC("SELECT Imp_Total, Id_Trans FROM Cbtes WHERE Id_Trans = 2"), 0);
    ASSERT_EQ(SQL.NEXT(), 0);
    Decimal byText;
    try {
      byText = numberFromText(SQL.COL(1));
    } catch (const std::exception&) {
      // Where the text cannot be read as a number, COLNUMBER has to throw as well, and there is
      // nothing left to compare.
      EXPECT_ANY_THROW(SQL.COLNUMBER(1)) << value;
      continue;
    }
    const Decimal number = SQL.COLNUMBER(1);
    // Units, scale and declared state are compared one by one, since equality of value alone would
    // take 1234.5 and 1234.50 for the same result.
    EXPECT_TRUE(number.units() == byText.units() && number.scale() == byText.scale() &&
                number.declared() == byText.declared())
        << value << ": " << number.toString() << " against " << byText.toString();
    EXPECT_EQ(SQL.COLNUMBER(2).toString(), "2");  // not a decimal column: by its text
    // The row has two columns; a position past them gives 0 instead of failing, as COL gives an
    // empty string.
    EXPECT_EQ(SQL.COLNUMBER(3).toString(), "0");  // beyond the columns
  }
}

TEST_F(DatabaseTest, TextComparesWithoutCaseAndTrailingBlanks) {
  ACCESS_XVENTANAS.Clear();
  // The key is stored with trailing blanks and mixed case, and the lookups below leave out the
  // blanks or change the case.
  XVEN.Id_Ventana = "Export:RECE  ";
  XVEN.Titulo = "R.E.C.E.";
  ASSERT_EQ(ACCESS_XVENTANAS.Insert(), 0);
  ASSERT_EQ(SQL.EXEC("SELECT Titulo FROM xVentanas WHERE Id_Ventana = 'export:rece'"), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "R.E.C.E.");
  ASSERT_EQ(SQL.EXEC("SELECT COUNT(*) FROM xVentanas WHERE Id_Ventana LIKE 'EXPORT:%'"), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "1");
  // The key holds it under the same collation.
  ACCESS_XVENTANAS.Clear();
  // The record was cleared, so a title found after this fetch can only come from the stored row.
  XVEN.Id_Ventana = "EXPORT:rece";
  EXPECT_EQ(ACCESS_XVENTANAS.Fetch(XVEN.PorId), 0);
  EXPECT_EQ(XVEN.Titulo, "R.E.C.E.");
  XVEN.Id_Ventana = "export:rece ";
  // Under the collation this key equals the stored one, so the insert is refused as a duplicate
  // although the bytes differ.
  EXPECT_EQ(ACCESS_XVENTANAS.Insert(), kErrDuplicateKey);
}

TEST_F(DatabaseTest, ColStillAnswersTheLastRowAfterTheEnd) {
  ASSERT_EQ(SQL.EXEC("SELECT 'first', 1 UNION ALL SELECT 'second', 2"), 0);
  EXPECT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "first");
  EXPECT_EQ(SQL.NEXT(), 0);
  // The failed NEXT keeps the last row in place, so code that reads COL after its loop still gets
  // 'second'.
  EXPECT_NE(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "second");
  EXPECT_EQ(SQL.COL(2), "2");
  EXPECT_EQ(SQL.COL(3), "");
  // Another call past the end fails again and does not start the rows over.
  EXPECT_NE(SQL.NEXT(), 0);
}

TEST_F(DatabaseTest, NumbersAreDigitsAndWholeNumbersRoundBeforeTheyAreCut) {
  struct Case {
    const char* expression;
    const char* text;
  };
  // In binary, 0.29 * 100 is slightly below 29 and 1.15 * 100 slightly below 115, so cutting at
  // once would lose one; rounding first gives 29 and 115, while -2.7 is still cut towards zero to
  // -2. Halves round away from zero: 2.5 gives 3 and 1235 gives 1240. The UTF-8 literals are split
  // because a hex escape would swallow a following letter such as 'a'.
  const Case cases[] = {
      {"CAST(0.29 * 100 AS INT)", "29"},            // not 28
      {"CONVERT(INT, 1.15 * 100)", "115"},
      {"CAST(-2.7 AS INT)", "-2"},
      {"0.1 + 0.2", "0.3"},
      {"CAST(2.675 AS DECIMAL(15,2))", "2.68"},
      {"ROUND(1234.5, -1)", "1230"},
      {"ROUND(1235, -1)", "1240"},
      {"ROUND(2.5, 0)", "3"},
      {"RIGHT('0000' + CONVERT(VARCHAR, 12), 4)", "0012"},
      {"ISNULL(NULL, 'x') + 'y'", "xy"},
      {"CONVERT(VARCHAR(8), '2026-03-15', 112)", "20260315"},
      {"CONVERT(VARCHAR(10), '20260315', 103)", "15/03/2026"},
      {"LEN('ab  ')", "2"},
      {"ISNUMERIC('12.5')", "1"},
      {"ISNUMERIC('12a')", "0"},
      {"CHARINDEX('b', 'ABC')", "2"},
      {"UPPER('\xC3\xB1" "and\xC3\xBA')", "\xC3\x91" "AND\xC3\x9A"},
      {"GETDATE()", "2026-03-20 08:50:18"},
      {"NULL", ""},
  };
  for (const Case& c : cases) {
    // A refused statement also fetches an empty string, so the engine's message is printed to tell
    // it from a wrong value.
    EXPECT_EQ(SQL.FETCH(1, std::string("SELECT ") + c.expression), c.text)
        << c.expression << " " << lastDataError().engineMessage;
  }
}

TEST_F(DatabaseTest, AWriteDuringALoopOverRowsIsCommittedAtOnce) {
  // Two rows are selected and one is read, so the statement is still open when the insert below
  // runs.
  ASSERT_EQ(SQL.EXEC("SELECT 1 UNION ALL SELECT 2"), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  // The request's batch is made on the first row, while the rows are read.
  ACCESS_CBTES_LOTES.Clear();
  CBTL.Lote = "20260331";
  // No Transaction is open here, so the insert has to commit by itself, even with the SELECT
  // unfinished.
  ASSERT_EQ(ACCESS_CBTES_LOTES.Insert(), 0);
  std::string seen;
  std::thread other([&] {
    // With a timeout of 0 a held lock makes the insert below fail at once. Its success shows that
    // the first thread holds no write lock while it reads.
    ASSERT_EQ(XRESP("SET LOCK_TIMEOUT 0"), 0);  // it must not have to wait for the lock either
    seen = SQL.FETCH(1, "SELECT COUNT(*) FROM Cbtes_Lotes");
    ACCESS_IVA.Clear();
    IVA.Id_Iva = "1";
    EXPECT_EQ(ACCESS_IVA.Insert(), 0) << lastDataError().engineMessage;
    closeThreadConnection();
  });
  other.join();
  EXPECT_EQ(seen, "1");
  // The write must not have ended the loop: the second row is still there.
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "2");
}

TEST_F(DatabaseTest, ParametersAreBoundNotPasted) {
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = 1;
  CLI.Razon_Social = "O'Brien; DROP TABLE Clientes";
  ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  // The value travels apart from the statement, so its quote and semicolon need no quoting.
  ASSERT_EQ(SQL.EXEC("SELECT Id_Cliente FROM Clientes WHERE Razon_Social = ?", {db::Value(CLI.Razon_Social)}), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "1");
  // The same row is found through a quoted literal, which also shows that the table is still
  // there. Without a column number FETCH answers the first column.
  EXPECT_EQ(SQL.FETCH("SELECT Id_Cliente FROM Clientes WHERE Razon_Social = " + sqlText(CLI.Razon_Social)), "1");
}

TEST_F(DatabaseTest, FetchDoesNotDisturbTheRowsOfExec) {
  ASSERT_EQ(SQL.EXEC("SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"), 0);
  ASSERT_EQ(SQL.NEXT(), 0);
  // FETCH runs a statement of its own; if it used that of EXEC, the next NEXT would not find row
  // 2.
  EXPECT_EQ(SQL.FETCH(1, "SELECT 'other'"), "other");
  ASSERT_EQ(SQL.NEXT(), 0);
  EXPECT_EQ(SQL.COL(1), "2");
}

TEST_F(DatabaseTest, SessionStatementsSetTheConnection) {
  EXPECT_EQ(XRESP("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), 0);
  // XRESP runs on the calling thread's connection, so the setting can be read back from it and
  // stays for later statements.
  EXPECT_EQ(threadConnection()->isolation(), db::Isolation::ReadUncommitted);
  // This form counts in milliseconds and is kept as given, while SET TRANSACTION LOCK TIMEOUT
  // counts in seconds: 30 becomes 30000.
  EXPECT_EQ(XRESP("SET LOCK_TIMEOUT 15000"), 0);
  EXPECT_EQ(threadConnection()->lockTimeout(), 15000);
  EXPECT_EQ(XRESP("SET TRANSACTION LOCK TIMEOUT 30"), 0);
  EXPECT_EQ(threadConnection()->lockTimeout(), 30000);
  EXPECT_EQ(XRESP("SET LOCK_TIMEOUT -1000"), 0);
  // A negative timeout stays negative and is not turned into zero, which would mean no waiting at
  // all.
  EXPECT_LT(threadConnection()->lockTimeout(), 0);
}

TEST_F(DatabaseTest, TheLockTimeoutDecidesHowLongAWriterWaits) {
  ASSERT_EQ(XRESP("SET LOCK_TIMEOUT 0"), 0);
  // Two latches fix the order: locked tells this thread that the lock is held, and done keeps it
  // held until the failure has been checked.
  std::latch locked(1), done(1);
  std::thread holder([&] {
    // The holder writes nothing: an active transaction takes the write lock when it begins.
    Transaction transaction;
    ASSERT_TRUE(transaction.active());
    locked.count_down();
    done.wait();
    closeThreadConnection();
  });
  locked.wait();
  // Another connection holds the write lock: without a timeout the insert
  // fails at once, and the failure carries the engine's message.
  ACCESS_IVA.Clear();
  IVA.Id_Iva = "1";
  // A lock failure comes back as a driver error, so callers can tell it from a duplicate key.
  EXPECT_EQ(ACCESS_IVA.Insert(), kErrDriver);
  EXPECT_NE(lastDataError().engineMessage.find("locked"), std::string::npos) << lastDataError().engineMessage;
  done.count_down();
  // The join makes sure that the holder has finished before the insert is tried again.
  holder.join();
  // The failure above was expected, so its report is removed from the sink. The record still holds
  // its values, and the same insert now succeeds.
  sink_.errors.clear();
  EXPECT_EQ(ACCESS_IVA.Insert(), 0);
}

TEST_F(DatabaseTest, RefusedStatementsGiveTheEnginesMessage) {
  EXPECT_NE(XRESP("SELECT Nada FROM NoSuchTable"), 0);
  // XRESP reports a failure through lastDataError, while the SQL object has its own LastError,
  // read below.
  EXPECT_EQ(lastDataError().code, kErrDriver);
  EXPECT_NE(lastDataError().engineMessage.find("no such table"), std::string::npos) << lastDataError().engineMessage;
  EXPECT_NE(SQL.EXEC("SELEC 1"), 0);
  EXPECT_NE(SQL.LastError().engineMessage.find("syntax error"), std::string::npos) << SQL.LastError().engineMessage;
  // The literal has no closing quote; the message must name that cause.
  EXPECT_NE(SQL.EXEC("SELECT 'open"), 0);
  EXPECT_NE(SQL.LastError().engineMessage.find("unterminated"), std::string::npos);
}

TEST_F(DatabaseTest, XrespLeavesTheFirstRowOrAClearedRecord) {
  ASSERT_EQ(XRESP("SELECT 'a', 12, 'c' UNION ALL SELECT 'b', 13, 'd'"), 0);
  EXPECT_EQ(XR.C1, "a");
  EXPECT_EQ(XR.C2, "12");
  EXPECT_EQ(XR.C3, "c");
  EXPECT_NE(ACCESS_XRESPUESTA.Next(), 0);  // XRESP keeps the first row only
  // A statement without rows, or a failed one, never leaves the previous answer.
  ASSERT_EQ(XRESP("SELECT 'x' WHERE 1 = 0"), 0);
  EXPECT_EQ(XR.C1, "");
  // The record is filled first, so that the failed statement below has an answer to clear.
  ASSERT_EQ(XRESP("SELECT 'again'"), 0);
  EXPECT_NE(XRESP("SELECT FROM"), 0);
  EXPECT_EQ(XR.C1, "");
  // XRESP2 answers into the second record.
  ASSERT_EQ(XRESP("SELECT 'one'"), 0);
  // The two records are independent: the second query must leave 'one' in XR.
  ASSERT_EQ(XRESP2("SELECT 'two'"), 0);
  EXPECT_EQ(XR.C1, "one");
  EXPECT_EQ(XR2.C1, "two");
}

TEST_F(DatabaseTest, XrespRowsetReadsTheFurtherRows) {
  ASSERT_EQ(XRESP_ROWSET("SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3"), 0);
  EXPECT_EQ(XR.C1, "1");
  // The count includes the row already placed in XR, so Next has two left to give.
  EXPECT_EQ(ACCESS_XRESPUESTA.Records(), 3);
  std::vector<std::string> further;
  while (ACCESS_XRESPUESTA.Next() == 0) further.push_back(XR.C1);
  EXPECT_EQ(further, (std::vector<std::string>{"2", "3"}));
  // Set goes back to the start, and the following Next answers the first row again.
  ASSERT_EQ(ACCESS_XRESPUESTA.Set(), 0);
  ASSERT_EQ(ACCESS_XRESPUESTA.Next(), 0);
  EXPECT_EQ(XR.C1, "1");
  // An answer column holds at most 400 characters.
  ASSERT_EQ(XRESP("SELECT '" + std::string(450, 'x') + "'"), 0);
  // The 450 characters are cut to 400 and the call still succeeds.
  EXPECT_EQ(XR.C1.size(), 400u);
}

TEST_F(DatabaseTest, EachThreadRunsItsOwnStatement) {
  for (int32_t id = 1; id <= 100; ++id) {
    ACCESS_CBTES.Clear();
    CBT.Id_Trans = id;
    ASSERT_EQ(ACCESS_CBTES.Insert(), 0);
  }
  // Neither thread reads a row before both have executed. If the threads shared the statement or
  // the query text, one would replace the other's and the ids would mix.
  std::latch bothExecuted(2);
  auto run = [&](const char* condition, std::vector<int64_t>& seen) {
    // GLO_QUERY is per thread, so the two assignments do not meet.
    GLO_QUERY = std::string("SELECT Id_Trans FROM Cbtes WHERE ") + condition + " ORDER BY Id_Trans";
    ASSERT_EQ(SQL.EXEC(GLO_QUERY), 0);
    bothExecuted.arrive_and_wait();
    while (SQL.NEXT() == 0) seen.push_back(longFromText(SQL.COL(1)));
    closeThreadConnection();
  };
  std::vector<int64_t> low, high;
  // std::thread copies its arguments, so std::ref is needed for the ids to reach this test's
  // vectors.
  std::thread a(run, "Id_Trans <= 50", std::ref(low));
  std::thread b(run, "Id_Trans > 50", std::ref(high));
  a.join();
  b.join();
  // The 100 rows are split at 50; the sizes and both ends together show that neither thread took
  // rows of the other.
  ASSERT_EQ(low.size(), 50u);
  ASSERT_EQ(high.size(), 50u);
  EXPECT_EQ(low.front(), 1);
  EXPECT_EQ(low.back(), 50);
  EXPECT_EQ(high.front(), 51);
  EXPECT_EQ(high.back(), 100);
  EXPECT_TRUE(GLO_QUERY.empty());  // the test thread's own query was never set
}

TEST_F(DatabaseTest, TheCatalogueViewAnswersSqlServerTypeNames) {
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  };
  // Table and column names are found in any case, and the answers are server type names such as
  // int and datetime.
  const Case cases[] = {{"Cbtes", "Cuit", "varchar"},     {"CBTES", "id_trans", "int"},
                        {"Cbtes", "Imp_Total", "decimal"}, {"Cbtes", "Fecha", "datetime"},
                        {"Cbtes", "Id_Estado_Cbte", "smallint"}, {"Cbtes", "Observacion", "text"}};
  for (const Case& c : cases) {
    ASSERT_EQ(XRESP("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = " + sqlText(c.table) +
                    " AND COLUMN_NAME = " + sqlText(c.column)),
              0)
        << lastDataError().engineMessage;
    EXPECT_EQ(XR.C1, c.type) << c.table << "." << c.column;
  }
  // Table and column are swapped here, so no row matches, and the answer must be empty instead of
  // the type left by the last loop step.
  ASSERT_EQ(XRESP("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'Cuit' AND COLUMN_NAME = "
                  "'Cbtes'"),
            0);
  EXPECT_EQ(XR.C1, "");
}

// A table outside the dictionary answers each column's declared type by its
// own name, as the server's catalogue does; SQLite's own names stand for the
// server type they hold.
TEST_F(DatabaseTest, TheCatalogueViewAnswersADeclaredTypeByItsOwnName) {
  // The column N has no type, and its answer is empty. INTEGER and DOUBLE PRECISION are answered
  // as int and float.
  ASSERT_TRUE(threadConnection()->execute(
      "CREATE TABLE Declarados (A NVARCHAR(40), B NCHAR(2), C NUMERIC(9,2), D DATE, E SMALLDATETIME, "
      "F MONEY, G BIT, H VARCHAR(10), I CHAR(3), J DECIMAL(15,2), K DATETIME, L INTEGER, M BIGINT, N, "
      "O DOUBLE PRECISION)"));
  // A length is given for the character types alone; NUMERIC(9,2) and DECIMAL(15,2) leave that
  // field empty.
  const std::vector<std::string> expected = {"A|nvarchar|40", "B|nchar|2",    "C|numeric|",  "D|date|",
                                             "E|smalldatetime|", "F|money|", "G|bit|",      "H|varchar|10",
                                             "I|char|3",     "J|decimal|",   "K|datetime|", "L|int|",
                                             "M|bigint|",    "N||",          "O|float|"};
  // A separate object has its own statement and its own LastError, apart from the thread's SQL.
  SQLODBCCLASS query;
  // Sorting by ordinal position gives the columns in the order of declaration, which the
  // comparison with the expected list depends on.
  ASSERT_EQ(query.EXEC("SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                       "WHERE TABLE_NAME = 'declarados' ORDER BY ORDINAL_POSITION"),
            0)
      << query.LastError().engineMessage;
  std::vector<std::string> found;
  while (query.NEXT() == 0) found.push_back(query.COL(1) + "|" + query.COL(2) + "|" + query.COL(3));
  EXPECT_EQ(found, expected);
}

TEST_F(DatabaseTest, ExecCallsTheRegisteredProcedureWithItsJson) {
  // The procedure fills call.result and returns an EngineError; one built without arguments means
  // success.
  db::registerStoredProcedure("QRT_Test_Echo", [](db::ProcedureCall& call) {
    std::optional<std::string> id = call.jsonMember("Id_Trans");
    // A returned error makes the EXEC fail, and its text becomes the engine message the caller
    // reads.
    if (!id) return db::EngineError{50000, "Id_Trans is missing"};
    call.result.columns = {"Codigo", "Mensaje"};
    call.result.rows.push_back({db::Value(0), db::Value("ok " + *id)});
    call.result.rows.push_back({db::Value(1), db::Value("second")});
    return db::EngineError{};
  });
  // The rowset form keeps the second row for Next; plain XRESP would answer the first row only.
  ASSERT_EQ(XRESP_ROWSET("EXEC QRT_Test_Echo '{\"Id_Trans\":\"123\"}'"), 0) << lastDataError().engineMessage;
  EXPECT_EQ(XR.C1, "0");
  EXPECT_EQ(XR.C2, "ok 123");
  EXPECT_EQ(ACCESS_XRESPUESTA.Next(), 0);
  EXPECT_EQ(XR.C2, "second");
  // The dbo prefix is accepted, so this reaches the same procedure, which then fails because '{}'
  // has no Id_Trans.
  EXPECT_NE(XRESP("EXEC dbo.QRT_Test_Echo '{}'"), 0);
  EXPECT_EQ(lastDataError().engineMessage, "Id_Trans is missing");
  EXPECT_NE(XRESP("EXEC QRT_Not_There '{}'"), 0);
  EXPECT_NE(lastDataError().engineMessage.find("Could not find stored procedure"), std::string::npos);
}

// A procedure registered again under its name (in any case) answers its
// new form from the next call on, the same thread's calls included.
TEST_F(DatabaseTest, AProcedureRegisteredAgainAnswersItsNewFormAtTheNextCall) {
  auto answering = [](std::string answer) {
    // The answer is captured by copy, since the registered procedure is called after this function
    // has returned.
    return [answer](db::ProcedureCall& call) {
      call.result.columns = {"Codigo", "Mensaje"};
      call.result.rows = {{db::Value(0), db::Value(answer)}};
      return db::EngineError{};
    };
  };
  std::shared_ptr<db::Connection> connection = threadConnection();
  ASSERT_TRUE(connection);
  // This calls the procedure directly, without an EXEC statement, and gives back the error text or
  // the second column of the first row.
  auto call = [&](const char* name) {
    db::ProcedureCall direct{*connection, name, {{"", db::Value("{}")}}, {}};
    const db::EngineError error = db::callStoredProcedure(direct);
    if (error.failed()) return error.message;
    return direct.result.rows.at(0).at(1).asText();
  };
  db::registerStoredProcedure("QRT_Test_Again", answering("first"));
  EXPECT_EQ(call("QRT_Test_Again"), "first");
  // The procedure is called twice before it is registered again, so a result of an earlier lookup
  // kept by this thread would show up as a stale "first".
  EXPECT_EQ(call("QRT_Test_Again"), "first");
  db::registerStoredProcedure("qrt_test_again", answering("second"));
  EXPECT_EQ(call("QRT_Test_Again"), "second");
  EXPECT_EQ(call("dbo.QRT_TEST_AGAIN"), "second");
  ASSERT_EQ(XRESP_ROWSET("EXEC QRT_Test_Again '{}'"), 0) << lastDataError().engineMessage;
  EXPECT_EQ(XR.C2, "second");
  // A name that merely begins like a registered one must not find it.
  EXPECT_NE(call("QRT_Test_Again_Not").find("Could not find stored procedure"), std::string::npos);
}

// A member is read the same whether its argument is the plain form a
// posting sends for every voucher or any other flat object: as the reading
// of the whole object answers it.
TEST_F(DatabaseTest, AProcedureArgumentsMemberReadsAsTheWholeObjectsReadingAnswersIt) {
  // The member is the expected reading; nullopt stands for an absent member or text that is not a
  // flat object.
  struct Case {
    std::string json;
    std::optional<std::string> member;
  } cases[] = {
      {"{\"Id_Trans\":\"12\"}", "12"},
      {"{\"Id_Trans\":\"\"}", ""},
      {"{\"Id_Trans\":\"a b;c\"}", "a b;c"},
      {"{\"Id_Trans\":\"1\\\"2\"}", "1\"2"},
      {"{\"Id_Trans\":\"\\u00e9\"}", "\xc3\xa9"},
      {"{\"Id_Trans\":12}", "12"},
      {"{ \"Id_Trans\" : \"12\" }", "12"},
      {"{\"Id_Trans\":\"12\"} ", "12"},
      {"{\"Id_Trans\":\"12\",\"Otro\":\"3\"}", "12"},
      {"{\"Otro\":\"3\",\"Id_Trans\":\"12\"}", "12"},
      {"{\"Id_Trans\":\"1\",\"Id_Trans\":\"2\"}", "2"},
      {"{\"Id_Trans\":\"\"}\"}", std::nullopt},
      {"{\"Id_Trans\":\"12\"}x", std::nullopt},
      {"{\"Id_Trans\":\"12\"", std::nullopt},
      {"{\"Id_Trans\":\"}", std::nullopt},
      {"{\"Id_TransX\":\"12\"}", std::nullopt},
      {"{\"id_trans\":\"12\"}", std::nullopt},
      {"[\"Id_Trans\",\"12\"]", std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace adds the JSON text to a failure message, since the cases share the same checks.
    SCOPED_TRACE(c.json);
    db::ProcedureCall call{*threadConnection(), "QRT_Test", {{"", db::Value(c.json)}}, {}};
    // In {"Id_Trans":""}"} the start and end look like the plain form, but the value would hold a
    // bare quote, so checking both ends is not enough. In {"Id_Trans":"} one quote would have to
    // open and close the value. Names are matched by case, and of two members with one name the
    // last counts.
    const std::optional<std::string> read = call.jsonMember("Id_Trans");
    EXPECT_EQ(read, c.member);
    std::optional<std::string> whole;
    // If the text does not parse or lacks the member, whole stays empty, and the direct reading
    // must then be empty too.
    if (auto members = db::parseFlatJsonObject(c.json); members && members->count("Id_Trans"))
      whole = members->at("Id_Trans");
    EXPECT_EQ(read, whole);
  }
  // An argument that is a number and not text has no members to read.
  db::ProcedureCall number{*threadConnection(), "QRT_Test", {{"", db::Value(12)}}, {}};
  EXPECT_EQ(number.jsonMember("Id_Trans"), std::nullopt);
}

TEST_F(DatabaseTest, ScalarFunctionsOfTheDboSchemaAreCalled) {
  // The 1 is the number of arguments the function takes.
  db::registerScalarFunction("SF_Test_Twice", 1, [](db::Connection&, const std::vector<db::Value>& args) {
    if (args[0].isNull()) throw std::runtime_error("no value");
    return db::Value(args[0].asInteger() * 2);
  });
  EXPECT_EQ(SQL.FETCH(1, "SELECT dbo.SF_Test_Twice(21)"), "42");
  // The exception makes the statement fail, and FETCH answers an empty string, just as for a NULL;
  // the message in lastDataError tells the two apart.
  EXPECT_EQ(SQL.FETCH(1, "SELECT dbo.SF_Test_Twice(NULL)"), "");
  EXPECT_EQ(lastDataError().engineMessage, "no value");
}

}  // namespace
}  // namespace tolv
