// What the model shows outside a window's controls: message boxes, the stop
// message, the clipboard, shell and program requests, file dialogs and
// pickers; and the per-thread state behind them (the user, the window stack,
// the event bound, the thread number).
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/text.h"
#include "platform/runtime/window.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "stand_in/runtime/window/thread_state.h"

namespace tolv {
namespace window_detail {

// Each thread gets its own state, built on its first call here. The reference lives as long as
// that thread, so it must not be kept by another one.
ThreadState& threadState() {
  thread_local ThreadState state;
  return state;
}

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// Only a-z and A-Z are folded, whatever the locale; other bytes, such as those of UTF-8 letters,
// must match exactly. upperAscii() folds by the same rule, so both agree on which names are equal.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// A single ampersand is dropped and a doubled one becomes a literal one: "&Save && Exit" gives
// "Save & Exit". A lone ampersand at the end is dropped too.
std::string withoutAmpersands(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace window_detail

using window_detail::threadState;

namespace {

struct Shared {
  std::mutex mutex;
  std::string clipboard;
  std::vector<PostedEvent> posted;
};

Shared& shared() {
  static Shared s;
  return s;
}

// "Yes|No" gives two labels. The result is never empty, so button 1 exists for message() to fall
// back on. A bar at the end adds an empty last label.
std::vector<std::string> splitButtons(std::string_view buttons) {
  std::vector<std::string> out;
  if (buttons.empty()) return {std::string(kButtonsOk)};
  size_t start = 0;
  for (;;) {
    size_t bar = buttons.find('|', start);
    out.emplace_back(buttons.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

}  // namespace

void setUserInterface(UserInterface* user) { threadState().user = user; }

// The user set for this thread wins; otherwise a scripted user is made on first need and kept. It
// survives while another user is set, so its script and transcript carry on afterwards.
UserInterface& userInterface() {
  auto& ts = threadState();
  if (ts.user) return *ts.user;
  if (!ts.defaultUser) ts.defaultUser = std::make_unique<ScriptedUser>();
  return *ts.defaultUser;
}

void UserInterface::windowClosed(const Window&) {}

// By default a preview reaches reportPrinted() with the preview flag set, so a user that overrides
// only that method still hears of it.
void UserInterface::previewReport(const Report& report) {
  reportPrinted(report.name(), long(report.lines().size()), true);
}

// The former user is saved before the new one is installed. Nested scopes must end in reverse
// order, and on the thread that made them, because the destructor writes to the current thread's
// state.
UserScope::UserScope(UserInterface& user) : previous_(threadState().user) { setUserInterface(&user); }
UserScope::~UserScope() { setUserInterface(previous_); }

std::string_view messageIconName(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return "none";
    case MessageIcon::Information: return "information";
    case MessageIcon::Exclamation: return "exclamation";
    case MessageIcon::Question: return "question";
    case MessageIcon::Stop: return "stop";
    case MessageIcon::Tick: return "tick";
  }
  return "none";
}

int message(std::string_view text, std::string_view caption, MessageIcon icon, std::string_view buttons,
            int defaultButton) {
  MessageBox box;
  box.caption = std::string(caption);
  box.text = visibleNuls(text);
  box.icon = icon;
  box.buttons = splitButtons(buttons);
  // Buttons count from 1. With two buttons a default of 3 becomes 1.
  box.defaultButton = defaultButton >= 1 && defaultButton <= int(box.buttons.size()) ? defaultButton : 1;
  // A box is a step of the run as an event is: a loop of boxes that the
  // script never leaves (a retry answered with its default button) fails at
  // the bound instead of hanging.
  auto& ts = threadState();
  // With a limit of 100 the 101st step throws, before the user is asked. A limit of 0 turns off
  // both the check and the counting here.
  if (ts.eventLimit > 0 && ++ts.eventsTaken > ts.eventLimit)
    throw EventLimitExceeded("the box \"" + box.caption + "\" took the run past " + std::to_string(ts.eventLimit) +
                             " events: the run does not end");
  int answer = userInterface().answerMessage(box);
  // An answer outside the buttons counts as the default one, so callers get a number that matches
  // a button.
  if (answer < 1 || answer > int(box.buttons.size())) answer = box.defaultButton;
  return answer;
}

// The user is told before the throw, so the message is on record when runProcedure() catches it
// and returns false.
void stop(std::string_view text) {
  const std::string shown = visibleNuls(text);
  userInterface().stopShown(shown);
  throw StopMessage(shown);
}

// Only StopMessage is turned into a result; an exception of an unrelated type passes through to
// the caller.
bool runProcedure(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const StopMessage&) {
    return false;
  }
}

void setEventLimit(long limit) {
  auto& ts = threadState();
  ts.eventLimit = limit > 0 ? limit : 0;
  ts.eventsTaken = 0;
}
long eventLimit() { return threadState().eventLimit; }
long eventsTaken() { return threadState().eventsTaken; }

// The text is shared by all threads, but the notice goes to the calling thread's user. The lock is
// released first: a user that called clipboard() from the notice would otherwise block on the same
// mutex.
void setClipboard(std::string_view text) {
  {
    std::lock_guard lock(shared().mutex);
    shared().clipboard = std::string(text);
  }
  userInterface().clipboardSet(text);
}

std::string clipboard() {
  std::lock_guard lock(shared().mutex);
  return shared().clipboard;
}

// Nothing is started: the verb and target go to the user, the last two arguments are ignored and
// the result is fixed.
int shellExecute(std::string_view verb, std::string_view target, std::string_view, std::string_view) {
  userInterface().shellRequested(verb, target);
  return 42;
}

int runProgram(std::string_view commandLine, bool) {
  userInterface().shellRequested("Run", commandLine);
  return 0;
}

std::optional<std::string> fileDialog(const FileDialog& dialog) { return userInterface().chooseFile(dialog); }

PickAnswer pick(const PickRequest& request) { return userInterface().choose(request); }

// Zero marks a thread not yet numbered. Numbers start at 1 and follow the order of first calls
// here, not the order in which threads were started.
int threadNumber() {
  static std::atomic<int> next{0};
  thread_local int number = 0;
  if (number == 0) number = ++next;
  return number;
}

// The event is only added to the shared list, with the sender's number last. The initializer puts
// control before thread, unlike the parameters.
void postToThread(int code, int thread, int control) {
  PostedEvent e{code, control, thread, threadNumber()};
  std::lock_guard lock(shared().mutex);
  shared().posted.push_back(e);
}

// Returns a copy and leaves the list as it was; events pile up until clearPostedEvents().
std::vector<PostedEvent> postedEvents() {
  std::lock_guard lock(shared().mutex);
  return shared().posted;
}

void clearPostedEvents() {
  std::lock_guard lock(shared().mutex);
  shared().posted.clear();
}

}  // namespace tolv
