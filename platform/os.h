// The operating-system calls the library makes directly, beside the runtime's.
//
// Thread safety: every function here may be called from any thread.
#pragma once

#include <string_view>

namespace tolv {

// The system's debugger channel: one diagnostic line for whatever monitor
// the system offers (here the system log, as a debug-level message of the
// user facility tagged "tolv"). Never fails towards the caller.
void debuggerOutput(std::string_view text);

}  // namespace tolv
