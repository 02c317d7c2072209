// Stored changes to a window's controls (for everybody, the user's groups
// and the user), applied when a procedure window opens, and the window
// designer that records a window's controls and edits those changes.
#pragma once

#include <string_view>

namespace tolv {

class Window;
class WindowManager;

// Applies the stored customisation of the window's controls from `first` to
// `last` for the window opened with `request`.
void ApplyWindowCustomisation(WindowManager& manager, int request, int first, int last,
                              std::string_view procedure);
// Records the window and its controls and starts the designer on a thread of its own.
void OpenWindowDesigner(WindowManager& manager, std::string_view procedure);

}  // namespace tolv
