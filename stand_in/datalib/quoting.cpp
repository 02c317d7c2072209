// The quoting helpers through which outside values enter SQL text, and the
// check of table and column names taken from outside.
#include <stdexcept>

#include "platform/datalib.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv {

namespace {

// Letters, digits and "_" only: a name that cannot change a statement.
bool plainName(std::string_view name) {
  // Refusing the empty name here also guarantees that front() below has a character to read.
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    // std::isalnum is undefined for negative values, which a plain char above 127 can be, hence
    // the cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '_')) return false;
  }
  return !std::isdigit(static_cast<unsigned char>(name.front()));
}

Ymd checkedDate(DayNumber date) {
  Ymd ymd = toYmd(date);
  // Throws instead of returning text, so a bad day number never reaches a statement. The upper
  // year limit also keeps the year at four digits, since digits() pads but does not cut.
  if (date < 0 || ymd.year < 1801 || ymd.year > 9999 || !isValidDate(ymd.year, ymd.month, ymd.day))
    throw std::invalid_argument("day number " + std::to_string(date) + " is not a date");
  return ymd;
}

std::string digits(int value, int width) {
  std::string text = std::to_string(value);
  // digits(7, 2) gives "07". The max with 0 stops a number wider than the width from becoming a
  // huge unsigned count.
  return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), '0') + text;
}

}  // namespace

std::string sqlText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  for (char c : text) {
    if (c == '\0') continue;  // a NUL would end the statement early
    out += c;
    // A quote inside the text is doubled, so D'or becomes 'D''or' and does not close the literal.
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

std::string sqlDate(DayNumber date) {
  // Day 0 stands for no date and becomes an unquoted NULL before checkedDate could refuse it.
  if (date == 0) return "NULL";
  Ymd ymd = checkedDate(date);
  return "'" + digits(ymd.year, 4) + digits(ymd.month, 2) + digits(ymd.day, 2) + "'";
}

std::string sqlDateIso(DayNumber date) {
  if (date == 0) return "NULL";
  Ymd ymd = checkedDate(date);
  return "'" + digits(ymd.year, 4) + "-" + digits(ymd.month, 2) + "-" + digits(ymd.day, 2) + "'";
}

std::string sqlNumber(const Decimal& value) { return value.toString(); }

std::string sqlNumber(int64_t value) { return std::to_string(value); }

std::optional<std::string> checkedTableName(std::string_view table) {
  // A dictionary match returns the dictionary's own spelling, not the caller's.
  if (const db::TableMeta* meta = findTable(table); meta && sql::sameWord(meta->sqlName, table)) return meta->sqlName;
  if (!plainName(table)) return std::nullopt;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (connection && connection->tableExists(table)) return std::string(table);
  return std::nullopt;
}

std::optional<std::string> checkedColumnName(std::string_view table, std::string_view column) {
  if (const db::TableMeta* meta = findTable(table); meta && sql::sameWord(meta->sqlName, table)) {
    int index = meta->columnIndex(column);
    if (index >= 0 && sql::sameWord(meta->columns[index].name, column)) return meta->columns[index].name;
  }
  // Reached also when the dictionary knows the table but not the column; the engine is then asked,
  // with both names checked first.
  if (!plainName(table) || !plainName(column)) return std::nullopt;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (connection && connection->columnExists(table, column)) return std::string(column);
  return std::nullopt;
}

}  // namespace tolv
