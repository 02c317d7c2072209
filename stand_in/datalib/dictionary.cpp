// The data dictionary made into metadata, record buffers and managers: each
// expansion of the table headers below produces one of them, so nothing
// repeats the dictionary by hand.
#include <cctype>
#include <iterator>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/datalib.h"
#include "platform/dictionary/all_tables.h"
#include "platform/dictionary/zgv02art.h"
#include "stand_in/datalib/datalib_internal.h"

namespace tolv {

namespace {

// Turns one list of table headers into metadata, record buffers, managers and lookup indexes by
// expanding it repeatedly with different macro meanings. The column and key arrays come first,
// then the TableMeta objects that point to them, then parallel arrays of tables, null-mark
// accessors and manager accessors. These arrays follow the same expansion order, so one index
// finds the matching entry in each. lookup() builds its indexes once and the finders below go
// through them. Metadata is shared by the threads, while buffers and managers exist once per
// thread.
constexpr db::KeyKind kKind_UNIQUE = db::KeyKind::Unique;
constexpr db::KeyKind kKind_DUP = db::KeyKind::Dup;

// A lambda without captures converts to a plain function pointer, which a constant table can hold.
// Rec is the alias declared in the namespace of the table being expanded, so the same macro serves
// each record type.
#define TOLV_MEMBER(name) [](void* r) -> void* { return &static_cast<Rec*>(r)->name; }

// The columns of each table, ended by an empty entry.
#define TOLV_TABLE(id, sqlName_, prefix) \
  namespace id##_meta {                  \
  using Rec = id##_Record;               \
  constexpr const char* kSqlName = sqlName_; \
  const db::ColumnMeta columns[] = {
// The three numbers are size, precision and scale, in that order; they stay 0 for types that have
// none.
#define TOLV_LONG(name) {#name, db::ColumnType::Long, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_SHORT(name) {#name, db::ColumnType::Short, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_BYTE(name) {#name, db::ColumnType::Byte, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_USHORT(name) {#name, db::ColumnType::UShort, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_ULONG(name) {#name, db::ColumnType::ULong, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_STRING(name, size) {#name, db::ColumnType::String, size, 0, 0, TOLV_MEMBER(name)},
// The nullptr fills the place of the default value, so that true lands in the field after it.
#define TOLV_STRING_BINARY(name, size) \
  {#name, db::ColumnType::String, size, 0, 0, TOLV_MEMBER(name), nullptr, true},
#define TOLV_DECIMAL(name, precision, scale) {#name, db::ColumnType::Decimal, 0, precision, scale, TOLV_MEMBER(name)},
#define TOLV_DECIMAL_DEFAULT(name, precision, scale, value) \
  {#name, db::ColumnType::Decimal, 0, precision, scale, TOLV_MEMBER(name), value},
#define TOLV_DATE(name) {#name, db::ColumnType::Date, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_TIME(name) {#name, db::ColumnType::Time, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_REAL(name) {#name, db::ColumnType::Real, 0, 0, 0, TOLV_MEMBER(name)},
#define TOLV_MEMO(name, size) {#name, db::ColumnType::Memo, size, 0, 0, TOLV_MEMBER(name)},
// The empty entry also keeps the array from having no elements, which C++ forbids. The counts
// below subtract it again: 5 columns make an array of 6 and a columnCount of 5.
#define TOLV_END_TABLE(id) \
  {}                       \
  }                        \
  ;                        \
  }
#include "stand_in/datalib/dictionary_expand.h"

// The keys of each table, ended by an empty entry.
#define TOLV_TABLE(id, sqlName, prefix) \
  namespace id##_meta {                 \
  const db::KeyMeta keys[] = {
// The kind is pasted onto kKind_, so a key declared DUP uses kKind_DUP. The remaining arguments
// become one string, with the commas between the column names kept.
#define TOLV_KEY(name, kind, ...) {#name, kKind_##kind, #__VA_ARGS__},
#define TOLV_END_TABLE(id) \
  {}                       \
  }                        \
  ;                        \
  }
#include "stand_in/datalib/dictionary_expand.h"

// A record buffer back to its defaults: a copy of one cleared record made
// once, so that a Clear (every row a run reads or posts starts with one)
// neither builds every column's default again nor frees the buffer's texts.
template <class Record>
void clearedRecord(void* record) {
  // One cleared record exists per record type and is shared by the threads. It is const and C++
  // initialises it once even when threads arrive together, so copying from it needs no lock.
  static const Record cleared{};
  *static_cast<Record*>(record) = cleared;
}

// The tables and second buffers.
#define TOLV_TABLE(id, sqlName, prefix)                                                                 \
  static_assert(std::size(id##_meta::columns) - 1 <= 256, "a table holds at most 256 columns");        \
  const db::TableMeta id##_table{#id,                                                                   \
                                 id##_meta::kSqlName,                                                   \
                                 #prefix,                                                               \
                                 id##_meta::columns,                                                    \
                                 static_cast<int>(std::size(id##_meta::columns)) - 1,                   \
                                 id##_meta::keys,                                                       \
                                 static_cast<int>(std::size(id##_meta::keys)) - 1,                      \
                                 nullptr,                                                               \
                                 clearedRecord<id##_Record>};
// A second buffer has its own label and prefix but points to the base table's columns, keys and
// SQL name. The base must be expanded earlier in the list, since its arrays and its _table object
// are named here.
#define TOLV_ALIAS(id, base, prefix)                                                                    \
  const db::TableMeta id##_table{#id,                                                                   \
                                 base##_meta::kSqlName,                                                 \
                                 #prefix,                                                               \
                                 base##_meta::columns,                                                  \
                                 static_cast<int>(std::size(base##_meta::columns)) - 1,                 \
                                 base##_meta::keys,                                                     \
                                 static_cast<int>(std::size(base##_meta::keys)) - 1,                    \
                                 &base##_table,                                                         \
                                 clearedRecord<base##_Record>};
#include "stand_in/datalib/dictionary_expand.h"

// In the order of the dictionary's list.
#define TOLV_TABLE(id, sqlName, prefix) &id##_table,
#define TOLV_ALIAS(id, base, prefix) &id##_table,
// The position in this array is the index that Lookup stores and that kNullMarks and kManagers are
// read with. A macro that skipped a table in one of the three would shift the entries after it.
const db::TableMeta* const kTables[] = {
#include "stand_in/datalib/dictionary_expand.h"
};

#define TOLV_TABLE(id, sqlName, prefix) [](void* r) -> NullMarks& { return static_cast<id##_Record*>(r)->tolvNulls; },
// A second buffer is stored in the base table's record type, so the cast goes to that type.
#define TOLV_ALIAS(id, base, prefix) [](void* r) -> NullMarks& { return static_cast<base##_Record*>(r)->tolvNulls; },
NullMarks& (*const kNullMarks[])(void*) = {
#include "stand_in/datalib/dictionary_expand.h"
};

// The cast to unsigned char matters: toupper is undefined for the negative values a plain char can
// have with accented letters.
std::string upperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Indexes over kTables, filled once by lookup() and only read afterwards, so threads can share
// them without a lock.
struct Lookup {
  std::unordered_map<std::string, size_t> byName;  // label or SQL name, in capitals
  std::map<std::string_view, size_t> byLabel;      // the label as declared
  std::unordered_map<const db::TableMeta*, size_t> byMeta;
  // The tables of the database itself: no second buffers and no answer table. `all` below holds
  // these too, in the order of kTables.
  std::vector<const db::TableMeta*> schema;
  std::vector<const db::TableMeta*> all;
};

const Lookup& lookup() {
  static const Lookup instance = [] {
    Lookup l;
    for (size_t i = 0; i < std::size(kTables); ++i) {
      const db::TableMeta* meta = kTables[i];
      l.all.push_back(meta);
      l.byMeta[meta] = i;
      // emplace leaves an existing entry alone, so when two names agree in capitals the table that
      // stands earlier in kTables is the one found.
      l.byName.emplace(upperAscii(meta->label), i);
      l.byLabel.emplace(meta->label, i);
      // A second buffer has the same SQL name as its base, so it is registered by label alone. A
      // search by SQL name therefore gives the base table, not one of its second buffers.
      if (!meta->base) {
        l.byName.emplace(upperAscii(meta->sqlName), i);
        if (!datalib::isAnswerTable(*meta)) l.schema.push_back(meta);
      }
    }
    return l;
  }();
  return instance;
}

}  // namespace

// ---------------------------------------------------------------- buffers and managers

#define TOLV_TABLE(id, sqlName, prefix)                          \
  thread_local id##_Record prefix;                               \
  thread_local FileManager ACCESS_##id{id##_table, &prefix};     \
  thread_local RelationManager RELATE_##id{ACCESS_##id};
// The second buffer gets its own record and managers, so it can stand on another row of the same
// table than the base buffer does.
#define TOLV_ALIAS(id, base, prefix)                             \
  thread_local base##_Record prefix;                             \
  thread_local FileManager ACCESS_##id{id##_table, &prefix};     \
  thread_local RelationManager RELATE_##id{ACCESS_##id};
#include "stand_in/datalib/dictionary_expand.h"

namespace {

// A function is stored rather than an address because the managers are thread_local: each call
// gives the manager of the calling thread.
#define TOLV_TABLE(id, sqlName, prefix) []() -> FileManager& { return ACCESS_##id; },
#define TOLV_ALIAS(id, base, prefix) []() -> FileManager& { return ACCESS_##id; },
FileManager& (*const kManagers[])() = {
#include "stand_in/datalib/dictionary_expand.h"
};

}  // namespace

#undef TOLV_MEMBER

// Looks up the label exactly as declared, capitals included, and throws std::out_of_range when it
// is unknown. findTable below ignores the case of ASCII letters and returns null instead.
const db::TableMeta& tableMeta(TableId id) {
  const Lookup& l = lookup();
  auto found = l.byLabel.find(id.label);
  if (found == l.byLabel.end()) throw std::out_of_range("no table " + std::string(id.label));
  return *kTables[found->second];
}

const std::vector<const db::TableMeta*>& dictionaryTables() { return lookup().schema; }

const std::vector<const db::TableMeta*>& allTables() { return lookup().all; }

const db::TableMeta* findTable(std::string_view name) {
  const Lookup& l = lookup();
  auto found = l.byName.find(upperAscii(name));
  return found == l.byName.end() ? nullptr : kTables[found->second];
}

// Returns the calling thread's manager, or null for an unknown name. The pointer must not be
// handed to another thread, whose buffer is a different object and which may outlive this one.
FileManager* findFileManager(std::string_view name) {
  const db::TableMeta* meta = findTable(name);
  if (!meta) return nullptr;
  return &kManagers[lookup().byMeta.at(meta)]();
}

// Reaches the dictionary managers of the calling thread alone, so bindTableManagers has to run in
// each thread that wants its own sink.
void forEachTableManager(const std::function<void(TableManager&)>& visit) {
  for (auto manager : kManagers) visit(manager());
  visit(ACCESS_ARCHIVOASCII);
  visit(ACCESS_ARCHIVODBG);
  visit(ACCESS_ZGV02ART);
}

void bindTableManagers(ErrorSink* sink) {
  forEachTableManager([sink](TableManager& manager) { manager.SetErrors(sink); });
}

namespace datalib {

// The record must be of the type that belongs to `table`, since the accessor casts it unchecked. A
// TableMeta that is not in kTables makes at() throw std::out_of_range.
NullMarks& nullMarksOf(const db::TableMeta& table, void* record) {
  return kNullMarks[lookup().byMeta.at(&table)](record);
}

// lookup() calls this while its static instance is still being built. It must therefore not use
// lookup() itself: entering an initialisation again from within is undefined.
bool isAnswerTable(const db::TableMeta& table) {
  std::string_view label = table.table().label;
  return label == "XRESPUESTA";
}

}  // namespace datalib

}  // namespace tolv
