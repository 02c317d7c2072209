// The inside of the runtime's dynamic files (platform/runtime/dynamic_files.h):
// the store a file's driver keeps its records in, and the description helpers
// the file and its drivers share. One driver a file: memory_driver.cpp,
// text_driver.cpp, sql_driver.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datalib.h"
#include "platform/runtime/dynamic_files.h"

namespace tolv {

namespace dynamic_files {

enum class Kind { Unknown, Group, String, Byte, Short, UShort, Long, ULong, Decimal, Real, Date, Time };
Kind kindOf(std::string_view type);

enum class DriverKind { Unknown, Memory, Text, Sql };
DriverKind driverKind(std::string_view driver);

// A name the SQL drivers take as a table or column: letters, digits and
// "_", not starting with a digit. Anything else never reaches SQL text.
bool plainIdentifier(std::string_view name);
// The field's column: its external name, else its label without prefix.
std::string columnOf(const DynamicField& f);
std::string columnOf(const DynamicMemo& m);
// A field that holds its own value in a store: not a group, not over another.
bool storedField(const DynamicField& f);
// A text field of a text file at a fixed width.
uint32_t textWidth(const DynamicField& f);
std::string errnoText(int e);

struct Row {
  std::vector<std::string> fields;
  std::vector<std::string> memos;
};

}  // namespace dynamic_files

class RuntimeDynamicFile::Storage {
 public:
  Storage(const RuntimeDynamicFile& file, Error& error) : file_(file), error_(error) {}
  virtual ~Storage() = default;
  virtual bool exists() = 0;
  virtual int create() = 0;
  virtual int removeAll() = 0;
  virtual int insert(const dynamic_files::Row& row, bool checkKeys) = 0;
  virtual int start() = 0;
  virtual int read(dynamic_files::Row& row) = 0;
  virtual int buildKeys() { return 0; }
  virtual int64_t count() = 0;
  virtual int begin() = 0;
  virtual int commit() = 0;
  virtual void rollback() = 0;
  virtual int flush() { return 0; }
  // Ends reading and writing (the file is closed).
  virtual void finish() {}

 protected:
  int fail(int code, std::string message = {}, int fileCode = 0) {
    error_.code = code;
    error_.text = dynamicFileErrorText(code);
    error_.fileCode = fileCode;
    error_.fileMessage = std::move(message);
    return code;
  }
  int failEngine(const db::EngineError& engine) {
    return fail(engine.duplicateKey ? kErrDuplicateKey : kErrDriver, engine.message, engine.code);
  }
  const RuntimeDynamicFile& file_;
  Error& error_;
};

namespace dynamic_files {

using Storage = RuntimeDynamicFile::Storage;
using Error = RuntimeDynamicFile::Error;

// The drivers' stores for a file's description.
std::unique_ptr<Storage> memoryStorage(const RuntimeDynamicFile& file, Error& error);
std::unique_ptr<Storage> textStorage(const RuntimeDynamicFile& file, Error& error);
// A table of the database: 0 with the store in `out`, or the failure of its
// check of the description.
int sqlStorage(const RuntimeDynamicFile& file, Error& error, std::unique_ptr<Storage>& out);
// The rows of a prepared statement, read once in order.
std::unique_ptr<Storage> statementStorage(const RuntimeDynamicFile& file, Error& error,
                                          std::shared_ptr<db::Connection> connection,
                                          std::unique_ptr<db::Statement> statement);

}  // namespace dynamic_files

}  // namespace tolv
