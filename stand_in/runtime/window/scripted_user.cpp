// The scripted user: plays a list of actions, answers dialogs from the head
// of its script, and records the transcript of what it was shown.
#include <string>

#include "platform/runtime/window.h"
#include "stand_in/runtime/window/scripted_user.h"
#include "stand_in/runtime/window/thread_state.h"
#include "platform/runtime/text.h"

namespace tolv {

using window_detail::upperAscii;

namespace {

// Splits the script in two: these items are taken by dialogs through takeHead(), the others by
// nextAction().
bool isDialogItem(ScriptedUser::Item::Kind k) {
  using K = ScriptedUser::Item::Kind;
  return k == K::Answer || k == K::File || k == K::Pick;
}

// Strips one surrounding pair of quotes; a quote on one side only stays part of the text.
std::string unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

long positiveNumber(std::string_view text, const std::string& where) {
  std::string t = trim(text);
  // At most nine digits are let through, so the value fits a 32-bit long and the cast to int in
  // addScript(). Signs are refused, but zero passes; answerMessage() rejects it when a box takes
  // it as its answer.
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
    throw ScriptError(where + ": expected a number, found \"" + std::string(text) + "\"");
  return std::stol(t);
}

}  // namespace

// One line per entry, in a form that depends on the kind, for example "message: Save: Keep it? ->
// 1". Icon and buttons are held in the entry but not printed.
std::string TranscriptEntry::printLine() const {
  switch (kind) {
    case Kind::Window: return "window: " + caption;
    case Kind::Message: return "message: " + caption + ": " + text + " -> " + std::to_string(answer);
    case Kind::Clipboard: return "clipboard: " + text;
    case Kind::Shell: return "shell: " + verb + " " + text;
    case Kind::Stop: return "stop: " + text;
    case Kind::File: return "file: " + caption + " -> " + result;
    case Kind::Pick: return "pick: " + caption + " -> " + result;
    case Kind::Report: return "report: " + caption + ": " + text + " -> " + result;
  }
  return "";
}

TranscriptEntry TranscriptEntry::window(std::string caption) {
  TranscriptEntry e;
  e.kind = Kind::Window;
  e.caption = std::move(caption);
  return e;
}

TranscriptEntry TranscriptEntry::message(const MessageBox& box, int answer) {
  TranscriptEntry e;
  e.kind = Kind::Message;
  e.caption = box.caption;
  e.text = box.text;
  e.icon = box.icon;
  e.buttons = box.buttons;
  e.answer = answer;
  return e;
}

TranscriptEntry TranscriptEntry::file(std::string title, std::string path) {
  TranscriptEntry e;
  e.kind = Kind::File;
  e.caption = std::move(title);
  e.result = std::move(path);
  return e;
}

TranscriptEntry TranscriptEntry::pick(std::string picker, const std::vector<std::string>& ids) {
  TranscriptEntry e;
  e.kind = Kind::Pick;
  e.caption = std::move(picker);
  // The ids are joined with commas and no spaces, so 3 and 7 give "3,7"; no ids leave the result
  // empty.
  for (size_t i = 0; i < ids.size(); ++i) e.result += (i ? "," : "") + ids[i];
  return e;
}

TranscriptEntry TranscriptEntry::clipboard(std::string text) {
  TranscriptEntry e;
  e.kind = Kind::Clipboard;
  e.text = std::move(text);
  return e;
}

TranscriptEntry TranscriptEntry::shell(std::string verb, std::string target) {
  TranscriptEntry e;
  e.kind = Kind::Shell;
  e.verb = std::move(verb);
  e.text = std::move(target);
  return e;
}

TranscriptEntry TranscriptEntry::stop(std::string text) {
  TranscriptEntry e;
  e.kind = Kind::Stop;
  e.text = std::move(text);
  return e;
}

TranscriptEntry TranscriptEntry::report(std::string name, long lines, bool preview) {
  TranscriptEntry e;
  e.kind = Kind::Report;
  e.caption = std::move(name);
  e.text = std::to_string(lines) + " lines";
  e.result = preview ? "preview" : "printer";
  return e;
}

// This and the other script methods append to the end of the script and return the user itself, so
// calls can be chained in the order they are to be played.
ScriptedUser& ScriptedUser::set(std::string_view variable, std::string_view value) {
  items_.push_back(Item{Item::Kind::Set, std::string(variable), std::string(value), 0, 0});
  return *this;
}

ScriptedUser& ScriptedUser::press(std::string_view control) {
  items_.push_back(Item{Item::Kind::Press, std::string(control), {}, 0, 0});
  return *this;
}

ScriptedUser& ScriptedUser::press(int control) { return press(std::to_string(control)); }

// A bad key name is reported as a ScriptError, like other mistakes in a script.
ScriptedUser& ScriptedUser::key(std::string_view name) {
  try {
    return key(parseKey(name));
  } catch (const std::invalid_argument& e) {
    throw ScriptError(e.what());
  }
}

// The name is rebuilt from the code, so the item shows the usual spelling whatever the script
// wrote; playing it uses the code alone.
ScriptedUser& ScriptedUser::key(KeyCode code) {
  items_.push_back(Item{Item::Kind::Key, keyName(code), {}, code, 0});
  return *this;
}

ScriptedUser& ScriptedUser::wait(long timerEvents) {
  items_.push_back(Item{Item::Kind::Wait, {}, {}, 0, timerEvents});
  return *this;
}

ScriptedUser& ScriptedUser::answer(int button) {
  items_.push_back(Item{Item::Kind::Answer, {}, {}, 0, button});
  return *this;
}

ScriptedUser& ScriptedUser::file(std::string_view path) {
  items_.push_back(Item{Item::Kind::File, std::string(path), {}, 0, 0});
  return *this;
}

ScriptedUser& ScriptedUser::pickRow(std::string_view id) {
  items_.push_back(Item{Item::Kind::Pick, std::string(id), {}, 0, 0});
  return *this;
}

// Reads one action per line and skips blank lines and those starting with #. Errors name the
// origin and the line, counted from 1 with skipped lines included. Actions read before a bad line
// stay in the script.
ScriptedUser& ScriptedUser::addScript(std::string_view text, std::string_view origin) {
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    std::string line = trim(clip(text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos)));
    // After the last line pos goes one past the size, which ends the loop. A text ending in a line
    // break yields one more, empty line, which is skipped.
    pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string where = std::string(origin) + ":" + std::to_string(lineNo);
    // Lets a line be written like a command-line option: "--press=OK" and "press OK" both give the
    // verb PRESS and the value OK.
    if (line.rfind("--", 0) == 0) line.erase(0, 2);
    size_t space = line.find_first_of(" \t=");
    std::string verb = upperAscii(line.substr(0, space));
    std::string rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
    if (rest.empty()) throw ScriptError(where + ": \"" + line + "\" needs a value");
    if (verb == "SET") {
      // The first equals sign divides name from value, so "A=b=c" sets A to "b=c".
      size_t eq = rest.find('=');
      if (eq == std::string::npos || eq == 0) throw ScriptError(where + ": expected set NAME=VALUE");
      set(trim(rest.substr(0, eq)), unquote(rest.substr(eq + 1)));
    } else if (verb == "PRESS") {
      press(unquote(rest));
    } else if (verb == "KEY") {
      try {
        // The name is parsed here and not by key(std::string_view), so that the error can carry
        // the line it came from.
        key(parseKey(rest));
      } catch (const std::invalid_argument& e) {
        throw ScriptError(where + ": " + e.what());
      }
    } else if (verb == "WAIT") {
      wait(positiveNumber(rest, where));
    } else if (verb == "ANSWER") {
      answer(int(positiveNumber(rest, where)));
    } else if (verb == "FILE") {
      file(unquote(rest));
    } else if (verb == "PICK") {
      pickRow(unquote(rest));
    } else {
      throw ScriptError(where + ": unknown action \"" + line.substr(0, space) +
                        "\" (set, press, key, wait, answer, file, pick)");
    }
  }
  return *this;
}

std::string ScriptedUser::printTranscript() const {
  std::string out;
  for (const auto& e : transcript_) out += e.printLine() + "\n";
  return out;
}

// used_ grows only when the script is played, so items beyond its end were added since and count
// as unused.
std::vector<ScriptedUser::Item> ScriptedUser::remaining() const {
  std::vector<Item> out;
  for (size_t i = 0; i < items_.size(); ++i)
    if (i >= used_.size() || !used_[i]) out.push_back(items_[i]);
  return out;
}

// Dialog items are passed over without being used up. In press A, answer 1, press B, the first
// call gives A. If no box then appears, the next call gives B while the answer stays at the head,
// waiting for a later box.
UserAction ScriptedUser::nextAction(Window&) {
  used_.resize(items_.size(), false);
  for (size_t i = next_; i < items_.size(); ++i) {
    if (used_[i] || isDialogItem(items_[i].kind)) continue;
    used_[i] = true;
    while (next_ < items_.size() && used_[next_]) ++next_;
    // A wait's count travels in number and a key's code in key; the other two kinds use the text
    // fields.
    const Item& it = items_[i];
    UserAction a;
    switch (it.kind) {
      case Item::Kind::Set: a.kind = UserAction::Kind::SetVariable, a.name = it.name, a.value = it.value; break;
      case Item::Kind::Press: a.kind = UserAction::Kind::Accept, a.name = it.name; break;
      case Item::Kind::Key: a.kind = UserAction::Kind::Key, a.key = it.key; break;
      case Item::Kind::Wait: a.kind = UserAction::Kind::Wait, a.count = it.number; break;
      default: break;
    }
    return a;
  }
  // With no actions left, a default UserAction is returned, even if dialog items remain unused.
  return UserAction{};
}

// The unused item at the head of the script when it is of kind k (marking it
// used), else nullptr.
namespace {
const ScriptedUser::Item* takeHead(std::vector<ScriptedUser::Item>& items, std::vector<bool>& used, size_t& next,
                                   ScriptedUser::Item::Kind k) {
  used.resize(items.size(), false);
  while (next < items.size() && used[next]) ++next;
  // Only the head is looked at. If a press still stands before an answer, a box gets no scripted
  // answer and the item stays for later.
  if (next >= items.size() || items[next].kind != k) return nullptr;
  used[next] = true;
  // The pointer leads into the script itself, so it must be used before another item is appended,
  // which may move the items.
  const ScriptedUser::Item* it = &items[next];
  while (next < items.size() && used[next]) ++next;
  return it;
}
}  // namespace

// Without an answer at the head the box gets its default button. Both cases go into the
// transcript.
int ScriptedUser::answerMessage(const MessageBox& box) {
  int answer = box.defaultButton;
  if (const Item* it = takeHead(items_, used_, next_, Item::Kind::Answer)) {
    // An answer the box cannot take ends the run here instead of falling back to the default as
    // message() would. By then the item is marked used, and no transcript entry is written.
    if (it->number < 1 || it->number > long(box.buttons.size()))
      throw ScriptError("answer " + std::to_string(it->number) + " given to the box \"" + box.caption + "\", which has " +
                        std::to_string(box.buttons.size()) + " button(s)");
    answer = int(it->number);
  }
  transcript_.push_back(TranscriptEntry::message(box, answer));
  return answer;
}

// With no file item at the head, the caller gets no path and the transcript shows an empty one.
std::optional<std::string> ScriptedUser::chooseFile(const FileDialog& dialog) {
  std::optional<std::string> path;
  if (const Item* it = takeHead(items_, used_, next_, Item::Kind::File)) path = it->name;
  transcript_.push_back(TranscriptEntry::file(dialog.title, path.value_or("")));
  return path;
}

PickAnswer ScriptedUser::choose(const PickRequest& request) {
  PickAnswer answer;
  // A tagging request takes the whole run of pick items at the head; another takes one and leaves
  // the rest. With picks 3 and 7, tagging returns both, while a plain request returns 3 and keeps
  // 7 for the next picker.
  while (const Item* it = takeHead(items_, used_, next_, Item::Kind::Pick)) {
    answer.ids.push_back(it->name);
    if (!request.tagging) break;
  }
  // No pick item at the head means nothing was chosen; the request is recorded all the same.
  answer.chosen = !answer.ids.empty();
  transcript_.push_back(TranscriptEntry::pick(request.picker, answer.ids));
  return answer;
}

// The caption is taken as the window opens; a later change to it does not alter the entry.
void ScriptedUser::windowOpened(const Window& window) {
  transcript_.push_back(TranscriptEntry::window(window.caption()));
}

void ScriptedUser::clipboardSet(std::string_view text) {
  transcript_.push_back(TranscriptEntry::clipboard(std::string(text)));
}

void ScriptedUser::shellRequested(std::string_view verb, std::string_view target) {
  transcript_.push_back(TranscriptEntry::shell(std::string(verb), std::string(target)));
}

void ScriptedUser::stopShown(std::string_view text) { transcript_.push_back(TranscriptEntry::stop(std::string(text))); }

void ScriptedUser::reportPrinted(std::string_view name, long lines, bool preview) {
  transcript_.push_back(TranscriptEntry::report(std::string(name), lines, preview));
}

}  // namespace tolv
