// The moves of values between record members and a statement of the SQLite
// connection without a Value on the way (a Value copies a text once more each
// way and is built and taken apart for every column): the table managers bind
// and read every column of every row they post or fetch, the balances' read
// takes hundreds of thousands of lines. Internal to the stand-in.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "platform/database.h"

namespace tolv::db {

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
  // The type of the engine's type code.
  static Type typeOf(int engineType) {
    switch (engineType) {
      case SQLITE_INTEGER:
        return Type::Integer;
      case SQLITE_FLOAT:
        return Type::Real;
      case SQLITE_NULL:
        return Type::Null;
      case SQLITE_BLOB:
        return Type::Blob;
      default:
        return Type::Text;
    }
  }

  bool bindNull(int index) {
    const Held* h = heldAt(index);
    return (h && h->kind == Held::Null) || bindNullNow(index);
  }
  bool bindInteger(int index, int64_t value) {
    const Held* h = heldAt(index);
    return (h && h->kind == Held::Integer && h->bits == value) || bindIntegerNow(index, value);
  }
  bool bindReal(int index, double value) {
    const Held* h = heldAt(index);
    return (h && h->kind == Held::Real && h->bits == bitsOf(value)) || bindRealNow(index, value);
  }
  bool bindText(int index, std::string_view text) {
    const Held* h = heldAt(index);
    return (h && h->kind == Held::Text && h->text == text) || bindTextNow(index, text);
  }

  // What a parameter's value was made from, as its binder tells it (a
  // decimal's units, a day number): a binder that finds its value's source
  // held binds nothing and makes nothing (no double, no date text) for a
  // row that repeats the one before. Any binding of another value forgets
  // the source; `source` 0 is none.
  bool holdsSource(int index, uint32_t source, __int128 key) const {
    const Held* h = heldAt(index);
    return h && h->kind != Held::Unknown && source != 0 && h->source == source && h->sourceKey == key;
  }
  // After a binding of the value made from the source succeeded.
  void keepSource(int index, uint32_t source, __int128 key) {
    if (Held* h = heldAt(index); h && h->kind != Held::Unknown) {
      h->source = source;
      h->sourceKey = key;
    }
  }

  // The current row's column `index` (0-based) as the engine holds it: one
  // call to find it, then its reads cost next to nothing (a read of many
  // rows reads every column this way). Valid until the next step.
  class Cell {
   public:
    Type type() const { return typeOf(sqlite3_value_type(value_)); }
    int64_t integer() const { return sqlite3_value_int64(value_); }
    double real() const { return sqlite3_value_double(value_); }
    std::string_view text() const {
      const unsigned char* text = sqlite3_value_text(value_);
      if (!text) return {};
      return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(value_))};
    }
    // The cell as Statement::value gives its column.
    Value value() const;

   private:
    friend class NativeStatement;
    Cell() = default;
    explicit Cell(sqlite3_value* value) : value_(value) {}
    sqlite3_value* value_ = nullptr;
  };
  Cell cell(int index) const;

  // A read handed over row by row inside the engine's own loop, instead of
  // a step out of the engine and a look-up of each cell per row: the text's
  // condition calls tolv_take_row(?, expressions...), the parameter bound to
  // the sink with bindRowSink. The function gives the sink the row's
  // expressions and holds for no row, so one step reads the whole table and
  // the statement returns nothing. A sink that answers false stops the read:
  // the step fails.
  class RowSink {
   public:
    // At most kMaxRowCells cells, valid during the call.
    virtual bool take(const Cell* cells, int count) = 0;

   protected:
    ~RowSink() = default;
  };
  static constexpr int kMaxRowCells = 16;
  static constexpr const char* kTakeRowFunction = "tolv_take_row";
  bool bindRowSink(int index, RowSink& sink);
  // The function itself, registered on every connection.
  static void takeRow(sqlite3_context* context, int count, sqlite3_value** values);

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
    uint32_t source = 0;     // what the value was made from (see holdsSource), 0 for nothing known
    int64_t bits = 0;        // the integer, or the real's bits
    __int128 sourceKey = 0;
    std::string text;  // the text the engine's binding points at
  };
  Held* heldAt(int index) {
    return static_cast<unsigned>(index) < held_.size() ? &held_[static_cast<size_t>(index)] : nullptr;
  }
  const Held* heldAt(int index) const {
    return static_cast<unsigned>(index) < held_.size() ? &held_[static_cast<size_t>(index)] : nullptr;
  }
  static int64_t bitsOf(double value) {
    int64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }
  bool bindNullNow(int index);
  bool bindIntegerNow(int index, int64_t value);
  bool bindRealNow(int index, double value);
  bool bindTextNow(int index, std::string_view text);
  std::vector<Held> held_;  // by parameter index, sized once: the engine keeps pointers into it
};

// The statement as the SQLite engine's; nullptr for a statement the
// connection answers itself (or another engine's).
NativeStatement* nativeStatement(Statement& statement);
const NativeStatement* nativeStatement(const Statement& statement);

// The statements run while it lives read one snapshot of the database:
// outside a transaction it holds a deferred (read) one; inside one it does
// nothing, the transaction already gives one.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Connection& connection);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Connection* connection_ = nullptr;
};

}  // namespace tolv::db
