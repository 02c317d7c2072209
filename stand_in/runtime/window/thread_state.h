// The window model's per-thread state: the stack of open windows, the user
// of the thread and the event bound. Internal to stand_in/runtime/window.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/window.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::window_detail {

struct ThreadState {
  std::vector<Window*> stack;  // open windows, innermost last
  UserInterface* user = nullptr;
  std::unique_ptr<ScriptedUser> defaultUser;
  long eventLimit = 1000000;
  long eventsTaken = 0;
};

ThreadState& threadState();

// Texts compared the way the system compares names: ASCII letters without
// regard to case.
std::string upperAscii(std::string_view s);
bool sameName(std::string_view a, std::string_view b);
// A button or prompt text without its "&" markers ("&&" stands for "&").
std::string withoutAmpersands(std::string_view text);

}  // namespace tolv::window_detail
