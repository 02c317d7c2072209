// BANCO_CTA_CLIENTE_FECHA:SALDO and its daily form: a member account's
// balance as the sum of the voucher lines posted to it. Amounts are summed
// as whole cents, so the balance is exact whatever the number of lines.
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>
#include <cmath>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"
#include "stand_in/sqlite/sqlite_functions.h"
#include "stand_in/sqlite/statement_texts.h"

namespace tolv {

namespace {

// The lines that make up a member account's balance, dated up to the bound
// date; the caller adds what it selects and groups.
constexpr const char* kLines =
    " FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans"
    " WHERE I.Id_Cta_Banco = ? AND I.Id_Cliente = ? AND I.Fecha <= ? AND C.Id_Estado_Cbte <> 3";

// A sum of cents read back as a decimal of 2 places.
Decimal cents(const db::Value& value) {
  return Decimal::fromUnits(static_cast<__int128>(std::llround(value.asReal())), 2);
}

std::unique_ptr<db::Statement> prepared(const std::string& text, int32_t member, int32_t account, DayNumber date) {
  clearDataError();
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return nullptr;
  std::unique_ptr<db::Statement> statement = connection->prepare(text);
  if (!statement) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", connection->lastError()));
    return nullptr;
  }
  statement->bind(1, db::Value(account));
  statement->bind(2, db::Value(member));
  statement->bind(3, db::Value::date(date));
  return statement;
}

// The first day from `from` to `to` whose date the date collation puts at
// or after the text, which is at or before the date of `to`: a line dated
// so counts in that day's balance and every later one ("Fecha <= day"). A
// date with a time of day after midnight is the next day's; the dates of
// the days rise with the days, so the search halves the period.
DayNumber firstDayAtOrAfter(std::string_view text, DayNumber from, DayNumber to) {
  DayNumber low = from, high = to;
  char date[16];
  while (low < high) {
    const DayNumber middle = low + (high - low) / 2;
    const int length = datalib::dateText(middle, date);
    if (sqlite::compareDigits(text, std::string_view(date, static_cast<size_t>(length))) <= 0)
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

}  // namespace

Decimal BANCO_CTA_CLIENTE_FECHA_SALDO(int32_t member, int32_t account, DayNumber date) {
  Decimal balance(21, 2);
  std::unique_ptr<db::Statement> query =
      prepared(std::string("SELECT SUM(ROUND(I.Importe * 100))") + kLines, member, account, date);
  if (!query) return balance;
  if (query->step()) balance = cents(query->value(0));
  if (query->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", query->error()));
    return Decimal(21, 2);
  }
  return balance;
}

std::vector<Decimal> BANCO_CTA_CLIENTE_SALDOS_DIARIOS(int32_t member, int32_t account, DayNumber from, DayNumber to) {
  std::vector<Decimal> balances;
  if (to < from) {
    clearDataError();
    return balances;
  }
  // Every line up to the period's end, summed per day: the days before the
  // period only add to its opening balance.
  std::unique_ptr<db::Statement> query = prepared(
      std::string("SELECT I.Fecha, SUM(ROUND(I.Importe * 100))") + kLines + " GROUP BY I.Fecha ORDER BY I.Fecha",
      member, account, to);
  if (!query) return balances;
  balances.assign(static_cast<size_t>(to - from + 1), Decimal(21, 2));
  Decimal running(21, 2);
  DayNumber day = from;  // the first day whose balance is not yet set
  while (query->step()) {
    // The group's date as the WHERE compared it: one with a time of day
    // counts from the first day whose date is not before it.
    const db::Value fecha = query->value(0);
    const DayNumber date =
        fecha.type() == db::Value::Type::Text ? firstDayAtOrAfter(fecha.asText(), from, to) : fecha.asDate();
    for (; day < date && day <= to; ++day) balances[static_cast<size_t>(day - from)] = running;
    running += cents(query->value(1));
  }
  if (query->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", query->error()));
    return {};
  }
  for (; day <= to; ++day) balances[static_cast<size_t>(day - from)] = running;
  return balances;
}

namespace {

// ROUND(x) of the engine's functions on x, a line's amount times 100 as the
// engine multiplied it: exact in decimals, half away from zero. An amount of
// whole cents but for the binary noise of its double (all of them, as the
// table managers write them) is the nearest whole number; any other goes
// the function's own way. False for a value the function refuses.
bool roundedCents(const db::NativeStatement::Cell& cell, int64_t& cents) {
  switch (cell.type()) {
    case db::NativeStatement::Type::Null:
      cents = 0;
      return true;
    case db::NativeStatement::Type::Integer:
      cents = cell.integer();
      return true;
    case db::NativeStatement::Type::Real:
    case db::NativeStatement::Type::Text:
    case db::NativeStatement::Type::Blob:
      break;
  }
  const double x = cell.real();
  if (std::fabs(x) < 0x1p50) {
    const double k = std::nearbyint(x);
    if (std::fabs(x - k) <= 0x1p-10) {
      cents = static_cast<int64_t>(k);
      return true;
    }
  }
  try {
    cents = std::llround(sqlite::decimalOfReal(x).rounded(0).toDouble());
  } catch (const std::runtime_error&) {
    return false;  // the function's overflow
  }
  return true;
}

// A line's date: whether it is on or before the bound ("I.Fecha <= bound"
// as the engine compares a date column: NULL never holds, a number sorts
// before any text, a blob after it, two texts compare through the date
// collation) and the first day of the period whose balance counts it: the
// balance at a day takes the lines whose date is on or before that day's
// date by the same comparison, so a line written with a time of day after
// midnight counts from the next day, and any other text from the first day
// that the collation puts at or after it. A date written as the table
// managers write it ('yyyy-mm-dd', as the bound is) compares byte by byte,
// which is what its digits give; the lines of a run fall on a few dates, so
// the days of those dates are kept once worked out.
class DateReader {
 public:
  DateReader(std::string bound, DayNumber from, DayNumber to)
      : bound_(std::move(bound)), boundDigits_(digitsOf(bound_)), from_(from), to_(to) {}

  // false when the line is past the bound.
  bool read(const db::NativeStatement::Cell& cell, DayNumber& day) {
    switch (cell.type()) {
      case db::NativeStatement::Type::Null:
      case db::NativeStatement::Type::Blob:
        return false;
      case db::NativeStatement::Type::Integer:
      case db::NativeStatement::Type::Real:
        day = cell.value().asDate();
        return true;
      case db::NativeStatement::Type::Text:
        break;
    }
    const std::string_view text = cell.text();
    if (boundDigits_ >= 0) {
      if (const int32_t digits = digitsOf(text); digits >= 0) {
        Known& known = known_[static_cast<size_t>(digits) % kKnown];
        if (known.digits != digits) {
          const int year = digits / 10000, month = digits / 100 % 100, date = digits % 100;
          known.day = isValidDate(year, month, date) ? makeDate(month, date, year) : 0;
          known.digits = digits;
        }
        if (known.day != 0) {
          day = known.day;
          return digits <= boundDigits_;
        }
      }
    }
    if (sqlite::compareDigits(text, bound_) > 0) return false;
    day = firstDayAtOrAfter(text, from_, to_);
    return true;
  }

 private:
  // 'yyyy-mm-dd' of ASCII digits as the number yyyymmdd, which orders as the
  // text does; -1 for any other text.
  static int32_t digitsOf(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return -1;
    static constexpr size_t kAt[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    int32_t digits = 0;
    for (size_t i : kAt) {
      const unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
      if (d > 9) return -1;
      digits = digits * 10 + static_cast<int32_t>(d);
    }
    return digits;
  }

  struct Known {
    int32_t digits = -1;
    DayNumber day = 0;  // 0 for digits that are no day of the calendar
  };
  static constexpr size_t kKnown = 512;
  std::string bound_;
  int32_t boundDigits_;
  DayNumber from_, to_;
  std::vector<Known> known_ = std::vector<Known>(kKnown);
};

// An integer column as the engine would match it with an integer key: the
// integer, or a real that is one; nullopt for NULL, a text or a fraction.
std::optional<int64_t> integerKey(const db::NativeStatement::Cell& cell) {
  const db::NativeStatement::Type type = cell.type();
  if (type == db::NativeStatement::Type::Integer) return cell.integer();
  if (type == db::NativeStatement::Type::Real) {
    const double value = cell.real();
    if (std::fabs(value) < 0x1p62 && std::nearbyint(value) == value) return static_cast<int64_t>(value);
  }
  return std::nullopt;
}

// The vouchers whose lines count ("JOIN Cbtes C ON C.Id_Trans = I.Id_Trans
// WHERE C.Id_Estado_Cbte <> 3": a voucher that exists, in a state that is
// not 3 and not NULL), one bit per voucher number from the lowest to the
// highest: a line then finds its voucher without a look-up in the engine.
// Numbers too sparse for that (more than 64 bits a voucher) are left to the
// engine's join.
class CountedVouchers {
 public:
  // false when the engine failed (the reason in `error`).
  bool read(db::Connection& connection, db::EngineError& error) {
    std::unique_ptr<db::Statement> range =
        connection.prepare("SELECT MIN(Id_Trans), MAX(Id_Trans), COUNT(*) FROM Cbtes");
    if (!range) return fail(connection.lastError(), error);
    if (!range->step()) return range->failed() ? fail(range->error(), error) : true;
    const int64_t count = range->value(2).asInteger();
    if (count == 0) {
      usable_ = true;  // no voucher: no line counts
      return true;
    }
    first_ = range->value(0).asInteger();
    const int64_t span = range->value(1).asInteger() - first_ + 1;
    if (span <= 0 || span > 64 * std::max<int64_t>(count, 4096)) return true;
    bits_.assign(static_cast<size_t>((span + 63) / 64), 0);
    std::unique_ptr<db::Statement> states = connection.prepare("SELECT Id_Trans, Id_Estado_Cbte FROM Cbtes");
    if (!states) return fail(connection.lastError(), error);
    const db::NativeStatement* native = db::nativeStatement(*states);
    if (!native) return true;
    using Type = db::NativeStatement::Type;
    while (states->step()) {
      const int64_t id = native->cell(0).integer();
      const db::NativeStatement::Cell state = native->cell(1);
      bool counts = false;
      switch (state.type()) {
        case Type::Null:
          break;
        case Type::Integer:
          counts = state.integer() != 3;
          break;
        case Type::Real:
          counts = state.real() != 3.0;
          break;
        case Type::Text:
        case Type::Blob:
          counts = true;  // never equal to a number
          break;
      }
      const int64_t at = id - first_;
      if (counts && at >= 0 && at < span) bits_[static_cast<size_t>(at / 64)] |= uint64_t{1} << (at % 64);
    }
    if (states->failed()) return fail(states->error(), error);
    usable_ = true;
    return true;
  }

  bool usable() const { return usable_; }
  bool counts(int64_t id) const {
    const int64_t at = id - first_;
    return at >= 0 && at / 64 < static_cast<int64_t>(bits_.size()) &&
           (bits_[static_cast<size_t>(at / 64)] >> (at % 64) & 1) != 0;
  }

 private:
  static bool fail(const db::EngineError& engine, db::EngineError& error) {
    error = engine;
    return false;
  }

  bool usable_ = false;
  int64_t first_ = 0;
  std::vector<uint64_t> bits_;
};

// The lines as the engine hands them over: whether the voucher counts (only
// when the engine joined it), voucher, account, member, date and amount
// times 100; each one that counts added to its account's cents (the balances'
// map of (account, member) to lines).
template <class Accounts>
class LineSums final : public db::NativeStatement::RowSink {
 public:
  LineSums(Accounts& accounts, DayNumber from, DayNumber to, const std::unordered_set<int64_t>& ofType,
           const CountedVouchers& vouchers, std::string bound)
      : accounts_(accounts), from_(from), ofType_(ofType), vouchers_(vouchers), dates_(std::move(bound), from, to) {}

  bool overflowed() const { return overflowed_; }

  bool take(const db::NativeStatement::Cell* cells, int count) override {
    using Type = db::NativeStatement::Type;
    // Joined by the engine, the first value says whether the voucher counts.
    if (count == 6) {
      if (cells[0].type() != Type::Integer || cells[0].integer() == 0) return true;
      ++cells;
    } else if (count != 5) {
      return false;
    }
    if (vouchers_.usable()) {
      const std::optional<int64_t> voucher = integerKey(cells[0]);
      if (!voucher) return true;
      if (voucher != lastVoucher_) {
        lastVoucher_ = voucher;
        lastCounts_ = vouchers_.counts(*voucher);
      }
      if (!lastCounts_) return true;
    }
    const std::optional<int64_t> account = integerKey(cells[1]);
    if (!account) return true;
    if (account != lastAccount_) {
      lastAccount_ = account;
      lastOfType_ = ofType_.count(*account) != 0;
    }
    if (!lastOfType_) return true;
    DayNumber date = 0;
    if (!dates_.read(cells[3], date)) return true;
    // The member as "Id_Cliente = ?" matches it: a line of no member, or of
    // one that is no whole number, is no member's.
    const std::optional<int64_t> member = integerKey(cells[2]);
    if (!member) return true;
    const std::pair<int32_t, int32_t> key{static_cast<int32_t>(*account), static_cast<int32_t>(*member)};
    if (!last_ || key != lastKey_) {
      flush();
      last_ = &accounts_[key];
      lastKey_ = key;
    }
    int64_t cents = 0;
    if (!roundedCents(cells[4], cents)) {
      overflowed_ = true;
      return false;
    }
    if (date < from_)
      last_->opening += cents;
    else
      pending_.emplace_back(date, cents);
    return true;
  }

  // The lines of the account last read join the account's: the lines come
  // account by account, so each account's grow once rather than line by line.
  void flush() {
    if (last_ && !pending_.empty()) last_->days.insert(last_->days.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 private:
  Accounts& accounts_;
  DayNumber from_;
  const std::unordered_set<int64_t>& ofType_;
  const CountedVouchers& vouchers_;
  DateReader dates_;
  std::optional<int64_t> lastAccount_, lastVoucher_;
  bool lastOfType_ = false, lastCounts_ = false, overflowed_ = false;
  std::pair<int32_t, int32_t> lastKey_{0, 0};
  typename Accounts::mapped_type* last_ = nullptr;
  std::vector<std::pair<DayNumber, int64_t>> pending_;  // the days' lines of last_ not yet in it
};

}  // namespace

bool MemberAccountBalances::read(int16_t accountType, DayNumber from, DayNumber to) {
  accounts_.clear();
  from_ = from;
  to_ = to;
  clearDataError();
  if (to < from) return true;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return false;
  const db::Value bound = db::Value::date(to);
  if (bound.isNull()) return true;  // "Fecha <= NULL" holds for no line
  auto failed = [&](const db::EngineError& engine) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", engine));
    accounts_.clear();
    return false;
  };
  // The reads below see one state of the database, as one statement would.
  const db::ReadSnapshot snapshot(*connection);

  // The accounts of the type, by number.
  std::unordered_set<int64_t> ofType;
  {
    std::unique_ptr<db::Statement> accounts =
        connection->prepare("SELECT Id_Cta_Banco FROM Bancos_Ctas WHERE Id_Bco_Cta_Tipo = ?");
    if (!accounts) return failed(connection->lastError());
    accounts->bind(1, db::Value(accountType));
    const db::NativeStatement* native = db::nativeStatement(*accounts);
    if (!native) return failed(db::EngineError{1, "the balances are read from SQLite only"});
    while (accounts->step())
      if (std::optional<int64_t> id = integerKey(native->cell(0))) ofType.insert(*id);
    if (accounts->failed()) return failed(accounts->error());
  }
  CountedVouchers vouchers;
  {
    db::EngineError engine;
    if (!vouchers.read(*connection, engine)) return failed(engine);
  }

  // The lines one by one, summed here: the engine's grouping compares every
  // date through its collation and made the read three times as slow as
  // the lines themselves. The voucher's state, the account's type, the
  // bound on the date and the rounding of each line to cents are applied
  // here too, as the joins, the date collation and the engine's ROUND apply
  // them: a call of the collation per line cost the engine as much again as
  // reading the line, each join a third more. The engine hands each line
  // over within its own loop (a step per line cost as much as reading it).
  // When the engine joins the vouchers itself, a first value says whether
  // the line's voucher counts.
  std::unique_ptr<db::Statement> query = connection->prepare(
      vouchers.usable() ? "SELECT 0 FROM Cbtes_Items I"
                          " WHERE tolv_take_row(?, I.Id_Trans, I.Id_Cta_Banco, I.Id_Cliente, I.Fecha, I.Importe * 100)"
                        : "SELECT 0 FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans"
                          " WHERE tolv_take_row(?, C.Id_Estado_Cbte <> 3, I.Id_Trans, I.Id_Cta_Banco, I.Id_Cliente,"
                          " I.Fecha, I.Importe * 100)");
  if (!query) return failed(connection->lastError());
  db::NativeStatement* native = db::nativeStatement(*query);
  if (!native) return failed(db::EngineError{1, "the balances are read from SQLite only"});
  LineSums<decltype(accounts_)> sums(accounts_, from, to, ofType, vouchers, bound.asText());
  if (!native->bindRowSink(1, sums)) return failed(query->error());
  while (query->step()) {
  }
  sums.flush();
  if (sums.overflowed()) return failed(db::EngineError{1, "Arithmetic overflow error."});
  if (query->failed()) return failed(query->error());
  // The lines of an account mostly come in date order already.
  for (auto& [key, lines] : accounts_)
    if (!std::is_sorted(lines.days.begin(), lines.days.end())) std::sort(lines.days.begin(), lines.days.end());
  return true;
}

std::vector<Decimal> MemberAccountBalances::daily(int32_t member, int32_t account) const {
  std::vector<Decimal> balances;
  if (to_ < from_) return balances;
  balances.reserve(static_cast<size_t>(to_ - from_ + 1));
  auto found = accounts_.find({account, member});
  int64_t running = found == accounts_.end() ? 0 : found->second.opening;
  size_t next = 0;
  for (DayNumber day = from_; day <= to_; ++day) {
    if (found != accounts_.end())
      for (; next < found->second.days.size() && found->second.days[next].first == day; ++next)
        running += found->second.days[next].second;
    balances.push_back(Decimal::fromUnits(running, 2));
  }
  return balances;
}

}  // namespace tolv
