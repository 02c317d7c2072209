// The runtime's fixed-point decimal: exact base-10 DECIMAL(p,s) values and
// the overflow they raise instead of wrapping. Pure and thread-safe.
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolv {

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
  // A declared value always fits its own precision, so one of the same
  // scale and no wider fits this one as it stands: the copy of a record
  // (every Clear is one) needs neither rounding nor a check.
  Decimal& operator=(const Decimal& value) {
    if (declared_ && value.declared_ && value.scale_ == scale_ && value.precision_ <= precision_) {
      units_ = value.units_;
      return *this;
    }
    if (this != &value) assign(value);
    return *this;
  }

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

}  // namespace tolv
