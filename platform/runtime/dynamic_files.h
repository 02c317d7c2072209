// The runtime's dynamic files: a file whose driver, name, owner,
// attributes, fields, keys and memos are set at run time and then fixed,
// after which it is opened, read and written like a declared file, with the
// runtime's error codes. Three kinds of driver stand in for the toolchain's:
//   "MEMORY"                      rows held by the process, shared by name
//                                 between threads;
//   "ASCII"                       a text file, one line per record with the
//                                 fields at fixed widths, code page 1252;
//   "SQLITE", "ODBC", "FIREBIRD"  a table of the database through the data
//                                 library, on the calling thread's
//                                 connection (the owner names nothing more).
// Groups and fields over others live in the record buffer only; memos are
// kept by the memory and SQL drivers; keys by the memory driver (checked on
// add, and on buildKeys after appends) and the SQL drivers (the table's
// unique indexes). A text file keeps no keys and no memos.
//
// A file object belongs to one thread. Memory files are shared and locked.
// The drivers are the runtime's; the stand-ins implement them
// (stand_in/dynamic_files, one file a driver).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tolv {

// The runtime's code for a description it cannot use: an unknown driver or
// field type, a size that is missing, a name the driver cannot take.
inline constexpr int kErrInvalidDescriptor = 75;

// Access modes of open: read and write, others may only read (22h); read
// and write, exclusive (12h). A file open exclusively opens nowhere else,
// and a file is emptied only by its one opener; the rest opens alike.
inline constexpr int kAccessShared = 0x22;
inline constexpr int kAccessExclusive = 0x12;

struct DynamicField {
  std::string label;    // "Nombre" or "PRE:Nombre"
  std::string name;     // external name (the column); blank: the label without its prefix
  std::string type;     // "STRING", "CSTRING", "PSTRING", "BYTE", "SHORT", "USHORT", "LONG", "ULONG",
                        // "DECIMAL", "PDECIMAL", "REAL", "SREAL", "DATE", "TIME", "GROUP"
  std::string picture;
  uint32_t size = 0;    // characters of a string, digits of a decimal
  uint32_t places = 0;  // decimal places
  int32_t fields = 0;   // a group: the fields in it
  int32_t dim = 0;
  int32_t over = 0;     // the number of the field this one lies over
};

struct DynamicKeyPart {
  int field = 0;  // 1-based field number
  bool ascending = true;
};

struct DynamicKey {
  std::string label;
  std::string name;
  bool index = false;  // "INDEX" rather than "KEY"
  bool nocase = false;
  bool opt = false;
  bool primary = false;
  bool dup = false;
  std::vector<DynamicKeyPart> parts;  // by position
};

struct DynamicMemo {
  std::string label;
  std::string name;
  bool blob = false;  // "BLOB" rather than "MEMO"
  bool binary = false;
  uint32_t size = 0;
};

class RuntimeDynamicFile {
 public:
  RuntimeDynamicFile();
  ~RuntimeDynamicFile();
  RuntimeDynamicFile(const RuntimeDynamicFile&) = delete;
  RuntimeDynamicFile& operator=(const RuntimeDynamicFile&) = delete;

  // ---- the description (driver, name and owner may change while closed)
  std::string driver;
  std::string driverString;
  std::string name;
  std::string owner;
  std::string prefix;
  uint8_t create = 0, reclaim = 0, encrypt = 0, oem = 0;
  int32_t locale = 0, codePage = 0;
  std::vector<DynamicField> fields;
  std::vector<DynamicKey> keys;
  std::vector<DynamicMemo> memos;

  // Defines the fields from the result columns of an SQL statement (an SQL
  // driver only); next() then reads the statement's rows. 0 when done.
  int defineFromStatement(std::string_view statement);

  // Checks the description and sizes the record buffer; 0 when usable.
  int fixFormat();
  void unfixFormat();
  bool formatFixed() const { return fixed_; }

  // 0 when open; kErrFileNotFound when the file does not exist.
  int open(int accessMode = kAccessShared);
  bool isOpen() const { return open_; }
  int accessMode() const { return accessMode_; }
  // Ends reading and writing; a transaction still open is rolled back.
  void close();
  // Makes the file anew and empty (an existing one of that name is replaced).
  int createFile();
  // Deletes every record.
  int emptyFile();
  void stream() {}
  int flush();
  // Before the first record; next() reads them in order: 0, then
  // kErrRecordNotAvailable (33) after the last.
  int set();
  int next();
  // Adds the record buffer as a record, checking the keys (add) or leaving
  // that to buildKeys (append).
  int add();
  int append();
  int buildKeys();
  int64_t records();

  // A transaction over the file's changes: commit keeps them, rollback (and
  // close, and destruction) restores the file as it was at begin.
  int begin();
  int commit();
  void rollback();

  // ---- the record buffer: every field's value as text (numbers in decimal,
  // dates and times as day and time numbers), then the memos'.
  std::vector<std::string> record;
  std::vector<std::string> memoValues;
  void clearRecord();
  // The 1-based number of the field of that label (clipped, upper case
  // compared); 0 when none.
  int fieldNumber(std::string_view label) const;
  // The value as the field's type holds it (a string cut to its size, a
  // number in its range and places).
  std::string normalised(int field, std::string_view value) const;

  // ---- the last error: the runtime's code and text, and the driver's.
  int errorCode() const { return error_.code; }
  const std::string& errorText() const { return error_.text; }
  int fileErrorCode() const { return error_.fileCode; }
  const std::string& fileError() const { return error_.fileMessage; }

  struct Error {
    int code = 0;
    std::string text;
    int fileCode = 0;
    std::string fileMessage;
  };
  class Storage;

 private:
  int fail(int code, std::string fileMessage = {}, int fileCode = 0);
  int succeed();
  int storage();  // makes storage_ for the current driver and name
  // Runs an operation on the open file's store: 37 when the file is closed.
  int onOpenFile(const std::function<int(Storage&)>& op);
  Error error_;
  bool fixed_ = false;
  bool open_ = false;
  int accessMode_ = 0;
  std::string shareKey_;  // the stored file, among every open one
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<Storage> statement_;  // the rows of defineFromStatement
};

// The text of an error code of this layer ("File Not Found", "Invalid Field
// Type Descriptor").
std::string dynamicFileErrorText(int code);

}  // namespace tolv
