// VarRef: a typed reference to a procedure's variable, read and written as
// text the way a person types it or a control shows it.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/runtime/window.h"
#include "platform/runtime/text.h"
#include "platform/runtime/pictures.h"

namespace tolv {
namespace {

// Reads and writes a program variable as text, as a whole number or as a Decimal, through an
// untyped pointer and a kind tag. A factory stores both, and the accessors switch on the tag to
// choose the cast. Dates, times and reals are parsed in full before the store, so a rejected text
// leaves the variable as it was. Other numbers pass from setText to setDecimal and, for the
// integer kinds, on to setInt, which narrows them. The reference owns nothing, so the variable
// must outlive it.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Has no check of its own for digits or overflow: callers pass text that allDigits accepted and
// that is at most four characters long. For "45" n goes 4, then 4 * 10 + 5 = 45.
int toInt(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// Being [[noreturn]], it lets parseNumber end in a catch block without a return value.
[[noreturn]] void badValue(std::string_view value, const char* what) {
  throw std::invalid_argument("\"" + std::string(value) + "\" is not " + what);
}

// yyyy-mm-dd, dd/mm/yyyy, a day number, or blank (no date).
DayNumber parseDate(std::string_view raw) {
  std::string v = trim(raw);
  if (v.empty()) return 0;
  if (allDigits(v)) {
    // Nine digits, at most 999999999, fit the 32-bit storage through which dates are written; ten
    // could exceed 2147483647.
    if (v.size() > 9) badValue(raw, "a date");
    return DayNumber(std::atol(v.c_str()));
  }
  int y = 0, m = 0, d = 0;
  // The length test comes first, so the fixed positions read after it exist. Both forms need their
  // leading zeros: "2024-03-05" passes, while "2024-3-5" has eight characters and is refused.
  if (v.size() == 10 && v[4] == '-' && v[7] == '-' && allDigits(v.substr(0, 4)) &&
      allDigits(v.substr(5, 2)) && allDigits(v.substr(8, 2))) {
    y = toInt(v.substr(0, 4)), m = toInt(v.substr(5, 2)), d = toInt(v.substr(8, 2));
  } else if (v.size() == 10 && v[2] == '/' && v[5] == '/' && allDigits(v.substr(0, 2)) &&
             allDigits(v.substr(3, 2)) && allDigits(v.substr(6, 4))) {
    d = toInt(v.substr(0, 2)), m = toInt(v.substr(3, 2)), y = toInt(v.substr(6, 4));
  } else {
    badValue(raw, "a date (yyyy-mm-dd, dd/mm/yyyy or a day number)");
  }
  if (!isValidDate(y, m, d)) badValue(raw, "a valid date");
  DayNumber n = makeDate(m, d, y);
  // A blank date is stored as 0, so a real date must come out above it.
  if (n <= 0) badValue(raw, "a date the runtime can hold");
  return n;
}

// hh:mm or hh:mm:ss, a time number, or blank (no time).
TimeNumber parseTime(std::string_view raw) {
  std::string v = trim(raw);
  if (v.empty()) return 0;
  if (allDigits(v)) {
    if (v.size() > 8) badValue(raw, "a time");
    return TimeNumber(std::atol(v.c_str()));
  }
  // Seconds that are not given stay 0 from here.
  int part[3] = {0, 0, 0};
  int count = 0;
  size_t start = 0;
  while (count < 3) {
    size_t colon = v.find(':', start);
    std::string_view piece = std::string_view(v).substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // An empty piece fails allDigits, so "9:" and ":30" are refused. "9:05" gives 9 with the colon
    // at 1, then "05" from position 2 with no further colon, which ends the loop with count 2.
    if (!allDigits(piece) || piece.size() > 2) badValue(raw, "a time (hh:mm[:ss] or a time number)");
    part[count++] = toInt(piece);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (count < 2 || part[0] > 23 || part[1] > 59 || part[2] > 59) badValue(raw, "a valid time");
  return makeTime(part[0], part[1], part[2]);
}

Decimal parseNumber(std::string_view raw) {
  std::string v = trim(raw);
  if (v.empty()) return Decimal(0);
  try {
    return Decimal::parse(v);
  } catch (const std::exception&) {
    badValue(raw, "a number");
  }
}

}  // namespace

// A maxLength of 0 means no limit. setText measures with charLength and cuts longer text instead
// of refusing it.
VarRef VarRef::text(std::string& v, size_t maxLength) {
  VarRef r;
  r.kind_ = Kind::Text, r.ptr_ = &v, r.maxLength_ = maxLength;
  return r;
}
#define TOLV_VARREF_FACTORY(fn, type, k) \
  VarRef VarRef::fn(type& v) {           \
    VarRef r;                            \
    r.kind_ = Kind::k, r.ptr_ = &v;      \
    return r;                            \
  }
// Type and kind must agree in each line, since the accessors cast the pointer by kind alone. Date
// and Time are read and written as int32_t, so a change to DayNumber or TimeNumber has to be
// followed in those casts.
TOLV_VARREF_FACTORY(decimal, Decimal, Decimal)
TOLV_VARREF_FACTORY(byte, uint8_t, Byte)
TOLV_VARREF_FACTORY(shortInt, int16_t, Short)
TOLV_VARREF_FACTORY(ushortInt, uint16_t, UShort)
TOLV_VARREF_FACTORY(longInt, int32_t, Long)
TOLV_VARREF_FACTORY(ulongInt, uint32_t, ULong)
TOLV_VARREF_FACTORY(int64, int64_t, Int64)
TOLV_VARREF_FACTORY(real, double, Real)
TOLV_VARREF_FACTORY(date, DayNumber, Date)
TOLV_VARREF_FACTORY(time, TimeNumber, Time)
#undef TOLV_VARREF_FACTORY

bool VarRef::isNumber() const {
  return kind_ != Kind::None && kind_ != Kind::Text && kind_ != Kind::Date && kind_ != Kind::Time;
}

// A Real loses its fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t VarRef::toInt() const {
  switch (kind_) {
    case Kind::None: return 0;
    case Kind::Text: return longFromText(*static_cast<std::string*>(ptr_));
    case Kind::Decimal: return static_cast<Decimal*>(ptr_)->toInt64();
    case Kind::Byte: return *static_cast<uint8_t*>(ptr_);
    case Kind::Short: return *static_cast<int16_t*>(ptr_);
    case Kind::UShort: return *static_cast<uint16_t*>(ptr_);
    case Kind::Long:
    case Kind::Date:
    case Kind::Time: return *static_cast<int32_t*>(ptr_);
    case Kind::ULong: return *static_cast<uint32_t*>(ptr_);
    case Kind::Int64: return *static_cast<int64_t*>(ptr_);
    case Kind::Real: return int64_t(*static_cast<double*>(ptr_));
  }
  return 0;
}

Decimal VarRef::toDecimal() const {
  switch (kind_) {
    case Kind::Text: return numberFromText(*static_cast<std::string*>(ptr_));
    case Kind::Decimal: return Decimal(*static_cast<Decimal*>(ptr_));
    case Kind::Real: return Decimal::fromDouble(*static_cast<double*>(ptr_), 10);
    // The integer kinds, dates and times carry no fraction, so toInt loses nothing here; for None
    // it gives 0.
    default: return Decimal(toInt());
  }
}

std::string VarRef::toText() const {
  switch (kind_) {
    case Kind::None: return "";
    case Kind::Text: return *static_cast<std::string*>(ptr_);
    case Kind::Decimal: return static_cast<Decimal*>(ptr_)->toString();
    case Kind::Real: {
      char buf[64];
      // Fifteen significant digits hide binary rounding: a double set to 0.1 prints as 0.1, where
      // seventeen digits would print 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.15g", *static_cast<double*>(ptr_));
      return buf;
    }
    default: return std::to_string(toInt());
  }
}

void VarRef::setInt(int64_t v) {
  switch (kind_) {
    case Kind::None: return;
    // Goes through setText so that the length limit holds for numbers too.
    case Kind::Text: setText(std::to_string(v)); return;
    case Kind::Decimal: static_cast<Decimal*>(ptr_)->assign(Decimal(v)); return;
    case Kind::Byte: *static_cast<uint8_t*>(ptr_) = toByte(v); return;
    case Kind::Short: *static_cast<int16_t*>(ptr_) = toShort(v); return;
    case Kind::UShort: *static_cast<uint16_t*>(ptr_) = toUShort(v); return;
    case Kind::Long:
    case Kind::Date:
    case Kind::Time: *static_cast<int32_t*>(ptr_) = toLong(v); return;
    case Kind::ULong: *static_cast<uint32_t*>(ptr_) = toULong(v); return;
    case Kind::Int64: *static_cast<int64_t*>(ptr_) = v; return;
    case Kind::Real: *static_cast<double*>(ptr_) = double(v); return;
  }
}

void VarRef::setDecimal(const Decimal& v) {
  switch (kind_) {
    case Kind::None: return;
    case Kind::Text: setText(v.toShortString()); return;
    case Kind::Decimal: static_cast<Decimal*>(ptr_)->assign(v); return;
    case Kind::Real: *static_cast<double*>(ptr_) = v.toDouble(); return;
    default: setInt(v.integral().toInt64()); return;  // the runtime cuts toward zero
  }
}

void VarRef::setText(std::string_view value) {
  switch (kind_) {
    case Kind::None: return;
    case Kind::Text: {
      std::string& s = *static_cast<std::string*>(ptr_);
      if (maxLength_ > 0 && charLength(value) > maxLength_)
        s = sub(value, 1, long(maxLength_));
      else
        s = std::string(value);
      return;
    }
    case Kind::Date: *static_cast<int32_t*>(ptr_) = parseDate(value); return;
    case Kind::Time: *static_cast<int32_t*>(ptr_) = parseTime(value); return;
    case Kind::Real: {
      std::string v = trim(value);
      if (v.empty()) {
        *static_cast<double*>(ptr_) = 0;
        return;
      }
      char* end = nullptr;
      // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
      // would make a good value look bad.
      errno = 0;
      double d = std::strtod(v.c_str(), &end);
      // strtod stops at the first character it cannot use and also accepts "inf" and "nan", so the
      // whole text must be consumed and the result finite. "12x" fails because end points at the
      // x.
      if (end == v.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(d)) badValue(value, "a number");
      *static_cast<double*>(ptr_) = d;
      return;
    }
    default: {
      Decimal d = parseNumber(value);
      try {
        setDecimal(d);
      } catch (const std::overflow_error&) {
        // Overflow is reported with the same exception type as unreadable text; Window::userSet
        // catches just that type and turns it into a ScriptError.
        badValue(value, "a number that fits the variable");
      }
      return;
    }
  }
}

std::string VarRef::formatted(std::string_view picture) const {
  if (kind_ == Kind::None) return "";
  try {
    if (picture.empty()) {
      // A stored 0 means no date, so it shows as blank; times do the same. This holds only without
      // a picture: with one, 0 goes to format like any other value.
      if (kind_ == Kind::Date) return toInt() == 0 ? std::string() : format(toInt(), "d06");
      if (kind_ == Kind::Time) return toInt() == 0 ? std::string() : format(toInt(), "t4");
      return toText();
    }
    switch (kind_) {
      case Kind::Text: return format(std::string_view(*static_cast<std::string*>(ptr_)), picture);
      case Kind::Decimal:
      case Kind::Real: return format(toDecimal(), picture);
      default: return format(toInt(), picture);
    }
  } catch (const std::exception&) {
    return toText();  // a picture the runtime does not know shows the raw value
  }
}

}  // namespace tolv
