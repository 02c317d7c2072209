// The session statements: isolation level and lock timeout by engine.
#include "frame/lifetime/session_settings.h"

#include <string>

#include "frame/lifetime/params.h"
#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {
namespace {

thread_local SessionStatementRunner runner;

int runStatement(std::string_view statement) {
  if (runner) return runner(statement);
  return XRESP(statement);
}

}  // namespace

void setSessionStatementRunner(SessionStatementRunner newRunner) { runner = std::move(newRunner); }

bool motorIsFirebird() { return upper(clip(GLO_MOTORDB)) == "FIREBIRD"; }

void DirtyRead() {
  std::string_view statement = motorIsFirebird() ? "SET TRANSACTION ISOLATION LEVEL READ COMMITTED"
                                                 : "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED";
  if (runStatement(statement) != 0) message("Error al setear Dirty Read", "Error");
}

void SetLockTimeOut() {
  // Whole seconds, the fraction cut; only 0 (also blank or missing) means
  // the 15-second default, so a negative value goes to the engine as given.
  int64_t timeout = GetParam("LockTimeOut").asLong();
  if (timeout == 0) timeout = 15;
  std::string statement;
  if (motorIsFirebird()) {
    statement = "SET TRANSACTION LOCK TIMEOUT " + std::to_string(timeout);
  } else {
    statement = "SET LOCK_TIMEOUT " + std::to_string(timeout * 1000);
  }
  if (runStatement(statement) != 0) message("Error al setear el lock time out", "Error");
}

}  // namespace tolv
