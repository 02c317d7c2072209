// The database session's isolation level and lock timeout, set by every
// procedure window when it opens and when it takes its completion event.
#pragma once

namespace tolv {

// "SET TRANSACTION ISOLATION LEVEL ..." by engine (GLO:MOTORDB).
void DirtyRead();
// "SET LOCK_TIMEOUT ms" / "SET TRANSACTION LOCK TIMEOUT s" from the
// parameter "LockTimeOut" (0 gives 15 seconds).
void SetLockTimeOut();

}  // namespace tolv
