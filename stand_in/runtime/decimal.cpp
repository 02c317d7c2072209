// Fixed-point decimals on 128-bit units. Intermediate products and scaled
// dividends can pass 128 bits even when the result fits, so those two
// operations work on a 256-bit magnitude and round once, at the end.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/runtime/values.h"

namespace tolv {
namespace {

using i128 = __int128;
using u128 = unsigned __int128;

constexpr u128 kMaxUnits = ~u128{0} >> 1;  // the magnitude a Decimal may hold
constexpr int kMaxScale = Decimal::kMaxPrecision;

constexpr u128 computePow10(int n) {
  u128 v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// 10^0 .. 10^38, the powers a 128-bit magnitude can hold: every assignment
// checks its precision against one, so they are looked up, not multiplied.
struct Pow10Table {
  u128 value[39];
  constexpr Pow10Table() : value() {
    for (int i = 0; i < 39; ++i) value[i] = computePow10(i);
  }
};
constexpr Pow10Table kPow10;

constexpr u128 pow10(int n) { return n >= 0 && n < 39 ? kPow10.value[n] : computePow10(n); }

u128 magnitude(i128 v) { return v < 0 ? u128(0) - u128(v) : u128(v); }

std::string digitsOf(u128 m) {
  if (m == 0) return "0";
  char buf[48];
  int n = 0;
  while (m != 0) {
    buf[n++] = char('0' + int(m % 10));
    m /= 10;
  }
  std::string out;
  out.reserve(n);
  while (n > 0) out += buf[--n];
  return out;
}

[[noreturn]] void overflow(const std::string& what) { throw DecimalOverflow("decimal overflow: " + what); }

i128 signedUnits(u128 m, bool negative, const char* what) {
  if (m > kMaxUnits) overflow(what);
  return negative ? -i128(m) : i128(m);
}

u128 scaleUp(u128 m, int n, const char* what) {
  for (int i = 0; i < n; ++i) {
    if (m > kMaxUnits / 10) overflow(what);
    m *= 10;
  }
  return m;
}

// Divides by 10^n, rounding half away from zero (on the magnitude) or cutting.
u128 scaleDown(u128 m, int n, bool round) {
  if (n <= 0) return m;
  if (n > 38) return 0;
  u128 d = pow10(n);
  u128 q = m / d, r = m % d;
  if (round && r >= d / 2 + (d % 2)) ++q;  // d is even for n >= 1
  return q;
}

// ---- 256-bit magnitudes, for products and scaled dividends

struct U256 {
  uint64_t limb[4] = {0, 0, 0, 0};  // little endian

  static U256 of(u128 v) {
    U256 x;
    x.limb[0] = uint64_t(v);
    x.limb[1] = uint64_t(v >> 64);
    return x;
  }
  bool fits128() const { return limb[2] == 0 && limb[3] == 0; }
  u128 low128() const { return (u128(limb[1]) << 64) | limb[0]; }
  bool isZero() const { return (limb[0] | limb[1] | limb[2] | limb[3]) == 0; }
};

// x * k; false when the product passes 256 bits.
bool mulSmall(U256& x, uint64_t k) {
  u128 carry = 0;
  for (auto& l : x.limb) {
    u128 p = u128(l) * k + carry;
    l = uint64_t(p);
    carry = p >> 64;
  }
  return carry == 0;
}

bool mulPow10(U256& x, int n) {
  constexpr uint64_t kChunk = 10000000000000000000ull;  // 10^19
  while (n >= 19) {
    if (!mulSmall(x, kChunk)) return false;
    n -= 19;
  }
  uint64_t rest = 1;
  for (int i = 0; i < n; ++i) rest *= 10;
  return rest == 1 || mulSmall(x, rest);
}

// x / k in place; returns the remainder.
uint64_t divSmall(U256& x, uint64_t k) {
  u128 rem = 0;
  for (int i = 3; i >= 0; --i) {
    u128 cur = (rem << 64) | x.limb[i];
    x.limb[i] = uint64_t(cur / k);
    rem = cur % k;
  }
  return uint64_t(rem);
}

U256 mul(u128 a, u128 b) {
  uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64), b0 = uint64_t(b), b1 = uint64_t(b >> 64);
  u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
  u128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
  u128 lo = (mid << 64) | uint64_t(p00);
  u128 hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  U256 x;
  x.limb[0] = uint64_t(lo);
  x.limb[1] = uint64_t(lo >> 64);
  x.limb[2] = uint64_t(hi);
  x.limb[3] = uint64_t(hi >> 64);
  return x;
}

// x / 10^n rounded half away from zero.
U256 roundPow10(U256 x, int n) {
  if (n <= 0) return x;
  constexpr uint64_t kChunk = 10000000000000000000ull;
  int cut = n - 1;
  while (cut >= 19) {
    divSmall(x, kChunk);
    cut -= 19;
  }
  uint64_t rest = 1;
  for (int i = 0; i < cut; ++i) rest *= 10;
  if (rest > 1) divSmall(x, rest);
  uint64_t firstDropped = divSmall(x, 10);
  if (firstDropped >= 5) {
    for (auto& l : x.limb)
      if (++l != 0) break;
  }
  return x;
}

// x / d with the remainder, d > 0 and below 2^127.
U256 divide(const U256& x, u128 d, u128& remainder) {
  U256 q;
  u128 r = 0;
  if (x.fits128()) {
    u128 v = x.low128();
    remainder = v % d;
    return U256::of(v / d);
  }
  for (int bit = 255; bit >= 0; --bit) {
    r = (r << 1) | ((x.limb[bit / 64] >> (bit % 64)) & 1);
    if (r >= d) {
      r -= d;
      q.limb[bit / 64] |= uint64_t{1} << (bit % 64);
    }
  }
  remainder = r;
  return q;
}

int compareMagnitudes(u128 a, int sa, u128 b, int sb) {
  int s = sa > sb ? sa : sb;
  U256 x = U256::of(a), y = U256::of(b);
  mulPow10(x, s - sa);  // at most 2^127 * 10^31: always inside 256 bits
  mulPow10(y, s - sb);
  for (int i = 3; i >= 0; --i) {
    if (x.limb[i] != y.limb[i]) return x.limb[i] < y.limb[i] ? -1 : 1;
  }
  return 0;
}

void checkScale(int scale) {
  if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("decimal scale out of range: " + std::to_string(scale));
}

// The value at another scale: more decimals are exact, fewer are rounded
// half away from zero or cut toward zero.
Decimal rescaled(const Decimal& d, int scale, bool round) {
  checkScale(scale);
  u128 m = magnitude(d.units());
  m = scale >= d.scale() ? scaleUp(m, scale - d.scale(), "rescaling") : scaleDown(m, d.scale() - scale, round);
  return Decimal::fromUnits(signedUnits(m, d.isNegative(), "rescaling"), scale);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Decimal::Decimal(int64_t whole) : units_(whole) {}

Decimal::Decimal(int precision, int scale) : precision_(precision), scale_(scale), declared_(true) {
  if (precision < 1 || precision > kMaxPrecision || scale < 0 || scale > precision) {
    throw std::invalid_argument("invalid DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale) + ")");
  }
}

Decimal::Decimal(const Decimal&) = default;

Decimal Decimal::parse(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  auto bad = [&]() -> Decimal { throw std::invalid_argument("not a number: \"" + std::string(text) + "\""); };
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  u128 m = 0;
  int digits = 0, scale = 0, significant = 0;
  bool point = false, roundUp = false, dropped = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '.') {
      if (point) return bad();
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return bad();
    ++digits;
    if (point && scale == kMaxScale) {
      if (!dropped) roundUp = c >= '5';
      dropped = true;
      continue;
    }
    if (m != 0 || c != '0') ++significant;
    if (significant > 38) overflow("\"" + std::string(text) + "\" has too many digits");
    m = m * 10 + u128(c - '0');
    if (point) ++scale;
  }
  if (digits == 0) return bad();
  if (roundUp) ++m;
  Decimal d;
  d.units_ = signedUnits(m, negative, "number too large");
  d.scale_ = scale;
  return d;
}

Decimal Decimal::fromUnits(__int128 units, int scale) {
  checkScale(scale);
  Decimal d;
  d.units_ = signedUnits(magnitude(units), units < 0, "units out of range");
  d.scale_ = scale;
  return d;
}

Decimal Decimal::fromDouble(double value, int scale) {
  checkScale(scale);
  if (!std::isfinite(value)) overflow("not a finite number");
  // The shortest text that reads back as the same double is the value as a
  // person wrote it (1234.565, not 1234.5649999...), so rounding that text
  // gives what the person expects.
  // Most stored amounts are a whole number of units at the column's scale
  // but for the binary noise of the double (1210.37 is 1210.369999...).
  // There the units come from one multiplication, which gives what the text
  // would: with p = v * 10^s rounded to a double, |p| < 2^50 and p within
  // 2^-10 of the integer k, the exact v * 10^s is within 2^-10 + ulp(p)/2
  // <= 2^-10 + 2^-4 of k; the shortest text is within ulp(v)/2 of v, which
  // is at most 2^-53 |v| and so, times 10^s, below 2^-3; reading the text
  // rounds it at 31 decimals (at most 0.05 units below scale 31, none at it). In
  // all, the text times 10^s is less than half a unit from k, so rounding it
  // to s decimals gives k, as the multiplication does.
  if (scale <= 22) {
    static constexpr double kScale[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double p = value * kScale[scale];  // 10^s up to 10^22 is exact as a double
    if (std::fabs(p) < 0x1p50) {
      const double k = std::nearbyint(p);
      if (std::fabs(p - k) <= 0x1p-10) return fromUnits(static_cast<i128>(static_cast<int64_t>(k)), scale);
    }
  }
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (res.ec != std::errc()) overflow("number too large");
  return parse(std::string_view(buf, res.ptr - buf)).rounded(scale);
}

Decimal& Decimal::assign(const Decimal& value) {
  if (!declared_) {
    units_ = value.units_;
    scale_ = value.scale_;
    precision_ = value.precision_;
    declared_ = value.declared_;
    return *this;
  }
  // A value of the same scale (a record cleared or copied) needs no rounding.
  if (value.scale_ == scale_) {
    if (magnitude(value.units_) >= pow10(precision_)) {
      overflow(value.toString() + " does not fit DECIMAL(" + std::to_string(precision_) + "," + std::to_string(scale_) + ")");
    }
    units_ = value.units_;
    return *this;
  }
  Decimal r = value.rounded(scale_);
  if (magnitude(r.units_) >= pow10(precision_)) {
    overflow(value.toString() + " does not fit DECIMAL(" + std::to_string(precision_) + "," + std::to_string(scale_) + ")");
  }
  units_ = r.units_;
  return *this;
}

Decimal& Decimal::assignCut(const Decimal& value) {
  if (!declared_) return assign(value);
  return assign(value.cut(scale_));
}

Decimal& Decimal::assignResult(const Decimal& value) { return assign(value); }

Decimal Decimal::rounded(int scale) const { return rescaled(*this, scale, true); }
Decimal Decimal::cut(int scale) const { return rescaled(*this, scale, false); }

Decimal Decimal::abs() const {
  Decimal d;
  d.units_ = units_ < 0 ? -units_ : units_;
  d.scale_ = scale_;
  return d;
}

Decimal Decimal::operator-() const {
  Decimal d;
  d.units_ = -units_;
  d.scale_ = scale_;
  return d;
}

int64_t Decimal::toInt64() const {
  i128 whole = cut(0).units_;
  if (whole > std::numeric_limits<int64_t>::max() || whole < std::numeric_limits<int64_t>::min()) {
    overflow(toString() + " is out of the integer range");
  }
  return int64_t(whole);
}

double Decimal::toDouble() const {
  // Units and the power of ten both held exactly by a double: one division,
  // correctly rounded, gives the same double as reading the text back.
  constexpr i128 kExact = i128(1) << 53;
  if (scale_ <= 22 && units_ < kExact && units_ > -kExact) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return static_cast<double>(units_) / kPow10[scale_];
  }
  return std::strtod(toString().c_str(), nullptr);
}

std::string Decimal::toString() const {
  std::string digits = digitsOf(magnitude(units_));
  if (scale_ > 0) {
    if (digits.size() <= size_t(scale_)) digits.insert(0, size_t(scale_) + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale_, 1, '.');
  }
  if (units_ < 0) digits.insert(0, 1, '-');
  return digits;
}

std::string Decimal::toShortString() const {
  std::string s = toString();
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
  __int128 sum;
  if (a.scale_ == b.scale_) {
    // The same scale (a running total): the units add as they are.
    if (__builtin_add_overflow(a.units_, b.units_, &sum) || magnitude(sum) > kMaxUnits) overflow("sum too large");
    Decimal d;
    d.units_ = sum;
    d.scale_ = s;
    return d;
  }
  Decimal x = a.rounded(s), y = b.rounded(s);
  if (__builtin_add_overflow(x.units_, y.units_, &sum) || magnitude(sum) > kMaxUnits) overflow("sum too large");
  Decimal d;
  d.units_ = sum;
  d.scale_ = s;
  return d;
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  int full = a.scale_ + b.scale_;
  int scale = full < kMaxScale ? full : kMaxScale;
  bool negative = (a.units_ < 0) != (b.units_ < 0);
  // Factors of at most 63 bits (amounts times rates) give an exact product
  // of at most 126 bits at the full scale.
  constexpr u128 kSmall = u128{1} << 63;
  if (full <= kMaxScale && magnitude(a.units_) < kSmall && magnitude(b.units_) < kSmall) {
    const u128 m = magnitude(a.units_) * magnitude(b.units_);
    Decimal d;
    d.units_ = negative ? -__int128(m) : __int128(m);
    d.scale_ = full;
    return d;
  }
  U256 product = mul(magnitude(a.units_), magnitude(b.units_));
  // Keep the exact scale when the product fits; otherwise give up the least
  // significant decimals, one at a time, before reporting an overflow.
  for (;;) {
    U256 r = roundPow10(product, full - scale);
    if (r.fits128() && r.low128() <= kMaxUnits) {
      Decimal d;
      d.units_ = negative ? -__int128(r.low128()) : __int128(r.low128());
      d.scale_ = scale;
      return d;
    }
    if (scale == 0) overflow("product too large");
    --scale;
  }
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.units_ == 0) overflow("division by zero");
  int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
  if (scale < 10) scale = 10;
  // a/b at `scale` decimals = a.units * 10^(scale + sb - sa) / b.units.
  U256 dividend = U256::of(magnitude(a.units_));
  if (!mulPow10(dividend, scale + b.scale_ - a.scale_)) overflow("quotient too large");
  u128 divisor = magnitude(b.units_), rem = 0;
  U256 q = divide(dividend, divisor, rem);
  if (rem >= divisor - rem) {  // 2 * rem >= divisor, without overflow
    for (auto& l : q.limb)
      if (++l != 0) break;
  }
  if (!q.fits128() || q.low128() > kMaxUnits) overflow("quotient too large");
  Decimal d;
  bool negative = (a.units_ < 0) != (b.units_ < 0);
  d.units_ = negative ? -__int128(q.low128()) : __int128(q.low128());
  d.scale_ = scale;
  return d;
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  bool na = a.units_ < 0, nb = b.units_ < 0;
  if (a.units_ == 0 && b.units_ == 0) return std::strong_ordering::equal;
  if (na != nb) return na ? std::strong_ordering::less : std::strong_ordering::greater;
  int c = compareMagnitudes(magnitude(a.units_), a.scale_, magnitude(b.units_), b.scale_);
  if (na) c = -c;
  return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}

}  // namespace tolv
