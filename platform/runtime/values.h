// The runtime's values: fixed-point decimals, day and time numbers, the
// fixed-length string helpers, pictures (format/deformat) and code page 1252.
//
// Everything here is pure and thread-safe, except the clock, which is one
// process-wide setting (tests fix it once, before they start threads).
// Text is UTF-8; every width and position counts characters, never bytes.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolv {

// ---------------------------------------------------------------- Decimal

// Raised when a value does not fit its declared precision or the 128-bit
// range, and on division by zero. Never wrapped silently.
class DecimalOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// Exact base-10 fixed point, DECIMAL(p,s) with p up to 31 and 0 <= s <= p.
// A Decimal built with a declared precision and scale keeps them: assigning
// another value to it with assign() rounds half away from zero (or cuts, with
// assignCut) to its scale and checks that the result fits its precision.
// Results of arithmetic are unconstrained (precision 31) and carry the scale
// the operation needs: + and - the larger scale, * the sum of the scales
// (rounded back to 31 digits of scale at most, and to fewer when the exact
// product would not fit 128 bits), / max(s1, s2, 10) decimals, rounded half
// away from zero.
class Decimal {
 public:
  static constexpr int kMaxPrecision = 31;

  Decimal() = default;                           // 0, DECIMAL(31,0) unconstrained
  Decimal(int64_t whole);                        // NOLINT: integers convert implicitly
  Decimal(int whole) : Decimal(int64_t{whole}) {}  // NOLINT
  // Every other integer type converts exactly too (a ULONG, a size_t), so
  // that no integer argument is ambiguous between the two above.
  Decimal(long long whole) : Decimal(int64_t(whole)) {}  // NOLINT
  Decimal(unsigned whole) : Decimal(int64_t{whole}) {}   // NOLINT
  Decimal(unsigned long whole) : Decimal(fromUnits(static_cast<__int128>(whole), 0)) {}       // NOLINT
  Decimal(unsigned long long whole) : Decimal(fromUnits(static_cast<__int128>(whole), 0)) {}  // NOLINT
  Decimal(int precision, int scale);             // a declared, zero-valued DECIMAL(p,s)
  // Copying builds a twin (declaration included). Assigning is assign(): a
  // declared target keeps its precision and scale, so `amount = a * b`
  // rounds into a DECIMAL(15,2) as the runtime's assignment does; an
  // undeclared target takes the value as it is.
  Decimal(const Decimal&);
  Decimal& operator=(const Decimal& value);

  // Parses "-1234.56", "+3", ".5", " 12 " (surrounding blanks allowed).
  // Throws std::invalid_argument for anything else; see numberFromText for
  // the runtime's lenient reading.
  static Decimal parse(std::string_view text);
  // From raw units: value = units / 10^scale.
  static Decimal fromUnits(__int128 units, int scale);
  // From a binary double (REAL columns only), rounded to `scale` decimals.
  static Decimal fromDouble(double value, int scale);

  int precision() const { return precision_; }
  int scale() const { return scale_; }
  bool declared() const { return declared_; }
  __int128 units() const { return units_; }

  // Keeps this value's declared precision and scale: rounds half away from
  // zero (assign) or cuts toward zero (assignCut), then checks the precision.
  Decimal& assign(const Decimal& value);
  Decimal& assignCut(const Decimal& value);
  Decimal& operator=(int64_t whole) { return assign(Decimal(whole)); }

  // A copy rounded (half away from zero) or cut to `scale` decimals.
  Decimal rounded(int scale) const;
  Decimal cut(int scale) const;
  // The runtime's INT(): cut toward zero to a whole number (2.7 -> 2, -2.7 -> -2).
  Decimal integral() const { return cut(0); }

  bool isZero() const { return units_ == 0; }
  bool isNegative() const { return units_ < 0; }
  Decimal abs() const;
  Decimal operator-() const;

  // Whole part as an integer (cut toward zero); throws when out of range.
  int64_t toInt64() const;
  double toDouble() const;
  // Plain text: optional "-", digits, and "." with exactly scale() decimals
  // when scale() > 0 ("-1234.50"). No grouping, no leading "+".
  std::string toString() const;
  // Plain text without trailing fractional zeros ("1234.5", "3").
  std::string toShortString() const;

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return assignResult(*this + b); }
  Decimal& operator-=(const Decimal& b) { return assignResult(*this - b); }
  Decimal& operator*=(const Decimal& b) { return assignResult(*this * b); }
  Decimal& operator/=(const Decimal& b) { return assignResult(*this / b); }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  Decimal& assignResult(const Decimal& value);  // assign() when declared, else take as is

  __int128 units_ = 0;
  int precision_ = kMaxPrecision;
  int scale_ = 0;
  bool declared_ = false;
};

// ---------------------------------------------------------------- dates and times

// Day number: days since 28 December 1800 (1 January 1801 is 4, 1 January
// 2000 is 72687); 0 is "no date". Time number: hundredths of a second since
// midnight plus 1 (midnight is 1); 0 is "no time".
using DayNumber = int32_t;
using TimeNumber = int32_t;

// The runtime's DATE(month, day, year): months past 12 or below 1 roll the
// year, day 0 is the last day of the previous month, days past the month's
// end roll forward. Returns 0 for years outside 1801..9999.
DayNumber makeDate(int month, int day, int year);
// The calendar date of a day number; 0 (or negative) gives 0/0/0.
int yearOf(DayNumber d);
int monthOf(DayNumber d);
int dayOf(DayNumber d);
struct Ymd {
  int year = 0, month = 0, day = 0;
};
Ymd toYmd(DayNumber d);
bool isValidDate(int year, int month, int day);
// A date as a person types it on the host's command line: yyyy-mm-dd,
// dd/mm/yyyy or yyyymmdd, a day of the calendar (years 1801..9999); blank
// or "0" is no date (0). nullopt for anything else: a bare day number is
// refused, since "20240315" would otherwise be a day far past the calendar.
std::optional<DayNumber> readTypedDate(std::string_view text);
int daysInMonth(int year, int month);
// 0 = Sunday ... 6 = Saturday, as the runtime's day % 7.
int dayOfWeek(DayNumber d);

TimeNumber makeTime(int hours, int minutes, int seconds, int hundredths = 0);
struct Hms {
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};
Hms toHms(TimeNumber t);

// The clock. today() and clockTime() read the injectable source: the system
// clock in local time unless a test fixed it.
struct DateTime {
  DayNumber date = 0;
  TimeNumber time = 0;
};
using ClockSource = std::function<DateTime()>;
void setClock(ClockSource source);  // empty function: back to the system clock
void fixClock(DayNumber date, TimeNumber time);
DayNumber today();
TimeNumber clockTime();

// ---------------------------------------------------------------- strings

// Number of characters (code points) of a UTF-8 text.
size_t charLength(std::string_view text);
// Trailing blanks removed (the runtime's CLIP).
std::string clip(std::string_view text);
// Leading blanks removed.
std::string trimLeft(std::string_view text);
// The text with every NUL shown as "<NUL>": a text that is shown or handed
// on as a C string is never cut at a NUL that came from a file.
std::string visibleNuls(std::string_view text);
// Why a line read from a file of code page 1252 is no text: "" when it holds
// no control character (a tab is text), otherwise "tiene un carácter de
// control (código N): no es un archivo de texto en la página de códigos 1252
// (¿está en UTF-16?)", as a file saved in UTF-16 has a NUL in every other byte.
std::string controlCharacterProblem(std::string_view line);
// Both.
std::string trim(std::string_view text);
std::string upper(std::string_view text);  // ASCII and Latin-1 letters
std::string lower(std::string_view text);
// Alignment in exactly `width` characters, cut or padded with blanks.
// left: leading blanks removed, padded/cut on the right. right: trailing
// blanks removed, padded on the left, cut keeping the leftmost characters.
// centre: both removed, centred (an odd blank goes to the right).
std::string alignLeft(std::string_view text, size_t width);
std::string alignRight(std::string_view text, size_t width);
std::string alignCentre(std::string_view text, size_t width);
// Exactly `width` characters: cut, or padded with blanks on the right,
// without touching leading blanks (a STRING(n) field's content).
std::string fit(std::string_view text, size_t width);
// 1-based substring of `length` characters (the runtime's SUB); positions
// outside the text give what is inside, possibly empty.
std::string sub(std::string_view text, long start, long length);
// The runtime's NUMERIC(): an optional sign, digits, at most one point,
// surrounding blanks allowed; an empty or blank text is not numeric.
bool isNumeric(std::string_view text);
// A text read as a number: the numeric value, or 0 when it is not numeric.
Decimal numberFromText(std::string_view text);
// Integer reads of a text (0 when not numeric; decimals cut).
int64_t longFromText(std::string_view text);

// Fixed-size integer assignment with the runtime's wrap-around.
uint8_t toByte(int64_t v);     // BYTE: 258 -> 2
int16_t toShort(int64_t v);    // SHORT
uint16_t toUShort(int64_t v);  // USHORT
int32_t toLong(int64_t v);     // LONG
uint32_t toULong(int64_t v);   // ULONG

// ---------------------------------------------------------------- pictures

// format(value, picture) and deformat(text, picture) as the runtime's
// pictures produce them (written without the leading "@"; case-insensitive
// picture letter). Number pictures (N), dates (D, the value is a day
// number), times (T, a time number), strings (S) and patterns (P...P).
// An unknown picture throws std::invalid_argument naming it.
std::string format(const Decimal& value, std::string_view picture);
std::string format(int64_t value, std::string_view picture);
inline std::string format(int value, std::string_view picture) { return format(int64_t{value}, picture); }
inline std::string format(unsigned value, std::string_view picture) { return format(int64_t{value}, picture); }
inline std::string format(long long value, std::string_view picture) { return format(int64_t(value), picture); }
inline std::string format(unsigned long value, std::string_view picture) { return format(Decimal(value), picture); }
inline std::string format(unsigned long long value, std::string_view picture) { return format(Decimal(value), picture); }
// A text formatted through a picture: S pictures align it; for number, date,
// time and pattern pictures the text is read as a number first.
std::string format(std::string_view text, std::string_view picture);
inline std::string format(const char* text, std::string_view picture) { return format(std::string_view(text), picture); }

// The value of a formatted text: for N pictures the number, for D the day
// number (0 for a blank or impossible date), for T the time number, for S the
// text, for P the digits. deformatNumber/Date/Time give the typed value.
std::string deformat(std::string_view text, std::string_view picture);
Decimal deformatNumber(std::string_view text, std::string_view picture);
DayNumber deformatDate(std::string_view text, std::string_view picture);
TimeNumber deformatTime(std::string_view text, std::string_view picture);

// ---------------------------------------------------------------- code page 1252

// UTF-8 to Windows-1252. A character that 1252 cannot hold becomes one
// `replacement` character, so widths never shift.
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Windows-1252 to UTF-8. The five bytes 1252 leaves undefined map to the
// C1 control characters of the same value.
std::string cp1252ToUtf8(std::string_view cp1252);
// True when every character of the UTF-8 text exists in 1252.
bool fitsCp1252(std::string_view utf8);

}  // namespace tolv
