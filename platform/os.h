// The operating-system calls the library makes directly, beside the runtime's.
//
// Thread safety: every function here may be called from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// Starting an outside program (a traceability client, a maker's program):
// the program by the name the system gives it (".\Torvisk", relative names
// taken against the process's working folder, the system's backslashes read
// as the file system's separators), never looked up on a search path, and
// its arguments one per value, exactly as given: a value holding a blank or
// a quote stays one argument and an empty value stays an empty argument. No
// shell takes part, so no value can change what is run. With `wait` the call
// returns when the program has ended.
struct ProgramStart {
  std::string program;
  std::vector<std::string> arguments;
  bool wait = true;
};
// What became of a start: `started` false when the program could not be
// run at all (missing, not executable), with the system's reason; the exit
// code when it was waited for and ended normally (-1 when it ended on a
// signal or was not waited for).
struct ProgramOutcome {
  bool started = false;
  int exitCode = -1;
  std::string reason;  // the system's words, when not started
};
ProgramOutcome startProgram(const ProgramStart& start);

}  // namespace tolv
