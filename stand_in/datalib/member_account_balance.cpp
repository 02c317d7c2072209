// BANCO_CTA_CLIENTE_FECHA:SALDO and its daily form: a member account's
// balance as the sum of the voucher lines posted to it. Amounts are summed
// as whole cents, so the balance is exact whatever the number of lines.
#include <algorithm>
#include <cmath>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"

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
    const DayNumber date = query->value(0).asDate();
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

bool MemberAccountBalances::read(int16_t accountType, DayNumber from, DayNumber to) {
  accounts_.clear();
  from_ = from;
  to_ = to;
  clearDataError();
  if (to < from) return true;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return false;
  // The lines one by one, summed here: the engine's grouping compares every
  // date through its collation and made the read three times as slow as
  // the lines themselves. The index on account, member and date hands them
  // over account by account, so the last account found is looked up first.
  std::unique_ptr<db::Statement> query = connection->prepare(
      "SELECT I.Id_Cta_Banco, I.Id_Cliente, I.Fecha, ROUND(I.Importe * 100)"
      " FROM Cbtes_Items I JOIN Cbtes C ON C.Id_Trans = I.Id_Trans"
      " JOIN Bancos_Ctas B ON B.Id_Cta_Banco = I.Id_Cta_Banco"
      " WHERE B.Id_Bco_Cta_Tipo = ? AND I.Fecha <= ? AND C.Id_Estado_Cbte <> 3");
  if (!query) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", connection->lastError()));
    return false;
  }
  query->bind(1, db::Value(accountType));
  query->bind(2, db::Value::date(to));
  std::pair<int32_t, int32_t> lastKey{0, 0};
  Lines* last = nullptr;
  while (query->step()) {
    const std::pair<int32_t, int32_t> key{static_cast<int32_t>(query->value(0).asInteger()),
                                          static_cast<int32_t>(query->value(1).asInteger())};
    if (!last || key != lastKey) {
      last = &accounts_[key];
      lastKey = key;
    }
    const DayNumber date = query->value(2).asDate();
    const int64_t cents = std::llround(query->value(3).asReal());
    if (date < from)
      last->opening += cents;
    else
      last->days.emplace_back(date, cents);
  }
  if (query->failed()) {
    datalib::keepError(datalib::engineFailure(DataOperation::Read, "CBTES_ITEMS", query->error()));
    accounts_.clear();
    return false;
  }
  for (auto& [key, lines] : accounts_) std::sort(lines.days.begin(), lines.days.end());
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
