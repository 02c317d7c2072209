// The scripted user of `tolv run`: plays the script built from the options
// and, for a progress window whose start button the script never pressed,
// presses that button once the script has nothing more for the window, so
// that a run with only --set options still does its work.
//
// Belongs to the thread that runs the procedure.
#pragma once

#include <set>

#include "platform/runtime/window.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::host {

class HostUser : public ScriptedUser {
 public:
  tolv::UserAction nextAction(Window& window) override;
  void windowOpened(const Window& window) override;

 private:
  std::set<const Window*> started_;  // progress windows whose start button was pressed
};

// The start button of a progress window (its "?Pause" control), or 0 when
// the window is not a progress window.
int progressStartButton(const Window& window);

}  // namespace tolv::host
