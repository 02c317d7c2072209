// Quoting, transactions and new ids, the parameters object, the tag sets, the
// window list, the audit entries and the globals by name.
#include <latch>
#include <set>
#include <thread>

#include "tests/stand_in/datalib/test_database.h"
#include "platform/dictionary/clientes.h"
#include "platform/dictionary/seg_auditoria.h"
#include "platform/dictionary/transacciones.h"
#include "platform/dictionary/xrespuesta.h"

namespace tolv {
namespace {

using testing::DatabaseTest;

// The helpers return finished SQL text, quotes included, so a caller joins the result into a
// statement and adds none of its own.
TEST(Quoting, OutsideValuesBecomeLiterals) {
  EXPECT_EQ(sqlText("O'Brien"), "'O''Brien'");
  // The quote inside the value is doubled, so the literal does not end there and the semicolon and
  // dashes stay part of the text.
  EXPECT_EQ(sqlText("x'; DELETE FROM Cbtes; --"), "'x''; DELETE FROM Cbtes; --'");
  // The length is given because a plain C string would stop at the NUL; sqlText drops that
  // character and keeps what follows it.
  EXPECT_EQ(sqlText(std::string("a\0b", 3)), "'ab'");
  EXPECT_EQ(sqlDate(makeDate(3, 1, 2026)), "'20260301'");
  EXPECT_EQ(sqlDateIso(makeDate(12, 31, 2026)), "'2026-12-31'");
  // Day number 0 means no date and becomes NULL without quotes; a negative one throws instead of
  // reaching the statement.
  EXPECT_EQ(sqlDate(0), "NULL");
  EXPECT_THROW(sqlDate(-5), std::invalid_argument);
  EXPECT_EQ(sqlNumber(Decimal::parse("-1234.50")), "-1234.50");
  EXPECT_EQ(sqlNumber(int64_t{42}), "42");
}

TEST_F(DatabaseTest, AQuotedValueNeverChangesTheStatement) {
  const std::string hostile = "x' OR '1'='1";
  ACCESS_CLIENTES.Clear();
  CLI.Id_Cliente = 1;
  CLI.Razon_Social = "Cliente";
  ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  // The stored name is "Cliente". If the quote in the value closed the literal, OR '1'='1' would
  // match that row and the count would be 1.
  EXPECT_EQ(SQL.FETCH(1, "SELECT COUNT(*) FROM Clientes WHERE Razon_Social = " + sqlText(hostile)), "0");
}

TEST_F(DatabaseTest, NamesFromOutsideAreCheckedFirst) {
  // A name cannot be passed as a quoted literal, so it is looked up: a match in another case comes
  // back in its declared spelling, an unknown name as nullopt.
  EXPECT_EQ(checkedTableName("cbtes"), "Cbtes");
  EXPECT_EQ(checkedColumnName("Cbtes", "id_trans"), "Id_Trans");
  EXPECT_EQ(checkedTableName("Cbtes; DROP TABLE Iva"), std::nullopt);
  EXPECT_EQ(checkedColumnName("Cbtes", "Nada"), std::nullopt);
  // A table created by a raw statement a moment ago is accepted too, so the check also has to look
  // at the database as it stands.
  ASSERT_TRUE(threadConnection()->execute("CREATE TABLE Extra (Codigo INTEGER)"));
  EXPECT_EQ(checkedTableName("Extra"), "Extra");
  EXPECT_EQ(checkedColumnName("Extra", "Codigo"), "Codigo");
}

TEST_F(DatabaseTest, ATransactionRollsBackUnlessCommitted) {
  {
    Transaction transaction;
    ASSERT_TRUE(transaction.active());
    // The table is empty, so the first id is 1. The block then ends without commit, and the
    // destructor takes the insert back.
    EXPECT_EQ(transaction.newId("Transacciones", "Id_Trans"), 1);
    ACCESS_TRANSACCIONES.Clear();
    TRANS.Id_Trans = 1;
    ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
  }
  EXPECT_EQ(ACCESS_TRANSACCIONES.Records(), 0);
  {
    Transaction transaction;
    // Table and column names match in any case. The rolled back row left no trace, so this id is 1
    // again.
    TRANS.Id_Trans = static_cast<int32_t>(transaction.newId("TRANSACCIONES", "id_trans"));
    ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
    {
      Transaction inner;  // rolls back alone
      // The inner transaction sees the outer one's uncommitted row, hence id 2. Its own rollback
      // removes row 2 and leaves row 1 for the outer commit.
      TRANS.Id_Trans = static_cast<int32_t>(inner.newId("Transacciones", "Id_Trans"));
      EXPECT_EQ(TRANS.Id_Trans, 2);
      ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
    }
    EXPECT_EQ(transaction.commit(), 0);
  }
  EXPECT_EQ(ACCESS_TRANSACCIONES.Records(), 1);
  Transaction transaction;
  // An unknown column gives 0, so a caller must not take 0 for a usable id.
  EXPECT_EQ(transaction.newId("Transacciones", "Nada"), 0);
}

TEST_F(DatabaseTest, TwoThreadsNeverTakeTheSameId) {
  std::set<int64_t> ids;
  std::mutex mutex;
  // The latch lets the four threads go together, so that they really compete for the ids.
  std::latch start(4);
  auto post = [&] {
    start.arrive_and_wait();
    for (int i = 0; i < 10; ++i) {
      // The id is drawn, used and committed inside one transaction; the test relies on this for
      // the threads to get different numbers.
      Transaction transaction;
      ASSERT_TRUE(transaction.active()) << lastDataError().engineMessage;
      int64_t id = transaction.newId("Transacciones", "Id_Trans");
      ACCESS_TRANSACCIONES.Clear();
      TRANS.Id_Trans = static_cast<int32_t>(id);
      ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
      ASSERT_EQ(transaction.commit(), 0);
      // The set is shared, so it needs the lock. It is taken after the commit, so no thread waits
      // here with uncommitted work.
      std::lock_guard lock(mutex);
      ids.insert(id);
    }
    closeThreadConnection();
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(post);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ids.size(), 40u);
  // Four threads with ten ids each give 40 different values; a highest value of 40 shows that no
  // number was skipped either.
  EXPECT_EQ(*ids.rbegin(), 40);
}

TEST(Parameters, TheCacheFindsNamesInCapitalsCutTo20) {
  // The cache outlives a test, so it is emptied here and again at the end.
  XPARAM.Clear();
  ParamEntry entry;
  entry.id = "LockTimeOut";
  entry.type = "INTEGER";
  entry.integerValue = 30;
  EXPECT_TRUE(XPARAM.Add(entry));
  EXPECT_FALSE(XPARAM.Add(entry));  // cached already
  for (const char* name : {"lockTimeOut ", "LOCKTIMEOUT", "LockTimeOut"}) {
    ASSERT_TRUE(XPARAM.Find(name).has_value()) << name;
    EXPECT_EQ(XPARAM.Find(name)->integerValue, 30);
  }
  entry.id = "A_Very_Long_Parameter_Name";
  EXPECT_TRUE(XPARAM.Add(entry));
  // Both long names are cut to A_VERY_LONG_PARAMETE, so names that differ only after the 20th
  // character are one parameter.
  EXPECT_TRUE(XPARAM.Find("A_VERY_LONG_PARAMETER_OTHER").has_value());  // the first 20 characters
  EXPECT_EQ(XPARAM.Count(), 2u);
  // Entries() does not follow the order of adding: the second entry comes first, held under its
  // cut name in capitals.
  EXPECT_EQ(XPARAM.Entries().front().id, "A_VERY_LONG_PARAMETE");
  XPARAM.Clear();
}

TEST(TagSets, KeepTheChoiceAndWalkIt) {
  TagSet& vouchers = tagSet(120);
  vouchers.clear();
  // Trailing blanks do not count, so "FA  " and "FA" are one tag and the three calls leave two.
  vouchers.add("FA  ");
  vouchers.add("NC");
  vouchers.add("FA");
  EXPECT_EQ(CNTTAG_POSM(120), 2);
  // FSTTAG starts the walk and NXTTAG goes on from where the last call stopped; an empty string
  // marks the end.
  EXPECT_EQ(FSTTAG_POSM(120), "FA");
  EXPECT_EQ(NXTTAG_POSM(120), "NC");
  EXPECT_EQ(NXTTAG_POSM(120), "");
  tagSet(500).clear();
  tagSet(500).add("15");
  EXPECT_EQ(CNTTAG_PTRM(500), 1);
  // A number is looked up by its digits, so 15 finds the tag "15".
  EXPECT_EQ(GETTAG_PTRM(500, int64_t{15}), 1);
  EXPECT_EQ(GETTAG_PTRM(500, "16"), 0);
  std::thread other([] { EXPECT_EQ(CNTTAG_POSM(120), 0); });  // per thread
  other.join();
}

TEST(WindowList, RegistersAndUnregistersTheCallingThreadsWindow) {
  // The list may already hold windows, so the checks compare against this count and not against
  // zero.
  const size_t before = registeredWindows().size();
  REGISTRARVENTANA("Export:RECE", "Processing Records");
  std::thread other([] { DESREGISTRARVENTANA(); });  // another thread's call removes nothing of ours
  other.join();
  std::vector<RegisteredWindow> windows = registeredWindows();
  ASSERT_EQ(windows.size(), before + 1);
  EXPECT_EQ(windows.back().procedure, "Export:RECE");
  EXPECT_EQ(windows.back().thread, threadNumber());
  DESREGISTRARVENTANA();
  EXPECT_EQ(registeredWindows().size(), before);
}

TEST_F(DatabaseTest, AuditEntriesOpenAndClose) {
  // The user number ends up in the entry's Usuario column; it is set back to -1 at the end so that
  // later tests do not run as user 3.
  Security.SetUserNumber(3);
  // SAUD is the record of the audit table itself. A caller may be using it, so SEG_AUDITAR must
  // leave its fields as they were.
  SAUD.Procedimiento = "the procedure's own buffer";
  std::string id = SEG_AUDITAR("", "Export:RECE", "Processing Records", 0);
  ASSERT_EQ(id, "1");
  EXPECT_EQ(SEG_AUDITAR("", "Export:RECE", "Processing Records", 0), "2");
  // With an id and 1 the call closes that entry: it fills the end date and Response but keeps the
  // procedure and title given at the opening, as the row read below shows.
  EXPECT_EQ(SEG_AUDITAR(id, {}, {}, 1), id);
  EXPECT_EQ(SAUD.Procedimiento, "the procedure's own buffer");
  ASSERT_EQ(XRESP("SELECT Procedimiento, Ventana, Usuario, Fecha_Inicio, Hora_Inicio, Fecha_Fin, Response "
                  "FROM Seg_Auditoria WHERE Id_Auditoria = '1'"),
            0);
  EXPECT_EQ(XR.C1, "Export:RECE");
  EXPECT_EQ(XR.C2, "Processing Records");
  EXPECT_EQ(XR.C3, "3");
  EXPECT_EQ(XR.C4, "2026-03-20");
  EXPECT_EQ(XR.C5, "08:50:18");
  EXPECT_EQ(XR.C6, "2026-03-20");
  EXPECT_EQ(XR.C7, "1");
  EXPECT_EQ(SEG_AUDITAR("99", {}, {}, 1), "");  // no such entry: reported
  // One error in the sink means that the earlier calls reported nothing.
  EXPECT_EQ(sink_.errors.size(), 1u);
  Security.SetUserNumber(-1);
}

TEST(Globals, AreSetByTheirNamesAsTheHostGivesThem) {
  resetGlobals();
  EXPECT_TRUE(setGlobal("GLO:ID_EMPRESA", "1"));
  EXPECT_EQ(GLO_ID_EMPRESA, 1);
  // The name is accepted in any case, with an underscore in place of the colon.
  EXPECT_TRUE(setGlobal("glo_motordb", "FIREBIRD"));
  EXPECT_EQ(GLO_MOTORDB, "FIREBIRD");
  EXPECT_TRUE(setGlobal("GLO:FECHA_DESDE", "2026-03-01"));
  EXPECT_EQ(GLO_FECHA_DESDE, makeDate(3, 1, 2026));
  EXPECT_TRUE(setGlobal("Glo:Dbg_ActivarDbg", "1"));
  EXPECT_EQ(Glo_Dbg_ActivarDbg, 1);
  EXPECT_EQ(globalValue("GLO:FECHA_DESDE"), "2026-03-01");
  EXPECT_FALSE(setGlobal("GLO:ID_EMPRESA", "uno"));
  // 300 is a well-formed number but does not fit this global, and it is refused rather than cut to
  // size.
  EXPECT_FALSE(setGlobal("Glo:Dbg_ActivarDbg", "300"));
  EXPECT_FALSE(setGlobal("GLO:FECHA_HASTA", "2026-02-30"));
  // A date in its three forms; a day number would be a day past the calendar.
  EXPECT_TRUE(setGlobal("GLO:FECHA_HASTA", "20260331"));
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(3, 31, 2026));
  EXPECT_TRUE(setGlobal("GLO:FECHA_HASTA", "31/03/2026"));
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(3, 31, 2026));
  EXPECT_FALSE(setGlobal("GLO:FECHA_HASTA", "72687"));
  // A refused value leaves the global at its last good one.
  EXPECT_EQ(GLO_FECHA_HASTA, makeDate(3, 31, 2026));
  EXPECT_FALSE(setGlobal("GLO:NO_EXISTE", "1"));
  resetGlobals();
  EXPECT_EQ(GLO_ID_EMPRESA, 0);
  EXPECT_EQ(Glo_Dbg_ActivarDbg, 0);
}

TEST(Folders, CreateDirectoryMakesMissingParents) {
  std::filesystem::path folder = testing::testFolder() / "made" / "Norvalis";
  // Leftovers of an earlier run are removed, so that both levels of the path are missing at the
  // first call.
  std::filesystem::remove_all(testing::testFolder() / "made");
  EXPECT_EQ(CREATEDIRECTORY(folder.string()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(CREATEDIRECTORY(folder.string()), 0);  // an existing folder is fine
}

}  // namespace
}  // namespace tolv

namespace tolv {
namespace {

TEST_F(DatabaseTest, PostingInsideALoopOverRowsCommitsEachTransaction) {
  for (int32_t id = 1; id <= 3; ++id) {
    ACCESS_CLIENTES.Clear();
    CLI.Id_Cliente = id;
    ASSERT_EQ(ACCESS_CLIENTES.Insert(), 0);
  }
  ASSERT_EQ(SQL.EXEC("SELECT Id_Cliente FROM Clientes ORDER BY Id_Cliente"), 0);
  // The rows of this SELECT must stay readable while transactions begin and commit on the same
  // thread between two NEXT calls.
  while (SQL.NEXT() == 0) {
    Transaction transaction;
    ASSERT_TRUE(transaction.active()) << lastDataError().engineMessage;
    ACCESS_TRANSACCIONES.Clear();
    TRANS.Id_Trans = static_cast<int32_t>(transaction.newId("Transacciones", "Id_Trans"));
    ASSERT_EQ(ACCESS_TRANSACCIONES.Insert(), 0);
    ASSERT_EQ(transaction.commit(), 0) << lastDataError().engineMessage;
    // Another connection sees each posting as soon as it is committed, while
    // the loop still reads its rows.
    std::string committed;
    // Connections belong to threads, so a second thread is needed to see only what is committed.
    // Joining it before the check also makes reading its answer well ordered.
    std::thread reader([&] {
      committed = SQL.FETCH(1, "SELECT COUNT(*) FROM Transacciones");
      closeThreadConnection();
    });
    reader.join();
    // The table starts empty and ids run 1, 2, 3, so the number of committed rows equals the id
    // just posted.
    EXPECT_EQ(committed, std::to_string(TRANS.Id_Trans));
  }
}

}  // namespace
}  // namespace tolv
