// DynamicFileClass: describes a file at run time (fields, keys, key
// components and memos added one by one, copied from another file or
// another object, or taken from an SQL statement's result columns), builds
// it as a runtime dynamic file, opens it, copies rows into it and out of it,
// moves a file into memory and back, reads and writes fields by label, and
// writes the description as declaration text.
//
// Copies that empty their target first (FillFrom, FillTo, and the rows of
// CopyFrom) run in one transaction of the target: a copy that fails leaves
// the target's rows as they were.
//
// One object per use, on one thread. It owns its runtime file (until
// DetachFile) and its queues; the files it is given stay the caller's.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/dynamic_files.h"
#include "platform/runtime.h"

namespace tolv {

// A field description (FIELDQ).
struct DynamicFieldRecord {
  int32_t FIELDNBR = 0;
  std::string LABEL;    // STRING(255)
  std::string NAME;     // STRING(255): external name
  std::string TYPE;     // STRING(50): "DECIMAL", "STRING", "GROUP", ...
  std::string PICTURE;  // STRING(50)
  int32_t OVER = 0;     // number of the field this one lies over; 0 none
  int32_t DIM = 0;
  uint32_t SIZE = 0;
  uint32_t PLACES = 0;
  int32_t FIELDS = 0;   // a group: its number of fields
};

// A key component (a key's FIELDQ, and KEYFIELDQ).
struct DynamicKeyFieldRecord {
  std::string FIELDLABEL;
  int32_t FIELDNBR = 0;
  uint8_t ASCENDING = 0;
  uint8_t RANK = 0;  // position in the key
};

// What AddKey takes: a KEYQ record without its component queue.
struct DynamicKeyDescription {
  int32_t KEYNBR = 0;
  std::string LABEL;
  std::string NAME;
  std::string TYPE;  // STRING(1): "K" a key, anything else an index
  uint8_t DUP = 0;
  uint8_t PRIMARY = 0;
  uint8_t NOCASE = 0;
  uint8_t OPT = 0;
};

struct DynamicKeyRecord : DynamicKeyDescription {
  std::vector<DynamicKeyFieldRecord> FIELDQ;  // in RANK order
};

// A memo or blob description (MEMOQ).
struct DynamicMemoRecord {
  int32_t MEMONBR = 0;
  std::string LABEL;
  std::string NAME;
  std::string TYPE;  // STRING(1): "M" a memo, anything else a blob
  uint8_t BINARY = 0;
  uint32_t SIZE = 0;
};

// Codes beside the runtime file's: no driver (75), no owner (2) for
// CreateFromSQL; no structure (30) for CopyFrom and FillFrom.
inline constexpr int32_t kDynNoDriver = 75;
inline constexpr int32_t kDynNoOwner = 2;
inline constexpr int32_t kDynNoStructure = 30;

class DynamicFileClass {
 public:
  DynamicFileClass();
  virtual ~DynamicFileClass();
  DynamicFileClass(const DynamicFileClass&) = delete;
  DynamicFileClass& operator=(const DynamicFileClass&) = delete;

  virtual void AddField(const DynamicFieldRecord& field);
  // The key by label and the field by number (a numeric text) or label; both
  // must exist, else nothing happens.
  virtual void AddKeyField(std::string_view key, std::string_view field, uint8_t ascending, uint8_t position);
  virtual void AddKey(const DynamicKeyDescription& key);
  virtual void AddMemo(const DynamicMemoRecord& memo);
  // The description from the statement's result columns; 0, or 75 without a
  // driver, 2 without an owner, or the runtime file's error.
  virtual int32_t CreateFromSQL(std::string_view statement);
  virtual void ApplyKeyFields(DynamicKey& key, const std::vector<DynamicKeyFieldRecord>& components);
  virtual void BuildStructure();
  virtual void CreateFromFile(RuntimeDynamicFile& file);
  virtual int32_t CopyFrom(DynamicFileClass& other);
  virtual int32_t FillFrom(RuntimeDynamicFile& source, uint8_t wholeRecord);
  virtual int32_t FillTo(RuntimeDynamicFile& target, uint8_t wholeRecord);
  virtual int32_t Open();
  // The target receives the value of the field of that label, when there is one.
  virtual void GetFieldValue(std::string_view label, VarRef target);
  virtual void LoadFrom(RuntimeDynamicFile& file, std::string_view driver, std::string_view name,
                        std::string_view owner, uint8_t useFileName, uint8_t useFileOwner);
  virtual void SaveTo(RuntimeDynamicFile& file, std::string_view driver, std::string_view name,
                      std::string_view owner, uint8_t useFileName, uint8_t useFileOwner);
  virtual void CacheInMemory(RuntimeDynamicFile& file, std::string_view driver, std::string_view name,
                             std::string_view owner, uint8_t useFileDriver);
  virtual void ClearDefinition();
  // The description as declaration text (at most 4096 characters).
  virtual std::string DeclarationText();

  int32_t FixFormat();
  // The runtime file (nullptr after DetachFile).
  RuntimeDynamicFile* GetFile() { return RDYNF.get(); }
  // Hands the runtime file over to the caller; the object no longer has one
  // until it builds its structure again.
  std::unique_ptr<RuntimeDynamicFile> DetachFile() { return std::move(RDYNF); }
  // The field of the runtime file's record of that label; nullptr when none.
  std::string* GetField(std::string_view label);
  void SetFieldValue(std::string_view label, std::string_view value);
  void SetDriver(std::string_view driver);
  void SetName(std::string_view name);
  void SetOwner(std::string_view owner);
  void Close();
  void Trace(std::string_view text);

  std::unique_ptr<RuntimeDynamicFile> RDYNF;
  std::vector<DynamicFieldRecord> FIELDQ;
  std::vector<DynamicKeyRecord> KEYQ;
  std::vector<DynamicMemoRecord> MEMOQ;
  std::vector<DynamicKeyFieldRecord> KEYFIELDQ;
  uint8_t CREATEDFROMSQL = 0;
  uint8_t BCREATE = 0;
  uint8_t BRECLAIM = 0;
  uint8_t BENCRYPT = 0;
  uint8_t BOEM = 0;
  int32_t ULOCALE = -1;
  int32_t UCODEPAGE = -1;
  std::optional<std::string> SNAME;
  std::optional<std::string> SDRIVER;
  std::optional<std::string> SOWNER;
  std::optional<std::string> SDRIVERSTRING;
  std::optional<std::string> SPREFIX;
  RuntimeDynamicFile* SFILEDRIVER = nullptr;  // not owned
  uint8_t STRUCTCREATED = 0;

 private:
  RuntimeDynamicFile& file();
  void describeFields(const RuntimeDynamicFile& from);
  // The file's structure stored under another driver, name and owner (the
  // file's own name and owner where those are blank or asked for).
  void describeAs(RuntimeDynamicFile& file, std::string_view driver, std::string_view name, std::string_view owner,
                  uint8_t useFileName, uint8_t useFileOwner);
  // Copies one record of `from` into the runtime file's buffer.
  static void copyRecord(const RuntimeDynamicFile& from, RuntimeDynamicFile& to, bool wholeRecord);
};

}  // namespace tolv
