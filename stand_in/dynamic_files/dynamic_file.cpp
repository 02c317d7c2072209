// The runtime's dynamic files: the description, its checks and the file
// object over the store its driver keeps (the drivers beside this file).
#include "platform/runtime/dynamic_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/datalib.h"
#include "platform/runtime.h"
#include "stand_in/dynamic_files/dynamic_file_storage.h"

namespace tolv {

namespace dynamic_files {

// Matching ignores case and surrounding padding as upper() and clip() remove them. Several type
// names fold into one kind, so SREAL is handled just as REAL is. An unlisted name gives Unknown,
// which fixFormat() refuses.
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

// The three SQL names lead to one kind, and shareKey() ties them all to databasePath(), so the
// choice among them changes nothing here.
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
  // The empty test comes first because the next line reads name[0].
  if (name.empty() || name.size() > 128) return false;
  if (name[0] >= '0' && name[0] <= '9') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Cuts at the first colon only: "CLI:Nombre" gives "Nombre", "A:B:C" gives "B:C", and a label with
// no colon is kept whole.
std::string withoutPrefix(std::string_view label) {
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
  // Integer widths hold the longest value with its sign: 255 takes 3, -32768 takes 6, 65535 takes
  // 5, -2147483648 takes 11. A DECIMAL adds two places to its digits for the sign and the point,
  // so a size of 9 takes 11. Groups and unknown types take 0.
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

std::string errnoText(int e) { return std::strerror(e); }

}  // namespace dynamic_files

using namespace dynamic_files;

namespace {

// Which files are open, so that a file opened exclusively is not opened
// again and a file is emptied only by its one opener: two file objects on
// the same stored file are one file.
struct Openers {
  // Openings now held under one key; close() erases the entry when this falls to zero.
  int count = 0;
  // True only while count is 1, since open() refuses an exclusive opening beside another and
  // refuses everyone after it.
  bool exclusive = false;
};
// Guards the map below, which must be read or changed only with this held. Both are function
// statics, so they exist from their first use, whichever static object asks first.
std::mutex& openersMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, Openers>& openers() {
  static std::map<std::string, Openers> all;
  return all;
}

// Two objects count as the same file when their keys are equal. Text names are compared as mapped
// paths, and SQL names without regard to case inside the current database, so "clientes" and
// "CLIENTES" are one table. Memory names are taken exactly as written.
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

// ---------------------------------------------------------------- the file

std::string dynamicFileErrorText(int code) {
  if (code == kErrInvalidDescriptor) return "Invalid Field Type Descriptor";
  return dataErrorText(code);
}

RuntimeDynamicFile::RuntimeDynamicFile() = default;

// Closing here also gives back the entry in openers(); an exclusive one left behind would shut the
// file to every later opener.
RuntimeDynamicFile::~RuntimeDynamicFile() { close(); }

// Records the error and hands back the same code, so that callers can fail and return in one
// statement.
int RuntimeDynamicFile::fail(int code, std::string fileMessage, int fileCode) {
  error_.code = code;
  error_.text = dynamicFileErrorText(code);
  error_.fileCode = fileCode;
  error_.fileMessage = std::move(fileMessage);
  return code;
}

// Wipes the last error, so after a successful call error_ holds nothing from an earlier one.
int RuntimeDynamicFile::succeed() {
  error_ = Error{};
  return 0;
}

int RuntimeDynamicFile::defineFromStatement(std::string_view statement) {
  if (driverKind(driver) != DriverKind::Sql)
    return fail(kErrInvalidDescriptor, "the driver '" + clip(driver) + "' runs no SQL statements");
  auto connection = threadConnection();
  if (!connection) {
    // A zero code would read as success to the caller, so kErrDriver stands in for it.
    const DataError& e = lastDataError();
    return fail(e.code ? e.code : kErrDriver, e.engineMessage, e.engineCode);
  }
  // The statement is prepared and checked before anything is cleared: on a failure up to here the
  // old description and any open file are untouched.
  std::unique_ptr<db::Statement> prepared = connection->prepare(statement);
  if (!prepared) return fail(kErrDriver, connection->lastError().message, connection->lastError().code);
  if (prepared->columnCount() == 0) return fail(kErrInvalidDescriptor, "the statement gives no columns");
  close();
  fields.clear();
  keys.clear();
  memos.clear();
  for (int c = 0; c < prepared->columnCount(); ++c) {
    const db::ResultColumn& column = prepared->column(c);
    DynamicField f;
    // An unnamed column is labelled by its position counted from 1, so the third becomes "C3".
    f.label = column.name.empty() ? "C" + std::to_string(c + 1) : column.name;
    // A column whose type the engine does not tell is described as a STRING of 255.
    switch (column.type.value_or(db::ColumnType::String)) {
      case db::ColumnType::Byte:
      case db::ColumnType::Short:
      case db::ColumnType::UShort:
      case db::ColumnType::Long:
      case db::ColumnType::ULong: f.type = "LONG"; break;
      case db::ColumnType::Decimal:
        f.type = "DECIMAL";
        // 31 digits is the most fixFormat() accepts for a DECIMAL.
        f.size = 31;
        f.places = static_cast<uint32_t>(column.scale);
        break;
      case db::ColumnType::Real: f.type = "REAL"; break;
      case db::ColumnType::Date: f.type = "DATE"; break;
      case db::ColumnType::Time: f.type = "TIME"; break;
      case db::ColumnType::String:
      case db::ColumnType::Memo:
        f.type = "STRING";
        f.size = 255;
        break;
    }
    fields.push_back(std::move(f));
  }
  // The fields are new, so the format has to be fixed again before the record buffer matches them;
  // next() sizes the buffer by itself.
  fixed_ = false;
  // Done last, as the loop above still reads the columns from the prepared statement that is moved
  // away here. From now on set() and next() use this storage before any opened file.
  statement_ = statementStorage(*this, error_, connection, std::move(prepared));
  return succeed();
}

// Checks the whole description before accepting it. Success also clears the record, and open() and
// createFile() call this when the format is not fixed, so values put in the record earlier are
// lost.
int RuntimeDynamicFile::fixFormat() {
  if (driverKind(driver) == DriverKind::Unknown)
    return fail(kErrInvalidDescriptor, "unknown driver '" + clip(driver) + "'", kErrInvalidDescriptor);
  for (const DynamicField& f : fields) {
    const Kind kind = kindOf(f.type);
    if (kind == Kind::Unknown)
      return fail(kErrInvalidDescriptor, clip(f.label) + ": unknown type '" + clip(f.type) + "'", kErrInvalidDescriptor);
    if ((kind == Kind::String || kind == Kind::Decimal) && f.size == 0)
      return fail(kErrInvalidDescriptor, clip(f.label) + ": no size", kErrInvalidDescriptor);
    // DECIMAL(31,2) passes; DECIMAL(32,2) has too many digits and DECIMAL(2,3) more places than
    // digits.
    if (kind == Kind::Decimal && (f.size > 31 || f.places > f.size))
      return fail(kErrInvalidDescriptor, clip(f.label) + ": no DECIMAL(" + std::to_string(f.size) + "," +
                                             std::to_string(f.places) + ")", kErrInvalidDescriptor);
  }
  for (const DynamicKey& k : keys)
    for (const DynamicKeyPart& p : k.parts)
      if (p.field < 1 || static_cast<size_t>(p.field) > fields.size())
        return fail(kErrInvalidDescriptor, clip(k.label) + ": no field " + std::to_string(p.field), kErrInvalidDescriptor);
  fixed_ = true;
  clearRecord();
  return succeed();
}

// The file is closed first because its storage was made from the description that may now change.
void RuntimeDynamicFile::unfixFormat() {
  close();
  fixed_ = false;
}

// Strings and groups start empty; the other kinds start as zero in the form normalised() gives
// their type, so a cleared field looks like one that was assigned 0.
void RuntimeDynamicFile::clearRecord() {
  record.assign(fields.size(), std::string());
  for (size_t i = 0; i < fields.size(); ++i) {
    const Kind kind = kindOf(fields[i].type);
    if (kind != Kind::String && kind != Kind::Group) record[i] = normalised(static_cast<int>(i) + 1, "0");
  }
  memoValues.assign(memos.size(), std::string());
}

// Answers the field's number counted from 1, or 0 when there is none; with duplicate labels the
// first wins. The whole label is compared, prefix included, so "ID" does not find "CLI:ID".
int RuntimeDynamicFile::fieldNumber(std::string_view label) const {
  const std::string wanted = upper(clip(label));
  for (size_t i = 0; i < fields.size(); ++i)
    if (upper(clip(fields[i].label)) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

// Brings a value to the text its field's type can hold: strings are cut to size, integers pass
// through their type's conversion and decimals are rounded to their places. A number outside the
// fields returns the value unchanged.
std::string RuntimeDynamicFile::normalised(int field, std::string_view value) const {
  if (field < 1 || static_cast<size_t>(field) > fields.size()) return std::string(value);
  const DynamicField& f = fields[static_cast<size_t>(field) - 1];
  switch (kindOf(f.type)) {
    case Kind::String: return f.size ? sub(value, 1, static_cast<long>(f.size)) : std::string(value);
    case Kind::Byte: return std::to_string(toByte(longFromText(value)));
    case Kind::Short: return std::to_string(toShort(longFromText(value)));
    case Kind::UShort: return std::to_string(toUShort(longFromText(value)));
    case Kind::Long:
    case Kind::Date:
    case Kind::Time: return std::to_string(toLong(longFromText(value)));
    case Kind::ULong: return std::to_string(toULong(longFromText(value)));
    case Kind::Decimal: return numberFromText(value).rounded(static_cast<int>(f.places)).toString();
    case Kind::Real: return numberFromText(value).toShortString();
    default: return std::string(value);
  }
}

// Makes the driver's storage once and keeps it until close() or a failed open drops it. Having a
// storage does not mean the file exists: open() asks that separately, and createFile() needs the
// storage before there is a file.
int RuntimeDynamicFile::storage() {
  if (storage_) return 0;
  switch (driverKind(driver)) {
    case DriverKind::Memory: storage_ = memoryStorage(*this, error_); return 0;
    case DriverKind::Text:
      if (clip(name).empty()) return fail(kErrFileNotFound, "the file has no name");
      storage_ = textStorage(*this, error_);
      return 0;
    case DriverKind::Sql: return sqlStorage(*this, error_, storage_);
    case DriverKind::Unknown: break;
  }
  return fail(kErrInvalidDescriptor, "unknown driver '" + clip(driver) + "'", kErrInvalidDescriptor);
}

int RuntimeDynamicFile::open(int mode) {
  // Opening again succeeds but keeps the first mode and is not counted, so one close() is enough.
  if (open_) return succeed();
  if (!fixed_)
    if (int rc = fixFormat()) return rc;
  if (int rc = storage()) return rc;
  if (!storage_->exists()) {
    storage_.reset();
    return fail(kErrFileNotFound, clip(name));
  }
  {
    // The test and the count happen under one lock; otherwise two threads could both find the file
    // free and both take it exclusively.
    std::lock_guard lock(openersMutex());
    const std::string key = shareKey(*this);
    Openers& o = openers()[key];
    if (o.exclusive || (exclusiveMode(mode) && o.count > 0)) {
      if (o.count == 0) openers().erase(key);
      storage_.reset();
      return fail(kErrAccessDenied, clip(name) + " is open elsewhere");
    }
    ++o.count;
    o.exclusive = exclusiveMode(mode);
    // Kept as it was at opening, so close() finds the right entry even if the name or the database
    // path changes meanwhile.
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
      // An exclusive opener is the only one, so whoever closes can clear the flag without taking
      // it from another.
      it->second.exclusive = false;
      if (--it->second.count <= 0) openers().erase(it);
    }
  }
  if (storage_) {
    // Rolling back comes before finish(), so a transaction begun and not committed is not left to
    // be kept by closing. Calling close() on a closed file does nothing.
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
    // An open object is itself one of the openers, so it tolerates a count of 1; a closed one
    // tolerates none.
    auto it = openers().find(wasOpen ? shareKey_ : shareKey(*this));
    if (it != openers().end() && it->second.count > (wasOpen ? 1 : 0))
      return fail(kErrAccessDenied, clip(name) + " is open elsewhere");
  }
  // A closed object starts from a new storage, made from the description as it is now.
  if (!wasOpen) storage_.reset();
  if (int rc = storage()) return rc;
  if (int rc = storage_->create()) {
    if (!wasOpen) storage_.reset();
    return rc;
  }
  // Creating does not open: an object that was closed is closed again afterwards and the caller
  // must call open(). One that was open keeps its storage.
  if (!wasOpen) {
    storage_->finish();
    storage_.reset();
  }
  return succeed();
}

// Common path of the operations that need an open file. A failing operation's code is returned
// without touching error_, which the storage was given when it was made and is relied on to fill.
int RuntimeDynamicFile::onOpenFile(const std::function<int(Storage&)>& op) {
  if (!open_) return fail(kErrFileNotOpen);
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
  // A statement's rows need no open().
  if (statement_) return statement_->start() ? error_.code : succeed();
  return onOpenFile([](Storage& s) { return s.start(); });
}

int RuntimeDynamicFile::next() {
  Storage* from = statement_ ? statement_.get() : open_ ? storage_.get() : nullptr;
  if (!from) return fail(kErrFileNotOpen);
  Row row;
  // On a failure or at the end the record and memos keep their previous values, as the row is read
  // into a local one first.
  if (int rc = from->read(row)) return rc;
  record = std::move(row.fields);
  // A row with fewer values than the description is filled with empty strings, and a longer one is
  // cut, so indexes by field number stay valid.
  record.resize(fields.size());
  memoValues = std::move(row.memos);
  memoValues.resize(memos.size());
  return succeed();
}

int RuntimeDynamicFile::add() {
  return onOpenFile([&](Storage& s) { return s.insert(Row{record, memoValues}, true); });
}

int RuntimeDynamicFile::append() {
  // Differs from add() only in the flag given to insert().
  return onOpenFile([&](Storage& s) { return s.insert(Row{record, memoValues}, false); });
}

int RuntimeDynamicFile::buildKeys() {
  return onOpenFile([&](Storage& s) { return s.buildKeys(); });
}

// A result of 0 can also mean that the file is not open, which error_ tells, or that the rows come
// from a statement, which are not counted.
int64_t RuntimeDynamicFile::records() {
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
  // Returns nothing and does nothing without a storage, so it can be called on a closed file.
  if (storage_) storage_->rollback();
}

}  // namespace tolv
