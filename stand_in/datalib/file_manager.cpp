// The table managers of the dictionary's tables, the relation managers' view
// for processes, and the moves between record members and SQL values.
#include <algorithm>
#include <cstring>

#include "platform/datalib.h"
#include "stand_in/datalib/datalib_internal.h"
#include "stand_in/sqlite/statement_texts.h"
#include "platform/runtime/text.h"

namespace tolv {

namespace datalib {

// Moves rows between record buffers and SQL statements made from the table metadata. A FileManager
// caches its statement texts by number, binds members to parameters and writes result cells back
// into the buffer; marks beside the buffer tell NULL from zero or blank. After a row is read or
// written its primary key is kept, so that Update and Delete still find the row when the buffer's
// key has changed since. Results go through succeed() and fail(), which maintain the thread's last
// error. A TableView adds ranges, a filter and an order, and reads through its FileManager's
// single cursor.
std::string bracketed(std::string_view name) {
  std::string out = "[";
  for (char c : name) {
    out += c;
    if (c == ']') out += ']';
  }
  return out + "]";
}

// Lists the columns in metadata order. Fetch and the Set methods match result columns to table
// columns by position, so this order must not change on its own.
std::string selectList(const db::TableMeta& table) {
  std::string list;
  for (int c = 0; c < table.columnCount; ++c) {
    if (c) list += ", ";
    list += bracketed(table.columns[c].name);
  }
  return list;
}

// Gives NULL for a marked number or text only while the member is still zero or blank: a value set
// after the mark wins. An index of -1 ignores the marks, which is how key values are read.
db::Value memberValue(const db::ColumnMeta& column, const void* record, const NullMarks& nulls, int index) {
  // The accessor takes a non-const record; the member is only read here.
  void* member = column.member(const_cast<void*>(record));
  const bool marked = index >= 0 && nulls.test(index);
  auto integer = [&](int64_t v) { return marked && v == 0 ? db::Value() : db::Value(v); };
  switch (column.type) {
    case db::ColumnType::Long:
      return integer(*static_cast<int32_t*>(member));
    case db::ColumnType::Short:
      return integer(*static_cast<int16_t*>(member));
    case db::ColumnType::Byte:
      return integer(*static_cast<uint8_t*>(member));
    case db::ColumnType::UShort:
      return integer(*static_cast<uint16_t*>(member));
    case db::ColumnType::ULong:
      return integer(*static_cast<uint32_t*>(member));
    case db::ColumnType::String:
    case db::ColumnType::Memo: {
      const std::string& text = *static_cast<std::string*>(member);
      if (marked && clip(text).empty()) return db::Value();
      // The byte length is tested first because it costs nothing, and a text has at least as many
      // bytes as characters. With a size of 3, a text of 4 bytes but 3 characters passes the first
      // test, fails the second and is bound whole.
      if (column.size > 0 && text.size() > static_cast<size_t>(column.size) &&
          charLength(text) > static_cast<size_t>(column.size))
        return db::Value(sub(text, 1, column.size));
      return db::Value(text);
    }
    case db::ColumnType::Decimal: {
      const Decimal& value = *static_cast<Decimal*>(member);
      if (marked && value.isZero()) return db::Value();
      // A value with no more decimals than its column needs no rounding: the
      // double of the same number is the same however many zeros follow.
      if (value.scale() <= column.scale) return db::Value::real(value.toDouble());
      return db::Value::real(value.rounded(column.scale).toDouble());
    }
    // Dates and times do not consult the marks: the number alone decides what is bound.
    case db::ColumnType::Date:
      return db::Value::date(*static_cast<DayNumber*>(member));
    case db::ColumnType::Time:
      return db::Value::time(*static_cast<TimeNumber*>(member));
    case db::ColumnType::Real: {
      double value = *static_cast<double*>(member);
      return marked && value == 0 ? db::Value() : db::Value::real(value);
    }
  }
  return db::Value();
}

// Writes the member and leaves the null marks alone; callers that care, such as readRow and
// SetNull, update the mark themselves.
void setMember(const db::ColumnMeta& column, void* record, const db::Value& value) {
  void* member = column.member(record);
  switch (column.type) {
    // The whole-number cases narrow a 64-bit value to the member's width. Insert reads the member
    // back for this reason when it stores a generated key.
    case db::ColumnType::Long:
      *static_cast<int32_t*>(member) = toLong(value.asInteger());
      break;
    case db::ColumnType::Short:
      *static_cast<int16_t*>(member) = toShort(value.asInteger());
      break;
    case db::ColumnType::Byte:
      *static_cast<uint8_t*>(member) = toByte(value.asInteger());
      break;
    case db::ColumnType::UShort:
      *static_cast<uint16_t*>(member) = toUShort(value.asInteger());
      break;
    case db::ColumnType::ULong:
      *static_cast<uint32_t*>(member) = toULong(value.asInteger());
      break;
    case db::ColumnType::String:
    case db::ColumnType::Memo:
      *static_cast<std::string*>(member) = value.asText();
      break;
    case db::ColumnType::Decimal: {
      Decimal& target = *static_cast<Decimal*>(member);
      // The value is read at the column's declared scale before the assignment checks whether it
      // fits the declared precision.
      Decimal read = value.asDecimal(column.scale);
      try {
        target.assign(read);
      } catch (const DecimalOverflow&) {
        // A stored value wider than the declared column is kept whole rather
        // than cut: the buffer then holds it undeclared.
        target = read;
      }
      break;
    }
    case db::ColumnType::Date:
      *static_cast<DayNumber*>(member) = value.asDate();
      break;
    case db::ColumnType::Time:
      *static_cast<TimeNumber*>(member) = value.asTime();
      break;
    case db::ColumnType::Real:
      *static_cast<double*>(member) = value.asReal();
      break;
  }
}

}  // namespace datalib

using datalib::bracketed;

// ---------------------------------------------------------------- TableManager

TableManager::TableManager(std::string label) : label_(std::move(label)) {}

TableManager::~TableManager() = default;

// Opens the table on first use and returns 0 when it is usable. Callers write `if (int rc =
// UseFile()) return rc;` because Open has already recorded the error.
int TableManager::UseFile() { return IsOpen() ? 0 : Open(); }

// Builds, keeps and optionally reports an error, then returns its code so that callers can return
// the call itself. An engine error counts only if it has really failed; otherwise `code` is used.
int TableManager::fail(DataOperation operation, int code, bool report, const db::EngineError* engine) {
  DataError error = engine && engine->failed() ? datalib::engineFailure(operation, label_, *engine)
                                               : datalib::failure(operation, label_, code);
  // A duplicate key has a code of its own, so callers can tell it from other engine failures:
  // Insert passes kErrDriver but then returns kErrDuplicateKey. The engine's code and message stay
  // in the record.
  if (engine && engine->failed() && engine->duplicateKey) {
    error.code = kErrDuplicateKey;
    error.text = dataErrorText(kErrDuplicateKey);
  }
  // The error is kept before it is reported, so a sink that asks for lastDataError() finds this
  // one.
  datalib::keepError(error);
  if (report) Errors().reportDataError(error);
  return error.code;
}

int TableManager::succeed() {
  clearDataError();
  return 0;
}

// ---------------------------------------------------------------- FileManager

namespace {

bool isText(const db::ColumnMeta& column) {
  return column.type == db::ColumnType::String || column.type == db::ColumnType::Memo;
}

// Binds a member as memberValue gives it (a statement of another engine
// than SQLite's, which bindNative below serves).
void bindMember(db::Statement& statement, int parameter, const db::ColumnMeta& column, const void* record,
                const NullMarks& nulls, int index) {
  statement.bind(parameter, datalib::memberValue(column, record, nulls, index));
}

// A table's columns as the bindings go through them for one record buffer:
// where each member is and what it holds, worked out once rather than
// asked of the column's metadata for every column of every row posted.
struct Slot {
  // bindNative adds this to the record's start instead of calling the column's accessor.
  ptrdiff_t offset;  // of the member from the record's start
  const db::ColumnMeta* column;
  db::ColumnType type;
};
// Looks in a small per-thread cache and rebuilds the entry when it belongs to another table or
// record. The returned reference holds until a later call in this thread reuses the same entry, so
// do not keep it.
const std::vector<Slot>& slotsOf(const db::TableMeta& table, const void* record) {
  struct Known {
    const db::TableMeta* table = nullptr;
    const db::ColumnMeta* columns = nullptr;
    const void* record = nullptr;
    std::vector<Slot> slots;
  };
  thread_local Known known[32];
  // The two addresses choose one of the 32 entries. A record at 6400 and a table at 800 give 100 +
  // 100 = 200, and 200 % 32 is entry 8.
  Known& k = known[(reinterpret_cast<uintptr_t>(record) / 64 + reinterpret_cast<uintptr_t>(&table) / 8) % 32];
  // Different pairs can share an entry, so the stored addresses are compared in full. A mismatch
  // costs a rebuild and never gives wrong offsets.
  if (k.table != &table || k.columns != table.columns || k.record != record ||
      k.slots.size() != static_cast<size_t>(table.columnCount)) {
    k.slots.clear();
    auto* base = static_cast<char*>(const_cast<void*>(record));
    for (int c = 0; c < table.columnCount; ++c)
      k.slots.push_back({static_cast<char*>(table.columns[c].member(base)) - base, &table.columns[c], table.columns[c].type});
    k.table = &table;
    k.columns = table.columns;
    k.record = record;
  }
  return k.slots;
}

// What a parameter's value is made from, for NativeStatement::holdsSource:
// a decimal by its units, scale and the column's scale; a date or a time by
// its number.
constexpr uint32_t kFromDecimal = 1u << 16, kFromDate = 2u << 16, kFromTime = 3u << 16;

// bindMember through the engine's own bindings (which the statement skips
// for a parameter that already holds the value): no Value is built. A
// member whose value needs more than a move (a text cut to its column, a
// text or zero marked NULL) goes as memberValue gives it.
void bindNative(db::NativeStatement& native, db::Statement& statement, int parameter, const Slot& slot,
                const void* record, bool marked, int index, const NullMarks& nulls) {
  char text[16];
  const db::ColumnMeta& column = *slot.column;
  const void* member = static_cast<const char*>(record) + slot.offset;
  // The same rule for marked zeros as in memberValue; the two must stay alike, or a row would be
  // stored differently depending on the path.
  auto integer = [&](int64_t v) { marked && v == 0 ? native.bindNull(parameter) : native.bindInteger(parameter, v); };
  switch (slot.type) {
    case db::ColumnType::Long:
      return integer(*static_cast<const int32_t*>(member));
    case db::ColumnType::Short:
      return integer(*static_cast<const int16_t*>(member));
    case db::ColumnType::Byte:
      return integer(*static_cast<const uint8_t*>(member));
    case db::ColumnType::UShort:
      return integer(*static_cast<const uint16_t*>(member));
    case db::ColumnType::ULong:
      return integer(*static_cast<const uint32_t*>(member));
    case db::ColumnType::String:
    case db::ColumnType::Memo: {
      const std::string& value = *static_cast<const std::string*>(member);
      // A text whose bytes fit the column also fits in characters, so it needs no counting. A size
      // of 0 means no limit. Longer or marked texts leave the switch and take the memberValue path
      // at the end.
      if (!marked && (column.size <= 0 || value.size() <= static_cast<size_t>(column.size))) {
        native.bindText(parameter, value);
        return;
      }
      break;
    }
    case db::ColumnType::Decimal: {
      const Decimal& value = *static_cast<const Decimal*>(member);
      if (marked && value.isZero()) {
        native.bindNull(parameter);
        return;
      }
      // Packs what the double depends on besides the units. A value of scale 4 for a column of
      // scale 2 gives 0x10402. The value's scale must be part of it, since 150 units are 1.50 at
      // scale 2 but 15.0 at scale 1.
      const uint32_t source = kFromDecimal | static_cast<uint32_t>(value.scale()) << 8 |
                              static_cast<uint32_t>(column.scale & 0xff);
      // The parameter already holds the double made from this same decimal, so both the conversion
      // and the bind are skipped.
      if (native.holdsSource(parameter, source, value.units())) return;
      // The source is remembered only after a successful bind; otherwise a later row could skip a
      // bind that never took place.
      if (native.bindReal(parameter, value.scale() <= column.scale ? value.toDouble()
                                                                   : value.rounded(column.scale).toDouble()))
        native.keepSource(parameter, source, value.units());
      return;
    }
    case db::ColumnType::Date: {
      const DayNumber day = *static_cast<const DayNumber*>(member);
      if (native.holdsSource(parameter, kFromDate, day)) return;
      const int length = datalib::dateText(day, text);
      // An empty date text is bound as NULL. The source is kept in that case too, so a run of rows
      // without a date binds NULL once.
      if (length == 0 ? native.bindNull(parameter) : native.bindText(parameter, {text, 10}))
        native.keepSource(parameter, kFromDate, day);
      return;
    }
    case db::ColumnType::Time: {
      const TimeNumber time = *static_cast<const TimeNumber*>(member);
      if (native.holdsSource(parameter, kFromTime, time)) return;
      const int length = datalib::timeText(time, text);
      // A negative length means the time has no text here, so it goes the memberValue way below.
      if (length < 0) break;
      if (length == 0 ? native.bindNull(parameter) : native.bindText(parameter, {text, static_cast<size_t>(length)}))
        native.keepSource(parameter, kFromTime, time);
      return;
    }
    case db::ColumnType::Real: {
      const double value = *static_cast<const double*>(member);
      marked && value == 0 ? native.bindNull(parameter) : native.bindReal(parameter, value);
      return;
    }
  }
  // Reached by the cases that left the switch with break: memberValue does the cutting and the
  // NULL decision for them.
  statement.bind(parameter, datalib::memberValue(column, record, nulls, index));
}

// Binds the record's columns to parameters 1.. of the statement.
void bindRecord(db::Statement& statement, const db::TableMeta& table, const void* record, const NullMarks& nulls) {
  // nativeStatement gives null for a statement of another engine, and the columns are then bound
  // one by one through Value objects.
  if (db::NativeStatement* native = db::nativeStatement(statement)) {
    const std::vector<Slot>& slots = slotsOf(table, record);
    // Asked once per row, so a row without marks skips the test for each column.
    const bool anyMarked = nulls.any();
    for (int c = 0; c < static_cast<int>(slots.size()); ++c)
      bindNative(*native, statement, c + 1, slots[static_cast<size_t>(c)], record, anyMarked && nulls.test(c), c,
                 nulls);
    return;
  }
  for (int c = 0; c < table.columnCount; ++c) bindMember(statement, c + 1, table.columns[c], record, nulls, c);
}

// The numbers under which text() caches its statements. From kFetch on, the key's index is added:
// kSet + 2, or 202, reads in the order of the third key. The steps of 100 leave room for 100 keys
// before two ranges would meet.
enum TextId { kInsert = 0, kUpdate = 1, kDelete = 2, kCount = 3, kSetAll = 4, kFetch = 100, kSet = 200, kSetFrom = 300 };

// The position of a key among its table's keys; -1 when it is a key of
// another table (a second buffer's keys are its table's) or not one at all.
int keyIndex(const db::TableMeta& own, Key key) {
  // Labels are compared, so a key of another table is refused even when it has the same name as
  // one of this table's keys.
  if (key.table.label != own.label) return -1;
  for (int i = 0; i < own.keyCount; ++i)
    if (key.name == own.keys[i].name) return i;
  return -1;
}

}  // namespace

// The state of a read in progress. Members are destroyed in reverse order, so the statement goes
// before the connection it runs on, and the shared pointer keeps that connection alive meanwhile.
struct FileManager::Cursor {
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<db::Statement> statement;
  std::vector<int> columnOf;  // result column -> table column, -1 for none
};

FileManager::FileManager(const db::TableMeta& table, void* record)
    : TableManager(table.label), table_(&table), record_(record), answerTable_(datalib::isAnswerTable(table)) {}

FileManager::~FileManager() = default;

// Builds a statement text the first time its number is asked for and returns the stored one
// afterwards. The number ranges are tested from the highest down, because kSet and kFetch are
// checked with a lower bound or not at all.
const std::string& FileManager::text(int id) {
  auto found = texts_.find(id);
  if (found != texts_.end()) return found->second;
  const db::TableMeta& t = *table_;
  const std::string table = bracketed(t.sqlName);
  // Gives one condition per key column, joined by AND in key order. Fetch, Update and Delete bind
  // their values in that same order.
  auto keyCondition = [&](int key) {
    std::string where;
    for (int column : t.keyColumns(key)) {
      if (!where.empty()) where += " AND ";
      where += bracketed(column >= 0 ? t.columns[column].name : "?") + " = ?";
    }
    return where;
  };
  auto keyOrder = [&](int key) {
    std::string order;
    for (int column : t.keyColumns(key)) {
      if (column < 0) continue;
      if (!order.empty()) order += ", ";
      order += bracketed(t.columns[column].name);
    }
    return order;
  };
  std::string sql;
  if (id == kInsert) {
    std::string marks;
    for (int c = 0; c < t.columnCount; ++c) marks += c ? ", ?" : "?";
    sql = "INSERT INTO " + table + " (" + datalib::selectList(t) + ") VALUES (" + marks + ")";
  } else if (id == kUpdate) {
    // All columns are set, the key's included, so a record's key can be changed. The column
    // parameters come first and the old key's values after them.
    std::string set;
    for (int c = 0; c < t.columnCount; ++c) {
      if (c) set += ", ";
      set += bracketed(t.columns[c].name) + " = ?";
    }
    sql = "UPDATE " + table + " SET " + set + " WHERE " + keyCondition(t.primaryKey());
  } else if (id == kDelete) {
    sql = "DELETE FROM " + table + " WHERE " + keyCondition(t.primaryKey());
  } else if (id == kCount) {
    sql = "SELECT COUNT(*) FROM " + table;
  } else if (id == kSetAll) {
    sql = "SELECT " + datalib::selectList(t) + " FROM " + table;
  } else if (id >= kSetFrom) {
    // Rows from the buffer's key values on, in the key's order:
    // k1 > ? OR (k1 = ? AND k2 > ?) ... OR (k1 = ? AND ... AND kn >= ?).
    const int key = id - kSetFrom;
    // For a key of columns A and B this makes ([A] > ?) OR ([A] = ? AND [B] >= ?). SetFrom has to
    // supply the parameters in just this pattern.
    const std::vector<int>& columns = t.keyColumns(key);
    std::string where;
    for (size_t n = 0; n < columns.size(); ++n) {
      std::string term;
      for (size_t k = 0; k <= n; ++k) {
        if (k) term += " AND ";
        // Columns before the last of a term must be equal. The last is compared with >, except in
        // the final term, where >= lets in the row that matches the whole key.
        term += bracketed(t.columns[columns[k]].name) + (k < n ? " = ?" : n + 1 == columns.size() ? " >= ?" : " > ?");
      }
      where += (n ? " OR (" : "(") + term + ")";
    }
    sql = "SELECT " + datalib::selectList(t) + " FROM " + table + " WHERE " + where + " ORDER BY " + keyOrder(key);
  } else if (id >= kSet) {
    sql = "SELECT " + datalib::selectList(t) + " FROM " + table + " ORDER BY " + keyOrder(id - kSet);
  } else {
    // A Dup key can match several rows. One is taken, and as no order is given, which one is up to
    // the engine.
    sql = "SELECT TOP 1 " + datalib::selectList(t) + " FROM " + table + " WHERE " + keyCondition(id - kFetch);
  }
  return texts_.emplace(id, std::move(sql)).first->second;
}

// Counts openings, so each successful Open needs its own Close. The answer table lives in memory
// and needs neither a connection nor a table in the database.
int FileManager::Open() {
  if (answerTable_) {
    ++openCount_;
    return succeed();
  }
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) {
    // The failed connection has already left its error for the thread. Its code and text are kept,
    // while the operation and file are changed to name this table.
    DataError error = lastDataError();
    error.operation = DataOperation::Open;
    error.file = Label();
    datalib::keepError(error);
    Errors().reportDataError(error);
    return error.code;
  }
  if (!connection->tableExists(table_->sqlName)) return fail(DataOperation::Open, kErrFileNotFound, true);
  ++openCount_;
  return succeed();
}

int FileManager::Close() {
  if (openCount_ == 0) return 0;
  // Only the last Close drops the cursor; an inner Open and Close pair leaves a read in progress
  // untouched. A Close without an Open does nothing.
  if (--openCount_ == 0) cursor_.reset();
  return 0;
}

void FileManager::Clear() {
  table_->clear(record_);
  // The remembered key goes too, so an Update or Delete that follows takes the key from the buffer
  // instead of hitting the row read before.
  position_.clear();
}

// Gives the key's index, or -1 after reporting the invalid key; callers then just return
// kErrInvalidKey.
int FileManager::checkKey(Key key, DataOperation operation) {
  int index = keyIndex(table_->table(), key);
  if (index < 0) fail(operation, kErrInvalidKey, true);
  return index;
}

// Copies the current result row into the buffer. columnOf says which table column each result
// column fills; columns that the statement does not return keep what the buffer held.
void FileManager::readRow(const db::Statement& statement, const std::vector<int>& columnOf) {
  NullMarks& nulls = datalib::nullMarksOf(*table_, record_);
  // The engine's own cells when it is SQLite: one call finds a column, and
  // its value is read in place.
  const db::NativeStatement* native = db::nativeStatement(statement);
  using Type = db::NativeStatement::Type;
  for (size_t i = 0; i < columnOf.size(); ++i) {
    int column = columnOf[i];
    if (column < 0) continue;
    const db::ColumnMeta& meta = table_->columns[column];
    db::Value value;
    if (native) {
      const db::NativeStatement::Cell cell = native->cell(static_cast<int>(i));
      const Type type = cell.type();
      // A stored text goes straight into its member.
      if (type == Type::Text && isText(meta)) {
        static_cast<std::string*>(meta.member(record_))->assign(cell.text());
        // The row read before may have left a mark here, and this column now holds a value.
        nulls.reset(column);
        continue;
      }
      value = cell.value();  // the Value Statement::value gives for the cell
    } else {
      value = statement.value(static_cast<int>(i));
    }
    // A NULL is written as the member's cleared value, so the mark set next is all that tells it
    // from a stored zero or blank.
    datalib::setMember(meta, record_, value);
    if (value.isNull()) {
      nulls.set(column);
    } else {
      nulls.reset(column);
    }
  }
}

// Remembers the primary key as it stands in the buffer, ignoring null marks. A table without a
// primary key leaves the position empty, and Update and Delete refuse such a table.
void FileManager::keepPosition() {
  position_.clear();
  int primary = table_->primaryKey();
  if (primary < 0) return;
  NullMarks none;
  for (int column : table_->keyColumns(primary)) {
    position_.push_back(datalib::memberValue(table_->columns[column], record_, none, -1));
  }
}

// Reads one row by the key values now in the buffer. When no row matches, the buffer and the
// remembered position stay as they were. Past the key check and opening, failures are kept but not
// reported, so a caller can use a miss as an ordinary answer.
int FileManager::Fetch(Key key) {
  const int index = checkKey(key, DataOperation::Fetch);
  if (index < 0) return kErrInvalidKey;
  if (answerTable_) return fail(DataOperation::Fetch, kErrRecordNotFound, false);
  if (int rc = UseFile()) return rc;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return lastDataError().code;
  // The cached statement is used again by later calls, so each path from here on resets it before
  // returning.
  std::shared_ptr<db::Statement> statement = connection->prepareCached(text(kFetch + index));
  if (!statement) return fail(DataOperation::Fetch, kErrDriver, false, &connection->lastError());
  NullMarks none;
  int n = 1;
  for (int column : table_->keyColumns(index))
    statement->bind(n++, datalib::memberValue(table_->columns[column], record_, none, -1));
  if (statement->step()) {
    // The text selects the columns in metadata order, so result column c fills table column c.
    std::vector<int> identity(static_cast<size_t>(table_->columnCount));
    for (int c = 0; c < table_->columnCount; ++c) identity[static_cast<size_t>(c)] = c;
    readRow(*statement, identity);
    statement->reset();
    keepPosition();
    return succeed();
  }
  if (statement->failed()) {
    // The error is copied before the reset, so it no longer depends on the statement's state.
    db::EngineError engine = statement->error();
    statement->reset();
    return fail(DataOperation::Fetch, kErrDriver, false, &engine);
  }
  statement->reset();
  return fail(DataOperation::Fetch, kErrRecordNotFound, false);
}

// Writes the buffer as a new row. When its single whole-number key was left NULL and zero, the key
// generated by the database is put into the buffer, which then stands on the new row.
int FileManager::Insert() {
  if (answerTable_) return fail(DataOperation::Add, kErrAccessDenied, true);
  if (int rc = UseFile()) return rc;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return lastDataError().code;
  std::shared_ptr<db::Statement> statement = connection->prepareCached(text(kInsert));
  if (!statement) return fail(DataOperation::Add, kErrDriver, true, &connection->lastError());
  NullMarks& nulls = datalib::nullMarksOf(*table_, record_);
  bindRecord(*statement, *table_, record_, nulls);
  statement->step();
  db::EngineError engine = statement->error();
  statement->reset();
  if (engine.failed()) return fail(DataOperation::Add, kErrDriver, true, &engine);
  if (nulls.any()) {
    if (const int numbered = numberedKey(nulls); numbered >= 0) {
      const db::ColumnMeta& column = table_->columns[numbered];
      // Read straight after the insert, before another one on this connection can change it.
      const int64_t id = connection->lastInsertedKey();
      datalib::setMember(column, record_, db::Value(id));
      // setMember narrows silently, so the key is read back and compared. A generated 40000 does
      // not fit a Short, whose highest value is 32767, and is reported instead of leaving a wrong
      // key in the buffer.
      if (datalib::memberValue(column, record_, NullMarks(), -1).asInteger() != id) {
        db::EngineError tooLarge{1, std::string(column.name) + " " + std::to_string(id) + " does not fit the column"};
        return fail(DataOperation::Add, kErrDriver, true, &tooLarge);
      }
      // The key is a real value from here on; with the mark left on, IsNull could go on treating
      // the column as a candidate for NULL.
      nulls.reset(numbered);
    }
  }
  keepPosition();
  return succeed();
}

// Tells which column the database numbered, or -1. It must be the only column of the primary key,
// marked NULL, of a whole-number type and still zero.
int FileManager::numberedKey(const NullMarks& nulls) const {
  const int primary = table_->primaryKey();
  if (primary < 0) return -1;
  const std::vector<int>& columns = table_->keyColumns(primary);
  if (columns.size() != 1 || columns[0] < 0 || !nulls.test(columns[0])) return -1;
  const db::ColumnMeta& column = table_->columns[columns[0]];
  if (!db::isWholeNumber(column.type)) return -1;
  // A marked key given a value afterwards is written as that value.
  return datalib::memberValue(column, record_, NullMarks(), -1).asInteger() == 0 ? columns[0] : -1;
}

// Writes all the buffer's columns to the row last read or written, found by the remembered key.
// Without one, the buffer's own key is used.
int FileManager::Update() {
  if (answerTable_) return fail(DataOperation::Put, kErrAccessDenied, true);
  const int primary = table_->primaryKey();
  if (primary < 0) return fail(DataOperation::Put, kErrInvalidKey, true);
  if (int rc = UseFile()) return rc;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return lastDataError().code;
  std::shared_ptr<db::Statement> statement = connection->prepareCached(text(kUpdate));
  if (!statement) return fail(DataOperation::Put, kErrDriver, true, &connection->lastError());
  const NullMarks& nulls = datalib::nullMarksOf(*table_, record_);
  bindRecord(*statement, *table_, record_, nulls);
  // The key's parameters follow those of the columns: with 5 columns, the first key value is
  // parameter 6.
  int n = table_->columnCount + 1;
  if (position_.empty()) keepPosition();
  for (const db::Value& value : position_) statement->bind(n++, value);
  statement->step();
  db::EngineError engine = statement->error();
  // The count is taken before the reset, together with the error.
  int64_t changed = statement->changes();
  statement->reset();
  if (engine.failed()) return fail(DataOperation::Put, kErrDriver, true, &engine);
  // The statement ran but matched no row: the record is gone or its key was changed elsewhere.
  if (changed == 0) return fail(DataOperation::Put, kErrRecordNotAvailable, true);
  // The update may have changed the key itself, so a second Update has to look for the new one.
  keepPosition();
  return succeed();
}

int FileManager::Delete() {
  if (answerTable_) return fail(DataOperation::Delete, kErrAccessDenied, true);
  const int primary = table_->primaryKey();
  if (primary < 0) return fail(DataOperation::Delete, kErrInvalidKey, true);
  if (int rc = UseFile()) return rc;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return lastDataError().code;
  std::shared_ptr<db::Statement> statement = connection->prepareCached(text(kDelete));
  if (!statement) return fail(DataOperation::Delete, kErrDriver, true, &connection->lastError());
  // The remembered key comes first here as well: a key edited in the buffer after the read does
  // not turn the deletion to another row.
  if (position_.empty()) keepPosition();
  int n = 1;
  for (const db::Value& value : position_) statement->bind(n++, value);
  statement->step();
  db::EngineError engine = statement->error();
  int64_t changed = statement->changes();
  statement->reset();
  if (engine.failed()) return fail(DataOperation::Delete, kErrDriver, true, &engine);
  if (changed == 0) return fail(DataOperation::Delete, kErrRecordNotAvailable, true);
  // The row is gone, so its key is forgotten. The buffer keeps its contents, which can be inserted
  // again.
  position_.clear();
  return succeed();
}

int FileManager::prepareCursor(std::string_view statementText, const std::vector<db::Value>& parameters,
                               bool byName) {
  // The old read ends first, and the new cursor is stored only once everything has worked. After a
  // failure there is no cursor, and Next answers kErrRecordNotAvailable.
  cursor_.reset();
  if (int rc = UseFile()) return rc;
  auto cursor = std::make_unique<Cursor>();
  cursor->connection = threadConnection();
  if (!cursor->connection) return lastDataError().code;
  // Prepared afresh rather than taken from the cache: the statement stays halfway through its rows
  // between calls of Next, so it cannot be shared.
  cursor->statement = cursor->connection->prepare(statementText);
  if (!cursor->statement) return fail(DataOperation::Read, kErrDriver, false, &cursor->connection->lastError());
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!cursor->statement->bind(static_cast<int>(i) + 1, parameters[i]))
      return fail(DataOperation::Read, kErrDriver, false, &cursor->statement->error());
  }
  const int columns = cursor->statement->columnCount();
  cursor->columnOf.assign(static_cast<size_t>(columns), -1);
  bool anyName = false;
  for (int i = 0; i < columns; ++i) {
    // The manager's own texts match by position; a caller's statement matches by name, since its
    // columns can come in any order. Result columns beyond or outside the table get -1 and are
    // skipped by readRow.
    int index = byName ? table_->columnIndex(cursor->statement->column(i).name) : i;
    if (index >= table_->columnCount) index = -1;
    cursor->columnOf[static_cast<size_t>(i)] = index;
    anyName = anyName || index >= 0;
  }
  // No name matched, as with computed columns that have no alias, so positions are used. For 3
  // result columns on a table of 2, the map is 0, 1, -1.
  if (byName && !anyName) {
    for (int i = 0; i < columns; ++i) cursor->columnOf[static_cast<size_t>(i)] = i < table_->columnCount ? i : -1;
  }
  cursor_ = std::move(cursor);
  return succeed();
}

int FileManager::Set() {
  if (answerTable_) {
    // The answer rows stay in memory, so starting again just goes back to the first.
    answerNext_ = 0;
    return succeed();
  }
  return prepareCursor(text(kSetAll), {}, false);
}

int FileManager::Set(Key key) {
  const int index = checkKey(key, DataOperation::Read);
  if (index < 0) return kErrInvalidKey;
  if (answerTable_) return Set();
  return prepareCursor(text(kSet + index), {}, false);
}

// Starts a read at the key values now in the buffer and goes on in key order. The values are
// copied into the parameters, so Next can overwrite the buffer freely.
int FileManager::SetFrom(Key key) {
  const int index = checkKey(key, DataOperation::Read);
  if (index < 0) return kErrInvalidKey;
  if (answerTable_) return Set();
  const std::vector<int>& columns = table_->keyColumns(index);
  std::vector<db::Value> values;
  NullMarks none;
  for (int column : columns) values.push_back(datalib::memberValue(table_->columns[column], record_, none, -1));
  std::vector<db::Value> parameters;
  // Repeats the values as the conditions need them: key values 5 and 7 give the parameters 5, 5, 7
  // for (k1 > 5) OR (k1 = 5 AND k2 >= 7).
  for (size_t n = 0; n < columns.size(); ++n) {
    for (size_t k = 0; k <= n; ++k) parameters.push_back(values[k]);
  }
  return prepareCursor(text(kSetFrom + index), parameters, false);
}

// Runs a caller's own statement and reads its rows with Next. It replaces a read already in
// progress on this manager.
int FileManager::Query(std::string_view statement, const std::vector<db::Value>& parameters) {
  if (answerTable_) return fail(DataOperation::Read, kErrAccessDenied, false);
  return prepareCursor(statement, parameters, true);
}

// Moves the next row into the buffer and returns 0. The end of the rows gives
// kErrRecordNotAvailable and an engine failure its own code, both kept but not reported, so a loop
// can run until the result is not 0.
int FileManager::Next() {
  if (answerTable_) {
    if (answerNext_ >= answer_.size()) return fail(DataOperation::Read, kErrRecordNotAvailable, false);
    const std::vector<std::string>& row = answer_[answerNext_++];
    // An answer row may have fewer texts than the table has columns; clearing first keeps the
    // previous row's values out of the rest.
    table_->clear(record_);
    for (int c = 0; c < table_->columnCount && static_cast<size_t>(c) < row.size(); ++c) {
      const db::ColumnMeta& column = table_->columns[c];
      datalib::setMember(column, record_, db::Value(sub(row[static_cast<size_t>(c)], 1, column.size)));
    }
    return succeed();
  }
  if (!cursor_) return fail(DataOperation::Read, kErrRecordNotAvailable, false);
  if (cursor_->statement->step()) {
    readRow(*cursor_->statement, cursor_->columnOf);
    keepPosition();
    return succeed();
  }
  if (cursor_->statement->failed()) {
    db::EngineError engine = cursor_->statement->error();
    // The cursor is dropped after an error as at the end of the rows, so a further Next gives
    // kErrRecordNotAvailable rather than stepping a failed statement.
    cursor_.reset();
    return fail(DataOperation::Read, kErrDriver, false, &engine);
  }
  cursor_.reset();
  return fail(DataOperation::Read, kErrRecordNotAvailable, false);
}

// Counts the table's rows whatever the current read is limited to. The result 0 stands for an
// empty table and for a failure alike.
int64_t FileManager::Records() {
  if (answerTable_) return static_cast<int64_t>(answer_.size());
  if (UseFile()) return 0;
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return 0;
  std::shared_ptr<db::Statement> statement = connection->prepareCached(text(kCount));
  if (!statement) {
    fail(DataOperation::Read, kErrDriver, false, &connection->lastError());
    return 0;
  }
  int64_t count = statement->step() ? statement->value(0).asInteger() : 0;
  statement->reset();
  return count;
}

// Finds a column's index through a small list of recent names, which spares a search of the
// metadata on repeated calls. Returns -1 for an unknown name.
int FileManager::columnNamed(std::string_view column) const {
  for (const NamedColumn& known : named_)
    if (known.index >= 0 && known.name == column) return known.index;
  const int index = table_->columnIndex(column);
  // Entries are overwritten in turn once the list is full. Unknown names are not stored.
  if (index >= 0) named_[namedNext_++ % named_.size()] = {std::string(column), index};
  return index;
}

void FileManager::SetNull(std::string_view column) {
  int index = columnNamed(column);
  if (index < 0) return;
  // The member goes back to its cleared value: a value given afterwards is
  // written, otherwise NULL is.
  datalib::setMember(table_->columns[index], record_, db::Value());
  datalib::nullMarksOf(*table_, record_).set(index);
}

// Takes the mark away and leaves the member as it is, so a zero is then written as 0 and not as
// NULL.
void FileManager::SetNonNull(std::string_view column) {
  int index = columnNamed(column);
  if (index >= 0) datalib::nullMarksOf(*table_, record_).reset(index);
}

bool FileManager::IsNull(std::string_view column) const {
  int index = columnNamed(column);
  if (index < 0) return false;
  const NullMarks& nulls = datalib::nullMarksOf(*table_, record_);
  // Asks for the value that would be written, not just the mark: a marked column that has since
  // been given 5 is not NULL.
  return datalib::memberValue(table_->columns[index], record_, nulls, index).isNull();
}

// Replaces the answer rows and puts the first one in the buffer at once. A Next that follows
// therefore gives the second row; call Set first to read them all in a loop.
void FileManager::TakeAnswer(std::vector<std::vector<std::string>> rows) {
  answer_ = std::move(rows);
  answerNext_ = 0;
  if (answer_.empty()) {
    table_->clear(record_);
  } else {
    Next();
  }
}

// ---------------------------------------------------------------- TableView

TableView::TableView(FileManager& file, Key order) : file_(&file), order_(order) {}

// Limits the view to values from low to high, both included, as BETWEEN does. Several ranges must
// all hold. A column the table does not have adds no range.
void TableView::AddRange(std::string_view column, db::Value low, db::Value high) {
  int index = file_->Table().columnIndex(column);
  if (index < 0) return;
  ranges_.push_back({index, std::move(low), std::move(high)});
}

// Adds two parameters per range in the order of the question marks. Callers must bind the list in
// that order.
std::string TableView::whereClause(std::vector<db::Value>& parameters) const {
  const db::TableMeta& table = file_->Table();
  std::string where;
  for (const Range& range : ranges_) {
    if (!where.empty()) where += " AND ";
    where += bracketed(table.columns[range.column].name) + " BETWEEN ? AND ?";
    parameters.push_back(range.low);
    parameters.push_back(range.high);
  }
  // The parentheses keep an OR inside the filter from undoing the ranges: X = 1 OR Y = 2 becomes
  // AND (X = 1 OR Y = 2). The filter goes in as SQL text and has no parameters of its own.
  if (!filter_.empty()) where += (where.empty() ? "(" : " AND (") + filter_ + ")";
  return where.empty() ? "" : " WHERE " + where;
}

int TableView::open() {
  const db::TableMeta& table = file_->Table();
  std::vector<db::Value> parameters;
  std::string sql = "SELECT " + datalib::selectList(table) + " FROM " + bracketed(table.sqlName) + whereClause(parameters);
  std::string order;
  const db::TableMeta& own = table.table();
  // An order key that is not one of this table's keys gives -1, and the rows then come without
  // ORDER BY.
  if (int index = keyIndex(own, order_); index >= 0) {
    for (int column : own.keyColumns(index)) {
      if (column < 0) continue;
      order += (order.empty() ? "" : ", ") + bracketed(own.columns[column].name);
    }
  }
  if (!order.empty()) sql += " ORDER BY " + order;
  // The rows are read through the file manager's only cursor, so opening a second view on the same
  // manager ends the first one's read.
  return file_->Query(sql, parameters);
}

int TableView::next() { return file_->Next(); }

// Counts the rows of the view with a statement of its own, so a read in progress keeps its place.
// Returns -1 on failure, which sets it apart from a view without rows.
long TableView::recordCount() {
  std::shared_ptr<db::Connection> connection = threadConnection();
  if (!connection) return -1;
  std::vector<db::Value> parameters;
  std::string sql = "SELECT COUNT(*) FROM " + bracketed(file_->Table().sqlName) + whereClause(parameters);
  std::unique_ptr<db::Statement> statement = connection->prepare(sql);
  if (!statement) return -1;
  for (size_t i = 0; i < parameters.size(); ++i) statement->bind(static_cast<int>(i) + 1, parameters[i]);
  return statement->step() ? static_cast<long>(statement->value(0).asInteger()) : -1;
}

// The view holds no statement itself. The cursor belongs to the file manager and goes when its
// rows end, another read starts or the last Close comes.
void TableView::close() {}

}  // namespace tolv
