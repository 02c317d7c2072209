// The runtime's dynamic files over three stores: the process's memory, a
// text file and a table of the database.
#include "frame/data/dynamic_file_layer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/datalib.h"
#include "platform/runtime.h"

namespace tolv {

namespace {

enum class Kind { Unknown, Group, String, Byte, Short, UShort, Long, ULong, Decimal, Real, Date, Time };

// Case and trailing blanks do not matter. A type not listed here becomes Unknown, and fixFormat
// refuses a file that has one.
Kind kindOf(std::string_view type) {
  const std::string t = upper(clip(type));
  if (t == "STRING" || t == "CSTRING" || t == "PSTRING") return Kind::String;
  if (t == "BYTE") return Kind::Byte;
  if (t == "SHORT") return Kind::Short;
  if (t == "USHORT") return Kind::UShort;
  if (t == "LONG") return Kind::Long;
  if (t == "ULONG") return Kind::ULong;
  if (t == "DECIMAL" || t == "PDECIMAL") return Kind::Decimal;
  if (t == "REAL" || t == "SREAL") return Kind::Real;
  if (t == "DATE") return Kind::Date;
  if (t == "TIME") return Kind::Time;
  if (t == "GROUP") return Kind::Group;
  return Kind::Unknown;
}

enum class DriverKind { Unknown, Memory, Text, Sql };

// Three driver names lead to the same SQL store, which works on the thread's connection. An
// unknown name is refused by fixFormat and again by storage.
DriverKind driverKind(std::string_view driver) {
  const std::string d = upper(clip(driver));
  if (d == "MEMORY") return DriverKind::Memory;
  if (d == "ASCII") return DriverKind::Text;
  if (d == "SQLITE" || d == "ODBC" || d == "FIREBIRD") return DriverKind::Sql;
  return DriverKind::Unknown;
}

// A name the SQL drivers take as a table or column: letters, digits and
// "_", not starting with a digit. Anything else never reaches SQL text.
bool plainIdentifier(std::string_view name) {
  // The test for an empty name has to come first, since the next line reads the first character.
  if (name.empty() || name.size() > 128) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

std::string withoutPrefix(std::string_view label) {
  // Cuts at the first colon only: "CUS:Name" gives "Name", while "A:B:C" gives "B:C", which the
  // SQL store then refuses because of the second colon.
  size_t colon = label.find(':');
  return clip(colon == std::string_view::npos ? label : label.substr(colon + 1));
}

// The field's column: its external name, else its label without prefix.
std::string columnOf(const DynamicField& f) { return clip(f.name).empty() ? withoutPrefix(f.label) : clip(f.name); }
std::string columnOf(const DynamicMemo& m) { return clip(m.name).empty() ? withoutPrefix(m.label) : clip(m.name); }

// A field that holds its own value in a store: not a group, not over another.
bool storedField(const DynamicField& f) { return kindOf(f.type) != Kind::Group && f.over == 0; }

// A text field of a text file at a fixed width.
uint32_t textWidth(const DynamicField& f) {
  // Each whole-number width holds the longest value of its type: 255 takes 3, -32768 takes 6,
  // -2147483648 takes 11. A DECIMAL needs two more than its digits, for sign and point, so
  // "-12345.67" fills the 9 of a DECIMAL(7,2).
  switch (kindOf(f.type)) {
    case Kind::String: return f.size;
    case Kind::Byte: return 3;
    case Kind::Short: return 6;
    case Kind::UShort: return 5;
    case Kind::Long:
    case Kind::Date:
    case Kind::Time: return 11;
    case Kind::ULong: return 10;
    case Kind::Decimal: return f.size + 2;
    case Kind::Real: return 24;
    default: return 0;
  }
}

// Values stand by position, one for each field and memo of the description. Groups and fields over
// others keep their place too, so that an index means the same field everywhere.
struct Row {
  std::vector<std::string> fields;
  std::vector<std::string> memos;
};

std::string errnoText(int e) { return std::strerror(e); }

// ---------------------------------------------------------------- memory tables

struct MemoryTable {
  std::vector<Row> rows;
  uint64_t version = 0;  // grows with every change, so a key index knows it is stale
};

// Guards the map and also the rows inside the tables. It is not recursive, so a method that holds
// it must not call another that locks it.
std::mutex& memoryMutex() {
  static std::mutex m;
  return m;
}
// The tables belong to the process and not to a file object: rows stay when a file is closed, and
// another object with the same name finds them.
std::map<std::string, std::shared_ptr<MemoryTable>>& memoryTables() {
  static std::map<std::string, std::shared_ptr<MemoryTable>> tables;
  return tables;
}

// Which files are open, so that a file opened exclusively is not opened
// again and a file is emptied only by its one opener: two file objects on
// the same stored file are one file.
struct Openers {
  // An exclusive opening is accepted only at count 0 and blocks further ones, so while exclusive
  // is set the count is 1.
  int count = 0;
  bool exclusive = false;
};
std::mutex& openersMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, Openers>& openers() {
  static std::map<std::string, Openers> all;
  return all;
}

// The text before the name keeps the stores apart, so a text file and a table of the same name do
// not block each other. Table names are compared without regard to case; a memory name is taken
// exactly, as MemoryStorage does.
std::string shareKey(const RuntimeDynamicFile& f) {
  switch (driverKind(f.driver)) {
    case DriverKind::Memory: return "memory:" + f.name;
    case DriverKind::Text: return "text:" + mapPath(clip(f.name));
    case DriverKind::Sql: return "sql:" + databasePath() + ":" + upper(clip(f.name));
    case DriverKind::Unknown: break;
  }
  return {};
}

// Looks only at the second hexadecimal digit of the mode: 0x12 is exclusive, 0x42 is not.
bool exclusiveMode(int mode) { return (mode & 0xF0) == 0x10; }

}  // namespace

// ---------------------------------------------------------------- storage

class RuntimeDynamicFile::Storage {
 public:
  // Keeps references to the file and its error record. The store therefore sees the file's present
  // description and must not outlive the file.
  Storage(const RuntimeDynamicFile& file, Error& error) : file_(file), error_(error) {}
  virtual ~Storage() = default;
  virtual bool exists() = 0;
  virtual int create() = 0;
  virtual int removeAll() = 0;
  // The row is passed with its values in the file's field order. checkKeys is true for add and
  // false for append, which leaves the check to buildKeys.
  virtual int insert(const Row& row, bool checkKeys) = 0;
  virtual int start() = 0;
  // Gives the rows one by one after start. kErrRecordNotAvailable means the end of the rows, and
  // any other code a failure; the copy loops rely on that difference.
  virtual int read(Row& row) = 0;
  // Does nothing by default: the text store keeps no keys, and the database looks after its own.
  virtual int buildKeys() { return 0; }
  virtual int64_t count() = 0;
  virtual int begin() = 0;
  virtual int commit() = 0;
  // Called from close and from the copies' guards, often with no transaction running, so it has to
  // be harmless then.
  virtual void rollback() = 0;
  virtual int flush() { return 0; }
  // Ends reading and writing (the file is closed).
  virtual void finish() {}

 protected:
  // Writes into the file's own error record and hands the code back, so that callers can fail and
  // return in one statement.
  int fail(int code, std::string message = {}, int fileCode = 0) {
    error_.code = code;
    error_.text = dynamicFileErrorText(code);
    error_.fileCode = fileCode;
    error_.fileMessage = std::move(message);
    return code;
  }
  int failEngine(const db::EngineError& engine) {
    // A duplicate key gets its own code, so that a caller can tell it from other failures of the
    // engine.
    return fail(engine.duplicateKey ? kErrDuplicateKey : kErrDriver, engine.message, engine.code);
  }
  const RuntimeDynamicFile& file_;
  Error& error_;
};

namespace {

using Storage = RuntimeDynamicFile::Storage;
using Error = RuntimeDynamicFile::Error;

// The key of a row as one text; nullopt when an optional key leaves the row
// out (every component blank or zero).
std::optional<std::string> keyText(const DynamicKey& key, const std::vector<std::string>& fields) {
  std::string text;
  bool allBlank = true;
  for (const DynamicKeyPart& part : key.parts) {
    std::string value = part.field >= 1 && static_cast<size_t>(part.field) <= fields.size()
                            ? clip(fields[static_cast<size_t>(part.field) - 1])
                            : std::string();
    // A component that is blank or "0" counts as empty. The row is left out of an optional key
    // only when this holds for all its components.
    if (!value.empty() && value != "0") allBlank = false;
    text += key.nocase ? upper(value) : value;
    // The separator keeps the components apart: "AB" with "C" and "A" with "BC" would otherwise
    // give the same text. It also makes the text non-empty for a key with parts, even when its
    // values are blank.
    text += '\x1f';
  }
  if (key.opt && allBlank) return std::nullopt;
  return text;
}

// A key without parts would give the same empty text for each row, so it is not treated as unique.
bool uniqueKey(const DynamicKey& key) { return !key.dup && !key.parts.empty(); }

class MemoryStorage : public Storage {
 public:
  MemoryStorage(const RuntimeDynamicFile& file, Error& error) : Storage(file, error), name_(file.name) {}

  bool exists() override {
    std::lock_guard lock(memoryMutex());
    return memoryTables().count(name_) > 0;
  }
  int create() override {
    std::lock_guard lock(memoryMutex());
    // An existing table is emptied and not replaced by a new one. The version still goes up, so
    // that an index built on the old rows is known to be stale.
    auto& table = memoryTables()[name_];
    if (!table) table = std::make_shared<MemoryTable>();
    table->rows.clear();
    ++table->version;
    return 0;
  }
  int removeAll() override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t) return fail(kErrFileNotFound);
    t->rows.clear();
    ++t->version;
    return 0;
  }
  int insert(const Row& row, bool checkKeys) override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t) return fail(kErrFileNotFound);
    // Holds the key texts between the check and the insertion. An empty entry means that the key
    // is not unique, leaves the row out or was not checked.
    std::vector<std::string> keys(file_.keys.size());
    if (checkKeys) {
      refreshIndex(*t);
      // All keys are checked before the row is stored, so a refused row leaves both table and
      // index as they were.
      for (size_t k = 0; k < file_.keys.size(); ++k) {
        if (!uniqueKey(file_.keys[k])) continue;
        std::optional<std::string> text = keyText(file_.keys[k], row.fields);
        if (text && index_[k].count(*text)) return fail(kErrDuplicateKey, "key " + clip(file_.keys[k].label));
        if (text) keys[k] = *text;
      }
    }
    t->rows.push_back(row);
    ++t->version;
    if (checkKeys) {
      for (size_t k = 0; k < file_.keys.size(); ++k)
        if (uniqueKey(file_.keys[k]) && !keys[k].empty()) index_[k].insert(keys[k]);
      // The index already contains the new row, so it is marked as current. Without this the next
      // add would go through all rows again; after an unchecked insert it is stale and is rebuilt
      // when next needed.
      indexVersion_ = t->version;
    }
    return 0;
  }
  int start() override {
    next_ = 0;
    // exists takes the mutex itself, so it must not be held here.
    return exists() ? 0 : fail(kErrFileNotFound);
  }
  int read(Row& row) override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t || next_ >= t->rows.size()) return fail(kErrRecordNotAvailable);
    // The position refers to the live table, so rows added behind it while reading are still read.
    row = t->rows[next_++];
    return 0;
  }
  int buildKeys() override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t) return fail(kErrFileNotFound);
    // Clearing forces a rebuild. An index that counts as current would make refreshIndex return at
    // once without looking for duplicates.
    index_.clear();
    if (std::string duplicate = refreshIndex(*t); !duplicate.empty())
      return fail(kErrDuplicateKey, "key " + duplicate);
    return 0;
  }
  int64_t count() override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    return t ? static_cast<int64_t>(t->rows.size()) : 0;
  }
  int begin() override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    // Copies all rows of the table, so a transaction costs as much memory again until it ends.
    saved_ = t ? std::optional<std::vector<Row>>(t->rows) : std::nullopt;
    existed_ = t != nullptr;
    inTransaction_ = true;
    return 0;
  }
  int commit() override {
    inTransaction_ = false;
    // The rows were changed in place, so a commit only has to give up the saved copy.
    saved_.reset();
    return 0;
  }
  void rollback() override {
    if (!inTransaction_) return;
    inTransaction_ = false;
    std::lock_guard lock(memoryMutex());
    if (!existed_) {
      // A table that was not there at begin is removed again, not left behind empty.
      memoryTables().erase(name_);
    } else if (MemoryTable* t = table()) {
      t->rows = std::move(*saved_);
      // The version goes up and not back: an index built on the rows just undone would otherwise
      // pass for current.
      ++t->version;
    }
    saved_.reset();
  }

 private:
  // The caller must hold memoryMutex, also for as long as it uses the pointer.
  MemoryTable* table() {
    auto it = memoryTables().find(name_);
    return it == memoryTables().end() ? nullptr : it->second.get();
  }
  // Rebuilds the unique keys' index when the table changed since; gives the
  // label of a key that two rows share ("" when none does).
  std::string refreshIndex(const MemoryTable& t) {
    // The size is compared as well, because a new store starts with an empty index that has not
    // been built for the file's keys.
    if (indexVersion_ == t.version && index_.size() == file_.keys.size()) return {};
    index_.assign(file_.keys.size(), {});
    std::string duplicate;
    for (const Row& row : t.rows)
      for (size_t k = 0; k < file_.keys.size(); ++k) {
        if (!uniqueKey(file_.keys[k])) continue;
        std::optional<std::string> text = keyText(file_.keys[k], row.fields);
        // Goes on after the first duplicate, so that the index is complete; only the first key
        // found is named.
        if (text && !index_[k].insert(*text).second && duplicate.empty()) duplicate = clip(file_.keys[k].label);
      }
    indexVersion_ = t.version;
    return duplicate;
  }

  std::string name_;
  size_t next_ = 0;
  std::vector<std::set<std::string>> index_;
  uint64_t indexVersion_ = 0;
  bool inTransaction_ = false;
  bool existed_ = false;
  std::optional<std::vector<Row>> saved_;
};

// Stores a row as one line of fixed-width columns, without keys or memos. Writer and reader are
// not open together: writing a row ends reading, and starting to read closes the writer.
class TextStorage : public Storage {
 public:
  TextStorage(const RuntimeDynamicFile& file, Error& error) : Storage(file, error), name_(clip(file.name)) {
    // Adds up the columns of one line. Reading uses the sum as the longest line it accepts, so a
    // file with longer lines gives an error rather than shifted values.
    for (const DynamicField& f : file.fields) width_ += storedField(f) ? textWidth(f) : 0;
  }

  bool exists() override { return fileExists(name_); }
  int create() override { return removeAll(); }
  int removeAll() override {
    // Closes both handles before the file is rewritten, so that neither goes on working on the old
    // contents.
    finish();
    if (int e = writeFileBytes(name_, ""); e != 0) return failErrno(e);
    return 0;
  }
  int insert(const Row& row, bool) override {
    // Ends any reading in progress; a following read then reports the end of the rows until start
    // is called again.
    if (reader_.isOpen()) reader_.close();
    if (!writer_.isOpen())
      if (int e = writer_.open(name_, TextFile::Mode::Append); e != 0) return failErrno(e);
    if (int e = writer_.appendLine(line(row)); e != 0) return failErrno(e);
    return 0;
  }
  int start() override {
    finish();
    // The limit is at least 1, also for a description without stored fields.
    if (int e = reader_.open(name_, TextFile::Mode::Read, std::max<size_t>(width_, 1)); e != 0) return failErrno(e);
    return 0;
  }
  int read(Row& row) override {
    std::string text;
    if (!reader_.isOpen()) return fail(kErrRecordNotAvailable);
    if (!reader_.readLine(text)) {
      // A line past the record's width, or a read that failed, is no end of the rows.
      if (int e = reader_.readError()) return fail(kErrDriver, readFailureText(reader_), e);
      return fail(kErrRecordNotAvailable);
    }
    row.fields.assign(file_.fields.size(), std::string());
    row.memos.assign(file_.memos.size(), std::string());
    // Positions count from 1 and must advance exactly as line() writes. With a STRING(10) followed
    // by a BYTE, the text is in 1 to 10 and the number in 11 to 13.
    long at = 1;
    for (size_t i = 0; i < file_.fields.size(); ++i) {
      const DynamicField& f = file_.fields[i];
      if (!storedField(f)) continue;
      const long width = static_cast<long>(textWidth(f));
      std::string part = sub(text, at, width);
      // Text is padded on the right, so only that side is clipped and leading blanks survive.
      // Numbers are right-aligned and are trimmed on both sides.
      row.fields[i] = kindOf(f.type) == Kind::String ? clip(part) : trim(part);
      at += width;
    }
    return 0;
  }
  int64_t count() override {
    // Closes the writer so that its lines are in the file to be counted. It also ends reading, so
    // counting in the middle of a read loop would stop the loop.
    finish();
    TextFile counter;
    if (counter.open(name_, TextFile::Mode::Read, std::max<size_t>(width_, 1)) != 0) return 0;
    int64_t n = 0;
    for (std::string text; counter.readLine(text);) ++n;
    return n;
  }
  int begin() override {
    // Lines still held by the writer must be in the file before it is saved, or a rollback would
    // lose rows written before the transaction.
    flush();
    // Keeps the whole file in memory until commit or rollback. When there was nothing to read,
    // rollback removes the file.
    saved_ = readFileBytes(name_);
    inTransaction_ = true;
    return 0;
  }
  int commit() override {
    // Lines the disk refuses undo the whole transaction.
    if (int rc = flush()) return rc;
    inTransaction_ = false;
    saved_.reset();
    return 0;
  }
  void rollback() override {
    if (!inTransaction_) return;
    inTransaction_ = false;
    // The writer has to be closed before the old bytes go back, or lines it still holds could be
    // added after them.
    finish();
    if (saved_)
      writeFileBytes(name_, *saved_);
    else
      removeFile(name_);
    saved_.reset();
  }
  int flush() override {
    if (writer_.isOpen())
      if (int e = writer_.flush(); e != 0) return failErrno(e);
    return 0;
  }
  void finish() override {
    writer_.close();
    reader_.close();
  }

 private:
  int failErrno(int e) {
    // A missing file and a refused access get their own codes and the rest become a driver error;
    // the system's number is kept as the file error code.
    const int code = e == ENOENT ? kErrFileNotFound : e == EACCES || e == EPERM ? kErrAccessDenied : kErrDriver;
    return fail(code, name_ + ": " + errnoText(e), e);
  }
  std::string line(const Row& row) const {
    std::string text;
    for (size_t i = 0; i < file_.fields.size(); ++i) {
      const DynamicField& f = file_.fields[i];
      if (!storedField(f)) continue;
      const std::string& value = i < row.fields.size() ? row.fields[i] : std::string();
      // Text goes to the left and numbers to the right, so a BYTE of 7 is written as "  7".
      text += kindOf(f.type) == Kind::String ? fit(value, textWidth(f)) : alignRight(value, textWidth(f));
    }
    return text;
  }

  std::string name_;
  size_t width_ = 0;
  TextFile writer_;
  TextFile reader_;
  bool inTransaction_ = false;
  std::optional<std::string> saved_;
};

// The value a column of the database takes from a field's text, and back.
db::Value toDatabase(Kind kind, const std::string& text) {
  // Whole numbers go over as integers and decimals as exact numbers; only REAL passes through a
  // double.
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

std::string fromDatabase(Kind kind, uint32_t places, const db::Value& value) {
  switch (kind) {
    case Kind::Byte:
    case Kind::Short:
    case Kind::UShort:
    case Kind::Long:
    case Kind::ULong: return std::to_string(value.asInteger());
    // The field's places decide the scale, whatever scale the column delivers.
    case Kind::Decimal: return value.asDecimal(static_cast<int>(places)).toString();
    case Kind::Date: return std::to_string(value.asDate());
    case Kind::Time: return std::to_string(value.asTime());
    // REAL has no case of its own and comes back as the text the database value gives, like a
    // STRING.
    default: return value.asText();
  }
}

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

// Adds the brackets and nothing else, so the name must have passed plainIdentifier: a "]" inside
// it would end the name early.
std::string bracketed(std::string_view name) { return "[" + std::string(name) + "]"; }

// A table of the database. The description becomes the table's metadata,
// from which the data library makes its schema as for a dictionary table.
class SqlStorage : public Storage {
 public:
  SqlStorage(const RuntimeDynamicFile& file, Error& error) : Storage(file, error), table_(clip(file.name)) {
    for (size_t i = 0; i < file.fields.size(); ++i)
      if (storedField(file.fields[i])) {
        // stored_ and names_ run in parallel: names_[c] is the column of the field with index
        // stored_[c]. With a group at 0 and plain fields at 1 and 2, stored_ holds 1 and 2.
        stored_.push_back(i);
        names_.push_back(columnOf(file.fields[i]));
      }
    for (const DynamicMemo& m : file.memos) memoNames_.push_back(columnOf(m));
    // Fields first, then memos. The parameters of insert and the columns in read are counted in
    // this same order, so all three have to change together.
    std::string list;
    for (const std::string& n : names_) list += (list.empty() ? "" : ",") + bracketed(n);
    for (const std::string& n : memoNames_) list += (list.empty() ? "" : ",") + bracketed(n);
    columnList_ = list;
  }

  // Every name the statements use is a plain identifier.
  int check() {
    // Names cannot be passed as parameters and become part of the statement text, so they are
    // checked before the first statement. storage() does this before it keeps the store.
    if (!plainIdentifier(table_)) return fail(kErrInvalidDescriptor, "the table name '" + table_ + "' is not a plain name");
    for (const std::string& n : names_)
      if (!plainIdentifier(n)) return fail(kErrInvalidDescriptor, "the column name '" + n + "' is not a plain name");
    for (const std::string& n : memoNames_)
      if (!plainIdentifier(n)) return fail(kErrInvalidDescriptor, "the column name '" + n + "' is not a plain name");
    // Without columns the column list would be empty and the statements could not be formed.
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
    // Ends reading from the table before it is dropped.
    cursor_.reset();
    // Dropping first means that the new table has exactly the present description, and none of the
    // old rows or columns.
    if (!connection->execute("DROP TABLE IF EXISTS " + bracketed(table_))) return failEngine(connection->lastError());
    Meta meta = metadata();
    db::SchemaReport report;
    // The schema call gets a pointer into meta, which has to live until the call is over.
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
  int insert(const Row& row, bool) override {
    auto connection = threadConnection();
    if (!connection) return failData();
    // Built once, since table and columns do not change during the store's life. Three columns
    // give the marks "?,?,?".
    if (insertText_.empty()) {
      std::string marks;
      for (size_t i = 0; i < names_.size() + memoNames_.size(); ++i) marks += i ? ",?" : "?";
      insertText_ = "INSERT INTO " + bracketed(table_) + " (" + columnList_ + ") VALUES (" + marks + ")";
    }
    db::Statement* statement = connection->prepareCached(insertText_);
    if (!statement) return failEngine(connection->lastError());
    // Parameters are numbered from 1, while the result columns in read are numbered from 0.
    int mark = 1;
    for (size_t i : stored_) {
      const DynamicField& f = file_.fields[i];
      statement->bind(mark++, toDatabase(kindOf(f.type), i < row.fields.size() ? row.fields[i] : std::string()));
    }
    for (size_t m = 0; m < memoNames_.size(); ++m)
      statement->bind(mark++, db::Value(m < row.memos.size() ? row.memos[m] : std::string()));
    // The database checks its unique keys itself as the row goes in, which is why the checkKeys
    // argument is not used. A duplicate comes back through failEngine with its own code.
    statement->step();
    if (statement->failed()) return failEngine(statement->error());
    return 0;
  }
  int start() override {
    auto connection = threadConnection();
    if (!connection) return failData();
    cursor_ = connection->prepare("SELECT " + columnList_ + " FROM " + bracketed(table_));
    if (!cursor_) return failEngine(connection->lastError());
    // Kept so that the connection stays alive as long as the cursor works on it.
    cursorConnection_ = connection;
    return 0;
  }
  int read(Row& row) override {
    if (!cursor_) return fail(kErrRecordNotAvailable);
    // No row can mean the end or an error, and failed() tells them apart. The cursor is dropped in
    // both cases, so further reads report the end of the rows.
    if (!cursor_->step()) {
      if (cursor_->failed()) {
        // Copied before the reset, because the error belongs to the statement that is about to be
        // destroyed.
        db::EngineError engine = cursor_->error();
        cursor_.reset();
        return failEngine(engine);
      }
      cursor_.reset();
      return fail(kErrRecordNotAvailable);
    }
    // Fields that are not stored stay empty, and the others go to their own index and not to the
    // column's.
    row.fields.assign(file_.fields.size(), std::string());
    row.memos.assign(file_.memos.size(), std::string());
    int column = 0;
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
    // Gives 0 when the query fails too, so 0 does not prove that the table is empty.
    return statement && statement->step() ? statement->value(0).asInteger() : 0;
  }
  int begin() override {
    transaction_ = std::make_unique<Transaction>();
    if (!transaction_->active()) {
      // A transaction that did not start is not kept, so that commit and rollback find nothing to
      // do.
      transaction_.reset();
      return failData();
    }
    return 0;
  }
  int commit() override {
    // Without a transaction there is nothing to commit and the call succeeds.
    if (!transaction_) return 0;
    int rc = transaction_->commit();
    // Dropped whether or not the commit worked; a later rollback then has nothing left to end.
    transaction_.reset();
    return rc ? failData() : 0;
  }
  // Relies on the Transaction object undoing its changes when it is destroyed uncommitted.
  void rollback() override { transaction_.reset(); }
  void finish() override { cursor_.reset(); }

 private:
  // The table's metadata, with the names it points to.
  struct Meta {
    std::vector<std::string> keyColumns;
    std::vector<db::ColumnMeta> columns;
    std::vector<db::KeyMeta> keys;
    std::vector<std::string> keyNames;
    db::TableMeta table;
  };
  Meta metadata() const {
    Meta meta;
    for (size_t c = 0; c < stored_.size(); ++c) {
      const DynamicField& f = file_.fields[stored_[c]];
      const Kind kind = kindOf(f.type);
      db::ColumnMeta column;
      // Points to a string of this store, so the metadata must not be used after the store is
      // gone.
      column.name = names_[c].c_str();
      column.type = columnType(kind);
      column.size = static_cast<int>(f.size);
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
    for (const DynamicKey& k : file_.keys) {
      // A key is left out when it has no parts or when one of them is a group, a field over
      // another or a number outside the fields, since none of these has a column.
      bool usable = !k.parts.empty();
      for (const DynamicKeyPart& p : k.parts)
        usable = usable && p.field >= 1 && static_cast<size_t>(p.field) <= file_.fields.size() &&
                 storedField(file_.fields[static_cast<size_t>(p.field) - 1]);
      if (usable) keys.push_back(&k);
    }
    // Stable, so the keys keep their order within the unique ones and within the others. A
    // duplicate key A followed by a unique key B gives B, A.
    std::stable_partition(keys.begin(), keys.end(), [](const DynamicKey* k) { return !k->dup; });
    meta.keyColumns.reserve(keys.size());
    meta.keyNames.reserve(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      std::string columns;
      for (const DynamicKeyPart& p : keys[k]->parts)
        columns += (columns.empty() ? "" : ", ") + columnOf(file_.fields[static_cast<size_t>(p.field) - 1]);
      meta.keyColumns.push_back(columns);
      // Numbered in the new order, so a unique key gets K1 when there is one; the file's own key
      // labels are not used.
      meta.keyNames.push_back("K" + std::to_string(k + 1));
    }
    // The pointers are taken only now that both lists are complete; adding to a list could move
    // its strings.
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
    // Returning moves the vectors at most and their elements stay where they are, so the pointers
    // remain right. A copy of Meta would point into the original.
    return meta;
  }
  int failData() {
    const DataError& e = lastDataError();
    // Prefers the engine's own message to the general text and falls back to a driver error when
    // no code was recorded.
    return fail(e.code ? e.code : kErrDriver, e.engineMessage.empty() ? e.text : e.engineMessage, e.engineCode);
  }

  std::string table_;
  std::vector<size_t> stored_;
  std::vector<std::string> names_;
  std::vector<std::string> memoNames_;
  std::string columnList_;
  std::string insertText_;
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
  // Goes through create to give the same refusal, as insert does.
  int removeAll() override { return create(); }
  int insert(const Row&, bool) override { return create(); }
  int start() override {
    // Puts the statement back to its start, so that the next read gives the first row.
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
    // Stops at the shorter of the two counts, in case the file's fields no longer match the
    // statement's columns.
    for (size_t i = 0; i < file_.fields.size() && static_cast<int>(i) < statement_->columnCount(); ++i) {
      const DynamicField& f = file_.fields[i];
      row.fields[i] = fromDatabase(kindOf(f.type), f.places, statement_->value(static_cast<int>(i)));
    }
    return 0;
  }
  // The number of rows is not known without reading them, so 0 here does not mean that there are
  // none.
  int64_t count() override { return 0; }
  int begin() override { return 0; }
  int commit() override { return 0; }
  void rollback() override {}

 private:
  std::shared_ptr<db::Connection> connection_;  // outlives the statement
  std::unique_ptr<db::Statement> statement_;
};

}  // namespace

// ---------------------------------------------------------------- the file

std::string dynamicFileErrorText(int code) {
  // This code gets its text here; the others are looked up in the data library.
  if (code == kErrInvalidDescriptor) return "Invalid Field Type Descriptor";
  return dataErrorText(code);
}

RuntimeDynamicFile::RuntimeDynamicFile() = default;

// Undoes a transaction that is still running and takes the file off the list of openers, which
// would otherwise stay blocked.
RuntimeDynamicFile::~RuntimeDynamicFile() { close(); }

int RuntimeDynamicFile::fail(int code, std::string fileMessage, int fileCode) {
  error_.code = code;
  error_.text = dynamicFileErrorText(code);
  error_.fileCode = fileCode;
  error_.fileMessage = std::move(fileMessage);
  return code;
}

int RuntimeDynamicFile::succeed() {
  // Clears the whole record, so the error methods describe the latest call and not an earlier
  // failure.
  error_ = Error{};
  return 0;
}

int RuntimeDynamicFile::defineFromStatement(std::string_view statement) {
  if (driverKind(driver) != DriverKind::Sql)
    return fail(kErrInvalidDescriptor, "the driver '" + clip(driver) + "' runs no SQL statements");
  auto connection = threadConnection();
  if (!connection) {
    const DataError& e = lastDataError();
    return fail(e.code ? e.code : kErrDriver, e.engineMessage, e.engineCode);
  }
  std::unique_ptr<db::Statement> prepared = connection->prepare(statement);
  if (!prepared) return fail(kErrDriver, connection->lastError().message, connection->lastError().code);
  // A statement that returns no rows by its nature, such as an INSERT, has no columns to describe
  // a file with.
  if (prepared->columnCount() == 0) return fail(kErrInvalidDescriptor, "the statement gives no columns");
  // The checks that can fail are all above, so a refused statement leaves the file open and its
  // description unchanged.
  close();
  fields.clear();
  keys.clear();
  memos.clear();
  for (int c = 0; c < prepared->columnCount(); ++c) {
    const db::ResultColumn& column = prepared->column(c);
    DynamicField f;
    // An unnamed column is named after its position, so the third becomes "C3".
    f.label = column.name.empty() ? "C" + std::to_string(c + 1) : column.name;
    // A column whose type the database does not state is treated as text.
    switch (column.type.value_or(db::ColumnType::String)) {
      case db::ColumnType::Byte:
      case db::ColumnType::Short:
      case db::ColumnType::UShort:
      case db::ColumnType::Long:
      case db::ColumnType::ULong: f.type = "LONG"; break;
      case db::ColumnType::Decimal:
        f.type = "DECIMAL";
        // 31 is the most that fixFormat accepts for a DECIMAL.
        f.size = 31;
        f.places = static_cast<uint32_t>(column.scale);
        break;
      case db::ColumnType::Real: f.type = "REAL"; break;
      case db::ColumnType::Date: f.type = "DATE"; break;
      case db::ColumnType::Time: f.type = "TIME"; break;
      case db::ColumnType::String:
      case db::ColumnType::Memo:
        f.type = "STRING";
        // next delivers longer text in full; it is cut to a field's size only when it passes
        // through normalised.
        f.size = 255;
        break;
    }
    fields.push_back(std::move(f));
  }
  fixed_ = false;
  // The statement is kept apart from the store that open uses. close does not drop it, and next
  // reads from it first.
  statement_ = std::make_unique<StatementStorage>(*this, error_, connection, std::move(prepared));
  return succeed();
}

int RuntimeDynamicFile::fixFormat() {
  if (driverKind(driver) == DriverKind::Unknown)
    return fail(kErrInvalidDescriptor, "unknown driver '" + clip(driver) + "'", kErrInvalidDescriptor);
  for (const DynamicField& f : fields) {
    const Kind kind = kindOf(f.type);
    if (kind == Kind::Unknown)
      return fail(kErrInvalidDescriptor, clip(f.label) + ": unknown type '" + clip(f.type) + "'", kErrInvalidDescriptor);
    // Only these kinds need a size; the other types have a fixed form.
    if ((kind == Kind::String || kind == Kind::Decimal) && f.size == 0)
      return fail(kErrInvalidDescriptor, clip(f.label) + ": no size", kErrInvalidDescriptor);
    // Places are part of the digits: DECIMAL(7,2) is accepted, DECIMAL(32,0) and DECIMAL(5,6) are
    // not.
    if (kind == Kind::Decimal && (f.size > 31 || f.places > f.size))
      return fail(kErrInvalidDescriptor, clip(f.label) + ": no DECIMAL(" + std::to_string(f.size) + "," +
                                             std::to_string(f.places) + ")", kErrInvalidDescriptor);
  }
  for (const DynamicKey& k : keys)
    for (const DynamicKeyPart& p : k.parts)
      if (p.field < 1 || static_cast<size_t>(p.field) > fields.size())
        return fail(kErrInvalidDescriptor, clip(k.label) + ": no field " + std::to_string(p.field), kErrInvalidDescriptor);
  fixed_ = true;
  // Gives the record one entry for each field, so that values can be set by label before a row has
  // been read.
  clearRecord();
  return succeed();
}

void RuntimeDynamicFile::unfixFormat() {
  // Closed first, so that no store goes on working with a description that may change now.
  close();
  fixed_ = false;
}

void RuntimeDynamicFile::clearRecord() {
  record.assign(fields.size(), std::string());
  for (size_t i = 0; i < fields.size(); ++i) {
    const Kind kind = kindOf(fields[i].type);
    // Numbers, dates and times start as a zero in the field's own form, while text and groups
    // start empty.
    if (kind != Kind::String && kind != Kind::Group) record[i] = normalised(static_cast<int>(i) + 1, "0");
  }
  memoValues.assign(memos.size(), std::string());
}

int RuntimeDynamicFile::fieldNumber(std::string_view label) const {
  // Case and trailing blanks are ignored, but a prefix counts as part of the label. With equal
  // labels the first field is found; numbers start at 1, so 0 can mean none.
  const std::string wanted = upper(clip(label));
  for (size_t i = 0; i < fields.size(); ++i)
    if (upper(clip(fields[i].label)) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

std::string RuntimeDynamicFile::normalised(int field, std::string_view value) const {
  // A number outside the fields gives the value back unchanged.
  if (field < 1 || static_cast<size_t>(field) > fields.size()) return std::string(value);
  const DynamicField& f = fields[static_cast<size_t>(field) - 1];
  switch (kindOf(f.type)) {
    // Size 0 sets no limit; otherwise the text is cut to the size but not padded.
    case Kind::String: return f.size ? sub(value, 1, static_cast<long>(f.size)) : std::string(value);
    case Kind::Byte: return std::to_string(toByte(longFromText(value)));
    case Kind::Short: return std::to_string(toShort(longFromText(value)));
    case Kind::UShort: return std::to_string(toUShort(longFromText(value)));
    case Kind::Long:
    case Kind::Date:
    case Kind::Time: return std::to_string(toLong(longFromText(value)));
    case Kind::ULong: return std::to_string(toULong(longFromText(value)));
    // Rounded to the field's places; the number of digits before the point is not checked here.
    case Kind::Decimal: return numberFromText(value).rounded(static_cast<int>(f.places)).toString();
    case Kind::Real: return numberFromText(value).toShortString();
    default: return std::string(value);
  }
}

int RuntimeDynamicFile::storage() {
  // A store is kept once made and stays with the driver and name it was made for. To change
  // either, the file has to be closed first.
  if (storage_) return 0;
  switch (driverKind(driver)) {
    case DriverKind::Memory: storage_ = std::make_unique<MemoryStorage>(*this, error_); return 0;
    case DriverKind::Text:
      if (clip(name).empty()) return fail(kErrFileNotFound, "the file has no name");
      storage_ = std::make_unique<TextStorage>(*this, error_);
      return 0;
    case DriverKind::Sql: {
      auto sql = std::make_unique<SqlStorage>(*this, error_);
      // Checked before it is kept, so a store with an unusable name is never held.
      if (int rc = sql->check()) return rc;
      storage_ = std::move(sql);
      return 0;
    }
    case DriverKind::Unknown: break;
  }
  return fail(kErrInvalidDescriptor, "unknown driver '" + clip(driver) + "'", kErrInvalidDescriptor);
}

int RuntimeDynamicFile::open(int mode) {
  // An open file stays as it is: the mode asked for is not applied, so a caller who needs another
  // mode has to close it first.
  if (open_) return succeed();
  if (!fixed_)
    if (int rc = fixFormat()) return rc;
  if (int rc = storage()) return rc;
  if (!storage_->exists()) {
    // Dropped again, so that a later open looks at the name and driver the file has by then.
    storage_.reset();
    return fail(kErrFileNotFound, clip(name));
  }
  {
    // The test and the count happen under one lock, so two threads cannot both take the same file
    // exclusively.
    std::lock_guard lock(openersMutex());
    const std::string key = shareKey(*this);
    Openers& o = openers()[key];
    // Shared openings go together in any number, while an exclusive one needs the file to itself:
    // it fails at count 1, and a shared one fails while an exclusive one stands.
    if (o.exclusive || (exclusiveMode(mode) && o.count > 0)) {
      if (o.count == 0) openers().erase(key);
      storage_.reset();
      return fail(kErrAccessDenied, clip(name) + " is open elsewhere");
    }
    ++o.count;
    o.exclusive = exclusiveMode(mode);
    // Remembered because name or driver may be changed while the file is open, and close has to
    // find the same entry again.
    shareKey_ = key;
  }
  open_ = true;
  accessMode_ = mode;
  return succeed();
}

void RuntimeDynamicFile::close() {
  if (open_) {
    std::lock_guard lock(openersMutex());
    auto it = openers().find(shareKey_);
    if (it != openers().end()) {
      // Only a sole opener can have set this flag, so clearing it takes nothing from another one.
      it->second.exclusive = false;
      if (--it->second.count <= 0) openers().erase(it);
    }
  }
  if (storage_) {
    // Changes not committed by now are undone. This has to come before finish and before the store
    // is dropped, because the store holds what is needed to undo them.
    storage_->rollback();
    storage_->finish();
    storage_.reset();
  }
  open_ = false;
}

int RuntimeDynamicFile::createFile() {
  if (!fixed_)
    if (int rc = fixFormat()) return rc;
  const bool wasOpen = open_;
  {
    // A file that another object has open is not replaced under it.
    std::lock_guard lock(openersMutex());
    // An open file is looked up under the key it was opened with, and its own opening is allowed
    // for: the limit is 1 when it is open and 0 when it is not.
    auto it = openers().find(wasOpen ? shareKey_ : shareKey(*this));
    if (it != openers().end() && it->second.count > (wasOpen ? 1 : 0))
      return fail(kErrAccessDenied, clip(name) + " is open elsewhere");
  }
  // A store left from an earlier attempt could belong to another name or driver, so a closed file
  // starts with a new one.
  if (!wasOpen) storage_.reset();
  if (int rc = storage()) return rc;
  if (int rc = storage_->create()) {
    if (!wasOpen) storage_.reset();
    return rc;
  }
  // A file that was closed stays closed after creation, so the caller opens it next, as the copies
  // do.
  if (!wasOpen) {
    storage_->finish();
    storage_.reset();
  }
  return succeed();
}

int RuntimeDynamicFile::onOpenFile(const std::function<int(Storage&)>& op) {
  if (!open_) return fail(kErrFileNotOpen);
  // The store has already filled in the error record, so the code is passed on; only success
  // clears the record.
  if (int rc = op(*storage_)) return rc;
  return succeed();
}

int RuntimeDynamicFile::emptyFile() {
  if (!open_) return fail(kErrFileNotOpen);
  {
    // Emptying takes the file alone: another opener may be reading it (a
    // copy of the file onto itself would otherwise lose every record).
    std::lock_guard lock(openersMutex());
    auto it = openers().find(shareKey_);
    if (it != openers().end() && it->second.count > 1)
      return fail(kErrAccessDenied, clip(name) + " is open elsewhere");
  }
  return onOpenFile([](Storage& s) { return s.removeAll(); });
}

int RuntimeDynamicFile::flush() {
  return onOpenFile([&](Storage& s) { return s.flush(); });
}

int RuntimeDynamicFile::set() {
  if (statement_) return statement_->start() ? error_.code : succeed();
  return onOpenFile([](Storage& s) { return s.start(); });
}

int RuntimeDynamicFile::next() {
  // A prepared statement comes before the stored file and can be read without an open file.
  Storage* from = statement_ ? statement_.get() : open_ ? storage_.get() : nullptr;
  if (!from) return fail(kErrFileNotOpen);
  Row row;
  // After a failed read or at the end, the record buffer still holds the previous row.
  if (int rc = from->read(row)) return rc;
  record = std::move(row.fields);
  record.resize(fields.size());
  memoValues = std::move(row.memos);
  // A statement delivers no memos, so the list is brought to the description's length here.
  memoValues.resize(memos.size());
  return succeed();
}

int RuntimeDynamicFile::add() {
  // Checks the unique keys as the row goes in, so a duplicate is refused at once.
  return onOpenFile([&](Storage& s) { return s.insert(Row{record, memoValues}, true); });
}

int RuntimeDynamicFile::append() {
  // Skips the store's own key check, which saves time when many rows are loaded; buildKeys has to
  // follow to find duplicates.
  return onOpenFile([&](Storage& s) { return s.insert(Row{record, memoValues}, false); });
}

int RuntimeDynamicFile::buildKeys() {
  return onOpenFile([&](Storage& s) { return s.buildKeys(); });
}

int64_t RuntimeDynamicFile::records() {
  // Rows of a statement are not counted, so this says nothing about whether there are any.
  if (statement_) return 0;
  if (!open_) {
    fail(kErrFileNotOpen);
    return 0;
  }
  return storage_->count();
}

int RuntimeDynamicFile::begin() {
  return onOpenFile([&](Storage& s) { return s.begin(); });
}

int RuntimeDynamicFile::commit() {
  return onOpenFile([&](Storage& s) { return s.commit(); });
}

void RuntimeDynamicFile::rollback() {
  // Does not ask for an open file and leaves the error record alone, so the error that ended a
  // copy can still be read after its guard has run.
  if (storage_) storage_->rollback();
}

}  // namespace tolv
