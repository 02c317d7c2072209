// The SQL object and the statement functions XRESP, XRESP2 and XRESP_ROWSET.
#include "platform/datalib.h"
#include "platform/dictionary/xrespuesta.h"
#include "platform/runtime/text.h"
#include "stand_in/datalib/datalib_internal.h"
#include "stand_in/sqlite/sql_tokenizer.h"

namespace tolv {

thread_local SQLODBCCLASS SQL;

std::string columnText(const db::ResultColumn& column, const db::Value& value) {
  if (value.isNull()) return "";
  if (!column.type) return value.asText();
  switch (*column.type) {
    case db::ColumnType::Date: {
      DayNumber date = value.asDate();
      return date ? db::Value::date(date).asText() : value.asText();
    }
    case db::ColumnType::Decimal:
      // A decimal column answers with its scale, as the engine's decimals do.
      if (value.type() == db::Value::Type::Text) return value.asText();
      return value.asDecimal(column.scale).toString();
    default:
      return value.asText();
  }
}

namespace {

// Whether the text is one statement as it stands, as splitStatements would
// give it: no ";" that could end it, no comment, and a keyword first. A text
// run once per row (a lookup with bound values) is then neither tokenized
// nor copied piece by piece.
bool isOneStatement(std::string_view text) {
  if (text.find(';') != text.npos || text.find("--") != text.npos || text.find("/*") != text.npos) return false;
  const size_t first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == text.npos) return false;
  const char c = text[first];
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // N'...' is a literal, not a word.
  return letter && !(first + 1 < text.size() && text[first + 1] == '\'');
}

// Runs every statement of the text but the last; the last one is prepared
// and bound, ready to step. nullptr on a failure, kept in `error`. With
// `cached`, the connection keeps the statement for the next run of the same
// text (a text with bound values, run once per row).
std::shared_ptr<db::Statement> prepareLast(db::Connection& connection, std::string_view text,
                                           const std::vector<db::Value>& parameters, DataError& error,
                                           bool cached = false) {
  std::vector<std::string> pieces;
  if (isOneStatement(text)) {
    pieces.emplace_back(text);
  } else {
    pieces = sql::splitStatements(text);
    if (pieces.empty()) pieces.emplace_back();
  }
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (!connection.execute(pieces[i])) {
      error = datalib::engineFailure(DataOperation::Execute, "", connection.lastError());
      return nullptr;
    }
  }
  std::shared_ptr<db::Statement> statement =
      cached ? connection.prepareCached(pieces.back()) : std::shared_ptr<db::Statement>(connection.prepare(pieces.back()));
  if (!statement) {
    error = datalib::engineFailure(DataOperation::Execute, "", connection.lastError());
    return nullptr;
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!statement->bind(static_cast<int>(i) + 1, parameters[i])) {
      error = datalib::engineFailure(DataOperation::Execute, "", statement->error());
      return nullptr;
    }
  }
  return statement;
}

}  // namespace

SQLODBCCLASS::SQLODBCCLASS() = default;
SQLODBCCLASS::~SQLODBCCLASS() = default;

void SQLODBCCLASS::Close() {
  statement_.reset();
  pending_ = false;
}

int SQLODBCCLASS::EXEC(std::string_view text, const std::vector<db::Value>& parameters) {
  Close();
  row_.clear();
  columns_.clear();
  error_ = {};
  connection_ = threadConnection();
  if (!connection_) {
    error_ = lastDataError();
    return error_.code;
  }
  statement_ = prepareLast(*connection_, text, parameters, error_);
  if (!statement_) {
    datalib::keepError(error_);
    return error_.code;
  }
  // The first step runs the statement (all of it, for one that changes rows).
  pending_ = statement_->step();
  for (int i = 0; i < statement_->columnCount(); ++i) columns_.push_back(statement_->column(i));
  if (!pending_) {
    if (statement_->failed()) {
      error_ = datalib::engineFailure(DataOperation::Execute, "", statement_->error());
      statement_.reset();
      datalib::keepError(error_);
      return error_.code;
    }
    statement_.reset();
  }
  clearDataError();
  return 0;
}

int SQLODBCCLASS::NEXT() {
  if (!statement_) return kErrRecordNotAvailable;
  if (!pending_ && !statement_->step()) {
    if (statement_->failed()) {
      error_ = datalib::engineFailure(DataOperation::Read, "", statement_->error());
      statement_.reset();
      datalib::keepError(error_);
      return error_.code;
    }
    // The end: the last row stays for COL.
    statement_.reset();
    return kErrRecordNotAvailable;
  }
  pending_ = false;
  const int count = statement_->columnCount();
  row_.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) row_[static_cast<size_t>(i)] = statement_->value(i);
  return 0;
}

std::string SQLODBCCLASS::COL(int n) const {
  if (n < 1 || static_cast<size_t>(n) > row_.size()) return "";
  const db::ResultColumn& column = static_cast<size_t>(n) <= columns_.size() ? columns_[static_cast<size_t>(n) - 1]
                                                                            : db::ResultColumn{};
  return columnText(column, row_[static_cast<size_t>(n) - 1]);
}

Decimal SQLODBCCLASS::COLNUMBER(int n) const {
  if (n >= 1 && static_cast<size_t>(n) <= row_.size() && static_cast<size_t>(n) <= columns_.size()) {
    const db::ResultColumn& column = columns_[static_cast<size_t>(n) - 1];
    const db::Value& value = row_[static_cast<size_t>(n) - 1];
    const bool number = value.type() == db::Value::Type::Integer || value.type() == db::Value::Type::Real;
    if (number && column.type == db::ColumnType::Decimal) {
      // COL's text of it is this decimal written out, which reads back as it
      // stands while it has at most 38 digits.
      Decimal decimal = value.asDecimal(column.scale);
      const __int128 units = decimal.units();
      constexpr __int128 kLimit = static_cast<__int128>(10000000000000000000ull) * 10000000000000000000ull;  // 10^38
      if (units < kLimit && units > -kLimit) return decimal;
    }
  }
  return numberFromText(COL(n));
}

std::string SQLODBCCLASS::FETCH(int n, std::string_view text, const std::vector<db::Value>& parameters) {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) {
    error_ = lastDataError();
    return "";
  }
  DataError error;
  std::shared_ptr<db::Statement> statement = prepareLast(*connection, text, parameters, error, !parameters.empty());
  if (!statement) {
    error_ = error;
    datalib::keepError(error);
    return "";
  }
  std::string answer;
  if (!statement->step()) {
    if (statement->failed()) {
      error_ = datalib::engineFailure(DataOperation::Execute, "", statement->error());
      datalib::keepError(error_);
    } else {
      clearDataError();
    }
  } else {
    clearDataError();
    if (n >= 1 && n <= statement->columnCount())
      answer = columnText(statement->column(n - 1), statement->value(n - 1));
  }
  statement->reset();  // a kept statement left on a row would hold its read open
  return answer;
}

std::string SQLODBCCLASS::FETCH(std::string_view text, int n, const std::vector<db::Value>& parameters) {
  return FETCH(n, text, parameters);
}

namespace {

int answer(FileManager& table, std::string_view text, const std::vector<db::Value>& parameters, bool allRows) {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) {
    table.TakeAnswer({});
    return lastDataError().code;
  }
  DataError error;
  // A text with bound values runs once per row of its caller: kept prepared.
  std::shared_ptr<db::Statement> statement = prepareLast(*connection, text, parameters, error, !parameters.empty());
  std::vector<std::vector<std::string>> rows;
  if (statement) {
    while (statement->step()) {
      std::vector<std::string> row;
      for (int i = 0; i < statement->columnCount(); ++i)
        row.push_back(columnText(statement->column(i), statement->value(i)));
      rows.push_back(std::move(row));
      if (!allRows) break;
    }
    if (statement->failed()) error = datalib::engineFailure(DataOperation::Execute, "", statement->error());
    statement->reset();  // a kept statement left on a row would hold its read open
  }
  if (error.code) {
    // Never the previous statement's answer.
    table.TakeAnswer({});
    datalib::keepError(error);
    return error.code;
  }
  table.TakeAnswer(std::move(rows));
  clearDataError();
  return 0;
}

}  // namespace

int XRESP(std::string_view statement, const std::vector<db::Value>& parameters) {
  return answer(ACCESS_XRESPUESTA, statement, parameters, false);
}

int XRESP2(std::string_view statement, const std::vector<db::Value>& parameters) {
  return answer(ACCESS_XRESPUESTA2, statement, parameters, false);
}

int XRESP_ROWSET(std::string_view statement, const std::vector<db::Value>& parameters) {
  return answer(ACCESS_XRESPUESTA, statement, parameters, true);
}

}  // namespace tolv
