// The moves of values between record members and a statement of the SQLite
// connection without a Value on the way (a Value copies a text once more each
// way and is built and taken apart for every column): the table managers bind
// and read every column of every row they post or fetch, the balances' read
// takes hundreds of thousands of lines. Internal to the stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tolv::db {

// Binds the text to parameter `index` (1-based). False when the statement is
// not one of SQLite's or the engine refused the binding: the caller then
// binds a Value, which records the engine's error.
bool bindText(Statement& statement, int index, std::string_view text);
// The current row's column `index` (0-based) into `into` when it holds a
// text; false (and `into` untouched) for another type or another engine.
bool readText(const Statement& statement, int index, std::string& into);

// A statement of the SQLite connection seen as the engine's own: looked up
// once per row (nativeStatement), then each column bound or read directly.
// A binding the engine refuses is kept in the statement's error(), as
// Statement::bind() keeps it.
class NativeStatement {
 public:
  enum class Type { Null, Integer, Real, Text, Blob };

  bool bindNull(int index);
  bool bindInteger(int index, int64_t value);
  bool bindReal(int index, double value);
  // The text is not copied: it must stay as it is until the statement has
  // been stepped and unbind() called.
  bool bindTextInPlace(int index, std::string_view text);
  // Every binding back to NULL, so that no binding points at a text that
  // changes afterwards.
  void unbind();

  // The current row's column `index` (0-based).
  Type columnType(int index) const;
  int64_t columnInteger(int index) const;
  double columnReal(int index) const;
  // Valid until the next step or read of the same column.
  std::string_view columnText(int index) const;

 protected:
  NativeStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
  ~NativeStatement() = default;
  bool bound(int rc);

  sqlite3* db_;
  sqlite3_stmt* stmt_;
  EngineError error_;
};

// The statement as the SQLite engine's; nullptr for a statement the
// connection answers itself (or another engine's).
NativeStatement* nativeStatement(Statement& statement);
const NativeStatement* nativeStatement(const Statement& statement);

}  // namespace tolv::db
