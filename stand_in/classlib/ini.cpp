// The settings file: Windows profile-file semantics over a file in code page
// 1252. Every call reads the file again, so two objects (or a person with an
// editor) over the same file see each other's changes.
#include <string>
#include <vector>

#include "platform/classlib.h"
#include "platform/runtime/text.h"
#include "platform/runtime/cp1252.h"

namespace tolv {
namespace {

struct Line {
  std::string text;  // without its end
  std::string end;   // "\r\n", "\n" or "" (the last line without an end)
};

std::vector<Line> splitLines(const std::string& utf8) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t nl = utf8.find('\n', pos);
    if (nl == std::string::npos) {
      lines.push_back(Line{utf8.substr(pos), ""});
      break;
    }
    size_t endStart = (nl > pos && utf8[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back(Line{utf8.substr(pos, endStart - pos), utf8.substr(endStart, nl + 1 - endStart)});
    pos = nl + 1;
  }
  return lines;
}

// "[Name]" gives Name (trimmed); anything else gives nothing.
std::optional<std::string> sectionOf(const std::string& line) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  size_t close = t.find(']');
  if (close == std::string::npos) return std::nullopt;
  return trim(t.substr(1, close - 1));
}

// "key = value" gives key and value, trimmed; comments and other lines nothing.
bool entryOf(const std::string& line, std::string& key, std::string& value) {
  std::string t = trimLeft(line);
  if (t.empty() || t[0] == ';') return false;
  size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  key = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return !key.empty();
}

bool sameText(std::string_view a, std::string_view b) { return upper(trim(a)) == upper(trim(b)); }

std::string unquoted(std::string v) {
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

INIClass::INIClass() = default;
INIClass::~INIClass() = default;

void INIClass::Init(std::string_view fileName) {
  std::lock_guard lock(mutex_);
  fileName_ = std::string(fileName);
}

void INIClass::Kill() {}

std::optional<std::string> INIClass::TryFetch(std::string_view section, std::string_view entry) {
  std::lock_guard lock(mutex_);
  auto bytes = readFileBytes(fileName_);
  if (!bytes) return std::nullopt;
  bool inSection = false;
  for (const auto& line : splitLines(cp1252ToUtf8(*bytes))) {
    if (auto s = sectionOf(line.text)) {
      // The first section of the name is the one read; a later one of the
      // same name is not looked at.
      if (inSection) return std::nullopt;
      inSection = sameText(*s, section);
      continue;
    }
    std::string key, value;
    if (inSection && entryOf(line.text, key, value) && sameText(key, entry)) return unquoted(value);
  }
  return std::nullopt;
}

std::string INIClass::Fetch(std::string_view section, std::string_view entry, std::string_view defaultValue) {
  auto v = TryFetch(section, entry);
  return v ? *v : std::string(defaultValue);
}

int INIClass::Update(std::string_view section, std::string_view entry, std::string_view value) {
  std::lock_guard lock(mutex_);
  auto bytes = readFileBytes(fileName_);
  std::vector<Line> lines = bytes ? splitLines(cp1252ToUtf8(*bytes)) : std::vector<Line>{};
  std::string eol = "\r\n";
  for (const auto& l : lines)
    if (!l.end.empty()) {
      eol = l.end;
      break;
    }
  std::string sectionName = trim(section), key = trim(entry);
  std::string newLine = key + "=" + std::string(value);

  long sectionAt = -1, lastInSection = -1;
  bool done = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto s = sectionOf(lines[i].text)) {
      if (sectionAt >= 0) break;  // past the end of the first section of the name
      if (sameText(*s, sectionName)) sectionAt = lastInSection = long(i);
      continue;
    }
    if (sectionAt < 0) continue;
    std::string k, v;
    if (entryOf(lines[i].text, k, v) && sameText(k, key)) {
      // The line keeps its key as written; only the value changes.
      lines[i].text = k + "=" + std::string(value);
      done = true;
    } else if (!trim(lines[i].text).empty()) {
      lastInSection = long(i);
    }
  }
  if (!done) {
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
    if (sectionAt >= 0) {
      lines.insert(lines.begin() + lastInSection + 1, Line{newLine, eol});
    } else {
      lines.push_back(Line{"[" + sectionName + "]", eol});
      lines.push_back(Line{newLine, eol});
    }
  }
  std::string out;
  for (const auto& l : lines) out += l.text + l.end;
  return writeFileBytes(fileName_, utf8ToCp1252(out));
}

}  // namespace tolv
