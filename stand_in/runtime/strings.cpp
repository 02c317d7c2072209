// The fixed-length string helpers. Widths and positions count characters
// (code points), so a Spanish text keeps its columns whatever its bytes.
#include "platform/runtime/values.h"
#include "stand_in/runtime/utf8.h"

namespace tolv {
namespace {

// Pads, clips, aligns, cuts and recases UTF-8 text by character, and turns text and wide integers
// into the runtime's numeric types. The aligning functions are built from the trimming ones,
// charLength and blanks, and the numeric conversions pass through isNumeric first. Trimming and
// padding know only the space, while isNumeric also skips tabs at both ends. No state is kept
// between calls. clipView and headView return views into the caller's text, so that text must
// outlive them; the other text functions return strings of their own.
std::string blanks(size_t n) { return std::string(n, ' '); }

// Latin-1 letters: U+00C0..U+00DE and U+00E0..U+00FE pair up 0x20 apart,
// except the multiplication and division signs.
char32_t upperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // U+00FF lies outside the range because its capital is not 0x20 below it, so it stays as it is.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  return c;
}
char32_t lowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

template <typename F>
std::string mapLetters(std::string_view text, F f) {
  std::string out;
  // Each letter pair has the same UTF-8 length in both cases, so the result is exactly as long as
  // the input.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    char32_t c = utf8::decode(text, pos);
    if (c == utf8::kInvalid) {
      out.append(text.substr(start, pos - start));  // left as it was
    } else {
      utf8::append(out, f(c));
    }
  }
  return out;
}

}  // namespace

size_t charLength(std::string_view text) {
  size_t n = 0;
  // Counts the bytes that start a character: "año" has four bytes, one of them a continuation, and
  // gives 3.
  for (char c : text) n += !utf8::isContinuation(static_cast<unsigned char>(c));
  return n;
}

std::string_view clipView(std::string_view text) {
  size_t e = text.size();
  while (e > 0 && text[e - 1] == ' ') --e;
  return text.substr(0, e);
}

std::string_view headView(std::string_view text, size_t count) { return utf8::head(text, count); }

std::string clip(std::string_view text) { return std::string(clipView(text)); }

std::string trimLeft(std::string_view text) {
  size_t b = 0;
  while (b < text.size() && text[b] == ' ') ++b;
  return std::string(text.substr(b));
}

std::string trim(std::string_view text) { return trimLeft(clip(text)); }

std::string upper(std::string_view text) { return mapLetters(text, upperOf); }
std::string lower(std::string_view text) { return mapLetters(text, lowerOf); }

std::string fit(std::string_view text, size_t width) {
  std::string out(utf8::head(text, width));
  size_t n = charLength(out);
  if (n < width) out += blanks(width - n);
  return out;
}

std::string alignLeft(std::string_view text, size_t width) { return fit(trimLeft(text), width); }

// Trailing blanks go before measuring, leading ones count as text: "ab  " in width 5 gives three
// blanks and "ab". Text that is too long keeps its beginning.
std::string alignRight(std::string_view text, size_t width) {
  std::string t = clip(text);
  size_t n = charLength(t);
  if (n >= width) return std::string(utf8::head(t, width));
  return blanks(width - n) + t;
}

std::string alignCentre(std::string_view text, size_t width) {
  std::string t = trim(text);
  size_t n = charLength(t);
  if (n >= width) return std::string(utf8::head(t, width));
  // An odd blank goes to the right: 3 characters in width 8 leave 5, split into 2 and 3.
  size_t left = (width - n) / 2;
  return blanks(left) + t + blanks(width - n - left);
}

// Positions start at 1. A start before the text uses up length: start -1 with length 4 ends at
// position 2 and gives the first two characters.
std::string sub(std::string_view text, long start, long length) {
  if (length <= 0) return {};
  long first = start < 1 ? 1 : start;
  long last = start + length - 1;  // inclusive
  // The range ends before the first character, as with start -3 and length 2. Without this, a
  // negative last would become a huge size_t below.
  if (last < first) return {};
  size_t b = utf8::offsetOf(text, size_t(first - 1));
  size_t e = utf8::offsetOf(text, size_t(last));
  return std::string(text.substr(b, e - b));
}

// Takes one optional sign, digits and at most one point. "5." and ".5" pass; "", "-", "." and "-
// 5" do not.
bool isNumeric(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
  if (b < e && (text[b] == '-' || text[b] == '+')) ++b;
  bool digit = false, point = false;
  for (size_t i = b; i < e; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

Decimal numberFromText(std::string_view text) {
  // Text that is not a number yields the default Decimal instead of an error.
  if (!isNumeric(text)) return Decimal();
  return Decimal::parse(text);
}

int64_t longFromText(std::string_view text) { return numberFromText(text).toInt64(); }

// C++20 defines the conversion to a narrower integer as modulo 2^n, which is
// exactly the runtime's wrap-around.
uint8_t toByte(int64_t v) { return static_cast<uint8_t>(v); }
// For example, 40000 becomes 40000 - 65536 = -25536.
int16_t toShort(int64_t v) { return static_cast<int16_t>(v); }
uint16_t toUShort(int64_t v) { return static_cast<uint16_t>(v); }
int32_t toLong(int64_t v) { return static_cast<int32_t>(v); }
uint32_t toULong(int64_t v) { return static_cast<uint32_t>(v); }

std::string visibleNuls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\0')
      out += "<NUL>";
    else
      out += c;
  }
  return out;
}

std::string quotedExactly(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string controlCharacterProblem(std::string_view line) {
  // Rolls of millions of lines pass through here: one pass without
  // branches tells the usual line, which holds none, from the rest.
  bool any = false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and count as
  // control characters. CR and LF do count, so the line must come without its ending.
  for (char c : line) any |= static_cast<unsigned char>(c) < 0x20 && c != '\t';
  if (!any) return {};
  // Walks again to find the first offending character, whose code goes into the message in
  // decimal.
  for (char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t')
      return "tiene un carácter de control (código " + std::to_string(u) +
             "): no es un archivo de texto en la página de códigos 1252 (¿está en UTF-16?)";
  }
  return {};
}

}  // namespace tolv
