// The host's scripted user.
#include "stand_in/host/host_user.h"
#include "stand_in/runtime/window/scripted_user.h"

#include <optional>
#include <string>
#include <string_view>

namespace tolv::host {
namespace {

bool endsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i) {
    char a = text[i], b = end[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

}  // namespace

int progressStartButton(const Window& window) {
  if (!endsWithNoCase(window.name(), "$PROGRESSWINDOW")) return 0;
  return window.resolveControl("?Pause");
}

void HostUser::windowOpened(const Window& window) {
  // A window opened at the address of one that has closed starts afresh.
  started_.erase(&window);
  ScriptedUser::windowOpened(window);
}

tolv::UserAction HostUser::nextAction(Window& window) {
  UserAction action = ScriptedUser::nextAction(window);
  if (action.kind == UserAction::Kind::SetVariable) {
    // A date from the command line is one of the calendar written as a
    // person writes it; a day number typed as digits would set a day past
    // the calendar, and the statement built on it would lose its bound.
    const VarRef* variable = window.variable(action.name);
    if (variable && variable->kind() == VarRef::Kind::Date) {
      std::optional<DayNumber> date = readTypedDate(action.value);
      if (!date)
        throw ScriptError(action.name + ": \"" + action.value +
                          "\" is not a date (yyyy-mm-dd, dd/mm/yyyy or yyyymmdd)");
      action.value = std::to_string(*date);
    }
  }
  const int start = progressStartButton(window);
  if (start == 0) return action;
  if (action.kind == UserAction::Kind::Accept) {
    if (window.resolveControl(action.name) == start) started_.insert(&window);
    return action;
  }
  if (action.kind == UserAction::Kind::None && started_.insert(&window).second) {
    UserAction press;
    press.kind = UserAction::Kind::Accept;
    press.name = std::to_string(start);
    return press;
  }
  return action;
}

}  // namespace tolv::host
