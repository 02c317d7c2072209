// Key names and codes: "Ctrl+Shift+Right" <-> 327h. Names are what scripts,
// the host's --key option and messages use.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/runtime/window.h"

namespace tolv {
namespace {

struct NamedKey {
  const char* name;
  KeyCode code;
};

// The first name of a code is the one keyName() gives.
constexpr NamedKey kNamedKeys[] = {
    {"Esc", 0x1B},      {"Escape", 0x1B}, {"Enter", 0x0D},    {"Return", 0x0D}, {"Tab", 0x09},
    {"Space", 0x20},    {"Backspace", 0x08}, {"Delete", 0x2E}, {"Del", 0x2E},   {"Insert", 0x2D},
    {"Ins", 0x2D},      {"Home", 0x24},   {"End", 0x23},      {"PgUp", 0x21},   {"PageUp", 0x21},
    {"PgDn", 0x22},     {"PageDown", 0x22}, {"Left", 0x25},   {"Up", 0x26},     {"Right", 0x27},
    {"Down", 0x28},     {"Shift", 0x10},  {"Ctrl", 0x11},     {"Alt", 0x12},
};

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

bool equalNoCase(std::string_view a, std::string_view b) { return lowerAscii(a) == lowerAscii(b); }

// Letters and digits are their own upper-case ASCII codes, so "a" gives 41h. They are tried first,
// which makes a lone "F" the letter and not an unfinished function key.
std::optional<KeyCode> baseKey(std::string_view part) {
  if (part.size() == 1) {
    char c = part[0];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return KeyCode(static_cast<unsigned char>(c));
  }
  for (const auto& k : kNamedKeys)
    if (equalNoCase(part, k.name)) return k.code;
  if (part.size() >= 2 && (part[0] == 'F' || part[0] == 'f')) {
    int n = 0;
    for (size_t i = 1; i < part.size(); ++i) {
      if (part[i] < '0' || part[i] > '9') return std::nullopt;
      n = n * 10 + (part[i] - '0');
      // Stopping here keeps a long run of digits from overflowing n. Values from 13 to 24 pass
      // this test but fail the range check below, as does F0.
      if (n > 24) return std::nullopt;
    }
    if (n >= 1 && n <= 12) return keyF(n);
  }
  return std::nullopt;
}

}  // namespace

// "Ctrl+Shift+Right" sheds "Ctrl+" and then "Shift+", collecting their bits, and "Right" is looked
// up as the base key. Modifiers may come in any order or be repeated. Spaces are trimmed only at
// the two ends, so "Ctrl + A" is refused.
KeyCode parseKey(std::string_view name) {
  std::string_view rest = name;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  KeyCode modifiers = 0;
  // "Ctrl++" is not a key of this system, so "+" always separates.
  for (;;) {
    size_t plus = rest.find('+');
    // A plus at either end stops the loop. The remainder, such as "Ctrl+", then matches no base
    // key and the name is rejected.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == rest.size()) break;
    std::string_view part = rest.substr(0, plus);
    if (equalNoCase(part, "ctrl") || equalNoCase(part, "control"))
      modifiers |= kCtrl;
    else if (equalNoCase(part, "shift"))
      modifiers |= kShift;
    else if (equalNoCase(part, "alt"))
      modifiers |= kAlt;
    else
      break;
    rest.remove_prefix(plus + 1);
  }
  auto base = baseKey(rest);
  if (!base) throw std::invalid_argument("unknown key \"" + std::string(name) + "\"");
  return KeyCode(modifiers | *base);
}

// Modifiers are written in a fixed order, so a key parsed from "alt+ctrl+x" comes back as
// "Ctrl+Alt+X".
std::string keyName(KeyCode code) {
  std::string out;
  if (code & kCtrl) out += "Ctrl+";
  if (code & kShift) out += "Shift+";
  if (code & kAlt) out += "Alt+";
  KeyCode base = code & 0xFF;
  if ((base >= 'A' && base <= 'Z') || (base >= '0' && base <= '9')) return out + char(base);
  if (base >= kKeyF1 && base < kKeyF1 + 12) return out + "F" + std::to_string(base - kKeyF1 + 1);
  for (const auto& k : kNamedKeys)
    if (k.code == base) return out + k.name;
  char buf[32];
  // A code without a name is shown whole in hexadecimal, modifier bits included, which is why the
  // prefix built in out is left off. parseKey() does not read this form back.
  std::snprintf(buf, sizeof buf, "Key %Xh", unsigned(code));
  return buf;
}

}  // namespace tolv
