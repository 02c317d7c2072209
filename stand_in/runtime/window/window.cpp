// The Window: controls and their properties, the variables bound to them, the
// event queue with its alerts and keystrokes, the timer on virtual time, the
// user's actions turned into events, and the drawing layer.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/runtime/window.h"
#include "stand_in/runtime/window/thread_state.h"
#include "platform/runtime/text.h"

namespace tolv {

using window_detail::sameName;
using window_detail::threadState;
using window_detail::upperAscii;
using window_detail::withoutAmpersands;

namespace {

// Runs a window's event loop for a program that calls accept repeatedly. Each successful call
// hands over one queued event; with the queue empty, accept takes a pending keystroke, then a
// pending timer wait, then asks the thread's user for an action, and loops until something is
// queued. User actions change controls and bound variables at once, but the program learns of them
// through the queue. Controls are kept sorted by number, which lookup and tab order rely on. Open
// windows stand on a per-thread stack and share one count of events taken.
struct KindInfo {
  ControlKind kind;
  const char* word;
  int code;
};

// Words of the definition format and the runtime's control-type codes.
constexpr KindInfo kKinds[] = {
    {ControlKind::Entry, "entry", 8},         {ControlKind::Text, "text", 17},
    {ControlKind::Spin, "spin", 16},          {ControlKind::Check, "check", 12},
    {ControlKind::Option, "option", 11},      {ControlKind::Radio, "radio", 21},
    {ControlKind::Button, "button", 9},       {ControlKind::List, "list", 14},
    {ControlKind::DropList, "droplist", 33},  {ControlKind::Combo, "combo", 15},
    {ControlKind::DropCombo, "dropcombo", 34}, {ControlKind::Progress, "progress", 35},
    {ControlKind::Prompt, "prompt", 10},      {ControlKind::String, "string", 2},
    {ControlKind::Display, "display", 1},     {ControlKind::Group, "group", 13},
    {ControlKind::Sheet, "sheet", 37},        {ControlKind::Tab, "tab", 38},
    {ControlKind::Image, "image", 3},         {ControlKind::Panel, "panel", 39},
    {ControlKind::Box, "box", 6},             {ControlKind::Line, "line", 5},
    {ControlKind::Region, "region", 4},
};

// Option is absent because its radio buttons take the focus in its place. userAccept also uses
// this list to decide what a person can press.
bool takesFocus(ControlKind k) {
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Button:
    case ControlKind::List:
    case ControlKind::DropList:
    case ControlKind::Combo:
    case ControlKind::DropCombo: return true;
    default: return false;
  }
}

bool isList(ControlKind k) {
  return k == ControlKind::List || k == ControlKind::DropList || k == ControlKind::Combo ||
         k == ControlKind::DropCombo;
}

// The second rectangle must lie wholly within the first; touching edges count as inside. With a =
// (0, 0, 10, 10), a box at 5 of width 5 fits since 5 + 5 <= 10, and one of width 6 does not.
bool inside(int ax, int ay, int aw, int ah, int x, int y, int w, int h) {
  return x >= ax && y >= ay && x + w <= ax + aw && y + h <= ay + ah;
}

}  // namespace

int controlTypeCode(ControlKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.code;
  return 0;
}

std::string_view controlKindName(ControlKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k.word;
  return "";
}

std::optional<ControlKind> controlKindFromName(std::string_view word) {
  for (const auto& k : kKinds)
    if (sameName(word, k.word)) return k.kind;
  // A second word for Progress; controlKindName still gives "progress" back.
  if (sameName(word, "thermometer")) return ControlKind::Progress;
  return std::nullopt;
}

// ---------------------------------------------------------------- construction

Window::Window(std::string_view definitionName) : definition_(windowDefinition(definitionName)) { build(); }

Window::Window(const WindowDefinition& definition) : definition_(definition) { build(); }

// Takes the window off the thread's stack, which holds plain pointers and would otherwise keep one
// to a dead object.
Window::~Window() { destroy(); }

void Window::build() {
  controls_ = definition_.controls;
  // find and createControl search by halves, so this order must hold from the start and after each
  // insertion.
  std::sort(controls_.begin(), controls_.end(), [](const Control& a, const Control& b) { return a.number < b.number; });
  caption_ = definition_.caption;
  timer_ = definition_.timer;
  alerts_ = definition_.alerts;
  // Tabs are counted from 1, so a selection of 0 would match no tab and isVisible would hide what
  // stands on each of them.
  for (auto& c : controls_)
    if (c.kind == ControlKind::Sheet && c.selected == 0) c.selected = 1;
}

// Names are stored in upper case, and lookups convert theirs the same way. Binding a name again
// replaces the earlier reference.
void Window::bind(std::string_view variable, VarRef ref) { variables_[upperAscii(variable)] = ref; }

VarRef* Window::variable(std::string_view name) {
  auto f = variables_.find(upperAscii(name));
  return f == variables_.end() ? nullptr : &f->second;
}

void Window::open() {
  if (open_) return;
  open_ = true;
  closed_ = false;
  auto& ts = threadState();
  // Windows opened on top of another keep adding to the same count, so the event limit covers the
  // whole nested run and not each window.
  if (ts.stack.empty()) ts.eventsTaken = 0;  // a new run starts
  ts.stack.push_back(this);
  userInterface().windowOpened(*this);
  post(event::kOpenWindow);
  post(event::kGainFocus);
  // Focus goes to the focusable control with the lowest number. Its selected event comes after the
  // two posted above, and with no such control the focus stays as it was.
  for (const auto& c : controls_)
    if (focusable(c.number)) {
      select(c.number);
      break;
    }
}

void Window::destroy() {
  // Makes a second call harmless, such as the destructor's after accept has already closed the
  // window.
  if (!open_) return;
  auto& stack = threadState().stack;
  // Removes the window wherever it stands, since it need not be the innermost one.
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  open_ = false;
  // From now on accept returns false instead of opening the window again; an explicit open resets
  // this.
  closed_ = true;
  queue_.clear();
  keystrokes_.clear();
  userInterface().windowClosed(*this);
}

Window* topWindow() {
  auto& stack = threadState().stack;
  return stack.empty() ? nullptr : stack.back();
}

// ---------------------------------------------------------------- controls

Control* Window::find(int number) {
  auto it = std::lower_bound(controls_.begin(), controls_.end(), number,
                             [](const Control& c, int n) { return c.number < n; });
  // lower_bound gives the first control whose number is not below the one sought, so a gap lands
  // on a neighbour and the number must be compared. With controls 2 and 5, a search for 3 stops at
  // 5 and gives null.
  return it != controls_.end() && it->number == number ? &*it : nullptr;
}

const Control* Window::find(int number) const { return const_cast<Window*>(this)->find(number); }

// For callers that need the control to exist; find is the one that gives null. The reference
// points into the vector, so createControl or destroyControl can invalidate it.
Control& Window::control(int number) {
  Control* c = find(number);
  if (!c) throw std::out_of_range("window " + name() + " has no control " + std::to_string(number));
  return *c;
}

const Control& Window::control(int number) const { return const_cast<Window*>(this)->control(number); }

std::vector<int> Window::controlNumbers() const {
  std::vector<int> out;
  for (const auto& c : controls_) out.push_back(c.number);
  return out;
}

int Window::firstField() const { return controls_.empty() ? 0 : controls_.front().number; }
int Window::lastField() const { return controls_.empty() ? 0 : controls_.back().number; }

int Window::resolveControl(std::string_view reference) const {
  std::string ref = trim(reference);
  if (ref.empty()) return 0;
  // Text made of digits is taken as a control number and nothing else: if no control has it, the
  // result is 0 and names or button texts are not tried.
  if (std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // Ten digits could be more than an int holds, and std::stoi would throw.
    if (ref.size() > 9) return 0;
    int n = std::stoi(ref);
    return find(n) ? n : 0;
  }
  // From here the passes run from strict to loose, each over all controls: name, bound variable,
  // exact text, then text without markers or case. An earlier pass wins over a lower control
  // number. A leading "?" is optional on both sides, so "?Pause" and "pause" find the same name.
  std::string bare = ref[0] == '?' ? ref.substr(1) : ref;
  for (const auto& c : controls_)
    if (!c.name.empty() && sameName(c.name[0] == '?' ? std::string_view(c.name).substr(1) : std::string_view(c.name), bare))
      return c.number;
  for (const auto& c : controls_)
    if (!c.use.empty() && sameName(c.use, bare)) return c.number;
  for (const auto& c : controls_)
    if (!c.text.empty() && c.text == ref) return c.number;
  std::string plain = upperAscii(withoutAmpersands(ref));
  for (const auto& c : controls_)
    if (!c.text.empty() && upperAscii(trim(withoutAmpersands(c.text))) == trim(plain)) return c.number;
  return 0;
}

int Window::controlOf(std::string_view variable) const {
  for (const auto& c : controls_)
    if (!c.use.empty() && sameName(c.use, variable)) return c.number;
  return 0;
}

int Window::createControl(Control c) {
  // Zero asks for the next free number: with 9 as the highest, the new control becomes 10, and in
  // an empty window 1.
  if (c.number == 0) c.number = lastField() + 1;
  if (find(c.number)) throw std::invalid_argument("window " + name() + " already has control " + std::to_string(c.number));
  auto it = std::lower_bound(controls_.begin(), controls_.end(), c.number,
                             [](const Control& a, int n) { return a.number < n; });
  // Kept aside because c is moved from on the next line.
  int number = c.number;
  controls_.insert(it, std::move(c));
  return number;
}

void Window::destroyControl(int number) {
  controls_.erase(std::remove_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.number == number; }),
                  controls_.end());
  // The focus is dropped without choosing another control or posting an event.
  if (focus_ == number) focus_ = 0;
}

void Window::setText(int number, std::string_view text) { control(number).text = std::string(text); }
std::string Window::text(int number) const { return control(number).text; }
void Window::enable(int number, bool on) { control(number).enabled = on; }
void Window::hide(int number, bool on) { control(number).hidden = on; }
void Window::setReadOnly(int number, bool on) { control(number).readOnly = on; }
void Window::setKey(int number, KeyCode key) { control(number).key = key; }
void Window::setRows(int number, std::vector<std::string> rows) {
  Control& c = control(number);
  c.rows = std::move(rows);
  // Keeps the selection within the new rows: 5 becomes 3 when three rows are left, and 0, no
  // selection, when there are none.
  if (c.selected > int(c.rows.size())) c.selected = int(c.rows.size());
}

bool Window::isVisible(int number) const {
  const Control* c = find(number);
  // Climbs from the control through its parents, and one hidden ancestor hides it. The guard ends
  // the climb after 64 steps should parents form a ring.
  for (int guard = 0; c && guard < 64; ++guard) {
    if (c->hidden) return false;
    if (c->parent == 0 || c->parent == c->number) return true;
    const Control* parent = find(c->parent);
    // A parent number that matches no control ends the climb as if the control stood directly on
    // the window.
    if (!parent) return true;
    if (parent->kind == ControlKind::Tab) {
      // What stands on a tab shows only while the sheet shows that tab (the
      // sheet's selection counts its tabs from 1); the tab itself always shows.
      const Control* sheet = find(parent->parent);
      if (sheet && sheet->kind == ControlKind::Sheet) {
        // Finds the tab's position among its sheet's tabs in number order. For tabs 5, 7 and 9 and
        // parent 7, index goes 1, then 2 and stops, so the control shows only while selected is 2.
        int index = 0;
        for (const auto& other : controls_)
          if (other.kind == ControlKind::Tab && other.parent == sheet->number) {
            ++index;
            if (other.number == parent->number) break;
          }
        if (index != sheet->selected) return false;
      }
    }
    c = parent;
  }
  // Null here means the number was unknown from the start.
  return c != nullptr;
}

// The first source that applies wins: progress value, bound variable through the control's
// picture, selected list row, then the control's own text. A use name without a bound variable
// falls through to the later ones.
std::string Window::contents(int number) const {
  const Control& c = control(number);
  if (c.kind == ControlKind::Progress) return std::to_string(progress(number));
  if (!c.use.empty()) {
    auto f = variables_.find(upperAscii(c.use));
    if (f != variables_.end()) return f->second.formatted(c.picture);
  }
  if (isList(c.kind) && c.selected > 0 && c.selected <= int(c.rows.size())) return c.rows[c.selected - 1];
  return c.text;
}

int Window::progress(int number) const {
  const Control& c = control(number);
  if (!c.use.empty()) {
    auto f = variables_.find(upperAscii(c.use));
    if (f != variables_.end()) return int(f->second.toInt());
  }
  return c.progress;
}

void Window::setProgress(int number, int value) {
  Control& c = control(number);
  // The limit applies on writing, so 150 is stored as 100; progress returns a bound variable's
  // value as it finds it.
  value = std::clamp(value, 0, 100);
  if (!c.use.empty())
    if (VarRef* v = variable(c.use)) {
      v->setInt(value);
      return;
    }
  c.progress = value;
}

// ---------------------------------------------------------------- focus, alerts, queue

bool Window::focusable(int number) const {
  const Control* c = find(number);
  if (!c || !takesFocus(c->kind) || !isVisible(number)) return false;
  // A disabled parent disables what stands in it, so the whole chain is checked.
  for (const Control* p = c; p; p = p->parent ? find(p->parent) : nullptr) {
    if (!p->enabled) return false;
    // A control that names itself as parent would keep this loop going for ever.
    if (p->parent == p->number) break;
  }
  return true;
}

void Window::select(int number) {
  if (number != 0 && !find(number)) return;
  // The focus moves now, while the selected event waits in the queue. Zero clears the focus and
  // posts nothing; an unknown number changes nothing.
  focus_ = number;
  if (number != 0) post(event::kSelected, number);
}

void Window::moveFocus(int step) {
  // Zero means no control can take the focus, and the focus then stays where it is.
  if (int next = nextInTabOrder(focus_, step)) select(next);
}

int Window::nextInTabOrder(int number, int step) const {
  std::vector<int> order;
  for (const auto& c : controls_)
    if (focusable(c.number)) order.push_back(c.number);
  if (order.empty()) return 0;
  auto it = std::find(order.begin(), order.end(), number);
  if (it == order.end()) {
    // From a control that takes no focus: the first one after (or before) it.
    if (step >= 0) {
      // order is ascending because controls_ is, so it can be searched by halves. With 2, 5 and 9
      // focusable and 6 as the start, forward gives 9 and backward 5; past either end it wraps
      // round.
      auto after = std::upper_bound(order.begin(), order.end(), number);
      return after == order.end() ? order.front() : *after;
    }
    auto before = std::lower_bound(order.begin(), order.end(), number);
    return before == order.begin() ? order.back() : *(before - 1);
  }
  size_t i = size_t(it - order.begin());
  // Only the sign of step counts. Adding the size before subtracting 1 keeps the unsigned index
  // from wrapping below zero: from index 0 of 3, back is (0 + 3 - 1) % 3 = 2.
  return step >= 0 ? order[(i + 1) % order.size()] : order[(i + order.size() - 1) % order.size()];
}

void Window::alert(KeyCode key) {
  if (!alerted(key)) alerts_.push_back(key);
}

void Window::removeAlert(KeyCode key) { alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), key), alerts_.end()); }

bool Window::alerted(KeyCode key) const { return std::find(alerts_.begin(), alerts_.end(), key) != alerts_.end(); }

// A slot holds one key, so setting it again replaces the key, and key 0 empties it.
void Window::alertOn(int number, int slot, KeyCode key) {
  Control& c = control(number);
  if (key == 0)
    c.alerts.erase(slot);
  else
    c.alerts[slot] = key;
}

void Window::post(int code, int control, KeyCode key) { queue_.push_back(Event{code, control, key}); }

void Window::pressKey(KeyCode key) { keystrokes_.push_back(key); }

bool Window::accept() {
  if (!open_) {
    // A window that was closed is not opened again by calling accept, so a loop on accept ends.
    if (closed_) return false;
    open();
  }
  // The close event was handed over by the previous call, which gave the program one turn to
  // cancel it. Without a cancel the window closes now.
  if (event_.code == event::kCloseWindow && !closeCancelled_) {
    destroy();
    event_ = Event{};
    return false;
  }
  // A cancel counts for one turn only; the next close event needs its own.
  closeCancelled_ = false;
  auto& ts = threadState();
  // Guards a loop in which the user acts without any event resulting.
  for (long idle = 0;; ++idle) {
    if (!queue_.empty()) {
      // The limit covers events taken by all windows of the run on this thread; 0 or less turns it
      // off.
      if (++ts.eventsTaken > ts.eventLimit && ts.eventLimit > 0)
        throw EventLimitExceeded("window " + name() + " took more than " + std::to_string(ts.eventLimit) +
                                 " events: the run does not end");
      event_ = queue_.front();
      queue_.erase(queue_.begin());
      return true;
    }
    if (idle > ts.eventLimit && ts.eventLimit > 0)
      throw EventLimitExceeded("window " + name() + " waited more than " + std::to_string(ts.eventLimit) +
                               " times for an event: the run does not end");
    // One key is handled per pass, and the events it queues are handed over before the next key is
    // looked at. A key can therefore meet a focus or window state the program has changed in
    // between.
    if (!keystrokes_.empty()) {
      KeyCode k = keystrokes_.front();
      keystrokes_.erase(keystrokes_.begin());
      handleKey(k);
      continue;
    }
    if (waiting_ > 0) {
      --waiting_;
      if (timer_ > 0) fireTimer();
      else waiting_ = 0;
      continue;
    }
    takeUserAction();
  }
}

void Window::fireTimer() {
  // Time exists only as this sum, and nothing sleeps: three timer events with timer_ at 100
  // advance it by 300.
  virtualTime_ += timer_;
  post(event::kTimer);
}

void Window::takeUserAction() {
  UserAction a = userInterface().nextAction(*this);
  switch (a.kind) {
    case UserAction::Kind::None:
      // Nothing left to do: a running timer makes time pass; otherwise the
      // user leaves the window as Esc does.
      if (timer_ > 0)
        fireTimer();
      else
        handleKey(kKeyEsc);
      return;
    case UserAction::Kind::SetVariable: userSet(a.name, a.value); return;
    case UserAction::Kind::Accept: {
      int n = resolveControl(a.name);
      // A script that names a missing control stops the run here, since skipping the step would
      // let later actions go to the wrong place.
      if (n == 0) throw ScriptError("window " + name() + " (" + caption_ + ") has no control \"" + a.name + "\"");
      userAccept(n);
      return;
    }
    case UserAction::Kind::Key: handleKey(a.key); return;
    // The count is worked off in accept, one timer event per pass. Without a timer there is
    // nothing to wait for and the action has no effect.
    case UserAction::Kind::Wait: waiting_ = timer_ > 0 ? a.count : 0; return;
  }
}

// ---------------------------------------------------------------- what the user does

void Window::userAccept(int number) {
  Control& c = control(number);
  std::string what = "control " + std::to_string(number) + (c.text.empty() ? "" : " \"" + c.text + "\"") + " of window " +
                     name();
  if (!isVisible(number)) throw ScriptError(what + " is hidden");
  // Looks at the enclosing controls too, as focusable does, but throws so that a script learns why
  // its press could not happen.
  for (const Control* p = &c; p; p = p->parent && p->parent != p->number ? find(p->parent) : nullptr)
    if (!p->enabled) throw ScriptError(what + " is disabled");
  switch (c.kind) {
    case ControlKind::Tab: {
      Control* sheet = find(c.parent);
      if (!sheet || sheet->kind != ControlKind::Sheet) throw ScriptError(what + " stands in no sheet");
      // Counts the sheet's tabs up to this one, the same way isVisible does; the two must agree or
      // the wrong tab's controls would show.
      int index = 0;
      for (const auto& other : controls_)
        if (other.kind == ControlKind::Tab && other.parent == sheet->number) {
          ++index;
          if (other.number == number) break;
        }
      post(event::kTabChanging, sheet->number);
      // The events around this line are only queued, so the program reads both with the new
      // selection already in place.
      sheet->selected = index;
      post(event::kNewSelection, sheet->number);
      return;
    }
    case ControlKind::Check: {
      if (focus_ != number) select(number);
      if (VarRef* v = c.use.empty() ? nullptr : variable(c.use)) {
        // A numeric variable counts as ticked for any nonzero value when the control's value is
        // "1": a variable holding 5 is ticked, and the press stores offValue.
        bool ticked = trim(v->toText()) == trim(c.value) || (v->isNumber() && v->toInt() != 0 && trim(c.value) == "1");
        v->setText(ticked ? c.offValue : c.value);
      } else {
        // With no bound variable the control keeps the tick itself, as 0 or 1.
        c.selected = c.selected ? 0 : 1;
      }
      post(event::kAccepted, number);
      return;
    }
    case ControlKind::Radio: {
      if (focus_ != number) select(number);
      Control* option = c.parent ? find(c.parent) : nullptr;
      // The program hears of the option and not of the single radio button; a radio outside an
      // option reports itself.
      int target = option && option->kind == ControlKind::Option ? option->number : number;
      // The option's variable takes precedence over one named on the radio button.
      const std::string& use = option && !option->use.empty() ? option->use : c.use;
      if (VarRef* v = use.empty() ? nullptr : variable(use)) v->setText(c.value.empty() ? withoutAmpersands(c.text) : c.value);
      post(event::kAccepted, target);
      return;
    }
    default:
      if (!takesFocus(c.kind)) throw ScriptError(what + " is not a control a person can press");
      if (focus_ != number) select(number);
      post(event::kAccepted, number);
      return;
  }
}

void Window::userSet(std::string_view name, std::string_view value) {
  VarRef* v = variable(name);
  // The variable must be bound, but it need not belong to a control: without one the value is
  // simply stored and no event follows.
  if (!v) throw ScriptError("window " + this->name() + " has no variable " + std::string(name));
  int n = controlOf(name);
  if (n != 0 && control(n).kind == ControlKind::Option) {
    // An option's value is chosen with one of its radio buttons.
    for (const auto& c : controls_)
      if (c.kind == ControlKind::Radio && c.parent == n &&
          trim(c.value.empty() ? withoutAmpersands(c.text) : c.value) == trim(value) && focusable(c.number)) {
        n = c.number;
        break;
      }
  }
  // False for a hidden, disabled or read-only control: the variable is still set, but focus and
  // events are left alone. An option for which no radio button matched ends here too, as it takes
  // no focus.
  bool typed = n != 0 && focusable(n) && !control(n).readOnly;
  if (typed && focus_ != n) select(n);
  try {
    v->setText(value);
  } catch (const std::invalid_argument& e) {
    throw ScriptError(std::string(name) + ": " + e.what());
  }
  if (!typed) return;
  Control& c = control(n);
  if (isList(c.kind)) {
    // There is no early exit, so with equal rows the last one is selected. If no row matches, the
    // old selection stays and the event is posted all the same.
    for (size_t i = 0; i < c.rows.size(); ++i)
      if (trim(c.rows[i]) == trim(value)) c.selected = int(i) + 1;
    post(event::kNewSelection, n);
  }
  Control* option = c.kind == ControlKind::Radio && c.parent ? find(c.parent) : nullptr;
  post(event::kAccepted, option && option->kind == ControlKind::Option ? option->number : n);
}

void Window::userKey(KeyCode key) { handleKey(key); }

bool Window::handleKey(KeyCode key) {
  // A key alerted on the focused control, then on the window, reaches the
  // program instead of having its own effect.
  if (const Control* f = find(focus_))
    for (const auto& [slot, k] : f->alerts)
      if (k == key) {
        post(event::kAlertKey, focus_, key);
        return true;
      }
  // Control 0 tells the program that the key was alerted on the window and not on a control.
  if (alerted(key)) {
    post(event::kAlertKey, 0, key);
    return true;
  }
  // Shortcut keys come after alerts and before the built-in keys, so a control can claim Esc or
  // Enter for itself. The lowest-numbered focusable control with the key wins.
  for (const auto& c : controls_)
    if (c.key == key && focusable(c.number)) {
      if (c.kind == ControlKind::Button || c.kind == ControlKind::Check || c.kind == ControlKind::Radio)
        userAccept(c.number);
      else
        select(c.number);
      return true;
    }
  switch (key) {
    // Esc only asks for the close: accept hands the event over and closes on the call after it.
    case kKeyEsc: post(event::kCloseWindow); return true;
    case kKeyTab: moveFocus(+1); return true;
    case kShift | kKeyTab: moveFocus(-1); return true;
    case kKeyEnter: {
      if (const Control* f = find(focus_); f && f->kind == ControlKind::Button && focusable(focus_)) {
        userAccept(focus_);
        return true;
      }
      // Enter presses the focused button first, and only otherwise the first default button that
      // can be used. With neither, the key has no effect and the result is false.
      for (const auto& c : controls_)
        if (c.defaultButton && focusable(c.number)) {
          userAccept(c.number);
          return true;
        }
      return false;
    }
    case kKeySpace:
      if (const Control* f = find(focus_);
          f && (f->kind == ControlKind::Button || f->kind == ControlKind::Check) && focusable(focus_)) {
        userAccept(focus_);
        return true;
      }
      return false;
    default: return false;
  }
}

// ---------------------------------------------------------------- drawing layer

void Window::drawBox(int x, int y, int width, int height, int32_t fillColor) {
  drawings_.push_back(Drawing{Drawing::Kind::Box, x, y, width, height, penColor_, fillColor, kColorNone, {}});
}

void Window::drawLine(int x, int y, int width, int height) {
  drawings_.push_back(Drawing{Drawing::Kind::Line, x, y, width, height, penColor_, kColorNone, kColorNone, {}});
}

void Window::drawText(int x, int y, std::string_view text) {
  // A text is stored with no size, so blank judges it by its starting point alone.
  drawings_.push_back(Drawing{Drawing::Kind::Text, x, y, 0, 0, kColorNone, kColorNone, fontColor_, std::string(text)});
}

void Window::blank(int x, int y, int width, int height) {
  // A drawing that reaches outside the area stays whole; nothing is clipped. Blanking (0, 0, 10,
  // 10) removes a box at (2, 2) of size 5 but keeps one of size 9, since 2 + 9 is more than 10.
  drawings_.erase(std::remove_if(drawings_.begin(), drawings_.end(),
                                 [&](const Drawing& d) { return inside(x, y, width, height, d.x, d.y, d.width, d.height); }),
                  drawings_.end());
}

}  // namespace tolv
