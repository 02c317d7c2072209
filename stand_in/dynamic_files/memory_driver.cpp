// The "MEMORY" driver: rows held by the process, shared by name between
// threads, with the unique keys checked on add and on buildKeys.
#include "stand_in/dynamic_files/dynamic_file_storage.h"
#include "platform/runtime/text.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace tolv {
namespace dynamic_files {

namespace {

// Keeps tables of rows in process memory, in a map by file name that the storages share under one
// mutex. A storage finds its table by name whenever it needs it and holds no pointer between
// calls. Every change to the rows raises the table's version; each storage has its own index of
// unique keys and rebuilds it in refreshIndex() once the versions differ. start() sets the
// position that read() moves on, and begin() copies the rows for rollback() to put back.
struct MemoryTable {
  std::vector<Row> rows;
  uint64_t version = 0;  // grows with every change, so a key index knows it is stale
};

// Guards the map, the tables and their rows. It is not recursive: a method that holds it may call
// table() and refreshIndex(), which do not lock, but not exists(), which does.
std::mutex& memoryMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::shared_ptr<MemoryTable>>& memoryTables() {
  static std::map<std::string, std::shared_ptr<MemoryTable>> tables;
  return tables;
}

// The key of a row as one text; nullopt when an optional key leaves the row
// out (every component blank or zero).
std::optional<std::string> keyText(const DynamicKey& key, const std::vector<std::string>& fields) {
  std::string text;
  bool allBlank = true;
  for (const DynamicKeyPart& part : key.parts) {
    std::string value = part.field >= 1 && static_cast<size_t>(part.field) <= fields.size()
                            ? clip(fields[static_cast<size_t>(part.field) - 1])
                            : std::string();
    // Only an empty part or exactly "0" counts as blank; "0.00" fills the key.
    if (!value.empty() && value != "0") allBlank = false;
    text += key.nocase ? upper(value) : value;
    // The separator keeps the parts "AB","C" apart from "A","BC". It also makes the text of a key
    // with parts never empty, which insert() relies on.
    text += '\x1f';
  }
  if (key.opt && allBlank) return std::nullopt;
  return text;
}

// A key without parts would give the same empty text for every row, so it is not checked.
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
    auto& table = memoryTables()[name_];
    if (!table) table = std::make_shared<MemoryTable>();
    // An existing table is emptied in place; the raised version makes the indexes built on its old
    // rows stale.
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
    std::vector<std::string> keys(file_.keys.size());
    if (checkKeys) {
      // Brings in rows added through other storages. The label it returns is not used: only a
      // clash of the new row itself refuses the insert.
      refreshIndex(*t);
      // All keys are checked before the row is added, so a refused row changes neither table nor
      // index.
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
      // The index now holds the new row and takes the new version, which spares the next insert a
      // rebuild. With checkKeys off the version stays behind, so the next checked insert rebuilds.
      indexVersion_ = t->version;
    }
    return 0;
  }
  int start() override {
    next_ = 0;
    return exists() ? 0 : fail(kErrFileNotFound);
  }
  int read(Row& row) override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t || next_ >= t->rows.size()) return fail(kErrRecordNotAvailable);
    row = t->rows[next_++];
    return 0;
  }
  int buildKeys() override {
    std::lock_guard lock(memoryMutex());
    MemoryTable* t = table();
    if (!t) return fail(kErrFileNotFound);
    // Without this, refreshIndex() could return early on an unchanged table and report no
    // duplicate.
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
    saved_ = t ? std::optional<std::vector<Row>>(t->rows) : std::nullopt;
    existed_ = t != nullptr;
    inTransaction_ = true;
    return 0;
  }
  int commit() override {
    inTransaction_ = false;
    saved_.reset();
    return 0;
  }
  void rollback() override {
    if (!inTransaction_) return;
    inTransaction_ = false;
    std::lock_guard lock(memoryMutex());
    // The table did not exist at begin(), so one made since then goes as a whole.
    if (!existed_) {
      memoryTables().erase(name_);
    } else if (MemoryTable* t = table()) {
      t->rows = std::move(*saved_);
      ++t->version;
    }
    saved_.reset();
  }

 private:
  MemoryTable* table() {
    auto it = memoryTables().find(name_);
    return it == memoryTables().end() ? nullptr : it->second.get();
  }
  // Rebuilds the unique keys' index when the table changed since; gives the
  // label of a key that two rows share ("" when none does).
  std::string refreshIndex(const MemoryTable& t) {
    if (indexVersion_ == t.version && index_.size() == file_.keys.size()) return {};
    index_.assign(file_.keys.size(), {});
    std::string duplicate;
    for (const Row& row : t.rows)
      for (size_t k = 0; k < file_.keys.size(); ++k) {
        if (!uniqueKey(file_.keys[k])) continue;
        std::optional<std::string> text = keyText(file_.keys[k], row.fields);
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

}  // namespace

std::unique_ptr<Storage> memoryStorage(const RuntimeDynamicFile& file, Error& error) {
  return std::make_unique<MemoryStorage>(file, error);
}

}  // namespace dynamic_files
}  // namespace tolv
