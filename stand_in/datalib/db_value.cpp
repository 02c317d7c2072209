// SQL values and the table metadata's lookups (platform/database.h).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/database.h"
#include "stand_in/datalib/datalib_internal.h"
#include "stand_in/sqlite/sql_tokenizer.h"
#include "platform/runtime/text.h"

namespace tolv::datalib {

// The text is exactly 10 characters with no terminating zero, so callers must pass on the length.
int dateText(DayNumber d, char* out) {
  if (d <= 0) return 0;
  // Written digit by digit, the last day's text kept: dates are bound with
  // every row posted, most of them the same day.
  thread_local DayNumber lastDay = 0;
  // Unset until the first day is written. That is harmless, because lastDay starts at 0 and a day
  // of 0 has already returned above.
  thread_local char lastText[10];
  if (d == lastDay) {
    std::memcpy(out, lastText, 10);
    return 10;
  }
  const Ymd ymd = toYmd(d);
  std::memcpy(out, "0000-00-00", 10);
  // The year is filled from its last digit back: 2026 puts 6 in out[3], then 2, 0 and 2. The month
  // and day take two digits each, around the dashes copied before.
  for (int i = 3, y = ymd.year; i >= 0; --i, y /= 10) out[i] = static_cast<char>('0' + y % 10);
  out[5] = static_cast<char>('0' + ymd.month / 10);
  out[6] = static_cast<char>('0' + ymd.month % 10);
  out[8] = static_cast<char>('0' + ymd.day / 10);
  out[9] = static_cast<char>('0' + ymd.day % 10);
  std::memcpy(lastText, out, 10);
  lastDay = d;
  return 10;
}

int timeText(TimeNumber t, char* out) {
  if (t <= 0) return 0;
  const Hms hms = toHms(t);
  auto two = [](int v) { return v >= 0 && v <= 99; };
  // Checked before anything is written, so -1 leaves the buffer untouched.
  if (!two(hms.hours) || !two(hms.minutes) || !two(hms.seconds) || !two(hms.hundredths)) return -1;
  auto put = [&](int at, int v) {
    out[at] = static_cast<char>('0' + v / 10);
    out[at + 1] = static_cast<char>('0' + v % 10);
  };
  put(0, hms.hours);
  out[2] = ':';
  put(3, hms.minutes);
  out[5] = ':';
  put(6, hms.seconds);
  // The hundredths are written only when there are some: "10:20:30" has 8 characters,
  // "10:20:30.05" has 11. The buffer must have room for 11, and no terminating zero is added.
  if (hms.hundredths == 0) return 8;
  out[8] = '.';
  put(9, hms.hundredths);
  return 11;
}

}  // namespace tolv::datalib

namespace tolv::db {

namespace {

// The result points into the caller's text and lives only as long as it does. The casts are needed
// because isspace is undefined for negative characters.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A real as plain decimal text: rounded to 9 places (which removes the noise
// of binary fractions, 0.1 + 0.2 is 0.3), trailing zeros dropped.
std::string realText(double value) {
  // Infinity and NaN have no decimal digits, so they read as an empty text, like NULL.
  if (!std::isfinite(value)) return "";
  if (std::fabs(value) >= 1e20) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  return Decimal::fromDouble(value, 9).toShortString();
}

// The digits of a date text, in order ("2026-03-15 10:20" -> "202603151020").
std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits;
}

int number(std::string_view digits, size_t from, size_t count) {
  int n = 0;
  // A range that reaches past the end reads just the digits there are, and none at all gives 0.
  for (size_t i = from; i < from + count && i < digits.size(); ++i) n = n * 10 + (digits[i] - '0');
  return n;
}

}  // namespace

// A decimal travels as a double. Its text comes back through realText, which rounds to 9 places.
Value::Value(const Decimal& v) : type_(Type::Real), real_(v.toDouble()) {}

Value Value::real(double v) {
  Value value;
  value.type_ = Type::Real;
  value.real_ = v;
  return value;
}

Value Value::date(DayNumber d) {
  char text[10];
  // dateText gives 0 only for a cleared date, which becomes NULL; otherwise all 10 characters are
  // filled.
  if (datalib::dateText(d, text) == 0) return Value();
  return Value(std::string(text, 10));
}

Value Value::time(TimeNumber t) {
  char text[16];
  const int length = datalib::timeText(t, text);
  // The length has three outcomes: 0 is a cleared time and becomes NULL, a positive one is the
  // finished text, and -1 falls through to the wider form below.
  if (length == 0) return Value();
  if (length > 0) return Value(std::string(text, static_cast<size_t>(length)));
  Hms hms = toHms(t);
  // Here a part may take more than two digits, so 100 hours give "100:00:00". Such a text does not
  // come back through asTime, which refuses hours above 23.
  char buffer[24];
  if (hms.hundredths != 0) {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d.%02d", hms.hours, hms.minutes, hms.seconds,
                  hms.hundredths);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hms.hours, hms.minutes, hms.seconds);
  }
  return Value(std::string(buffer));
}

int64_t Value::asInteger() const {
  switch (type_) {
    case Type::Integer:
      return integer_;
    case Type::Real:
      // The limit lies just under the largest int64_t, about 9.22e18, since casting a double
      // beyond it is undefined. Such values and NaN give 0; others lose their fraction towards
      // zero, so -2.7 gives -2.
      if (!std::isfinite(real_) || std::fabs(real_) > 9.2e18) return 0;
      return static_cast<int64_t>(std::trunc(real_));
    case Type::Text:
      return longFromText(text_);
    case Type::Null:
      break;
  }
  return 0;
}

double Value::asReal() const {
  switch (type_) {
    case Type::Integer:
      return static_cast<double>(integer_);
    case Type::Real:
      return real_;
    case Type::Text:
      return numberFromText(text_).toDouble();
    case Type::Null:
      break;
  }
  return 0;
}

std::string Value::asText() const {
  switch (type_) {
    case Type::Integer:
      return std::to_string(integer_);
    case Type::Real:
      return realText(real_);
    case Type::Text:
      return text_;
    case Type::Null:
      break;
  }
  return "";
}

Decimal Value::asDecimal(int scale) const {
  switch (type_) {
    case Type::Integer:
      return Decimal(integer_).rounded(scale);
    case Type::Real:
      // A value that is not finite is treated like NULL: zero at the asked scale.
      if (!std::isfinite(real_)) return Decimal(0).rounded(scale);
      return Decimal::fromDouble(real_, scale);
    case Type::Text:
      return numberFromText(text_).rounded(scale);
    case Type::Null:
      break;
  }
  return Decimal(0).rounded(scale);
}

DayNumber Value::asDate() const {
  std::string digits;
  if (type_ == Type::Text) {
    // A text and a whole number end up as the same digits: "2026-03-15 10:20" gives 202603151020
    // and 20260315 stays as it is. Only the first eight are used, so a time behind the date does
    // not matter.
    digits = digitsOf(text_);
  } else if (type_ == Type::Integer) {
    digits = std::to_string(integer_);
  } else {
    return 0;
  }
  if (digits.size() < 8) return 0;
  int year = number(digits, 0, 4), month = number(digits, 4, 2), day = number(digits, 6, 2);
  // Mind the argument order: isValidDate takes the year first, makeDate the month first.
  if (!isValidDate(year, month, day)) return 0;
  return makeDate(month, day, year);
}

TimeNumber Value::asTime() const {
  if (type_ != Type::Text) return 0;
  std::string_view text = trimmed(text_);
  // A date and time: the time follows the blank (or the "T").
  size_t split = text.find_first_of(" T");
  // With a blank or a "T" only the part after it is read. A text with neither needs a colon, so a
  // bare "2026-03-15" gives 0 and is not read as hours.
  if (split != std::string_view::npos) {
    text = trimmed(text.substr(split + 1));
  } else if (text.find(':') == std::string_view::npos) {
    return 0;
  }
  int parts[3] = {0, 0, 0};
  int hundredths = 0;
  size_t part = 0;
  size_t i = 0;
  // Parts that are absent stay 0, so "10:20" is 10 hours and 20 minutes. The loop stops at the
  // first character that is neither a digit nor a colon, which may be the point before the
  // hundredths.
  for (; i < text.size() && part < 3; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
    } else if (c == ':') {
      ++part;
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    int digits = 0;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Digits after the second are dropped, not rounded: ".456" gives 45. A single digit is
      // tenths, so ".5" becomes 50 below.
      if (digits < 2) hundredths = hundredths * 10 + (text[i] - '0');
      ++digits;
    }
    if (digits == 1) hundredths *= 10;
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return 0;
  return makeTime(parts[0], parts[1], parts[2], hundredths);
}

bool operator==(const Value& a, const Value& b) {
  // Types are not converted: the integer 1 and the real 1.0 differ. Two NULLs are equal here,
  // unlike in SQL.
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case Value::Type::Integer:
      return a.integer_ == b.integer_;
    case Value::Type::Real:
      return a.real_ == b.real_;
    case Value::Type::Text:
      return a.text_ == b.text_;
    case Value::Type::Null:
      break;
  }
  return true;
}

int TableMeta::columnIndex(std::string_view name) const {
  name = trimmed(name);
  // An empty name finds the first column that has no name itself. It is handled apart because the
  // search below needs a first letter.
  if (name.empty()) {
    for (int i = 0; i < columnCount; ++i)
      if (columns[i].name[0] == '\0') return i;
    return -1;
  }
  // The names are C strings: each is walked only as far as it agrees with
  // the name, letters in either case (a posting names a few columns at
  // every row, and most of a table's names share their first letters).
  const auto up = sql::upperAscii;
  const char first = up(name.front());
  for (int i = 0; i < columnCount; ++i) {
    const char* column = columns[i].name;
    if (up(column[0]) != first) continue;
    size_t k = 1;
    while (k < name.size() && column[k] != '\0' && (column[k] == name[k] || up(column[k]) == up(name[k]))) ++k;
    // Both names must end together, so "Id" does not match "Id_Cliente".
    if (k == name.size() && column[k] == '\0') return i;
  }
  return -1;
}

namespace {

std::vector<int> parsedKeyColumns(const TableMeta& table, int key) {
  std::vector<int> result;
  std::string_view list = table.keys[key].columns;
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view name = trimmed(list.substr(0, comma));
    // A name the table does not have goes in as -1, so the other columns keep their positions in
    // the key.
    if (!name.empty()) result.push_back(table.columnIndex(name));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return result;
}

}  // namespace

// Every insert keeps its primary key's values, so the column lists are
// parsed once per table and key, not at each row.
const std::vector<int>& TableMeta::keyColumns(int key) const {
  static const std::vector<int> kNone;
  // A key out of range, such as the -1 that primaryKey gives, has no columns. The list is static
  // because a reference to it is returned.
  if (key < 0 || key >= keyCount) return kNone;
  // The managers ask for their key's columns at every row they post or
  // read: each thread keeps the ones it asked for last, without the lock.
  struct Known {
    const TableMeta* table = nullptr;
    int key = -1;
    const std::vector<int>* columns = nullptr;
  };
  thread_local Known known[64];
  // Several tables and keys can fall on the same slot, so both are compared before it is used. A
  // clash costs only a trip to the map, after which the slot belongs to the newcomer.
  Known& slot = known[(reinterpret_cast<uintptr_t>(this) / sizeof(TableMeta) + static_cast<uintptr_t>(key) * 7) % 64];
  if (slot.table == this && slot.key == key) return *slot.columns;
  static std::mutex guard;
  static std::map<std::pair<const TableMeta*, int>, std::vector<int>> parsed;
  std::lock_guard<std::mutex> lock(guard);
  // The lock is held until the new entry is filled, so no other thread finds it empty. Afterwards
  // the entry does not change, which lets the slots read it without the lock. The table's address
  // is the map's key, so a table's metadata must stay put and keep its key lists.
  auto [at, added] = parsed.try_emplace({this, key});
  if (added) at->second = parsedKeyColumns(*this, key);
  slot = Known{this, key, &at->second};
  return at->second;  // a map's entries stay where they are as others are added
}

int TableMeta::primaryKey() const {
  for (int i = 0; i < keyCount; ++i) {
    // The first key of kind Unique counts as the primary one, so the order of the keys in the
    // metadata matters.
    if (keys[i].kind == KeyKind::Unique) return i;
  }
  return -1;
}

std::string catalogueTypeName(const ColumnMeta& column) {
  switch (column.type) {
    case ColumnType::String:
      return "varchar";
    case ColumnType::Memo:
      return "text";
    case ColumnType::Long:
    case ColumnType::UShort:
      // An unsigned 16-bit value goes up to 65535, past the 32767 of a smallint, so it needs an
      // int. For the same reason ULong takes a bigint.
      return "int";
    case ColumnType::Short:
      return "smallint";
    case ColumnType::Byte:
      return "tinyint";
    case ColumnType::ULong:
      return "bigint";
    case ColumnType::Decimal:
      return "decimal";
    case ColumnType::Date:
    case ColumnType::Time:
      return "datetime";
    case ColumnType::Real:
      return "float";
  }
  return "";
}

}  // namespace tolv::db
