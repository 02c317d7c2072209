// The debug trace: one line per call, filtered by category and sent to the
// outputs the data library's debug settings (Glo_Dbg_...) switch on, in this
// order: the clipboard, the system's debugger channel, the trace window and
// the dated log file (ARCHIVODBG, ".\<yymmdd>.LOG" unless the settings name
// one). A pending error of the runtime or the engine adds a line of its own
// when the main line did not go to the file.
//
// Thread safety: any thread may trace. The log file is appended under one
// process-wide lock, so lines of two threads never mix and neither is
// refused; the trace window is modal to the thread that traced.
#pragma once

#include <string_view>

namespace tolv {

// Category 1 passes every filter; the library's callers pass 0. Never fails
// towards the caller: a log-file failure is shown to the user and ends the call.
void DebugTrace(int category, std::string_view text);
inline void DebugTrace(std::string_view text) { DebugTrace(0, text); }
// Whether the trace is switched on: a per-line caller asks before it builds
// its text.
bool DebugTraceOn();

// The trace window ("Mensaje al Usuario", definition P32$WINDOWDBG): shows the
// text and lets the user change the debug settings on the spot; returns when
// the user presses "CONTINUAR" or closes it.
void DebugTraceWindow(std::string_view text);

}  // namespace tolv
