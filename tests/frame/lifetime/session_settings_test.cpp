// The session statements by engine and lock-timeout parameter, what a
// refused statement shows, and the settings the database session takes.
#include "frame/lifetime/session_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frame/lifetime/params.h"
#include "tests/frame/cached_param.h"
#include "tests/frame/service_test_fixture.h"
#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv {
namespace {

namespace fs = std::filesystem;

// Checks the text that DirtyRead and SetLockTimeOut send for different engine names and parameter
// values, and the boxes shown when a statement fails. Most tests go through send(), which puts a
// recording runner in place of the database session and can refuse chosen statements. The last two
// leave the runner unset, so the statements go to the database itself. The parameter cache, the
// runner and GLO_MOTORDB are shared state, so a test sets what it depends on before it sends.
class SessionSettings : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The cache is loaded once from the empty table; each test then puts
    // the parameter it needs in the cache itself.
    XPARAM.Clear();
    ForgetParamsLoaded();
    LoadParams();
  }

  void TearDown() override {
    setSessionStatementRunner({});
    XPARAM.Clear();
    ForgetParamsLoaded();
    ServiceTest::TearDown();
  }

  // Sends both statements, recording them; `refuse` lists those the engine refuses.
  std::vector<std::string> send(std::vector<std::string> refuse = {}) {
    std::vector<std::string> sent;
    setSessionStatementRunner([&](std::string_view statement) {
      // Recorded before the refusal is decided, so a refused statement counts as sent too.
      sent.emplace_back(statement);
      // Each entry of `refuse` is a beginning: "SET LOCK_TIMEOUT" refuses that statement whatever
      // its value. A result other than 0 tells the caller that it failed.
      for (const std::string& r : refuse)
        if (statement.rfind(r, 0) == 0) return 1;
      return 0;
    });
    DirtyRead();
    SetLockTimeOut();
    // The runner holds references to `sent` and `refuse`, which end with this call, so it has to
    // be unset before returning.
    setSessionStatementRunner({});
    return sent;
  }

  // "LockTimeOut" as a whole number of seconds, or as a decimal one.
  static void lockTimeOut(int32_t seconds) {
    XPARAM.Clear();
    testing::cacheParam("LockTimeOut", seconds);
  }
  static void lockTimeOut(std::string_view seconds) {
    XPARAM.Clear();
    // The whole number is given as 0, so a result other than the default can only come from the
    // decimal text.
    testing::cacheParam("LockTimeOut", 0, seconds);
  }

  std::vector<TranscriptEntry> boxes() const { return messages(user_); }
};

// Case and a trailing blank do not matter in the engine's name, but a leading blank does: "
// FIREBIRD" gets the statements of the other engines. Firebird takes the timeout in seconds and
// the others in milliseconds, so 30 gives 30 or 30000 and -1 gives -1 or -1000. A parameter of 0
// stands for 15 seconds.
TEST_F(SessionSettings, StatementsByEngineAndLockTimeOut) {
  const std::string committed = "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
  const std::string uncommitted = "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED";
  struct Case {
    const char* motor;
    int32_t seconds;
    std::string isolation;
    const char* lock;
  } cases[] = {
      {"firebird ", 0, committed, "SET TRANSACTION LOCK TIMEOUT 15"},
      {"firebird ", 30, committed, "SET TRANSACTION LOCK TIMEOUT 30"},
      {"firebird ", -1, committed, "SET TRANSACTION LOCK TIMEOUT -1"},
      {"FIREBIRD", 30, committed, "SET TRANSACTION LOCK TIMEOUT 30"},
      {" FIREBIRD", 0, uncommitted, "SET LOCK_TIMEOUT 15000"},
      {" FIREBIRD", 30, uncommitted, "SET LOCK_TIMEOUT 30000"},
      {"", 0, uncommitted, "SET LOCK_TIMEOUT 15000"},
      {"", 30, uncommitted, "SET LOCK_TIMEOUT 30000"},
      {"", -1, uncommitted, "SET LOCK_TIMEOUT -1000"},
      {"SQLSERVER", 30, uncommitted, "SET LOCK_TIMEOUT 30000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("motor \"") + c.motor + "\", " + std::to_string(c.seconds));
    lockTimeOut(c.seconds);
    GLO_MOTORDB = c.motor;
    EXPECT_EQ(send(), (std::vector<std::string>{c.isolation, c.lock}));
  }
  EXPECT_TRUE(boxes().empty());
}

// The fraction goes before the conversion to milliseconds: 2.7 becomes 2 and then 2000, not 2700.
// The cut is towards zero, so -2.7 gives -2000, and 0.4 becomes 0, which takes the default of 15
// seconds.
TEST_F(SessionSettings, ALockTimeOutWithAFractionIsCutToWholeSeconds) {
  struct Case {
    const char* seconds;
    const char* lock;
  } cases[] = {{"2.7", "SET LOCK_TIMEOUT 2000"}, {"-2.7", "SET LOCK_TIMEOUT -2000"}, {"0.4", "SET LOCK_TIMEOUT 15000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    lockTimeOut(c.seconds);
    EXPECT_EQ(send().back(), c.lock);
  }
}

TEST_F(SessionSettings, AMissingLockTimeOutWaitsFifteenSeconds) {
  GLO_MOTORDB = "FIREBIRD";
  EXPECT_EQ(send().back(), "SET TRANSACTION LOCK TIMEOUT 15");
  // The parameters facility has reported the missing parameter its own way.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, "ERROR! - Ruvo_Parametros");
}

TEST_F(SessionSettings, ARefusedStatementIsShownAndTheOtherStillSent) {
  lockTimeOut(30);
  struct Case {
    std::vector<std::string> refused;
    std::vector<std::string> texts;
  } cases[] = {
      {{"SET TRANSACTION ISOLATION"}, {"Error al setear Dirty Read"}},
      {{"SET LOCK_TIMEOUT"}, {"Error al setear el lock time out"}},
      {{"SET TRANSACTION ISOLATION", "SET LOCK_TIMEOUT"}, {"Error al setear Dirty Read", "Error al setear el lock time out"}},
  };
  for (const Case& c : cases) {
    // A fresh user for each case, so that the boxes of the case before are not counted again.
    user_ = ScriptedUser();
    EXPECT_EQ(send(c.refused).size(), 2u);
    std::vector<std::string> texts;
    for (const TranscriptEntry& box : boxes()) {
      texts.push_back(box.text);
      EXPECT_EQ(box.caption, "Error");
      EXPECT_EQ(box.icon, MessageIcon::None);
      EXPECT_EQ(box.buttons, (std::vector<std::string>{"&Aceptar"}));
    }
    EXPECT_EQ(texts, c.texts);
  }
}

// Without a runner the statements act on this thread's connection, so the test reads the result
// there: a blank engine name gives read uncommitted, and 30 seconds are held as 30000
// milliseconds.
TEST_F(SessionSettings, TheDatabaseSessionTakesTheSettings) {
  lockTimeOut(30);
  GLO_MOTORDB = "";
  DirtyRead();
  SetLockTimeOut();
  std::shared_ptr<db::Connection> connection = threadConnection();
  ASSERT_NE(connection, nullptr);
  EXPECT_EQ(connection->isolation(), db::Isolation::ReadUncommitted);
  EXPECT_EQ(connection->lockTimeout(), 30000);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(SessionSettings, NoDatabaseMeansBothStatementsFail) {
  lockTimeOut(30);
  // These folders do not exist, so no database can be opened there. Each statement then shows its
  // own box, and the first failure does not keep the second from being tried.
  setDatabasePath((folder_ / "missing" / "folder" / "x.db").string());
  DirtyRead();
  SetLockTimeOut();
  std::vector<std::string> texts;
  for (const TranscriptEntry& box : boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Error al setear Dirty Read", "Error al setear el lock time out"}));
}

}  // namespace
}  // namespace tolv
