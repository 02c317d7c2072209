// Stored changes to a window's controls (for everybody, the user's groups
// and the user), applied when a procedure window opens, and the window
// designer that records a window's controls and edits those changes.
//
// Threads: both calls run on the procedure's thread and use that thread's
// table managers and connection. The designer runs on a thread of its own,
// which is given the window id only; the library joins its designer threads
// when it goes away (JoinWindowDesigners waits for them sooner).
#pragma once

#include <string_view>

namespace tolv {

class Window;
class WindowManager;

// Applies the stored customisation of the controls numbered `first` to
// `last` of the manager's window, opened with `request` (1 insert, 2 change,
// 3 delete, 6 view): the caption from xVentanas, then per control the global
// change, the changes of the current user's groups and the user's own, each
// overwriting the one before. A window without an xVentanas row is left as
// it is; so is everything when the tables cannot be read.
void ApplyWindowCustomisation(WindowManager& manager, int request, int first, int last,
                              std::string_view procedure);
// Records the window (caption, font) and every named control that has no row
// yet (text, type, font, colours, geometry, justification, contents as the
// default, states; every change switched off), then starts the designer on a
// thread of its own. A failed insert keeps the designer from starting.
void OpenWindowDesigner(WindowManager& manager, std::string_view procedure);
// Waits until every designer thread started so far has ended.
void JoinWindowDesigners();

}  // namespace tolv
