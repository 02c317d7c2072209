// The debug trace: one line per call, filtered by category and sent to the
// outputs the data library's debug settings switch on (the dated log file,
// the trace window, the clipboard, the system log).
//
// Thread safety: any thread may trace; lines from two threads never mix.
#pragma once

#include <string_view>

namespace tolv {

void DebugTrace(int category, std::string_view text);

}  // namespace tolv
