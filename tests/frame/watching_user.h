// A scripted user that also notes what each window showed whenever it was
// asked for an action, and that can press a calendar day by the number the
// button shows ("day:29"), as a person clicks what is on screen.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "stand_in/runtime/window/scripted_user.h"

namespace tolv::testing {

struct Seen {
  std::string window;   // definition name
  std::string caption;
  std::string focus;    // the focused control's name, or its number when unnamed
  std::map<std::string, std::string> contents;  // by control name: what it shows
  std::map<std::string, bool> enabled;          // by control name
};

class WatchingUser : public ScriptedUser {
 public:
  UserAction nextAction(Window& w) override {
    Seen s;
    s.window = w.name();
    s.caption = w.caption();
    for (int n : w.controlNumbers()) {
      const Control& c = w.control(n);
      std::string key = c.name.empty() ? std::to_string(n) : c.name;
      s.contents[key] = w.contents(n);
      s.enabled[key] = c.enabled;
      if (n == w.focus()) s.focus = key;
    }
    seen.push_back(std::move(s));
    UserAction a = ScriptedUser::nextAction(w);
    if (a.kind == UserAction::Kind::Accept && a.name.rfind("day:", 0) == 0) {
      std::string day = a.name.substr(4);
      for (int n : w.controlNumbers())
        if (w.control(n).kind == ControlKind::Button && w.control(n).text == day) a.name = std::to_string(n);
    }
    return a;
  }

  // The last view of the window of that name.
  const Seen* last(std::string_view window) const {
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
      if (it->window == window) return &*it;
    return nullptr;
  }

  std::vector<Seen> seen;
};

}  // namespace tolv::testing
