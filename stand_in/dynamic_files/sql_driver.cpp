// The SQL drivers ("SQLITE", "ODBC", "FIREBIRD"): a table of the database
// through the data library on the calling thread's connection, and the rows
// of a statement read once.
#include "stand_in/dynamic_files/dynamic_file_storage.h"

#include <optional>

#include "platform/runtime.h"

namespace tolv {
namespace dynamic_files {

namespace {

// The value a column of the database takes from a field's text, and back.
db::Value toDatabase(Kind kind, const std::string& text) {
  // Dates and times travel as the text of their day or time number, so they go through an integer
  // first. Kinds without a case, such as Group and Unknown, are bound as plain text.
  switch (kind) {
    case Kind::Byte:
    case Kind::Short:
    case Kind::UShort:
    case Kind::Long:
    case Kind::ULong: return db::Value(longFromText(text));
    case Kind::Decimal: return db::Value(numberFromText(text));
    case Kind::Real: return db::Value::real(numberFromText(text).toDouble());
    case Kind::Date: return db::Value::date(static_cast<DayNumber>(longFromText(text)));
    case Kind::Time: return db::Value::time(static_cast<TimeNumber>(longFromText(text)));
    default: return db::Value(text);
  }
}

// The reverse of toDatabase() for a column's value. A Decimal is read with the field's own places;
// Real has no case and comes back as the value's text, as String does.
std::string fromDatabase(Kind kind, uint32_t places, const db::Value& value) {
  switch (kind) {
    case Kind::Byte:
    case Kind::Short:
    case Kind::UShort:
    case Kind::Long:
    case Kind::ULong: return std::to_string(value.asInteger());
    case Kind::Decimal: return value.asDecimal(static_cast<int>(places)).toString();
    case Kind::Date: return std::to_string(value.asDate());
    case Kind::Time: return std::to_string(value.asTime());
    default: return value.asText();
  }
}

// Has to agree with toDatabase(): the kinds bound there as text fall to String here.
db::ColumnType columnType(Kind kind) {
  switch (kind) {
    case Kind::Byte: return db::ColumnType::Byte;
    case Kind::Short: return db::ColumnType::Short;
    case Kind::UShort: return db::ColumnType::UShort;
    case Kind::Long: return db::ColumnType::Long;
    case Kind::ULong: return db::ColumnType::ULong;
    case Kind::Decimal: return db::ColumnType::Decimal;
    case Kind::Real: return db::ColumnType::Real;
    case Kind::Date: return db::ColumnType::Date;
    case Kind::Time: return db::ColumnType::Time;
    default: return db::ColumnType::String;
  }
}

// Brackets delimit the name but escape nothing inside it, so the names must have passed check()
// before a statement with them runs.
std::string bracketed(std::string_view name) { return "[" + std::string(name) + "]"; }

// A table of the database. The description becomes the table's metadata,
// from which the data library makes its schema as for a dictionary table.
class SqlStorage : public Storage {
 public:
  SqlStorage(const RuntimeDynamicFile& file, Error& error) : Storage(file, error), table_(clip(file.name)) {
    for (size_t i = 0; i < file.fields.size(); ++i)
      if (storedField(file.fields[i])) {
        // stored_ and names_ run in parallel: names_[c] is the column of field stored_[c]. Groups
        // and fields over others get no column.
        stored_.push_back(i);
        names_.push_back(columnOf(file.fields[i]));
      }
    for (const DynamicMemo& m : file.memos) memoNames_.push_back(columnOf(m));
    std::string list;
    for (const std::string& n : names_) list += (list.empty() ? "" : ",") + bracketed(n);
    // Memos follow the fields in the list. insert() binds and read() fetches by position in this
    // same order, so all three must change together.
    for (const std::string& n : memoNames_) list += (list.empty() ? "" : ",") + bracketed(n);
    columnList_ = list;
  }

  // Every name the statements use is a plain identifier.
  int check() {
    // Table and column names go into SQL text and cannot be bound as parameters, so each one is
    // checked here. sqlStorage() calls this before it hands the storage out.
    if (!plainIdentifier(table_)) return fail(kErrInvalidDescriptor, "the table name '" + table_ + "' is not a plain name");
    for (const std::string& n : names_)
      if (!plainIdentifier(n)) return fail(kErrInvalidDescriptor, "the column name '" + n + "' is not a plain name");
    for (const std::string& n : memoNames_)
      if (!plainIdentifier(n)) return fail(kErrInvalidDescriptor, "the column name '" + n + "' is not a plain name");
    if (names_.empty() && memoNames_.empty()) return fail(kErrInvalidDescriptor, "the file has no fields");
    return 0;
  }

  bool exists() override {
    auto connection = threadConnection();
    return connection && connection->tableExists(table_);
  }
  int create() override {
    auto connection = threadConnection();
    if (!connection) return failData();
    // An open cursor could keep the table in use and block the drop, so it goes first.
    cursor_.reset();
    if (!connection->execute("DROP TABLE IF EXISTS " + bracketed(table_))) return failEngine(connection->lastError());
    // meta has to stay alive through ensureSchema(), since the table description only points into
    // it.
    Meta meta = metadata();
    db::SchemaReport report;
    if (!connection->ensureSchema({&meta.table}, &report))
      return fail(kErrDriver, report.errors.empty() ? connection->lastError().message : report.errors.front());
    return 0;
  }
  int removeAll() override {
    auto connection = threadConnection();
    if (!connection) return failData();
    cursor_.reset();
    if (!connection->execute("DELETE FROM " + bracketed(table_))) return failEngine(connection->lastError());
    return 0;
  }
  // The flag to check keys is not used: the table's own unique keys refuse a duplicate, and
  // failEngine() turns that into kErrDuplicateKey.
  int insert(const Row& row, bool) override {
    auto connection = threadConnection();
    if (!connection) return failData();
    // Built on the first insert and kept, as the columns do not change. A table T with columns A
    // and B gives INSERT INTO [T] ([A],[B]) VALUES (?,?).
    if (insertText_.empty()) {
      std::string marks;
      for (size_t i = 0; i < names_.size() + memoNames_.size(); ++i) marks += i ? ",?" : "?";
      insertText_ = "INSERT INTO " + bracketed(table_) + " (" + columnList_ + ") VALUES (" + marks + ")";
    }
    std::shared_ptr<db::Statement> statement = connection->prepareCached(insertText_);
    if (!statement) return failEngine(connection->lastError());
    // Parameters count from 1, while the columns of a result in read() count from 0. A row with
    // fewer values than the description binds empty text for the rest.
    int mark = 1;
    for (size_t i : stored_) {
      const DynamicField& f = file_.fields[i];
      statement->bind(mark++, toDatabase(kindOf(f.type), i < row.fields.size() ? row.fields[i] : std::string()));
    }
    for (size_t m = 0; m < memoNames_.size(); ++m)
      statement->bind(mark++, db::Value(m < row.memos.size() ? row.memos[m] : std::string()));
    // An insert yields no row, so the result of step() tells nothing here; failed() decides.
    statement->step();
    if (statement->failed()) return failEngine(statement->error());
    return 0;
  }
  int start() override {
    auto connection = threadConnection();
    if (!connection) return failData();
    // There is no ORDER BY, so the database chooses the order of the rows. Assigning the new
    // cursor destroys the old one while cursorConnection_ still holds the old one's connection;
    // the two assignments must keep this order.
    cursor_ = connection->prepare("SELECT " + columnList_ + " FROM " + bracketed(table_));
    if (!cursor_) return failEngine(connection->lastError());
    cursorConnection_ = connection;
    return 0;
  }
  int read(Row& row) override {
    if (!cursor_) return fail(kErrRecordNotAvailable);
    if (!cursor_->step()) {
      if (cursor_->failed()) {
        // The error is copied out before the reset destroys the statement it comes from.
        db::EngineError engine = cursor_->error();
        cursor_.reset();
        return failEngine(engine);
      }
      // Dropping the cursor at the end makes further reads give kErrRecordNotAvailable until
      // start() runs again, without stepping a finished statement.
      cursor_.reset();
      return fail(kErrRecordNotAvailable);
    }
    row.fields.assign(file_.fields.size(), std::string());
    row.memos.assign(file_.memos.size(), std::string());
    int column = 0;
    // column advances only over stored fields, in the order of the select list; the other fields
    // keep the empty text assigned above.
    for (size_t i : stored_) {
      const DynamicField& f = file_.fields[i];
      row.fields[i] = fromDatabase(kindOf(f.type), f.places, cursor_->value(column++));
    }
    for (size_t m = 0; m < memoNames_.size(); ++m) row.memos[m] = cursor_->value(column++).asText();
    return 0;
  }
  int64_t count() override {
    auto connection = threadConnection();
    if (!connection) return 0;
    auto statement = connection->prepare("SELECT COUNT(*) FROM " + bracketed(table_));
    // A missing connection or a failed query also gives 0, and the error is left unset, so 0 alone
    // does not prove an empty table.
    return statement && statement->step() ? statement->value(0).asInteger() : 0;
  }
  int begin() override {
    transaction_ = std::make_unique<Transaction>();
    // A transaction that did not start is dropped at once, so a later commit() finds none and
    // returns 0.
    if (!transaction_->active()) {
      transaction_.reset();
      return failData();
    }
    return 0;
  }
  int commit() override {
    if (!transaction_) return 0;
    int rc = transaction_->commit();
    transaction_.reset();
    return rc ? failData() : 0;
  }
  // There is no explicit call to undo: this rests on Transaction rolling back uncommitted work
  // when it is destroyed.
  void rollback() override { transaction_.reset(); }
  // Only the cursor ends here; an open transaction stays until commit() or rollback().
  void finish() override { cursor_.reset(); }

 private:
  // The table's metadata, with the names it points to.
  struct Meta {
    std::vector<std::string> keyColumns;
    std::vector<db::ColumnMeta> columns;
    std::vector<db::KeyMeta> keys;
    std::vector<std::string> keyNames;
    // Points into the vectors above and into the storage's own names. Moving a vector leaves its
    // elements where they are, so a Meta can be returned by value, but a copy would still point
    // into its source.
    db::TableMeta table;
  };
  Meta metadata() const {
    Meta meta;
    for (size_t c = 0; c < stored_.size(); ++c) {
      const DynamicField& f = file_.fields[stored_[c]];
      const Kind kind = kindOf(f.type);
      db::ColumnMeta column;
      // The pointer is into names_, which the constructor fills and nothing changes afterwards.
      column.name = names_[c].c_str();
      column.type = columnType(kind);
      column.size = static_cast<int>(f.size);
      // A Decimal of size 9 with 2 places becomes precision 9, scale 2; for other kinds both are
      // 0.
      column.precision = kind == Kind::Decimal ? static_cast<int>(f.size) : 0;
      column.scale = kind == Kind::Decimal ? static_cast<int>(f.places) : 0;
      meta.columns.push_back(column);
    }
    for (size_t m = 0; m < memoNames_.size(); ++m) {
      db::ColumnMeta column;
      column.name = memoNames_[m].c_str();
      column.type = db::ColumnType::Memo;
      column.size = static_cast<int>(file_.memos[m].size);
      meta.columns.push_back(column);
    }
    // Keys over stored fields only; a unique key comes first, so that it is
    // the table's primary key.
    std::vector<const DynamicKey*> keys;
    // Key parts number the fields from 1. One part out of range or not stored leaves out the whole
    // key, since a key over the remaining parts would be a different one.
    for (const DynamicKey& k : file_.keys) {
      bool usable = !k.parts.empty();
      for (const DynamicKeyPart& p : k.parts)
        usable = usable && p.field >= 1 && static_cast<size_t>(p.field) <= file_.fields.size() &&
                 storedField(file_.fields[static_cast<size_t>(p.field) - 1]);
      if (usable) keys.push_back(&k);
    }
    // The partition is stable, so keys keep their described order within each group: A (dup), B
    // (unique), C (dup) become B, A, C and are named K1, K2, K3.
    std::stable_partition(keys.begin(), keys.end(), [](const DynamicKey* k) { return !k->dup; });
    meta.keyColumns.reserve(keys.size());
    meta.keyNames.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      std::string columns;
      // The parts are joined in key order, so a key over CITY and NAME gives "CITY, NAME".
      for (const DynamicKeyPart& p : keys[k]->parts)
        columns += (columns.empty() ? "" : ", ") + columnOf(file_.fields[static_cast<size_t>(p.field) - 1]);
      meta.keyColumns.push_back(columns);
      meta.keyNames.push_back("K" + std::to_string(k + 1));
    }
    // A separate loop, so that the pointers are taken once both string vectors are complete and
    // can no longer grow.
    for (size_t k = 0; k < keys.size(); ++k)
      meta.keys.push_back(db::KeyMeta{meta.keyNames[k].c_str(), keys[k]->dup ? db::KeyKind::Dup : db::KeyKind::Unique,
                                      meta.keyColumns[k].c_str()});
    meta.table.label = table_.c_str();
    meta.table.sqlName = table_.c_str();
    meta.table.prefix = "";
    meta.table.columns = meta.columns.data();
    meta.table.columnCount = static_cast<int>(meta.columns.size());
    meta.table.keys = meta.keys.data();
    meta.table.keyCount = static_cast<int>(meta.keys.size());
    return meta;
  }
  // Carries the data library's last error over to the file's. A code of 0 becomes kErrDriver, so
  // that the caller still sees a failure, and the engine's message goes before the general text.
  int failData() {
    const DataError& e = lastDataError();
    return fail(e.code ? e.code : kErrDriver, e.engineMessage.empty() ? e.text : e.engineMessage, e.engineCode);
  }

  std::string table_;
  std::vector<size_t> stored_;
  std::vector<std::string> names_;
  std::vector<std::string> memoNames_;
  std::string columnList_;
  std::string insertText_;
  // Members are destroyed in reverse order, so this must stay declared before cursor_. It keeps
  // the connection that opened the cursor, whereas the other calls ask for the calling thread's
  // connection each time.
  std::shared_ptr<db::Connection> cursorConnection_;  // outlives the cursor
  std::unique_ptr<db::Statement> cursor_;
  std::unique_ptr<Transaction> transaction_;
};

// The rows of an SQL statement, read once in order.
class StatementStorage : public Storage {
 public:
  StatementStorage(const RuntimeDynamicFile& file, Error& error, std::shared_ptr<db::Connection> connection,
                   std::unique_ptr<db::Statement> statement)
      : Storage(file, error), connection_(std::move(connection)), statement_(std::move(statement)) {}
  bool exists() override { return true; }
  int create() override { return fail(kErrAccessDenied, "the rows of a statement cannot be written"); }
  // create() changes nothing and only records the refusal, so it serves the other writing calls
  // too.
  int removeAll() override { return create(); }
  int insert(const Row&, bool) override { return create(); }
  int start() override {
    statement_->reset();
    return 0;
  }
  int read(Row& row) override {
    if (!statement_->step()) {
      if (statement_->failed()) return failEngine(statement_->error());
      return fail(kErrRecordNotAvailable);
    }
    row.fields.assign(file_.fields.size(), std::string());
    row.memos.clear();
    // Columns match fields by position, not by name, and every described field counts, groups
    // included. With three fields and two columns the third stays empty; columns beyond the fields
    // are ignored.
    for (size_t i = 0; i < file_.fields.size() && static_cast<int>(i) < statement_->columnCount(); ++i) {
      const DynamicField& f = file_.fields[i];
      row.fields[i] = fromDatabase(kindOf(f.type), f.places, statement_->value(static_cast<int>(i)));
    }
    return 0;
  }
  // The number of rows is not known before they are read, so this 0 does not mean that there are
  // none.
  int64_t count() override { return 0; }
  int begin() override { return 0; }
  int commit() override { return 0; }
  void rollback() override {}

 private:
  // Must stay declared before statement_, so that the statement is destroyed first.
  std::shared_ptr<db::Connection> connection_;  // outlives the statement
  std::unique_ptr<db::Statement> statement_;
};

}  // namespace

// On failure `out` is left as it was and the reason is in `error`, which outlives the rejected
// storage.
int sqlStorage(const RuntimeDynamicFile& file, Error& error, std::unique_ptr<Storage>& out) {
  auto sql = std::make_unique<SqlStorage>(file, error);
  if (int rc = sql->check()) return rc;
  out = std::move(sql);
  return 0;
}

std::unique_ptr<Storage> statementStorage(const RuntimeDynamicFile& file, Error& error,
                                          std::shared_ptr<db::Connection> connection,
                                          std::unique_ptr<db::Statement> statement) {
  return std::make_unique<StatementStorage>(file, error, std::move(connection), std::move(statement));
}

}  // namespace dynamic_files
}  // namespace tolv
