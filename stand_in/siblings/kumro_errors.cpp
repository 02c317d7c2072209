// KUMRO's start-up and shutdown of the data library's reporting: the host's
// error handler becomes the handler the managers report to when nothing
// else was bound to them, until KUMRO:KILL.
#include "platform/classlib.h"
#include "platform/datalib.h"
#include "stand_in/siblings/kumro_reporting.h"

namespace tolv::siblings_detail {

void kumroStart(ErrorClass* errorHandler) {
  if (errorHandler != nullptr) setDefaultErrorSink(errorHandler->DataErrorSink());
}

void kumroStop() { setDefaultErrorSink(nullptr); }

}  // namespace tolv::siblings_detail
