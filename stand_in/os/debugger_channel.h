// Test seam of the debugger channel: while a capture is set, the lines go to
// it instead of the system log.
//
// Thread safety: setting the capture is not synchronised with callers;
// set it before the threads that trace start and clear it after they end.
#pragma once

#include <string>
#include <vector>

namespace tolv {

// nullptr sends the lines to the system log again.
void captureDebuggerOutput(std::vector<std::string>* lines);

}  // namespace tolv
