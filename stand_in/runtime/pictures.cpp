// Pictures: format and deformat of numbers, dates, times, strings and
// patterns, as the forms that the library writes into its files need them.
// A picture is parsed on each call; it is a handful of characters, and the
// parse is cheaper than the formatting it steers.
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "platform/runtime/values.h"
#include "stand_in/runtime/utf8.h"

namespace tolv {
namespace {

// Declared noreturn so that the functions below can end in a call to it without a return value
// after it.
[[noreturn]] void badPicture(std::string_view picture) {
  throw std::invalid_argument("unknown picture \"" + std::string(picture) + "\"");
}

// A plain range test: bytes of 0x80 and up, negative where char is signed, are simply no digits,
// and the locale plays no part.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

// Drops one '@' at most, so calling it again on a stripped picture changes nothing. That lets the
// public functions strip first and then call each other.
std::string_view withoutAt(std::string_view picture) {
  if (!picture.empty() && picture.front() == '@') picture.remove_prefix(1);
  return picture;
}

// The first letter picks the formatter. An empty picture is refused here, before the parsers call
// substr(1) on it.
char kindOf(std::string_view picture) {
  if (picture.empty()) badPicture(picture);
  return lowerAscii(picture.front());
}

// Reads digits at `pos`; -1 when there are none.
int readNumber(std::string_view s, size_t& pos) {
  if (pos >= s.size() || !isDigit(s[pos])) return -1;
  int n = 0;
  while (pos < s.size() && isDigit(s[pos])) {
    n = n * 10 + (s[pos] - '0');
    // The cap keeps n from overflowing. pos stays on the digit that passed it, so a parser that
    // takes no notice of the -1 still finds characters left over and refuses the picture.
    if (n > 100000) return -1;
    ++pos;
  }
  return n;
}

// The separator characters of date and time pictures.
char separatorOf(char c) {
  // The result serves as a test as well: 0 means that c is no separator. Two signs stand for
  // others, '_' for a blank and '`' for a comma.
  switch (c) {
    case '/': return '/';
    case '.': return '.';
    case '-': return '-';
    case '_': return ' ';
    case '`': return ',';
    default: return 0;
  }
}

std::string twoDigits(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

// ---------------------------------------------------------------- numbers

struct NumberPicture {
  // Lead writes a minus for negative values and takes no room otherwise. Trail and Parens hold
  // their columns for positive values too, as blanks, so that the digits line up.
  enum class Sign { Lead, Trail, Parens };
  Sign sign = Sign::Lead;
  char fill = ' ';         // ' ' (none), '_' (blanks, no grouping), '0', '*'
  // The whole width of the result, with sign, grouping and decimals counted in.
  int size = 0;
  char group = 0;          // grouping character; 0 = none
  char decimal = 0;        // decimal separator; 0 = none
  bool impliedDecimals = false;  // "v": decimals without a separator
  int places = 0;
  bool blankZero = false;
};

// Walks the picture once from left to right: sign, fill, size, grouping, decimals, closing sign,
// "b". "n-10.2" gives size 10, decimal '.', two places and, by default, grouping with ','.
NumberPicture parseNumberPicture(std::string_view picture) {
  std::string_view s = picture.substr(1);
  NumberPicture p;
  size_t pos = 0;
  // Gives '\0' past the end, so the tests below can look ahead without checking the length.
  auto at = [&](size_t i) { return i < s.size() ? lowerAscii(s[i]) : '\0'; };
  // A mark opens the decimals when a digit follows it. This is what tells "n10.2", two places,
  // from "n10.", where the dot is the grouping character.
  auto isPlacesMarker = [&](size_t i) { return (at(i) == '.' || at(i) == '`' || at(i) == 'v') && isDigit(at(i + 1)); };
  // A leading minus is just stepped over, as Sign::Lead is already the default.
  if (at(pos) == '-') {
    ++pos;
  } else if (at(pos) == '(') {
    p.sign = NumberPicture::Sign::Parens;
    ++pos;
  }
  // A '0' is a fill when another digit follows: "n010" is size 10 filled with zeros, while "n0" is
  // read as size 0 and refused below.
  if ((at(pos) == '0' || at(pos) == '_' || at(pos) == '*') && isDigit(at(pos + 1))) p.fill = at(pos++);
  p.size = readNumber(s, pos);
  if (p.size <= 0) badPicture(picture);
  char explicitGroup = 0;
  if (!isPlacesMarker(pos)) {
    char c = at(pos);
    // A '-' after the size can be a sign or a grouping character. In "n10-" it is the trailing
    // sign, left for the test further down; in "n10-`2" decimals follow, so it groups.
    bool trailingSign = c == '-' && !isPlacesMarker(pos + 1);
    if ((c == '.' || c == '_' || c == '-') && !trailingSign) {
      explicitGroup = c == '_' ? ' ' : c;
      ++pos;
    }
  }
  if (isPlacesMarker(pos)) {
    char m = at(pos++);
    // 'v' leaves decimal at 0: the places are written, but with no character before them.
    p.decimal = m == '.' ? '.' : m == '`' ? ',' : 0;
    p.impliedDecimals = m == 'v';
    p.places = readNumber(s, pos);
    if (p.places > Decimal::kMaxPrecision) badPicture(picture);
  }
  // A '-' here turns the default sign into a trailing one. After an opening parenthesis it is not
  // consumed, and the check for leftovers refuses the picture.
  if (at(pos) == '-' && p.sign == NumberPicture::Sign::Lead) {
    p.sign = NumberPicture::Sign::Trail;
    ++pos;
  } else if (at(pos) == ')' && p.sign == NumberPicture::Sign::Parens) {
    ++pos;
  }
  if (at(pos) == 'b') {
    p.blankZero = true;
    ++pos;
  }
  // Whatever the steps above did not consume makes the picture invalid; nothing is skipped in
  // silence.
  if (pos != s.size()) badPicture(picture);
  // The default grouping character avoids the decimal one: '.' when decimals follow a comma, ','
  // otherwise. Fills '0' and '_' leave group at 0, so those numbers are not grouped.
  if (p.fill == ' ' || p.fill == '*') p.group = explicitGroup ? explicitGroup : (p.decimal == ',' ? '.' : ',');
  return p;
}

// Builds the digits first, then the sign, then the fill to the picture's size. -1234.5 in "n-10.2"
// gives the body "1,234.50", nine characters with its minus, and one blank in front.
std::string formatNumber(const Decimal& value, const NumberPicture& p) {
  // Rounding comes before the tests for zero and sign, so both judge the number as it will be
  // shown: with two places and "b", 0.004 comes out blank.
  Decimal v = value.rounded(p.places);
  if (p.blankZero && v.isZero()) return std::string(p.size, ' ');
  bool negative = v.isNegative();
  std::string digits = v.abs().toString();
  std::string whole = digits.substr(0, digits.find('.'));
  std::string body;
  if (p.group) {
    for (size_t i = 0; i < whole.size(); ++i) {
      // A separator goes where the digits still to come are a multiple of three: in 1234567 before
      // the 2, with six left, and before the 5, with three left.
      if (i > 0 && (whole.size() - i) % 3 == 0) body += p.group;
      body += whole[i];
    }
  } else {
    body = whole;
  }
  if (p.places > 0) {
    if (p.decimal) body += p.decimal;
    // Takes the decimals from the end of the text. This relies on the rounded value's text holding
    // exactly p.places decimals, trailing zeros included.
    body += digits.substr(digits.size() - p.places);
  }
  std::string lead, trail;
  switch (p.sign) {
    case NumberPicture::Sign::Lead:
      if (negative) lead = "-";
      break;
    case NumberPicture::Sign::Trail:
      trail = negative ? "-" : " ";
      break;
    case NumberPicture::Sign::Parens:
      lead = negative ? "(" : " ";
      trail = negative ? ")" : " ";
      break;
  }
  size_t needed = lead.size() + body.size() + trail.size();
  // A number that does not fit is shown as a full field of '#', not cut, so that no wrong amount
  // can be read from it.
  if (needed > size_t(p.size)) return std::string(p.size, '#');
  size_t pad = p.size - needed;
  // Zeros and asterisks go between sign and digits, blanks go before the sign: -5 in size 5 is
  // "-0005" with fill '0' and "   -5" with blanks. Fill '_' takes the default branch.
  switch (p.fill) {
    case '0': return lead + std::string(pad, '0') + body + trail;
    case '*': return lead + std::string(pad, '*') + body + trail;
    default: return std::string(pad, ' ') + lead + body + trail;
  }
}

// Reads an amount leniently: blanks, fill and grouping are skipped and the rest is gathered in
// `plain` for Decimal::parse. Text that is no number gives zero, not an exception.
Decimal readAmount(std::string_view text, const NumberPicture& p) {
  // A picture without a decimal character still accepts a '.', unless the dot is its grouping
  // character; then no character counts as a decimal point.
  char decimal = p.decimal ? p.decimal : (p.group == '.' ? 0 : '.');
  bool negative = false, point = false;
  std::string plain;
  int decimals = 0;
  for (char c : text) {
    // The test against `decimal` matters when a picture uses one character for both roles, as
    // "n10..2" does: the dot is then read as the decimal point.
    if (c == ' ' || c == '*' || c == '+' || (p.group && c == p.group && c != decimal)) continue;
    // A minus counts wherever it stands, before or after the digits, and an opening parenthesis
    // means the same. The closing one is just skipped.
    if (c == '-' || c == '(' || c == ')') {
      negative = negative || c != ')';
      continue;
    }
    if (decimal && c == decimal && !point) {
      point = true;
      plain += '.';
      continue;
    }
    // One foreign character voids the whole amount: "12x" is zero, not 12. A second decimal point
    // ends here too.
    if (!isDigit(c)) return Decimal();
    plain += c;
    if (point) ++decimals;
  }
  if (plain.empty() || plain == ".") return Decimal();
  if (p.impliedDecimals && !point && p.places > 0) {
    // Text without a point is read as if its last digits were the decimals. With two places "1234"
    // becomes 12.34; "5" is first filled up to "005", so that a digit is left before the point,
    // and becomes 0.05.
    if (plain.size() <= size_t(p.places)) plain.insert(0, p.places + 1 - plain.size(), '0');
    plain.insert(plain.size() - p.places, 1, '.');
  }
  Decimal d = Decimal::parse(plain);
  return negative ? -d : d;
}

// ---------------------------------------------------------------- dates

constexpr std::array<const char*, 12> kMonthAbbr = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                                     "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
constexpr std::array<const char*, 12> kMonthName = {"Enero",  "Febrero", "Marzo",     "Abril",
                                                     "Mayo",   "Junio",   "Julio",     "Agosto",
                                                     "Septiembre", "Octubre", "Noviembre", "Diciembre"};
// Indexed by dayOfWeek, so the order, with Sunday at 0, must stay in step with it.
constexpr std::array<const char*, 7> kWeekday = {"domingo", "lunes", "martes", "miércoles",
                                                 "jueves", "viernes", "sábado"};

enum class DateElement { Day, Month, Year2, Year4, MonthAbbr, MonthName, Separator, Blank, Comma };

struct DatePicture {
  int form = 0;
  bool zeroPad = false;
  char separator = '/';
  // The layout that both formatDateWith and readDate follow, so writing and reading agree on the
  // order of the parts. It stays empty for form 18.
  std::vector<DateElement> elements;
};

DatePicture parseDatePicture(std::string_view picture) {
  std::string_view s = picture.substr(1);
  DatePicture p;
  size_t pos = 0;
  // A zero before another digit asks for padding and is not part of the form: "d06" is form 6
  // padded, "d010" is form 10 padded.
  if (pos < s.size() && s[pos] == '0' && pos + 1 < s.size() && isDigit(s[pos + 1])) {
    p.zeroPad = true;
    ++pos;
  }
  p.form = readNumber(s, pos);
  if (p.form < 1 || p.form > 18) badPicture(picture);
  if (pos < s.size() && separatorOf(s[pos])) p.separator = separatorOf(s[pos++]);
  if (pos < s.size() && lowerAscii(s[pos]) == 'b') ++pos;  // zero is blank anyway
  if (pos != s.size()) badPicture(picture);
  // These forms are padded even without the zero. For form 17 that is the whole difference from
  // form 6, whose elements it shares.
  if (p.form == 11 || p.form == 12 || p.form == 17) p.zeroPad = true;
  using E = DateElement;
  constexpr E D = E::Day, M = E::Month, Y2 = E::Year2, Y4 = E::Year4, S = E::Separator;
  switch (p.form) {
    case 1: p.elements = {M, S, D, S, Y2}; break;
    case 2: p.elements = {M, S, D, S, Y4}; break;
    case 3: p.elements = {E::MonthAbbr, E::Blank, D, E::Comma, E::Blank, Y4}; break;
    case 4: p.elements = {E::MonthName, E::Blank, D, E::Comma, E::Blank, Y4}; break;
    case 5: p.elements = {D, S, M, S, Y2}; break;
    case 6: case 17: p.elements = {D, S, M, S, Y4}; break;
    case 7: p.elements = {D, E::Blank, E::MonthAbbr, E::Blank, Y2}; break;
    case 8: p.elements = {D, E::Blank, E::MonthAbbr, E::Blank, Y4}; break;
    case 9: p.elements = {Y2, S, M, S, D}; break;
    case 10: p.elements = {Y4, S, M, S, D}; break;
    case 11: p.elements = {Y2, M, D}; break;
    case 12: p.elements = {Y4, M, D}; break;
    case 13: p.elements = {M, S, Y2}; break;
    case 14: p.elements = {M, S, Y4}; break;
    case 15: p.elements = {Y2, S, M}; break;
    case 16: p.elements = {Y4, S, M}; break;
    default: break;  // 18, the long date, is written out by hand
  }
  return p;
}

// "viernes, 5 de enero de 2024", the long date of Spanish settings.
std::string longDate(DayNumber d) {
  Ymd ymd = toYmd(d);
  return std::string(kWeekday[dayOfWeek(d)]) + ", " + std::to_string(ymd.day) + " de " +
         lower(kMonthName[ymd.month - 1]) + " de " + std::to_string(ymd.year);
}

std::string formatDateWith(DayNumber d, const DatePicture& p) {
  // Form 18 has no elements, so without this branch the result would be empty.
  if (p.form == 18) return longDate(d);
  Ymd ymd = toYmd(d);
  std::string out;
  bool first = true;
  for (DateElement e : p.elements) {
    std::string piece;
    switch (e) {
      case DateElement::Day: piece = twoDigits(ymd.day); break;
      case DateElement::Month: piece = twoDigits(ymd.month); break;
      case DateElement::Year2: piece = twoDigits(ymd.year % 100); break;
      case DateElement::Year4: piece = std::to_string(ymd.year); break;
      case DateElement::MonthAbbr: piece = kMonthAbbr[ymd.month - 1]; break;
      case DateElement::MonthName: piece = kMonthName[ymd.month - 1]; break;
      case DateElement::Separator: piece = std::string(1, p.separator); break;
      case DateElement::Blank: piece = " "; break;
      case DateElement::Comma: piece = ","; break;
    }
    // Without padding, the first element alone trades its zero for a blank, which keeps the width:
    // 5 January 2024 is " 5/01/2024" in "d6" and "05/01/2024" in "d06".
    if (first && !p.zeroPad && piece.size() == 2 && piece[0] == '0' &&
        (e == DateElement::Day || e == DateElement::Month || e == DateElement::Year2)) {
      piece[0] = ' ';
    }
    first = false;
    out += piece;
  }
  return out;
}

// The width of a form, for the blanks of day 0: its longest text.
size_t dateWidth(const DatePicture& p) {
  // Widths are counted in characters, not bytes: the "é" takes two bytes in UTF-8 but one column.
  if (p.form == 18) return charLength("miércoles, 30 de septiembre de 2024");
  return charLength(formatDateWith(makeDate(9, 30, 2024), p));  // "Septiembre" is the longest name
}

std::string formatDate(DayNumber d, std::string_view picture) {
  DatePicture p = parseDatePicture(picture);
  // A year of 0 marks a day number that is no date; it becomes blanks of the form's width. The
  // picture is parsed before this, so a bad one throws even for an empty date.
  if (toYmd(d).year == 0) return std::string(dateWidth(p), ' ');
  return formatDateWith(d, p);
}

// Two-digit years fall between 1950 and 2049: 49 gives 2049 and 50 gives 1950. A year below 100 is
// treated so in the four-digit forms as well.
int windowYear(int y, bool twoDigitForm) {
  if (twoDigitForm || y < 100) return y < 50 ? 2000 + y : 1900 + y;
  return y;
}

// A month named in the text ("Ene", "enero", "SETIEMBRE"): 1..12, or 0.
int monthNamed(std::string_view word) {
  std::string w = lower(word);
  // The spellings without "p" are not in the tables, which hold "Septiembre" and "Sep".
  if (w == "setiembre" || w == "set") return 9;
  for (int m = 0; m < 12; ++m) {
    if (w == lower(kMonthName[m]) || w == lower(kMonthAbbr[m])) return m + 1;
  }
  return 0;
}

// Collects runs of digits and words from the text, then assigns them to day, month and year in the
// order of the picture. Text that gives no valid date returns 0, which formatDate writes as
// blanks.
DayNumber readDate(std::string_view text, const DatePicture& p) {
  std::vector<std::string> groups;
  std::vector<std::string> words;
  size_t pos = 0;
  size_t wanted = 0;
  for (DateElement e : p.elements) {
    wanted += e == DateElement::Day || e == DateElement::Month || e == DateElement::Year2 || e == DateElement::Year4;
  }
  bool named = p.form == 3 || p.form == 4 || p.form == 7 || p.form == 8 || p.form == 18;
  if (named) wanted = 2;  // the day and the year; the month is a word
  // Stops once enough groups of digits are found, so in "05/01/2024 10:30" with form 6 the time is
  // not looked at.
  while (pos < text.size() && groups.size() < wanted) {
    if (isDigit(text[pos])) {
      size_t b = pos;
      while (pos < text.size() && isDigit(text[pos])) ++pos;
      groups.emplace_back(text.substr(b, pos - b));
    } else if (std::isalpha(static_cast<unsigned char>(text[pos])) || static_cast<unsigned char>(text[pos]) >= 0x80) {
      size_t b = pos;
      while (pos < text.size() && (std::isalpha(static_cast<unsigned char>(text[pos])) ||
                                   static_cast<unsigned char>(text[pos]) >= 0x80)) {
        ++pos;
      }
      words.emplace_back(text.substr(b, pos - b));
    } else {
      ++pos;
    }
  }
  if (groups.empty()) return 0;
  // The day starts at 1 because forms 13 to 16 have none: "03/2024" in form 14 is 1 March 2024.
  int day = 1, month = 0, yearValue = -1;
  bool twoDigitYear = false;
  if (named) {
    for (const auto& w : words) {
      // Weekdays and "de" name no month and are passed over: of "viernes, 5 de enero de 2024" only
      // "enero" sets it.
      if (int m = monthNamed(w)) month = m;
    }
    if (groups.size() < 2) return 0;
    // The cut keeps stoi in range however long the run of digits is. Three digits are kept, so
    // that a day typed as 100 does not turn into 10.
    day = std::stoi(groups[0].substr(0, 3));
    yearValue = std::stoi(groups[1].substr(0, 5));
    twoDigitYear = p.form == 7;
  } else {
    std::vector<DateElement> fields;
    std::vector<size_t> widths;
    for (DateElement e : p.elements) {
      if (e == DateElement::Separator) continue;
      fields.push_back(e);
      widths.push_back(e == DateElement::Year4 ? 4 : 2);
    }
    // One run of digits where several are expected: a form without
    // separators, or a date typed without them; split it by position.
    if (groups.size() == 1 && fields.size() > 1) {
      // With form 6 the widths are 2, 2 and 4: "05012024" splits into 05, 01 and 2024. "050124" is
      // two digits short, so the year's width drops to 2 and the split gives 05, 01 and 24, read
      // as 2024.
      std::string run = groups[0];
      size_t total = 0;
      for (size_t w : widths) total += w;
      if (run.size() != total) {
        // a four-digit year typed as two
        bool fixed = false;
        for (size_t i = 0; i < fields.size() && !fixed; ++i) {
          if (fields[i] == DateElement::Year4 && run.size() == total - 2) {
            widths[i] = 2;
            fixed = true;
          }
        }
        // With another length it is unclear where the parts begin, as in "5012024", so no date is
        // guessed.
        if (!fixed) return 0;
      }
      groups.clear();
      size_t at = 0;
      for (size_t w : widths) {
        groups.push_back(run.substr(at, w));
        at += w;
      }
    }
    if (groups.size() < fields.size()) return 0;
    for (size_t i = 0; i < fields.size(); ++i) {
      // Bounds the number before stoi, which throws when a value does not fit an int.
      if (groups[i].size() > 5) return 0;
      int v = std::stoi(groups[i]);
      switch (fields[i]) {
        case DateElement::Day: day = v; break;
        case DateElement::Month: month = v; break;
        case DateElement::Year2:
          yearValue = v;
          twoDigitYear = true;
          break;
        case DateElement::Year4:
          yearValue = v;
          // Judged by what was typed, not by the form: "24" in a four-digit form goes through the
          // two-digit window, "2024" stays as it is.
          twoDigitYear = groups[i].size() <= 2;
          break;
        default: break;
      }
    }
  }
  if (yearValue < 0) return 0;
  int y = windowYear(yearValue, twoDigitYear);
  // Impossible dates such as 31 February give 0 and are not carried into the next month. Mind the
  // order of arguments: year first here, month first in makeDate.
  if (!isValidDate(y, month, day)) return 0;
  return makeDate(month, day, y);
}

// ---------------------------------------------------------------- times

struct TimePicture {
  int form = 0;
  char separator = ':';
};

TimePicture parseTimePicture(std::string_view picture) {
  std::string_view s = picture.substr(1);
  TimePicture p;
  size_t pos = 0;
  if (pos + 1 < s.size() && s[pos] == '0' && isDigit(s[pos + 1])) ++pos;  // hours are zero-padded anyway
  p.form = readNumber(s, pos);
  if (p.form < 1 || p.form > 6) badPicture(picture);
  // A slash is no separator for times; it is left in place and the check for leftovers refuses the
  // picture.
  if (pos < s.size() && separatorOf(s[pos]) && s[pos] != '/') p.separator = separatorOf(s[pos++]);
  // "b" is accepted but changes nothing, since formatTime writes an empty time as blanks with or
  // without it.
  if (pos < s.size() && lowerAscii(s[pos]) == 'b') ++pos;
  if (pos != s.size()) badPicture(picture);
  return p;
}

std::string formatTimeWith(TimeNumber t, const TimePicture& p) {
  Hms h = toHms(t);
  std::string sep(1, p.separator);
  // Hours 0 and 12 both show as 12 and are told apart by AM and PM: 0:05 is "12:05AM", 13:05 is
  // "01:05PM".
  int hour12 = h.hours % 12 == 0 ? 12 : h.hours % 12;
  const char* xm = h.hours < 12 ? "AM" : "PM";
  switch (p.form) {
    case 1: return twoDigits(h.hours) + sep + twoDigits(h.minutes);
    case 2: return twoDigits(h.hours) + twoDigits(h.minutes);
    case 3: return twoDigits(hour12) + sep + twoDigits(h.minutes) + xm;
    case 4: return twoDigits(h.hours) + sep + twoDigits(h.minutes) + sep + twoDigits(h.seconds);
    case 5: return twoDigits(h.hours) + twoDigits(h.minutes) + twoDigits(h.seconds);
    // Form 6, the one left, since parseTimePicture lets through 1 to 6.
    default: return twoDigits(hour12) + sep + twoDigits(h.minutes) + sep + twoDigits(h.seconds) + xm;
  }
}

std::string formatTime(TimeNumber t, std::string_view picture) {
  TimePicture p = parseTimePicture(picture);
  // Zero and below mean no time. Every part is written with two digits, so formatting the time 1
  // gives the width of the blanks for the form.
  if (t <= 0) return std::string(formatTimeWith(1, p).size(), ' ');
  return formatTimeWith(t, p);
}

// Gathers runs of digits and an AM or PM mark and takes the runs as hours, minutes and seconds,
// whatever stands between them. Text that gives no valid time returns 0, which formatTime writes
// as blanks.
TimeNumber readTime(std::string_view text, const TimePicture& p) {
  std::vector<std::string> groups;
  bool am = false, pm = false;
  for (size_t pos = 0; pos < text.size();) {
    char c = text[pos];
    if (isDigit(c)) {
      size_t b = pos;
      while (pos < text.size() && isDigit(text[pos])) ++pos;
      if (groups.size() < 4) groups.emplace_back(text.substr(b, pos - b));
      continue;
    }
    char l = lowerAscii(c);
    if ((l == 'a' || l == 'p') && pos + 1 < text.size() && lowerAscii(text[pos + 1]) == 'm') {
      (l == 'a' ? am : pm) = true;
      pos += 2;
      continue;
    }
    ++pos;
  }
  if (groups.empty()) return 0;
  if (groups.size() == 1 && groups[0].size() > 2) {  // hhmm or hhmmss without separators
    std::string run = groups[0];
    // Three or five digits do not split evenly into pairs, so "930" gives 0 while "0930" is read
    // as 9:30.
    if (run.size() != 4 && run.size() != 6) return 0;
    groups.clear();
    for (size_t i = 0; i < run.size(); i += 2) groups.push_back(run.substr(i, 2));
  }
  for (const auto& g : groups) {
    // Keeps the runs short enough for stoi; values too high for a clock are refused further down.
    if (g.size() > 3) return 0;
  }
  int h = std::stoi(groups[0]);
  int m = groups.size() > 1 ? std::stoi(groups[1]) : 0;
  // Forms 1 to 3 show no seconds, so seconds typed there are dropped.
  int s = groups.size() > 2 && p.form != 1 && p.form != 2 && p.form != 3 ? std::stoi(groups[2]) : 0;
  if (am || pm) {
    if (h < 1 || h > 12) return 0;
    // 12 counts as 0 before the half day is added: 12 AM is hour 0, 12 PM is 12 and 3 PM is 15.
    h = h % 12 + (pm ? 12 : 0);
  }
  if (h > 23 || m > 59 || s > 59) return 0;
  return makeTime(h, m, s);
}

// ---------------------------------------------------------------- patterns

std::string_view patternBody(std::string_view picture) {
  // The pattern stands between two letters p, as in "p##/##p". The length test keeps a lone "p"
  // from serving as both.
  if (picture.size() < 2 || lowerAscii(picture.back()) != 'p') badPicture(picture);
  return picture.substr(1, picture.size() - 2);
}

// Puts the digits of the whole part into the slots '#' and '<' and copies the other characters.
// 905 in "p<#/##p" fills four slots from "0905" and gives " 9/05"; with '#' in the first slot it
// would be "09/05".
std::string formatPattern(const Decimal& value, std::string_view picture) {
  std::string_view body = patternBody(picture);
  size_t slots = 0;
  for (char c : body) slots += c == '#' || c == '<';
  std::string digits = value.abs().integral().toString();
  // Too many digits for the slots fill the field with '#', as in formatNumber.
  if (digits.size() > slots) return std::string(charLength(body), '#');
  digits.insert(0, slots - digits.size(), '0');
  std::string out;
  size_t next = 0;
  bool leading = true;
  for (char c : body) {
    if (c == '#' || c == '<') {
      char d = digits[next++];
      // Leading zeros end at the first other digit or at the first '#', which shows its digit even
      // when that is 0. From there on '<' shows zeros too.
      if (d != '0' || c == '#') leading = false;
      out += c == '<' && leading ? ' ' : d;
    } else {
      out += c;
    }
  }
  return out;
}

// Returns text, not a number, so that leading zeros survive. If text and pattern are equally long,
// digits are taken at the slots alone: "8-123" in "p8-###p" gives "123". Otherwise all digits of
// the text are taken.
std::string readPattern(std::string_view text, std::string_view picture) {
  std::string_view body = patternBody(picture);
  std::string digits;
  if (charLength(text) == charLength(body)) {
    size_t pos = 0;
    for (char c : body) {
      // Continuation bytes of the pattern are skipped, so that one turn of the loop is one
      // character in both strings and an accented letter does not shift the slots after it.
      if (utf8::isContinuation(static_cast<unsigned char>(c))) continue;
      size_t start = pos;
      utf8::decode(text, pos);
      if ((c == '#' || c == '<') && pos == start + 1 && isDigit(text[start])) digits += text[start];
    }
    return digits;
  }
  for (char c : text) {
    if (isDigit(c)) digits += c;
  }
  return digits;
}

// ---------------------------------------------------------------- strings

size_t stringWidth(std::string_view picture) {
  size_t pos = 1;
  int n = readNumber(picture, pos);
  // Nothing may follow the width: "s20" gives 20, while "s" and "s20x" throw.
  if (n < 0 || pos != picture.size()) badPicture(picture);
  return size_t(n);
}

}  // namespace

std::string format(const Decimal& value, std::string_view picture) {
  picture = withoutAt(picture);
  switch (kindOf(picture)) {
    case 'n': return formatNumber(value, parseNumberPicture(picture));
    // For dates and times the value is a day or time number; its fraction is dropped before the
    // conversion.
    case 'd': return formatDate(DayNumber(value.integral().toInt64()), picture);
    case 't': return formatTime(TimeNumber(value.integral().toInt64()), picture);
    case 'p': return formatPattern(value, picture);
    case 's': return fit(value.toString(), stringWidth(picture));
    default: badPicture(picture);
  }
}

// Dates and times go straight to their formatters; the other pictures go through Decimal and the
// overload above, which also refuses unknown ones.
std::string format(int64_t value, std::string_view picture) {
  picture = withoutAt(picture);
  switch (kindOf(picture)) {
    case 'd': return formatDate(DayNumber(value), picture);
    case 't': return formatTime(TimeNumber(value), picture);
    default: return format(Decimal(value), picture);
  }
}

std::string format(std::string_view text, std::string_view picture) {
  picture = withoutAt(picture);
  if (kindOf(picture) == 's') return fit(text, stringWidth(picture));
  // With a picture that is not for strings, the text is first turned into a number, so a date
  // picture expects a day number here, not a written date.
  return format(numberFromText(text), picture);
}

Decimal deformatNumber(std::string_view text, std::string_view picture) {
  picture = withoutAt(picture);
  switch (kindOf(picture)) {
    case 'n': return readAmount(text, parseNumberPicture(picture));
    case 'd': return Decimal(int64_t{deformatDate(text, picture)});
    case 't': return Decimal(int64_t{deformatTime(text, picture)});
    case 'p': {
      std::string digits = readPattern(text, picture);
      // A text without usable digits counts as zero; the parser is not given an empty string.
      return digits.empty() ? Decimal() : Decimal::parse(digits);
    }
    // stringWidth is called for its check alone, so that a malformed picture throws here just as
    // it does in format.
    case 's': stringWidth(picture); return numberFromText(text);
    default: badPicture(picture);
  }
}

DayNumber deformatDate(std::string_view text, std::string_view picture) {
  picture = withoutAt(picture);
  if (kindOf(picture) != 'd') badPicture(picture);
  return readDate(text, parseDatePicture(picture));
}

TimeNumber deformatTime(std::string_view text, std::string_view picture) {
  picture = withoutAt(picture);
  if (kindOf(picture) != 't') badPicture(picture);
  return readTime(text, parseTimePicture(picture));
}

// The result is the value as text: a date or time picture gives the day or time number, "0" if the
// text could not be read. A pattern keeps its leading zeros here, which deformatNumber does not
// promise.
std::string deformat(std::string_view text, std::string_view picture) {
  picture = withoutAt(picture);
  switch (kindOf(picture)) {
    case 'n': return deformatNumber(text, picture).toString();
    case 'd': return std::to_string(deformatDate(text, picture));
    case 't': return std::to_string(deformatTime(text, picture));
    case 'p': return readPattern(text, picture);
    case 's': stringWidth(picture); return std::string(text);
    default: badPicture(picture);
  }
}

}  // namespace tolv
