// Calls of the exported entries by name, as the library's C interface makes
// them for the host: the entry is looked up in the registry, run on the
// calling thread, and any failure that escapes it is caught here so that it
// never crosses into the host (whose process must go on).
//
// Thread safety: as the registry (read-only after load); the last failure's
// text is kept per thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tolv {

// Results of a call, also the C interface's return values.
enum CallResult : int {
  kCallDone = 0,
  kCallNotExported = 1,  // no entry of that name
  kCallWrongKind = 2,    // the entry exists but takes other arguments
  kCallFailed = 3,       // the entry ended with an exception; see lastCallError()
};

CallResult callProcedure(std::string_view name);
CallResult callLongProcedure(std::string_view name, int32_t value);
CallResult callTextFunction(std::string_view name, std::string_view first, std::string_view second,
                            std::string& result);

// The text explaining this thread's last call that did not return kCallDone
// ("no exported entry named X", the exception's text); empty after a call
// that succeeded.
const std::string& lastCallError();

}  // namespace tolv
