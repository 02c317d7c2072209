// The database session's isolation level and lock timeout, set by every
// procedure window when it opens and when it takes its completion event.
//
// Both run on the calling thread's own database session (the data library's
// XRESP); a refused statement is shown to the user and the caller goes on.
#pragma once

#include <functional>
#include <string_view>

namespace tolv {

// "SET TRANSACTION ISOLATION LEVEL ..." by engine (GLO:MOTORDB).
void DirtyRead();
// "SET LOCK_TIMEOUT ms" / "SET TRANSACTION LOCK TIMEOUT s" from the
// parameter "LockTimeOut" (0 gives 15 seconds).
void SetLockTimeOut();

// True when GLO:MOTORDB names Firebird: without trailing blanks and in
// capitals it reads "FIREBIRD" (a leading blank makes it the other engine).
bool motorIsFirebird();

// What sends the two statements: XRESP unless another runner is installed
// on this thread (tests watch the statements this way); an empty function
// restores XRESP. The runner answers 0 when the statement was taken.
using SessionStatementRunner = std::function<int(std::string_view statement)>;
void setSessionStatementRunner(SessionStatementRunner runner);

}  // namespace tolv
