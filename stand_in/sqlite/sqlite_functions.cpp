// The collations and functions the SQLite connection registers (see sqlite_functions.h).
#include "stand_in/sqlite/sqlite_functions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/datalib.h"
#include "stand_in/runtime/utf8.h"
#include "platform/runtime/text.h"

namespace tolv::sqlite {

namespace {

// One code point of UTF-8 text at `pos` (advancing it); a byte that starts
// no valid sequence stands for itself.
char32_t nextCodePoint(std::string_view text, size_t& pos) {
  // The start is kept because decode moves pos, and the raw byte is still needed afterwards. A
  // stray byte 0xE9 therefore becomes U+00E9, the letter it stands for in Latin-1, and folds and
  // compares like a properly encoded é.
  const size_t start = pos;
  char32_t c = utf8::decode(text, pos);
  return c == utf8::kInvalid ? static_cast<unsigned char>(text[start]) : c;
}

// Letters folded to one case: ASCII, Latin-1 and the letters code page 1252
// adds (Š, Œ, Ž, Ÿ); accents are kept (é is not e).
char32_t fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // In Latin-1 each capital sits 32 below its small letter, so É (0xC9) becomes é (0xE9). 0xD7 is
  // the multiplication sign in the middle of the capitals and has no case. ß (0xDF) lies outside
  // the range and stays as it is.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // These three capitals are directly followed by their small letters, so Š (0x160) becomes š
  // (0x161).
  if (c == 0x160 || c == 0x152 || c == 0x17D) return c + 1;
  // Ÿ has its small letter back in Latin-1, at 0xFF, so neither offset above fits it.
  if (c == 0x178) return 0xFF;
  return c;
}

// Folding maps one code point to one code point, so an index into the result is also a character
// position in the text. charIndexFunction relies on this for the position it returns. Text has at
// least one byte per code point, so the reserved size is enough.
std::vector<char32_t> foldedCodePoints(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) out.push_back(fold(nextCodePoint(text, pos)));
  return out;
}

// SQLite passes lengths in bytes and does not promise a terminating zero, so the views are built
// from pointer and length. The result must be a consistent order, since indexes built with this
// collation depend on it.
int textCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return compareText(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                     std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

int dateCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return compareDigits(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

// ---------------------------------------------------------------- value helpers

db::Value valueOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return db::Value(static_cast<int64_t>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return db::Value::real(sqlite3_value_double(v));
    case SQLITE_NULL:
      return db::Value();
    // Text and blobs both end up here as text. The byte count is asked for after
    // sqlite3_value_text, because that call may convert the value and so change its length.
    default: {
      const unsigned char* text = sqlite3_value_text(v);
      return db::Value(std::string(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                                   static_cast<size_t>(sqlite3_value_bytes(v))));
    }
  }
}

// The counterpart of valueOf: the type of the db::Value decides the SQLite type of the result, so
// an integer stays an integer in the query.
void setResult(sqlite3_context* context, const db::Value& value) {
  switch (value.type()) {
    case db::Value::Type::Null:
      sqlite3_result_null(context);
      break;
    case db::Value::Type::Integer:
      sqlite3_result_int64(context, value.asInteger());
      break;
    case db::Value::Type::Real:
      sqlite3_result_double(context, value.asReal());
      break;
    case db::Value::Type::Text: {
      std::string text = value.asText();
      // SQLITE_TRANSIENT makes SQLite take its own copy before the call returns. The string is
      // local to this block, so a pointer without a copy would dangle.
      sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// NULL reads as empty text here, so callers that must tell the two apart test isNull first. A
// number comes out in SQLite's own rendering, whereas valueOf(v).asText() uses that of db::Value.
std::string textArg(sqlite3_value* v) {
  const unsigned char* text = sqlite3_value_text(v);
  if (!text) return "";
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(v)));
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

std::string trimmedText(std::string text) { return trim(text); }

}  // namespace

Decimal decimalOfReal(double value) {
  // Infinity, NaN and magnitudes from 1e20 up are refused before the conversion. The exception is
  // meant for a caller's try block, which turns it into an SQL error.
  if (!std::isfinite(value) || std::fabs(value) >= 1e20) throw std::runtime_error("Arithmetic overflow error.");
  // Nine places absorb the noise of binary fractions: 0.29 * 100 is held as about
  // 28.999999999999996 and becomes 29.000000000.
  return Decimal::fromDouble(value, 9);
}

namespace {

// ---------------------------------------------------------------- conversions

// CAST(x AS INT): a real is rounded to 9 places, then cut toward zero, so
// 0.29 * 100 gives 29 as exact decimals would.
void toInt(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  try {
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
      case SQLITE_INTEGER:
        sqlite3_result_int64(context, sqlite3_value_int64(v));
        return;
      case SQLITE_FLOAT:
        sqlite3_result_int64(context, decimalOfReal(sqlite3_value_double(v)).integral().toInt64());
        return;
      default: {
        std::string text = trimmedText(textArg(v));
        // Blank text converts to 0 rather than failing.
        if (text.empty()) {
          sqlite3_result_int64(context, 0);
          return;
        }
        // One leading sign is allowed and skipped by the digit check, so "-12" passes while "-",
        // "1-2" and "12.5" fail.
        size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos ||
            text.size() > 19)
          throw std::runtime_error("Conversion failed when converting the varchar value '" + textArg(v) +
                                   "' to data type int.");
        // Nineteen digits can still exceed the 64-bit range, for example 9999999999999999999.
        // stoll then throws, and the handler below reports its message as the SQL error.
        sqlite3_result_int64(context, std::stoll(text));
        return;
      }
    }
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

// The value is brought to an exact Decimal, rounded there to the wanted scale and only then
// returned as a real, so the rounding itself does not work on binary fractions. The column type
// the query sees is therefore REAL, also for an integer input.
void toDecimal(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  const int scale = sqlite3_value_int(argv[1]);
  try {
    Decimal value;
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
      case SQLITE_INTEGER:
        value = Decimal(static_cast<int64_t>(sqlite3_value_int64(v)));
        break;
      case SQLITE_FLOAT:
        value = decimalOfReal(sqlite3_value_double(v));
        break;
      default: {
        std::string text = trimmedText(textArg(v));
        // The inner handler replaces whatever the parser reports by one fixed message, which the
        // outer handler then passes to SQLite.
        try {
          value = Decimal::parse(text);
        } catch (const std::exception&) {
          throw std::runtime_error("Error converting data type varchar to numeric.");
        }
      }
    }
    sqlite3_result_double(context, value.rounded(scale).toDouble());
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

// The fields that dateParts fills and formatDate prints. hasTime tells a text that carried a time
// from one that did not, which zeros in the time fields alone cannot show.
struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0;
  bool hasTime = false;
};

// A date text ('yyyy-mm-dd', 'yyyymmdd', with an optional time) as its parts.
bool dateParts(std::string_view text, DateParts& parts) {
  // Only the digits are kept and the separators dropped, so '2024-03-05' and '20240305' both give
  // "20240305". The parts are then read by position, which is why month and day need their leading
  // zeros: '2024-3-5' leaves six digits and is refused.
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c != '-' && c != '/' && c != ' ' && c != ':' && c != '.' && c != 'T') {
      return false;
    }
  }
  if (digits.size() < 8) return false;
  // Reading stops at the end of the digits, so a part that is absent comes out as 0. With
  // "202403050830" the seconds start at position 12, past the end, and are 0.
  auto num = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count && i < digits.size(); ++i) n = n * 10 + (digits[i] - '0');
    return n;
  };
  parts.year = num(0, 4);
  parts.month = num(4, 2);
  parts.day = num(6, 2);
  // On a false result the parts may already be partly filled, so callers must not use them.
  if (!isValidDate(parts.year, parts.month, parts.day)) return false;
  // A time counts only when hour and minute are both there, four digits after the date. With
  // fewer, the extra digits are ignored and hasTime stays false.
  if (digits.size() >= 12) {
    parts.hasTime = true;
    parts.hour = num(8, 2);
    parts.minute = num(10, 2);
    parts.second = num(12, 2);
    parts.milli = num(14, 3);
  }
  return true;
}

// CONVERT's date styles: the order of the parts, their separator, and what
// time follows (" " or "T" and the time, with milliseconds for 121).
std::string formatDate(const DateParts& p, int style) {
  struct Style {
    int style;
    const char* order;
    const char* separator;
    const char* time;
  };
  // A null time means the date alone. Style 108 has an empty order and an empty time prefix, so
  // the loop over the parts adds nothing and only the time is printed.
  static const Style styles[] = {
      {112, "ymd", "", nullptr},  {103, "dmy", "/", nullptr}, {101, "mdy", "/", nullptr},
      {105, "dmy", "-", nullptr}, {104, "dmy", ".", nullptr}, {102, "ymd", ".", nullptr},
      {111, "ymd", "/", nullptr}, {23, "ymd", "-", nullptr},  {120, "ymd", "-", " "},
      {121, "ymd", "-", " "},     {126, "ymd", "-", "T"},     {108, "", "", ""},
  };
  for (const Style& s : styles) {
    if (s.style != style) continue;
    char part[8];
    std::string out;
    // Each letter of the order prints one part, with the separator before every part but the
    // first. For 5 March 2024, style 103 gives "05/03/2024" and style 112 gives "20240305".
    for (const char* o = s.order; *o; ++o) {
      if (o != s.order) out += s.separator;
      std::snprintf(part, sizeof part, *o == 'y' ? "%04d" : "%02d", *o == 'y' ? p.year : *o == 'm' ? p.month : p.day);
      out += part;
    }
    if (s.time) {
      char time[24];
      std::snprintf(time, sizeof time, "%s%02d:%02d:%02d", s.time, p.hour, p.minute, p.second);
      out += time;
      if (style == 121) {
        std::snprintf(time, sizeof time, ".%03d", p.milli);
        out += time;
      }
    }
    return out;
  }
  // An empty result marks a style that is not in the table; toText then keeps the text it was
  // given.
  return "";
}

// tolv_to_text(x, length, style, scale, pad): CONVERT/CAST to a character type.
void toText(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  if (isNull(v)) {
    sqlite3_result_null(context);
    return;
  }
  const int length = sqlite3_value_int(argv[1]);
  // A NULL style is noted separately because sqlite3_value_int reads NULL as 0, which could not be
  // told from a style of 0.
  const bool hasStyle = !isNull(argv[2]);
  const int style = sqlite3_value_int(argv[2]);
  const int scale = sqlite3_value_int(argv[3]);
  const bool pad = sqlite3_value_int(argv[4]) != 0;
  std::string text;
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      text = std::to_string(sqlite3_value_int64(v));
      if (scale > 0) text = Decimal(static_cast<int64_t>(sqlite3_value_int64(v))).rounded(scale).toString();
      break;
    case SQLITE_FLOAT: {
      double d = sqlite3_value_double(v);
      // A scale of 0 or more asks for fixed decimals. A negative scale, or a value too large or
      // not finite for Decimal, falls back to the text form of db::Value, so this path does not
      // raise an overflow.
      if (scale >= 0 && std::isfinite(d) && std::fabs(d) < 1e20) {
        text = Decimal::fromDouble(d, scale).toString();
      } else {
        text = db::Value::real(d).asText();
      }
      break;
    }
    default: {
      text = textArg(v);
      DateParts parts;
      // Without a style, text passes through unchanged even if it looks like a date. With one, it
      // is reformatted only if it parses as a date and the style is known.
      if (hasStyle && dateParts(text, parts)) {
        std::string formatted = formatDate(parts, style);
        if (!formatted.empty()) text = formatted;
      }
    }
  }
  // A length of 0 or less leaves the text whole. Otherwise pad selects fit for fixed-width types
  // and sub for the varying ones, counted from character 1.
  if (length > 0) text = pad ? fit(text, static_cast<size_t>(length)) : sub(text, 1, length);
  sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// tolv_to_date(x, 'date' | 'datetime'): a date text in the stored form.
void toDate(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  if (isNull(v)) {
    sqlite3_result_null(context);
    return;
  }
  DateParts parts;
  if (!dateParts(textArg(v), parts)) {
    sqlite3_result_error(context, "Conversion failed when converting date and/or time from character string.", -1);
    return;
  }
  const bool dateOnly = textArg(argv[1]) == "date";
  std::string text = formatDate(parts, 23);
  // A time of midnight is dropped, so '20240305 00:00' is stored as '2024-03-05', while '20240305
  // 08:30' becomes '2024-03-05 08:30:00' for a datetime. compareDigits treats the short form as
  // midnight, so both forms sort together.
  if (!dateOnly && parts.hasTime && (parts.hour || parts.minute || parts.second)) text = formatDate(parts, 120);
  sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// ---------------------------------------------------------------- SQL Server's functions

void isNumericFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  sqlite3_value* v = argv[0];
  int type = sqlite3_value_type(v);
  // NULL answers 0 here, where the text functions below answer NULL.
  if (type == SQLITE_NULL) {
    sqlite3_result_int(context, 0);
  } else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
    sqlite3_result_int(context, 1);
  } else {
    sqlite3_result_int(context, isNumeric(textArg(v)) ? 1 : 0);
  }
}

void resultText(sqlite3_context* context, const std::string& text) {
  sqlite3_result_text(context, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// LEFT(text, n) and RIGHT(text, n), in characters.
void sideFunction(sqlite3_context* context, sqlite3_value** argv, bool right) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
  int64_t count = sqlite3_value_int64(argv[1]);
  // Returning the void result call reports the error and leaves in one step; the same form is used
  // for NULL in the functions that follow.
  if (count < 0) return sqlite3_result_error(context, "Invalid length parameter passed to the LEFT or RIGHT function.", -1);
  std::string text = valueOf(argv[0]).asText();
  long start = 1;
  // RIGHT becomes a start position counted from 1: for five characters and a count of 2 it is 5 -
  // 2 + 1 = 4, so characters 4 and 5 are taken. A count longer than the text would give a start
  // below 1, and max brings it back to the whole text.
  if (right) start = std::max(1L, static_cast<long>(charLength(text)) - static_cast<long>(count) + 1);
  resultText(context, sub(text, start, static_cast<long>(count)));
}
void leftFunction(sqlite3_context* context, int, sqlite3_value** argv) { sideFunction(context, argv, false); }
void rightFunction(sqlite3_context* context, int, sqlite3_value** argv) { sideFunction(context, argv, true); }

void lenFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(context);
  sqlite3_result_int64(context, static_cast<int64_t>(charLength(clip(valueOf(argv[0]).asText()))));
}

// Searches folded code points, so case is ignored but accents matter, and the position is in
// characters, not bytes. The third argument and the result count from 1: looking for "b" in "abcB"
// from 3 starts at index 2, matches at index 3 and returns 4.
void charIndexFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
  std::vector<char32_t> find = foldedCodePoints(valueOf(argv[0]).asText());
  std::vector<char32_t> in = foldedCodePoints(valueOf(argv[1]).asText());
  size_t start = 0;
  if (argc > 2 && !isNull(argv[2]) && sqlite3_value_int64(argv[2]) > 1)
    start = static_cast<size_t>(sqlite3_value_int64(argv[2]) - 1);
  // An empty search text is answered with 0; the loop below would otherwise match it at the start
  // position.
  if (find.empty()) return sqlite3_result_int(context, 0);
  // The bound is written as a sum because in.size() - find.size() would wrap round, being
  // unsigned, when the search text is the longer one.
  for (size_t i = start; i + find.size() <= in.size(); ++i) {
    if (std::equal(find.begin(), find.end(), in.begin() + static_cast<long>(i)))
      return sqlite3_result_int64(context, static_cast<int64_t>(i + 1));
  }
  sqlite3_result_int(context, 0);
}

void getDateFunction(sqlite3_context* context, int, sqlite3_value**) {
  Ymd date = toYmd(today());
  Hms time = toHms(clockTime());
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, time.hours,
                time.minutes, time.seconds);
  resultText(context, buffer);
}

// ROUND(x[, places[, cut]]): half away from zero, exact in decimals,
// negative places round to tens, hundreds...; a non-zero third argument cuts.
void roundFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) return sqlite3_result_null(context);
  const int places = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
  const bool cut = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  try {
    const bool integer = sqlite3_value_type(argv[0]) == SQLITE_INTEGER;
    // An integer enters Decimal directly, which keeps digits a double could not hold, and is
    // returned as an integer below. Reals come back as reals.
    Decimal value = integer ? Decimal(static_cast<int64_t>(sqlite3_value_int64(argv[0])))
                            : decimalOfReal(valueOf(argv[0]).asReal());
    Decimal result;
    if (places >= 0) {
      result = cut ? value.cut(places) : value.rounded(places);
    } else {
      // Negative places divide by a power of ten, round to a whole number and multiply back.
      // ROUND(1250, -2) uses unit 100: 12.5 rounds to 13 and gives 1300, or is cut to 12 and gives
      // 1200. The loop makes at most 18 factors, which keeps unit within 10 to the 18th.
      Decimal unit(1);
      for (int i = 0; i < -places && i < 18; ++i) unit = unit * Decimal(10);
      Decimal units = value / unit;
      result = (cut ? units.cut(0) : units.rounded(0)) * unit;
    }
    if (integer) {
      sqlite3_result_int64(context, result.toInt64());
    } else {
      sqlite3_result_double(context, result.toDouble());
    }
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

void upperFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(context);
  resultText(context, upper(valueOf(argv[0]).asText()));
}

void lowerFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  if (isNull(argv[0])) return sqlite3_result_null(context);
  resultText(context, lower(valueOf(argv[0]).asText()));
}

// SQLite calls like(pattern, value[, escape]) for "value LIKE pattern".
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  if (isNull(argv[0]) || isNull(argv[1])) return sqlite3_result_null(context);
  // Zero means that no escape was given, and likeMatches tests for it.
  char32_t escape = 0;
  if (argc > 2) {
    std::string e = textArg(argv[2]);
    size_t pos = 0;
    if (e.empty()) return sqlite3_result_error(context, "The escape of LIKE must be one character.", -1);
    escape = nextCodePoint(e, pos);
    // Exactly one code point must use up the whole text. The check is by position, not by byte
    // count, so a two-byte letter such as é is accepted as an escape.
    if (pos != e.size()) return sqlite3_result_error(context, "The escape of LIKE must be one character.", -1);
  }
  sqlite3_result_int(context,
                     likeMatches(valueOf(argv[0]).asText(), valueOf(argv[1]).asText(), escape) ? 1 : 0);
}

// ---------------------------------------------------------------- the catalogue view

// The SQL Server name of a declared type of a table outside the dictionary:
// the type's own name, as the server's catalogue answers it ("NVARCHAR(40)"
// is nvarchar, "SMALLDATETIME" smalldatetime, "NUMERIC(9,2)" numeric), so
// that a caller telling types apart sees what the server would show. Only
// the names SQLite's own schema uses stand for the server type they hold
// (INTEGER is int, DATE_TEXT and TIME_TEXT datetime, CLOB text, DOUBLE
// float); a column declared without a type has none.
std::string typeFromDeclared(std::string declared) {
  declared = upper(declared);
  // The name ends at the first bracket or blank, so "DOUBLE PRECISION" is looked up as DOUBLE and
  // answers float. Without either, end is npos and substr keeps the whole text.
  const size_t end = declared.find_first_of("( \t");
  std::string name = declared.substr(0, end);
  if (name == "INTEGER") return "int";
  if (name == "DATE_TEXT" || name == "TIME_TEXT") return "datetime";
  if (name == "CLOB") return "text";
  if (name == "DOUBLE") return "float";
  return lower(name);
}

// Null means that the dictionary lacks the table or the column, and the callers then fall back on
// the declared type. The pointer refers into the dictionary's own table description, so it must
// not be freed.
const db::ColumnMeta* dictionaryColumn(sqlite3_value* table, sqlite3_value* column) {
  const db::TableMeta* meta = findTable(textArg(table));
  if (!meta) return nullptr;
  int index = meta->columnIndex(textArg(column));
  return index < 0 ? nullptr : &meta->columns[index];
}

// The dictionary takes precedence over the declared type in the third argument, so a column it
// describes is reported by its meaning there, whatever SQLite's schema says.
void catalogueType(sqlite3_context* context, int, sqlite3_value** argv) {
  if (const db::ColumnMeta* column = dictionaryColumn(argv[0], argv[1]))
    return resultText(context, db::catalogueTypeName(*column));
  resultText(context, typeFromDeclared(textArg(argv[2])));
}

void catalogueLength(sqlite3_context* context, int, sqlite3_value** argv) {
  if (const db::ColumnMeta* column = dictionaryColumn(argv[0], argv[1])) {
    // Only character types have a length: the declared size for a string, -1 for a memo, and NULL
    // for everything else.
    if (column->type == db::ColumnType::String) return sqlite3_result_int(context, column->size);
    if (column->type == db::ColumnType::Memo) return sqlite3_result_int(context, -1);
    return sqlite3_result_null(context);
  }
  std::string declared = textArg(argv[2]);
  size_t open = declared.find('(');
  // A bracket alone is not enough, since NUMERIC(9,2) has one too; the type name must also contain
  // "char". For "NVARCHAR(40)" atoi starts after the bracket and stops at the closing one, giving
  // 40.
  if (open == std::string::npos || typeFromDeclared(declared).find("char") == std::string::npos)
    return sqlite3_result_null(context);
  sqlite3_result_int(context, std::atoi(declared.c_str() + open + 1));
}

// ---------------------------------------------------------------- the registry's functions

struct Registered {
  // One of these is allocated per registered function and travels through SQLite as user data. It
  // owns its copy of the function but not the connection, which must stay alive as long as the
  // function can be called.
  db::ScalarFunction function;
  db::Connection* connection;
};

// The single entry point for all functions of the registry: the user data tells which one is
// meant, and the arguments and result are converted by valueOf and setResult.
void callRegistered(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* registered = static_cast<Registered*>(sqlite3_user_data(context));
  std::vector<db::Value> arguments;
  arguments.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(valueOf(argv[i]));
  // SQLite is C code and an exception must not unwind through it, so a failure of the function is
  // turned into an SQL error here.
  try {
    setResult(context, registered->function(*registered->connection, arguments));
  } catch (const std::exception& e) {
    sqlite3_result_error(context, e.what(), -1);
  }
}

void destroyRegistered(void* data) { delete static_cast<Registered*>(data); }

}  // namespace

int compareText(std::string_view a, std::string_view b) {
  a = clipView(a);
  b = clipView(b);
  // The same bytes are the same text: an index descent compares a key with
  // many rows of the same code, which need no folding.
  if (a == b) return 0;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    char32_t x, y;
    // Plain ASCII pairs skip the decoder. As soon as either side has a byte of 0x80 or above, both
    // are decoded, each index moving by its own sequence length, so the two can drift apart in
    // bytes while staying level in characters.
    if (ca < 0x80 && cb < 0x80) {
      x = fold(ca);
      y = fold(cb);
      ++i;
      ++j;
    } else {
      x = fold(nextCodePoint(a, i));
      y = fold(nextCodePoint(b, j));
    }
    // The order is by folded code point: "Zebra" equals "zebra", and é (0xE9) comes after z
    // (0x7A).
    if (x != y) return x < y ? -1 : 1;
  }
  // One text is the beginning of the other here, and the longer one sorts last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// Compares the digits of both texts, the shorter run of digits taken as
// followed by zeros (a date without its time is the date at midnight); texts
// without any digit compare as texts. An index on a date column compares a
// key with a couple of dozen rows per insert, so the digits are walked in
// place rather than copied out.
int compareDigits(std::string_view a, std::string_view b) {
  if (a == b) return 0;  // the same text (an index of one date compares many)
  // Returns the next digit as its character, or -1 at the end. Digit characters are all positive,
  // so -1 cannot be mistaken for one.
  auto nextDigit = [](std::string_view text, size_t& at) -> int {
    while (at < text.size()) {
      const char c = text[at++];
      if (c >= '0' && c <= '9') return c;
    }
    return -1;
  };
  size_t i = 0, j = 0;
  bool digits = false;
  for (;;) {
    int x = nextDigit(a, i);
    int y = nextDigit(b, j);
    if (x < 0 && y < 0) break;
    // Set as soon as either side yields a digit. Padding with '0' makes '2024-01-05' equal to
    // '20240105 00:00' and less than '2024-01-05 08:00'; an empty text against a date counts as
    // all zeros and sorts before it.
    digits = true;
    if (x < 0) x = '0';
    if (y < 0) y = '0';
    if (x != y) return x < y ? -1 : 1;
  }
  // Equal digits mean equal values even if the separators differ. Only when neither text holds a
  // digit does the text comparison decide.
  return digits ? 0 : compareText(a, b);
}

bool likeMatches(std::string_view patternText, std::string_view valueText, char32_t escape) {
  // The pattern is kept unfolded, because the escape character is compared exactly as given;
  // element folds each pattern character when it compares. The value is folded once, up front.
  std::vector<char32_t> pattern;
  for (size_t pos = 0; pos < patternText.size();) pattern.push_back(nextCodePoint(patternText, pos));
  std::vector<char32_t> value = foldedCodePoints(clipView(valueText));
  // One pattern element at p: how many pattern positions it takes and
  // whether it matches the character c.
  auto element = [&](size_t p, char32_t c, size_t& width) -> bool {
    char32_t first = pattern[p];
    // The character after the escape is taken literally, so with escape '!' the pattern "!_"
    // matches only an underscore. An escape at the very end of the pattern has nothing to protect
    // and stands for itself.
    if (escape && first == escape && p + 1 < pattern.size()) {
      width = 2;
      return fold(pattern[p + 1]) == c;
    }
    if (first == '_') {
      width = 1;
      return true;
    }
    if (first == '[') {
      size_t close = p + 1;
      if (close < pattern.size() && pattern[close] == '^') ++close;
      if (close < pattern.size() && pattern[close] == ']') ++close;  // "[]]" holds "]"
      while (close < pattern.size() && pattern[close] != ']') ++close;
      // Without a closing bracket the '[' is an ordinary character and falls through to the plain
      // comparison below.
      if (close < pattern.size()) {
        // The width covers both brackets: for "[a-c]" at p = 0, close is 4 and the width 5.
        width = close - p + 1;
        size_t k = p + 1;
        bool negate = false;
        if (pattern[k] == '^') {
          negate = true;
          ++k;
        }
        bool in = false;
        for (; k < close; ++k) {
          char32_t low = fold(pattern[k]);
          // A range needs a character on both sides of the '-' inside the brackets. In "[a-]" the
          // '-' comes last, so it is matched literally. Both ends are folded like the value, so
          // "[A-C]" also matches b.
          if (k + 2 < close && pattern[k + 1] == '-') {
            char32_t high = fold(pattern[k + 2]);
            if (c >= low && c <= high) in = true;
            // Together with the loop's own step this passes the '-' and the upper end.
            k += 2;
          } else if (c == low) {
            in = true;
          }
        }
        return in != negate;
      }
    }
    width = 1;
    return fold(first) == c;
  };
  size_t p = 0, v = 0;
  // The position after the latest '%' and the value index where its run began. starP at npos means
  // that no '%' has been met, so a mismatch is final.
  size_t starP = std::string::npos, starV = 0;
  while (v < value.size()) {
    // The '%' first matches nothing and the scan goes on behind it. If '%' is itself the escape
    // character, it is left to element instead.
    if (p < pattern.size() && pattern[p] == '%' && !(escape && escape == '%')) {
      starP = ++p;
      starV = v;
      continue;
    }
    size_t width = 1;
    if (p < pattern.size() && element(p, value[v], width)) {
      p += width;
      ++v;
      continue;
    }
    if (starP == std::string::npos) return false;
    // On a mismatch the latest '%' takes in one more character and the rest is tried again. For
    // "%ab" against "aab", "ab" fails at index 0 because its b meets the second a, then matches
    // from index 1. Going back to earlier '%' is not needed, since the latest one can take in
    // anything they could.
    p = starP;
    v = ++starV;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

bool registerBuiltins(sqlite3* db) {
  // Each later step is guarded by ok, so the first failure stops further registration and false is
  // returned.
  bool ok = sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, textCollation, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_create_collation_v2(db, kDateCollation, SQLITE_UTF8, nullptr, dateCollation, nullptr) == SQLITE_OK;
  struct Builtin {
    const char* name;
    int argc;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
  };
  // SQLite finds a function by name, regardless of case, and argument count, so optional arguments
  // need one entry per count. ROUND, UPPER, LOWER and LIKE replace SQLite's built-in versions, and
  // the LIKE operator itself then calls likeFunction.
  static const Builtin builtins[] = {
      {"tolv_to_int", 1, toInt, true},
      {"tolv_to_decimal", 2, toDecimal, true},
      {"tolv_to_text", 5, toText, true},
      {"tolv_to_date", 2, toDate, true},
      {"tolv_catalogue_type", 3, catalogueType, true},
      {"tolv_catalogue_length", 3, catalogueLength, true},
      {"ISNUMERIC", 1, isNumericFunction, true},
      {"tolv_left", 2, leftFunction, true},
      {"tolv_right", 2, rightFunction, true},
      {"LEN", 1, lenFunction, true},
      {"CHARINDEX", 2, charIndexFunction, true},
      {"CHARINDEX", 3, charIndexFunction, true},
      {"GETDATE", 0, getDateFunction, false},
      {"ROUND", 1, roundFunction, true},
      {"ROUND", 2, roundFunction, true},
      {"ROUND", 3, roundFunction, true},
      {"UPPER", 1, upperFunction, true},
      {"LOWER", 1, lowerFunction, true},
      {"LIKE", 2, likeFunction, true},
      {"LIKE", 3, likeFunction, true},
  };
  for (const Builtin& b : builtins) {
    // The deterministic flag lets SQLite reuse a result for the same arguments and allows the
    // function in indexes. GETDATE must go without it, as its answer changes with the clock.
    int flags = SQLITE_UTF8 | (b.deterministic ? SQLITE_DETERMINISTIC : 0);
    ok = ok && sqlite3_create_function_v2(db, b.name, b.argc, flags, nullptr, b.function, nullptr, nullptr,
                                          nullptr) == SQLITE_OK;
  }
  return ok;
}

bool registerScalarFunctions(sqlite3* db, db::Connection* connection) {
  bool ok = true;
  for (const db::RegisteredFunction& f : db::scalarFunctions()) {
    auto* registered = new Registered{f.function, connection};
    // Once handed to this call the object belongs to SQLite, which runs destroyRegistered when the
    // function is replaced, the database connection closes or the call itself fails. No
    // deterministic flag is given, so SQLite assumes nothing about repeated calls.
    ok = ok && sqlite3_create_function_v2(db, f.name.c_str(), f.argumentCount, SQLITE_UTF8, registered,
                                          callRegistered, nullptr, nullptr, destroyRegistered) == SQLITE_OK;
  }
  return ok;
}

}  // namespace tolv::sqlite
