// The moves of values between record members and a statement of the SQLite
// connection without a Value on the way (a Value copies a text once more each
// way and is built and taken apart for every column): the table managers bind
// and read every column of every row they post or fetch, the balances' read
// takes hundreds of thousands of lines. Internal to the stand-in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
//
// The statement remembers what each parameter holds: a row that binds a
// parameter to what it already holds (the empty texts, zeros and dates a
// posting repeats row after row) leaves the engine's binding as it is. A
// text is bound from the statement's own copy of it, so no binding points
// at memory the caller may change or free.
class NativeStatement {
 public:
  enum class Type { Null, Integer, Real, Text, Blob };

  bool bindNull(int index);
  bool bindInteger(int index, int64_t value);
  bool bindReal(int index, double value);
  bool bindText(int index, std::string_view text);

  // The current row's column `index` (0-based).
  Type columnType(int index) const;
  int64_t columnInteger(int index) const;
  double columnReal(int index) const;
  // Valid until the next step or read of the same column.
  std::string_view columnText(int index) const;

 protected:
  NativeStatement(sqlite3* db, sqlite3_stmt* stmt);
  ~NativeStatement() = default;
  bool bound(int rc);
  // A parameter bound another way: what it holds is no longer known.
  void forget(int index) {
    if (index >= 0 && static_cast<size_t>(index) < held_.size()) held_[static_cast<size_t>(index)].kind = Held::Unknown;
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_;
  EngineError error_;

 private:
  struct Held {
    enum Kind : uint8_t { Unknown, Null, Integer, Real, Text } kind = Unknown;
    int64_t bits = 0;  // the integer, or the real's bits
    std::string text;  // the text the engine's binding points at
  };
  Held& held(int index);
  std::vector<Held> held_;  // by parameter index, sized once: the engine keeps pointers into it
};

// The statement as the SQLite engine's; nullptr for a statement the
// connection answers itself (or another engine's).
NativeStatement* nativeStatement(Statement& statement);
const NativeStatement* nativeStatement(const Statement& statement);

}  // namespace tolv::db
