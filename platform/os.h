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

// The touch screen: how many touch points the device takes at once (0: no
// touch screen, as on this system).
int touchPointCount();
// Starts the touch keyboard program (its path under the common program-files
// folder) without waiting: 0 when it started, kProgramNotStarted when it
// could not be started. This system has no touch keyboard: the start always
// fails and nothing is run.
inline constexpr int kProgramNotStarted = -4;
int startTouchKeyboard(std::string_view program);

}  // namespace tolv
