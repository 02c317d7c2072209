// Window and report definitions: the reader of the .win format (described in
// resources/windows/README.md) and the process-wide table of definitions,
// filled from the registered texts, the resource folder and the definitions
// compiled into the platform.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/window.h"
#include "stand_in/runtime/window/compiled_definitions.h"
#include "stand_in/runtime/window/thread_state.h"

namespace tolv {
namespace {

using window_detail::upperAscii;

// Reads window and report definitions from text and finds them by name, whatever the ASCII case.
// LineReader cuts a line into tokens and converts them, Parser gathers them into definitions, and
// addAll files these in the maps of the shared Table. A lookup asks the registered definitions
// first, then the resource folder, then the compiled ones, reading the last two sources only when
// needed. The helpers that take a Table do not lock; the public functions that use it hold its
// mutex around them. Malformed input ends in a DefinitionError that names origin and line.
struct Token {
  std::string text;
  bool quoted = false;
};

// Made anew for each line, so that every conversion error can say where it happened.
class LineReader {
 public:
  LineReader(std::string_view origin, int line) : origin_(origin), line_(line) {}
  // Being noreturn, it lets key end its catch branch without returning a value.
  [[noreturn]] void fail(const std::string& message) const {
    throw DefinitionError(origin_ + ":" + std::to_string(line_) + ": " + message);
  }

  // Words separated by blanks; "..." is one token with "" standing for a quote.
  std::vector<Token> split(std::string_view s) const {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      // CR counts as a blank because parse cuts lines at LF only; files with CRLF endings read the
      // same.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      // A comment starts only where a token could start: in a#b the sign is part of the word.
      if (c == '#') break;
      Token t;
      if (c == '"') {
        // Remembered apart from the text, so that "" still makes a token and a quoted word is not
        // taken for a keyword or number.
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < s.size()) {
          if (s[i] == '"') {
            // A doubled quote is tested before a closing one: "a ""b""" becomes a "b".
            if (i + 1 < s.size() && s[i + 1] == '"') {
              t.text += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          t.text += s[i++];
        }
        if (!closed) fail("text without its closing quote");
      } else {
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') t.text += s[i++];
      }
      out.push_back(std::move(t));
    }
    return out;
  }

  // Takes an unquoted decimal integer with an optional minus; `what` names the expected value in
  // the message.
  int number(const Token& t, const char* what) const {
    const std::string& s = t.text;
    if (s.empty() || t.quoted) fail(std::string("expected ") + what);
    size_t i = (s[0] == '-') ? 1 : 0;
    if (i == s.size()) fail(std::string("expected ") + what + ", found \"" + s + "\"");
    long v = 0;
    for (; i < s.size(); ++i) {
      if (s[i] < '0' || s[i] > '9') fail(std::string("expected ") + what + ", found \"" + s + "\"");
      v = v * 10 + (s[i] - '0');
      // Checked after each digit, so v is at most 100000000 before the next multiplication and
      // fits even a 32-bit long, and the result fits an int.
      if (v > 100000000) fail(std::string(what) + " too large: " + s);
    }
    return int(s[0] == '-' ? -v : v);
  }

  // 0FFFFh (the runtime's hex form), 0x00FFFF, or decimal; "none" = no colour.
  int32_t colour(const Token& t) const {
    std::string s = upperAscii(t.text);
    if (s == "NONE") return kColorNone;
    unsigned long v = 0;
    std::string digits;
    int base = 10;
    // The trailing H alone selects base 16: 0FFFFh gives 65535. Hex digits with neither H nor 0x
    // are read as decimal, so FF fails. A lone H also falls through to the decimal branch and
    // fails there.
    if (s.size() > 1 && s.back() == 'H') {
      digits = s.substr(0, s.size() - 1), base = 16;
    } else if (s.rfind("0X", 0) == 0) {
      digits = s.substr(2), base = 16;
    } else {
      digits = s;
    }
    if (digits.empty()) fail("expected a colour, found \"" + t.text + "\"");
    for (char c : digits) {
      int d = (c >= '0' && c <= '9') ? c - '0' : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) fail("expected a colour, found \"" + t.text + "\"");
      v = v * base + unsigned(d);
      // Testing inside the loop keeps v within 24 bits before each multiplication, so a long row
      // of digits cannot wrap around into range.
      if (v > 0xFFFFFFul) fail("colour out of range: " + t.text);
    }
    return int32_t(v);
  }

  // Turns parseKey's invalid_argument into a DefinitionError with origin and line.
  KeyCode key(const Token& t) const {
    try {
      return parseKey(t.text);
    } catch (const std::invalid_argument&) {
      fail("unknown key \"" + t.text + "\"");
    }
  }

 private:
  std::string origin_;
  int line_;
};

// Default sizes of the plain top-to-bottom layout, by kind.
void defaultSize(Control& c) {
  switch (c.kind) {
    case ControlKind::Button: c.width = 60, c.height = 14; break;
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::Prompt:
    case ControlKind::String:
    case ControlKind::Display: c.width = 160, c.height = 10; break;
    case ControlKind::List:
    case ControlKind::Text: c.width = 160, c.height = 48; break;
    case ControlKind::Progress: c.width = 160, c.height = 10; break;
    case ControlKind::Line: c.width = 160, c.height = 1; break;
    default: c.width = 160, c.height = 12; break;
  }
}

// Holds the state of one text while it is parsed. At most one definition is open at a time; header
// opens it, control and windowAttribute fill it, and finish closes it.
struct Parser {
  std::string origin;
  std::vector<WindowDefinition> out;
  // Points at the last element of `out`, null between definitions. Adding to `out` may move the
  // elements, so header closes the open definition before it adds another.
  WindowDefinition* current = nullptr;
  // Control numbers used in the open definition; finish empties it, so each definition may start
  // again at 1.
  std::set<int> numbers;
  std::vector<bool> placed;  // per control of the current definition: had "at"
  int line = 0;

  // Closes the open definition, or does nothing when there is none. Called by "end", by the next
  // header and at the end of the text, which makes "end" optional.
  void finish() {
    if (!current) return;
    // Controls without geometry: one under the other, in number order.
    std::sort(current->controls.begin(), current->controls.end(),
              [](const Control& a, const Control& b) { return a.number < b.number; });
    int y = 4;
    for (Control& c : current->controls) {
      // Four zeros mean that no place was given, so "at 0 0 0 0" is laid out like a control
      // without "at".
      bool hasGeometry = c.width != 0 || c.height != 0 || c.x != 0 || c.y != 0;
      if (!hasGeometry) {
        defaultSize(c);
        c.x = 8, c.y = y;
      }
      // The next free row lies 4 below the lowest control so far. Two buttons without geometry, 14
      // high, land at y 4 and 22 and leave y at 40. The maximum keeps a control placed higher up
      // from pulling later ones back over earlier ones.
      y = std::max(y, c.y + c.height + 4);
    }
    // Only a window with neither width nor height is sized from its controls; in the example above
    // it becomes 320 by 44.
    if (current->width == 0 && current->height == 0) current->width = 320, current->height = y + 4;
    current = nullptr;
    numbers.clear();
  }

  void header(const LineReader& r, const std::vector<Token>& t, bool report) {
    finish();
    if (t.size() < 2 || t[1].quoted) r.fail(std::string("expected the ") + (report ? "report" : "window") + "'s name");
    WindowDefinition d;
    d.name = t[1].text;
    d.report = report;
    d.origin = origin;
    size_t i = 2;
    // The caption is optional and must be quoted; a further token is an error.
    if (i < t.size() && t[i].quoted) d.caption = t[i++].text;
    if (i < t.size()) r.fail("unexpected \"" + t[i].text + "\" after the name");
    // Refuses a repeated name within one text only. Across texts, addAll lets the later definition
    // replace the earlier.
    for (const auto& existing : out)
      if (upperAscii(existing.name) == upperAscii(d.name)) r.fail("definition " + d.name + " given twice");
    out.push_back(std::move(d));
    // Taken after push_back, which may have moved the vector's storage.
    current = &out.back();
  }

  // Expects `i` on the word "at" and leaves it on the height, so that the loop in control steps on
  // to the next attribute. x and y may be negative, width and height may not.
  void geometry(const LineReader& r, const std::vector<Token>& t, size_t& i, int& x, int& y, int& w, int& h) {
    if (i + 4 >= t.size()) r.fail("\"at\" needs x, y, width and height");
    x = r.number(t[i + 1], "x");
    y = r.number(t[i + 2], "y");
    w = r.number(t[i + 3], "a width");
    h = r.number(t[i + 4], "a height");
    if (w < 0 || h < 0) r.fail("a negative width or height");
    i += 4;
  }

  // Receives each line inside a definition whose first word parse does not handle itself, so a
  // misspelt "control" or "end" is reported here as an unknown line.
  void windowAttribute(const LineReader& r, const std::vector<Token>& t) {
    std::string word = upperAscii(t[0].text);
    size_t i = 0;
    auto need = [&](size_t n) {
      if (t.size() < n + 1) r.fail("\"" + t[0].text + "\" needs " + std::to_string(n) + " value(s)");
    };
    if (word == "AT") {
      // The line must hold exactly these five tokens; geometry itself checks only that there are
      // enough.
      if (t.size() != 5) r.fail("\"at\" needs x, y, width and height");
      geometry(r, t, i, current->x, current->y, current->width, current->height);
    } else if (word == "CAPTION") {
      need(1);
      current->caption = t[1].text;
    } else if (word == "ICON") {
      need(1);
      current->icon = t[1].text;
    } else if (word == "FONT") {
      need(1);
      current->fontName = t[1].text;
      if (t.size() > 2) current->fontSize = r.number(t[2], "a font size");
    } else if (word == "TIMER") {
      need(1);
      current->timer = r.number(t[1], "a timer");
    } else if (word == "ALERT") {
      need(1);
      // One line may list several keys, and further "alert" lines add to them.
      for (size_t k = 1; k < t.size(); ++k) current->alerts.push_back(r.key(t[k]));
    } else {
      r.fail("unknown line \"" + t[0].text + "\"");
    }
  }

  void control(const LineReader& r, const std::vector<Token>& t, bool band) {
    if (t.size() < 3) r.fail(band ? "\"band\" needs a number and a name" : "\"control\" needs a number and a kind");
    Control c;
    c.number = r.number(t[1], "a control number");
    if (c.number <= 0) r.fail("control numbers start at 1");
    // insert reports whether the number was new, so one call both checks and records it.
    if (!numbers.insert(c.number).second) r.fail("control " + std::to_string(c.number) + " given twice");
    // Tokens 0 to 2 are the word, the number, and the kind or band name; the optional text and the
    // attributes follow.
    size_t i = 3;
    if (band) {
      if (!current->report) r.fail("\"band\" belongs in a report");
      c.kind = ControlKind::Region;
      c.name = t[2].text;
      current->bands.emplace_back(t[2].text, c.number);
    } else {
      auto kind = controlKindFromName(t[2].text);
      if (!kind) r.fail("unknown control kind \"" + t[2].text + "\"");
      c.kind = *kind;
      // In a report, a control belongs to the band most recently declared above it, so the order
      // of lines matters. A "parent" attribute, read later, overrides this.
      if (current->report && !current->bands.empty()) c.parent = current->bands.back().second;
    }
    if (i < t.size() && t[i].quoted) c.text = t[i++].text;
    for (; i < t.size(); ++i) {
      std::string word = upperAscii(t[i].text);
      // Moves `i` on to the value and returns it, quoted or not; the loop's own step then reaches
      // the next attribute. An attribute with two values calls it twice, in order.
      auto value = [&]() -> const Token& {
        if (i + 1 >= t.size()) r.fail("\"" + t[i].text + "\" needs a value");
        return t[++i];
      };
      if (t[i].quoted) r.fail("unexpected text \"" + t[i].text + "\"");
      if (word == "AT") {
        if (i + 4 >= t.size()) r.fail("\"at\" needs x, y, width and height");
        geometry(r, t, i, c.x, c.y, c.width, c.height);
      } else if (word == "TEXT") {
        c.text = value().text;
      } else if (word == "USE") {
        c.use = value().text;
      } else if (word == "NAME") {
        c.name = value().text;
      } else if (word == "PICTURE") {
        c.picture = value().text;
        // Drops one leading @, so "@n5" and "n5" give the same picture.
        if (!c.picture.empty() && c.picture[0] == '@') c.picture.erase(0, 1);
      } else if (word == "ICON") {
        c.icon = value().text;
      } else if (word == "KEY") {
        c.key = r.key(value());
      } else if (word == "FROM") {
        std::string rows = value().text;
        size_t start = 0;
        // Cuts at each bar and keeps empty rows: "a|b|" gives "a", "b" and "", and an empty text
        // gives one empty row.
        for (;;) {
          size_t bar = rows.find('|', start);
          c.rows.push_back(rows.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
          if (bar == std::string::npos) break;
          start = bar + 1;
        }
      } else if (word == "PARENT") {
        c.parent = r.number(value(), "a parent control");
      } else if (word == "VALUE") {
        c.value = value().text;
      } else if (word == "OFF") {
        c.offValue = value().text;
      } else if (word == "COLOR" || word == "COLOUR") {
        c.color = r.colour(value());
      } else if (word == "FONTCOLOR" || word == "FONTCOLOUR") {
        c.fontColor = r.colour(value());
      } else if (word == "GRIDCOLOR" || word == "GRIDCOLOUR") {
        c.gridColor = r.colour(value());
      } else if (word == "TIP") {
        c.tip = value().text;
      } else if (word == "MSG") {
        c.msg = value().text;
      } else if (word == "ROWHEIGHT") {
        c.rowHeight = r.number(value(), "a row height");
        if (c.rowHeight < 0) r.fail("a negative row height");
      } else if (word == "FONT") {
        c.fontName = value().text;
        // The size is optional. Only an unquoted token starting with a digit is taken for it, so a
        // following attribute such as "style" is left for the loop.
        if (i + 1 < t.size() && !t[i + 1].quoted && !t[i + 1].text.empty() && t[i + 1].text[0] >= '0' &&
            t[i + 1].text[0] <= '9')
          c.fontSize = r.number(t[++i], "a font size");
      } else if (word == "STYLE") {
        c.fontStyle = r.number(value(), "a font style");
      } else if (word == "SELECTED") {
        c.selected = r.number(value(), "a selection");
      } else if (word == "COMPANION") {
        c.companion = r.number(value(), "a companion control");
      } else if (word == "ALERT") {
        int slot = r.number(value(), "an alert slot");
        // Unlike the window's list of keys, a control's alert names its slot first, then the key.
        c.alerts[slot] = r.key(value());
      } else if (word == "DISABLED") {
        c.enabled = false;
      } else if (word == "HIDDEN") {
        c.hidden = true;
      } else if (word == "READONLY") {
        c.readOnly = true;
      } else if (word == "REQUIRED") {
        c.required = true;
      } else if (word == "DEFAULT") {
        c.defaultButton = true;
      } else if (word == "SINGLE") {
        c.singleLine = true;
      } else {
        r.fail("unknown attribute \"" + t[i].text + "\"");
      }
    }
    // Done after the loop because "name" may follow "use" on the line; a given name wins. A use of
    // "total" gives "?TOTAL".
    if (c.name.empty() && !c.use.empty()) c.name = "?" + upperAscii(c.use);
    // Both assignments belong to the if: a check box without a value gets "1", and "0" for off
    // unless "off" was given.
    if (c.kind == ControlKind::Check && c.value.empty()) c.value = "1", c.offValue = c.offValue.empty() ? "0" : c.offValue;
    current->controls.push_back(std::move(c));
  }

  // Sends each line to the method for its first word. Blank and comment lines give no tokens but
  // still count, so the reported line numbers match the text.
  void parse(std::string_view text) {
    size_t pos = 0;
    while (pos <= text.size()) {
      size_t eol = text.find('\n', pos);
      std::string_view raw = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
      ++line;
      // One past the size ends the loop after a last line without a newline. When the text ends in
      // a newline, one more, empty line is read and skipped.
      pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
      LineReader r(origin, line);
      auto t = r.split(raw);
      if (t.empty()) continue;
      if (t[0].quoted) r.fail("a line starts with a word, not a text");
      std::string word = upperAscii(t[0].text);
      if (word == "WINDOW" || word == "REPORT") {
        header(r, t, word == "REPORT");
      } else if (word == "END") {
        if (!current) r.fail("\"end\" without a window");
        finish();
      } else if (!current) {
        r.fail("\"" + t[0].text + "\" outside a window (a definition starts with \"window NAME\")");
      } else if (word == "CONTROL") {
        control(r, t, false);
      } else if (word == "BAND") {
        control(r, t, true);
      } else {
        windowAttribute(r, t);
      }
    }
    // Closes a last definition that has no "end", so that it too gets its layout and size.
    finish();
  }
};

// ---------------------------------------------------------------- the table

using DefinitionMap = std::map<std::string, std::shared_ptr<const WindowDefinition>>;  // by upper-case name

// The mutex guards all the other fields, including the maps that are filled on first use.
struct Table {
  std::mutex mutex;
  DefinitionMap registered;
  std::string folder;  // "" when unset: TOLV_RESOURCES is read
  // Tells a folder set to "" from one never set: the first turns the folder search off, the second
  // falls back to the environment variable.
  bool folderSet = false;
  std::map<std::string, DefinitionMap> folders;  // per folder
  bool compiledLoaded = false;
  DefinitionMap compiled;
  // Definitions handed out stay alive for the process, even when replaced.
  std::vector<std::shared_ptr<const WindowDefinition>> kept;
};

Table& table() {
  // Built on the first call; C++ makes that initialisation happen once even when several threads
  // arrive together.
  static Table t;
  return t;
}

// Adds the definitions; one replaced stays alive in `kept`, since windows
// and callers may still hold a reference to it.
void addAll(DefinitionMap& into, std::vector<WindowDefinition> defs,
            std::vector<std::shared_ptr<const WindowDefinition>>& kept) {
  for (auto& d : defs) {
    // A new name gets an empty pointer here, so only a definition really being replaced goes to
    // `kept`. Within one map the last definition added wins.
    auto& slot = into[upperAscii(d.name)];
    if (slot) kept.push_back(std::move(slot));
    slot = std::make_shared<const WindowDefinition>(std::move(d));
  }
}

// Asks for the variable on each call until a folder is set explicitly.
std::string currentFolder(Table& t) {
  if (t.folderSet) return t.folder;
  return envVar("TOLV_RESOURCES");
}

// Gives the definitions under the folder's "windows" directory, cached by the folder's text as
// given. The reference points into a std::map, so adding other folders leaves it valid.
DefinitionMap& folderDefinitions(Table& t, const std::string& folder) {
  auto found = t.folders.find(folder);
  if (found != t.folders.end()) return found->second;
  auto& defs = t.folders[folder];
  std::filesystem::path dir = std::filesystem::path(folder) / "windows";
  std::error_code ec;
  // A missing directory is not an error: the empty map just made stays as this folder's answer,
  // and lookups go on to the compiled definitions.
  if (!std::filesystem::is_directory(dir, ec)) return defs;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".win") files.push_back(e.path());
  // Directory order is unspecified. Sorting fixes which file wins when two define the same name:
  // the last by path.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    auto bytes = readFileBytes(f.string());
    if (!bytes) throw DefinitionError(f.string() + ": cannot be read");
    addAll(defs, parseWindowDefinitions(*bytes, f.string()), t.kept);
  }
  return defs;
}

void loadCompiled(Table& t) {
  if (t.compiledLoaded) return;
  // Filled aside and moved in at the end. If a text fails to parse, the exception leaves
  // `compiled` and its flag untouched, and the next call starts over.
  DefinitionMap all;
  for (const auto& source : compiledWindowDefinitions())
    addAll(all, parseWindowDefinitions(source.text, source.origin), t.kept);
  t.compiled = std::move(all);
  t.compiledLoaded = true;
}

// The first source that has the name wins, so a registered definition hides one from the folder,
// and that hides a compiled one. `key` must already be upper-case, as the maps are. Returns null
// when no source has it.
std::shared_ptr<const WindowDefinition> lookup(Table& t, const std::string& key) {
  if (auto f = t.registered.find(key); f != t.registered.end()) return f->second;
  std::string folder = currentFolder(t);
  if (!folder.empty()) {
    auto& defs = folderDefinitions(t, folder);
    if (auto f = defs.find(key); f != defs.end()) return f->second;
  }
  // Reached only when the first two sources lack the name, which puts off parsing the compiled
  // texts until they are needed.
  loadCompiled(t);
  if (auto f = t.compiled.find(key); f != t.compiled.end()) return f->second;
  return nullptr;
}

}  // namespace

std::vector<WindowDefinition> parseWindowDefinitions(std::string_view text, std::string_view origin) {
  Parser p;
  p.origin = std::string(origin);
  // A UTF-8 byte order mark would otherwise stick to the first word, and "window" would not be
  // recognised.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  p.parse(text);
  // A member is not moved implicitly on return; without std::move the vector would be copied.
  return std::move(p.out);
}

void registerWindowDefinitions(std::string_view text, std::string_view origin) {
  // Parsed before the lock is taken: an error leaves the table unchanged, and other threads do not
  // wait for the parsing.
  auto defs = parseWindowDefinitions(text, origin);
  Table& t = table();
  std::lock_guard lock(t.mutex);
  addAll(t.registered, std::move(defs), t.kept);
}

const WindowDefinition& windowDefinition(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  auto d = lookup(t, upperAscii(name));
  if (!d) throw DefinitionError("no window definition named " + std::string(name));
  // The reference outlives the lock and the local pointer because the table still owns the
  // definition, in its map or, once replaced, in `kept`.
  return *d;
}

// Runs the full lookup, so it may read the folder's files and throws DefinitionError if one of
// them is malformed.
bool hasWindowDefinition(std::string_view name) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  return lookup(t, upperAscii(name)) != nullptr;
}

void setResourceFolder(std::string_view folder) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.folder = std::string(folder);
  t.folderSet = true;
  // Read it again: its files may have changed.
  if (auto f = t.folders.find(t.folder); f != t.folders.end()) {
    // Callers may hold references from windowDefinition, so the old definitions move to `kept`
    // before the cached map goes. The next lookup that needs the folder fills a new map.
    for (auto& [name, d] : f->second) t.kept.push_back(std::move(d));
    t.folders.erase(f);
  }
}

std::vector<std::string> windowDefinitionNames() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  // Collects the names as spelled in the definitions, not the upper-case keys. The set puts them
  // in order and lists a spelling shared by several sources once.
  std::set<std::string> names;
  // Unlike lookup, this needs all three sources, so the compiled texts and the folder are loaded
  // here if they were not before.
  loadCompiled(t);
  for (const auto& [k, d] : t.compiled) names.insert(d->name);
  std::string folder = currentFolder(t);
  if (!folder.empty())
    for (const auto& [k, d] : folderDefinitions(t, folder)) names.insert(d->name);
  for (const auto& [k, d] : t.registered) names.insert(d->name);
  return {names.begin(), names.end()};
}

}  // namespace tolv
