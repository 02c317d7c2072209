// Code page 1252 both ways. The code page is Latin-1 except for 0x80..0x9F,
// so a 32-entry table is the whole conversion; no locale or iconv state is
// involved and every call is thread-safe.
#include "platform/runtime/values.h"
#include "stand_in/runtime/utf8.h"

namespace tolv {
namespace {

// 0x80..0x9F. The five bytes that 1252 leaves undefined (81, 8D, 8F, 90, 9D)
// stand for the C1 controls of the same value, so any byte survives a round trip.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

// The 1252 byte of a code point, or -1.
int byteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

}  // namespace

std::string utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    // The common case, a run of ASCII, is copied as it stands in one piece.
    size_t end = pos;
    while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
    if (end != pos) {
      out.append(utf8.data() + pos, end - pos);
      pos = end;
      continue;
    }
    int b = byteOf(utf8::decode(utf8, pos));
    out += b < 0 ? replacement : char(b);
  }
  return out;
}

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 8);
  for (char ch : cp1252) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      utf8::append(out, c < 0xA0 ? kHigh[c - 0x80] : char32_t(c));
    }
  }
  return out;
}

bool fitsCp1252(std::string_view utf8) {
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (byteOf(utf8::decode(utf8, pos)) < 0) return false;
  }
  return true;
}

}  // namespace tolv
